/*
 * Describes the 2D physics components to the registry and checks the values that scene files give
 * them. RegisterPhysics2DTypes is the entry: it hands over fields, properties and callbacks, and
 * the callbacks do their work later, on loaded data. A collider's callback runs the shared
 * CheckCollider and then a check of its own shape. The scene setting fills the gravity and layers
 * of Physics2DWorld, and CheckLayerName looks names up there, so the setting must be loaded before
 * the colliders. Problems go to LoadContext with a pointer to the value, and checking mostly
 * continues, so one load can report several.
 */
#include "platform/physics/Physics2DTypes.h"

#include <cmath>

#include "platform/data/Registry.h"
#include "platform/math/NearestName.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ContactEventBehaviour2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Declared ahead because the list and matrix readers below need it, while its body stands after
// CheckLayerName.
void CheckLayerIn(const std::string& name, const CollisionLayers& layers, LoadContext& ctx, const std::string& pointer);

bool FiniteVector(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Reads a list of layer names into `out`; false (reported) when it is not one.
bool ReadLayerList(const json& j, const CollisionLayers& layers, std::vector<int32_t>& out, LoadContext& ctx,
                   const std::string& pointer) {
    if (!j.is_array()) {
        ctx.Error(pointer, "expected an array of layer names, got " + DescribeJsonType(j));
        return false;
    }
    bool ok = true;
    // A bad entry is reported under its own index and skipped, so the valid names around it still
    // reach `out` even when the result is false.
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string ip = LoadContext::Child(pointer, i);
        if (!j[i].is_string()) {
            ctx.Error(ip, "expected a layer name, got " + DescribeJsonType(j[i]));
            ok = false;
            continue;
        }
        const std::string name = j[i].get<std::string>();
        const int32_t index = layers.Find(name);
        if (index < 0) {
            // The lookup has already failed, so this call serves to report the name together with
            // a hint.
            CheckLayerIn(name, layers, ctx, ip);
            ok = false;
            continue;
        }
        out.push_back(index);
    }
    return ok;
}

// "layers" first (the matrix names them), then "collide"; a layer not named in "collide" meets none but
// "default", which meets every layer unless "collide" has a row of its own for it.
void LoadLayers(const json& j, CollisionLayers& layers, LoadContext& ctx, const std::string& pointer) {
    // Names are added before "collide" is read, since its keys and lists are resolved with Find
    // and a layer not yet added would be reported as unknown.
    if (j.contains("layers")) {
        const std::string lp = LoadContext::Child(pointer, "layers");
        const json& list = j["layers"];
        if (!list.is_array()) {
            ctx.Error(lp, "expected an array of layer names, got " + DescribeJsonType(list));
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string ip = LoadContext::Child(lp, i);
                // The type test has to come first: get<std::string>() throws on a value that is
                // not a string.
                if (!list[i].is_string() || list[i].get<std::string>().empty()) {
                    ctx.Error(ip, "expected a layer name, got " +
                                      (list[i].is_string() ? std::string("an empty string") : DescribeJsonType(list[i])));
                    continue;
                }
                const std::string name = list[i].get<std::string>();
                // "default" is exempt from the duplicate test, so a file may list it without an
                // error. For other names a second mention is reported and Add is not called again.
                if (name != CollisionLayers::kDefaultName && layers.Find(name) >= 0) {
                    ctx.Error(ip, "layer \"" + name + "\" is listed twice");
                } else if (layers.Add(name) < 0) {
                    ctx.Error(ip, "at most " + std::to_string(CollisionLayers::kMaxLayers) +
                                      " layers (\"default\" included)");
                }
            }
        }
    }
    if (j.contains("collide")) {
        const std::string cp = LoadContext::Child(pointer, "collide");
        const json& matrix = j["collide"];
        if (!matrix.is_object()) {
            ctx.Error(cp, "expected {\"layer\": [layers it meets], ...}, got " + DescribeJsonType(matrix));
            return;
        }
        // Runs once, before the rows, so that it can't wipe pairs that a row has set. The argument
        // is true when "collide" has no row for "default". Without a "collide" key this is never
        // reached and the matrix keeps its initial state.
        layers.ClearMatrix(!matrix.contains(CollisionLayers::kDefaultName));
        for (const auto& [key, value] : matrix.items()) {
            const std::string kp = LoadContext::Child(cp, key);
            const int32_t row = layers.Find(key);
            if (row < 0) {
                CheckLayerIn(key, layers, ctx, kp);
            }
            std::vector<int32_t> met;
            // The result is not needed: errors are already reported, and the names that did
            // resolve still count for this row.
            ReadLayerList(value, layers, met, ctx, kp);
            for (int32_t other : met) {
                layers.SetMeet(row, other, true);
            }
        }
    }
}

void LoadPhysicsSetting(const json& j, Scene& scene, LoadContext& ctx, const std::string& pointer) {
    if (!j.is_object()) {
        ctx.Error(pointer, "expected {\"gravity\": [x, y]}, got " + DescribeJsonType(j));
        return;
    }
    // Fetched before the keys are looked at, so even an empty "physics2d" object asks the scene
    // for its physics world.
    Physics2DWorld& world = scene.GetSystem<Physics2DWorld>();
    for (const auto& [key, value] : j.items()) {
        const std::string kp = LoadContext::Child(pointer, key);
        // Both keys are left for the single LoadLayers call after the loop, because they must be
        // read in a fixed order whatever order the file has them in.
        if (key == "layers" || key == "collide") {
            continue;
        }
        if (key != "gravity") {
            ctx.Error(kp, UnknownKeyText("physics2d", key, {"gravity", "layers", "collide"}));
            continue;
        }
        float g[2];
        // A gravity that can't be read leaves the world's present value alone, and the loop goes
        // on to the other keys.
        if (!ReadFloats(value, g, 2, ctx, kp)) {
            continue;
        }
        if (!std::isfinite(g[0]) || !std::isfinite(g[1])) {
            ctx.Error(kp, "gravity must be finite");
            continue;
        }
        world.SetGravity({g[0], g[1]});
    }
    if (j.contains("layers") || j.contains("collide")) {
        // Starts from a fresh set, so the setting replaces the world's layers instead of adding to
        // them. With "collide" alone, only the layers of a new CollisionLayers can be named. What
        // was readable is applied even after errors.
        CollisionLayers layers;
        LoadLayers(j, layers, ctx, pointer);
        world.SetLayers(layers);
    }
}

// Checks shared by every collider kind, after its fields were read.
void CheckCollider(const Collider2D& c, LoadContext& ctx, const std::string& p) {
    if (!FiniteVector(c.offset)) {
        ctx.Error(LoadContext::Child(p, "offset"), "must be finite");
    }
    // Written as !(x >= 0) because comparisons with NaN are false, so NaN is caught along with
    // negatives; infinity passes that half and is caught by isfinite. The same form is used for
    // the other limits in these checks.
    if (!(c.density >= 0) || !std::isfinite(c.density)) {
        ctx.Error(LoadContext::Child(p, "density"), "must be 0 or more");
    }
    if (!(c.friction >= 0) || !std::isfinite(c.friction)) {
        ctx.Error(LoadContext::Child(p, "friction"), "must be 0 or more");
    }
    if (!(c.bounciness >= 0) || !std::isfinite(c.bounciness)) {
        ctx.Error(LoadContext::Child(p, "bounciness"), "must be 0 or more");
    }
    CheckLayerName(c.layer, ctx, LoadContext::Child(p, "layer"));
}

void CheckPoints(const std::vector<Vector2>& points, size_t minimum, LoadContext& ctx, const std::string& p) {
    // Too few points does not end the check, so a short list with a non-finite point gets both
    // errors.
    if (points.size() < minimum) {
        ctx.Error(p, "needs at least " + std::to_string(minimum) + " points, got " + std::to_string(points.size()));
    }
    for (size_t i = 0; i < points.size(); ++i) {
        if (!FiniteVector(points[i])) {
            ctx.Error(LoadContext::Child(p, i), "must be finite");
        }
    }
}

// Starts the registration shared by the collider types and returns the builder, so that the caller
// can add the shape's own fields before the common ones.
template <class T>
TypeBuilder<T> ColliderType(Registry& registry, const char* name, const char* description) {
    TypeBuilder<T> b = RegisterComponent<T>(registry, name);
    b.Category("Physics 2D").Description(description);
    return b;
}

// Checks a collider of kind T after its fields were read: the shared checks, then `extra`.
template <class T, class Extra>
void CheckAfterLoad(TypeBuilder<T>& b, Extra extra) {
    // `extra` is captured by value because the callback outlives this call. The cast relies on the
    // registry passing an object of the type that `b` describes. Assigning customLoad replaces a
    // callback set earlier, so both checks have to live in this one.
    b.Info().customLoad = [extra](const json&, void* obj, LoadContext& ctx, const std::string& p) {
        const T& c = *static_cast<const T*>(obj);
        CheckCollider(c, ctx, p);
        extra(c, ctx, p);
    };
}

// The member pointers name Collider2D, so one table serves every T derived from it, and a new
// common field needs adding here only.
template <class T>
void CommonColliderFields(TypeBuilder<T>& b) {
    b.Field("offset", &Collider2D::offset, "Shape offset in the object's local space.")
        .Unit("local units")
        .Field("density", &Collider2D::density, "Mass per square world unit (below 0.0001 counts as 0).")
        .Unit("mass per square world unit")
        .Field("friction", &Collider2D::friction, "Friction coefficient, 0 or more.")
        .Field("bounciness", &Collider2D::bounciness, "Restitution: 0 does not bounce, 1 bounces back fully.")
        .Field("isTrigger", &Collider2D::isTrigger, "Reports overlaps (trigger hooks) and pushes nothing.")
        .Field("layer", &Collider2D::layer, "Collision layer, one of physics2d.layers (or \"default\").");
}

// CollisionEvents2D and TriggerEvents2D: the same fields for a touch or an overlap.
template <class T>
void ContactEventsType(Registry& registry, const char* name, const std::string& what, const char* description) {
    auto b = RegisterComponent<T>(registry, name);
    b.Category("Physics 2D")
        .Description(description)
        .Field("enterEvent", &T::enterEvent, "Sent when a " + what + " begins; empty: none.")
        .Field("exitEvent", &T::exitEvent, "Sent when a " + what + " ends; empty: none.")
        .Field("otherTag", &T::otherTag, "Only with objects of this tag; empty: any.")
        .Field("target", &T::target, "The state machine told; none: every machine on this object.")
        .Field("otherVariable", &T::otherVariable,
               "Object variable of the machine told that receives the other object; empty: none.");
    b.Info().customLoad = [](const json&, void* obj, LoadContext& ctx, const std::string& p) {
        const T& c = *static_cast<const T*>(obj);
        // Without a variable name there is nothing to look up, so no deferred work is queued.
        if (c.otherVariable.empty()) {
            return;
        }
        // After the target reference is resolved (deferred work runs in order).
        ctx.Defer([&c, &ctx, p] {
            // `c` and `ctx` are held by reference, so both must still exist when the deferred work
            // runs; the pointer text is copied. Each machine told is checked by itself, so two
            // machines lacking the variable give two errors.
            for (const StateMachine* m : c.MachinesTold()) {
                const Variable* v = m->GetVariables().Find(c.otherVariable);
                // Either object kind can receive the other object. A variable of the right name
                // but another kind is reported just like a missing one.
                if (!v || (v->GetKind() != VariableKind::Object && v->GetKind() != VariableKind::SceneObject)) {
                    ctx.Error(LoadContext::Child(p, "otherVariable"),
                              "state machine \"" + m->name + "\" has no object variable \"" + c.otherVariable + "\"");
                }
            }
        });
    };
}

} // namespace

void CheckLayerName(const std::string& name, LoadContext& ctx, const std::string& pointer) {
    // A prefab checked apart from its scene takes that scene's layers.
    const LoadContext* layersFrom = ctx.GetLookupContext() ? ctx.GetLookupContext() : &ctx;
    // Layers may come from the lookup context, but errors still go to `ctx`, whose pointers
    // describe the data being checked. The world can be null here, in which case a default-built
    // CollisionLayers stands in.
    const auto* world = layersFrom->GetScene().FindSystem<Physics2DWorld>();
    const CollisionLayers fallback;
    CheckLayerIn(name, world ? world->GetLayers() : fallback, ctx, pointer);
}

namespace {

void CheckLayerIn(const std::string& name, const CollisionLayers& layers, LoadContext& ctx, const std::string& pointer) {
    if (layers.Find(name) >= 0) {
        return;
    }
    std::string hint = DidYouMean(name, layers.GetNames());
    // Without a close match the message lists all the names instead: for "default" and "ground"
    // the hint is " (layers: default ground)". So the report names usable layers in either case.
    if (hint.empty()) {
        hint = " (layers:";
        for (const std::string& n : layers.GetNames()) {
            hint += " " + n;
        }
        hint += ")";
    }
    ctx.Error(pointer, "unknown layer \"" + name + "\"" + hint);
}

} // namespace

void RegisterPhysics2DTypes(Registry& registry) {
    // The schema mirrors what LoadPhysicsSetting accepts: the same three keys and no others. A key
    // added to one has to be added to the other, including the list of known keys passed to
    // UnknownKeyText.
    registry.AddSceneSetting("physics2d", LoadPhysicsSetting,
                             {{"type", "object"},
                              {"properties", {{"gravity", {{"description", "World units per second squared."},
                                                           {"type", "array"},
                                                           {"items", {{"type", "number"}}},
                                                           {"minItems", 2},
                                                           {"maxItems", 2}}},
                                              {"layers", {{"description", "Collision layer names besides \"default\"."},
                                                          {"type", "array"},
                                                          {"items", {{"type", "string"}}},
                                                          {"maxItems", CollisionLayers::kMaxLayers}}},
                                              {"collide", {{"description", "For a layer, the layers it meets."},
                                                           {"type", "object"},
                                                           {"additionalProperties",
                                                            {{"type", "array"}, {"items", {{"type", "string"}}}}}}}}},
                              {"additionalProperties", false}});

    // The four colliders follow one pattern: type, own fields, common fields, then the load check
    // with a lambda for the shape.
    auto box = ColliderType<BoxCollider2D>(registry, BoxCollider2D::kTypeName,
                                           "A rectangular 2D collider; static unless a Rigidbody2D is on its object "
                                           "or an ancestor.");
    box.Field("size", &BoxCollider2D::size, "Width and height in local units.")
        .Unit("local units");
    CommonColliderFields(box);
    CheckAfterLoad(box, [](const BoxCollider2D& c, LoadContext& ctx, const std::string& p) {
        // Size 0 is accepted on either axis. The error points at "size" as a whole, so it does not
        // tell which axis is wrong.
        if (!(c.size.x >= 0 && c.size.y >= 0) || !FiniteVector(c.size)) {
            ctx.Error(LoadContext::Child(p, "size"), "must be 0 or more on both axes");
        }
    });

    auto circle = ColliderType<CircleCollider2D>(registry, CircleCollider2D::kTypeName,
                                                 "A circular 2D collider; static unless a Rigidbody2D is on its "
                                                 "object or an ancestor.");
    circle.Field("radius", &CircleCollider2D::radius, "Radius in local units (scaled by the larger axis scale).")
        .Unit("local units");
    CommonColliderFields(circle);
    CheckAfterLoad(circle, [](const CircleCollider2D& c, LoadContext& ctx, const std::string& p) {
        // A radius of 0 passes; negative, NaN and infinite values are reported.
        if (!(c.radius >= 0) || !std::isfinite(c.radius)) {
            ctx.Error(LoadContext::Child(p, "radius"), "must be 0 or more");
        }
    });

    auto edge = ColliderType<EdgeCollider2D>(registry, EdgeCollider2D::kTypeName,
                                             "An open poly-line 2D collider, solid on both sides.");
    edge.Field("points", &EdgeCollider2D::points, "At least two points in local units.")
        .Unit("local units");
    CommonColliderFields(edge);
    CheckAfterLoad(edge, [](const EdgeCollider2D& c, LoadContext& ctx, const std::string& p) {
        // Two points are the least that make a segment. The pointer already includes "points", so
        // a bad entry is reported under its index there.
        CheckPoints(c.points, 2, ctx, LoadContext::Child(p, "points"));
    });

    auto polygon = ColliderType<PolygonCollider2D>(registry, PolygonCollider2D::kTypeName,
                                                   "A simple polygon 2D collider, convex or not.");
    polygon.Field("points", &PolygonCollider2D::points, "At least three corners in order, in local units.")
        .Unit("local units");
    CommonColliderFields(polygon);
    CheckAfterLoad(polygon, [](const PolygonCollider2D& c, LoadContext& ctx, const std::string& p) {
        // Only the count and finiteness are checked; winding, convexity and crossings are not
        // examined at load.
        CheckPoints(c.points, 3, ctx, LoadContext::Child(p, "points"));
    });

    // Kinematic state and both velocities are properties, so reads and writes go through the
    // body's methods, whereas gravity scale, drags and the rotation lock are written straight to
    // the members. "isAwake" has no setter, as it reports a state of the simulation.
    RegisterComponent<Rigidbody2D>(registry, Rigidbody2D::kTypeName)
        .Category("Physics 2D")
        .Description("A 2D rigid body moved by gravity and contacts; colliders on its object and descendants "
                     "ride on it.")
        .Property<bool>(
            "isKinematic", [](const Rigidbody2D& r) { return r.IsKinematic(); },
            [](Rigidbody2D& r, const bool& k) { r.SetKinematic(k); },
            "Not moved by the simulation (held still until code moves it).")
        .Property<Vector2>(
            "velocity", [](const Rigidbody2D& r) { return r.GetVelocity(); },
            [](Rigidbody2D& r, const Vector2& v) { r.SetVelocity(v); }, "World units per second.")
        .Unit("world units per second")
        .Property<float>(
            "angularVelocity", [](const Rigidbody2D& r) { return r.GetAngularVelocity(); },
            [](Rigidbody2D& r, const float& v) { r.SetAngularVelocity(v); }, "Degrees per second, counter-clockwise.")
        .Unit("degrees per second")
        .Field("gravityScale", &Rigidbody2D::gravityScale, "Multiplies the world's gravity for this body.")
        .Field("linearDrag", &Rigidbody2D::linearDrag, "Linear damping, 0 or more.")
        .Field("angularDrag", &Rigidbody2D::angularDrag, "Angular damping, 0 or more.")
        .Field("freezeRotation", &Rigidbody2D::freezeRotation, "The simulation never turns the body.")
        .Property<bool>("isAwake", [](const Rigidbody2D& r) { return r.IsAwake(); }, nullptr);

    // Both event types share one template, so their fields and the check of "otherVariable" stay
    // the same; the texts and the component type differ.
    ContactEventsType<CollisionEvents2D>(registry, "CollisionEvents2D", "touch",
                                         "Sends state-machine events when a 2D collider of this object begins or "
                                         "stops touching another one.");
    ContactEventsType<TriggerEvents2D>(registry, "TriggerEvents2D", "overlap",
                                       "Sends state-machine events when a 2D collider of this object begins or stops "
                                       "overlapping another one and either is a trigger.");
}

} // namespace platform
