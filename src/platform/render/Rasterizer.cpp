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

/// One triangle, set up for shading pixel by pixel: the vertices wound one way, its area, which of its edges
/// own the pixels exactly on them, and the pixels its bounding box covers.
struct Triangle {
    ScreenVertex v0, v1, v2;
    float area = 0.0f;
    bool own12 = false, own20 = false, own01 = false;
    int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
};

/// False when the triangle draws nothing (no area).
bool SetUpTriangle(Triangle& t, const Image& target, ScreenVertex v0, ScreenVertex v1, ScreenVertex v2) {
    float area = Edge(v0, v1, v2.x, v2.y);
    if (area == 0.0f || !std::isfinite(area)) {
        return false;
    }
    if (area < 0.0f) {
        std::swap(v1, v2);
        area = -area;
    }
    t.v0 = v0;
    t.v1 = v1;
    t.v2 = v2;
    t.area = area;
    const float minX = std::min({v0.x, v1.x, v2.x});
    const float maxX = std::max({v0.x, v1.x, v2.x});
    const float minY = std::min({v0.y, v1.y, v2.y});
    const float maxY = std::max({v0.y, v1.y, v2.y});
    t.x0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minX, -1.0f))));
    t.x1 = std::min(target.GetWidth() - 1, static_cast<int32_t>(std::ceil(std::min(maxX, 1e8f))));
    t.y0 = std::max(0, static_cast<int32_t>(std::floor(std::max(minY, -1.0f))));
    t.y1 = std::min(target.GetHeight() - 1, static_cast<int32_t>(std::ceil(std::min(maxY, 1e8f))));
    t.own12 = OwnsEdge(v1, v2);
    t.own20 = OwnsEdge(v2, v0);
    t.own01 = OwnsEdge(v0, v1);
    return true;
}

/// Draws the pixel at (x, y) if its centre lies in the triangle: edge tests, then perspective-correct
/// texture coordinates. The reference that the sprite fast path reproduces.
inline void ShadePixel(const Triangle& t, Image& target, int32_t x, int32_t y, const Texture& tex, const Color& tint) {
    const float py = static_cast<float>(y) + 0.5f;
    const float px = static_cast<float>(x) + 0.5f;
    const float w0 = SharedEdge(t.v1, t.v2, px, py);
    const float w1 = SharedEdge(t.v2, t.v0, px, py);
    const float w2 = SharedEdge(t.v0, t.v1, px, py);
    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
        return;
    }
    if ((w0 == 0.0f && !t.own12) || (w1 == 0.0f && !t.own20) || (w2 == 0.0f && !t.own01)) {
        return;
    }
    const float l0 = w0 / t.area, l1 = w1 / t.area, l2 = w2 / t.area;
    const float invW = l0 * t.v0.invW + l1 * t.v1.invW + l2 * t.v2.invW;
    const float u = (l0 * t.v0.uOverW + l1 * t.v1.uOverW + l2 * t.v2.uOverW) / invW;
    const float v = (l0 * t.v0.vOverW + l1 * t.v1.vOverW + l2 * t.v2.vOverW) / invW;
    Blend(target.At(x, y), Sample(tex, u, v), tint);
}

void DrawTriangle(Image& target, const Triangle& t, const Texture& tex, const Color& tint) {
    for (int32_t y = t.y0; y <= t.y1; ++y) {
        for (int32_t x = t.x0; x <= t.x1; ++x) {
            ShadePixel(t, target, x, y, tex, tint);
        }
    }
}

/// The quad as its two triangles would draw the pixel at (x, y), first one then the other. Set up on first
/// use, since most sprites never need it.
class QuadReference {
public:
    QuadReference(const ScreenVertex (&sv)[4], const Image& target) : sv_(sv), target_(target) {}

    void Shade(Image& target, int32_t x, int32_t y, const Texture& tex, const Color& tint) {
        if (!ready_) {
            has_[0] = SetUpTriangle(tri_[0], target_, sv_[0], sv_[1], sv_[2]);
            has_[1] = SetUpTriangle(tri_[1], target_, sv_[0], sv_[2], sv_[3]);
            ready_ = true;
        }
        for (int i = 0; i < 2; ++i) {
            const Triangle& t = tri_[i];
            if (has_[i] && x >= t.x0 && x <= t.x1 && y >= t.y0 && y <= t.y1) {
                ShadePixel(t, target, x, y, tex, tint);
            }
        }
    }

private:
    const ScreenVertex (&sv_)[4];
    const Image& target_;
    Triangle tri_[2];
    bool has_[2] = {false, false};
    bool ready_ = false;
};

/// The texel index that Sample picks for a coordinate that floors to `i`.
int32_t WrapIndex(int32_t i, int32_t size, WrapMode wrap) {
    if (wrap == WrapMode::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

// What the fast path does with one column (or row) of pixels.
constexpr int32_t kSkip = -2;  // its pixel centres lie well outside the quad: no triangle covers them
constexpr int32_t kExact = -1; // near an edge of the quad or a texel boundary: shade through the triangles

/// Classifies the pixel centres `first`..`last` along one axis of an axis-aligned quad whose edges lie at
/// `e0` and `e1` and whose texture coordinate runs from `t0` at `e0` to `t1` at `e1`. Each entry becomes a
/// texel index (already wrapped or clamped), kExact or kSkip.
///
/// Why this is exact: the triangles' edge tests along the quad's outer edges are single products whose sign
/// is exact, and pixels strictly inside belong to exactly one triangle (the diagonal is tested with one value
/// and its negation), so coverage can differ only within `near` of an outer edge. Their interpolated
/// coordinate differs from the ideal one by a few dozen rounding steps of the largest coordinate magnitude
/// (their barycentric weights err by about 11 ulps, the divisions add a few), bounded here by `slack` with a
/// margin of 16; a centre whose ideal coordinate is farther than that from a texel boundary floors the same.
void ClassifyAxis(std::vector<int32_t>& out, int32_t first, int32_t last, float e0, float e1, double t0, double t1,
                  int32_t size, WrapMode wrap) {
    out.assign(static_cast<size_t>(std::max(0, last - first + 1)), kSkip);
    if (last < first) {
        return;
    }
    const double lo = std::min(e0, e1), hi = std::max(e0, e1);
    const double near = (hi - lo) * 0x1p-12 + std::max(std::fabs(lo), std::fabs(hi)) * 0x1p-20;
    const double slack = (std::max(std::fabs(t0), std::fabs(t1)) + 1.0) * 0x1p-13;
    const double scale = (t1 - t0) / (static_cast<double>(e1) - static_cast<double>(e0));
    // Pixel centres are i + 0.5 exactly. Entries from `a` up to `b` lie inside the band; those from `c` to
    // `d` within `near` of an edge or inside.
    auto firstAbove = [](double v) { return static_cast<int64_t>(std::floor(v - 0.5)) + 1; }; // i + 0.5 > v
    auto lastBelow = [](double v) { return static_cast<int64_t>(std::ceil(v - 0.5)) - 1; };   // i + 0.5 < v
    const int64_t c = std::max<int64_t>(first, firstAbove(lo - near) - 1);
    const int64_t d = std::min<int64_t>(last, lastBelow(hi + near) + 1);
    const int64_t a = std::max<int64_t>(first, firstAbove(lo + near));
    const int64_t b = std::min<int64_t>(last, lastBelow(hi - near));
    int32_t* entry = out.data() - first;
    for (int64_t i = c; i <= d; ++i) {
        const double p = static_cast<double>(i) + 0.5;
        if (p >= lo - near && p <= hi + near) {
            entry[i] = kExact; // refined below for the inside
        }
    }
    const bool repeat = wrap == WrapMode::Repeat;
    double t = t0 + ((static_cast<double>(a) + 0.5) - static_cast<double>(e0)) * scale;
    for (int64_t i = a; i <= b; ++i, t += scale) {
        // floor without a library call (|t| is bounded well inside the integer range by the caller)
        const auto truncated = static_cast<int64_t>(t);
        const int64_t fl = truncated - (t < static_cast<double>(truncated) ? 1 : 0);
        const double frac = t - static_cast<double>(fl);
        if (frac <= slack || frac >= 1.0 - slack) {
            entry[i] = kExact;
            continue;
        }
        const auto f = static_cast<int32_t>(fl);
        entry[i] = repeat ? WrapIndex(f, size, wrap) : std::clamp(f, 0, size - 1);
    }
}

std::vector<int32_t>& ColumnScratch() {
    static thread_local std::vector<int32_t> v;
    return v;
}
std::vector<int32_t>& SpanScratch() {
    static thread_local std::vector<int32_t> v;
    return v;
}
std::vector<int32_t>& ExactScratch() {
    static thread_local std::vector<int32_t> v;
    return v;
}
std::vector<int32_t>& RowScratch() {
    static thread_local std::vector<int32_t> v;
    return v;
}

/// Draws a quad whose edges run along the pixel axes and whose corners share one depth: columns map to
/// texel columns and rows to texel rows, so each covered pixel is a table look-up and a blend. Pixels whose
/// outcome rounding could sway go through the triangles instead. Returns false (drawing nothing) when the
/// quad is not of that shape or its numbers are too large for the bounds to hold.
bool DrawAxisAlignedQuad(Image& target, const ScreenVertex (&sv)[4], const Texture& tex, const Color& tint) {
    if (!(sv[0].y == sv[1].y && sv[2].y == sv[3].y && sv[0].x == sv[3].x && sv[1].x == sv[2].x)) {
        return false;
    }
    const float k = sv[0].invW;
    if (!(sv[1].invW == k && sv[2].invW == k && sv[3].invW == k) || !(k > 0.0f) || !std::isfinite(k)) {
        return false;
    }
    constexpr float kMaxCoord = 1e7f;
    constexpr double kMaxTexel = 1 << 20;
    const float xa = sv[0].x, xb = sv[1].x, ya = sv[0].y, yb = sv[3].y;
    for (float c : {xa, xb, ya, yb}) {
        if (!(std::fabs(c) <= kMaxCoord)) {
            return false;
        }
    }
    if (!(std::fabs(xb - xa) >= 0x1p-10f && std::fabs(yb - ya) >= 0x1p-10f)) {
        return false;
    }
    // Texture coordinates as the triangles see them: stored over w, divided by the shared w.
    const double ua = static_cast<double>(sv[0].uOverW) / k, ub = static_cast<double>(sv[1].uOverW) / k;
    const double va = static_cast<double>(sv[0].vOverW) / k, vb = static_cast<double>(sv[3].vOverW) / k;
    if (!(sv[1].vOverW == sv[0].vOverW && sv[2].uOverW == sv[1].uOverW && sv[3].uOverW == sv[0].uOverW &&
          sv[2].vOverW == sv[3].vOverW)) {
        return false;
    }
    for (double t : {ua, ub, va, vb}) {
        if (!(std::fabs(t) <= kMaxTexel)) {
            return false;
        }
    }

    // Both triangles have the quad's area (up to sign), which is not zero here: each draws.
    QuadReference ref(sv, target);
    const int32_t texW = tex.image.GetWidth();
    const int32_t texH = tex.image.GetHeight();
    const int32_t cx0 = std::max(0, static_cast<int32_t>(std::floor(std::min(xa, xb))) - 1);
    const int32_t cx1 = std::min(target.GetWidth() - 1, static_cast<int32_t>(std::ceil(std::max(xa, xb))) + 1);
    const int32_t cy0 = std::max(0, static_cast<int32_t>(std::floor(std::min(ya, yb))) - 1);
    const int32_t cy1 = std::min(target.GetHeight() - 1, static_cast<int32_t>(std::ceil(std::max(ya, yb))) + 1);
    if (cx0 > cx1 || cy0 > cy1) {
        return true;
    }
    std::vector<int32_t>& cols = ColumnScratch();
    std::vector<int32_t>& rows = RowScratch();
    ClassifyAxis(cols, cx0, cx1, xa, xb, ua, ub, texW, tex.wrap);
    ClassifyAxis(rows, cy0, cy1, ya, yb, va, vb, texH, tex.wrap);

    const bool white = tint == Color::White();
    const bool clearSkips = std::isfinite(tint.a);  // a transparent texel then blends to nothing
    const int32_t ncols = cx1 - cx0 + 1;
    // Columns in runs of texel look-ups, and the few that go through the triangles; pixels are independent,
    // so the order within a row does not matter.
    std::vector<int32_t>& spans = SpanScratch();
    spans.clear();
    std::vector<int32_t>& exactCols = ExactScratch();
    exactCols.clear();
    for (int32_t i = 0; i < ncols;) {
        if (cols[static_cast<size_t>(i)] < 0) {
            if (cols[static_cast<size_t>(i)] == kExact) {
                exactCols.push_back(i);
            }
            ++i;
            continue;
        }
        const int32_t start = i;
        while (i < ncols && cols[static_cast<size_t>(i)] >= 0) {
            ++i;
        }
        spans.push_back(start);
        spans.push_back(i);
    }
    const int32_t* colTexel = cols.data();
    for (int32_t j = 0; j <= cy1 - cy0; ++j) {
        const int32_t y = cy0 + j;
        const int32_t row = rows[static_cast<size_t>(j)];
        if (row == kSkip) {
            continue;
        }
        if (row == kExact) {
            for (int32_t i = 0; i < ncols; ++i) {
                if (cols[static_cast<size_t>(i)] != kSkip) {
                    ref.Shade(target, cx0 + i, y, tex, tint);
                }
            }
            continue;
        }
        const Rgba8* const texRow = &tex.image.At(0, texH - 1 - row);  // texel rows count up from the bottom
        Rgba8* const dst = &target.At(cx0, y);
        for (size_t s = 0; s < spans.size(); s += 2) {
            const int32_t end = spans[s + 1];
            if (white && clearSkips) {
                for (int32_t i = spans[s]; i < end; ++i) {
                    const Rgba8 texel = texRow[colTexel[i]];
                    if (texel.a == 255) {
                        dst[i] = texel;
                    } else if (texel.a != 0) {
                        Blend(dst[i], texel, tint);
                    }
                }
                continue;
            }
            for (int32_t i = spans[s]; i < end; ++i) {
                const Rgba8 texel = texRow[colTexel[i]];
                if (!(texel.a == 0 && clearSkips)) {
                    Blend(dst[i], texel, tint);
                }
            }
        }
        for (int32_t i : exactCols) {
            ref.Shade(target, cx0 + i, y, tex, tint);
        }
    }
    return true;
}

void DrawSprite(Image& target, const Matrix4x4& viewProjection, const SpriteRenderer& r, bool fastSprites) {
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
    if (fastSprites && DrawAxisAlignedQuad(target, sv, tex, tint)) {
        return;
    }
    Triangle t;
    if (SetUpTriangle(t, target, sv[0], sv[1], sv[2])) {
        DrawTriangle(target, t, tex, tint);
    }
    if (SetUpTriangle(t, target, sv[0], sv[2], sv[3])) {
        DrawTriangle(target, t, tex, tint);
    }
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

void Rasterizer::DrawCamera(const Scene& scene, const Camera& camera, Image& target, bool fastSprites) {
    const Color bg = camera.backgroundColor;
    target.Resize(camera.GetPixelWidth(), camera.GetPixelHeight(),
                  {ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a)});
    if (target.IsEmpty()) {
        return;
    }
    const Matrix4x4 view = camera.GetWorldToCameraMatrix();
    const Matrix4x4 viewProjection = camera.GetProjectionMatrix() * view;
    static thread_local std::vector<DrawItem> items;
    items.clear();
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
        DrawSprite(target, viewProjection, *item.renderer, fastSprites);
    }
    DrawTexts(scene, camera, target);
}

} // namespace platform
