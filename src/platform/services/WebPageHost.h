#pragma once
/// The page that hosts the game when it runs in a web browser: evaluates a script there.

#include <string>

namespace platform {

class WebPageHost {
public:
    virtual ~WebPageHost() = default;
    virtual void EvaluateScript(const std::string& script) = 0;
};

} // namespace platform
