/*
 * Builds real instances of registered types in a private engine and scene and reads facts off
 * them. Components stay on inactive objects in that scene, one more for each call, while an action
 * lives only for the call.
 */
#include "app/TypeDefaults.h"

#include "platform/fsm/Action.h"
#include "platform/scene/Behaviour.h"

namespace app {

TypeDefaults::TypeDefaults() : scene_(std::make_unique<platform::Scene>(engine_, "list-types")) {}

TypeDefaults::~TypeDefaults() = default;

platform::json TypeDefaults::Of(const platform::TypeInfo& t) {
    platform::json values = platform::json::object();
    // Declared outside the branch because `typed` points into it until the fields are dumped.
    std::unique_ptr<platform::Action> action;
    const void* typed = nullptr;
    if (t.kind == platform::TypeKind::Action) {
        action = t.createAction();
        typed = t.asAction(*action);
    } else {
        platform::SceneObject* o = scene_->CreateObject(t.name);
        o->SetActive(false);  // construction only: no OnEnable side effects
        typed = t.addComponent(*o);
    }
    for (const auto& f : t.fields) {
        values[f.name] = f.dump(typed);
    }
    return values;
}

bool TypeDefaults::IsBehaviour(const platform::TypeInfo& t) {
    if (t.kind != platform::TypeKind::Component) {
        return false;
    }
    platform::SceneObject* o = scene_->CreateObject(t.name);
    o->SetActive(false);
    t.addComponent(*o);
    // back() is the component just added, as new ones go to the end.
    return dynamic_cast<platform::Behaviour*>(o->GetComponentList().back().get()) != nullptr;
}

} // namespace app
