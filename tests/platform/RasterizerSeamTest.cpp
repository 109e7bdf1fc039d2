#include <gtest/gtest.h>

#include "../support/EngineFixture.h"
#include "platform/render/PngFile.h"

// A scaled sprite is two triangles; the pixels along their shared diagonal belong to exactly one of them,
// so a sprite that covers the whole view leaves no background showing through.
class RasterizerSeam : public testsupport::EngineFixture {};

TEST_F(RasterizerSeam, AScaledSpriteCoveringTheViewHasNoGapAlongItsDiagonal) {
    ASSERT_EQ(platform::PngFile::Write(dir / "white.png", platform::Image(64, 64, {255, 255, 255, 255})).GetMessage(),
              "");
    for (const char* scale : {"[5, 3, 1]", "[5.3, 3.7, 1]", "[7, 7, 1]"}) {
        Restart();
        LoadScene(WriteScene("scene.json", std::string(R"({"display": {"width": 320, "height": 180}, "objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2.8125}]},
            {"name": "Sky", "scale": )") + scale + R"(, "components": [{"type": "SpriteRenderer",
             "sprite": {"texture": "white.png", "pixelsPerUnit": 32}}]}]})"));
        Frame();
        const platform::Image& frame = engine->GetFrameImage();
        int gaps = 0;
        for (int32_t y = 0; y < frame.GetHeight(); ++y) {
            for (int32_t x = 0; x < frame.GetWidth(); ++x) {
                gaps += !(frame.At(x, y) == platform::Rgba8{255, 255, 255, 255});
            }
        }
        EXPECT_EQ(gaps, 0) << scale;
    }
}
