// Renders a small scene through a pixel-perfect camera with pixelated post-processing on and off and compares
// the frames with images worked out by hand.

#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "pixelperfect/PixelPerfectCamera.h"
#include "pixelperfect/PixelPerfectSprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace game;
using platform::Image;
using platform::Rgba8;

namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};

// A 2 x 2 art-pixel sprite: red and green on top, blue and white below, pivot in its centre.
std::shared_ptr<platform::Sprite> Checker() {
    auto s = std::make_shared<platform::Sprite>();
    s->texture = std::make_shared<platform::Texture>();
    s->texture->image.Resize(2, 2);
    s->texture->image.At(0, 0) = kRed;
    s->texture->image.At(1, 0) = kGreen;
    s->texture->image.At(0, 1) = kBlue;
    s->texture->image.At(1, 1) = kWhite;
    s->rect = {0, 0, 2, 2};
    s->pivot = {1, 1};
    return s;
}

// An 8 x 8 frame with the checker's four colours as `block` x `block` squares from (left, top).
Image Expected(int left, int top, int block) {
    Image img(8, 8, kBlack);
    const Rgba8 colours[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 2 * block; ++y) {
        for (int x = 0; x < 2 * block; ++x) {
            img.At(left + x, top + y) = colours[y / block][x / block];
        }
    }
    return img;
}

struct Rendered {
    std::unique_ptr<testsupport::TestWorld> world;
    PixelPerfectCamera* ppc = nullptr;
    Image frame;
};

Rendered Render(bool pixelated, platform::Vector2 subpixelOffset) {
    Rendered r;
    r.world = std::make_unique<testsupport::TestWorld>(8, 8);
    testsupport::TestWorld& w = *r.world;
    platform::Camera* cam = w.MainCamera({0.0f, 0.0f, -10.0f});
    auto* ppc = cam->GetSceneObject().AddComponent<PixelPerfectCamera>();
    ppc->pixelZoomMode = PixelPerfectZoomMode::TargetHeight;
    ppc->targetPixelHeight = 4;  // zoom 2 on an 8-pixel display
    ppc->pixelatedPostProcessing = pixelated;
    ppc->subpixelOffset = subpixelOffset;
    platform::SceneObject* sprite = w.Object("Checker", {0.004f, -0.003f, 0.0f});
    sprite->AddComponent<platform::SpriteRenderer>()->sprite = Checker();
    sprite->AddComponent<PixelPerfectSprite>();
    w.Frames(3);
    r.ppc = ppc;
    r.frame = w.engine.GetFrameImage();
    return r;
}

} // namespace

TEST(PixelPerfectRender, PixelatedPostProcessingEnlargesArtPixelsIntoSolidBlocks) {
    const Rendered r = Render(true, {0, 0});
    const Image& frame = r.frame;
    PixelPerfectCamera* ppc = r.ppc;
    ASSERT_EQ(ppc->cameraZoom, 2);
    EXPECT_EQ(frame, Expected(2, 2, 2));
    EXPECT_EQ(ppc->GetTransform().GetPosition(), ppc->regularPosition);
    // Every art pixel of the enlarged frame is a solid zoom x zoom block.
    for (int by = 0; by < 4; ++by) {
        for (int bx = 0; bx < 4; ++bx) {
            const Rgba8 c = frame.At(bx * 2, by * 2);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(frame.At(bx * 2 + i % 2, by * 2 + i / 2), c);
            }
        }
    }
}

TEST(PixelPerfectRender, WithoutPostProcessingTheCameraShowsTheZoomDirectly) {
    // The half-pixel offset keeps every screen-pixel centre off the art-pixel edges.
    const Rendered r = Render(false, {1, -1});
    EXPECT_EQ(r.frame, Expected(3, 3, 2));
    EXPECT_EQ(r.ppc->GetTransform().GetPosition(), r.ppc->regularPosition);
}
