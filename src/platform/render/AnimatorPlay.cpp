/*
 * Resolves an object, asks its Animator to play a tag and finishes within OnEnter, whether or not
 * playback started.
 */
#include "platform/render/AnimatorPlay.h"

#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void AnimatorPlay::Reset() {
    sceneNode = OwnerOrObject();
    tag = std::string();
    loop = true;
}

void AnimatorPlay::OnEnter() {
    SceneObject* go = Resolve(sceneNode);
    Animator* animator = go ? go->GetComponent<Animator>() : nullptr;
    if (!animator) {
        // An unset loop parameter counts as looping.
        LogWarning("no Animator to play");
    } else {
        (void)animator->Play(tag.GetValue(), loop.IsUnset() || loop.GetValue());
    }
    Finish();
}

} // namespace platform
