#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <limits>

#include "../support/TestWorld.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

TEST(Animator, StepsOneFramePerFrameLengthAndCatchesUpAtAnyRate) {
    struct Case {
        float framesPerSecond;
        int32_t frameAfterOneSecond;  // of 7 frames, after 60 updates of 1/60 s; -1: any frame
    };
    // 1e9 and more frames per second once hung: a frame length of 1e-9 s does not change an elapsed time
    // near 0.016 s when subtracted. Past 1000 steps in an update the rest is counted at once.
    const Case cases[] = {
        {12.0f, 12 % 7},
        {60.0f, 60 % 7},
        {6.0e4f, -1},
        {1.0e9f, -1},
        {3.0e38f, -1},  // a frame length of 3e-39 s
        {std::numeric_limits<float>::infinity(), 0},  // no frame length at all: holds the first frame
    };
    for (const Case& c : cases) {
        testsupport::TestWorld w;
        SceneObject* o = w.Object("Anim");
        auto* renderer = o->AddComponent<SpriteRenderer>();
        auto* animator = o->AddComponent<Animator>();
        for (int i = 0; i < 7; ++i) {
            animator->frames.push_back(std::make_shared<Sprite>());
        }
        animator->framesPerSecond = c.framesPerSecond;
        w.engine.GetTime().SetFrameDelta(1.0f / 60.0f);
        w.Frames(60);
        EXPECT_GE(animator->GetFrameIndex(), 0) << c.framesPerSecond;
        EXPECT_LT(animator->GetFrameIndex(), 7) << c.framesPerSecond;
        if (c.frameAfterOneSecond >= 0) {
            EXPECT_EQ(animator->GetFrameIndex(), c.frameAfterOneSecond) << c.framesPerSecond;
        }
        EXPECT_EQ(renderer->sprite, animator->frames[static_cast<size_t>(animator->GetFrameIndex())]);
    }
}
