/*
 * Keeps full-image passes in a map by shader name and runs the one a material names. Blit looks
 * the name up in the shared instance and falls back to a plain copy, so an unknown name still
 * fills the destination.
 */
#include "platform/render/ShaderRegistry.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Source index for each destination index along one axis of the centred enlargement, in integers:
// floor((size * (zoom - 1) + 2 * i + 1) / (2 * zoom)).
std::vector<int32_t> CentredMap(int32_t size, int64_t zoom) {
    std::vector<int32_t> map(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        // The doubled terms keep the half-pixel centre in whole numbers. Size 4 at zoom 2 gives 5,
        // 7, 9 and 11, divided by 4: source indices 1, 1, 2 and 2, the middle two pixels.
        const int64_t num = static_cast<int64_t>(size) * (zoom - 1) + 2 * static_cast<int64_t>(i) + 1;
        int64_t s = num / (2 * zoom);
        if (s >= size) {
            s = size - 1;
        }
        map[static_cast<size_t>(i)] = static_cast<int32_t>(s);
    }
    return map;
}

void PixelPerfectPass(const Image& source, Image& destination, const Material& material) {
    const float zoomValue = material.GetFloat("_Zoom", 1.0f);
    // The fraction is dropped, so 2.9 zooms by 2. NaN and infinity are caught before the cast,
    // which is undefined for them.
    const int64_t zoom = std::isfinite(zoomValue) && zoomValue >= 1.0f ? static_cast<int64_t>(zoomValue) : 1;
    const int32_t w = source.GetWidth();
    const int32_t h = source.GetHeight();
    destination.SetSize(w, h);
    // An empty image has no pixel for At to refer to.
    if (w == 0 || h == 0) {
        return;
    }
    const std::vector<int32_t> xs = CentredMap(w, zoom);
    const std::vector<int32_t> ys = CentredMap(h, zoom);
    for (int32_t y = 0; y < h; ++y) {
        Rgba8* dst = &destination.At(0, y);
        if (y > 0 && ys[static_cast<size_t>(y)] == ys[static_cast<size_t>(y) - 1]) {
            std::memcpy(dst, dst - w, static_cast<size_t>(w) * sizeof(Rgba8));  // most rows repeat the one above
            continue;
        }
        const Rgba8* src = &source.At(0, ys[static_cast<size_t>(y)]);
        for (int32_t x = 0; x < w; ++x) {
            dst[x] = src[xs[static_cast<size_t>(x)]];
        }
    }
}

} // namespace

ShaderRegistry::ShaderRegistry() {
    passes_["Tessly/PixelPerfect"] = PixelPerfectPass;
    passes_["Hidden/Copy"] = [](const Image& s, Image& d, const Material&) { d = s; };
}

ShaderRegistry& ShaderRegistry::Instance() {
    static ShaderRegistry registry;
    return registry;
}

void ShaderRegistry::Add(const std::string& name, ShaderPass pass) { passes_[name] = std::move(pass); }

// The pointer leads into the map and stays valid while other names are added; adding the same name
// again replaces the pass it points to.
const ShaderPass* ShaderRegistry::Find(const std::string& name) const {
    auto it = passes_.find(name);
    return it == passes_.end() ? nullptr : &it->second;
}

void ShaderRegistry::Blit(const Image& source, Image& destination, const Material& material) {
    if (const ShaderPass* pass = Instance().Find(material.GetShaderName())) {
        (*pass)(source, destination, material);
    } else {
        destination = source;
    }
}

} // namespace platform
