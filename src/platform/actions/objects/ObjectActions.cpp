/*
 * Actions that move, change, find or destroy scene objects, and their registration under the names
 * scene files use. Most of them do their work in DoOn: ObjectAction::Do resolves `sceneNode` and
 * passes the object on, or warns and finishes when there is none. DestroyObject and FindObject go
 * their own way, one by counting time, the other by searching the scene. Reset gives an action its
 * default field values. ActivateObject and EnableBehaviour also remember what they first changed,
 * so that OnExit can put it back.
 */
#include "platform/actions/objects/ObjectActions.h"

#include <cmath>

#include "platform/data/Registry.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/fsm/SleepPlan.h"
#include "platform/math/MathUtil.h"
#include "platform/math/NearestName.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

template <>
struct FieldTraits<BehaviourType> {
    static std::string TypeName() { return "behaviour type name"; }
    static json Schema() { return {{"type", "string"}}; }
    static void Load(const json& j, BehaviourType& out, LoadContext& ctx, const std::string& p) {
        if (!j.is_string()) {
            ctx.Error(p, "expected the name of a behaviour type, got " + DescribeJsonType(j));
            return;
        }
        // The name is kept before it is checked, so Dump writes back even an unknown one. `info`
        // is set only on success and IsUnset goes by it, so an unknown name counts as unset.
        out.name = j.get<std::string>();
        const TypeInfo* info = ctx.GetRegistry().Find(out.name);
        // Any component type passes, behaviour or not; EnableBehaviour::DoOn finds out which on
        // the live component.
        if (!info || info->kind != TypeKind::Component) {
            ctx.Error(p, "unknown behaviour type \"" + out.name + "\"" +
                             DidYouMean(out.name, ctx.GetRegistry().Names(TypeKind::Component)));
            return;
        }
        out.info = info;
    }
    static json Dump(const BehaviourType& v) { return v.name.empty() ? json(nullptr) : json(v.name); }
    static bool IsUnset(const BehaviourType& v) { return v.info == nullptr; }
};

// Resolves the object anew on each call, so one that disappears while the action repeats is
// noticed. Finish then ends the action, which keeps the warning from coming back every frame.
void ObjectAction::Do() {
    if (SceneObject* o = Resolve(sceneNode)) {
        DoOn(*o);
    } else {
        LogWarning("no object given");
        Finish();
    }
}

void ActivateObject::Reset() {
    ResetObject();
    activate = true;
    resetOnExit = false;
}

void ActivateObject::DoOn(SceneObject& object) {
    // Only the first call of an entry records the flag. Without the test a repeating action would
    // record its own result: an object inactive at entry is set active in frame 1, frame 2 would
    // store true, and OnExit could no longer restore false.
    if (!changed_) {
        changed_ = &object;
        wasActive_ = object.IsActiveSelf();
    }
    object.SetActive(activate.GetValue());
}

void ActivateObject::OnExit() {
    if (resetOnExit && changed_) {
        changed_->SetActive(wasActive_);
    }
    // Cleared even without resetOnExit, because a left-over object would keep the next entry from
    // recording its own starting flag.
    changed_ = nullptr;
}

void DestroyObject::Reset() {
    sceneNode = OwnerOrObject::UseOwner();
    delay = 0.0f;
}

void DestroyObject::OnEnter() {
    _elapsed = 0.0f;
    // Written as a negated > so that 0, a negative delay and NaN all destroy at once.
    if (!(delay.GetValue() > 0.0f)) {
        DestroyNow();
    }
}

bool DestroyObject::CanSleep(SleepPlan& plan) {
    // Sleeping needs both: the delay must be watched, since OnUpdate reads it anew each frame, and
    // the plan must accept the count of `_elapsed`. When Watch refuses, CountTime is not called.
    return plan.Watch(delay) && plan.CountTime(_elapsed, delay.GetValue(), false);
}

void DestroyObject::OnUpdate() {
    const float frameTime = GetDeltaTime();
    _elapsed += frameTime;
    // The delay is read again each frame, so changing a variable behind it moves the moment of
    // destruction: 2 seconds in, lowering it from 5 to 1 makes the time up at the next update.
    if (TimeIsUp(_elapsed, delay.GetValue(), frameTime)) {
        DestroyNow();
    }
}

void DestroyObject::DestroyNow() {
    // Finishing first ends the action on both branches, so a missing object gives one warning and
    // no retry.
    Finish();
    if (SceneObject* o = Resolve(sceneNode)) {
        o->GetScene().Destroy(o);  // memory goes at the end of the frame, so this action may still return
    } else {
        LogWarning("no object given");
    }
}

void SetPosition::Reset() {
    ResetObject();
    // None means keep, so each parameter is set to none explicitly. With these defaults DoOn
    // writes the current position back and nothing moves.
    vector = Vector3Parameter();
    vector.SetNone();
    for (FloatParameter* c : {&x, &y, &z}) {
        *c = FloatParameter();
        c->SetNone();
    }
    space = CoordinateSpace::World;
}

void SetPosition::DoOn(SceneObject& object) {
    Transform& t = object.GetTransform();
    const bool world = space == CoordinateSpace::World;
    // Fills the gaps from the position in the same space that is written below; mixing the two
    // would shift a parented object. For an object at (1, 2, 3) with no vector and y = 5, p
    // becomes (1, 5, 3).
    Vector3 p = vector.IsNone() ? (world ? t.GetPosition() : t.GetLocalPosition()) : vector.GetValue();
    if (!x.IsNone()) p.x = x.GetValue();
    if (!y.IsNone()) p.y = y.GetValue();
    if (!z.IsNone()) p.z = z.GetValue();
    if (world) {
        t.SetPosition(p);
    } else {
        t.SetLocalPosition(p);
    }
}

void Translate::Reset() {
    ResetObject();
    offset = Vector3Parameter();
    space = CoordinateSpace::World;
    perSecond = false;
}

void Translate::DoOn(SceneObject& object) {
    Transform& t = object.GetTransform();
    Vector3 d = offset.GetValue();
    if (perSecond) {
        d = d * GetDeltaTime();
    }
    // A local offset is turned by the object's rotation but not scaled, so the object's scale does
    // not change the distance. An object turned 90 degrees about z with offset (1, 0, 0) moves by
    // (0, 1, 0).
    t.Translate(space == CoordinateSpace::World ? d : t.GetRotation() * d);
}

void SetRotation::Reset() {
    ResetObject();
    eulerAngles = Vector3Parameter();
    space = CoordinateSpace::World;
}

void SetRotation::DoOn(SceneObject& object) {
    Transform& t = object.GetTransform();
    if (space == CoordinateSpace::World) {
        t.SetEulerAngles(eulerAngles.GetValue());
    } else {
        t.SetLocalEulerAngles(eulerAngles.GetValue());
    }
}

void SetScale::Reset() {
    ResetObject();
    scale = Vector3{1.0f, 1.0f, 1.0f};
    space = CoordinateSpace::Local;
}

void SetScale::DoOn(SceneObject& object) {
    Transform& t = object.GetTransform();
    Vector3 s = scale.GetValue();
    if (space == CoordinateSpace::World && t.GetParent()) {
        // Divides by the parent's lossy scale: exact without rotated, non-uniformly scaled ancestors.
        const Vector3 ps = t.GetParent()->GetLossyScale();
        // A wanted 6 under a parent scale of 2 gives a local 3. On an axis where the parent's
        // scale is 0 no local scale can give the wanted size, so the value is used undivided,
        // which avoids an infinity or NaN.
        s = {ps.x != 0.0f ? s.x / ps.x : s.x, ps.y != 0.0f ? s.y / ps.y : s.y, ps.z != 0.0f ? s.z / ps.z : s.z};
    }
    t.SetLocalScale(s);
}

void GetPosition::Reset() {
    ResetObject();
    space = CoordinateSpace::World;
    storeVector = decltype(storeVector)();
    storeVector2 = decltype(storeVector2)();
    storeX = decltype(storeX)();
    storeY = decltype(storeY)();
    storeZ = decltype(storeZ)();
}

void GetPosition::DoOn(SceneObject& object) {
    const Transform& t = object.GetTransform();
    const Vector3 p = space == CoordinateSpace::World ? t.GetPosition() : t.GetLocalPosition();
    storeVector.SetValue(p);
    storeVector2.SetValue(Vector2{p.x, p.y});
    storeX.SetValue(p.x);
    storeY.SetValue(p.y);
    storeZ.SetValue(p.z);
}

void LookAt2D::Reset() {
    ResetObject();
    target = SceneObjectParameter();
    target.SetNone();
    targetPosition = Vector2Parameter();
    angleOffset = 0.0f;
}

void LookAt2D::DoOn(SceneObject& object) {
    // Serves as the aim itself without a target and as an offset with one: a target at (4, 3) with
    // (0, 1) gives an aim of (4, 4).
    Vector2 aim = targetPosition.GetValue();
    if (SceneObject* t = target.GetValue()) {
        const Vector3 tp = t->GetTransform().GetPosition();
        aim = aim + Vector2{tp.x, tp.y};
    } else if (!target.IsNone()) {
        return;  // the target was destroyed: keep the last aim
    }
    const Vector3 from = object.GetTransform().GetPosition();
    const float dx = aim.x - from.x;
    const float dy = aim.y - from.y;
    // With the aim on the object there is no direction. atan2(0, 0) yields 0 and would snap the
    // object to angleOffset, so the rotation is left alone.
    if (dx == 0.0f && dy == 0.0f) {
        return;
    }
    // Measured counterclockwise from the world's x axis: from (1, 1) to (4, 4) dx and dy are both
    // 3, which gives 45 degrees before angleOffset. The call below also sets the x and y angles to
    // 0.
    const float angle = std::atan2(dy, dx) * kRad2Deg + angleOffset.GetValue();
    object.GetTransform().SetEulerAngles(Vector3{0.0f, 0.0f, angle});
}

void SetParent::Reset() {
    ResetObject();
    parent = SceneObjectParameter();
    parent.SetNone();
    worldPositionStays = true;
}

void SetParent::DoOn(SceneObject& object) {
    SceneObject* p = parent.GetValue();
    // Walks from the new parent up to the root, starting with the parent itself, so an object
    // cannot become its own parent either. A cycle would make upward walks such as this one
    // endless. A null parent skips the loop.
    for (SceneObject* a = p; a; a = a->GetParent()) {
        if (a == &object) {
            LogWarning("cannot make " + object.GetPath() + " a child of its own descendant " + p->GetPath());
            return;
        }
    }
    object.SetParent(p, worldPositionStays);
}

void FindObject::Reset() {
    objectName = std::string();
    withTag = std::string();
    storeResult = SceneObjectVariableParameter();
    storeResult.SetNone();
    found.Clear();
    notFound.Clear();
    everyFrame = false;
}

void FindObject::Do() {
    const std::string name = objectName.GetValue();
    const std::string tag = withTag.GetValue();
    SceneObject* result = nullptr;
    const bool byPath = name.find('/') != std::string::npos;  // a path is only worth building for a path
    // Without a criterion nothing is searched, as the first object would match; the result stays
    // null and notFound fires.
    if (!name.empty() || !tag.empty()) {
        for (SceneObject* o : GetEngine().GetScene().GetObjects()) {
            // A name with a slash, such as "Arm/Hand", is compared with the plain name first and
            // then with the full path. Name and tag must both match when both are given.
            if ((name.empty() || o->GetName() == name || (byPath && o->GetPath() == name)) &&
                (tag.empty() || o->CompareTag(tag))) {
                result = o;
                break;
            }
        }
    }
    // Stored before the event fires, so whoever reacts to it can read the new result. A miss
    // stores null over an object found earlier.
    storeResult.SetValue(result);
    Fire(result ? found : notFound);
}

void EnableBehaviour::Reset() {
    ResetObject();
    behaviour = {};
    enable = true;
    resetOnExit = false;
}

void EnableBehaviour::DoOn(SceneObject& object) {
    if (!behaviour.info) {
        LogWarning("no behaviour type given");
        Finish();
        return;
    }
    Component* c = behaviour.info->FindLiveOn(object);
    // Null both when the object has no live component of the type and when that component is not a
    // behaviour; either way the action warns and finishes.
    if (Behaviour* b = c ? c->AsBehaviour() : nullptr) {
        if (!changed_) {
            changed_ = b;
            wasEnabled_ = b->IsEnabled();
        }
        b->SetEnabled(enable.GetValue());
        return;
    }
    LogWarning("no " + behaviour.name + " behaviour on " + object.GetPath());
    Finish();
}

void EnableBehaviour::OnExit() {
    if (resetOnExit && changed_) {
        changed_->SetEnabled(wasEnabled_);
    }
    changed_ = nullptr;
}

namespace {

constexpr const char* kNodeHelp = "The object to act on.";
constexpr const char* kEveryFrame = "Repeat every frame while the state is active.";

// Adds the two fields the transform actions share; the help text for `space` is passed in because
// its meaning differs between them. T needs members of both names. The builder is taken by
// non-const reference, so callers hold it in a variable first.
template <class T>
TypeBuilder<T>& NodeAndSpace(TypeBuilder<T>& b, const char* spaceHelp) {
    b.Field("sceneNode", &T::sceneNode, kNodeHelp).Field("space", &T::space, spaceHelp);
    return b;
}

} // namespace

void RegisterObjectActions(Registry& registry) {
    RegisterAction<ActivateObject>(registry, "ActivateObject")
        .Category("Scene Object")
        .Description("Activates or deactivates an object (and so everything below it).")
        .Field("sceneNode", &ActivateObject::sceneNode, kNodeHelp)
        .Field("activate", &ActivateObject::activate, "true activates, false deactivates.")
        .Field("resetOnExit", &ActivateObject::resetOnExit,
               "Give the object back its own active flag of the entry when the state is left.")
        .Field("everyFrame", &ActivateObject::everyFrame, kEveryFrame);

    // The scene-file name differs from the class name here; changing the string would break files
    // that use it.
    RegisterAction<DestroyObject>(registry, "Destroy")
        .Category("Scene Object")
        .Description("Destroys an object with its children and components, now or after a delay.")
        .Field("sceneNode", &DestroyObject::sceneNode, kNodeHelp)
        .Field("delay", &DestroyObject::delay,
               "Destroy this long after the entry (0: at once); nothing happens when the state is left earlier.")
        .Unit("seconds")
        .State("_elapsed", &DestroyObject::_elapsed);

    auto setPosition = RegisterAction<SetPosition>(registry, "SetPosition");
    setPosition.Category("Transform").Description("Sets the position of an object.");
    NodeAndSpace(setPosition, "World: world coordinates. Local: relative to the parent.")
        .Field("vector", &SetPosition::vector, "The position (none: keep the current one).")
        .Unit("world units")
        .Field("x", &SetPosition::x, "Overrides the x of vector (none: keep).")
        .Field("y", &SetPosition::y, "Overrides the y of vector (none: keep).")
        .Field("z", &SetPosition::z, "Overrides the z of vector (none: keep).")
        .Field("everyFrame", &SetPosition::everyFrame, kEveryFrame);

    auto translate = RegisterAction<Translate>(registry, "Translate");
    translate.Category("Transform").Description("Moves an object by an offset.");
    NodeAndSpace(translate, "World: along the world's axes. Local: along the object's own axes.")
        .Field("offset", &Translate::offset, "The offset.")
        .Unit("world units")
        .Field("perSecond", &Translate::perSecond, "The offset is a velocity: times the frame's delta time.")
        .Field("everyFrame", &Translate::everyFrame, kEveryFrame);

    auto setRotation = RegisterAction<SetRotation>(registry, "SetRotation");
    setRotation.Category("Transform").Description("Sets the rotation of an object from Euler angles.");
    NodeAndSpace(setRotation, "World: the world rotation. Local: relative to the parent.")
        .Field("eulerAngles", &SetRotation::eulerAngles, "Angles about x, y, z (for 2D only z matters).")
        .Unit("degrees")
        .Field("everyFrame", &SetRotation::everyFrame, kEveryFrame);

    auto setScale = RegisterAction<SetScale>(registry, "SetScale");
    setScale.Category("Transform").Description("Sets the scale of an object.");
    NodeAndSpace(setScale, "Local: the object's own scale. World: the scale it shows, the parents' included.")
        .Field("scale", &SetScale::scale, "The scale on each axis.")
        .Field("everyFrame", &SetScale::everyFrame, kEveryFrame);

    auto getPosition = RegisterAction<GetPosition>(registry, "GetPosition");
    getPosition.Category("Transform").Description("Stores the position of an object.");
    NodeAndSpace(getPosition, "World: world coordinates. Local: relative to the parent.")
        .Field("storeVector", &GetPosition::storeVector, "Receives the position.")
        .Field("storeVector2", &GetPosition::storeVector2, "Receives x and y.")
        .Field("storeX", &GetPosition::storeX, "Receives x.")
        .Field("storeY", &GetPosition::storeY, "Receives y.")
        .Field("storeZ", &GetPosition::storeZ, "Receives z.")
        .Field("everyFrame", &GetPosition::everyFrame, kEveryFrame);

    RegisterAction<LookAt2D>(registry, "LookAt2D")
        .Category("Transform")
        .Description("Turns an object about z so that its x axis points at a target object or point.")
        .Field("sceneNode", &LookAt2D::sceneNode, kNodeHelp)
        .Field("target", &LookAt2D::target, "The object to aim at (none: targetPosition).")
        .Field("targetPosition", &LookAt2D::targetPosition,
               "The world point to aim at without a target; with one, an offset from its position.")
        .Unit("world units")
        .Field("angleOffset", &LookAt2D::angleOffset, "Added to the angle (90: the y axis points at the target).")
        .Unit("degrees")
        .Field("everyFrame", &LookAt2D::everyFrame, kEveryFrame);

    RegisterAction<SetParent>(registry, "SetParent")
        .Category("Scene Object")
        .Description("Moves an object under another (or to the scene root).")
        .Field("sceneNode", &SetParent::sceneNode, kNodeHelp)
        .Field("parent", &SetParent::parent, "The new parent (none: the scene root).")
        .Field("worldPositionStays", &SetParent::worldPositionStays,
               "Keep the object where it is in the world (false: keep its local position).");

    RegisterAction<FindObject>(registry, "FindObject")
        .Category("Scene Object")
        .Description("Finds the first live object (in creation order) with a name or path and/or a tag.")
        .Field("objectName", &FindObject::objectName, "Name or path (empty: any name).")
        .Field("withTag", &FindObject::withTag, "Tag (empty: any tag).")
        .Required("storeResult", &FindObject::storeResult, "The object variable that receives it (none when not found).")
        .Fallback("only the events are fired")
        .Field("found", &FindObject::found, "Fired when an object was found.")
        .Field("notFound", &FindObject::notFound, "Fired when none was.")
        .Field("everyFrame", &FindObject::everyFrame, kEveryFrame);

    RegisterAction<EnableBehaviour>(registry, "EnableBehaviour")
        .Category("Scene Object")
        .Description("Enables or disables the first behaviour of a type on an object.")
        .Field("sceneNode", &EnableBehaviour::sceneNode, kNodeHelp)
        .Required("behaviour", &EnableBehaviour::behaviour, "The behaviour's type name, as scene files write it.")
        .Field("enable", &EnableBehaviour::enable, "true enables, false disables.")
        .Field("resetOnExit", &EnableBehaviour::resetOnExit,
               "Give the behaviour back its enabled flag of the entry when the state is left.")
        .Field("everyFrame", &EnableBehaviour::everyFrame, kEveryFrame);
}

} // namespace platform
