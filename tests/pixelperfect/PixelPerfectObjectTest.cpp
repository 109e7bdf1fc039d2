#include "pixelperfect/PixelPerfectObject.h"

#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "pixelperfect/PixelPerfectCamera.h"
#include "pixelperfect/PixelPerfectSprite.h"
#include "platform/render/SpriteRenderer.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;
using testsupport::TestWorld;

namespace {

// Exposes the protected snap for tests.
struct TestObject : PixelPerfectObject {
    using PixelPerfectObject::SetPixelPerfect;
};

std::shared_ptr<platform::Sprite> MakeSprite(float w, float h, Vector2 pivot, float ppu = 32.0f) {
    auto s = std::make_shared<platform::Sprite>();
    s->texture = std::make_shared<platform::Texture>();
    s->texture->image.Resize(static_cast<int>(w), static_cast<int>(h));
    s->rect = {0, 0, w, h};
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

struct World {
    TestWorld w{320, 180};
    PixelPerfectCamera* ppc = nullptr;

    explicit World(bool withCamera = true, bool orthographic = true, Vector3 cameraPosition = {0, 0, -10}) {
        if (withCamera) {
            platform::Camera* cam = w.MainCamera(cameraPosition, orthographic);
            ppc = cam->GetSceneObject().AddComponent<PixelPerfectCamera>();
        }
    }

    PixelPerfectObject* Plain(Vector3 at, int layer = 0) {
        platform::SceneObject* o = w.Object("Plain", at);
        o->SetActive(false);  // configure first: enabling snaps
        auto* p = o->AddComponent<PixelPerfectObject>();
        p->parallaxLayer = layer;
        o->SetActive(true);
        return p;
    }

    PixelPerfectSprite* Sprite(Vector3 at, std::shared_ptr<platform::Sprite> sprite, int layer = 0, int pixelScale = 1) {
        platform::SceneObject* o = w.Object("Sprite", at);
        o->SetActive(false);
        o->AddComponent<platform::SpriteRenderer>()->sprite = std::move(sprite);
        auto* p = o->AddComponent<PixelPerfectSprite>();
        p->parallaxLayer = layer;
        p->pixelScale = pixelScale;
        o->SetActive(true);
        return p;
    }
};

Vector3 Pos(const platform::Behaviour* b) { return b->GetTransform().GetPosition(); }
Vector3 Scale(const platform::Behaviour* b) { return b->GetTransform().GetLocalScale(); }

} // namespace

TEST(PixelPerfectObject, PlainObjectSnapsItsOwnPosition) {
    World w;
    PixelPerfectObject* p = w.Plain({0.52f, -0.27f, 3.0f});
    EXPECT_EQ(Pos(p), (Vector3{17 * 0.03125f, -9 * 0.03125f, 3.0f}));
    EXPECT_NEAR(p->pixelCorrection.x, 0.01125f, 1e-6f);
    EXPECT_NEAR(p->pixelCorrection.y, -0.01125f, 1e-6f);
    EXPECT_EQ(Scale(p), (Vector3{1, 1, 1}));
}

TEST(PixelPerfectSprite, SnapsTheTopLeftCornerWhateverThePivot) {
    struct Case {
        float size;
        Vector2 pivot;
        Vector3 at;
        Vector3 expected;
    };
    const Case cases[] = {
        {16, {8, 8}, {0.51f, 0, 0}, {0.5f, 0, 0}},
        {15, {7.5f, 7.5f}, {0, 0, 0}, {-0.015625f, 0.015625f, 0}},
        {17, {8.5f, 8.5f}, {0, 0, 0}, {0.015625f, -0.015625f, 0}},
        {16, {0, 0}, {0.3f, 0.3f, 0}, {0.3125f, 0.3125f, 0}},
    };
    for (const Case& c : cases) {
        World w;
        PixelPerfectSprite* s = w.Sprite(c.at, MakeSprite(c.size, c.size, c.pivot));
        EXPECT_EQ(Pos(s), c.expected) << c.size;
    }
    World w;
    PixelPerfectSprite* s = w.Sprite({0.51f, 0, 0}, MakeSprite(16, 16, {8, 8}));
    EXPECT_EQ(s->spriteOrigin, (Vector2{0.51f - 0.25f, 0.25f}));
    EXPECT_EQ(s->fixedSpriteOrigin, (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(s->fixedSpriteCenter, (Vector2{0.5f, 0.0f}));
}

TEST(PixelPerfectObject, ScaleKeepsMirroringAndSetsTheFactor) {
    World w;
    PixelPerfectObject* p = w.Plain({0, 0, 0});
    p->GetTransform().SetLocalScale({-1, 1, 1});
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{-1, 1, 1}));
    p->GetTransform().SetLocalScale({0, 2, 1});
    p->pixelScale = 3;
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{3, 3, 3}));

    World w2;
    PixelPerfectSprite* s = w2.Sprite({0, 0, 0}, MakeSprite(16, 16, {8, 8}, 100.0f), 0, 2);
    EXPECT_EQ(Scale(s), (Vector3{6.25f, 6.25f, 6.25f}));
}

TEST(PixelPerfectObject, ParallaxLayersUnderPerspectiveAndOrthographicCameras) {
    {
        World w(true, false, {0, 0, -10});
        PixelPerfectObject* p = w.Plain({0.1f, 0.1f, 5}, 2);
        EXPECT_EQ(Pos(p).z, 20.0f);
        EXPECT_EQ(Scale(p), (Vector3{3, 3, 3}));
        // Retro grid step of three art pixels.
        EXPECT_EQ(Pos(p).x, 3 * 0.03125f);
        PixelPerfectSprite* s = w.Sprite({0, 0, 5}, MakeSprite(16, 16, {8, 8}), 2);
        EXPECT_EQ(Pos(s).z, 20.0f);
        EXPECT_EQ(Scale(s), (Vector3{3, 3, 3}));
    }
    {
        World w(true, true, {0, 0, -10});
        PixelPerfectObject* p = w.Plain({0.1f, 0.1f, 5}, 2);
        EXPECT_EQ(Pos(p).z, 5.0f);
        EXPECT_EQ(Pos(p).x, 3 * 0.03125f);
        EXPECT_EQ(Scale(p), (Vector3{3, 3, 3}));
        PixelPerfectSprite* s = w.Sprite({0, 0, 5}, MakeSprite(16, 16, {8, 8}), 2);
        EXPECT_EQ(Scale(s), (Vector3{1, 1, 1}));
    }
}

TEST(PixelPerfectObject, SmoothFollowsTheCameraZoom) {
    World w;
    w.ppc->cameraZoom = 4;
    platform::SceneObject* o = w.w.Object("Smooth", {0.0042f, 0.0, 0});
    o->SetActive(false);
    auto* p = o->AddComponent<PixelPerfectObject>();
    p->fitType = PixelPerfectFitType::Smooth;
    p->pixelScale = 5;
    o->SetActive(true);
    EXPECT_EQ(Pos(p).x, 0.0078125f * 1.0f);  // 0.0042 is nearest to one quarter art pixel
}

TEST(PixelPerfectObject, SmoothWithoutAnyCameraUsesOneArtPixel) {
    World w(false);
    platform::SceneObject* o = w.w.Object("Smooth", {0.02f, 0.0f, 0});
    o->SetActive(false);
    auto* p = o->AddComponent<PixelPerfectObject>();
    p->fitType = PixelPerfectFitType::Smooth;
    o->SetActive(true);
    EXPECT_EQ(Pos(p).x, 0.03125f);
    EXPECT_EQ(Scale(p), (Vector3{1, 1, 1}));
}

TEST(PixelPerfectObject, NonPositivePixelScales) {
    World w;
    PixelPerfectObject* p = w.Plain({0.52f, 0, 0});
    p->pixelScale = 0;
    p->SetPixelPerfect();
    EXPECT_EQ(Pos(p).x, 17 * 0.03125f);
    EXPECT_EQ(Scale(p), (Vector3{0, 0, 0}));
    p->pixelScale = -1;
    p->GetTransform().SetLocalScale({1, 1, 1});
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{-1, -1, -1}));
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{1, 1, -1}));
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{-1, -1, -1}));
}

TEST(PixelPerfectSprite, WithoutASpriteSnapsLikeAPlainObject) {
    World w;
    PixelPerfectSprite* s = w.Sprite({0.52f, -0.27f, 0}, nullptr);
    EXPECT_EQ(Pos(s), (Vector3{17 * 0.03125f, -9 * 0.03125f, 0}));
    EXPECT_EQ(Scale(s), (Vector3{1, 1, 1}));
    platform::SceneObject* bare = w.w.Object("Bare", {0.52f, 0, 0});
    auto* noRenderer = bare->AddComponent<PixelPerfectSprite>();
    EXPECT_EQ(Pos(noRenderer).x, 17 * 0.03125f);
}

TEST(PixelPerfectObject, UseParentTransformNeverAccumulates) {
    World w;
    platform::SceneObject* parent = w.w.Object("Parent", {0.51f, 0.0f, 0});
    platform::SceneObject* child = w.w.Scene().CreateObject("Child", parent);
    auto* p = child->AddComponent<PixelPerfectObject>();
    p->useParentTransform = true;
    for (int i = 0; i < 5; ++i) {
        p->SetPixelPerfect();
        EXPECT_EQ(Pos(p).x, 0.5f);
        EXPECT_NEAR(p->GetTransform().GetLocalPosition().x, -0.01f, 1e-6f);
    }
}

TEST(PixelPerfectObject, AssignedCameraStaysAndAMissingOneIsFoundAgain) {
    World w;
    PixelPerfectObject* p = w.Plain({0, 0, 0});
    EXPECT_EQ(p->pixelPerfectCamera.Get(), w.ppc);
    w.w.Scene().Destroy(&w.ppc->GetSceneObject());
    EXPECT_TRUE(p->pixelPerfectCamera.IsMissing());
    platform::Camera* cam2 = w.w.MainCamera({0, 0, -5});
    auto* ppc2 = cam2->GetSceneObject().AddComponent<PixelPerfectCamera>();
    p->SetPixelPerfect();
    EXPECT_EQ(p->pixelPerfectCamera.Get(), ppc2);
}
