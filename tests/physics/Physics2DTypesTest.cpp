/*
 * Loads scene texts with 2D physics settings and components, and checks the values that arrive and
 * the messages for mistakes. A small helper registers the types, loads the text and keeps both the
 * result and its problems as one string. Good scenes are moved into the engine and then run or
 * dumped. Bad ones must give no scene, and the tests with many mistakes also compare the number of
 * messages, so an extra one is noticed.
 */
#include "platform/physics/Physics2DTypes.h"

#include <gtest/gtest.h>

#include "../support/SceneText.h"

#include "app/AllTypes.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

using namespace platform;

namespace {

struct Loaded {
    Registry registry;
    Engine engine;
    SceneLoadResult result;
    std::string problems;
    // The problems are turned into text right after loading, so a test can print them whatever it
    // does with the result later.
    explicit Loaded(const std::string& text) {
        app::RegisterAllTypes(registry);
        result = SceneLoader::LoadText(engine, registry, text, "scene.json", ".");
        problems = testsupport::Problems(result);
    }
};

TEST(Physics2DTypes, GravityComesFromTheSceneFile) {
    Loaded l(R"({"physics2d": {"gravity": [1.5, -3]}, "time": {"fixedStep": 0.01},
                 "objects": [{"name": "Crate", "components": [{"type": "BoxCollider2D"}, {"type": "Rigidbody2D"}]}]})");
    ASSERT_TRUE(l.result.scene) << l.problems;
    // Read before the scene is moved into the engine, because the result no longer holds a scene
    // after that.
    EXPECT_EQ(l.result.scene->GetSystem<Physics2DWorld>().GetGravity(), (Vector2{1.5f, -3.0f}));
    l.engine.SetScene(std::move(l.result.scene));
    // The frame has the same length as the fixed step set in the scene text, so a frame does
    // exactly one step.
    l.engine.GetTime().SetFrameDelta(0.01f);
    for (int i = 0; i < 100; ++i) {
        l.engine.RunFrame();  // one step of 0.01 s per frame
    }
    auto* body = l.engine.GetScene().FindObject("Crate")->GetComponent<Rigidbody2D>();
    // Nothing stops the crate, so after 100 steps of 0.01 s, one second in all, its velocity
    // equals the gravity vector. The tolerance leaves room for the rounding of 100 additions.
    EXPECT_NEAR(body->GetVelocity().x, 1.5f, 1e-3f);
    EXPECT_NEAR(body->GetVelocity().y, -3.0f, 1e-3f);
}

TEST(Physics2DTypes, FieldsLoadAndDump) {
    Loaded l(R"({"objects": [{"name": "Ship", "components": [
        {"type": "BoxCollider2D", "size": [2, 3], "offset": [0.5, 0], "density": 2, "friction": 0.1,
         "bounciness": 0.5, "enabled": false},
        {"type": "CircleCollider2D", "radius": 0.75},
        {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
        {"type": "Rigidbody2D", "isKinematic": true, "velocity": [1, 2], "gravityScale": 0.5,
         "freezeRotation": true}]}]})");
    ASSERT_TRUE(l.result.scene) << l.problems;
    l.engine.SetScene(std::move(l.result.scene));
    const json dump = SceneDump::Dump(l.engine, l.registry);
    // Components are dumped in the order of the file, so index 0 is the box and index 4 the body.
    const json& c = dump["objects"][0]["components"];
    EXPECT_EQ(c[0]["type"], "BoxCollider2D");
    EXPECT_EQ(c[0]["enabled"], false);
    EXPECT_EQ(c[0]["size"], json::parse("[2, 3]"));
    EXPECT_EQ(c[0]["bounciness"], 0.5);
    // Values like 0.5 and 0.75 are exact in binary, so they can be compared without a tolerance
    // after passing through a float.
    EXPECT_EQ(c[1]["radius"], 0.75);
    EXPECT_EQ(c[2]["points"], json::parse("[[0, 0], [1, 0], [1, 1]]"));
    EXPECT_EQ(c[3]["type"], "PolygonCollider2D");
    EXPECT_EQ(c[4]["isKinematic"], true);
    EXPECT_EQ(c[4]["gravityScale"], 0.5);
    EXPECT_EQ(c[4]["freezeRotation"], true);
}

TEST(Physics2DTypes, BadValuesAreReportedWithTheirPlace) {
    Loaded l(R"({"physics2d": {"gravity": [0], "drag": 1},
                 "objects": [{"name": "Ship", "components": [
        {"type": "BoxCollider2D", "size": [-1, 1]},
        {"type": "CircleCollider2D", "radius": -0.5, "density": -1},
        {"type": "EdgeCollider2D", "points": [[0, 0]]},
        {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]], "friction": -2},
        {"type": "Rigidbody2D", "isKinematic": 1}]}]})");
    // Problems do not stop the load at the first one: they are collected over the whole text, and
    // in the end there is no scene.
    EXPECT_FALSE(l.result.scene);
    // The second component has two mistakes and both are listed, so a bad field does not hide the
    // next one in the same component.
    const std::string expected[] = {
        "scene.json: /physics2d/gravity: expected an array of 2 numbers",
        "scene.json: /physics2d/drag: unknown key of physics2d (expected gravity, layers, collide)",
        "scene.json: /objects/0/components/0/size: must be 0 or more on both axes",
        "scene.json: /objects/0/components/1/radius: must be 0 or more",
        "scene.json: /objects/0/components/1/density: must be 0 or more",
        "scene.json: /objects/0/components/2/points: needs at least 2 points, got 1",
        "scene.json: /objects/0/components/3/points: needs at least 3 points, got 2",
        "scene.json: /objects/0/components/3/friction: must be 0 or more",
        "scene.json: /objects/0/components/4/isKinematic: expected true or false",
    };
    for (const std::string& e : expected) {
        EXPECT_NE(l.problems.find(e), std::string::npos) << e << "\nin:\n" << l.problems;
    }
    // The loop above proves that each message is there; the count proves that there are no others.
    EXPECT_EQ(l.result.diagnostics.size(), std::size(expected)) << l.problems;
}

// Every mistake with layers in one file, each at its place; names that are close get a suggestion.
TEST(Physics2DTypes, LayerMistakesAreReportedWithTheirPlace) {
    // The valid names in this text are player and enemyShot, with default added in front without
    // being listed. The repeated name, the number and the empty string are reported at their index
    // and do not show up in the lists of layers.
    Loaded l(R"({"physics2d": {"layers": ["player", "enemyShot", "player", 3, ""],
                               "collide": {"player": ["enemyshot", "boss"], "ghost": ["player"], "enemyShot": "player"}},
                 "objects": [{"name": "Ship", "components": [
        {"type": "CircleCollider2D", "layer": "Player"},
        {"type": "BoxCollider2D", "layer": "wall"},
        {"type": "TriggerEvents2D", "enterEvent": "HIT", "otherVariable": "hitBy"},
        {"type": "StateMachine", "name": "Ship", "events": ["HIT"], "states": [{"name": "Idle"}]}]}]})");
    EXPECT_FALSE(l.result.scene);
    // A name that differs only in case, such as enemyshot, gets a suggestion, while boss and wall
    // get the list of known layers. The missing variable is found although the state machine comes
    // after the component that refers to it.
    const std::string expected[] = {
        "scene.json: /physics2d/layers/2: layer \"player\" is listed twice",
        "scene.json: /physics2d/layers/3: expected a layer name, got an integer",
        "scene.json: /physics2d/layers/4: expected a layer name, got an empty string",
        "scene.json: /physics2d/collide/player/0: unknown layer \"enemyshot\"; did you mean enemyShot?",
        "scene.json: /physics2d/collide/player/1: unknown layer \"boss\" (layers: default player enemyShot)",
        "scene.json: /physics2d/collide/ghost: unknown layer \"ghost\" (layers: default player enemyShot)",
        "scene.json: /physics2d/collide/enemyShot: expected an array of layer names, got a string",
        "scene.json: /objects/0/components/0/layer: unknown layer \"Player\"; did you mean player?",
        "scene.json: /objects/0/components/1/layer: unknown layer \"wall\" (layers: default player enemyShot)",
        "scene.json: /objects/0/components/2/otherVariable: state machine \"Ship\" has no object variable \"hitBy\"",
    };
    for (const std::string& e : expected) {
        EXPECT_NE(l.problems.find(e), std::string::npos) << e << "\nin:\n" << l.problems;
    }
    EXPECT_EQ(l.result.diagnostics.size(), std::size(expected)) << l.problems;
}

// The layer called default takes one of the 16 places, so 15 names would fit. The loop writes l1
// to l16, and the last one, at index 15, is the one reported.
TEST(Physics2DTypes, SeventeenLayersAreTooMany) {
    std::string names;
    for (int i = 1; i <= 16; ++i) {
        names += std::string(i > 1 ? ", " : "") + "\"l" + std::to_string(i) + "\"";
    }
    Loaded l(R"({"physics2d": {"layers": [)" + names + "]}}");
    // The comparison is exact, so it also shows that this is the sole problem and that a line
    // break ends the message.
    EXPECT_EQ(l.problems, "scene.json: /physics2d/layers/15: at most 16 layers (\"default\" included)\n");
}

TEST(Physics2DTypes, PhysicsSettingMustBeAnObject) {
    // The array has the shape of a gravity value, but it stands where the object with the settings
    // belongs.
    Loaded l(R"({"physics2d": [0, -9.81]})");
    EXPECT_NE(l.problems.find("scene.json: /physics2d: expected {\"gravity\": [x, y]}, got an array"), std::string::npos)
        << l.problems;
}

} // namespace
