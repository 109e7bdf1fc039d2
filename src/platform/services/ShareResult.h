#pragma once
/// What the share dialog reports when it closes: the destinations the video went to. No list at all and an
/// empty list both mean that nothing was shared.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ShareResult {
    std::optional<std::vector<std::string>> destinations;

    /// Shared to one destination or more.
    bool WasShared() const { return destinations && !destinations->empty(); }
};

} // namespace platform
