// Runs scene files through the runner and checks the pixel-perfect values in the dump.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/render/PngFile.h"

using nlohmann::json;
using testsupport::TempDir;

namespace {

// Writes a small scene into a temporary folder, runs it for a fixed number of frames and parses
// the dump the run leaves there. The tests then pick objects and components out of that JSON by
// path and type, and compare their numbers with values worked out by hand at 0.03125 units per art
// pixel. Lookups return references into the parsed dump, so the dump has to stay in a named
// variable while they are used. Textures must be written before the run that loads them.
json RunAndDump(const TempDir& dir, const std::string& scene, int frames) {
    app::RunOptions o;
    o.scene = dir.Write("scene.json", scene);
    o.frames = frames;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 0) << err.str();
    std::ifstream in(o.dumpFile);
    return json::parse(in);
}

// The first match wins. A miss fails the test and returns a null json, and indexing that by a
// field name throws, so the test ends there.
const json& Component(const json& dump, const std::string& object, const std::string& type) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == object) {
            for (const auto& c : o["components"]) {
                if (c["type"] == type) {
                    return c;
                }
            }
        }
    }
    ADD_FAILURE() << object << " has no " << type;
    static const json none;
    return none;
}

const json& Object(const json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) {
            return o;
        }
    }
    ADD_FAILURE() << "no object " << path;
    static const json none;
    return none;
}

// Narrows the dump's number to float, so that it can equal a float expression exactly; 0.51f -
// 0.25f would not survive a comparison in double.
float F(const json& j) { return j.get<float>(); }

// Returns void because ASSERT_EQ needs it; a failed write leaves only this helper, and the test
// goes on.
void WriteTexture(const TempDir& dir, const std::string& name, int w, int h) {
    platform::Image img(w, h, {255, 255, 255, 255});
    ASSERT_EQ(platform::PngFile::Write(dir / name, img).GetMessage(), "");
}

} // namespace

TEST(PixelPerfectDump, CameraAndSpriteValues) {
    TempDir dir;
    WriteTexture(dir, "s16.png", 16, 16);
    WriteTexture(dir, "s15.png", 15, 15);
    const std::string scene = R"({
      "display": {"width": 1920, "height": 1080},
      "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0.3, -0.2, -10],
         "components": [{"type": "Camera", "orthographic": true},
                        {"type": "PixelPerfectCamera", "pixelZoomMode": "TargetHeight", "targetPixelHeight": 200}]},
        {"name": "Even", "position": [0.51, 0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": {"texture": "s16.png", "pivot": [8, 8]}},
                        {"type": "PixelPerfectSprite"}]},
        {"name": "Odd", "position": [0, 0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": {"texture": "s15.png", "pivot": [7.5, 7.5]}},
                        {"type": "PixelPerfectSprite", "pixelScale": 2}]}
      ]})";
    // Before the first frame: the snap made when the sprite was enabled.
    const json enabled = RunAndDump(dir, scene, 0);
    const json& firstSnap = Component(enabled, "Even", "PixelPerfectSprite");
    // The origin is the top left corner: half of 16 pixels is 0.25 units, left of x 0.51 and above
    // y 0. In grid steps 0.26 is 8.32, which rounds to 8, so x becomes 0.25 and the correction is
    // about -0.01.
    EXPECT_EQ(F(firstSnap["spriteOrigin"][0]), 0.51f - 0.25f);
    EXPECT_EQ(F(firstSnap["spriteOrigin"][1]), 0.25f);
    EXPECT_EQ(firstSnap["fixedSpriteOrigin"], json::parse("[0.25, 0.25]"));
    EXPECT_EQ(F(firstSnap["pixelCorrection"][0]), 0.5f - 0.51f);
    EXPECT_EQ(F(firstSnap["pixelCorrection"][1]), 0.0f);

    // Overwrites the first run's scene and dump files; the values above were already parsed into
    // memory.
    const json dump = RunAndDump(dir, scene, 3);
    const json& ppc = Component(dump, "Cam", "PixelPerfectCamera");
    // 1080 / 200 is 5.4, so the zoom is 5, and 1080 - 5 * 200 leaves the error of 80.
    EXPECT_EQ(ppc["cameraZoom"], 5);
    EXPECT_EQ(ppc["targetPixelHeight"], 200);
    EXPECT_EQ(ppc["heightError"], 80);
    const json& cam = Component(dump, "Cam", "Camera");
    // 540 * 0.03125, not divided by the zoom of 5. The next test turns pixelatedPostProcessing off
    // and does expect the division.
    EXPECT_EQ(F(cam["orthographicSize"]), 16.875f);
    // The angle that shows the same height at distance 10, from the camera's z of -10 to the
    // sprites at z 0.
    EXPECT_EQ(F(cam["fieldOfView"]), (std::atan(16.875f / 10.0f) * 57.29578f) * 2.0f);
    // The camera is back at its regular position after the last render.
    const json& camObject = Object(dump, "Cam");
    EXPECT_EQ(camObject["position"], ppc["regularPosition"]);
    EXPECT_EQ(F(ppc["regularPosition"][2]), -10.0f);
    // pixelPerfectPosition puts the origin on the art-pixel grid.
    const float originX = F(ppc["fixedCameraOrigin"][0]);
    // The step is a power of two, so the division is exact and needs no tolerance.
    EXPECT_EQ(originX / 0.03125f, std::round(originX / 0.03125f));
    EXPECT_NE(ppc["pixelPerfectPosition"], ppc["regularPosition"]);

    const json& even = Component(dump, "Even", "PixelPerfectSprite");
    EXPECT_EQ(Object(dump, "Even")["position"], json::parse("[0.5, 0, 0]"));
    EXPECT_EQ(even["spriteOrigin"], json::parse("[0.25, 0.25]"));  // later snaps start on the grid
    EXPECT_EQ(even["fixedSpriteOrigin"], json::parse("[0.25, 0.25]"));
    EXPECT_EQ(even["pixelCorrection"], json::parse("[0, 0]"));
    EXPECT_EQ(Object(dump, "Even")["localScale"], json::parse("[1, 1, 1]"));

    // 15 x 15 at pixel scale 2: corner at (-15, 15) art pixels, grid of 2 art pixels: -15 / 2 = -7.5 -> -8.
    const json& odd = Object(dump, "Odd");
    // The corner moves from -15 to -16 art pixels, which shifts the sprite by -0.03125; y goes
    // from 15 to 16, a shift of +0.03125.
    EXPECT_EQ(F(odd["position"][0]), -16 * 0.03125f + 15 * 0.03125f);
    EXPECT_EQ(F(odd["position"][1]), 16 * 0.03125f - 15 * 0.03125f);
    EXPECT_EQ(odd["localScale"], json::parse("[2, 2, 2]"));
}

TEST(PixelPerfectDump, ConstantZoomOverSeveralFrames) {
    // Frames run, then the expected zoom and height error. The zoom of 4 halves to 2, then 1, and
    // stays there; the error of 500 first shows in frame 3.
    const std::pair<int, std::pair<int, int>> frames[] = {{1, {2, 0}}, {2, {1, 0}}, {3, {1, 500}}, {5, {1, 500}}};
    for (const auto& [n, expected] : frames) {
        TempDir dir;
        const json dump = RunAndDump(dir, R"({
          "display": {"width": 40, "height": 1000},
          "objects": [
            {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographic": true, "rect": [0, 0, 1, 0.5]},
                            {"type": "PixelPerfectCamera", "cameraZoom": 4, "pixelatedPostProcessing": false}]}
          ]})", n);
        const json& ppc = Component(dump, "Cam", "PixelPerfectCamera");
        EXPECT_EQ(ppc["cameraZoom"], expected.first) << n;
        EXPECT_EQ(ppc["heightError"], expected.second) << n;
        // The camera's rect covers half of the 1000 pixel display.
        EXPECT_EQ(ppc["resolutionHeight"], 500);
        const int zoom = expected.first;
        // Gives 3.90625 at zoom 2 and 7.8125 at zoom 1.
        EXPECT_EQ(F(Component(dump, "Cam", "Camera")["orthographicSize"]),
                  (1.0f / static_cast<float>(zoom)) * ((500 * 0.5f) * 0.03125f))
            << n;
    }
}
