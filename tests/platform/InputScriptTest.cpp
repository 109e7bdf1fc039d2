/*
 * Checks that a text of frame-numbered commands parses into a list and plays into an engine's
 * input at the right frames. Parse takes the text, the file name used in messages and the folder
 * that scene paths start from, and returns an error whose message is empty on success. Playback
 * puts each RunFrame between BeforeFrame and AfterFrame, all for the same frame number. The Load
 * cases cover files refused with one message about the file itself: missing, not regular or too
 * large.
 */
#include "platform/runtime/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/TempDir.h"
#include "platform/runtime/Engine.h"

using platform::InputScript;

TEST(InputScript, KeysGoDownInTheirFrameAndUpAfterIt) {
    InputScript script;
    // Comment lines, blank lines, outer spaces and a carriage return are all accepted, and frame 3
    // stands before frame 1, so a script need not be sorted by frame.
    ASSERT_EQ(script.Parse("# record two frames\n\n3 key 9\n1 key 9\n  3 key Left Shift  \n4 key 9\r\n", "in.txt", "/s")
                  .GetMessage(),
              "");
    platform::Engine engine;
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 4; ++frame) {
        script.BeforeFrame(engine, frame);
        std::string down;
        for (const char* k : {"9", "left shift"}) {
            down += engine.GetInput().GetKeyDown(k) ? std::string(k) + ";" : "";
        }
        seen.push_back(down);
        engine.RunFrame();
        script.AfterFrame(engine, frame);
    }
    // Frame 2 has no command, so the key 9 of frame 1 must be up again by then. Frames 3 and 4
    // both report 9, so each command counts as a press of its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"9;", "", "9;left shift;", "9;"}));
}

TEST(InputScript, SceneLoadsResolveAgainstTheScriptsFolder) {
    InputScript script;
    ASSERT_EQ(script.Parse("5 load next/level.json\n", "in.txt", "/scripts").GetMessage(), "");
    ASSERT_EQ(script.GetCommands().size(), 1u);
    EXPECT_EQ(script.GetCommands()[0].kind, InputScript::Kind::Load);
    EXPECT_EQ(script.GetCommands()[0].frame, 5);
    EXPECT_EQ(script.GetCommands()[0].argument, "/scripts/next/level.json");
}

TEST(InputScript, EveryBadLineIsReportedWithFileAndLine) {
    InputScript script;
    const std::string e =
        script.Parse("0 key 9\nx key 9\n2 key\n3 key nokey\n4 hold 9\n5 load\n6 key 9\n7key 9\n", "rec.input", ".")
            .GetMessage();
    EXPECT_EQ(e, "rec.input:1: expected a frame number of 1 or more first, got \"0\"\n"
                 "rec.input:2: expected a frame number of 1 or more first, got \"x\"\n"
                 "rec.input:3: \"key\" needs a key name\n"
                 "rec.input:4: unknown key name \"nokey\"\n"
                 "rec.input:5: unknown command \"hold\" (expected key, load, call, press, release, axis, pointer, "
                 "touch, keydown, keyup, mouse, pad or dt)\n"
                 "rec.input:6: \"load\" needs a scene file\n"
                 "rec.input:8: expected a frame number of 1 or more first, got \"7key\"");
    EXPECT_TRUE(script.GetCommands().empty());
    EXPECT_EQ(InputScript().Load("/nonexistent/rec.input").GetMessage(),
              "/nonexistent/rec.input: cannot open the input script");
}

TEST(InputScript, NumbersBeyondTheirRangeAndFilesThatAreNoScriptAreReported) {
    InputScript script;
    // The 20-digit frame number does not fit in 64 bits and must be refused, not wrapped to some
    // valid frame.
    const std::string e =
        script.Parse("1 key f99999999999\n99999999999999999999 key a\n2 key f13\n3 key f12\n", "big.input", ".")
            .GetMessage();
    EXPECT_EQ(e, "big.input:1: unknown key name \"f99999999999\"\n"
                 "big.input:2: expected a frame number of 1 or more first, got \"99999999999999999999\"\n"
                 "big.input:3: unknown key name \"f13\"; did you mean f1?");
    EXPECT_EQ(InputScript().Load("/dev/zero").GetMessage(), "/dev/zero: the input script is not a regular file");
    testsupport::TempDir dir;
    {
        std::ofstream(dir / "big.input") << "1 key a\n";
        // The stream above is a temporary, closed at the end of its statement, so its text is on
        // disk before the file is stretched to one byte over 64 MiB.
        std::filesystem::resize_file(dir / "big.input", 64u * 1024u * 1024u + 1u);
    }
    EXPECT_EQ(InputScript().Load(dir / "big.input").GetMessage(),
              (dir / "big.input") + ": the input script is larger than 64 MiB (the limit)");
}
