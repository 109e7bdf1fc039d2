#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelFont.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIText.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

struct ScreenVertex {
    float x, y;     // pixels, y down from the top row
    float invW;     // 1 / clip w
    float uOverW, vOverW;
};

struct DrawItem {
    const SpriteRenderer* renderer;
    int32_t sortingOrder;
    float distance;
    size_t order;
};

uint8_t ToByte(float v) {
    v = Clamp01(v) * 255.0f;
    return static_cast<uint8_t>(std::lround(v));
}

Rgba8 Sample(const Texture& tex, float u, float v) {
    const int32_t w = tex.image.GetWidth();
    const int32_t h = tex.image.GetHeight();
    int32_t ix = static_cast<int32_t>(std::floor(u));
    int32_t iy = static_cast<int32_t>(std::floor(v));
    if (tex.wrap == WrapMode::Repeat) {
        ix %= w;
        iy %= h;
        if (ix < 0) ix += w;
        if (iy < 0) iy += h;
    } else {
        ix = std::clamp(ix, 0, w - 1);
        iy = std::clamp(iy, 0, h - 1);
    }
    return tex.image.At(ix, h - 1 - iy);  // texel rows count up from the bottom
}

void Blend(Rgba8& dst, Rgba8 texel, const Color& tint) {
    if (texel.a == 255 && tint == Color::White()) {
        dst = texel;
        return;
    }
    const float a = texel.a / 255.0f * tint.a;
    if (a <= 0.0f) {
        return;
    }
    const float inv = 1.0f - a;
    dst.r = ToByte(texel.r / 255.0f * tint.r * a + dst.r / 255.0f * inv);
    dst.g = ToByte(texel.g / 255.0f * tint.g * a + dst.g / 255.0f * inv);
    dst.b = ToByte(texel.b / 255.0f * tint.b * a + dst.b / 255.0f * inv);
    dst.a = ToByte(a + dst.a / 255.0f * inv);
}

float Edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// The same value, negated exactly, for both walking directions of an edge: two triangles that share an edge
// then never both reject a pixel along it (Edge(a, b) and Edge(b, a) round differently).
float SharedEdge(const ScreenVertex& a, const ScreenVertex& b, float px, float py) {
    if (a.y < b.y || (a.y == b.y && a.x < b.x)) {
        return Edge(a, b, px, py);
    }
    return -Edge(b, a, px, py);
}

// Pixels exactly on an edge belong to one of the two triangles sharing it: the one that walks the edge with
// positive dy (or, for horizontal edges, positive dx).
bool OwnsEdge(const ScreenVertex& a, const ScreenVertex& b) {
    const float dy = b.y - a.y;
    const float dx = b.x - a.x;
    return dy > 0.0f || (dy == 0.0f && dx > 0.0f);
}

void DrawTriangle(Image& target, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2, const Texture& tex,
                  const Color& tint) {
    float area = Edge(v0, v1, v2.x, v2.y);
    if (area == 0.0f || !std::isfinite(area)) {
        return;
    }
    if (area < 0.0f) {
        std::swap(v1, v2);
        area = -area;
    }
    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minX, -1.0f))));
    const int32_t x1 = std::min(target.GetWidth() - 1, static_cast<int32_t>(std::ceil(std::min(maxX, 1e8f))));
    const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minY, -1.0f))));
    const int32_t y1 = std::min(target.GetHeight() - 1, static_cast<int32_t>(std::ceil(std::min(maxY, 1e8f))));
    const bool own12 = OwnsEdge(v1, v2), own20 = OwnsEdge(v2, v0), own01 = OwnsEdge(v0, v1);
    for (int32_t y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int32_t x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float w0 = SharedEdge(v1, v2, px, py);
            const float w1 = SharedEdge(v2, v0, px, py);
            const float w2 = SharedEdge(v0, v1, px, py);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                continue;
            }
            if ((w0 == 0.0f && !own12) || (w1 == 0.0f && !own20) || (w2 == 0.0f && !own01)) {
                continue;
            }
            const float l0 = w0 / area, l1 = w1 / area, l2 = w2 / area;
            const float invW = l0 * v0.invW + l1 * v1.invW + l2 * v2.invW;
            const float u = (l0 * v0.uOverW + l1 * v1.uOverW + l2 * v2.uOverW) / invW;
            const float v = (l0 * v0.vOverW + l1 * v1.vOverW + l2 * v2.vOverW) / invW;
            Blend(target.At(x, y), Sample(tex, u, v), tint);
        }
    }
}

void DrawSprite(Image& target, const Matrix4x4& viewProjection, const SpriteRenderer& r) {
    const Sprite& s = *r.sprite;
    const Texture& tex = *s.texture;
    if (tex.image.IsEmpty() || s.rect.width <= 0 || s.rect.height <= 0 || !(s.pixelsPerUnit > 0)) {
        return;
    }
    const float ppu = s.pixelsPerUnit;
    const float lx0 = -s.pivot.x / ppu, lx1 = (s.rect.width - s.pivot.x) / ppu;
    const float ly0 = -s.pivot.y / ppu, ly1 = (s.rect.height - s.pivot.y) / ppu;
    Vector2 offset;
    if (r.sharedMaterial) {
        offset = r.sharedMaterial->GetTextureOffset("_MainTex");
    }
    const float texW = static_cast<float>(tex.image.GetWidth());
    const float texH = static_cast<float>(tex.image.GetHeight());
    float u0 = s.rect.x + offset.x * texW, u1 = u0 + s.rect.width;
    float v0 = s.rect.y + offset.y * texH, v1 = v0 + s.rect.height;
    if (r.flipX) std::swap(u0, u1);
    if (r.flipY) std::swap(v0, v1);
    const Matrix4x4 mvp = viewProjection * r.GetTransform().GetLocalToWorldMatrix();
    const float corners[4][4] = {{lx0, ly0, u0, v0}, {lx1, ly0, u1, v0}, {lx1, ly1, u1, v1}, {lx0, ly1, u0, v1}};
    ScreenVertex sv[4];
    const float w = static_cast<float>(target.GetWidth());
    const float h = static_cast<float>(target.GetHeight());
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0], y = corners[i][1];
        const float cx = mvp.At(0, 0) * x + mvp.At(0, 1) * y + mvp.At(0, 3);
        const float cy = mvp.At(1, 0) * x + mvp.At(1, 1) * y + mvp.At(1, 3);
        const float cz = mvp.At(2, 0) * x + mvp.At(2, 1) * y + mvp.At(2, 3);
        const float cw = mvp.At(3, 0) * x + mvp.At(3, 1) * y + mvp.At(3, 3);
        if (!(cw > 1e-6f) || cz < -cw || cz > cw) {
            return;  // behind the camera or outside the clip range: sprites are not split
        }
        const float invW = 1.0f / cw;
        sv[i] = {(cx * invW + 1.0f) * 0.5f * w, (1.0f - cy * invW) * 0.5f * h, invW, corners[i][2] * invW,
                 corners[i][3] * invW};
    }
    const Color tint = r.color;
    DrawTriangle(target, sv[0], sv[1], sv[2], tex, tint);
    DrawTriangle(target, sv[0], sv[2], sv[3], tex, tint);
}

void DrawTexts(const Scene& scene, const Camera& camera, Image& target) {
    for (const UIText* t : scene.FindAll<UIText>()) {
        if (!t->IsActiveAndEnabled() || t->text.empty()) {
            continue;
        }
        const Vector3 v = camera.WorldToViewportPoint(t->GetTransform().GetPosition());
        if (!(v.z > 0.0f) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
            continue;
        }
        const int32_t scale = std::max(1, t->fontSize / PixelFont::kLineHeight);
        int32_t w = 0;
        int32_t h = 0;
        PixelFont::Measure(t->text, scale, w, h);
        const float cx = v.x * static_cast<float>(target.GetWidth());
        const float cy = (1.0f - v.y) * static_cast<float>(target.GetHeight());
        const float left = std::floor(cx - static_cast<float>(w) * 0.5f);
        const float top = std::floor(cy - static_cast<float>(h) * 0.5f);
        if (std::fabs(left) > 1e6f || std::fabs(top) > 1e6f) {
            continue;
        }
        const Color& c = t->color;
        PixelFont::Draw(target, static_cast<int32_t>(left), static_cast<int32_t>(top), t->text,
                        {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255}, scale);
    }
}

} // namespace

void Rasterizer::DrawCamera(const Scene& scene, const Camera& camera, Image& target) {
    const Color bg = camera.backgroundColor;
    target.Resize(camera.GetPixelWidth(), camera.GetPixelHeight(),
                  {ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a)});
    if (target.IsEmpty()) {
        return;
    }
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    const Matrix4x4 viewProjection = camera.GetProjectionMatrix() * view;
    std::vector<DrawItem> items;
    size_t order = 0;
    for (const SpriteRenderer* r : scene.FindAll<SpriteRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->sprite || !r->sprite->texture) {
            continue;
        }
        const Vector3 eye = view.MultiplyPoint3x4(r->GetTransform().GetPosition());
        items.push_back({r, r->sortingOrder, std::isfinite(eye.z) ? -eye.z : 0.0f, order++});
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    for (const DrawItem& item : items) {
        DrawSprite(target, viewProjection, *item.renderer);
    }
    DrawTexts(scene, camera, target);
}

} // namespace platform
