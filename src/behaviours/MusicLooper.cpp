/*
 * Passes each request to the engine's shared music player and keeps no playback state, so two
 * loopers in one engine act on the same music.
 */
#include "behaviours/MusicLooper.h"

#include "platform/audio/MusicPlayer.h"

namespace game {

using platform::MusicPlayer;

void MusicLooper::Start() { MusicPlayer::Shared(GetEngine()).Play(musicFile, 0.0f); }

void MusicLooper::Pause() { MusicPlayer::Shared(GetEngine()).Pause(kShortFade); }

void MusicLooper::PauseFade() { MusicPlayer::Shared(GetEngine()).Pause(); }

void MusicLooper::Resume() { MusicPlayer::Shared(GetEngine()).Resume(0.0f); }

void MusicLooper::ResumeFade() { MusicPlayer::Shared(GetEngine()).Resume(); }

void MusicLooper::Stop() { MusicPlayer::Shared(GetEngine()).Stop(kShortFade); }

} // namespace game
