/*
 * Ties a collider's life cycle to its scene's Physics2DWorld: Awake registers it, enabling and
 * disabling report a toggle, and destruction takes it out. Shape and contact work is left to that
 * world, with only the notifications and a few lookups done here. OnDisable, OnDestroy and
 * OnMovedToScene use FindSystem and do nothing for a scene where it returns null.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Physics2DWorld& Collider2D::GetWorld() const { return GetScene().GetSystem<Physics2DWorld>(); }

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    for (const SceneObject* o = &GetSceneObject(); o; o = o->GetParent()) {
        if (auto* body = o->GetComponent<Rigidbody2D>()) {
            return body;
        }
    }
    return nullptr;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    const auto* world = GetScene().FindSystem<Physics2DWorld>();
    return world && world->IsTouching(*this, other);
}

Collider2D* Collider2D::GetFirst(const SceneObject& object) { return object.GetComponent<Collider2D>(); }

Collider2D* Collider2D::FindByTypeName(const SceneObject& object, std::string_view typeName) {
    for (Collider2D* c : object.GetComponents<Collider2D>()) {
        if (typeName == c->GetTypeName()) {
            return c;
        }
    }
    return nullptr;
}

void Collider2D::Awake() { GetWorld().AddCollider(*this); }

void Collider2D::OnEnable() { GetWorld().ColliderToggled(*this); }

void Collider2D::OnDisable() {
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->ColliderToggled(*this);
    }
}

void Collider2D::OnDestroy() {
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->RemoveCollider(*this);
    }
}

void Collider2D::OnMovedToScene(Scene& previous) {
    // The old world has to drop the collider before the new one takes it, because a collider has
    // room for only one world id and state pointer.
    if (auto* world = previous.FindSystem<Physics2DWorld>()) {
        world->RemoveCollider(*this);
    }
    if (auto* world = GetScene().FindSystem<Physics2DWorld>()) {
        world->AddCollider(*this);
    }
}

} // namespace platform
