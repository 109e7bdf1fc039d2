#pragma once
/// Audio files as scene assets: each resolved path is decoded once per scene and shared by every field that
/// names it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"
#include "platform/data/AssetCache.h"

namespace platform {

/// The clip at `full` (the resolved form of `file`, which the clip keeps as its path), from `assets` or
/// decoded and put there. A failure carries the reason alone, without the path in front.
Result<std::shared_ptr<AudioClip>> LoadAudioClipAsset(AssetCache& assets, const std::filesystem::path& full,
                                                      const std::string& file);

} // namespace platform
