#include <gtest/gtest.h>

#include "platform/runtime/WindowScale.h"

namespace {

TEST(WindowScale, LargestWholeFactorCentredOrTheRequestedOne) {
    struct Case {
        int32_t frameW, frameH, outW, outH, requested;
        platform::WindowView expected;  // scale, x, y, width, height
    } cases[] = {
        {320, 180, 1920, 1080, 0, {6, 0, 0, 1920, 1080}},   // fits exactly
        {320, 180, 1600, 1200, 0, {5, 0, 150, 1600, 900}},  // bars above and below
        {320, 180, 1000, 1000, 0, {3, 20, 230, 960, 540}},  // the width limits, leftover on both axes
        {320, 180, 2560, 1080, 0, {6, 320, 0, 1920, 1080}}, // bars left and right
        {64, 48, 720, 540, 0, {11, 8, 6, 704, 528}},
        {320, 180, 1920, 1080, 2, {2, 640, 360, 640, 360}}, // requested and fits
        {320, 180, 1920, 1080, 7, {6, 0, 0, 1920, 1080}},   // requested too large: the largest that fits
        {320, 180, 320, 180, 0, {1, 0, 0, 320, 180}},
        {320, 180, 319, 180, 0, {0, 0, 0, 319, 179}},       // smaller than the art: shrunk, aspect kept
        {320, 180, 640, 90, 0, {0, 240, 0, 160, 90}},
        {1, 1, 5, 3, 0, {3, 1, 0, 3, 3}},
        {0, 180, 640, 480, 0, {0, 0, 0, 0, 0}},             // nothing to show
        {320, 180, 0, 0, 0, {0, 0, 0, 0, 0}},               // minimised
    };
    for (const Case& c : cases) {
        const platform::WindowView v = platform::FitWindowView(c.frameW, c.frameH, c.outW, c.outH, c.requested);
        const std::string where = std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " in " +
                                  std::to_string(c.outW) + "x" + std::to_string(c.outH) + " asking " +
                                  std::to_string(c.requested);
        EXPECT_EQ(v.scale, c.expected.scale) << where;
        EXPECT_EQ(v.x, c.expected.x) << where;
        EXPECT_EQ(v.y, c.expected.y) << where;
        EXPECT_EQ(v.width, c.expected.width) << where;
        EXPECT_EQ(v.height, c.expected.height) << where;
    }
}

// The pointer maps back over the view the frame is drawn in: the corners of the drawn area are the frame's
// corners (y up), whatever bars surround it, and a point over a bar clamps to the nearest edge.
TEST(WindowScale, AWindowPointMapsToTheFramePointDrawnUnderIt) {
    struct Case {
        int32_t frameW, frameH, outW, outH, requested;
        float x, y;                // output pixels, y down
        platform::Vector2 expected; // frame pixels, y up
    } cases[] = {
        {320, 180, 1600, 1200, 0, 0, 150, {0, 180}},       // bars above and below: the drawn top left corner
        {320, 180, 1600, 1200, 0, 1600, 1050, {320, 0}},   // its bottom right corner
        {320, 180, 1600, 1200, 0, 805, 605, {161, 89}},
        {320, 180, 1600, 1200, 0, 5, 20, {1, 180}},        // over the top bar
        {320, 180, 1600, 1200, 0, 5, 1199, {1, 0}},        // over the bottom bar
        {320, 180, 2560, 1080, 0, 320, 0, {0, 180}},       // bars left and right
        {320, 180, 2560, 1080, 0, 326, 6, {1, 179}},
        {320, 180, 2560, 1080, 0, 100, 540, {0, 90}},      // over the left bar
        {320, 180, 2560, 1080, 0, 2500, 540, {320, 90}},   // over the right bar
        {320, 180, 1000, 1000, 0, 23, 233, {1, 179}},      // 3x with leftover on both axes (not 3.125x)
        {64, 48, 720, 540, 0, 8 + 11 * 10, 6 + 11 * 4, {10, 44}},  // 11x, not 11.25x
        {320, 180, 1920, 1080, 2, 704, 396, {32, 162}},    // the requested 2x, centred
        {320, 180, 640, 90, 0, 256, 9, {32, 162}},         // shrunk below 1x
        {320, 180, 0, 0, 0, 10, 10, {0, 0}},               // minimised: nothing shown
    };
    for (const Case& c : cases) {
        const platform::WindowView view = platform::FitWindowView(c.frameW, c.frameH, c.outW, c.outH, c.requested);
        const platform::Vector2 p = platform::FramePointAt(view, c.frameW, c.frameH, c.x, c.y);
        const std::string where = std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " in " +
                                  std::to_string(c.outW) + "x" + std::to_string(c.outH) + " at " +
                                  std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_EQ(p.x, c.expected.x) << where;
        EXPECT_EQ(p.y, c.expected.y) << where;
    }
}

} // namespace
