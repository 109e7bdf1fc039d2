// Cost of one 2D physics step with 5,000 bodies, through the engine's world (transform sync, collider
// upkeep, notifications) beside the physics library's own step on the same layout.
//   Bouncing: no gravity, elastic bodies flying around a closed arena (a steady load).
//   Pile:     bodies dropped onto a floor inside walls, measured once most of them touch.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr int kBodies = 5000;
constexpr float kStep = 0.02f;
constexpr float kArena = 140.0f;  // side of the closed arena
constexpr int kWarmUpSteps = 50;

struct Spawn {
    float x, y, vx, vy;
    bool circle;
};

std::vector<Spawn> Layout(bool pile) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
    std::vector<Spawn> out;
    const int columns = pile ? 100 : 70;
    for (int i = 0; i < kBodies; ++i) {
        const float x = -kArena / 2 + 2.0f + static_cast<float>(i % columns) * (pile ? 1.3f : 1.9f);
        const float y = 2.0f + static_cast<float>(i / columns) * (pile ? 1.3f : 1.9f);
        out.push_back({x, y, pile ? 0.0f : speed(rng), pile ? 0.0f : speed(rng), i % 2 == 0});
    }
    return out;
}

const std::vector<b2Vec2>& ArenaOutline() {
    static const std::vector<b2Vec2> outline{
        {-kArena / 2, kArena}, {-kArena / 2, 0}, {kArena / 2, 0}, {kArena / 2, kArena}, {-kArena / 2, kArena}};
    return outline;
}

void EngineStep(benchmark::State& state) {
    const bool pile = state.range(0) == 1;
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    auto& world = scene.GetSystem<platform::Physics2DWorld>();
    world.SetGravity(pile ? platform::Vector2{0, -9.81f} : platform::Vector2{0, 0});
    auto* arena = scene.CreateObject("Arena")->AddComponent<platform::EdgeCollider2D>();
    arena->points.clear();
    for (const b2Vec2& p : ArenaOutline()) {
        arena->points.push_back({p.x, p.y});
    }
    for (const Spawn& s : Layout(pile)) {
        platform::SceneObject* o = scene.CreateObject("Body");
        o->GetTransform().SetPosition({s.x, s.y, 0});
        platform::Collider2D* c = nullptr;
        if (s.circle) {
            auto* circle = o->AddComponent<platform::CircleCollider2D>();
            circle->radius = 0.25f;
            c = circle;
        } else {
            auto* box = o->AddComponent<platform::BoxCollider2D>();
            box->size = {0.5f, 0.5f};
            c = box;
        }
        c->bounciness = pile ? 0.0f : 1.0f;
        c->friction = pile ? 0.4f : 0.0f;
        auto* body = o->AddComponent<platform::Rigidbody2D>();
        body->angularDrag = 0.0f;
        body->SetVelocity({s.vx, s.vy});
    }
    for (int i = 0; i < (pile ? 4 * kWarmUpSteps : kWarmUpSteps); ++i) {
        world.FixedStep(kStep);
    }
    for (auto _ : state) {
        world.FixedStep(kStep);
    }
    state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}

void LibraryStepOnly(benchmark::State& state) {
    const bool pile = state.range(0) == 1;
    b2World world(pile ? b2Vec2(0, -9.81f) : b2Vec2(0, 0));
    b2BodyDef arenaDef;
    b2Body* arena = world.CreateBody(&arenaDef);
    const auto& outline = ArenaOutline();
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(outline[i], outline[i + 1]);
        b2FixtureDef fd;
        fd.shape = &edge;
        arena->CreateFixture(&fd);
    }
    for (const Spawn& s : Layout(pile)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.x, s.y);
        def.linearVelocity.Set(s.vx, s.vy);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<const b2Shape*>(&circle) : &box;
        fd.density = 1.0f;
        fd.restitution = pile ? 0.0f : 1.0f;
        fd.friction = pile ? 0.4f : 0.0f;
        body->CreateFixture(&fd);
    }
    for (int i = 0; i < (pile ? 4 * kWarmUpSteps : kWarmUpSteps); ++i) {
        world.Step(kStep, platform::Physics2DWorld::kVelocityIterations, platform::Physics2DWorld::kPositionIterations);
    }
    for (auto _ : state) {
        world.Step(kStep, platform::Physics2DWorld::kVelocityIterations, platform::Physics2DWorld::kPositionIterations);
    }
    state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}

} // namespace

BENCHMARK(EngineStep)->ArgName("pile")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryStepOnly)->ArgName("pile")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
