#pragma once
/// Fast PNG encoding of rendered frames, optionally enlarged by a whole factor on the way. The rows are cut
/// into bands that filter and deflate independently, so several threads can encode one image at once; the
/// pieces join into one valid zlib stream.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/runtime/Image.h"

namespace platform {

/// How PngEncoder encodes.
struct PngEncoderOptions {
    int32_t scale = 1;    ///< each pixel becomes a scale x scale block; below 1 counts as 1
    int32_t level = 1;    ///< 0 (stored) to 9, clamped; 1 is our run-length coder, the others zlib at that level
    int32_t bandRows = 0; ///< output rows per band; 0 picks about a megabyte of pixel data per band
};

class PngEncoder {
public:
    using Options = PngEncoderOptions;

    /// Largest width or height of an output image, so that every file we write reads back with PngFile.
    static constexpr int32_t kMaxSide = 16384;

    /// Plans the encoding of `image` (scans it for alpha and cuts the bands), which must stay alive and
    /// unchanged until Finish. Fails when the image cannot be encoded (empty, too large).
    static Result<PngEncoder> Plan(const Image& image, Options options = {});
    static Result<PngEncoder> Plan(const Image&& image, Options options = {}) = delete; // would dangle
    ~PngEncoder();
    PngEncoder(PngEncoder &&) noexcept;
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    /// Number of bands.
    int32_t GetBandCount() const { return static_cast<int32_t>(bands_.size()); }
    /// Filters and compresses one band. Distinct bands may run at the same time on different threads.
    void EncodeBand(int32_t index);
    /// Joins the bands (all encoded) into a complete PNG file.
    Result<std::vector<uint8_t>> Finish();

    int32_t GetOutputWidth() const { return outWidth_; }
    int32_t GetOutputHeight() const { return outHeight_; }
    /// True when every pixel is opaque and the file stores RGB without alpha.
    bool IsOpaque() const { return bytesPerPixel_ == 3; }

    /// Encodes in one call, running the bands on up to `threads` threads (the caller's included).
    static Result<std::vector<uint8_t>> Encode(const Image& image, Options options = {}, int32_t threads = 1);

private:
    PngEncoder(const Image& image, Options options);

    struct Band {
        int32_t firstRow = 0;
        int32_t rowCount = 0;
        std::vector<uint8_t> deflated; ///< raw deflate data, ending on a byte boundary
        uint32_t adler = 1;            ///< Adler-32 of the band's filtered rows
        uint64_t rawSize = 0;          ///< bytes of filtered rows
        std::string error;
        bool done = false;
    };

    const Image& image_;
    Options options_;
    std::string error_;
    int32_t outWidth_ = 0;
    int32_t outHeight_ = 0;
    int32_t bytesPerPixel_ = 4;
    std::vector<Band> bands_;
};

} // namespace platform
