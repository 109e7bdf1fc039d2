#include "capture/Fotaro.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/WavFile.h"
#include "platform/math/MathUtil.h"
#include "platform/math/TextFormat.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureWriter.h"
#include "platform/render/FrameCapture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"
#include "platform/services/KeyValueStore.h"

namespace game {

using platform::FormatGeneral;
using platform::Vector3;

platform::Ref<Fotaro> Fotaro::fotaro;
std::string Fotaro::recordKeyOwner;

namespace {

const char* const kScreenshotFolder = "FotaroScreenshots";
const char* const kRecordingPrefix = "FotaroRecording_";
const char* const kAudioDataKey = "FotaroRecordedAudioDataPath";

std::string RemoveAll(std::string s, const std::string& what) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) {
        s.erase(at, what.size());
    }
    return s;
}

std::string FormatInt(int64_t v) { return platform::FormatPadded(v, 1); }

// Recording folders this process has started in; their frames may still be on their way to disk, so an
// empty folder on disk does not prove that it is free.
std::set<std::string>& FoldersInUse() {
    static std::set<std::string> folders;
    return folders;
}

// Capture folders this engine has cleaned of stale temporaries. Per engine, not per process: a second
// engine (a second run in one process) opens its folders for the first time and cleans them too.
struct CleanedFolders {
    std::set<std::string> folders;
};

std::set<std::string>& CleanedFoldersOf(platform::Engine& engine) {
    return engine.GetServices()
        .GetOrCreate<CleanedFolders>([] { return std::make_unique<CleanedFolders>(); })
        .folders;
}

} // namespace

void Fotaro::Start() {
    platform::Engine& engine = GetEngine();
    engine.GetLog().Info("FOTARO EXISTS IN SCENE - DELETE ME BEFORE MAKING FINAL GAME BUILD");
    if (Fotaro* live = fotaro.Get(); live && live != this) {
        // A second recorder on the live one's own object goes alone; its object carries the live tool.
        if (&live->GetSceneObject() == &GetSceneObject()) {
            GetScene().Destroy(this);
        } else {
            GetScene().Destroy(&GetSceneObject());
        }
        return;
    }
    GetSceneObject().SetSurvivesSceneLoads(true);
    fotaro = this;
    // Every sound the engine starts (effects, and the music's plays, pauses, resumes and stops) is
    // reported here in the frame it happens; RecordAudioClip keeps it while a recording runs.
    platform::AudioEvents::Of(engine).Played().Subscribe(*this, [this](const platform::AudioEvent& e) {
        RecordAudioClip(e.name, e.position);
    });
    // A run that ends (or is interrupted) mid-recording stops it as its key would: the event log, the
    // stored key and the closing lines are written, not lost.
    engine.AddShutdownHook([self = platform::Ref<Fotaro>(this)] {
        if (Fotaro* live = self.Get()) {
            live->StopRecording();
        }
    });
}

void Fotaro::OnDestroy() {
    // A recorder that goes away mid-recording must not leave the engine on the fixed capture rate.
    if (recording) {
        GetEngine().GetTime().SetCaptureFrameRate(0);
        recording = false;
    }
}

void Fotaro::Update() {
    const platform::Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(screenshotKey)) {
        TakeScreenshot();
    }
    if (recording) {
        CaptureFrame();
    }
    if (input.GetKeyDown(recordKey)) {
        if (!recordKeyOwner.empty()) {
            GetEngine().GetLog().Info("Fotaro - record key " + recordKey + " ignored: " + recordKeyOwner);
        } else if (recording) {
            StopRecording();
        } else {
            StartRecording();
        }
    }
}

void Fotaro::TakeScreenshot() {
    platform::Engine& engine = GetEngine();
    platform::Files& files = platform::Files::Of(engine.GetServices());
    if (!files.FolderExists(kScreenshotFolder)) {
        if (platform::Status s = files.CreateFolder(kScreenshotFolder); !s) {
            engine.GetLog().Error("Fotaro - screenshot not saved, cannot create its folder: " + s.GetMessage());
            return;
        }
    }
    RemoveStaleTemporaries(kScreenshotFolder);
    const std::string path = std::string(kScreenshotFolder) + "/" + "Screenshot_" + NowString(true) + ".png";
    platform::FrameCapture::Of(engine).Request(files.Resolve(path), captureScale);
    engine.GetLog().Info("Screenshot captured and saved to: " + path);
}

void Fotaro::CaptureFrame() {
    platform::Engine& engine = GetEngine();
    const std::string file = videoPath + "/Cap_" + platform::FormatPadded(frameNum, 8) + ".png";
    platform::FrameCapture::Of(engine).Request(platform::Files::Of(engine.GetServices()).Resolve(file), captureScale,
                                               frameTally_);
    platform::MusicPlayer::Shared(engine).RecordFrame();
    RecordCam();
    frameNum += 1;
    recordingTime += engine.GetTime().GetDeltaTime();
    engine.GetLog().Info("FOTARO REC: [" + FormatInt(frameNum) + " frames] [" + FrameCountToPlaybackTime() +
                         " Playback time at " + FormatInt(PlaybackFPS()) + " FPS]");
}

std::string Fotaro::PickRecordingLabel(const std::string& stamp) {
    // Two recordings started within the same second would share a folder and the second would overwrite
    // the first one's frames and event log; the later one gets a numbered suffix instead.
    const platform::Files& files = platform::Files::Of(GetEngine().GetServices());
    auto taken = [&](const std::string& label) {
        const std::string folder = kRecordingPrefix + label;
        RemoveStaleTemporaries(folder);  // leftovers of an interrupted writer do not make a folder taken
        return files.FolderHasEntries(folder) || FoldersInUse().count(files.Resolve(folder)) > 0;
    };
    if (!taken(stamp)) {
        return stamp;
    }
    for (int32_t n = 2; n < 10000; ++n) {
        const std::string label = stamp + "-" + FormatInt(n);
        if (!taken(label)) {
            return label;
        }
    }
    return stamp;
}

void Fotaro::StartRecording() {
    platform::Engine& engine = GetEngine();
    if (recording) {
        engine.GetLog().Info("Fotaro - Already recording!");
        return;
    }
    const std::string stamp = PickRecordingLabel(NowString(false));
    const std::string folder = kRecordingPrefix + stamp;
    platform::Files& files = platform::Files::Of(engine.GetServices());
    if (!files.FolderExists(folder)) {
        if (platform::Status s = files.CreateFolder(folder); !s) {
            // Recording into a folder that cannot exist would lose every frame while reporting success.
            engine.GetLog().Error("Fotaro - recording not started, cannot create its folder: " + s.GetMessage());
            return;
        }
    }
    RemoveStaleTemporaries(folder);
    FoldersInUse().insert(files.Resolve(folder));
    recordingTime = 0.0f;
    audioTimes = {};
    audioTimesF = {};
    audioClips = {};
    audioPositions = {};
    camTimes = {};
    camTimesF = {};
    camPositions = {};
    camRotations = {};
    audioDataLabel = stamp;
    videoPath = folder;
    audioSavePath = videoPath;
    recording = true;
    frameNum = 0;
    lastCamPosition_ = {};
    lastCamRotation_ = {};
    warnedNoCamera_ = false;
    frameTally_ = std::make_shared<platform::CaptureTally>();
    engine.GetLog().Info("Recording started");
    if (captureFPS < 1) {
        engine.GetLog().Warning("Fotaro - captureFPS " + FormatInt(captureFPS) + " is below 1; capturing at " +
                                FormatInt(kFallbackFPS) + " FPS");
    }
    engineRate_ = captureFPS >= 1 ? captureFPS : kFallbackFPS;
    engine.GetTime().SetCaptureFrameRate(engineRate_);
    // The mixer's output of every captured frame, kept for the recording's sound file.
    platform::MusicPlayer::Shared(engine).BeginRecording(engineRate_);
}

void Fotaro::StopRecording() {
    if (!recording) {
        return;
    }
    platform::Engine& engine = GetEngine();
    if (recordAudioEvents) {
        SaveAudioEvents();
    }
    engine.GetLog().Info("Recording finished - " + FormatInt(frameNum) + " frames saved to: " + videoPath);
    const std::string soundFile = videoPath + "/Audio_" + audioDataLabel + ".wav";
    platform::MusicPlayer::Shared(engine).EndRecording(
        [&engine, files = platform::Files::Of(engine.GetServices()), soundFile](const platform::AudioClip& clip) {
            // A clip that cannot be encoded leaves no file, rather than an empty one.
            platform::Result<std::string> bytes = platform::WavFile::Encode16(clip, files.Resolve(soundFile));
            if (platform::Status s = bytes ? files.WriteText(soundFile, *bytes) : bytes.GetStatus(); !s) {
                engine.GetLog().Error("Fotaro - sound not saved: " + s.GetMessage());
            }
        });
    recording = false;
    engine.GetTime().SetCaptureFrameRate(0);
    // The line above counts the frames requested; once they are all done (the last one at the end of this
    // frame), one more line says how many of them the writer could not write. Its tally, not the disk: a
    // file of the same name that something else put there is no frame of this recording.
    platform::FrameCapture::Of(engine).WhenWritten(
        [&engine, tally = std::move(frameTally_), folder = videoPath, frames = frameNum] {
            const int32_t missing = frames - (tally ? tally->written.load() : 0);
            if (missing > 0) {
                engine.GetLog().Error("Fotaro - " + FormatInt(missing) + " of " + FormatInt(frames) +
                                      " frames could not be written to: " + folder);
            }
        });
}

void Fotaro::RemoveStaleTemporaries(const std::string& folder) {
    // Once per folder and run: later opens would only find this run's own writes under way.
    platform::Engine& engine = GetEngine();
    const platform::Files& files = platform::Files::Of(engine.GetServices());
    if (!CleanedFoldersOf(engine).insert(files.Resolve(folder)).second) {
        return;
    }
    if (const int removed = files.RemoveStaleTemporaries(folder); removed > 0) {
        engine.GetLog().Warning("Fotaro - removed " + FormatInt(removed) +
                                " temporary files an interrupted run left in: " + folder);
    }
}

void Fotaro::RecordCam() {
    if (!recordAudioEvents || !recording) {
        return;
    }
    camTimes.push_back(frameNum);
    camTimesF.push_back(recordingTime);
    // Without a main camera the sample repeats the last known pose (zero before any), so that the log
    // keeps one camera line per captured frame.
    if (platform::Camera* main = platform::Camera::GetMain(GetScene())) {
        lastCamPosition_ = main->GetTransform().GetPosition();
        lastCamRotation_ = main->GetTransform().GetEulerAngles();
    } else if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        GetEngine().GetLog().Warning("Fotaro - no main camera; camera samples repeat the last known pose");
    }
    camPositions.push_back(lastCamPosition_);
    camRotations.push_back(lastCamRotation_);
}

void Fotaro::RecordAudioClip(const std::string& clipName, const Vector3& clipPos) {
    if (!recordAudioEvents || !recording) {
        return;
    }
    audioTimes.push_back(frameNum);
    audioTimesF.push_back(recordingTime);
    audioClips.push_back(clipName);
    audioPositions.push_back(clipPos);
}

std::string Fotaro::BuildEventLog() const {
    // Only whole entries are read, should the lists of a group ever differ in length.
    const size_t cams = std::min({camTimes.size(), camTimesF.size(), camPositions.size(), camRotations.size()});
    const size_t sounds = std::min({audioTimes.size(), audioTimesF.size(), audioClips.size(), audioPositions.size()});
    // Entries are appended in frame order, so one merge pass gives the grouping by frame index, camera
    // lines first within a frame.
    std::string text;
    size_t c = 0;
    size_t a = 0;
    for (int64_t f = 0; f <= frameNum; ++f) {
        while (c < cams && camTimes[c] <= f) {
            if (camTimes[c] == f) {
                const Vector3& p = camPositions[c];
                const Vector3& r = camRotations[c];
                text += FormatInt(camTimes[c]) + ",CAM," + FormatGeneral(p.x) + "," + FormatGeneral(p.y) + "," +
                        FormatGeneral(p.z) + "," + FormatGeneral(r.x) + "," + FormatGeneral(r.y) + "," +
                        FormatGeneral(r.z) + "," + FormatGeneral(camTimesF[c]) + "\n";
            }
            ++c;
        }
        while (a < sounds && audioTimes[a] <= f) {
            if (audioTimes[a] == f) {
                const Vector3& p = audioPositions[a];
                text += FormatInt(audioTimes[a]) + ",AUDIO," + audioClips[a] + "," + FormatGeneral(p.x) + "," +
                        FormatGeneral(p.y) + "," + FormatGeneral(p.z) + "," + FormatGeneral(audioTimesF[a]) + "\n";
            }
            ++a;
        }
    }
    text += FormatInt(frameNum) + ",END," + FormatGeneral(recordingTime) + "\n";
    text += FormatInt(frameNum) + ",SAVEPATH," + audioSavePath;
    return text;
}

void Fotaro::SaveAudioEvents() {
    platform::Engine& engine = GetEngine();
    const std::string text = BuildEventLog();
    engine.GetLog().Info("AUDIO RECORD: \n" + text);
    const std::string path = videoPath + "/AudioData_" + audioDataLabel + ".txt";
    if (platform::Status s = platform::KeyValueStore::Of(engine.GetServices()).Set(kAudioDataKey, path); !s) {
        engine.GetLog().Warning("Fotaro - cannot store " + std::string(kAudioDataKey) + ": " + s.GetMessage());
    }
    if (platform::Status s = platform::Files::Of(engine.GetServices()).WriteText(path, text); !s) {
        engine.GetLog().Error("Fotaro - event log not saved: " + s.GetMessage());
        // The key was set first, as the event log's order has it; say that it names a missing file.
        engine.GetLog().Warning("Fotaro - " + std::string(kAudioDataKey) + " names a file that was not written: " +
                                path);
    }
}

int32_t Fotaro::PlaybackFPS() const {
    if (captureFPS >= 1) {
        return captureFPS;
    }
    return engineRate_ >= 1 ? engineRate_ : kFallbackFPS;
}

std::string Fotaro::NowString(bool includeLevelTime) {
    platform::Engine& engine = GetEngine();
    std::string s = platform::FormatGeneralDateTime(platform::Clock::Of(engine.GetServices()).Now());
    s = RemoveAll(s, "\\");
    s = RemoveAll(s, "/");
    for (char& ch : s) {
        if (ch == ' ') {
            ch = '-';
        }
    }
    s = RemoveAll(s, ":");
    if (includeLevelTime) {
        const float hundredths = engine.GetTime().GetTimeSinceSceneLoad() * 100.0f;
        s += "-" + FormatInt(platform::RoundHalfEvenToInt(hundredths));
    }
    return s;
}

std::string Fotaro::FrameCountToPlaybackTime() const {
    float s = static_cast<float>(frameNum) / static_cast<float>(PlaybackFPS());
    int32_t w = static_cast<int32_t>(std::floor(s));
    const int32_t m = w / 60;
    w -= 60 * m;
    s -= 60.0f * static_cast<float>(m);
    std::string t = platform::FormatFixed(s, 2);
    if (w >= 0 && w <= 9) {
        t = "0" + t;
    }
    return FormatInt(m) + ":" + t;
}

} // namespace game
