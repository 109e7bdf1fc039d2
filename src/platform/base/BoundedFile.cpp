#include "platform/base/BoundedFile.h"

#include <filesystem>
#include <fstream>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string DescribeSize(uintmax_t bytes) {
    constexpr uintmax_t kMiB = 1024u * 1024u;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes) + " bytes";
}

} // namespace

Result<std::string> BoundedFile::Read(const std::string& path, const std::string& noun, uintmax_t maxBytes) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        return Status::Error("cannot open " + noun);
    }
    // Devices, pipes and folders could be read without end, or not at all.
    if (!fs::is_regular_file(status)) {
        return Status::Error(noun + " is not a regular file");
    }
    const std::string tooLarge = noun + " is larger than " + DescribeSize(maxBytes) + " (the limit)";
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) {
        return Status::Error(tooLarge);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Status::Error("cannot open " + noun);
    }
    // The size can change between the look and the read: the limit holds for what is read.
    std::string text;
    text.reserve(ec ? 0 : static_cast<size_t>(size));
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            return Status::Error(tooLarge);
        }
    }
    if (in.bad()) {
        return Status::Error("cannot read " + noun);
    }
    return text;
}

} // namespace platform
