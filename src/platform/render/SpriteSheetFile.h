#pragma once
/// Reads sprite sheets in the JSON export of the common pixel-art editors, hash form
/// ("frames": {"name": {...}}) and array form ("frames": [{"filename": ...}]); docs/sprite-sheets.md lists
/// the keys read. Rectangles and pivots count y down from the image's top; the sprites made from them count
/// y up from its bottom row, as every sprite does.

#include <memory>
#include <string>

#include "platform/data/FieldTraits.h"
#include "platform/data/LoadContext.h"
#include "platform/render/SpriteSheet.h"

namespace platform {

class SpriteSheetFile {
public:
    /// The sheet at `relative` (to the scene's folder), read once per scene load and shared. A missing,
    /// unreadable or too large file (DataFile::Read) is reported at `pointer` of the scene; problems inside
    /// the sheet name the sheet file and a pointer into it. Returns nullptr after any problem.
    [[nodiscard]] static std::shared_ptr<const SpriteSheet> Load(const std::string& relative, float pixelsPerUnit,
                                                                 LoadContext& ctx, const std::string& pointer);
};

/// An animation: "sheet.json" (every frame, forward) or {"sheet": path, "tag": name, "pixelsPerUnit": n}.
template <>
struct FieldTraits<std::shared_ptr<SpriteAnimation>> {
    static std::string TypeName() { return "animation (sprite sheet path or {sheet, tag, pixelsPerUnit})"; }
    static json Schema() {
        return {{"anyOf", json::array({{{"type", "null"}},
                                       {{"type", "string"}},
                                       {{"type", "object"},
                                        {"properties",
                                         {{"sheet", {{"type", "string"}}},
                                          {"tag", {{"type", "string"}}},
                                          {"pixelsPerUnit", {{"type", "number"}, {"exclusiveMinimum", 0}}}}},
                                        {"required", {"sheet"}},
                                        {"additionalProperties", false}}})}};
    }
    static void Load(const json& j, std::shared_ptr<SpriteAnimation>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<SpriteAnimation>& a);
};

} // namespace platform
