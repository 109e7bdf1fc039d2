#include "behaviours/Background.h"

#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace game {

void Background::Update() {
    auto* renderer = GetSceneObject().GetComponent<platform::SpriteRenderer>();
    if (!renderer || !renderer->sharedMaterial) {
        return;
    }
    const float t = GetEngine().GetTime().GetTime() * speed;
    float v = t - std::floor(t);
    // A tiny negative t gives exactly 1 after rounding; a non-finite speed gives NaN. Both read as 0.
    if (!(v >= 0.0f && v < 1.0f)) {
        v = 0.0f;
    }
    renderer->sharedMaterial->SetTextureOffset("_MainTex", {0.0f, v});
}

} // namespace game
