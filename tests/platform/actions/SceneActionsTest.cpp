// Scene, capture and music actions through the runner, and `check` of bad parameters of every group.
#include "ActionRig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "platform/audio/AudioEvents.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/WavFile.h"
#include "platform/math/TextFormat.h"
#include "platform/scene/Scene.h"
#include "../../support/TempDir.h"

using namespace actiontest;
using namespace platform;

// Takes scenes through loading, checking and running, and verifies both what happens in play and
// what is reported about bad input. Two tests call the application's own RunScene and CheckScene
// with files in a temporary folder; the others load text into a Rig. Loading yields a scene and a
// list of diagnostics: an error leaves the scene empty, whereas a warning, such as one for an
// undecodable sound, still lets it run. Messages name the faulty value by its JSON pointer, which
// the tests compare along with the wording.
TEST(SceneActions, QuitEndsTheRunAfterItsFrameAndTheCaptureToolTakesAScreenshot) {
    testsupport::TempDir dir;
    const std::string scene = dir.Write("scene.json", R"({"display": {"width": 8, "height": 8}, "objects": [
      {"name": "Tool", "components": [{"type": "Fotaro"}]},
      {"name": "Flow", "components": [{"type": "StateMachine", "name": "M", "states": [
        {"name": "S", "actions": [{"type": "Wait", "seconds": 0.05, "finishEvent": "SHOOT"}],
         "transitions": {"SHOOT": "Shoot"}},
        {"name": "Shoot", "actions": [{"type": "TakeScreenshot"}, {"type": "Quit"}]}]}]}]})");
    app::RunOptions o;
    o.scene = scene;
    // Only an upper limit: it lies far beyond frame 4, so an end at frame 4 must come from Quit.
    o.frames = 100;
    // The entry frame does not count, so the 0.05 s wait has 0.02 s in frame 2, 0.04 s in frame 3
    // and passes its end with 0.06 s in frame 4.
    o.dt = 0.02f;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    // Stops the test when the run fails, as the dump read below might then not exist.
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    std::ifstream dump(o.dumpFile);
    const json d = json::parse(dump);
    EXPECT_EQ(d["frame"], 4);  // shot and quit in frame 4, of 100
    int shots = 0;
    // The iterator throws if the folder is not there, so a screenshot that was never written fails
    // the test here or at the count.
    for (const auto& e : std::filesystem::directory_iterator(dir / "out/FotaroScreenshots")) {
        // The comparison adds 1 for a .png file and 0 for anything else.
        shots += e.path().extension() == ".png";
    }
    EXPECT_EQ(shots, 1);
}

TEST(SceneActions, MusicActionsDriveTheSharedPlayer) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [{"type": "PauseMusic", "fade": 0}]}])") + "]");
    r.Run(1);
    // Pausing while nothing plays leaves the player Stopped; it does not become Paused.
    EXPECT_EQ(MusicPlayer::Shared(r.engine).GetState(), MusicState::Stopped);
}

TEST(StandardActionsFile, CheckListsEveryBadParameterWithItsPointer) {
    Rig r;
    // The eight actions hold eleven mistakes: Wait, StringFormat and SetPosition have two each,
    // the other five one each. Loading goes on after a mistake, so one pass reports them all.
    auto loaded = SceneLoader::LoadText(r.engine, r.registry, R"({"objects": [{"name": "A", "components": [
      {"type": "StateMachine", "name": "M", "variables": {"i": {"type": "int"}, "f": {"type": "float"}},
       "states": [{"name": "S", "actions": [
         {"type": "Wait", "seconds": "long", "finishEvent": 3},
         {"type": "SendEvent", "target": "Everyone", "sendEvent": "X"},
         {"type": "SetFloat", "variable": {"var": "i"}, "value": 1},
         {"type": "SetInt", "value": 2},
         {"type": "StringFormat", "format": "Score: {score}", "storeResult": {"var": "f"}},
         {"type": "EnableBehaviour", "behaviour": "Nothing"},
         {"type": "SetPosition", "space": "Sideways", "speed": 2},
         {"type": "LoadScene"}]}]}]}]})",
                                        "s.json", ".");
    // Must hold before the messages are worth comparing: with errors in the document no scene is
    // handed out.
    ASSERT_FALSE(loaded.scene);
    const std::string e = testsupport::Problems(loaded);
    // The shared start of the pointers; the action's index and parameter name follow. A required
    // parameter that is absent is still named, as in "3/variable".
    const std::string a = "s.json: /objects/0/components/0/states/0/actions/";
    for (const std::string& expected : {
             a + "0/seconds: expected a number, got a string",
             a + "0/finishEvent: expected an event name or null, got an integer",
             a + "1/target: unknown value \"Everyone\", expected Self | Machine | ObjectChildren",
             a + "2/variable/var: variable \"i\" is of kind int, expected float",
             a + "3/variable: SetInt: required parameter \"variable\" is not set",
             a + "4/format: bad placeholder \"{score}\": expected {N}, {N:F<decimals>} or {N:D<digits>}",
             a + "4/storeResult/var: variable \"f\" is of kind float, expected string",
             a + "5/behaviour: unknown behaviour type \"Nothing\"",
             a + "6/space: unknown value \"Sideways\", expected World | Local",
             a + "6/speed: unknown parameter \"speed\" of SetPosition",
             a + "7/scene: LoadScene: required parameter \"scene\" is not set",
         }) {
        // Searching for a substring leaves the order of the messages open.
        EXPECT_NE(e.find(expected), std::string::npos) << "missing: " << expected << "\n" << e;
    }
    // The exact count catches what the search cannot: a duplicate or an unexpected extra message.
    EXPECT_EQ(loaded.diagnostics.size(), 11u) << e;
}

namespace {

// A mono 8 kHz WAV of the given samples.
void WriteClip(const std::string& path, std::vector<float> samples) {
    AudioClip clip;
    // At this rate 8000 samples last one second and two samples a quarter of a millisecond.
    clip.sampleRate = 8000;
    clip.channels = 1;
    clip.samples = std::move(samples);
    // An empty message means success. A failed ASSERT returns from this helper only, so the
    // calling test is marked as failed but goes on.
    ASSERT_EQ(WavFile::Write16(path, clip).GetMessage(), "");
}

} // namespace

TEST(SceneActions, PlaySoundStartsItsClipAtTheOwnersPositionInTheFrameItIsEntered) {
    testsupport::TempDir dir;
    WriteClip(dir / "hit.wav", {0.5f, 0.25f});
    WriteClip(dir / "boom.wav", std::vector<float>(8000, 0.5f));
    // The data ends right after the name of the format chunk, so the file exists but cannot be
    // decoded.
    dir.Write("broken.wav", "RIFF....WAVEfmt ");
    Rig r;
    r.engine.GetTime().SetFrameDelta(0.25f);
    // The last argument of LoadText is the folder in which the clip names are looked up, here the
    // temporary one.
    auto loaded = SceneLoader::LoadText(r.engine, r.registry, R"({"objects": [)" +
        Machine("Ship", R"([
          {"name": "A", "actions": [{"type": "PlaySound", "clip": "hit.wav", "volume": 0.5},
                                    {"type": "Wait", "seconds": 0.5, "finishEvent": "GO"}], "transitions": {"GO": "B"}},
          {"name": "B", "actions": [{"type": "PlaySound", "clip": "boom.wav"},
                                    {"type": "PlaySound", "clip": "broken.wav"},
                                    {"type": "PlaySound", "clip": "hit.wav"}]}])", "{}",
                R"("position": [1.5, 2, 0], )") + "]}", "s.json", dir.Path());
    ASSERT_TRUE(loaded.scene);
    // Guards the index below, which needs at least one diagnostic.
    ASSERT_EQ(loaded.diagnostics.size(), 1u);
    EXPECT_EQ(loaded.diagnostics[0].ToString(), "s.json: /objects/0/components/0/states/1/actions/1/clip: warning: "
                                                "cannot decode sound clip \"broken.wav\": no format chunk; it plays "
                                                "as silence");
    // The engine takes ownership of the scene, and this must come before the listener is created,
    // so that the listener belongs to the scene that runs.
    r.engine.SetScene(std::move(loaded.scene));
    SceneObject& listener = *r.engine.GetScene().CreateObject("Listener");
    std::vector<std::string> heard;
    // Subscribed before the first Run, because hit.wav already plays on entry in frame 1. The
    // callback reads r.frame when the event arrives, which gives the frame of the sound.
    AudioEvents::Of(r.engine).Played().Subscribe(listener, [&](const AudioEvent& e) {
        heard.push_back(std::to_string(r.frame) + " " + e.name + " " + FormatGeneral(e.position.x) + "," +
                        FormatGeneral(e.position.y) + "," + FormatGeneral(e.position.z));
    });
    // The undecodable clip is one warning at load, and silent (no line, no event) at run time.
    EXPECT_EQ(r.Run(4), Trace{});
    // The 0.5 s wait ends in frame 3, where state B starts its sounds in listed order; broken.wav
    // between them leaves no entry.
    EXPECT_EQ(heard, (std::vector<std::string>{"1 hit.wav 1.5,2,0", "3 boom.wav 1.5,2,0", "3 hit.wav 1.5,2,0"}));
    // Boom lasts one second and began in frame 3, while the two samples of hit.wav are long over.
    // The broken clip holds no voice either.
    EXPECT_EQ(SoundEffects::Of(r.engine).GetActiveVoiceCount(), 1);  // boom is still playing
}

TEST(SceneActions, CheckReportsBadSoundClipsWithTheirPointers) {
    testsupport::TempDir dir;
    dir.Write("broken.wav", "RIFF....WAVEfmt ");
    const std::string scene = dir.Write("bad.json", R"({"objects": [)" + Machine("A", R"([{"name": "S", "actions": [
        {"type": "PlaySound", "clip": "missing.wav"},
        {"type": "PlaySound", "clip": "../outside.wav"},
        {"type": "PlaySound", "clip": 3},
        {"type": "PlaySound", "volume": 1},
        {"type": "PlaySound", "clip": "broken.wav"}]}])") + "]}");
    std::ostringstream out, err;
    // The errors make the result 2, and the messages go to the error stream.
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string e = err.str();
    // Messages begin with the scene path just as it was passed to CheckScene.
    const std::string a = scene + ": /objects/0/components/0/states/0/actions/";
    // Without a "clip" the message points at the action itself ("3:"), not at a parameter. The
    // undecodable clip is listed as a warning beside the errors.
    for (const std::string& expected : {
             a + "0/clip: asset file \"missing.wav\" not found",
             a + "1/clip: asset path \"../outside.wav\" lies outside the scene's folder",
             a + "2/clip: expected a sound clip (audio file path), got an integer",
             a + "3: PlaySound needs \"clip\"",
             a + "4/clip: warning: cannot decode sound clip \"broken.wav\": no format chunk; it plays as silence",
         }) {
        EXPECT_NE(e.find(expected), std::string::npos) << "missing: " << expected << "\n" << e;
    }
    // Checking leaves no output folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}
