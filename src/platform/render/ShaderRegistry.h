#pragma once
/// Shaders by name. A shader here is a full-image pass: it writes `destination` from `source` under a
/// material's properties (post-processing and blits). Sprites are drawn by the rasterizer itself.
///
/// Built in: "Tessly/PixelPerfect" enlarges the centre of its source by the float property "_Zoom": each
/// source pixel becomes a "_Zoom" x "_Zoom" block, and the destination (the source's size) shows the central
/// 1/_Zoom of the source, so that destination pixel (x, y) samples source pixel
/// floor(w/2 + (x + 0.5 - w/2) / zoom) across and likewise down. A "_Zoom" below 1 counts as 1.
/// "Hidden/Copy" copies its source unchanged.

#include <functional>
#include <map>
#include <string>

#include "platform/runtime/Image.h"
#include "platform/render/Material.h"

namespace platform {

using ShaderPass = std::function<void(const Image& source, Image& destination, const Material& material)>;

class ShaderRegistry {
public:
    /// The process-wide registry, with the built-in shaders.
    static ShaderRegistry& Instance();

    void Add(const std::string& name, ShaderPass pass);
    /// The pass of that name, or nullptr when there is none.
    const ShaderPass* Find(const std::string& name) const;

    /// Draws `source` into `destination` through `material`'s shader; an unknown shader copies unchanged.
    static void Blit(const Image& source, Image& destination, const Material& material);
    /// Plain copy (destination takes the source's size).
    static void Copy(const Image& source, Image& destination) { destination = source; }

private:
    ShaderRegistry();
    std::map<std::string, ShaderPass> passes_;
};

} // namespace platform
