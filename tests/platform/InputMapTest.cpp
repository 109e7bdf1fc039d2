#include "platform/runtime/InputMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/math/TextFormat.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"

#include "../support/SceneText.h"

using namespace platform;

namespace {

using Trace = std::vector<std::string>;

std::string Num(float v) { return FormatShortest(v); }

// What the map reads in the current frame, leaving out what is at rest.
std::string Reading(const InputMap& map) {
    std::string s;
    auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    for (const auto& name : map.GetBindings().ButtonNames()) {
        std::string flags = std::string(map.GetButton(name) ? "H" : "") + (map.GetButtonDown(name) ? "D" : "") +
                            (map.GetButtonUp(name) ? "U" : "");
        if (!flags.empty()) add(name + ":" + flags);
    }
    for (const auto& [name, sources] : map.GetBindings().axes) {
        if (map.GetAxis(name) != 0.0f) add(name + "=" + Num(map.GetAxis(name)));
    }
    for (const auto& [name, binding] : map.GetBindings().axes2D) {
        const Vector2 v = map.GetAxis2D(name);
        if (v.x != 0.0f || v.y != 0.0f) add(name + "=(" + Num(v.x) + "," + Num(v.y) + ")");
    }
    const std::string pointer = std::string(map.GetPointer() ? "H" : "") + (map.GetPointerDown() ? "D" : "") +
                                (map.GetPointerUp() ? "U" : "");
    const Vector2 p = map.GetPointerPosition();
    if (!pointer.empty() || p.x != 0.0f || p.y != 0.0f) add("pointer(" + Num(p.x) + "," + Num(p.y) + ")" + pointer);
    return s.empty() ? "-" : s;
}

// Plays a script for `frames` frames over a scene (with the default map unless it has an "input" key) and
// records the map's reading in every frame, as actions in that frame see it.
Trace Play(const std::string& script, int frames, const std::string& scene = "{}") {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    const ::testing::AssertionResult loaded = testsupport::LoadSceneText(engine, registry, scene);
    EXPECT_TRUE(loaded);
    if (!loaded) return {};
    InputScript s;
    EXPECT_EQ(s.Parse(script, "t.input", ".").GetMessage(), "");
    Trace trace;
    for (int frame = 1; frame <= frames; ++frame) {
        s.BeforeFrame(engine, frame);
        engine.RunFrame();
        trace.push_back(Reading(engine.GetInputMap()));
        s.AfterFrame(engine, frame);
    }
    return trace;
}

struct ScriptCase {
    const char* name;
    std::string script;
    int frames;
    Trace expected;
    std::string scene = "{}";
};
// Failures and test lists show the case by its name.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class InputMapScript : public ::testing::TestWithParam<ScriptCase> {};

} // namespace

TEST_P(InputMapScript, ReadsAsScripted) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(Play(c.script, c.frames, c.scene), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InputMapScript,
    ::testing::Values(
        // A press holds until its release; pressed and released in one frame is one frame held.
        ScriptCase{"PressRelease", "2 press fire\n4 release fire\n6 press fire\n6 release fire\n", 7,
                   {"-", "fire:HD", "fire:H", "fire:U", "-", "fire:HD", "fire:U"}},
        // Keys reach buttons and axes through the default bindings; a key diagonal is a unit vector.
        ScriptCase{"KeysThroughDefaults", "1 key z\n2 key right\n2 key up\n3 key a\n", 3,
                   {"fire:HD", "fire:U horizontal=1 vertical=1 move=(0.70710677,0.70710677)",
                    "horizontal=-1 move=(-1,0)"}},
        // An axis keeps its scripted value until changed; the strongest source wins; a 2D axis takes X Y.
        ScriptCase{"Axis", "2 axis horizontal -0.5\n3 key right\n4 axis move 0.6 -0.8\n5 axis horizontal 0\n", 5,
                   {"-", "horizontal=-0.5 move=(-0.5,0)", "horizontal=1 move=(1,0)",
                    "horizontal=-0.5 move=(0.6,-0.8)", "move=(0.6,-0.8)"}},
        // The pointer moves without a press; a touch is the pointer, held while it lasts.
        ScriptCase{"Pointer", "2 pointer 10 20\n3 touch down 4 5\n4 touch move 6 7\n5 touch up 6 7\n", 5,
                   {"-", "pointer(10,20)", "pointer(4,5)HD", "move=(0.0625,0.0625) pointer(6,7)H",
                    "pointer(6,7)U"}},
        // A drag from where the touch went down drives the touch stick: 16 of 32 pixels is half, more is full.
        ScriptCase{"TouchDragAs2DAxis",
                   "2 touch down 100 50\n3 touch move 116 50\n4 touch move 100 10\n5 touch up 100 10\n"
                   "6 touch down 10 10\n7 touch move 40 10\n",
                   7,
                   {"-", "pointer(100,50)HD", "stick=(0.5,0) pointer(116,50)H", "stick=(0,-1) pointer(100,10)H",
                    "pointer(100,10)U", "pointer(10,10)HD", "pointer(40,10)H"},
                   R"({"input": {"axes2D": {"stick": {"touch": {"radius": 32, "area": [50, 0, 100, 100]}}}}})"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST(InputMap, ControllersAreMergedHotPluggedAndHaveADeadZone) {
    Engine engine;
    InputMap& map = engine.GetInputMap();
    map.SetControllerAxis(7, 1, -1.0f);  // stick pushed up: the device's y grows downward
    map.SetControllerAxis(8, 0, 0.1f);   // inside the dead zone of 0.2
    map.SetControllerButton(8, 0, true);
    engine.RunFrame();
    EXPECT_EQ(Reading(map), "fire:HD vertical=1 move=(0,1)");
    map.SetControllerAxis(8, 0, 0.9f);  // seven eighths of the way from the dead zone to full tilt
    map.RemoveController(7);            // unplugged: lets go of everything
    engine.RunFrame();
    EXPECT_EQ(Reading(map), "fire:H horizontal=0.875 move=(0.875,0)");
    map.RemoveController(8);
    engine.RunFrame();
    EXPECT_EQ(Reading(map), "fire:U");
}

TEST(InputMap, MouseButtonsAndThePointerBindToButtons) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    ASSERT_TRUE(testsupport::LoadSceneText(engine, registry,
                                           R"({"input": {"buttons": {"shoot": ["mouse:right"], "tap": "pointer"}}})",
                                           {.file = "s.json"}));
    InputMap& map = engine.GetInputMap();
    map.SetPointer({3, 4});
    map.SetMouseButton(2, true);
    map.SetMouseButton(2, false);  // a click between two frames still counts
    map.SetMouseButton(0, true);
    engine.RunFrame();
    EXPECT_EQ(Reading(map), "shoot:HD tap:HD pointer(3,4)HD");
    engine.RunFrame();
    EXPECT_EQ(Reading(map), "shoot:U tap:H pointer(3,4)H");
}

TEST(InputMap, ASceneLoadReplacesTheMapOnlyWhenTheNewSceneHasOne) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    auto load = [&](const std::string& text) {
        ASSERT_TRUE(testsupport::LoadSceneText(engine, registry, text, {.file = "s.json"}));
    };
    EXPECT_EQ(engine.GetInputMap().GetBindings().ButtonNames(), (std::vector<std::string>{"fire"}));
    load(R"({"input": {"useDefaults": true, "buttons": {"bomb": ["key:x"], "fire": ["key:return"]}}})");
    EXPECT_EQ(engine.GetInputMap().GetBindings().ButtonNames(), (std::vector<std::string>{"bomb", "fire"}));
    EXPECT_TRUE(engine.GetInputMap().HasAxis2D("move"));
    engine.GetInputMap().PressButton("bomb");
    engine.RunFrame();
    load("{}");  // no map: the one in force stays, and so does what is held
    EXPECT_EQ(engine.GetInputMap().GetBindings().ButtonNames(), (std::vector<std::string>{"bomb", "fire"}));
    engine.RunFrame();
    EXPECT_EQ(Reading(engine.GetInputMap()), "bomb:H");
    engine.GetInputMap().ReleaseButton("bomb");
    engine.GetInput().PressKey("return");
    load(R"({"input": {"buttons": {"fire": "key:space"}}})");
    engine.RunFrame();
    EXPECT_EQ(Reading(engine.GetInputMap()), "-");  // return no longer fires; bomb is gone
}
