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

} // namespace
