/*
 * Registers MusicLooper and bakReplayKit, exposing their public methods as named entries beside
 * the one field each needs. The entries take no arguments, so every fade length is settled inside
 * MusicLooper.
 */
#include "behaviours/GlueBehaviourTypes.h"

#include "behaviours/MusicLooper.h"
#include "behaviours/bakReplayKit.h"
#include "platform/audio/IntroLoopMusicField.h"
#include "platform/data/Registry.h"

namespace game {

void RegisterGlueBehaviours(platform::Registry& registry) {
    // The 0.055 s in these texts repeats MusicLooper::kShortFade; change both together. With
    // loopEnd exclusive, a loop from frame 100 to 300 plays 200 frames, the last being 299.
    platform::RegisterComponent<MusicLooper>(registry, "MusicLooper")
        .Category("Behaviours")
        .Description("Plays its music on the shared music player at start; pause, resume and stop for game code.")
        .Field("musicFile", &MusicLooper::musicFile,
               "Intro-then-loop music: loop boundaries in sample frames, loopEnd exclusive.")
        .Entry("Pause", &MusicLooper::Pause, "Pause with a 0.055 s fade.")
        .Entry("PauseFade", &MusicLooper::PauseFade, "Pause with the player's default fade length.")
        .Entry("Resume", &MusicLooper::Resume, "Resume at once.")
        .Entry("ResumeFade", &MusicLooper::ResumeFade, "Resume with the player's default fade length.")
        .Entry("Stop", &MusicLooper::Stop, "Stop with a 0.055 s fade.");

    // ShareDialogFinished is no entry: it runs through the subscription made in Start. The quoted
    // event name repeats kSharedEvent.
    platform::RegisterComponent<bakReplayKit>(registry, "bakReplayKit")
        .Category("Behaviours")
        .Description("Shows the share dialog for the last screen recording (ShareIt); sends \"shared\" to a state "
                     "machine when the video was shared.")
        .Field("StateMachineToReceiveEvent", &bakReplayKit::StateMachineToReceiveEvent,
               "State machine that receives the event \"shared\" (the first one on that object).")
        .Entry("ShareIt", &bakReplayKit::ShareIt, "Show the share dialog for the last screen recording.");
}

} // namespace game
