#pragma once
/// Developer capture tool for trailer footage: a key takes a screenshot, another starts and stops a
/// recording of numbered frame images at a fixed capture frame rate, optionally with a per-frame log of
/// camera samples and audio events. One instance lives across scene loads; remove it before a release.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
struct CaptureTally;
} // namespace platform

namespace game {

class Fotaro : public platform::Behaviour {
public:
    int32_t captureFPS = 30;       ///< game-time frames per second while recording
    int32_t captureScale = 2;      ///< every image is this many times the screen size
    std::string recordKey = "9";
    std::string screenshotKey = "0";
    bool recordAudioEvents = false;  ///< collect camera samples and audio events, save the event log
    std::string audioDataLabel;      ///< stamp of the current recording (event log file name)
    std::string audioSavePath;       ///< folder of the current recording (written into the event log)
    std::vector<int32_t> audioTimes;
    std::vector<float> audioTimesF;
    std::vector<std::string> audioClips;
    std::vector<platform::Vector3> audioPositions;
    std::vector<int32_t> camTimes;
    std::vector<float> camTimesF;
    std::vector<platform::Vector3> camPositions;
    std::vector<platform::Vector3> camRotations;
    float recordingTime = 0.0f;  ///< sum of the delta times of the frames captured so far
    bool recording = false;
    std::string videoPath;       ///< folder of the current recording
    int32_t frameNum = 0;        ///< frames captured so far; the number of the next frame file

    /// The single live instance (missing when none lives).
    static platform::Ref<Fotaro> fotaro;
    /// While not empty, presses of the record key are ignored, each with an info line giving this reason: a
    /// front end that records a fixed range of frames owns the recording then.
    static std::string recordKeyOwner;

    /// Execution order of the type: the earliest of all, so that the per-frame step captures the frame before
    /// any other behaviour or action of the regular phase changes it.
    static constexpr int32_t kExecutionOrder = -1000;

    /// Rate the playback time and the engine use when `captureFPS` is below 1.
    static constexpr int32_t kFallbackFPS = 30;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartRecording();
    void StopRecording();
    /// Writes one screenshot of this frame, as the screenshot key does.
    void TakeScreenshot();
    /// Reports a sound played at `clipPos`; kept for the event log while a recording with
    /// `recordAudioEvents` runs, dropped otherwise.
    void RecordAudioClip(const std::string& clipName, const platform::Vector3& clipPos);

    /// Local date and time as MMddyyyy-HHmmss, with "-" and the hundredths of a second since the scene
    /// loaded appended when `includeLevelTime`.
    std::string NowString(bool includeLevelTime);
    /// `frameNum` as playback time "m:ss.ss" at the capture frame rate.
    std::string FrameCountToPlaybackTime() const;
    /// The event log's text for the samples and events collected so far.
    std::string BuildEventLog() const;

private:
    void CaptureFrame();
    void RecordCam();
    void SaveAudioEvents();
    int32_t PlaybackFPS() const;
    std::string PickRecordingLabel(const std::string& stamp);
    void RemoveStaleTemporaries(const std::string& folder);

    int32_t engineRate_ = 0;          // capture frame rate given to the engine at start
    platform::Vector3 lastCamPosition_;
    platform::Vector3 lastCamRotation_;
    bool warnedNoCamera_ = false;
    std::shared_ptr<platform::CaptureTally> frameTally_;  // what became of this recording's frame files
};

} // namespace game
