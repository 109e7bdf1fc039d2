#pragma once
/// A pixel-perfect object that snaps the top-left corner of its sprite instead of its own position, so that
/// sprite pixels and art pixels line up whatever the sprite's pivot, and scales sprites imported at any
/// pixels-per-unit so that one of their pixels spans `pixelScale` art pixels. An object without a sprite
/// renderer, or a renderer without a sprite, snaps like a plain object with the scale taken from
/// `pixelsPerUnit`.

#include "pixelperfect/PixelPerfectObject.h"
#include "platform/math/Rect.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

class PixelPerfectSprite : public PixelPerfectObject {
protected:
    float GetTransformScaleFactor() override;
    platform::Vector2 GetPivotToCenter() override;
    platform::Vector2 GetCenterToOrigin() override;
    void FillSpriteKey(SnapKey& key) override;

private:
    platform::SpriteRenderer* spriteRenderer();
    platform::Rect spriteRect();
    platform::Vector2 spritePivot();
    float spritePixelPerUnit();

    platform::Ref<platform::SpriteRenderer> spriteRenderer_;
};

} // namespace game
