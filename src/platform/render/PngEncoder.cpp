#include "platform/render/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "platform/math/TextFormat.h"
#include "platform/render/RunLengthDeflate.h"

namespace platform {
namespace {

// After filtering, pixel art is mostly runs of zero bytes and whole zero rows. Matching runs only (distance 1,
// the cheapest distance there is) suits it best: zlib's default strategy at level 1 found matches a row or
// more back, whose distances cost 12 or more extra bits each, and made files of the demo's frames enlarged
// 12 times 3 times libpng's default. Level 1 therefore uses our run-length coder (RunLengthDeflate), which
// also reduces a repeated row once instead of scanning every copy; other levels go to zlib.
constexpr int kStrategy = Z_DEFAULT_STRATEGY;
constexpr int kRunLengthLevel = 1;
constexpr uint8_t kFilterSub = 1;
constexpr uint8_t kFilterUp = 2;
// About this much filtered data per band: enough for the matcher to warm up, small enough that one large
// frame spreads over many threads.
constexpr int64_t kBandBytes = int64_t{1} << 20;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
    // zlib takes a uInt length; feed large pieces in slices.
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutU32(out, Crc(0, out.data() + start, size + 4));
}

/// One deflate state per thread, reset for every band instead of allocated again.
class Deflater {
public:
    ~Deflater() {
        if (ready_) {
            deflateEnd(&stream_);
        }
    }
    z_stream* Begin(int level) {
        if (ready_ && level != level_) {
            deflateEnd(&stream_);
            ready_ = false;
        }
        if (!ready_) {
            stream_ = z_stream{};
            if (deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, kStrategy) != Z_OK) {
                return nullptr;
            }
            ready_ = true;
            level_ = level;
        } else if (deflateReset(&stream_) != Z_OK) {
            return nullptr;
        }
        return &stream_;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
    int level_ = 0;
};

thread_local Deflater t_deflater;
thread_local internal::RunLengthDeflate t_runLength;

/// Feeds `size` bytes (or none, to flush) to the stream, growing `out` as needed. Returns the zlib code.
int Feed(z_stream& s, std::vector<uint8_t>& out, size_t& used, const uint8_t* data, size_t size, int flush) {
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = static_cast<uInt>(size);
    for (;;) {
        if (out.size() - used < 4096) {
            out.resize(std::max<size_t>(out.size() * 2, used + 65536));
        }
        s.next_out = out.data() + used;
        s.avail_out = static_cast<uInt>(std::min<size_t>(out.size() - used, 1u << 30));
        const uInt before = s.avail_out;
        const int ret = deflate(&s, flush);
        used += before - s.avail_out;
        if (ret == Z_STREAM_ERROR) {
            return ret;
        }
        if (flush == Z_FINISH) {
            if (ret == Z_STREAM_END) {
                return Z_OK;
            }
            continue;
        }
        // Done once all input is taken and zlib had room to spare (so nothing of a flush is left inside).
        if (s.avail_in == 0 && s.avail_out != 0) {
            return Z_OK;
        }
    }
}

/// Writes the sub-filtered first copy of every source pixel of an RGBA row at `stride` bytes apart, keeping
/// `Bpp` channels (3 drops alpha).
template <int Bpp>
void SubFilterRow(const uint8_t* src, int32_t width, size_t stride, uint8_t* out) {
    uint8_t prev[4] = {0, 0, 0, 0};
    for (int32_t x = 0; x < width; ++x, src += 4, out += stride) {
        for (int c = 0; c < Bpp; ++c) {
            out[c] = static_cast<uint8_t>(src[c] - prev[c]);
            prev[c] = src[c];
        }
    }
}

} // namespace

PngEncoder::PngEncoder(const Image& image, Options options) : image_(image), options_(options) {
    options_.scale = std::max(options_.scale, 1);
    options_.level = std::clamp(options_.level, 0, 9);
    if (image.IsEmpty()) {
        error_ = "cannot encode an empty image";
        return;
    }
    const int64_t w = int64_t{image.GetWidth()} * options_.scale;
    const int64_t h = int64_t{image.GetHeight()} * options_.scale;
    if (w > kMaxSide || h > kMaxSide) {
        error_ = "image size " + FormatPadded(w, 1) + "x" + FormatPadded(h, 1) + " is too large (at most " +
                 FormatPadded(kMaxSide, 1) + " pixels on a side)";
        return;
    }
    outWidth_ = static_cast<int32_t>(w);
    outHeight_ = static_cast<int32_t>(h);

    // AND of every alpha byte, row by row so the loop vectorises.
    uint8_t alpha = 255;
    const uint8_t* bytes = image.Bytes();
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < count && alpha == 255; i += 4096) {
        const size_t end = std::min(count, i + 4096);
        for (size_t p = i; p < end; ++p) {
            alpha &= bytes[p * 4 + 3];
        }
    }
    bytesPerPixel_ = alpha == 255 ? 3 : 4;

    const int64_t rowBytes = 1 + w * bytesPerPixel_;
    int64_t bandRows = options_.bandRows > 0 ? options_.bandRows : std::max<int64_t>(1, kBandBytes / rowBytes);
    if (options_.bandRows <= 0) {
        // Whole blocks of repeated rows per band, so each band starts on a new source row.
        bandRows = (bandRows + options_.scale - 1) / options_.scale * options_.scale;
    }
    for (int64_t y = 0; y < h; y += bandRows) {
        Band band;
        band.firstRow = static_cast<int32_t>(y);
        band.rowCount = static_cast<int32_t>(std::min(bandRows, h - y));
        bands_.push_back(std::move(band));
    }
}

PngEncoder::~PngEncoder() = default;

void PngEncoder::EncodeBand(int32_t index) {
    if (index < 0 || index >= GetBandCount()) {
        return;
    }
    Band& band = bands_[static_cast<size_t>(index)];
    band.deflated.clear();
    band.error.clear();
    band.done = false;
    try {
        const bool last = index + 1 == GetBandCount();
        const int32_t scale = options_.scale;
        const int32_t bpp = bytesPerPixel_;
        const int32_t srcWidth = image_.GetWidth();
        const size_t srcRowBytes = static_cast<size_t>(srcWidth) * 4;
        const size_t rowBytes = 1 + static_cast<size_t>(outWidth_) * static_cast<size_t>(bpp);

        // A row equal to the one above filters "up" to all zeros; any other row filters "sub", which leaves
        // zeros wherever a pixel repeats its left neighbour (always, inside an enlarged pixel).
        std::vector<uint8_t> zeroRow(rowBytes, 0);
        zeroRow[0] = kFilterUp;
        const uint32_t zeroAdler = static_cast<uint32_t>(adler32(1, zeroRow.data(), static_cast<uInt>(rowBytes)));
        std::vector<uint8_t> row(rowBytes, 0);
        row[0] = kFilterSub;

        const bool runLength = options_.level == kRunLengthLevel;
        z_stream* s = nullptr;
        if (runLength) {
            t_runLength.Begin();
        } else if ((s = t_deflater.Begin(options_.level)) == nullptr) {
            band.error = "cannot start compression";
            return;
        }
        size_t used = 0;
        band.deflated.resize(runLength ? 2 : std::max<size_t>(65536, rowBytes * static_cast<size_t>(band.rowCount) / 16));
        if (index == 0) {
            // zlib header: deflate with a 32 KiB window; the check bits make the pair a multiple of 31.
            band.deflated[0] = 0x78;
            band.deflated[1] = 0x01;
            used = 2;
        }
        uint32_t adler = 1;
        int64_t zeroRows = 0; // repeated rows not yet handed to the run-length coder
        for (int32_t y = band.firstRow; y < band.firstRow + band.rowCount; ++y) {
            const int32_t sy = y / scale;
            const uint8_t* src = image_.Bytes() + static_cast<size_t>(sy) * srcRowBytes;
            const bool sameAsAbove =
                y > 0 && (y % scale != 0 || std::memcmp(src, src - srcRowBytes, srcRowBytes) == 0);
            const uint8_t* feed = zeroRow.data();
            if (sameAsAbove) {
                adler = static_cast<uint32_t>(adler32_combine(adler, zeroAdler, static_cast<z_off_t>(rowBytes)));
                if (runLength) {
                    ++zeroRows;
                    continue;
                }
            } else {
                // Sub filter straight from the source: the first copy of each source pixel holds the difference
                // to its left neighbour; the other scale - 1 copies stay zero from the row's start.
                const size_t stride = static_cast<size_t>(scale) * static_cast<size_t>(bpp);
                if (bpp == 3) {
                    SubFilterRow<3>(src, srcWidth, stride, row.data() + 1);
                } else {
                    SubFilterRow<4>(src, srcWidth, stride, row.data() + 1);
                }
                feed = row.data();
                adler = static_cast<uint32_t>(adler32(adler, feed, static_cast<uInt>(rowBytes)));
                if (runLength) {
                    t_runLength.AddZeroRows(kFilterUp, rowBytes, zeroRows);
                    zeroRows = 0;
                    t_runLength.AddRow(feed, rowBytes);
                    continue;
                }
            }
            if (Feed(*s, band.deflated, used, feed, rowBytes, Z_NO_FLUSH) != Z_OK) {
                band.error = "compression failed";
                return;
            }
        }
        if (runLength) {
            t_runLength.AddZeroRows(kFilterUp, rowBytes, zeroRows);
            band.deflated.resize(used);
            t_runLength.Finish(last, band.deflated);
            used = band.deflated.size();
        } else if (Feed(*s, band.deflated, used, nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH) != Z_OK) {
            // A sync flush ends the band on a byte boundary with the stream left open, so the next band's
            // blocks can follow it directly; the last band closes the stream.
            band.error = "compression failed";
            return;
        }
        band.deflated.resize(used);
        band.adler = adler;
        band.rawSize = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(band.rowCount);
        band.done = true;
    } catch (const std::bad_alloc&) {
        band.deflated.clear();
        band.deflated.shrink_to_fit();
        band.error = "out of memory";
    }
}

std::string PngEncoder::Finish(std::vector<uint8_t>& out) {
    out.clear();
    if (!error_.empty()) {
        return error_;
    }
    try {
        uint32_t adler = 1;
        size_t total = 64;
        for (size_t i = 0; i < bands_.size(); ++i) {
            const Band& band = bands_[i];
            if (!band.error.empty()) {
                return band.error;
            }
            if (!band.done) {
                return "image data incomplete";
            }
            adler = i == 0 ? band.adler
                           : static_cast<uint32_t>(adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize)));
            total += band.deflated.size() + 12;
        }
        out.reserve(total);
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.insert(out.end(), kSignature, kSignature + 8);
        std::vector<uint8_t> header;
        PutU32(header, static_cast<uint32_t>(outWidth_));
        PutU32(header, static_cast<uint32_t>(outHeight_));
        header.push_back(8);                          // bits per channel
        header.push_back(bytesPerPixel_ == 3 ? 2 : 6); // RGB or RGBA
        header.push_back(0);                          // deflate
        header.push_back(0);                          // adaptive filtering
        header.push_back(0);                          // not interlaced
        PutChunk(out, "IHDR", header.data(), header.size());
        // One IDAT chunk per band; the last one also carries the Adler-32 that ends the zlib stream.
        for (size_t i = 0; i < bands_.size(); ++i) {
            std::vector<uint8_t>& data = bands_[i].deflated;
            if (i + 1 == bands_.size()) {
                PutU32(data, adler);
            }
            PutChunk(out, "IDAT", data.data(), data.size());
            std::vector<uint8_t>().swap(data);
        }
        PutChunk(out, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        out.shrink_to_fit();
        return "out of memory";
    }
    return {};
}

std::string PngEncoder::Encode(const Image& image, std::vector<uint8_t>& out, Options options, int32_t threads) {
    PngEncoder encoder(image, options);
    if (!encoder.GetError().empty()) {
        out.clear();
        return encoder.GetError();
    }
    const int32_t bands = encoder.GetBandCount();
    std::atomic<int32_t> next{0};
    auto work = [&] {
        for (int32_t i = next++; i < bands; i = next++) {
            encoder.EncodeBand(i);
        }
    };
    std::vector<std::thread> helpers;
    for (int32_t t = 1; t < std::min(threads, bands); ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer threads: the caller does the rest
        }
    }
    work();
    for (std::thread& t : helpers) {
        t.join();
    }
    return encoder.Finish(out);
}

} // namespace platform
