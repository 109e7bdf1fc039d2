#pragma once
/// A text file a scene refers to, read whole when the scene loads (a leading UTF-8 byte-order mark is
/// dropped). Shared by every field that names the same file.

#include <string>

namespace platform {

struct TextAsset {
    std::string path;  ///< as the scene file gives it
    std::string text;
};

} // namespace platform
