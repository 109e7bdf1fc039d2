/*
 * Steps small 2D physics scenes and checks where bodies end up, which contact notifications
 * arrive, and how the world follows changes made to objects between steps. The shared test scene
 * supplies ground, crates and a fixed step, and a recorder component on an object collects its
 * enter and exit events. Changes to colliders, bodies and transforms take effect in the next step,
 * so the tests make a change, step, and then look. The last tests carry objects over into a second
 * scene and repeat a run to compare the results.
 */
#include "platform/physics/Physics2DWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"

using namespace platform;
using testsupport::CollisionRecorder;
using testsupport::PhysicsTestScene;

namespace {

constexpr float kRestY = 1.0f;       // a unit shape resting on the ground box (top at 0.5)
// Contacts settle close to the ideal height, not exactly on it, so resting heights are compared
// with this margin.
constexpr float kRestTolerance = 0.03f;

// One falling shape of each kind comes to rest on each kind of static ground.
struct RestCase {
    // The name becomes part of the test's name, so it has to be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    int shape;   // 0 box, 1 circle, 2 concave polygon, 3 convex 12-gon
    bool edgeGround;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RestsOnGround : public ::testing::TestWithParam<RestCase> {};

// The shape falls 3 units, from 4 to its resting height of 1. For this to hold with the same
// expected height, each shape is built with its lowest edge or point 0.5 below its centre.
TEST_P(RestsOnGround, ComesToRestOnTopOfTheGround) {
    PhysicsTestScene t;
    if (GetParam().edgeGround) {
        auto* edge = t.Object("Ground", {0, 0})->AddComponent<EdgeCollider2D>();
        // Three segments in a line with a joint at x = 0, right under the falling shape, so
        // landing on a joint is part of the test.
        edge->points = {{-10, 0.5f}, {-2, 0.5f}, {0, 0.5f}, {10, 0.5f}};
    } else {
        t.Ground();
    }
    SceneObject* o = t.Object("Faller", {0, 4});
    Collider2D* shape = nullptr;
    switch (GetParam().shape) {
    case 0:
        shape = o->AddComponent<BoxCollider2D>();
        break;
    case 1:
        shape = o->AddComponent<CircleCollider2D>();
        break;
    case 2: {
        // An L: bottom edge at -0.5, clockwise, so it has to be turned and split.
        auto* p = o->AddComponent<PolygonCollider2D>();
        p->points = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, -0.5f}};
        shape = p;
        break;
    }
    default: {
        auto* p = o->AddComponent<PolygonCollider2D>();
        // Drops whatever points the component starts with, since the loop below appends.
        p->points.clear();
        for (int i = 0; i < 12; ++i) {
            // The half step turns the outline so that the corners lie at 15, 45, 75 degrees and so
            // on. Those at 255 and 285 degrees then form a level bottom edge, and the shape can
            // stand on it.
            const float a = (static_cast<float>(i) + 0.5f) * 2.0f * 3.14159265f / 12.0f;
            // Dividing by the cosine of half a side's angle places the middle of each side, not
            // the corners, at distance 0.5. The corners lie at about 0.518, and the bottom edge is
            // at -0.5 like that of the box.
            p->points.push_back({0.5f / std::cos(3.14159265f / 12.0f) * std::cos(a),
                                 0.5f / std::cos(3.14159265f / 12.0f) * std::sin(a)});
        }
        shape = p;
        break;
    }
    }
    auto* body = o->AddComponent<Rigidbody2D>();
    // Without this a shape could tip over on landing and rest at another height; the L is not
    // symmetric about its centre.
    body->freezeRotation = true;
    t.Step(150);
    EXPECT_NEAR(PhysicsTestScene::Y(body), kRestY, kRestTolerance);
    EXPECT_NEAR(body->GetVelocity().y, 0.0f, 0.01f);
    // The L has an inward corner and cannot be one convex piece, so it must have been split.
    EXPECT_GE(t.world.GetPieceCount(*shape), GetParam().shape == 2 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestsOnGround,
                         ::testing::Values(RestCase{"Box", 0, false}, RestCase{"Circle", 1, false},
                                           RestCase{"ConcavePolygon", 2, false}, RestCase{"ManySided", 3, false},
                                           RestCase{"BoxOnEdge", 0, true}, RestCase{"ConcaveOnEdge", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Physics2DWorld, DisabledColliderLetsABodyThroughAtOnceAndHoldsItOnceEnabledAgain) {
    PhysicsTestScene t;
    BoxCollider2D* ground = t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    auto* recorder = crate->GetSceneObject().AddComponent<CollisionRecorder>();
    t.Step(100);
    ASSERT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
    ASSERT_EQ(recorder->Count(true), 1);
    ASSERT_FALSE(crate->IsAwake());  // asleep on the ground: disabling must wake it

    // The fall in a single step is smaller than the resting margin, so the check below compares
    // with the measured height and not with the ideal one.
    const float resting = PhysicsTestScene::Y(crate);
    ground->SetEnabled(false);
    t.Step();
    EXPECT_LT(PhysicsTestScene::Y(crate), resting);
    EXPECT_LT(crate->GetVelocity().y, 0.0f);
    // Disabling a collider ends its contacts like a separation does: the exit event arrives in the
    // same step in which the crate starts to fall.
    EXPECT_EQ(recorder->Count(false), 1);
    EXPECT_FALSE(ground->IsTouching(*crate->GetSceneObject().GetComponent<Collider2D>()));
    t.Step(60);
    EXPECT_LT(PhysicsTestScene::Y(crate), -3.0f);  // fell through

    // Moving the object moves its body; an enabled ground holds it again.
    crate->GetTransform().SetPosition({0, 3, 0});
    // The crate has gathered speed in its fall, and moving the object does not take that away.
    crate->SetVelocity({0, 0});
    ground->SetEnabled(true);
    t.Step(100);
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
    // The landing after the reset is a new contact, so it counts as a second enter event.
    EXPECT_EQ(recorder->Count(true), 2);
    EXPECT_TRUE(ground->IsTouching(*crate->GetSceneObject().GetComponent<Collider2D>()));
}

TEST(Physics2DWorld, InactiveObjectTakesItsCollidersOutOfTheWorld) {
    PhysicsTestScene t;
    BoxCollider2D* ground = t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    t.Step(100);
    // The object is switched off here, not the collider, with the same effect. The crate can get
    // below 0 only by passing through the box, whose top is at 0.5.
    ground->GetSceneObject().SetActive(false);
    t.Step(30);
    EXPECT_LT(PhysicsTestScene::Y(crate), 0.0f);
}

TEST(Physics2DWorld, IgnoredPairPassesThroughAndCollidesAgainOnceSwitchedOff) {
    PhysicsTestScene t;
    t.world.SetGravity({0, 0});
    // The wall covers x from -0.5 to 0.5, so the unit crate coming from the left stops with its
    // centre at -1.
    BoxCollider2D* wall = t.Ground({0, 0}, {1, 4});
    Rigidbody2D* crate = t.Crate("Crate", {-3, 0});
    auto* crateCollider = crate->GetSceneObject().GetComponent<BoxCollider2D>();
    auto* recorder = crate->GetSceneObject().AddComponent<CollisionRecorder>();
    // A second wall that stays solid for the crate: the switch is for one pair only.
    BoxCollider2D* farWall = t.Ground({6, 0}, {1, 4});

    t.world.IgnoreCollision(*wall, *crateCollider, true);
    // Asked with the two colliders swapped, because a pair has no order.
    EXPECT_TRUE(t.world.IsIgnoringCollision(*crateCollider, *wall));
    crate->SetVelocity({5, 0});
    t.Step(100);  // 10 units: through the first wall, stopped by the second
    EXPECT_GT(PhysicsTestScene::X(crate), 1.0f);
    EXPECT_LT(PhysicsTestScene::X(crate), 5.0f + 0.05f);
    // One event in all, so passing through the first wall was not reported. Both walls have the
    // same object name, which is why the touch with the far wall is checked as well.
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].other, "Ground");
    EXPECT_TRUE(farWall->IsTouching(*crateCollider));

    // The switch is taken back while the two are apart, and the second run then has to meet the
    // wall.
    t.world.IgnoreCollision(*wall, *crateCollider, false);
    crate->GetTransform().SetPosition({-3, 0, 0});
    crate->SetVelocity({5, 0});
    t.Step(100);
    EXPECT_LT(PhysicsTestScene::X(crate), -1.0f + 0.05f);  // stopped at the first wall
    EXPECT_GT(PhysicsTestScene::X(crate), -1.1f);
    EXPECT_TRUE(wall->IsTouching(*crateCollider));
}

TEST(Physics2DWorld, IgnoringATouchingPairEndsTheirContactAtOnce) {
    PhysicsTestScene t;
    BoxCollider2D* ground = t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    auto* recorder = crate->GetSceneObject().AddComponent<CollisionRecorder>();
    t.Step(100);
    ASSERT_EQ(recorder->Count(true), 1);
    // The crate has come to rest by now, so the call must both end the existing contact and set
    // the body moving again. The next step brings the exit event and the start of the fall.
    t.world.IgnoreCollision(*crate->GetSceneObject().GetComponent<Collider2D>(), *ground, true);
    t.Step();
    EXPECT_EQ(recorder->Count(false), 1);
    EXPECT_LT(crate->GetVelocity().y, 0.0f);
}

TEST(Physics2DWorld, KinematicBodyIsNoLongerMovedAndResumesWhenSwitchedBack) {
    PhysicsTestScene t;
    Rigidbody2D* crate = t.Crate("Crate", {0, 10});
    // The body needs some speed first, otherwise the zero velocity checked further down would
    // prove nothing.
    t.Step(20);
    ASSERT_LT(crate->GetVelocity().y, -1.0f);

    crate->SetKinematic(true);  // while it falls
    const float held = PhysicsTestScene::Y(crate);
    t.Step(30);
    // Compared exactly, because a kinematic body's position must not be touched at all by gravity.
    EXPECT_EQ(PhysicsTestScene::Y(crate), held);
    EXPECT_EQ(crate->GetVelocity().y, 0.0f);

    crate->SetKinematic(false);
    t.Step(10);
    // The fall starts again from rest, because the velocity was set to zero in the meantime and
    // the old one does not come back.
    EXPECT_LT(PhysicsTestScene::Y(crate), held - 0.05f);
    EXPECT_LT(crate->GetVelocity().y, -1.0f);
}

TEST(Physics2DWorld, KinematicBodyIsNotPushedByContacts) {
    PhysicsTestScene t;
    t.world.SetGravity({0, 0});
    Rigidbody2D* block = t.Crate("Block", {0, 0});
    block->SetKinematic(true);
    Rigidbody2D* crate = t.Crate("Crate", {-3, 0});
    crate->SetVelocity({8, 0});
    t.Step(60);
    // The crate covers the gap of 2 units in about a quarter of a second and hits at full speed.
    // The block must not give way even by a rounding error, so the comparison is exact.
    EXPECT_EQ(PhysicsTestScene::X(block), 0.0f);
    EXPECT_LT(PhysicsTestScene::X(crate), -0.9f);
}

TEST(Physics2DWorld, BodyMadeKinematicFromItsOwnNotificationStopsWhereItHit) {
    PhysicsTestScene t;
    t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    // The recorder switches the body to kinematic from inside the enter notification, so the world
    // has to cope with a body that changes while events are being delivered.
    crate->GetSceneObject().AddComponent<CollisionRecorder>()->kinematicOnEnter = true;
    t.Step(200);
    EXPECT_TRUE(crate->IsKinematic());
    EXPECT_EQ(crate->GetVelocity().y, 0.0f);
    // The margin is wider than the usual one, because the crate freezes where it first touched and
    // has no time to settle.
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, 0.1f);
}

TEST(Physics2DWorld, NotificationsComeOncePerPairAndReachTheBodysObject) {
    PhysicsTestScene t;
    auto* floor = t.Object("Floor", {0, 0})->AddComponent<EdgeCollider2D>();
    // The hull is 2 wide and covers x from -1 to 1, so it touches all three segments at once.
    floor->points = {{-5, 0.5f}, {-0.25f, 0.5f}, {0.25f, 0.5f}, {5, 0.5f}};  // three pieces under the crate
    SceneObject* ship = t.Object("Ship", {0, 3});
    auto* body = ship->AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    auto* shipRecorder = ship->AddComponent<CollisionRecorder>();
    SceneObject* hull = t.Object("Hull", {0, 3}, ship);
    // The box sits on a child without a body of its own, so it belongs to the body of the parent.
    auto* hullBox = hull->AddComponent<BoxCollider2D>();
    hullBox->size = {2, 1};
    auto* hullRecorder = hull->AddComponent<CollisionRecorder>();
    auto* floorRecorder = floor->GetSceneObject().AddComponent<CollisionRecorder>();

    t.Step(100);
    EXPECT_EQ(hullBox->GetAttachedRigidbody(), body);
    EXPECT_NEAR(PhysicsTestScene::Y(body), kRestY, kRestTolerance);
    // Three touching pieces still make one pair of colliders and hence one event. It goes to the
    // collider's own object and also to the object that has the body.
    ASSERT_EQ(shipRecorder->events.size(), 1u);
    ASSERT_EQ(hullRecorder->events.size(), 1u);
    ASSERT_EQ(floorRecorder->events.size(), 1u);
    // The other side is named after the object with the collider, not the one with the body.
    EXPECT_EQ(floorRecorder->events[0].other, "Hull");
    EXPECT_TRUE(floorRecorder->events[0].enter);
    // The floor saw the hull come down: other minus own velocity points down.
    EXPECT_LT(floorRecorder->events[0].relativeVelocity.y, 0.0f);

    t.scene.Destroy(hull);
    // The touch ends at once when the object is destroyed, but the floor hears of it only in the
    // next step. By then there is no name to give, so the event says "(destroyed)".
    EXPECT_FALSE(hullBox->IsTouching(*floor));
    t.Step();
    ASSERT_EQ(floorRecorder->events.size(), 2u);
    EXPECT_FALSE(floorRecorder->events[1].enter);
    EXPECT_EQ(floorRecorder->events[1].other, "(destroyed)");
}

TEST(Physics2DWorld, KinematicSwitchOfATouchingBodyIsNoNews) {
    PhysicsTestScene t;
    t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    Rigidbody2D* top = t.Crate("Top", {0, 5});
    auto* recorder = top->GetSceneObject().AddComponent<CollisionRecorder>();
    t.Step(150);
    // The number of events is noted and not fixed at 1, because the crates may bounce before they
    // settle. What matters is that the last event is an enter and that no more follow.
    const size_t settled = recorder->events.size();
    ASSERT_GE(settled, 1u);
    ASSERT_TRUE(recorder->events.back().enter);
    // The switch rebuilds the crate's contacts; the top crate goes on resting on it without a word.
    crate->SetKinematic(true);
    t.Step(5);
    EXPECT_EQ(recorder->events.size(), settled);
    // The lower crate is centred at 1 and the upper one stands a full unit above it.
    EXPECT_NEAR(PhysicsTestScene::Y(top), 2.0f, 0.05f);
}

TEST(Physics2DWorld, SimulatedBodyTurnsItsObject) {
    PhysicsTestScene t;
    t.world.SetGravity({0, 0});
    Rigidbody2D* wheel = t.Crate("Wheel", {2, 1});
    // With drag the wheel would slow down and not reach 90 degrees after one second at 90 degrees
    // per second.
    wheel->angularDrag = 0;
    wheel->SetAngularVelocity(90.0f);
    t.Step(50);  // one second
    EXPECT_NEAR(wheel->GetTransform().GetEulerAngles().z, 90.0f, 0.01f);
    EXPECT_EQ(wheel->GetTransform().GetPosition(), (Vector3{2, 1, 0}));
    // And turning the object turns the body.
    wheel->SetAngularVelocity(0.0f);
    wheel->GetTransform().SetEulerAngles({0, 0, 10});
    t.Step();
    EXPECT_NEAR(wheel->GetTransform().GetEulerAngles().z, 10.0f, 1e-3f);
}

TEST(Physics2DWorld, StaticColliderMovedByCodeMovesItsBody) {
    PhysicsTestScene t;
    BoxCollider2D* ground = t.Ground({0, -50});
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    // A few steps with the ground far below let the world create its bodies first, so the move is
    // one of an existing static body and not its starting place.
    t.Step(5);
    ground->GetTransform().SetPosition({0, 0, 0});
    t.Step(100);
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
}

TEST(Physics2DWorld, StaticColliderFollowsItsMovedParent) {
    PhysicsTestScene t;
    SceneObject* holder = t.Object("Holder", {0, -50});
    // Positions are given in world space here, so the child has no offset from its holder and
    // arrives at 0 together with it.
    t.Object("Ground", {0, -50}, holder)->AddComponent<BoxCollider2D>()->size = {20, 1};
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    t.Step(5);
    holder->GetTransform().SetPosition({0, 0, 0});
    t.Step(100);
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
}

TEST(Physics2DWorld, ScaledObjectScalesItsShape) {
    PhysicsTestScene t;
    t.Ground();
    SceneObject* o = t.Object("Big", {0, 4});
    // The scale doubles the radius from 0.5 to 1, and the ground's top at 0.5 plus 1 gives the
    // expected 1.5.
    o->GetTransform().SetLocalScale({2, 2, 1});
    o->AddComponent<CircleCollider2D>();
    auto* body = o->AddComponent<Rigidbody2D>();
    t.Step(150);
    EXPECT_NEAR(PhysicsTestScene::Y(body), 1.5f, kRestTolerance);
}

TEST(Physics2DWorld, RigidBodyAddedLaterTakesOverTheObjectsColliders) {
    PhysicsTestScene t;
    t.Ground();
    SceneObject* o = t.Object("Crate", {0, 3});
    o->AddComponent<BoxCollider2D>();
    t.Step(10);
    EXPECT_EQ(o->GetTransform().GetPosition().y, 3.0f);  // static so far
    // The collider existed before as static geometry. It must now move with the new body, and it
    // must not stay behind as an obstacle in its place.
    auto* body = o->AddComponent<Rigidbody2D>();
    t.Step(100);
    EXPECT_NEAR(PhysicsTestScene::Y(body), kRestY, kRestTolerance);
    // Only the component is destroyed and the object lives on, so its collider turns back into a
    // static one at the object's new position.
    t.scene.Destroy(body);
    o->GetTransform().SetPosition({0, 3, 0});
    t.Step(20);
    EXPECT_EQ(o->GetTransform().GetPosition().y, 3.0f);  // static again
}

// Shapes the world cannot use give no pieces, and stepping with them is safe.
TEST(Physics2DWorld, DegenerateShapesGiveNoPieces) {
    PhysicsTestScene t;
    std::vector<Collider2D*> shapes;
    // Keeps the collider for the check at the end and returns it with its own type, so that size,
    // radius or points can be set in the same line.
    auto add = [&](auto* c) {
        shapes.push_back(c);
        return c;
    };
    add(t.Object("ZeroBox", {0, 0})->AddComponent<BoxCollider2D>())->size = {0, 1};
    add(t.Object("ZeroCircle", {0, 0})->AddComponent<CircleCollider2D>())->radius = 0;
    add(t.Object("NegativeCircle", {0, 0})->AddComponent<CircleCollider2D>())->radius = -1;
    add(t.Object("Collinear", {0, 0})->AddComponent<PolygonCollider2D>())->points = {{0, 0}, {1, 1}, {2, 2}};
    add(t.Object("TwoCorners", {0, 0})->AddComponent<PolygonCollider2D>())->points = {{0, 0}, {1, 1}};
    add(t.Object("OnePoint", {0, 0})->AddComponent<EdgeCollider2D>())->points = {{1, 1}};
    add(t.Object("NaNOffset", {0, 0})->AddComponent<BoxCollider2D>())->offset = {NAN, 0};
    SceneObject* flat = t.Object("FlatScale", {0, 0});
    // The box has a proper size of its own; the zero scale on one axis is what makes it flat.
    flat->GetTransform().SetLocalScale({1, 0, 1});
    add(flat->AddComponent<BoxCollider2D>());
    // Close to the largest float, so computing with it, for instance squaring it for an area,
    // overflows to infinity.
    add(t.Object("Huge", {0, 0})->AddComponent<BoxCollider2D>())->size = {3e38f, 3e38f};
    add(t.Object("HugeCircle", {0, 0})->AddComponent<CircleCollider2D>())->radius = 1e30f;
    // The two objects from here on are not added to the list. They have proper shapes but a
    // hopeless position or velocity, and they are there to be stepped.
    SceneObject* far = t.Object("FarAway", {0, 0});
    far->AddComponent<BoxCollider2D>();
    far->AddComponent<Rigidbody2D>();
    far->GetTransform().SetPosition({3e38f, -3e38f, 0});
    SceneObject* lost = t.Object("NaNPosition", {0, 0});
    lost->AddComponent<BoxCollider2D>();
    lost->AddComponent<Rigidbody2D>()->SetVelocity({NAN, 1});
    lost->GetTransform().SetPosition({NAN, 0, 0});
    t.Step(5);
    for (Collider2D* c : shapes) {
        EXPECT_EQ(t.world.GetPieceCount(*c), 0) << c->GetSceneObject().GetName();
    }
    // Far-off small pieces on a body must not break its mass.
    SceneObject* ship = t.Object("Ship", {0, 0});
    ship->AddComponent<Rigidbody2D>();
    auto* speck = t.Object("Speck", {900, 0}, ship)->AddComponent<BoxCollider2D>();
    // The area is just 0.0004 while the distance from the body's centre is 900, a hard mix for a
    // calculation of mass and inertia in floats.
    speck->size = {0.02f, 0.02f};
    t.Step(5);
    EXPECT_EQ(t.world.GetPieceCount(*speck), 1);
}

TEST(Physics2DWorld, ShapeChangesRebuildThePieces) {
    PhysicsTestScene t;
    t.Ground();
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    t.Step(100);
    // The field is written directly, without telling the world, which has to notice the change by
    // itself. The box is now 3 high and reaches 1.5 below its centre, so it starts inside the
    // ground and has to be pushed up to 0.5 + 1.5 = 2.
    crate->GetSceneObject().GetComponent<BoxCollider2D>()->size = {1, 3};
    t.Step(100);
    EXPECT_NEAR(PhysicsTestScene::Y(crate), 2.0f, kRestTolerance);
}

TEST(Physics2DWorld, LookupsByKind) {
    PhysicsTestScene t;
    SceneObject* o = t.Object("Shield", {0, 0});
    auto* circle = o->AddComponent<CircleCollider2D>();
    auto* box = o->AddComponent<BoxCollider2D>();
    // Look-ups go by the order in which the colliders were added and do not skip a disabled one.
    circle->SetEnabled(false);
    EXPECT_EQ(Collider2D::GetFirst(*o), circle);
    EXPECT_EQ(Collider2D::FindByTypeName(*o, "BoxCollider2D"), box);
    EXPECT_EQ(Collider2D::FindByTypeName(*o, "CircleCollider2D"), circle);
    EXPECT_EQ(Collider2D::FindByTypeName(*o, "EdgeCollider2D"), nullptr);
    EXPECT_STREQ(box->GetTypeName(), "BoxCollider2D");
    EXPECT_STREQ(t.Object("E", {0, 0})->AddComponent<EdgeCollider2D>()->GetTypeName(), "EdgeCollider2D");
    EXPECT_STREQ(t.Object("P", {0, 0})->AddComponent<PolygonCollider2D>()->GetTypeName(), "PolygonCollider2D");
    EXPECT_EQ(Collider2D::GetFirst(*t.Object("Empty", {0, 0})), nullptr);
}

TEST(Physics2DWorld, SurvivorsOfASceneLoadCollideInTheNextScene) {
    PhysicsTestScene t;
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    crate->GetSceneObject().SetSurvivesSceneLoads(true);
    // Far too low to be reached, so the crate is still falling when the scenes change and can be
    // stopped only by the new ground.
    t.Ground({0, -100});
    t.Step(5);
    auto next = std::make_unique<Scene>(t.engine, "Next");
    auto* ground = next->CreateObject("Ground")->AddComponent<BoxCollider2D>();
    ground->size = {20, 1};
    Scene& scene = t.engine.SetScene(std::move(next));
    // A scene has a physics world of its own, so the steps after the change must go to that of the
    // new scene.
    auto& world = scene.GetSystem<Physics2DWorld>();
    for (int i = 0; i < 150; ++i) {
        world.FixedStep(PhysicsTestScene::kStep);
    }
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
    EXPECT_TRUE(ground->IsTouching(*crate->GetSceneObject().GetComponent<Collider2D>()));
}

// A collider kind the world has never heard of: the world works from the shape alone.
class WedgeCollider2D : public Collider2D {
public:
    const char* GetTypeName() const override { return "WedgeCollider2D"; }
    void GetShape(Shape2D& out) const override {
        // The triangle is 20 wide at its base and has its top corner 0.5 above the centre, right
        // in the middle.
        out.kind = Shape2D::Kind::Polygon;
        out.points.assign({{-10, -0.5f}, {10, -0.5f}, {0, 0.5f}});
    }
};

TEST(Physics2DWorld, SurvivorsOfAnyColliderKindCollideInTheNextScene) {
    PhysicsTestScene t;
    SceneObject* floor = t.Object("Floor", {0, -100});
    floor->SetSurvivesSceneLoads(true);
    auto* wedge = floor->AddComponent<WedgeCollider2D>();
    t.Step(5);
    auto next = std::make_unique<Scene>(t.engine, "Next");
    SceneObject* crate = next->CreateObject("Crate");
    // The wedge's top corner is at -100 + 0.5 = -99.5, so the crate falls from -97 and comes to
    // rest with its centre at -99.
    crate->GetTransform().SetPosition({0, -97, 0});
    crate->AddComponent<BoxCollider2D>();
    Rigidbody2D* body = crate->AddComponent<Rigidbody2D>();
    Scene& scene = t.engine.SetScene(std::move(next));
    auto& world = scene.GetSystem<Physics2DWorld>();
    for (int i = 0; i < 150; ++i) {
        world.FixedStep(PhysicsTestScene::kStep);
    }
    EXPECT_NEAR(PhysicsTestScene::Y(body), -99.0f, kRestTolerance);  // on the wedge's top corner
    EXPECT_TRUE(wedge->IsTouching(*crate->GetComponent<BoxCollider2D>()));
    // A triangle is convex already and must not be cut.
    EXPECT_EQ(world.GetPieceCount(*wedge), 1);
}

// Objects that come over into a scene that has no 2D physics yet join its world once it is made.
TEST(Physics2DWorld, SurvivorsJoinAWorldMadeAfterTheirArrival) {
    PhysicsTestScene t;
    Rigidbody2D* crate = t.Crate("Crate", {0, 3});
    crate->GetSceneObject().SetSurvivesSceneLoads(true);
    t.Step(5);
    Scene& scene = t.engine.SetScene(std::make_unique<Scene>(t.engine, "Next"));
    EXPECT_EQ(scene.FindSystem<Physics2DWorld>(), nullptr);
    // Added while the scene has no physics world yet, so this collider waits for it just as the
    // surviving crate does.
    BoxCollider2D* ground = scene.CreateObject("Ground")->AddComponent<BoxCollider2D>();
    ground->size = {20, 1};
    // Creates the world, which has to pick up what is in the scene by then: the crate that came
    // over and the new ground. These are the two bodies counted at the end.
    auto& world = scene.GetSystem<Physics2DWorld>();
    for (int i = 0; i < 150; ++i) {
        world.FixedStep(PhysicsTestScene::kStep);
    }
    EXPECT_NEAR(PhysicsTestScene::Y(crate), kRestY, kRestTolerance);
    EXPECT_EQ(world.GetBodyCount(), 2);
}

TEST(Physics2DWorld, SameStepsGiveTheSameState) {
    // Builds a new scene on each call, so the two runs share nothing but the order of their steps.
    auto run = [] {
        PhysicsTestScene t;
        t.Ground();
        std::vector<Rigidbody2D*> crates;
        for (int i = 0; i < 20; ++i) {
            // The columns are 0.7 apart while the crates are 1 wide, so neighbours overlap
            // sideways and knock against each other as they fall. That gives many contacts, whose
            // order could change the outcome.
            crates.push_back(t.Crate("C", {static_cast<float>(i % 5) * 0.7f - 1.4f, 2.0f + static_cast<float>(i)}));
        }
        t.Step(200);
        std::vector<float> state;
        for (auto* c : crates) {
            const Vector3 p = c->GetTransform().GetPosition();
            state.insert(state.end(), {p.x, p.y, c->GetTransform().GetEulerAngles().z});
        }
        return state;
    };
    // Compared bit for bit without a tolerance: even a different order of additions in the solver
    // would show up here.
    EXPECT_EQ(run(), run());
}

} // namespace
