// Cost of a 2D physics step through the engine's world (transform sync, collider upkeep, notifications)
// beside the physics library's own step on the same layout.
//   Bouncing: no gravity, elastic bodies flying around a closed arena, at 1,000, 5,000 and 20,000 bodies (a
//             steady load; the figure the adapter's cost is judged by).
//   Pile:     1,000 bodies dropped onto a floor inside a closed arena, measured once most of them touch. A
//             pile is chaotic (a rounding difference sends it another way), so it is averaged over jittered
//             layouts and only shown, not judged by; larger piles take minutes to settle.
//
// Each iteration builds one jittered layout twice, once in the engine and once in the bare library, warms
// both up by the same number of steps and then times the same stretch of steps on both, in alternating
// blocks so that a load from elsewhere on the machine falls on both sides alike. The reported time is the
// engine's per step; `box2d_ms` is the library's per step and `ratio` the engine's time over the library's,
// summed over every iteration. The iteration count is fixed, so both sides always run the same steps.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kLayouts = 3;    // iterations: one jittered layout each
constexpr int kBlockSteps = 10;  // steps per timed block, alternating between the two sides

struct Spawn {
    float x, y, vx, vy;
    bool circle;
};

struct Layout {
    float arena = 0;  // side of the closed arena; the density of bodies is the same at every size
    std::vector<Spawn> bodies;
};

Layout MakeLayout(int count, bool pile, uint32_t seed) {
    const float grow = std::sqrt(static_cast<float>(count) / 5000.0f);
    Layout out;
    out.arena = 140.0f * grow;
    std::mt19937 rng(12345u + seed);
    std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
    std::uniform_real_distribution<float> jitter(-0.15f, 0.15f);
    const int columns = static_cast<int>(std::lround((pile ? 100.0f : 70.0f) * grow));
    const float spacing = pile ? 1.3f : 1.9f;
    for (int i = 0; i < count; ++i) {
        const float x = -out.arena / 2 + 2.0f + static_cast<float>(i % columns) * spacing + jitter(rng);
        const float y = 2.0f + static_cast<float>(i / columns) * spacing + jitter(rng);
        const float vx = pile ? 0.0f : speed(rng);
        const float vy = pile ? 0.0f : speed(rng);
        out.bodies.push_back({x, y, vx, vy, i % 2 == 0});
    }
    return out;
}

std::vector<b2Vec2> ArenaOutline(float side) {
    return {{-side / 2, side}, {-side / 2, 0}, {side / 2, 0}, {side / 2, side}, {-side / 2, side}};
}

struct EngineSide {
    platform::Engine engine;
    platform::Physics2DWorld* world = nullptr;

    EngineSide(const Layout& layout, bool pile) {
        platform::Scene& scene = engine.GetScene();
        world = &scene.GetSystem<platform::Physics2DWorld>();
        world->SetGravity(pile ? platform::Vector2{0, -9.81f} : platform::Vector2{0, 0});
        auto* arena = scene.CreateObject("Arena")->AddComponent<platform::EdgeCollider2D>();
        arena->points.clear();
        for (const b2Vec2& p : ArenaOutline(layout.arena)) {
            arena->points.push_back({p.x, p.y});
        }
        for (const Spawn& s : layout.bodies) {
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
    }
    void Step() { world->FixedStep(kStep); }
};

// The same world built straight on the library, in the order and form the engine's world builds it (all
// bodies, then the arena's static body, then each body's piece with its mass set from the piece), so that
// both sides run the very same simulation and only the engine's upkeep differs.
struct LibrarySide {
    b2World world{b2Vec2(0, 0)};

    LibrarySide(const Layout& layout, bool pile) {
        world.SetGravity(pile ? b2Vec2(0, -9.81f) : b2Vec2(0, 0));
        std::vector<b2Body*> bodies;
        for (const Spawn& s : layout.bodies) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(s.x, s.y);
            def.linearVelocity.Set(s.vx, s.vy);
            bodies.push_back(world.CreateBody(&def));
        }
        b2BodyDef arenaDef;
        b2Body* arena = world.CreateBody(&arenaDef);
        const std::vector<b2Vec2> outline = ArenaOutline(layout.arena);
        for (size_t i = 0; i + 1 < outline.size(); ++i) {
            b2EdgeShape edge;
            edge.SetTwoSided(outline[i], outline[i + 1]);
            b2FixtureDef fd;
            fd.shape = &edge;
            fd.friction = 0.4f;
            arena->CreateFixture(&fd);
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            b2CircleShape circle;
            circle.m_radius = 0.25f;
            const b2Vec2 corners[4] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
            b2PolygonShape box;
            box.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = layout.bodies[i].circle ? static_cast<const b2Shape*>(&circle) : &box;
            fd.restitution = pile ? 0.0f : 1.0f;
            fd.friction = pile ? 0.4f : 0.0f;
            bodies[i]->CreateFixture(&fd);
            b2MassData mass;
            fd.shape->ComputeMass(&mass, 1.0f);
            bodies[i]->SetMassData(&mass);
        }
    }
    void Step() {
        world.Step(kStep, platform::Physics2DWorld::kVelocityIterations, platform::Physics2DWorld::kPositionIterations);
    }
};

void Physics2DStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool pile = state.range(1) == 1;
    const int warmUpSteps = pile ? 200 : 50;
    const int measuredSteps = pile ? 40 : 60;
    double engineSeconds = 0;
    double librarySeconds = 0;
    uint32_t seed = 0;
    for (auto _ : state) {
        const Layout layout = MakeLayout(count, pile, seed++);
        auto engine = std::make_unique<EngineSide>(layout, pile);
        auto library = std::make_unique<LibrarySide>(layout, pile);
        for (int i = 0; i < warmUpSteps; ++i) {
            engine->Step();
            library->Step();
        }
        double e = 0;
        double l = 0;
        for (int done = 0; done < measuredSteps; done += kBlockSteps) {
            e += benchsupport::TimeBlock(kBlockSteps, [&] { engine->Step(); });
            l += benchsupport::TimeBlock(kBlockSteps, [&] { library->Step(); });
        }
        engineSeconds += e;
        librarySeconds += l;
        state.SetIterationTime(e / measuredSteps);
        state.counters["bodies"] = static_cast<double>(engine->world->GetBodyCount());
    }
    const double steps = static_cast<double>(state.iterations()) * measuredSteps;
    state.counters["box2d_ms"] = librarySeconds / steps * 1e3;
    state.counters["ratio"] = engineSeconds / librarySeconds;
}

} // namespace

BENCHMARK(Physics2DStep)
    ->ArgNames({"bodies", "pile"})
    ->Args({1000, 0})
    ->Args({5000, 0})
    ->Args({20000, 0})
    ->Args({1000, 1})
    ->Iterations(kLayouts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
