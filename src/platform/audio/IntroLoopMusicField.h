#pragma once
/// Music assets as a field type of scene files: "music/theme.ogg" (the whole file loops), or
/// {"file": "music/theme.ogg", "loopStart": N, "loopEnd": M} with the loop boundaries in sample frames
/// (loopEnd exclusive, left out: the end of the file); null for none. Paths are relative to the scene's
/// folder; a file used by several fields is decoded once per scene.

#include <memory>

#include "platform/audio/IntroLoopMusic.h"
#include "platform/data/FieldTraits.h"

namespace platform {

template <>
struct FieldTraits<std::shared_ptr<IntroLoopMusic>> {
    static std::string TypeName() { return "music (audio file path or {file, loopStart, loopEnd})"; }
    static json Schema();
    static void Load(const json& j, std::shared_ptr<IntroLoopMusic>& out, LoadContext& ctx, const std::string& p);
    static json Dump(const std::shared_ptr<IntroLoopMusic>& m);
};

} // namespace platform
