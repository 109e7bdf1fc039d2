/*
 * Passes requests from a state machine on to the engine, the capture tool, the music player and
 * the sound-effect player. Each OnEnter marks its action finished before doing anything else, so
 * an early return after a warning cannot leave the state waiting. Two of the classes serve three
 * action names each: registration wraps their factories, so that a new action already knows which
 * operation it stands for. OnEnter then relies on that setting.
 */
#include "platform/actions/scene/SceneActions.h"

#include "platform/audio/IntroLoopMusicField.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/SoundClipField.h"
#include "platform/audio/SoundEffects.h"
#include "platform/data/Registry.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

void LoadScene::Reset() { scene = StringParameter(); }

void LoadScene::OnEnter() {
    Finish();
    const std::string path = scene.GetValue();
    if (path.empty()) {
        LogWarning("no scene given");
        return;
    }
    // Only a request: the current scene, with the owner of this action, is still there when the
    // call returns to the state machine.
    GetEngine().RequestSceneLoad(path);
}

void Quit::OnEnter() {
    Finish();
    GetEngine().RequestQuit();
}

// None, rather than a set but empty object, is what makes OnEnter search the scene.
void CaptureToolCall::Reset() {
    captureTool = SceneObjectParameter();
    captureTool.SetNone();
}

// Looks up the type and the operation before any object, so an unregistered tool gives one warning
// whatever the scene holds. Past that check both info and entry are non-null, which callOn relies
// on.
void CaptureToolCall::OnEnter() {
    Finish();
    // An action that was never bound has no registry and ends in the same warning as an unknown
    // type.
    const TypeInfo* info = registry_ ? registry_->Find(kToolType) : nullptr;
    const EntryPoint* entry = info ? info->FindEntryPoint(entryPoint_) : nullptr;
    if (!entry) {
        LogWarning(std::string("no operation ") + kToolType + "." + entryPoint_ + " is registered");
        return;
    }
    // Tells whether a live tool was found on the object, not whether its operation succeeded; the
    // callers use it to decide between stopping and warning.
    const auto callOn = [&](SceneObject& o) {
        if (Component* c = info->FindLiveOn(o)) {
            entry->call(info->asType(*c));
            return true;
        }
        return false;
    };
    // A given object is binding: when it is missing or carries no tool, the action warns and does
    // not fall back to searching the scene.
    if (!captureTool.IsNone()) {
        SceneObject* o = captureTool.GetValue();
        if (!o || !callOn(*o)) {
            LogWarning(std::string("no ") + kToolType + (o ? " on " + o->GetPath() : std::string(" object")));
        }
        return;
    }
    // Objects without a live tool are passed over. The loop is left right after the first call, so
    // a second tool is not triggered and the list is not walked on after the operation has run.
    for (SceneObject* o : GetEngine().GetScene().GetObjects()) {
        if (callOn(*o)) {
            return;
        }
    }
    LogWarning(std::string("no ") + kToolType + " in the scene");
}

void PlayMusic::Reset() {
    music = nullptr;
    fadeIn = 0.0f;
}

void PlayMusic::OnEnter() {
    Finish();
    MusicPlayer::Shared(GetEngine()).Play(music, fadeIn.GetValue());
}

// Leaves operation_ alone, since it belongs to the registered name and not to the values a user
// sets.
void MusicControl::Reset() {
    fade = FloatParameter();
    fade.SetNone();
}

void MusicControl::OnEnter() {
    Finish();
    MusicPlayer& player = MusicPlayer::Shared(GetEngine());
    // None and 0 differ: with a default of 1.5 s, none gives 1.5 while an explicit 0 is passed on
    // as 0.
    const float length = fade.IsNone() ? player.GetDefaultFadeLength() : fade.GetValue();
    switch (operation_) {
    case Operation::Pause:
        player.Pause(length);
        break;
    case Operation::Resume:
        player.Resume(length);
        break;
    case Operation::Stop:
        player.Stop(length);
        break;
    }
}

void PlaySound::Reset() {
    clip = nullptr;
    volume = 1.0f;
}

void PlaySound::OnEnter() {
    Finish();
    SoundEffects::Of(GetEngine()).Play(clip, volume.GetValue(), GetOwner().GetTransform().GetPosition());
}

namespace {

// Gives every new action of the type its fixed settings (after Reset, before the file's values).
template <class T, class Setup>
void OnCreate(TypeBuilder<T>& b, Setup setup) {
    // The old factory is copied out before it is replaced; a lambda that read createAction when
    // called would find itself there and recurse without end. It holds setup by value because it
    // runs long after this function has returned.
    auto create = b.Info().createAction;
    b.Info().createAction = [create, setup]() {
        std::unique_ptr<Action> a = create();
        // The cast is unchecked and relies on the wrapped factory making a T, as the one
        // registered for this builder does.
        setup(static_cast<T&>(*a));
        return a;
    };
}

} // namespace

void RegisterSceneActions(Registry& registry) {
    RegisterAction<LoadScene>(registry, "LoadScene")
        .Category("Scene")
        .Description("Loads another scene at the end of the frame; objects that survive scene loads stay.")
        .Required("scene", &LoadScene::scene, "The scene file, relative to the current scene's folder.");

    RegisterAction<Quit>(registry, "Quit")
        .Category("Application")
        .Description("Ends the run after this frame, as if its frames ran out (the final frame and dump are "
                     "written as usual).");

    // Each name is used twice, as the action's name and as the entry point looked up on the tool.
    // Changing one here therefore also changes which operation is called: "StopRecording" calls
    // Fotaro.StopRecording.
    const struct {
        const char* name;
        const char* description;
    } calls[] = {
        {"StartRecording", "Starts a recording of the capture tool (Fotaro)."},
        {"StopRecording", "Stops the capture tool's recording."},
        {"TakeScreenshot", "Takes a screenshot with the capture tool, as its screenshot key does."},
    };
    for (const auto& c : calls) {
        auto b = RegisterAction<CaptureToolCall>(registry, c.name);
        b.Category("Capture")
            .Description(c.description)
            .Field("captureTool", &CaptureToolCall::captureTool,
                   "The object carrying the capture tool (none: the first one in the scene).");
        // The factory keeps this pointer and hands it to each action it makes, so the registry
        // must outlive them and stay at its address.
        const Registry* r = &registry;
        // Copied out of the table row, which is gone by the time an action is created.
        const std::string entry = c.name;
        OnCreate(b, [r, entry](CaptureToolCall& a) { a.Bind(r, entry); });
    }

    RegisterAction<PlayMusic>(registry, "PlayMusic")
        .Category("Audio")
        .Description("Plays music from its beginning on the shared music player.")
        .Required("music", &PlayMusic::music, "The music.")
        .Field("fadeIn", &PlayMusic::fadeIn, "Fade-in length (0: full volume at once).")
        .Unit("seconds");

    RegisterAction<PlaySound>(registry, "PlaySound")
        .Category("Audio")
        .Description("Plays a sound effect once, over the music, at the owner's position (for the capture "
                     "tool's event log). A clip that cannot be decoded is silent.")
        .Required("clip", &PlaySound::clip, "The sound clip (an audio file).")
        .Field("volume", &PlaySound::volume, "Volume, 0 to 1.");

    // The rows differ in the operation only; the fade field and OnEnter are shared by all three
    // names.
    const struct {
        const char* name;
        MusicControl::Operation op;
        const char* description;
    } controls[] = {
        {"PauseMusic", MusicControl::Operation::Pause, "Pauses the shared music player, fading out."},
        {"ResumeMusic", MusicControl::Operation::Resume, "Resumes the paused music, fading in."},
        {"StopMusic", MusicControl::Operation::Stop, "Stops the shared music player, fading out."},
    };
    for (const auto& c : controls) {
        auto b = RegisterAction<MusicControl>(registry, c.name);
        b.Category("Audio")
            .Description(c.description)
            .Field("fade", &MusicControl::fade, "Fade length (none: the player's default fade length).")
            .Unit("seconds");
        const MusicControl::Operation op = c.op;
        // Without this step an action would keep the member's initial value, Stop, under whichever
        // name it was created.
        OnCreate(b, [op](MusicControl& a) { a.SetOperation(op); });
    }
}

} // namespace platform
