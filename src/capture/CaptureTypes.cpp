/*
 * Registers Fotaro with its place in the frame, its callable entries, its settings and its
 * recorded data. Members given as fields are settings that Fotaro reads, while those given as
 * state are filled by its own code as a recording starts and runs. The entries call the same
 * methods as the keys.
 */
#include "capture/CaptureTypes.h"

#include "capture/Fotaro.h"
#include "platform/data/Registry.h"

namespace game {

void RegisterCapture(platform::Registry& registry) {
    // StartRecording during a recording only logs a line, and StopRecording without one returns at
    // once, so the entries may be called in either order. A captureFPS of 0 records at 30 with a
    // warning. The four audio lists run in parallel, as do the four camera lists: index 2 in each
    // list of a group describes the same event, so they must grow together.
    platform::RegisterComponent<Fotaro>(registry, "Fotaro")
        .Category("Capture")
        // Before everything else of the regular phase, so each frame's image and camera sample show the
        // frame as it was before backgrounds scroll, objects spin and actions run.
        .ExecutionOrder(Fotaro::kExecutionOrder)
        .Description("Developer capture tool: screenshots and frame sequences for trailers. Remove before a "
                     "release build.")
        .Entry("StartRecording", &Fotaro::StartRecording, "Start a recording.")
        .Entry("StopRecording", &Fotaro::StopRecording, "Stop the recording.")
        .Entry("TakeScreenshot", &Fotaro::TakeScreenshot, "Take a screenshot, as the screenshot key does.")
        .Field("captureFPS", &Fotaro::captureFPS, "Game-time frames per second while recording (below 1: 30).")
        .Unit("frames per second")
        .Field("captureScale", &Fotaro::captureScale, "Images are this many times the screen size.")
        .Unit("times the screen size")
        .Field("recordKey", &Fotaro::recordKey, "Key that starts and stops a recording.")
        .Field("screenshotKey", &Fotaro::screenshotKey, "Key that takes a screenshot.")
        .Field("recordAudioEvents", &Fotaro::recordAudioEvents,
               "Collect camera samples and audio events and save the event log at the stop.")
        .State("audioDataLabel", &Fotaro::audioDataLabel)
        .State("audioSavePath", &Fotaro::audioSavePath)
        .State("audioTimes", &Fotaro::audioTimes)
        .State("audioTimesF", &Fotaro::audioTimesF)
        .State("audioClips", &Fotaro::audioClips)
        .State("audioPositions", &Fotaro::audioPositions)
        .State("camTimes", &Fotaro::camTimes)
        .State("camTimesF", &Fotaro::camTimesF)
        .State("camPositions", &Fotaro::camPositions)
        .State("camRotations", &Fotaro::camRotations)
        .State("recordingTime", &Fotaro::recordingTime)
        .State("recording", &Fotaro::recording)
        .State("videoPath", &Fotaro::videoPath)
        .State("frameNum", &Fotaro::frameNum);
}

} // namespace game
