#pragma once
/// Draws a sprite as a textured quad under its object's full transform (rotation and mirroring included).

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class SpriteRenderer : public Behaviour {
public:
    std::shared_ptr<Sprite> sprite;   ///< nothing is drawn without one
    Color color = Color::White();     ///< multiplies the texture
    int32_t sortingOrder = 0;         ///< lower orders draw first; ties draw farther sprites first
    bool flipX = false;
    bool flipY = false;
    /// Shared with every renderer that uses it; its "_MainTex" texture offset (in whole texture lengths)
    /// shifts where the sprite samples its texture.
    std::shared_ptr<Material> sharedMaterial;
};

} // namespace platform
