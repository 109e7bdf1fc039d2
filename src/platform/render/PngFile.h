#pragma once
/// Reading and writing PNG files (8-bit RGBA). Failures come back as text naming the file and the reason.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace platform {

class PngFile {
public:
    /// Largest width and height read; files claiming more, or more pixels than their data can hold, are
    /// refused before the image is allocated.
    static constexpr uint32_t kMaxSize = 16384;

    /// Decodes a PNG file of any colour type into RGBA. Returns an empty string on success.
    static std::string Read(const std::string& path, Image& out);
    /// Decodes PNG bytes held in memory.
    static std::string Decode(const std::vector<uint8_t>& bytes, Image& out, const std::string& nameForErrors);
    /// Encodes with the given zlib level (0 to 9, -1 for the library default).
    static std::string Encode(const Image& image, std::vector<uint8_t>& out, int compressionLevel = -1);
    /// Encodes and writes the whole file atomically (a temporary file beside it, then a rename).
    static std::string Write(const std::string& path, const Image& image, int compressionLevel = -1);
};

} // namespace platform
