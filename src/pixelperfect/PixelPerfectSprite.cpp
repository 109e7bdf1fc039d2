/*
 * Supplies the sprite measurements the base class snaps with. Each one goes through the cached
 * renderer, and when there is no renderer or no sprite, the rect and pivot are zero, so both
 * offsets vanish.
 */
#include "pixelperfect/PixelPerfectSprite.h"

#include "pixelperfect/PixelPerfect.h"
#include "platform/scene/SceneObject.h"

namespace game {

using platform::Vector2;

// Searches again whenever the cached reference yields null, so a renderer added after the first
// call is still found.
platform::SpriteRenderer* PixelPerfectSprite::spriteRenderer() {
    platform::SpriteRenderer* r = spriteRenderer_.Get();
    if (!r) {
        spriteRenderer_ = GetSceneObject().GetComponent<platform::SpriteRenderer>();
        r = spriteRenderer_.Get();
    }
    return r;
}

platform::Rect PixelPerfectSprite::spriteRect() {
    platform::SpriteRenderer* r = spriteRenderer();
    return r && r->sprite ? r->sprite->rect : platform::Rect{};
}

Vector2 PixelPerfectSprite::spritePivot() {
    platform::SpriteRenderer* r = spriteRenderer();
    return r && r->sprite ? r->sprite->pivot : Vector2{};
}

float PixelPerfectSprite::spritePixelPerUnit() {
    platform::SpriteRenderer* r = spriteRenderer();
    return r && r->sprite ? r->sprite->pixelsPerUnit : PixelPerfect::pixelsPerUnit;
}

// Records the sprite values the other overrides depend on. Without a sprite the key keeps what the
// caller put there.
void PixelPerfectSprite::FillSpriteKey(SnapKey& key) {
    platform::SpriteRenderer* r = spriteRenderer();
    if (r && r->sprite) {
        const platform::Sprite& sprite = *r->sprite;
        key.hasSprite = 1;
        key.sprite[0] = sprite.rect.x;
        key.sprite[1] = sprite.rect.y;
        key.sprite[2] = sprite.rect.width;
        key.sprite[3] = sprite.rect.height;
        key.sprite[4] = sprite.pivot.x;
        key.sprite[5] = sprite.pivot.y;
        key.sprite[6] = sprite.pixelsPerUnit;
    }
}

// With 16 sprite pixels per unit, a world pixel of 0.01 and pixelScale 2 the factor is 0.32: a
// sprite pixel of 1/16 unit then spans 0.02, two world pixels. In perspective, layer 1 doubles it.
float PixelPerfectSprite::GetTransformScaleFactor() {
    const float a = IsPerspective() ? static_cast<float>(parallaxLayer + 1) : 1.0f;
    return a * (spritePixelPerUnit() * PixelPerfect::worldPixelSize() * static_cast<float>(pixelScale));
}

// The pivot is in sprite pixels, like the rect: for a 32 by 16 sprite with pivot (0, 0) the offset
// is (16, 8) before scaling.
Vector2 PixelPerfectSprite::GetPivotToCenter() {
    const platform::Rect rect = spriteRect();
    const Vector2 pivot = spritePivot();
    const Vector2 v{rect.width * 0.5f - pivot.x, rect.height * 0.5f - pivot.y};
    return v * static_cast<float>(pixelScale) * PixelPerfect::worldPixelSize();
}

// With y pointing up, the origin is the top-left corner: (-16, 8) from the centre of a 32 by 16
// sprite, before scaling.
Vector2 PixelPerfectSprite::GetCenterToOrigin() {
    const platform::Rect rect = spriteRect();
    const Vector2 v{rect.width * -0.5f, rect.height * 0.5f};
    return v * static_cast<float>(pixelScale) * PixelPerfect::worldPixelSize();
}

} // namespace game
