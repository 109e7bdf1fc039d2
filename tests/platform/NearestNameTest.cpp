#include "platform/math/NearestName.h"

#include <gtest/gtest.h>

#include "platform/runtime/InputScript.h"

TEST(NearestName, NamesOnlyCandidatesThatAreReasonablyClose) {
    const std::vector<std::string> names{"SpriteRenderer", "Camera", "Rotate", "Animator", "TweenMoveUpdate2"};
    struct Case {
        const char* wrong;
        const char* nearest;
    };
    const Case cases[] = {
        {"SpriteRender", "SpriteRenderer"},  // two letters left out of fourteen
        {"spriterenderer", "SpriteRenderer"}, // letter case does not count
        {"Cmaera", "Camera"},                // a swap of neighbours is one edit
        {"Rotat", "Rotate"},
        {"TweenMoveUpdate", "TweenMoveUpdate2"},
        {"Nope", ""},                        // nothing close
        {"Rot", ""},                         // one allowed edit, three needed
        {"Camera", ""},                      // the name itself is no hint
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::NearestName(c.wrong, names), c.nearest) << c.wrong;
    }
    EXPECT_EQ(platform::DidYouMean("Camra", names), "; did you mean Camera?");
    EXPECT_EQ(platform::DidYouMean("Xyz", names), "");
}

TEST(NearestName, InputScriptCommandsGetAHint) {
    platform::InputScript script;
    EXPECT_EQ(script.Parse("5 lod next.json\n6 hold 9\n", "s.input", ".").GetMessage(),
              "s.input:1: unknown command \"lod\" (expected key, load, call, press, release, axis, pointer, touch, "
              "keydown, keyup, mouse, pad or dt); did you mean load?\n"
              "s.input:2: unknown command \"hold\" (expected key, load, call, press, release, axis, pointer, touch, "
              "keydown, keyup, mouse, pad or dt)");
}

TEST(NearestName, InputScriptKeyNamesGetAHint) {
    platform::InputScript script;
    EXPECT_EQ(script.Parse("1 key spcae\n2 keydown Escpe\n3 key nokey\n", "s.input", ".").GetMessage(),
              "s.input:1: unknown key name \"spcae\"; did you mean space?\n"
              "s.input:2: unknown key name \"Escpe\"; did you mean escape?\n"
              "s.input:3: unknown key name \"nokey\"");
}
