#pragma once
/// How a bullet pattern field reads from scene files: a path relative to the scene file, parsed at load,
/// so that every problem of the pattern is reported with the scene file, the field and the pattern's line.

#include <memory>

#include "platform/bullets/BulletPattern.h"
#include "platform/data/FieldTraits.h"

namespace platform {

template <> struct FieldTraits<std::shared_ptr<const BulletPattern>> {
    static std::string TypeName() { return "bullet pattern (BulletML file path)"; }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, std::shared_ptr<const BulletPattern>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<const BulletPattern>& v);
};

} // namespace platform
