/*
 * Converts between PNG bytes and RGBA images with libpng, working in memory in both directions;
 * the path-based calls wrap the memory ones, so decoding starts after the file is loaded and
 * writing starts after encoding has succeeded. libpng reports failure by a long jump: the error
 * callback stores its text in the running call's frame and jumps to that call's setjmp, which
 * frees the libpng structs and returns the text as a status. Callbacks reach their state through
 * pointers given to libpng, so that state must outlive the structs.
 */
#include "platform/render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/services/AtomicFile.h"

namespace platform {
namespace {

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t pos;
};

// libpng asks for exact counts, so a short buffer is an error, not a partial read: at position 96
// of 100 bytes, a request for 8 fails. png_error does not return, so the copy is never reached
// then.
void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    if (cursor->pos + length > cursor->bytes->size()) {
        png_error(png, "unexpected end of data");
    }
    std::memcpy(data, cursor->bytes->data() + cursor->pos, length);
    cursor->pos += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but passing null would select libpng's default, which treats the
// I/O pointer as a stdio file.
void FlushNothing(png_structp) {}

struct ErrorText {
    char text[256] = {0};
};

void OnError(png_structp png, png_const_charp message) {
    auto* e = static_cast<ErrorText*>(png_get_error_ptr(png));
    // Copied because the message may not survive the jump; text beyond 255 characters is cut.
    std::snprintf(e->text, sizeof e->text, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

} // namespace

Result<Image> PngFile::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        return Status::Error(name + ": not a PNG file");
    }
    ErrorText error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Status::Error(name + ": out of memory");
    }
    // Declared before setjmp, so the jump skips no destructors and the error return releases them.
    ReadCursor cursor{&bytes, 0};
    std::vector<png_bytep> rows;
    Image image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Status::Error(name + ": " + error.text);
    }
    png_set_read_fn(png, &cursor, ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSize || h > kMaxSize) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Status::Error(name + ": image size " + std::to_string(w) + "x" + std::to_string(h) +
                             " is not supported");
    }
    // The header is read before any pixel data: a file cannot hold more pixels than deflate can expand its
    // bytes into (at most 1032 to 1), so a larger claim fails here instead of after allocating the image.
    const uint64_t rowBytes =
        (static_cast<uint64_t>(w) * png_get_channels(png, info) * png_get_bit_depth(png, info) + 7) / 8 + 1;
    // A 1000-byte file allows 1,097,536 bytes, so a 1000 x 1000 8-bit RGB claim, needing 3001 x
    // 1000 with each row's filter byte, is refused.
    if (rowBytes * h > static_cast<uint64_t>(bytes.size()) * 1032u + 65536u) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Status::Error(name + ": image size " + std::to_string(w) + "x" + std::to_string(h) +
                             " needs more data than the " + std::to_string(bytes.size()) + "-byte file can hold");
    }
    // Together these turn every colour type into four 8-bit channels, as the row pointers below
    // require; alpha becomes 255 only where the file has none. They must precede
    // png_read_update_info.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image.Resize(static_cast<int32_t>(w), static_cast<int32_t>(h));
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) {
        // libpng writes straight into the image, so it must not be resized until reading ends.
        rows[y] = reinterpret_cast<png_bytep>(&image.At(0, static_cast<int32_t>(y)));
    }
    png_read_image(png, rows.data());
    // Reads through to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

Result<Image> PngFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Status::Error(path + ": cannot open file (" + std::strerror(errno) + ")");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, path);
}

Result<std::vector<uint8_t>> PngFile::Encode(const Image& image, int level) {
    if (image.IsEmpty()) {
        return Status::Error("cannot encode an empty image");
    }
    ErrorText error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return Status::Error("out of memory");
    }
    std::vector<uint8_t> out;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Status::Error(error.text);
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A negative level leaves libpng's default in place.
    if (level >= 0) {
        png_set_compression_level(png, level);
    }
    png_write_info(png, info);
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(&image.At(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Status PngFile::Write(const std::string& path, const Image& image, int level) {
    // Encoding first means a failure here leaves an existing file untouched.
    const Result<std::vector<uint8_t>> bytes = Encode(image, level);
    if (!bytes) {
        return Status::Error(path + ": " + bytes.GetMessage());
    }
    return AtomicFile::Write(path, bytes->data(), bytes->size());
}

} // namespace platform
