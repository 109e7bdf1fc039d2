/*
 * Checks the controller that picks a whole-number zoom for a camera, sizes the camera for it and
 * snaps the camera to a pixel grid while rendering. The tests build a world with a chosen display
 * size, attach the controller through AddController, change its public fields, then call one
 * calculation directly or run whole frames. Attaching can already run calculations, so a test that
 * changes a field afterwards recalculates before it reads a derived value. Most expected floats
 * are compared exactly, because a world pixel is 1/32 unit, a power of two.
 */
#include "pixelperfect/PixelPerfectCamera.h"

#include <gtest/gtest.h>

#include <limits>

#include "../support/TestWorld.h"
#include "pixelperfect/PixelPerfect.h"
#include "platform/runtime/Image.h"

using namespace game;
using platform::Vector2;
using platform::Vector3;
using testsupport::TestWorld;

namespace {

// The error is the distance in pixels between the display height and target times zoom: 1080 with
// target 200 gives zoom 5 and 1080 - 1000 = 80. A display height of 0 is the exception and expects
// the largest int.
struct ZoomCase {
    int displayHeight;
    int target;
    int zoom;
    int error;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ZoomCase.
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << "display" << c.displayHeight << "_target" << c.target; }

class ZoomSearch : public ::testing::TestWithParam<ZoomCase> {};

PixelPerfectCamera* AddController(TestWorld& w, Vector3 position = {0, 0, -10}, bool orthographic = true) {
    platform::Camera* cam = w.MainCamera(position, orthographic);
    return cam->GetSceneObject().AddComponent<PixelPerfectCamera>();
}

} // namespace

TEST_P(ZoomSearch, TargetHeightPicksTheClosestZoomAndKeepsTheSmallerOnTies) {
    const ZoomCase c = GetParam();
    TestWorld w(100, c.displayHeight);
    PixelPerfectCamera* ppc = AddController(w);
    ppc->pixelZoomMode = PixelPerfectZoomMode::TargetHeight;
    ppc->targetPixelHeight = c.target;
    ppc->CalculatePixelPerfectSize();
    EXPECT_EQ(ppc->cameraZoom, c.zoom);
    EXPECT_EQ(ppc->heightError, c.error);
}

// Target 240 is a tie: zoom 4 gives 960 and zoom 5 gives 1200, both 120 away from 1080, and 4
// wins. Target 432 ties between 2 and 3 in the same way. Targets of zero or less stay at zoom 1,
// with error 1080 - (-5) = 1085 for -5. The largest int as target would overflow if zoom 2 were
// tried in 32-bit arithmetic.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomSearch,
                         ::testing::Values(ZoomCase{1080, 180, 6, 0}, ZoomCase{1080, 200, 5, 80},
                                           ZoomCase{1920, 1080, 2, 240}, ZoomCase{1080, 240, 4, 120},
                                           ZoomCase{1080, 432, 2, 216}, ZoomCase{1080, 5000, 1, 3920},
                                           ZoomCase{1080, 0, 1, 1080}, ZoomCase{1080, -5, 1, 1085},
                                           ZoomCase{1080, 2147483647, 1, 2147482567},
                                           ZoomCase{0, 180, 1, std::numeric_limits<int32_t>::max()}));

TEST(PixelPerfectCamera, SizesTheCameraForTheZoom) {
    TestWorld w(1920, 1080);
    PixelPerfectCamera* ppc = AddController(w);
    ppc->pixelZoomMode = PixelPerfectZoomMode::TargetHeight;
    ppc->targetPixelHeight = 180;
    ppc->CalculatePixelPerfectSize();
    platform::Camera* cam = ppc->normalCamera();
    // With pixelated post-processing on, the zoom of 6 does not enter the size: 1080 pixels of
    // 1/32 unit are 33.75 units, and the orthographic size is half of that.
    EXPECT_EQ(cam->orthographicSize, 16.875f);
    // Twice the angle that 16.875 units span at distance 10, in degrees. The comparison is exact,
    // so the order of the float operations matters.
    EXPECT_EQ(cam->fieldOfView, (std::atan(16.875f / 10.0f) * 57.29578f) * 2.0f);
    ppc->pixelatedPostProcessing = false;
    ppc->CalculatePixelPerfectSize();
    // Without the post-processing the camera itself has to magnify, so the size is divided by the
    // zoom: 16.875 / 6.
    EXPECT_EQ(cam->orthographicSize, 2.8125f);
}

TEST(PixelPerfectCamera, ConstantZoomKeepsTheZoomOnlyWhileItFitsBest) {
    {
        TestWorld w(100, 1080);
        PixelPerfectCamera* ppc = AddController(w);
        ppc->cameraZoom = 7;
        ppc->CalculatePixelPerfectSize();
        // 1080 / 7 is cut down to 154, and 154 * 7 = 1078 leaves an error of 2, so no other zoom
        // fits better.
        EXPECT_EQ(ppc->targetPixelHeight, 154);
        EXPECT_EQ(ppc->cameraZoom, 7);
        EXPECT_EQ(ppc->heightError, 2);
    }
    {
        TestWorld w(100, 10);
        PixelPerfectCamera* ppc = AddController(w);
        ppc->cameraZoom = 4;
        ppc->CalculatePixelPerfectSize();
        // 10 / 4 is cut down to 2, and the search for that target then finds 5 * 2 = 10 as an
        // exact fit, which replaces the requested zoom 4.
        EXPECT_EQ(ppc->targetPixelHeight, 2);
        EXPECT_EQ(ppc->cameraZoom, 5);
        EXPECT_EQ(ppc->heightError, 0);
    }
}

TEST(PixelPerfectCamera, ConstantZoomWithAShortViewportFallsFrameByFrame) {
    TestWorld w(100, 1000);
    PixelPerfectCamera* ppc = AddController(w);
    ppc->normalCamera()->rect = {0.0f, 0.0f, 1.0f, 0.5f};
    ppc->cameraZoom = 4;
    // The target follows from the full height of 1000, the search from the viewport's 500. Zoom 4
    // gives target 250 and so zoom 2, which gives target 500 and zoom 1, which gives target 1000
    // with error 500. From there the values repeat.
    const int expectedZoom[] = {2, 1, 1, 1};
    const int expectedError[] = {0, 0, 500, 500};
    for (int frame = 0; frame < 4; ++frame) {
        w.Frames(1);
        EXPECT_EQ(ppc->cameraZoom, expectedZoom[frame]) << frame;
        EXPECT_EQ(ppc->heightError, expectedError[frame]) << frame;
    }
}

TEST(PixelPerfectCamera, ZoomBelowOneNeverDividesByZero) {
    TestWorld w(64, 48);
    platform::Camera* cam = w.MainCamera({0.3f, 0.2f, -10});
    auto* ppc = cam->GetSceneObject().AddComponent<PixelPerfectCamera>();  // enabled: position computed at zoom 1
    EXPECT_TRUE(std::isfinite(ppc->pixelPerfectPosition.x));
    // The position is calculated before the size on purpose: the size calculation puts the zoom
    // back to 1 and would hide a division by 0.
    ppc->cameraZoom = 0;
    ppc->CalculatePixelPerfectPosition();
    EXPECT_TRUE(std::isfinite(ppc->pixelPerfectPosition.x) && std::isfinite(ppc->regularPosition.y));
    ppc->CalculatePixelPerfectSize();
    EXPECT_EQ(ppc->targetPixelHeight, 48);
    EXPECT_EQ(ppc->cameraZoom, 1);
}

TEST(PixelPerfectCamera, CameraAtDepthZeroKeepsItsFieldOfView) {
    TestWorld w(64, 48);
    PixelPerfectCamera* ppc = AddController(w, {0, 0, 0}, false);
    // At depth 0 the distance used for the angle is zero, so the value set here has to survive the
    // calculation.
    ppc->normalCamera()->fieldOfView = 42.0f;
    ppc->CalculatePixelPerfectSize();
    EXPECT_EQ(ppc->normalCamera()->fieldOfView, 42.0f);
    EXPECT_TRUE(std::isfinite(ppc->normalCamera()->orthographicSize));
}

TEST(PixelPerfectCamera, ControllerWithoutACameraRunsTheSearchAndSizesNothing) {
    TestWorld w(64, 48);
    platform::SceneObject* o = w.Object("Rig", {0, 0, -10});
    auto* ppc = o->AddComponent<PixelPerfectCamera>();
    w.Frames(2);
    EXPECT_EQ(ppc->normalCamera(), nullptr);
    EXPECT_EQ(ppc->cameraZoom, 1);
    EXPECT_TRUE(std::isfinite(ppc->pixelPerfectPosition.x));
}

TEST(PixelPerfectCamera, OriginVectorPointsAtTheTopLeftPixelCentre) {
    TestWorld w(1920, 1080);
    PixelPerfectCamera* ppc = AddController(w);
    ppc->cameraZoom = 6;
    const Vector2 v = ppc->VectorToOrigin(0);
    // The centre of the leftmost pixel lies 1920 / 2 - 0.5 = 959.5 screen pixels from the middle,
    // and a screen pixel is 1/32 unit divided by the zoom.
    EXPECT_EQ(v.x, -959.5f * 0.03125f / 6.0f);
    EXPECT_EQ(v.y, 539.5f * 0.03125f / 6.0f);
    EXPECT_NEAR(v.x, -4.99740f, 1e-5f);
    EXPECT_NEAR(v.y, 2.80990f, 1e-5f);
    ppc->subpixelOffset = {1.0f, -1.0f};
    // One unit of subpixelOffset moves the origin by half a screen pixel, from -959.5 to -959.
    EXPECT_EQ(ppc->VectorToOrigin(0).x, -959.0f * 0.03125f / 6.0f);
    EXPECT_EQ(ppc->VectorToOrigin(0).y, 539.0f * 0.03125f / 6.0f);
    EXPECT_EQ(ppc->VectorToOrigin(3).x, ppc->VectorToOrigin(0).x);  // orthographic ignores the layer
    ppc->normalCamera()->orthographic = false;
    // Under perspective the vector grows with layer + 1, hence the factor 4 for layer 3.
    EXPECT_EQ(ppc->VectorToOrigin(3).x, ppc->VectorToOrigin(0).x * 4.0f);
}

TEST(PixelPerfectCamera, SnapsWhileRenderingAndReturnsAfterwards) {
    // Records the camera position at two points of a frame. It returns false from OnRenderImage
    // because it writes nothing to the destination.
    struct Probe : platform::Behaviour {
        Vector3 duringRender;
        Vector3 afterRender;
        void OnPreRender() override { duringRender = GetTransform().GetPosition(); }
        bool OnRenderImage(const platform::Image&, platform::Image&) override {
            afterRender = GetTransform().GetPosition();
            return false;
        }
    };
    for (PixelPerfectFitType fit : {PixelPerfectFitType::Retro, PixelPerfectFitType::Smooth}) {
        TestWorld w(320, 180);
        PixelPerfectCamera* ppc = AddController(w, {0.37f, -1.213f, -10});
        ppc->fitType = fit;
        ppc->pixelZoomMode = PixelPerfectZoomMode::TargetHeight;
        ppc->targetPixelHeight = 45;  // zoom 4
        auto* probe = ppc->GetSceneObject().AddComponent<Probe>();
        w.Frames(1);
        ASSERT_EQ(ppc->cameraZoom, 4);
        EXPECT_EQ(probe->duringRender, ppc->pixelPerfectPosition);
        EXPECT_EQ(probe->afterRender, ppc->regularPosition);
        EXPECT_EQ(ppc->GetTransform().GetPosition(), ppc->regularPosition);
        // Retro snaps to whole art pixels, Smooth to screen pixels, which are a quarter of an art
        // pixel at zoom 4.
        const float grid = fit == PixelPerfectFitType::Smooth ? 0.03125f / 4.0f : 0.03125f;
        // The grid applies to the snapped origin, not to the camera's own position, which may lie
        // between grid lines.
        for (float c : {ppc->fixedCameraOrigin.x, ppc->fixedCameraOrigin.y}) {
            const float steps = c / grid;
            EXPECT_EQ(steps, std::round(steps)) << c;
        }
        // Guards against a start position already on the grid, where the checks above would pass
        // without any snapping.
        EXPECT_NE(ppc->pixelPerfectPosition, ppc->regularPosition);
    }
}

TEST(PixelPerfectCamera, PostProcessingMaterialLivesWhileEnabled) {
    TestWorld w(16, 16);
    PixelPerfectCamera* ppc = AddController(w);
    ppc->pixelatedPostProcessing = false;
    EXPECT_EQ(ppc->GetPostProcessingMaterial(), nullptr);
    platform::Image source(4, 4, {10, 20, 30, 255});
    // A single odd pixel off the centre makes a flipped or shifted copy differ from the source.
    source.At(1, 2) = {200, 0, 0, 255};
    platform::Image dest;
    EXPECT_TRUE(ppc->OnRenderImage(source, dest));
    ASSERT_NE(ppc->GetPostProcessingMaterial(), nullptr);
    EXPECT_EQ(ppc->GetPostProcessingMaterial()->GetShaderName(), "Tessly/PixelPerfect");
    EXPECT_EQ(dest, source);
    ppc->pixelatedPostProcessing = true;
    ppc->cameraZoom = 2;
    ppc->OnRenderImage(source, dest);
    EXPECT_EQ(ppc->GetPostProcessingMaterial()->GetFloat("_Zoom"), 2.0f);
    ppc->SetEnabled(false);
    EXPECT_EQ(ppc->GetPostProcessingMaterial(), nullptr);
}

TEST(PixelPerfect, FitToGridRoundsHalvesToEven) {
    const float px = 0.03125f;
    // Inputs and results are in art pixels. Scaling by a power of two is exact, so 0.5 and 2.5
    // remain true halves and reach the tie rule.
    const std::pair<float, float> cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f}, {-1.5f, -2.0f},
                                             {0.49f, 0.0f}, {0.51f, 1.0f}, {-0.5f, -0.0f}, {17.0f, 17.0f}};
    for (const auto& [in, out] : cases) {
        const Vector3 r = PixelPerfect::FitToGrid({in * px, in * px, 7.0f});
        EXPECT_EQ(r.x, out * px) << in;
        EXPECT_EQ(r.y, out * px) << in;
        EXPECT_EQ(r.z, 7.0f);
    }
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(PixelPerfect::FitToGrid({-0.5f * px, 0, 0}).x));
    // A negative grid size falls back to the default step.
    EXPECT_EQ(PixelPerfect::FitToGrid({0.7f, 0, 0}, -1.0f).x, PixelPerfect::FitToGrid({0.7f, 0, 0}).x);
    // 0.7 / 0.25 = 2.8 rounds to 3 steps, which is 0.75.
    EXPECT_EQ(PixelPerfect::FitToGrid({0.7f, 0.2f, 0}, 0.25f).x, 0.75f);
    EXPECT_EQ(PixelPerfect::worldPixelSize(), 0.03125f);
}
