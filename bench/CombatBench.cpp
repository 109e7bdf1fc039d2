// Cost of a physics step with 1,000 live bullets (trigger circles on the enemy-shot layer, moved by code
// every step, as a bullet pattern moves them) against one player sensor, through the engine's world beside
// the physics library's own step on the same bodies: a sensor body of its own per bullet, the same filter
// bits, the same moves. Both sides run the same steps in alternating blocks, so that a load from elsewhere
// on the machine falls on both alike. The reported time is the engine's per step (moves included); `box2d_ms`
// is the library's, `ratio` the engine's over the library's; `enters` counts the overlaps each side saw
// begin (the two must agree).

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "BenchSupport.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBullets = 1000;
constexpr int kColumns = 40;
constexpr float kField = 10.0f;      // bullets fly in [-kField, kField] on both axes, wrapping at the bottom
constexpr float kFall = 0.05f;       // world units per step
constexpr float kBulletRadius = 0.1f;
constexpr float kSensorRadius = 0.5f;
constexpr int kWarmSteps = 30;
constexpr int kBlockSteps = 20;
constexpr int kBlocks = 10;

struct Bullets {
    std::vector<float> x, y;
    Bullets() {
        for (int i = 0; i < kBullets; ++i) {
            x.push_back(-kField + (2 * kField) * static_cast<float>(i % kColumns) / kColumns + 0.013f * (i % 7));
            y.push_back(-kField + (2 * kField) * static_cast<float>(i / kColumns) / (kBullets / kColumns));
        }
    }
    void Move() {
        for (float& v : y) {
            v -= kFall;
            if (v < -kField) {
                v += 2 * kField;
            }
        }
    }
};

platform::CollisionLayers ShmupLayers() {
    platform::CollisionLayers layers;
    const int32_t player = layers.Add("player");
    const int32_t enemyShot = layers.Add("enemyShot");
    layers.ClearMatrix(true);
    layers.SetMeet(player, enemyShot, true);
    return layers;
}

class EnterCounter : public platform::Behaviour {
public:
    int64_t enters = 0;
    void OnTriggerEnter2D(const platform::Collision2D&) override { ++enters; }
};

struct EngineSide {
    platform::Engine engine;
    platform::Physics2DWorld* world = nullptr;
    std::vector<platform::Transform*> bullets;
    EnterCounter* counter = nullptr;
    Bullets motion;

    EngineSide() {
        platform::Scene& scene = engine.GetScene();
        world = &scene.GetSystem<platform::Physics2DWorld>();
        world->SetGravity({0, 0});
        world->SetLayers(ShmupLayers());
        platform::SceneObject* ship = scene.CreateObject("Ship");
        ship->AddComponent<platform::Rigidbody2D>()->SetKinematic(true);
        auto* sensor = ship->AddComponent<platform::CircleCollider2D>();
        sensor->radius = kSensorRadius;
        sensor->isTrigger = true;
        sensor->layer = "player";
        counter = ship->AddComponent<EnterCounter>();
        for (int i = 0; i < kBullets; ++i) {
            platform::SceneObject* o = scene.CreateObject("Bullet");
            o->GetTransform().SetPosition({motion.x[i], motion.y[i], 0});
            auto* c = o->AddComponent<platform::CircleCollider2D>();
            c->radius = kBulletRadius;
            c->isTrigger = true;
            c->layer = "enemyShot";
            bullets.push_back(&o->GetTransform());
        }
        engine.RunFrame();  // starts the behaviours
    }
    void Step() {
        motion.Move();
        for (int i = 0; i < kBullets; ++i) {
            bullets[static_cast<size_t>(i)]->SetPosition({motion.x[i], motion.y[i], 0});
        }
        world->FixedStep(kStep);
    }
};

struct BareSide : b2ContactListener {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bullets;
    int64_t enters = 0;
    Bullets motion;

    void BeginContact(b2Contact*) override { ++enters; }

    BareSide() {
        world.SetContactListener(this);
        const platform::CollisionLayers layers = ShmupLayers();
        b2BodyDef shipDef;
        shipDef.type = b2_kinematicBody;
        b2Body* ship = world.CreateBody(&shipDef);
        b2CircleShape circle;
        circle.m_radius = kSensorRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 0;
        fixture.isSensor = true;
        fixture.filter.categoryBits = layers.GetCategoryBits(1);
        fixture.filter.maskBits = layers.GetMaskBits(1);
        ship->CreateFixture(&fixture);
        circle.m_radius = kBulletRadius;
        fixture.filter.categoryBits = layers.GetCategoryBits(2);
        fixture.filter.maskBits = layers.GetMaskBits(2);
        for (int i = 0; i < kBullets; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.fixedRotation = true;
            def.allowSleep = false;
            def.position.Set(motion.x[i], motion.y[i]);
            b2Body* body = world.CreateBody(&def);
            body->CreateFixture(&fixture);
            bullets.push_back(body);
        }
        world.Step(kStep, platform::Physics2DWorld::kVelocityIterations, platform::Physics2DWorld::kPositionIterations);
    }
    void Step() {
        motion.Move();
        for (int i = 0; i < kBullets; ++i) {
            bullets[static_cast<size_t>(i)]->SetTransform(b2Vec2(motion.x[i], motion.y[i]), 0);
        }
        world.Step(kStep, platform::Physics2DWorld::kVelocityIterations, platform::Physics2DWorld::kPositionIterations);
    }
};

void BM_BulletsAgainstPlayerSensor(benchmark::State& state) {
    double engineSeconds = 0;
    double bareSeconds = 0;
    int64_t steps = 0;
    int64_t engineEnters = 0;
    int64_t bareEnters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineSide engine;
        BareSide bare;
        for (int i = 0; i < kWarmSteps; ++i) {
            engine.Step();
            bare.Step();
        }
        engine.counter->enters = 0;
        bare.enters = 0;
        double e = 0;
        for (int b = 0; b < kBlocks; ++b) {
            e += benchsupport::TimeBlock(kBlockSteps, [&] { engine.Step(); });
            bareSeconds += benchsupport::TimeBlock(kBlockSteps, [&] { bare.Step(); });
        }
        engineSeconds += e;
        steps += static_cast<int64_t>(kBlocks) * kBlockSteps;
        engineEnters += engine.counter->enters;
        bareEnters += bare.enters;
        state.SetIterationTime(e);
        state.ResumeTiming();
    }
    const double perStep = 1000.0 / static_cast<double>(steps);
    state.counters["engine_ms"] = engineSeconds * perStep;
    state.counters["box2d_ms"] = bareSeconds * perStep;
    state.counters["ratio"] = engineSeconds / bareSeconds;
    state.counters["enters"] = static_cast<double>(engineEnters);
    state.counters["box2d_enters"] = static_cast<double>(bareEnters);
}

BENCHMARK(BM_BulletsAgainstPlayerSensor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
