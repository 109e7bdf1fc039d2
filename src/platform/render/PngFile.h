#pragma once
/// Reading and writing PNG files (8-bit RGBA). Failures carry a text naming the file and the reason.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/base/Status.h"
#include "platform/runtime/Image.h"

namespace platform {

class PngFile {
public:
    /// Largest width and height read; files claiming more, or more pixels than their data can hold, are
    /// refused before the image is allocated.
    static constexpr uint32_t kMaxSize = 16384;

    /// Decodes a PNG file of any colour type into RGBA.
    static Result<Image> Read(const std::string& path);
    /// Decodes PNG bytes held in memory; messages name `nameForErrors`.
    static Result<Image> Decode(const std::vector<uint8_t>& bytes, const std::string& nameForErrors);
    /// Encodes with the given zlib level (0 to 9, -1 for the library default); the message carries no path.
    static Result<std::vector<uint8_t>> Encode(const Image& image, int compressionLevel = -1);
    /// Encodes and writes the whole file atomically (a temporary file beside it, then a rename).
    static Status Write(const std::string& path, const Image& image, int compressionLevel = -1);
};

} // namespace platform
