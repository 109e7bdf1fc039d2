/*
 * Builds a physics scene in code and advances it by hand. A test creates objects, adds a recorder
 * where it needs one, calls Step, then reads positions or recorded events. Step drives the 2D
 * world directly instead of running engine frames.
 */
#pragma once
// A small world for the 2D physics tests: an engine with an empty running scene, object helpers and a
// behaviour that records the collision notifications it receives.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace testsupport {

class CollisionRecorder : public platform::Behaviour {
public:
    struct Event {
        bool enter;
        std::string other;  // "(destroyed)" when the other collider was gone
        platform::Vector2 relativeVelocity;
    };
    // Kept in order of arrival, with enters and exits mixed; nothing clears the list between
    // steps.
    std::vector<Event> events;
    bool kinematicOnEnter = false;

    void OnCollisionEnter2D(const platform::Collision2D& c) override {
        events.push_back({true, Name(c), c.relativeVelocity});
        // The event is stored before the body changes, and a collision may carry no rigid body,
        // hence the null check.
        if (kinematicOnEnter && c.rigidbody) {
            c.rigidbody->SetKinematic(true);
        }
    }
    // Exits store a value-initialised velocity, so read relativeVelocity only on enter events.
    void OnCollisionExit2D(const platform::Collision2D& c) override { events.push_back({false, Name(c), {}}); }

    int Count(bool enter) const {
        int n = 0;
        for (const auto& e : events) {
            // The comparison adds 0 or 1: after enter, exit, enter, Count(true) is 2 and
            // Count(false) is 1.
            n += e.enter == enter;
        }
        return n;
    }

private:
    // Copies the name during the callback, so an event stays readable after the other object is
    // destroyed.
    static std::string Name(const platform::Collision2D& c) {
        return c.otherObject ? c.otherObject->GetName() : std::string("(destroyed)");
    }
};

class PhysicsTestScene {
public:
    static constexpr float kStep = 0.02f;

    // Must stay declared before scene and world, which are references initialised from it in that
    // order.
    platform::Engine engine;
    platform::Scene& scene = engine.GetScene();
    platform::Physics2DWorld& world = scene.GetSystem<platform::Physics2DWorld>();

    platform::SceneObject* Object(const std::string& name, platform::Vector2 position,
                                  platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = scene.CreateObject(name, parent);
        o->GetTransform().SetPosition({position.x, position.y, 0.0f});
        return o;
    }
    /// A static box (no rigid body).
    platform::BoxCollider2D* Ground(platform::Vector2 position = {0, 0}, platform::Vector2 size = {20, 1}) {
        // Every ground gets the same name, so recorded events cannot tell two of them apart.
        auto* box = Object("Ground", position)->AddComponent<platform::BoxCollider2D>();
        box->size = size;
        return box;
    }
    /// A dynamic unit box.
    platform::Rigidbody2D* Crate(const std::string& name, platform::Vector2 position) {
        platform::SceneObject* o = Object(name, position);
        o->AddComponent<platform::BoxCollider2D>();
        return o->AddComponent<platform::Rigidbody2D>();
    }
    // Simulated time is steps times kStep: Step(50) advances 1 second.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.FixedStep(kStep);
        }
    }
    static float Y(const platform::Component* c) { return c->GetTransform().GetPosition().y; }
    static float X(const platform::Component* c) { return c->GetTransform().GetPosition().x; }
};

} // namespace testsupport
