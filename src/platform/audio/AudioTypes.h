#pragma once
/// Registers the music player's scene types.

namespace platform {

class Registry;

void RegisterAudioTypes(Registry& registry);

} // namespace platform
