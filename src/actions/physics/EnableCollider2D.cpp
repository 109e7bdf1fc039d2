#include "actions/physics/EnableCollider2D.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace game {
namespace {

// The type pass of each kind, indexed by Selection (None has none).
struct KindPass {
    const char* typeName;
    void (EnableCollider2D::*run)(platform::SceneObject&);
};
const KindPass kKindPasses[] = {
    {"", nullptr},
    {platform::BoxCollider2D::kTypeName, &EnableCollider2D::DisableBoxCollider},
    {platform::CircleCollider2D::kTypeName, &EnableCollider2D::DisableCircleCollider},
    {platform::EdgeCollider2D::kTypeName, &EnableCollider2D::DisableEdgeCollider},
    {platform::PolygonCollider2D::kTypeName, &EnableCollider2D::DisablePolygonCollider},
    {platform::Rigidbody2D::kTypeName, &EnableCollider2D::DisableRigidbody},
};

} // namespace

void EnableCollider2D::Reset() {
    sceneNode = platform::OwnerOrObject::Specified();
    component = nullptr;
    script = platform::StringParameter();
    enable = true;
    inclChildren = false;
    allCollider = false;
    // colliderSelect keeps its value: only a new action starts at None.
}

void EnableCollider2D::OnEnter() {
    platform::Log& log = GetEngine().GetLog();
    if (colliderSelect < Selection::None || colliderSelect > Selection::Rigidbody) {
        colliderSelect = Selection::None;  // a stored number that names no kind selects none
    }
    platform::SceneObject* go = Resolve(sceneNode);
    if (!go) {
        log.Warning("missing sceneNode: ");
        return;
    }
    if (!component && !allCollider.GetValue() && colliderSelect == Selection::None) {
        log.Warning(go->GetName() + " !!! Check your setup ");
        return;
    }
    if (allCollider.GetValue()) {
        colliderSelect = Selection::None;
        DisableAll(*go);
    }
    if (colliderSelect != Selection::None) {
        const KindPass& pass = kKindPasses[static_cast<size_t>(colliderSelect)];
        script.SetConstant(pass.typeName);
        (this->*pass.run)(*go);
    }
    if (!allCollider.GetValue() && (colliderSelect == Selection::None || component)) {
        DoEnableScript(go);
    }
    Finish();
}

template <class T, class Apply>
void EnableCollider2D::ForEach(platform::SceneObject& go, Apply apply) {
    for (T* c : go.GetComponents<T>()) {
        apply(*c);
    }
    if (inclChildren.GetValue()) {
        // The object itself is part of its hierarchy: its own components are set a second time.
        for (T* c : go.GetComponentsInChildren<T>()) {
            apply(*c);
        }
    }
}

template <class T>
void EnableCollider2D::SwitchColliders(platform::SceneObject& go) {
    ForEach<T>(go, [this](T& c) { c.SetEnabled(enable.GetValue()); });
}

void EnableCollider2D::DisableAll(platform::SceneObject& go) { SwitchColliders<platform::Collider2D>(go); }
void EnableCollider2D::DisableBoxCollider(platform::SceneObject& go) { SwitchColliders<platform::BoxCollider2D>(go); }
void EnableCollider2D::DisableCircleCollider(platform::SceneObject& go) {
    SwitchColliders<platform::CircleCollider2D>(go);
}
void EnableCollider2D::DisableEdgeCollider(platform::SceneObject& go) { SwitchColliders<platform::EdgeCollider2D>(go); }
void EnableCollider2D::DisablePolygonCollider(platform::SceneObject& go) {
    SwitchColliders<platform::PolygonCollider2D>(go);
}

void EnableCollider2D::DisableRigidbody(platform::SceneObject& go) {
    ForEach<platform::Rigidbody2D>(go, [this](platform::Rigidbody2D& body) { body.SetKinematic(enable.GetValue()); });
}

void EnableCollider2D::DoEnableScript(platform::SceneObject* go) {
    if (!go) {
        return;
    }
    if (platform::Collider2D* c = component.Get()) {
        c->SetEnabled(enable.GetValue());
    }
    if (!inclChildren.GetValue()) {
        return;
    }
    // The child filter: with a kind selected, each direct child's first collider of that kind (by the type
    // name the type pass wrote into `script`) follows. The selection stays as it is, so later entries run
    // the type pass again; a child without such a collider is skipped. A rigid body is no collider: with
    // the Rigidbody kind no child matches (the type pass already handled the hierarchy's bodies).
    if (colliderSelect == Selection::None) {
        GetEngine().GetLog().Warning("Please select type for child filter !!!");
        return;
    }
    const std::string typeName = script.GetValue();
    for (int32_t i = 0; i < go->GetChildCount(); ++i) {
        if (platform::Collider2D* c = platform::Collider2D::FindByTypeName(*go->GetChild(i), typeName)) {
            c->SetEnabled(enable.GetValue());
        }
    }
}

} // namespace game
