/*
 * Reads and changes the velocity of the Rigidbody2D on an object, and registers the three actions
 * that do so. A run comes in through DoOn, which looks the body up and hands it to the action's
 * DoOnBody. Velocities are held along the world's axes, so InSpace first turns vectors given in
 * the object's own axes. Pushes are plain velocity changes too, which is why no force is ever
 * handed to the body.
 */
#include "platform/actions/physics/Physics2DActions.h"

#include "platform/fsm/RegisterAction.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

namespace {

// Turns a Local vector by the body's rotation alone; position and scale play no part, so the
// length is not scaled. With the body a quarter turn counter-clockwise about z, Local (2, 0)
// becomes World (0, 2).
Vector2 InSpace(const Rigidbody2D& body, Vector2 v, CoordinateSpace space) {
    if (space == CoordinateSpace::World) {
        return v;
    }
    // The z of the turned vector is dropped, so a body tilted out of the xy plane gets a shorter
    // result.
    const Vector3 w = body.GetTransform().GetRotation() * Vector3{v.x, v.y, 0.0f};
    return {w.x, w.y};
}

} // namespace

// The body is looked up on each call and no pointer is kept, so a component removed between two
// frames is noticed.
void Rigidbody2DAction::DoOn(SceneObject& object) {
    if (Rigidbody2D* body = object.GetComponent<Rigidbody2D>()) {
        DoOnBody(*body);
    } else {
        LogWarning("no Rigidbody2D on " + object.GetPath());
        // Ends the action even when everyFrame is set, as there is no body to act on.
        Finish();
    }
}

// With all three marked none a fresh action leaves the velocity as it is; a field takes part once
// it is given a value.
void SetVelocity2D::Reset() {
    ResetObject();
    vector = Vector2Parameter();
    vector.SetNone();
    x = FloatParameter();
    x.SetNone();
    y = FloatParameter();
    y.SetNone();
    space = CoordinateSpace::World;
}

void SetVelocity2D::DoOnBody(Rigidbody2D& body) {
    // Starting from the current velocity lets one component change alone: at (3, -1) with only y =
    // 5 the result is (3, 5). The space applies to vector only; x and y replace world components
    // after the turn.
    Vector2 v = vector.IsNone() ? body.GetVelocity() : InSpace(body, vector.GetValue(), space);
    if (!x.IsNone()) v.x = x.GetValue();
    if (!y.IsNone()) v.y = y.GetValue();
    body.SetVelocity(v);
}

void AddForce2D::Reset() {
    ResetObject();
    force = Vector2Parameter();
    mode = ForceMode2D::Force;
    space = CoordinateSpace::World;
}

void AddForce2D::DoOnBody(Rigidbody2D& body) {
    Vector2 f = InSpace(body, force.GetValue(), space);
    if (mode == ForceMode2D::Force) {
        // Scaling by the frame's time makes a repeated push independent of the frame rate: a force
        // of 10 at 0.02 s adds 0.2 per frame, so 10 after 50 frames. An Impulse skips this and
        // adds the full 10 each time it runs.
        f = f * GetDeltaTime();
    }
    body.SetVelocity(body.GetVelocity() + f);
}

void GetVelocity2D::Reset() {
    ResetObject();
    storeVector = decltype(storeVector)();
    storeX = decltype(storeX)();
    storeY = decltype(storeY)();
    storeSpeed = decltype(storeSpeed)();
}

void GetVelocity2D::DoOnBody(Rigidbody2D& body) {
    // Read once, so the stored values all describe the same velocity: (3, -4) gives x 3, y -4 and
    // speed 5, along the world's axes.
    const Vector2 v = body.GetVelocity();
    storeVector.SetValue(v);
    storeX.SetValue(v.x);
    storeY.SetValue(v.y);
    storeSpeed.SetValue(v.Magnitude());
}

void RegisterPhysics2DActions(Registry& registry) {
    constexpr const char* kNode = "The object carrying the Rigidbody2D.";
    constexpr const char* kEveryFrame = "Repeat every frame while the state is active.";
    RegisterAction<SetVelocity2D>(registry, "SetVelocity2D")
        .Category("Physics 2D")
        .Description("Sets the velocity of a 2D rigid body.")
        .Field("sceneNode", &SetVelocity2D::sceneNode, kNode)
        .Field("vector", &SetVelocity2D::vector, "The velocity (none: keep the current one).")
        .Unit("world units per second")
        .Field("x", &SetVelocity2D::x, "Overrides the x of vector (none: keep).")
        .Field("y", &SetVelocity2D::y, "Overrides the y of vector (none: keep).")
        .Field("space", &SetVelocity2D::space, "World: vector along the world's axes. Local: the object's own.")
        .Field("everyFrame", &SetVelocity2D::everyFrame, kEveryFrame);

    RegisterAction<AddForce2D>(registry, "AddForce2D")
        .Category("Physics 2D")
        .Description("Pushes a 2D rigid body, as a body of unit mass (masses stay inside the physics world).")
        .Field("sceneNode", &AddForce2D::sceneNode, kNode)
        .Field("force", &AddForce2D::force, "The push.")
        .Unit("world units per second squared (Force) or per second (Impulse)")
        .Field("mode", &AddForce2D::mode,
               "Force: the velocity changes by force times the frame's delta time. Impulse: by force at once.")
        .Field("space", &AddForce2D::space, "World: along the world's axes. Local: the object's own.")
        .Field("everyFrame", &AddForce2D::everyFrame, kEveryFrame);

    RegisterAction<GetVelocity2D>(registry, "GetVelocity2D")
        .Category("Physics 2D")
        .Description("Stores the velocity of a 2D rigid body.")
        .Field("sceneNode", &GetVelocity2D::sceneNode, kNode)
        .Field("storeVector", &GetVelocity2D::storeVector, "Receives the velocity.")
        .Unit("world units per second")
        .Field("storeX", &GetVelocity2D::storeX, "Receives x.")
        .Field("storeY", &GetVelocity2D::storeY, "Receives y.")
        .Field("storeSpeed", &GetVelocity2D::storeSpeed, "Receives the speed (the velocity's length).")
        .Field("everyFrame", &GetVelocity2D::everyFrame, kEveryFrame);
}

} // namespace platform
