#pragma once
/// Opens addresses with the desktop's opener (xdg-open), started directly with posix_spawn and the address
/// as its single argument: no shell ever sees the address.

#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/services/UrlOpener.h"

namespace platform {

class SystemUrlOpener : public UrlOpener {
public:
    /// `program` is looked up on PATH.
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemUrlOpener() override;

    /// Refuses addresses that begin with '-', which the opener would read as an option.
    bool Open(const std::string& url) override;

private:
    void ReapFinished();

    std::string program_;
    std::vector<pid_t> children_;
};

} // namespace platform
