/*
 * Loads a text asset field from its scene-file path, going through the context's asset cache so
 * that a file is read once and shared. Errors are reported to the context and leave the field as
 * it was; only an explicit null clears it.
 */
#include "platform/services/TextAssetField.h"

#include "platform/data/DataFile.h"

namespace platform {

void FieldTraits<std::shared_ptr<TextAsset>>::Load(const json& j, std::shared_ptr<TextAsset>& out, LoadContext& ctx,
                                                    const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error(p, "expected the path of a text file, got " + DescribeJsonType(j));
        return;
    }
    const std::string rel = j.get<std::string>();
    auto full = ctx.ResolveAsset(rel, p);
    if (!full) {
        return;
    }
    // The key is the resolved path, so different relative spellings that resolve alike share one
    // asset.
    if (auto cached = ctx.GetAssets().Find<TextAsset>(full->string())) {
        out = cached;
        return;
    }
    std::string text;
    if (std::string e = DataFile::Read(full->string(), text, "text file \"" + rel + "\""); !e.empty()) {
        ctx.Error(p, e);
        return;
    }
    auto asset = std::make_shared<TextAsset>();
    asset->path = rel;
    asset->text = std::move(text);
    // Searching backwards from position 0 tests the start only, without scanning the text.
    if (asset->text.rfind("\xEF\xBB\xBF", 0) == 0) {
        asset->text.erase(0, 3);
    }
    ctx.GetAssets().Put(full->string(), asset);
    out = std::move(asset);
}

} // namespace platform
