#include "platform/services/Files.h"

#include <filesystem>
#include <system_error>

#include "platform/runtime/Services.h"
#include "platform/services/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

Files& Files::Of(Services& services) {
    return services.GetOrCreate<Files>([] { return std::make_unique<Files>("."); });
}

std::string Files::Resolve(const std::string& relative) const {
    const fs::path p(relative);
    if (p.is_absolute() || root_.empty() || root_ == ".") {
        return relative;
    }
    return (fs::path(root_) / p).string();
}

bool Files::FolderExists(const std::string& relative) const {
    std::error_code ec;
    return fs::is_directory(Resolve(relative), ec);
}

bool Files::FolderHasEntries(const std::string& relative) const {
    std::error_code ec;
    const std::string path = Resolve(relative);
    if (!fs::is_directory(path, ec)) {
        return false;
    }
    fs::directory_iterator it(path, ec);
    return !ec && it != fs::directory_iterator();
}

std::string Files::CreateFolder(const std::string& relative) const {
    const std::string path = Resolve(relative);
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        return {};
    }
    if (fs::exists(path, ec)) {
        return path + ": a file stands where the folder should be";
    }
    fs::create_directories(path, ec);
    if (ec) {
        return path + ": " + ec.message();
    }
    if (!fs::is_directory(path, ec)) {
        return path + ": the folder could not be created";
    }
    return {};
}

std::string Files::WriteText(const std::string& relative, const std::string& text) const {
    return AtomicFile::WriteText(Resolve(relative), text);
}

} // namespace platform
