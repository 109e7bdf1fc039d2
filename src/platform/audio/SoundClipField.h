#pragma once
/// Sound clips as a field type of scene files: "sounds/hit.wav" (a path relative to the scene's folder) or
/// null. A missing file or a path outside the folder is an error with the field's pointer; a file that
/// cannot be decoded is a warning and loads as a silent clip. Files shared with music or other fields are
/// decoded once per scene.

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/data/FieldTraits.h"

namespace platform {

template <>
struct FieldTraits<std::shared_ptr<SoundClip>> {
    static std::string TypeName() { return "sound clip (audio file path)"; }
    static json Schema();
    static void Load(const json& j, std::shared_ptr<SoundClip>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<SoundClip>& c);
};

} // namespace platform
