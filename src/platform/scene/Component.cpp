/*
 * Reaches scene and engine through the owning object, so owner_ must be set first and a move to
 * another scene shows at once.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Scene& Component::GetScene() const { return owner_->GetScene(); }
Engine& Component::GetEngine() const { return owner_->GetScene().GetEngine(); }

const SceneObject* SceneObjectOf(const Object* o) {
    if (const auto* so = dynamic_cast<const SceneObject*>(o)) {
        return so;
    }
    if (const auto* c = dynamic_cast<const Component*>(o)) {
        return &c->GetSceneObject();
    }
    // A null o ends here too, as dynamic_cast passes null through.
    return nullptr;
}

} // namespace platform
