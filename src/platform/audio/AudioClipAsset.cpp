/*
 * Loads an audio file through the asset cache, so that requests for the same full path share one
 * decoded clip.
 */
#include "platform/audio/AudioClipAsset.h"

#include "platform/audio/AudioFile.h"

namespace platform {

Result<std::shared_ptr<AudioClip>> LoadAudioClipAsset(AssetCache& assets, const std::filesystem::path& full,
                                                      const std::string& file) {
    const std::string key = full.string();
    if (std::shared_ptr<AudioClip> cached = assets.Find<AudioClip>(key)) {
        return cached;
    }
    auto decoded = std::make_shared<AudioClip>();
    if (std::string e = AudioFile::Read(key).MoveTo(*decoded).GetMessage(); !e.empty()) {
        // Removes a leading full path from the reader's message, turning "<path>: reason" into
        // "reason"; other messages pass unchanged.
        const std::string prefix = key + ": ";
        return Result<std::shared_ptr<AudioClip>>::Error(e.compare(0, prefix.size(), prefix) == 0
                                                             ? e.substr(prefix.size())
                                                             : e);
    }
    decoded->path = file;
    // Reached only after a successful read, so a failed file is tried again next time.
    assets.Put(key, decoded);
    return decoded;
}

} // namespace platform
