/*
 * Checks how objects and sprites snap their position and scale to the art-pixel grid, alone and
 * together with a pixel-perfect camera. The World helper creates objects inactive, configures them
 * and then activates them, because activation performs the first snap. Later snaps come from
 * direct calls to SetPixelPerfect or from running frames. The last test compares the sprite's
 * snap, which keeps a record of its inputs, with a step-by-step reference on randomly changing
 * scenes. One art pixel is 1/32 unit unless a test changes PixelPerfect::pixelsPerUnit.
 */
#include "pixelperfect/PixelPerfectObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "../support/TestWorld.h"
#include "pixelperfect/PixelPerfect.h"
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

// Pivot and size are in texture pixels. At the default 32 pixels per unit a texture pixel is
// exactly one art pixel, so the sprite needs no extra scale.
std::shared_ptr<platform::Sprite> MakeSprite(float w, float h, Vector2 pivot, float ppu = 32.0f) {
    auto s = std::make_shared<platform::Sprite>();
    s->texture = std::make_shared<platform::Texture>();
    s->texture->image.Resize(static_cast<int>(w), static_cast<int>(h));
    s->rect = {0, 0, w, h};
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

// Without a camera ppc stays null, so tests that pass false must not use it.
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

    // The renderer and its sprite are in place before activation, so the first snap already knows
    // the sprite's size and pivot.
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
    // 0.52 is 16.64 art pixels and goes to 17, -0.27 is -8.64 and goes to -9. Depth is left alone.
    EXPECT_EQ(Pos(p), (Vector3{17 * 0.03125f, -9 * 0.03125f, 3.0f}));
    // The correction is the snapped position minus the original one: 0.53125 - 0.52.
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
    // In the first case the left edge is at 0.51 - 0.25 = 0.26, or 8.32 art pixels, and goes to 8,
    // which puts the pivot at 0.5. With odd sizes a centred pivot leaves the edges on halves,
    // which round to even: -7.5 goes to -8 and moves the sprite left by half an art pixel, -8.5
    // goes to -8 and moves it right.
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
    // Written as the subtraction and not as 0.26, since the float result has to match exactly.
    EXPECT_EQ(s->spriteOrigin, (Vector2{0.51f - 0.25f, 0.25f}));
    EXPECT_EQ(s->fixedSpriteOrigin, (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(s->fixedSpriteCenter, (Vector2{0.5f, 0.0f}));
}

TEST(PixelPerfectObject, ScaleKeepsMirroringAndSetsTheFactor) {
    World w;
    PixelPerfectObject* p = w.Plain({0, 0, 0});
    // Only the sign of the old x and y scale survives; the size comes from the factor.
    p->GetTransform().SetLocalScale({-1, 1, 1});
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{-1, 1, 1}));
    // A zero scale counts as positive, and the old value of 2 does not multiply the new factor.
    p->GetTransform().SetLocalScale({0, 2, 1});
    p->pixelScale = 3;
    p->SetPixelPerfect();
    EXPECT_EQ(Scale(p), (Vector3{3, 3, 3}));

    World w2;
    PixelPerfectSprite* s = w2.Sprite({0, 0, 0}, MakeSprite(16, 16, {8, 8}, 100.0f), 0, 2);
    // 100 texture pixels per unit against 32 art pixels needs 100 / 32 = 3.125, times the pixel
    // scale of 2.
    EXPECT_EQ(Scale(s), (Vector3{6.25f, 6.25f, 6.25f}));
}

TEST(PixelPerfectObject, ParallaxLayersUnderPerspectiveAndOrthographicCameras) {
    {
        World w(true, false, {0, 0, -10});
        PixelPerfectObject* p = w.Plain({0.1f, 0.1f, 5}, 2);
        // Layer 2 lies at three times the camera's distance of 10 from depth 0, so at -10 + 30 =
        // 20. The object's own depth of 5 is replaced.
        EXPECT_EQ(Pos(p).z, 20.0f);
        // The scale grows by the same factor of 3 as the distance, which keeps the apparent size
        // unchanged.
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
        // An orthographic camera shows no change of size with distance, so the depth stays as it
        // was.
        EXPECT_EQ(Pos(p).z, 5.0f);
        // The grid step still follows the layer: 0.1 / 0.09375 is about 1.07, which rounds to one
        // step of three art pixels.
        EXPECT_EQ(Pos(p).x, 3 * 0.03125f);
        EXPECT_EQ(Scale(p), (Vector3{3, 3, 3}));
        PixelPerfectSprite* s = w.Sprite({0, 0, 5}, MakeSprite(16, 16, {8, 8}), 2);
        // Here sprites and plain objects differ: the sprite ignores the layer in its scale, while
        // the plain object above is still scaled by 3.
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
    // The pixel scale must not widen the step in Smooth mode. With a step of five art pixels this
    // position would go to 0.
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
    // With no camera to ask, the zoom counts as 1: 0.02 is 0.64 art pixels and goes to one.
    EXPECT_EQ(Pos(p).x, 0.03125f);
    EXPECT_EQ(Scale(p), (Vector3{1, 1, 1}));
}

TEST(PixelPerfectObject, NonPositivePixelScales) {
    World w;
    PixelPerfectObject* p = w.Plain({0.52f, 0, 0});
    p->pixelScale = 0;
    p->SetPixelPerfect();
    // A pixel scale of 0 still snaps to single art pixels, although the object is scaled down to
    // nothing.
    EXPECT_EQ(Pos(p).x, 17 * 0.03125f);
    EXPECT_EQ(Scale(p), (Vector3{0, 0, 0}));
    p->pixelScale = -1;
    p->GetTransform().SetLocalScale({1, 1, 1});
    p->SetPixelPerfect();
    // With a negative factor x and y change sign on each snap, because the old sign is multiplied
    // by the factor again. Depth takes the factor directly and remains -1.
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
    // A missing renderer is treated the same way as a renderer without a sprite.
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
        // Each snap starts from the parent at 0.51, or 16.32 art pixels, and goes to 16. The
        // child's local offset is therefore -0.01 after every pass.
        EXPECT_EQ(Pos(p).x, 0.5f);
        EXPECT_NEAR(p->GetTransform().GetLocalPosition().x, -0.01f, 1e-6f);
    }
}

TEST(PixelPerfectObject, AssignedCameraStaysAndAMissingOneIsFoundAgain) {
    World w;
    PixelPerfectObject* p = w.Plain({0, 0, 0});
    EXPECT_EQ(p->pixelPerfectCamera.Get(), w.ppc);
    w.w.Scene().Destroy(&w.ppc->GetSceneObject());
    // Destroying the camera's object leaves a reference that reports itself as missing, and the
    // next snap then looks for a camera again.
    EXPECT_TRUE(p->pixelPerfectCamera.IsMissing());
    platform::Camera* cam2 = w.w.MainCamera({0, 0, -5});
    auto* ppc2 = cam2->GetSceneObject().AddComponent<PixelPerfectCamera>();
    p->SetPixelPerfect();
    EXPECT_EQ(p->pixelPerfectCamera.Get(), ppc2);
}

namespace {

// The snap step by step, as the rules state it, without the kept record: the reference for the fast path.
struct ReferenceSprite : PixelPerfectSprite {
    // The camera comes first, since its zoom and projection decide the grid step and the layer
    // scale used by the two steps after it.
    void Snap() {
        FindPixelPerfectCamera();
        SetPixelPerfectPosition();
        SetPixelPerfectScale();
    }
    void OnEnable() override { Snap(); }
    // Keeps to the same runContinously flag, so both twins stop or run together.
    void LateUpdate() override {
        if (runContinously) {
            Snap();
        }
    }
};

// Comparing bits tells 0 from -0 and lets equal NaN patterns match, neither of which == does.
// Copying the bytes avoids reading a float through a pointer of another type.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// Random scenes, each snapped twice per frame by pairs of twins: one through the kept record, one by the
// reference steps. Every input of the record changes now and then; every result must match bit for bit.
TEST(PixelPerfectSprite, KeptRecordMatchesTheReferenceStepsBitForBit) {
    // This static is shared with the other tests in the process, so its value is put back after
    // the last scene.
    const float savedPixelsPerUnit = PixelPerfect::pixelsPerUnit;
    // A fixed seed repeats the same scenes on each run, so the scene and frame in a failure
    // message can be reproduced.
    uint32_t rng = 2024;
    auto next = [&rng](uint32_t bound) {
        // The lowest bits of such a generator repeat after short cycles, so they are shifted out
        // before the remainder is taken.
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % bound;
    };
    auto real = [&next](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next(100000)) / 100000.0f; };
    for (int scene = 0; scene < 12; ++scene) {
        PixelPerfect::pixelsPerUnit = scene % 3 == 0 ? 32.0f : real(4.0f, 64.0f);
        // Scenes 3, 7 and 11 have no camera, the even ones are orthographic, and 1, 5 and 9 use
        // perspective.
        World world(scene % 4 != 3, scene % 2 == 0, {real(-3, 3), real(-2, 2), -real(2, 20)});
        struct Twin {
            PixelPerfectSprite* fast;
            ReferenceSprite* reference;
            std::shared_ptr<platform::Sprite> fastSprite, referenceSprite;
        };
        std::vector<Twin> twins;
        for (int i = 0; i < 40; ++i) {
            // All random values are drawn before the loop over the two sides, so both twins get
            // identical inputs. A draw inside that loop would make them differ.
            const bool withParent = next(3) == 0;
            const Vector3 parentAt{real(-5, 5), real(-5, 5), real(-1, 1)};
            const Vector3 parentScale{real(0.5f, 2), real(0.5f, 2), 1};
            const Vector3 at{real(-8, 8), real(-5, 5), real(-2, 2)};
            const bool withSprite = next(5) != 0;
            const Vector2 size{static_cast<float>(1 + next(40)), static_cast<float>(1 + next(40))};
            const Vector2 pivot{real(-5, 45), real(-5, 45)};
            const float ppu = next(2) ? 32.0f : real(8, 48);
            const int layer = static_cast<int>(next(4));
            // Ranges from -1 to 2 and so includes mirroring and zero scales.
            const int pixelScale = static_cast<int>(next(4)) - 1;
            const auto fit = next(2) ? PixelPerfectFitType::Retro : PixelPerfectFitType::Smooth;
            const bool useParent = withParent && next(4) == 0;
            const bool mirrored = next(2) == 0;
            Twin twin{};
            for (int side = 0; side < 2; ++side) {
                platform::SceneObject* parent = nullptr;
                if (withParent) {
                    // Each twin has its own parent and, below, its own sprite, so neither can
                    // affect the other through shared state.
                    parent = world.w.Object("Parent", parentAt);
                    parent->GetTransform().SetLocalScale(parentScale);
                }
                platform::SceneObject* o = world.w.Scene().CreateObject("S", parent);
                o->GetTransform().SetLocalPosition(at);
                o->GetTransform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
                // Inactive until the fields are set, so the first snap on both sides sees the full
                // configuration.
                o->SetActive(false);
                std::shared_ptr<platform::Sprite> sprite = withSprite ? MakeSprite(size.x, size.y, pivot, ppu) : nullptr;
                o->AddComponent<platform::SpriteRenderer>()->sprite = sprite;
                PixelPerfectSprite* p = side == 0 ? o->AddComponent<PixelPerfectSprite>()
                                                  : static_cast<PixelPerfectSprite*>(o->AddComponent<ReferenceSprite>());
                p->parallaxLayer = layer;
                p->pixelScale = pixelScale;
                p->fitType = fit;
                p->useParentTransform = useParent;
                o->SetActive(true);
                if (side == 0) {
                    twin.fast = p;
                    twin.fastSprite = sprite;
                } else {
                    twin.reference = static_cast<ReferenceSprite*>(p);
                    twin.referenceSprite = sprite;
                }
            }
            twins.push_back(twin);
        }
        for (int frame = 0; frame < 8; ++frame) {
            // Change some inputs of the record, the same way on both twins.
            for (Twin& t : twins) {
                // Only 0 to 3 change something. For the other half of the draws the twin's own
                // fields stay as they are, which also tests frames where the record can be reused.
                const uint32_t what = next(8);
                const Vector3 move{real(-0.3f, 0.3f), real(-0.3f, 0.3f), 0};
                const int layer = static_cast<int>(next(4));
                const Vector2 pivot{real(0, 20), real(0, 20)};
                for (PixelPerfectSprite* p : {t.fast, static_cast<PixelPerfectSprite*>(t.reference)}) {
                    platform::Transform& tr = p->GetTransform();
                    // The sprite changed has to be the one that belongs to the twin in hand, as
                    // the two are separate objects.
                    const auto& sprite = p == t.fast ? t.fastSprite : t.referenceSprite;
                    switch (what) {
                    case 0: tr.SetLocalPosition(tr.GetLocalPosition() + move); break;
                    case 1: p->parallaxLayer = layer; break;
                    case 2: if (sprite) sprite->pivot = pivot; break;
                    case 3: p->pixelScale = layer; break;
                    default: break;
                    }
                }
            }
            if (world.ppc && next(3) == 0) {
                // Zooms from 0 to 3, so the value that would divide by zero is covered too.
                world.ppc->cameraZoom = static_cast<int>(next(4));
            }
            if (next(4) == 0) {
                // Reaches all twins at once without touching any of them, so the record has to
                // notice a change outside its own object.
                PixelPerfect::pixelsPerUnit = real(8, 40);
            }
            world.w.Frames(1);
            for (const Twin& t : twins) {
                const platform::Transform& a = t.fast->GetTransform();
                const platform::Transform& b = t.reference->GetTransform();
                const Vector3 pa = a.GetLocalPosition(), pb = b.GetLocalPosition();
                const Vector3 sa = a.GetLocalScale(), sb = b.GetLocalScale();
                // The index printed on failure follows this order: 0 to 2 position, 3 to 5 scale,
                // 6 and 7 sprite origin, 8 the snapped centre's x, 9 the correction's y. Both
                // arrays must keep the same order.
                const float fa[] = {pa.x, pa.y, pa.z, sa.x, sa.y, sa.z, t.fast->spriteOrigin.x, t.fast->spriteOrigin.y,
                                    t.fast->fixedSpriteCenter.x, t.fast->pixelCorrection.y};
                const float fb[] = {pb.x, pb.y, pb.z, sb.x, sb.y, sb.z, t.reference->spriteOrigin.x,
                                    t.reference->spriteOrigin.y, t.reference->fixedSpriteCenter.x,
                                    t.reference->pixelCorrection.y};
                for (size_t k = 0; k < std::size(fa); ++k) {
                    ASSERT_EQ(Bits(fa[k]), Bits(fb[k])) << "scene " << scene << " frame " << frame << " value " << k;
                }
            }
        }
    }
    PixelPerfect::pixelsPerUnit = savedPixelsPerUnit;
}
