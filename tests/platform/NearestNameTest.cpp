/*
 * Checks the search for the closest known name and the "did you mean" hints built on it.
 * NearestName picks a candidate or returns an empty string, DidYouMean turns that into a message
 * ending, and UnknownKeyText puts the list of expected keys before it. The later tests follow the
 * same hints through their users, the input script parser and the scene loaders. Messages are
 * compared in full, so a change of wording or of the order in a key list shows up here.
 */
#include "platform/math/NearestName.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../support/TempDir.h"
#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"

TEST(NearestName, NamesOnlyCandidatesThatAreReasonablyClose) {
    const std::vector<std::string> names{"SpriteRenderer", "Camera", "Rotate", "Animator", "TweenMoveUpdate2"};
    // One misspelt name and the candidate it should lead to; an empty nearest means that no hint
    // is given.
    struct Case {
        const char* wrong;
        const char* nearest;
    };
    // The allowed distance grows with the length of the name: "SpriteRender" may lack two letters,
    // while "Rot" is three away from "Rotate" and gets nothing. A hint that is too far off would
    // mislead more than it helps.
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
    // Without a close name the result is empty, so a caller can append it to a message without
    // testing it first.
    EXPECT_EQ(platform::DidYouMean("Xyz", names), "");
}

TEST(NearestName, InputScriptCommandsGetAHint) {
    platform::InputScript script;
    // "lod" lacks one letter of "load". "hold" is two edits away from it, h to l and l to a, which
    // is too many for a word of four letters, so its message ends after the list.
    EXPECT_EQ(script.Parse("5 lod next.json\n6 hold 9\n", "s.input", ".").GetMessage(),
              "s.input:1: unknown command \"lod\" (expected key, load, call, press, release, axis, pointer, touch, "
              "keydown, keyup, mouse, pad or dt); did you mean load?\n"
              "s.input:2: unknown command \"hold\" (expected key, load, call, press, release, axis, pointer, touch, "
              "keydown, keyup, mouse, pad or dt)");
}

TEST(NearestName, InputScriptKeyNamesGetAHint) {
    platform::InputScript script;
    // "spcae" is a swap of neighbours, and "Escpe" lacks one letter once case is ignored. The
    // message quotes the name as typed, while the hint gives it in lower case.
    EXPECT_EQ(script.Parse("1 key spcae\n2 keydown Escpe\n3 key nokey\n", "s.input", ".").GetMessage(),
              "s.input:1: unknown key name \"spcae\"; did you mean space?\n"
              "s.input:2: unknown key name \"Escpe\"; did you mean escape?\n"
              "s.input:3: unknown key name \"nokey\"");
}

// A misspelt key of a scene file gets the nearest key of its object, whichever loader reads it; the message
// before the hint stays as it was.
TEST(NearestName, MisspeltKeysOfSceneFilesGetAHint) {
    // The scene is a whole scene text with one misspelt key, placed in a different kind of object
    // from case to case.
    struct Case {
        const char* scene;
        const char* line;  ///< one of the problems reported
    };
    // The JSON pointer in front of each message leads to the misspelt key itself, not to the
    // object around it. The same word can differ in outcome: "colour" is close to "color" in a
    // material, but an object has no key near it, so the last case ends without a hint.
    // "timescale" differs from "timeScale" only in case and is still refused, with a hint.
    const Case cases[] = {
        {R"({"objcts": []})", "/objcts: unknown top-level key \"objcts\"; did you mean objects?"},
        {R"({"randomSed": 3})", "/randomSed: unknown top-level key \"randomSed\"; did you mean randomSeed?"},
        {R"({"objects": [{"nme": "B"}]})",
         "/objects/0/nme: unknown key of an object (expected name, tag, active, surviveSceneLoads, position, "
         "rotation, scale, components, children; or prefab); did you mean name?"},
        {R"({"objects": [{"prefab": "p.json", "overides": {}}]})",
         "/objects/0/overides: unknown key of a prefab use (expected prefab, name, tag, active, surviveSceneLoads, "
         "position, rotation, scale, overrides); did you mean overrides?"},
        {R"({"display": {"widht": 8}})", "/display/widht: unknown key of display (expected width, height); did you "
                                         "mean width?"},
        {R"({"time": {"timescale": 1}})", "/time/timescale: unknown key of time (expected fixedStep, timeScale, "
                                          "targetFrameRate); did you mean timeScale?"},
        {R"({"physics2d": {"gravty": [0, 0]}})", "/physics2d/gravty: unknown key of physics2d (expected gravity, "
                                                 "layers, collide); did you mean gravity?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "StateMachine",
            "variables": {"n": {"type": "int", "vaule": 1}}}]}]})",
         "/objects/0/components/0/variables/n/vaule: unknown key of a variable (expected type, value); did you mean "
         "value?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "StateMachine", "states": [{"name": "S", "action": []}]}]}]})",
         "/objects/0/components/0/states/0/action: unknown key of a state (expected name, actions, transitions); "
         "did you mean actions?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "WaveSpawner", "waves": [{"prefab": "e.json", "cuont": 3}]}]}]})",
         "/objects/0/components/0/waves/0/cuont: unknown key of a wave (expected pool, prefab, count, interval, "
         "startDelay, spawnPoints, path); did you mean count?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": {"texure": "a.png"}}]}]})",
         "/objects/0/components/0/sprite/texure: unknown key of a sprite (expected texture, rect, pivot, "
         "pixelsPerUnit); did you mean texture?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer",
            "sprite": {"texture": {"path": "a.png", "warp": "repeat"}}}]}]})",
         "/objects/0/components/0/sprite/texture/warp: unknown key of a texture (expected path, wrap); did you mean "
         "wrap?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sharedMaterial": {"colour": [1, 1, 1]}}]}]})",
         "/objects/0/components/0/sharedMaterial/colour: unknown key of a material (expected shader, texture, color, "
         "floats, offsets); did you mean color?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Animator", "animation": {"sheet": "a.json", "tga": "x"}}]}]})",
         "/objects/0/components/0/animation/tga: unknown key of an animation (expected sheet, tag, pixelsPerUnit); "
         "did you mean tag?"},
        {R"({"objects": [{"name": "A", "components": [{"type": "MusicLooper", "musicFile": {"file": "a.ogg", "loopEnds": 1}}]}]})",
         "/objects/0/components/0/musicFile/loopEnds: unknown key of a music asset (expected file, loopStart, "
         "loopEnd); did you mean loopEnd?"},
        {R"({"objects": [{"name": "B", "colour": 1}]})",
         "/objects/0/colour: unknown key of an object (expected name, tag, active, surviveSceneLoads, position, "
         "rotation, scale, components, children; or prefab)"},
    };
    testsupport::TempDir dir;
    // One case uses this prefab, so the file must exist for the load to reach the misspelt
    // "overides" without a missing asset as well.
    dir.Write("p.json", R"({"name": "P"})");
    platform::Registry registry;
    // The types are registered once and serve all cases, while the loop makes a new engine for
    // each, so nothing loaded by one case reaches the next.
    app::RegisterAllTypes(registry);
    for (const Case& c : cases) {
        platform::Engine engine;
        std::vector<std::string> lines;
        // The loop reads a member of a temporary result; binding to that member keeps the whole
        // result alive until the loop ends. The last argument is the folder that asset paths such
        // as "p.json" start from.
        for (const auto& d : platform::SceneLoader::LoadText(engine, registry, c.scene, "s.json", dir / "").diagnostics) {
            lines.push_back(d.ToString());
        }
        // Only the presence of the line is required, as a scene text may cause other problems too.
        // On failure the scene and all its reported lines are printed.
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("s.json: ") + c.line), lines.end())
            << c.scene << "\n" << testing::PrintToString(lines);
    }
}

TEST(NearestName, UnknownKeyTextListsTheKeysAndTheNearest) {
    // The match must be exact here: "wrp" is close enough for a hint below, yet it is not one of
    // the keys.
    EXPECT_TRUE(platform::IsOneOf("wrap", {"path", "wrap"}));
    EXPECT_FALSE(platform::IsOneOf("wrp", {"path", "wrap"}));
    EXPECT_EQ(platform::UnknownKeyText("a texture", "wrp", {"path", "wrap"}),
              "unknown key of a texture (expected path, wrap); did you mean wrap?");
    // The fourth argument is a key that stands apart from the list. It is shown after "; or" and
    // also takes part in the search, so "prefb" leads to "prefab".
    EXPECT_EQ(platform::UnknownKeyText("an object", "prefb", {"name", "tag"}, "prefab"),
              "unknown key of an object (expected name, tag; or prefab); did you mean prefab?");
}
