/*
 * Fires a bullet at a wall and tells from where it ends up whether the two collided, and asks the
 * physics world directly whether the pair is ignored. Scene supplies the shared objects and puts
 * the action on Director. One group of tests expects the bullet to pass, and the NoChange table
 * lists inputs that must leave the wall solid while the action still finishes. The last test stays
 * with the loader and runs no frames.
 */
#include "actions/physics/Physics2dIgnoreCollision.h"

#include "PhysicsScene.h"

using physicstest::Machine;
using physicstest::PhysicsScene;
using Texts = std::vector<std::string>;

namespace {

// A bullet flying right at a wall; the director's machine holds the action.
std::string Scene(const std::string& action, const std::string& variables = "{}", const std::string& extra = "") {
    // extra is inserted straight after the object Gone, so text passed there must begin with its
    // own comma. The wall's left face is at x = -0.5.
    return R"({"physics2d": {"gravity": [0, 0]}, "objects": [
      {"name": "Wall", "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
      {"name": "Bullet", "position": [-3, 0, 0], "components": [
         {"type": "CircleCollider2D", "radius": 0.25}, {"type": "Rigidbody2D", "velocity": [10, 0]}]},
      {"name": "Crate", "position": [0, 10, 0], "components": [{"type": "BoxCollider2D"}]},
      {"name": "Bare"},
      {"name": "Asleep", "active": false, "components": [{"type": "BoxCollider2D"}]},
      {"name": "Dormant", "active": false, "components": [{"type": "BoxCollider2D"}]},
      {"name": "Gone", "active": false})" +
           extra + R"(,
      {"name": "Director", "components": [)" +
           Machine(R"({"type": "Physics2dIgnoreCollision", )" + action + "}", variables) + R"(]}]})";
}

float BulletX(PhysicsScene& s) { return s.Object("Bullet").GetTransform().GetPosition().x; }

TEST(Physics2dIgnoreCollision, IgnoredPairPassesThroughAndCollidesAgainWhenSwitchedBack) {
    // ignoreCollision is bound to a variable so that the same action can first ignore the pair and
    // later restore it.
    PhysicsScene s(Scene(R"("collider1": "Bullet", "collider2": "Wall", "ignoreCollision": {"var": "ignore"})",
                         R"({"ignore": {"type": "bool", "value": true}})"));
    s.Frames(1);
    EXPECT_EQ(s.ActiveState("Director"), "Done");
    EXPECT_TRUE(s.World().IsIgnoringCollision(s.Get<platform::Collider2D>("Bullet"), s.Get<platform::Collider2D>("Wall")));
    // Together with the first frame this is 31 steps of 0.2 units, which takes an unhindered
    // bullet from -3 to about 3.2, well past the wall.
    s.Frames(30);
    EXPECT_GT(BulletX(s), 2.0f);

    // Entered again with ignoreCollision false: the pair collides again.
    s.Machine("Director").GetVariables().Find("ignore")->SetBool(false);
    s.Machine("Director").SendEvent("GO");
    // Checked without running a frame: the action must finish within the handling of GO, or the
    // machine would still be in Act.
    EXPECT_EQ(s.ActiveState("Director"), "Done");
    s.Object("Bullet").GetTransform().SetPosition({-3, 0, 0});
    s.Get<platform::Rigidbody2D>("Bullet").SetVelocity({10, 0});
    s.Frames(30);
    // Contact is expected at -0.5 - 0.25 = -0.75. The two limits allow 0.05 either way, so both
    // sinking into the wall and stopping short of it fail.
    EXPECT_LT(BulletX(s), -0.7f);
    EXPECT_GT(BulletX(s), -0.8f);
    EXPECT_TRUE(s.Warnings().empty());
}

TEST(Physics2dIgnoreCollision, OwnerAsFirstObjectAndTheFirstColliderOfEach) {
    // The bullet's own machine names itself as "owner"; its first collider is the circle, the second of the
    // wall's colliders stays solid.
    PhysicsScene s(R"({"physics2d": {"gravity": [0, 0]}, "objects": [
      {"name": "Wall", "components": [{"type": "BoxCollider2D", "size": [1, 6]},
                                      {"type": "BoxCollider2D", "size": [1, 6], "offset": [3, 0]}]},
      {"name": "Bullet", "position": [-3, 0, 0], "components": [
         {"type": "CircleCollider2D", "radius": 0.25}, {"type": "Rigidbody2D", "velocity": [10, 0]},
         )" + Machine(R"({"type": "Physics2dIgnoreCollision", "collider1": "owner", "collider2": "Wall"})") +
                   R"(]}]})");
    // Sixty steps would carry a free bullet to about x = 9. The second box has its left face at
    // 2.5, so the centre rests near 2.25, between the two limits. ignoreCollision is left out here
    // and the first box is still passed, which shows that leaving it out means ignoring.
    s.Frames(60);
    EXPECT_GT(BulletX(s), 2.0f);
    EXPECT_LT(BulletX(s), 2.3f);  // stopped by the second box at x = 2.5
}

// A row of inputs that must have no effect. warnings is compared as a whole list, so an empty one
// also demands silence.
struct NoChangeCase {
    const char* name;
    std::string params;
    Texts warnings;
};

void PrintTo(const NoChangeCase& c, std::ostream* os) { *os << c.name; }

class Physics2dIgnoreCollisionNoChange : public ::testing::TestWithParam<NoChangeCase> {};

// Missing objects, objects without colliders and inactive objects change nothing; the action finishes.
TEST_P(Physics2dIgnoreCollisionNoChange, FinishesWithoutIgnoring) {
    // nobody is an object variable holding null. It gives the rows a parameter that is present and
    // well formed but leads to no object, which passes loading, unlike an absent parameter.
    PhysicsScene s(Scene(GetParam().params, R"({"nobody": {"type": "sceneObject", "value": null}})"));
    // The bullet needs 2.25 units, about 12 steps, to reach the wall; the remaining steps show
    // that it stays there.
    s.Frames(30);
    EXPECT_EQ(s.ActiveState("Director"), "Done");
    EXPECT_EQ(s.Warnings(), GetParam().warnings);
    EXPECT_LT(BulletX(s), -0.7f);  // the bullet is still stopped by the wall
    EXPECT_FALSE(s.World().IsIgnoringCollision(s.Get<platform::Collider2D>("Bullet"), s.Get<platform::Collider2D>("Wall")));
}

// Objects are checked in order and the first failure ends the action: with both inactive, just
// Asleep is reported. A missing object or collider is silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2dIgnoreCollisionNoChange,
    ::testing::Values(
        NoChangeCase{"SecondWithoutCollider", R"("collider1": "Bullet", "collider2": "Bare")", {}},
        NoChangeCase{"FirstWithoutCollider", R"("collider1": "Bare", "collider2": "Wall")", {}},
        NoChangeCase{"FirstMissing", R"("collider1": {"var": "nobody"}, "collider2": "Wall")", {}},
        NoChangeCase{"SecondMissing", R"("collider1": "Bullet", "collider2": {"var": "nobody"})", {}},
        NoChangeCase{"OwnerWithoutCollider", R"("collider1": "owner", "collider2": "Wall")", {}},
        NoChangeCase{"BothInactive", R"("collider1": "Asleep", "collider2": "Dormant")",
                     {"Asleep not active, ignoring collision failed"}},
        NoChangeCase{"FirstInactive", R"("collider1": "Asleep", "collider2": "Wall")",
                     {"Asleep not active, ignoring collision failed"}},
        NoChangeCase{"SecondInactive", R"("collider1": "Wall", "collider2": "Dormant")",
                     {"Dormant not active, ignoring collision failed"}},
        // An inactive object without colliders is rejected for the missing collider first: no warning.
        NoChangeCase{"InactiveWithoutCollider", R"("collider1": "Bullet", "collider2": "Gone")", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds its own engine because PhysicsScene records a failure when loading does not succeed, and
// here a failed load is the expected outcome.
TEST(Physics2dIgnoreCollision, CheckReportsMissingRequiredParameters) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    // collider1 is left out and collider2 is a number, so one load has to report two different
    // problems instead of stopping at the first.
    const std::string text = R"({"objects": [{"name": "D", "components": [)" +
                             Machine(R"({"type": "Physics2dIgnoreCollision", "collider2": 5})") + "]}]}";
    auto r = platform::SceneLoader::LoadText(engine, registry, text, "scene.json", ".");
    const std::string all = testsupport::Problems(r);
    EXPECT_NE(all.find("collider1"), std::string::npos) << all;
    // The problem must carry the full path to the value inside the scene text, with indexes
    // counted from 0, so that its place can be found.
    EXPECT_NE(all.find("/objects/0/components/0/states/0/actions/0/collider2"), std::string::npos) << all;
}

} // namespace
