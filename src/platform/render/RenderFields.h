#pragma once
/// Scene-file forms of the render assets (FieldTraits specialisations): sprites and materials, with the
/// texture form both use. Include it where a type registers a sprite or material field.

#include <memory>
#include <string>

#include "platform/data/FieldTraits.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace platform {

/// A sprite: "path.png" (the whole texture, pivot in the centre, 32 pixels per unit) or
/// {"texture": form, "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit": n}.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
    static std::string TypeName() { return "sprite (texture path or {texture, rect, pivot, pixelsPerUnit})"; }
    static json Schema();
    static void Load(const json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<Sprite>& s);
};

/// A material: "file.material.json" (shared by every user of that file) or an inline
/// {"shader", "texture", "color", "floats": {...}, "offsets": {"_MainTex": [x, y]}}.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static std::string TypeName() { return "material (file path or {shader, texture, color, floats, offsets})"; }
    static json Schema();
    static void Load(const json& j, std::shared_ptr<Material>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<Material>& m);
};

} // namespace platform
