#pragma once
/// Scene-file form of a text asset field: a path relative to the scene file, or null for none.

#include <memory>

#include "platform/data/FieldTraits.h"
#include "platform/services/TextAsset.h"

namespace platform {

template <>
struct FieldTraits<std::shared_ptr<TextAsset>> {
    static std::string TypeName() { return "text asset (path of a .txt file)"; }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, std::shared_ptr<TextAsset>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<TextAsset>& t) { return t ? json(t->path) : json(nullptr); }
};

} // namespace platform
