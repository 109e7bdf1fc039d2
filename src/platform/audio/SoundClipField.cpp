/*
 * Converts sound clips between scene JSON and memory. Load keeps the path as the scene wrote it,
 * next to the decoded audio, so Dump gives back the same string even for a clip that could not be
 * decoded.
 */
#include "platform/audio/SoundClipField.h"

#include "platform/audio/AudioClipAsset.h"

namespace platform {

json FieldTraits<std::shared_ptr<SoundClip>>::Schema() {
    return {{"anyOf", json::array({{{"type", "null"}}, {{"type", "string"}}})}};
}

void FieldTraits<std::shared_ptr<SoundClip>>::Load(const json& j, std::shared_ptr<SoundClip>& out, LoadContext& ctx,
                                                   const std::string& p) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    // This exit and the one after a failed path lookup leave `out` as it was.
    if (!j.is_string()) {
        ctx.Error(p, "expected a sound clip (audio file path), got " + DescribeJsonType(j));
        return;
    }
    const std::string file = j.get<std::string>();
    const auto full = ctx.ResolveAsset(file, p);
    if (!full) {
        return;
    }
    auto clip = std::make_shared<SoundClip>();
    clip->file = file;
    auto audio = LoadAudioClipAsset(ctx.GetAssets(), *full, file);
    if (!audio) {
        ctx.Warning(p, "cannot decode sound clip \"" + file + "\": " + audio.GetMessage() + "; it plays as silence");
    } else if ((*audio)->GetFrameCount() > 0) {
        // A file that decodes to no frames leaves audio null too, but without a warning.
        clip->audio = std::move(*audio);
    }
    out = std::move(clip);
}

json FieldTraits<std::shared_ptr<SoundClip>>::Dump(const std::shared_ptr<SoundClip>& c) {
    if (!c) {
        return nullptr;
    }
    return c->file;
}

} // namespace platform
