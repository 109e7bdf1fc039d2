// Bad input maps, names and scripts: `check` lists every problem with its pointer (or FILE:LINE) and a hint,
// a run stops before anything is written; a scene without a map only warns about names the defaults lack.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../support/TempDir.h"
#include "app/Runner.h"

using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Every mistake of an input map and of the names actions use, at once.
const char* const kBadScene = R"({
  "input": {
    "buttons": {"fire": ["key:spce", "controller:suth", "mouse:lft", "pointr", 3], "jump": "key:j"},
    "axes": {"horizontal": ["controller:left z", {"negative": "key:left"}, {"negative": "key:a", "positve": "key:d"}],
             "steer": "key:left"},
    "axes2D": {"move": {"x": "horizontl", "y": "vertical", "touch": {"radius": 0}}, "steer": {"x": "steer"}},
    "deadZone": 1,
    "extra": true
  },
  "objects": [{"name": "Ship", "components": [{"type": "StateMachine", "states": [{"name": "A", "actions": [
    {"type": "GetButtonDown", "buttonName": "jum"},
    {"type": "GetAxis", "axisName": "move"},
    {"type": "GetAxis2D", "axisName": "mov"}
  ]}]}]}]})";

// One expected line of the report: `pointer` is the JSON pointer to the faulty value and `text`
// the message with its hint. The scene's path goes in front when the lines are joined, as it is
// known only once the file is written.
struct Problem {
    std::string pointer;
    std::string text;
};

} // namespace

TEST(RunnerInputMap, CheckListsEveryBadBindingAndNameWithItsPointer) {
    TempDir dir;
    const std::string scene = dir.Write("scene.json", kBadScene);
    std::ostringstream out, err;
    // Status 2 stands for a scene with problems; one that only gives warnings returns 0.
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    // The order is part of the test. Faults in the shape of the map come first, by key name and
    // not by place in the file (axes, axes2D, buttons, deadZone, extra), then references within
    // the map, then the names that actions use. A bad binding does not hide its name: all three
    // sources of "horizontal" are wrong, yet it is still offered as the hint for "horizontl", and
    // "steer" still clashes with the 2D axis.
    const Problem expected[] = {
        {"/input/axes/horizontal/0", "unknown controller axis \"left z\"; did you mean left x?"},
        {"/input/axes/horizontal/1", "a button pair needs both \"negative\" and \"positive\""},
        {"/input/axes/horizontal/2/positve", "unknown key of an axis source (expected negative, positive); did you mean "
                                             "positive?"},
        {"/input/axes/steer", "unknown axis source \"key:left\" (expected \"controller:AXIS\", \"-controller:AXIS\" or "
                              "{\"negative\": ..., \"positive\": ...})"},
        {"/input/axes2D/move/touch/radius", "the radius must be greater than 0"},
        {"/input/buttons/fire/0", "unknown key \"spce\"; did you mean space?"},
        {"/input/buttons/fire/1", "unknown controller button \"suth\"; did you mean south?"},
        {"/input/buttons/fire/2", "unknown mouse button \"lft\"; did you mean left?"},
        {"/input/buttons/fire/3", "unknown button source \"pointr\" (expected key:NAME, controller:NAME, mouse:NAME or "
                                  "pointer); did you mean pointer?"},
        {"/input/buttons/fire/4", "expected a button source such as \"key:space\", got an integer"},
        {"/input/deadZone", "the dead zone must be from 0 up to (not including) 1"},
        {"/input/extra", "unknown key of input (expected buttons, axes, axes2D, deadZone, useDefaults)"},
        {"/input/axes2D/move/x", "no axis \"horizontl\" in the input map; did you mean horizontal?"},
        {"/input/axes2D/move/y", "no axis \"vertical\" in the input map"},
        {"/input/axes2D/steer", "\"steer\" is both an axis and a 2D axis"},
        {"/objects/0/components/0/states/0/actions/0/buttonName",
         "no button \"jum\" in the scene's input map; did you mean jump?"},
        {"/objects/0/components/0/states/0/actions/1/axisName", "no axis \"move\" in the scene's input map"},
        {"/objects/0/components/0/states/0/actions/2/axisName",
         "no 2D axis \"mov\" in the scene's input map; did you mean move?"},
    };
    // The whole text is compared, so an extra, missing or reordered line fails too. The 18 is
    // written out and must change along with the array above.
    std::string want;
    for (const Problem& p : expected) want += scene + ": " + p.pointer + ": " + p.text + "\n";
    want += "18 problems found\n";
    EXPECT_EQ(err.str(), want);
}

// An action that leaves its name out uses its default, which a map of the scene's own must have too.
TEST(RunnerInputMap, CheckHoldsTheDefaultNamesToTheScenesOwnMap) {
    // None of the three actions gives a buttonName or axisName, so each falls back on its default
    // name.
    const std::string actions = R"([{"type": "GetButtonDown"}, {"type": "GetAxis2D"}, {"type": "GetAxis"}])";
    // `input` is pasted straight in front of "objects", so it must be empty or a complete "input"
    // member ending in a comma; otherwise the scene is not valid JSON.
    const auto sceneWith = [&](const std::string& input) {
        return "{" + input + R"("objects": [{"name": "Ship", "components": [{"type": "StateMachine",
            "states": [{"name": "A", "actions": )" + actions + "}]}]}]}";
    };
    TempDir dir;
    // This map has one button and no axes, and does not ask for the defaults, so none of the three
    // default names can be found in it.
    const std::string own = dir.Write("own.json", sceneWith(R"("input": {"buttons": {"shoot": "key:space"}}, )"));
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(own, out, err), 2);
    const std::string at = own + ": /objects/0/components/0/states/0/actions/";
    // The pointer stops at the action itself, because there is no name field in the file to point
    // to; the message says which field is unset and what it stands for.
    EXPECT_EQ(err.str(), at + "0: no button \"fire\" in the scene's input map (buttonName is not set, so it is \"fire\")\n" +
                             at + "1: no 2D axis \"move\" in the scene's input map (axisName is not set, so it is \"move\")\n" +
                             at + "2: no axis \"horizontal\" in the scene's input map (axisName is not set, so it is "
                                  "\"horizontal\")\n3 problems found\n");
    // Two ways to have the default names: no map at all, or a map of its own that adds them with
    // useDefaults. The same three actions then pass with status 0.
    for (const char* input : {"", R"("input": {"buttons": {"shoot": "key:space"}, "useDefaults": true}, )"}) {
        SCOPED_TRACE(input);
        std::ostringstream okOut, okErr;
        EXPECT_EQ(app::CheckScene(dir.Write("defaults.json", sceneWith(input)), okOut, okErr), 0) << okErr.str();
    }
}

// All the names are bound to one button, so a name's index in `cases` is also its index in the
// reported pointer. The good names show that case does not matter ("F12", "Space") and that a
// space within a name does: "left shift" is known, "leftshift" is not.
TEST(RunnerInputMap, AKeyBindingTakesOnlyTheNamesInputKnows) {
    struct Case {
        const char* key;
        const char* problem;  // "" for a good name
    } cases[] = {
        {"f1", ""},
        {"F12", ""},
        {"Space", ""},
        {"left shift", ""},
        {"0", ""},
        {"f01", "unknown key \"f01\"; did you mean f1?"},
        {"f001", "unknown key \"f001\""},
        {"f13", "unknown key \"f13\"; did you mean f1?"},
        {"leftshift", "unknown key \"leftshift\"; did you mean left shift?"},
    };
    std::string sources, want;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Gives "key:f1", "key:F12" and so on; the first has no comma before it, since JSON allows
        // none at the start of an array.
        sources += std::string(i == 0 ? "" : ", ") + "\"key:" + cases[i].key + "\"";
    }
    TempDir dir;
    const std::string scene = dir.Write("scene.json", R"({"input": {"buttons": {"fire": [)" + sources + R"(]}},
        "objects": []})");
    size_t problems = 0;
    // Good names add no line but keep their index: the five good ones take 0 to 4, so the first
    // problem expected is /input/buttons/fire/5, for "f01", and the total is 4.
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (*cases[i].problem != 0) {
            want += scene + ": /input/buttons/fire/" + std::to_string(i) + ": " + cases[i].problem + "\n";
            ++problems;
        }
    }
    want += std::to_string(problems) + " problems found\n";
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    EXPECT_EQ(err.str(), want);
}

// A scene without "input" may be loaded after one whose map does name the button, which checking
// this scene alone cannot tell. So the unknown name is a warning: the status stays 0 and no line
// counting problems follows.
TEST(RunnerInputMap, ASceneWithoutAMapOnlyWarnsAboutNamesTheDefaultsLack) {
    TempDir dir;
    const std::string scene = dir.Write("scene.json", R"({"objects": [{"name": "S", "components": [
        {"type": "StateMachine", "states": [{"name": "A", "actions": [{"type": "GetButton", "buttonName": "fier"}]}]}
    ]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 0);
    EXPECT_EQ(err.str(), scene + ": /objects/0/components/0/states/0/actions/0/buttonName: warning: no button \"fier\" "
                                 "in the default input map (this scene has no \"input\"; an earlier scene's map must "
                                 "name it); did you mean fire?\n");
}

// The script is checked in two passes: first whether each line can be read, then whether its names
// exist in the map in force at its frame. A line that fails the first pass is left out of the
// second: "4 axis turn 2" is reported for its range only, though the defaults have no "turn" at
// frame 4.
TEST(RunnerInputMap, ScriptNamesAreCheckedAgainstTheMapOfTheirFrameBeforeTheRun) {
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", R"({"objects": []})");
    // This map does not use the defaults, so from the frame after the load only "bomb" and "turn"
    // are known.
    dir.Write("next.json", R"({"input": {"buttons": {"bomb": "key:x"}, "axes": {"turn": "controller:right x"}}})");
    o.inputFile = dir.Write("bad.input",
                            "1 press fier\n"           // defaults: fire
                            "2 axis move 1\n"          // a 2D axis wants X Y
                            "3 axis horizontal 1 0\n"  // a 1D axis wants one value
                            "4 axis turn 2\n"          // out of range
                            "5 touch drag 1 2\n"
                            "6 pointer 1\n"
                            "7 load next.json\n"
                            "7 release fire\n"  // before the load takes effect: still the defaults
                            "8 press fire\n"    // the loaded map has no fire
                            "9 axis trn 1\n");
    o.outDir = dir / "out";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    // The script's own grammar first, then the names of the lines that parsed.
    EXPECT_EQ(err.str(), o.inputFile + ":4: axis values go from -1 to 1\n" + o.inputFile +
                             ":5: \"touch\" needs down, move or up, got \"drag\"\n" + o.inputFile +
                             ":6: \"pointer\" needs a screen position X Y in pixels\n" + o.inputFile +
                             ":1: no button \"fier\" in the input map; did you mean fire?\n" + o.inputFile +
                             ":2: \"move\" is a 2D axis: give X Y\n" + o.inputFile +
                             ":3: \"horizontal\" is a 1D axis: give one value\n" + o.inputFile +
                             ":9: no button \"fire\" in the input map\n" + o.inputFile +
                             ":10: no axis \"trn\" in the input map; did you mean turn?\n");
    // Not even the output folder is made when the script is refused.
    EXPECT_FALSE(fs::exists(dir / "out"));

    o.inputFile = dir.Write("names.input",
                            "1 press fier\n2 axis move 1\n3 axis horizontal 1 0\n7 load next.json\n7 release fire\n"
                            "8 press fire\n9 axis trn 1\n");
    // Fresh streams, because `err` still holds the messages of the first run.
    std::ostringstream out2, err2;
    EXPECT_EQ(app::RunScene(o, out2, err2), 2);
    EXPECT_EQ(err2.str(), o.inputFile + ":1: no button \"fier\" in the input map; did you mean fire?\n" + o.inputFile +
                              ":2: \"move\" is a 2D axis: give X Y\n" + o.inputFile +
                              ":3: \"horizontal\" is a 1D axis: give one value\n" + o.inputFile +
                              ":6: no button \"fire\" in the input map\n" + o.inputFile +
                              ":7: no axis \"trn\" in the input map; did you mean turn?\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}
