// PNG reader: any bytes either decode to an image that survives an encode and decode unchanged, or give
// one message naming the file.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/render/PngFile.h"

// Decodes the input and, on success, encodes the image and decodes it again, comparing the two
// images rather than the file bytes, since the same pixels can be compressed in many ways. A
// message and an image exclude each other: a refusal must leave the image empty, and a success
// must fill it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Image image;
    const std::string e =
        platform::PngFile::Decode(fuzzsupport::Bytes(data, size), "fuzz.png").MoveTo(image).GetMessage();
    if (!e.empty()) {
        // The prefix "fuzz.png: " is 10 characters long, so a message of exactly that size gives
        // no reason.
        if (e.rfind("fuzz.png: ", 0) != 0 || e.size() == 10) {
            fuzzsupport::Fail("a refusal without the file name or a reason: " + e);
        }
        if (!image.IsEmpty()) {
            fuzzsupport::Fail("a refused file left an image behind");
        }
        return 0;
    }
    if (image.IsEmpty()) {
        fuzzsupport::Fail("decoded to an empty image without a message");
    }
    std::vector<uint8_t> encoded;
    if (const std::string w = platform::PngFile::Encode(image, 1).MoveTo(encoded).GetMessage(); !w.empty()) {
        fuzzsupport::Fail("cannot encode a decoded image: " + w);
    }
    platform::Image again;
    if (const std::string r = platform::PngFile::Decode(encoded, "again.png").MoveTo(again).GetMessage();
        !r.empty() || !(again == image)) {
        fuzzsupport::Fail("a decoded image does not survive an encode and decode: " + r);
    }
    return 0;
}
