/*
 * Renders random sprite scenes twice through Rasterizer::DrawCamera, with the last argument true
 * and then false, and counts the pixels that differ. kCases sets the view size, the camera and the
 * position grid; the parameterised test builds twelve seeded scenes for each entry. Both draws
 * follow the same single frame with no change to the scene in between, so a difference comes from
 * the drawing alone. A second count shows that the view was not simply empty.
 */
#include "platform/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "../support/TestWorld.h"
#include "platform/render/SpriteRenderer.h"

// Axis-aligned sprites take a rectangle path; it must give the very bytes the two triangles give. Each case
// fills a view with random sprites (odd and even sizes, pivots, sub-pixel and pixel-grid positions, scales,
// mirroring, flips, tints, wrap modes, texture offsets, a few turned ones) and renders it both ways.

using namespace platform;

namespace {

struct Case {
    const char* name;
    bool orthographic;
    int32_t width, height;
    float orthographicSize; ///< or the camera distance for a perspective view
    int placement;          ///< 0: anywhere; 1: on the 1/32 grid; 2: on the half-pixel grid of a 1/32 pixel
};
// Failures and test lists show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// At height 180 and half-height 2.8125 a world unit covers 180 / 5.625 = 32 pixels, so steps of
// 1/32 land on whole pixels and steps of 1/64 on half pixels.
const Case kCases[] = {
    {"OrthoPixelArt", true, 320, 180, 2.8125f, 1},
    {"OrthoHalfPixels", true, 320, 180, 2.8125f, 2},
    {"OrthoAnywhere", true, 320, 180, 2.8125f, 0},
    {"OrthoZoomedOut", true, 200, 150, 7.3f, 0},
    {"OrthoOddViewZoomedIn", true, 97, 61, 0.61f, 0},
    {"PerspectiveLayers", false, 320, 180, 10.0f, 1},
    {"PerspectiveAnywhere", false, 160, 90, 4.7f, 0},
};

std::shared_ptr<Texture> RandomTexture(std::mt19937& rng, int32_t w, int32_t h) {
    auto tex = std::make_shared<Texture>();
    tex->image = Image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // One draw feeds the whole texel: the low three bytes give the colour and the top byte
            // picks the alpha. The alphas include 1 and 254, where a shortcut for clear or opaque
            // texels with a wrong bound would show.
            const uint32_t r = rng();
            const uint8_t alphas[] = {0, 255, 255, 128, 1, 254};
            tex->image.At(x, y) = {static_cast<uint8_t>(r), static_cast<uint8_t>(r >> 8), static_cast<uint8_t>(r >> 16),
                                   alphas[(r >> 24) % 6]};
        }
    }
    tex->wrap = rng() % 3 == 0 ? WrapMode::Repeat : WrapMode::Clamp;
    return tex;
}

class RasterizerFastPath : public ::testing::TestWithParam<Case> {};

TEST_P(RasterizerFastPath, DrawsTheSameBytesAsTheTriangles) {
    const Case& c = GetParam();
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // The seed is fixed, so a rerun rebuilds the scene that the failure message names.
        std::mt19937 rng(seed * 7919u);
        testsupport::TestWorld w(c.width, c.height);
        Camera* cam = w.MainCamera({0.0f, 0.0f, -(c.orthographic ? 10.0f : c.orthographicSize)}, c.orthographic);
        cam->orthographicSize = c.orthographicSize;
        cam->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // Positions reach slightly past the view, so some sprites are clipped. For 320 by 180 at
        // size 2.8125, x spans 5.34 against a half-width of 5, and y spans 5.34 * 0.6 = 3.21
        // against 2.81.
        const float extent = c.orthographic ? c.orthographicSize * 1.9f : c.orthographicSize * 0.9f;
        for (int i = 0; i < 60; ++i) {
            const int32_t sw = 1 + static_cast<int32_t>(rng() % 17);
            const int32_t sh = 1 + static_cast<int32_t>(rng() % 17);
            auto sprite = std::make_shared<Sprite>();
            // The texture is 0 to 4 texels larger than the sprite while the rect starts at 0 to 3,
            // so a rect can run past the texture's edge, where the wrap mode matters.
            sprite->texture = RandomTexture(rng, sw + static_cast<int32_t>(rng() % 5), sh + static_cast<int32_t>(rng() % 5));
            sprite->rect = {static_cast<float>(rng() % 4), static_cast<float>(rng() % 4), static_cast<float>(sw),
                            static_cast<float>(sh)};
            switch (rng() % 4) {
            case 0: sprite->pivot = {sw * 0.5f, sh * 0.5f}; break;
            case 1: sprite->pivot = {0.0f, 0.0f}; break;
            case 2: sprite->pivot = {static_cast<float>(rng() % 5), static_cast<float>(rng() % 5)}; break;
            default: sprite->pivot = {unit(rng) * 9.0f, unit(rng) * 9.0f}; break;
            }
            sprite->pixelsPerUnit = rng() % 4 == 0 ? 16.0f + static_cast<float>(rng() % 40) : 32.0f;
            SceneObject* o = w.Object("S" + std::to_string(i));
            Vector3 p{unit(rng) * extent, unit(rng) * extent * 0.6f, c.orthographic ? 0.0f : unit(rng) * 2.0f};
            if (c.placement > 0) {
                // Rounding snaps to the grid: 0.47 * 32 = 15.04 becomes 15, and 15 / 32 = 0.46875.
                const float grid = c.placement == 1 ? 32.0f : 64.0f;
                p.x = std::round(p.x * grid) / grid;
                p.y = std::round(p.y * grid) / grid;
            }
            o->GetTransform().SetLocalPosition(p);
            const float scales[] = {1.0f, 1.0f, 2.0f, 3.0f, -1.0f, 0.5f, 1.37f, -2.25f};
            o->GetTransform().SetLocalScale({scales[rng() % 8], scales[rng() % 8], 1.0f});
            if (rng() % 10 == 0) {
                o->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, unit(rng) * 180.0f});
            }
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->flipX = rng() % 3 == 0;
            r->flipY = rng() % 4 == 0;
            // Sixty sprites share three sorting orders, so many tie; both draws must settle the
            // ties alike or overlapping sprites would differ.
            r->sortingOrder = static_cast<int32_t>(rng() % 3);
            const Color tints[] = {Color::White(), Color::White(), {1.0f, 1.0f, 1.0f, 0.5f}, {0.9f, 0.2f, 0.6f, 1.0f}};
            r->color = tints[rng() % 4];
            if (rng() % 4 == 0) {
                r->sharedMaterial = std::make_shared<Material>("Sprites/Default");
                r->sharedMaterial->SetTextureOffset("_MainTex", {unit(rng) * 3.0f, unit(rng) * 3.0f});
            }
        }
        w.Frames(1);
        Image fast;
        Image triangles;
        Rasterizer::DrawCamera(w.Scene(), *cam, fast, true);
        Rasterizer::DrawCamera(w.Scene(), *cam, triangles, false);
        // ASSERT rather than EXPECT: the loops below index by the case's width and height.
        ASSERT_EQ(fast.GetWidth(), c.width);
        ASSERT_EQ(fast.GetHeight(), c.height);
        int32_t differing = 0;
        int32_t drawn = 0;
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                differing += !(fast.At(x, y) == triangles.At(x, y));
                // The corner pixel serves as the reference for background, so this is an estimate
                // of coverage, not an exact count.
                drawn += !(triangles.At(x, y) == triangles.At(0, 0));
            }
        }
        EXPECT_EQ(differing, 0) << "seed " << seed;
        // Two empty images would match too. At 320 by 180 more than 57600 / 200 = 288 pixels must
        // differ from the corner.
        EXPECT_GT(drawn, c.width * c.height / 200) << "seed " << seed << ": the view should be well covered";
    }
}

// The generator turns the case name into part of the test name, so names must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Views, RasterizerFastPath, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
