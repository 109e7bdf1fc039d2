// The game inside a web page. The page script (page/page.js) calls these entry points: it starts a scene,
// runs one engine frame per animation frame it chooses, draws the frame image into its canvas and feeds
// keys. Everything else is the same engine and game code as the desktop runner.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

#include "app/SessionSetup.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/data/Registry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/Files.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SettingsFolder.h"
#include "platform/services/UrlOpener.h"
#include "web/WebPage.h"
#include "web/ZipWriter.h"

namespace {

constexpr const char* kOutFolder = "/out";
constexpr const char* kSettingsFolder = "/settings";

struct Game {
    platform::Registry registry;
    platform::Engine engine;
    platform::InputScript script;
    web::StoredFiles stored;
    int64_t frame = 0;
};

std::unique_ptr<Game> game;
std::vector<uint8_t> archive;

} // namespace

extern "C" {

/// Loads `scene` (and the input script `input`, unless empty) and makes it current. `deviceAudio`: the music
/// plays through the browser (otherwise on the simulated output, as in headless runs). A width and height
/// above 0 override the scene's display size. Returns 0, or 2 after printing the problems.
EMSCRIPTEN_KEEPALIVE int shmup_start(const char* scene, const char* input, int deviceAudio, int width, int height) {
    game.reset();
    auto g = std::make_unique<Game>();
    platform::Engine& engine = g->engine;
    setenv("SHMUP_SETTINGS_DIR", kSettingsFolder, 1);
    // The page's file system is in memory: these fail only when memory runs out, and the writes after
    // them then report it.
    if (platform::Status s = platform::SettingsFolder::Ensure(); !s) {
        std::cerr << s.GetMessage() << "\n";
    }
    g->stored.Follow(std::string(kSettingsFolder) + "/settings.txt");
    g->stored.Follow(std::string(kSettingsFolder) + "/analytics.jsonl");
    app::SessionOptions options{
        .logSink = [](const platform::LogLine& line) {
            web::ConsoleLog(std::string(platform::Log::LevelName(line.level)) + ": " + line.text);
        },
        .outDir = kOutFolder};
    if (width > 0 && height > 0) {
        options.display = std::pair{width, height};  // also over later scene loads, as `run --display`
    }
    app::SetUpSession(engine, g->registry, options);
    if (platform::Status s = platform::Files(kOutFolder).CreateFolder("."); !s) {
        std::cerr << s.GetMessage() << "\n";
    }
    platform::PlatformSettings::Of(engine.GetServices()).runsInWebPage = true;
    engine.GetServices().Set<platform::WebPageHost>(std::make_unique<web::PageScriptHost>());
    platform::SceneLoadResult loaded = app::LoadFirstScene(engine, g->registry, scene, std::cerr);
    if (!loaded.scene) {
        return 2;
    }
    if (input && *input && !app::LoadInputScript(g->script, input, g->registry, std::cerr)) {
        return 2;
    }
    engine.SetScene(std::move(loaded.scene));
    if (deviceAudio) {
        platform::MusicPlayer::Shared(engine).UseDevice();
    }
    game = std::move(g);
    return 0;
}

/// Runs one frame that lasts `dt` seconds (0 or less: 1/60). Returns its number (from 1), or 0 without a game.
EMSCRIPTEN_KEEPALIVE int shmup_frame(float dt) {
    if (!game) {
        return 0;
    }
    platform::Engine& engine = game->engine;
    engine.GetTime().SetFrameDelta(dt > 0.0f ? dt : 1.0f / 60.0f);
    ++game->frame;
    game->script.BeforeFrame(engine, game->frame);
    engine.RunFrame();
    game->script.AfterFrame(engine, game->frame);
    game->stored.Sync();
    return static_cast<int>(game->frame);
}

/// The last frame image: width x height RGBA bytes, rows from the top.
EMSCRIPTEN_KEEPALIVE const void* shmup_pixels() { return game ? game->engine.GetFrameImage().Data() : nullptr; }
EMSCRIPTEN_KEEPALIVE int shmup_width() { return game ? game->engine.GetFrameImage().GetWidth() : 0; }
EMSCRIPTEN_KEEPALIVE int shmup_height() { return game ? game->engine.GetFrameImage().GetHeight() : 0; }
/// Frames per second the game asks for (below 1: as fast as the display refreshes).
EMSCRIPTEN_KEEPALIVE int shmup_target_fps() { return game ? game->engine.GetTime().GetTargetFrameRate() : 60; }

/// A key of the engine's names (Input.h) went down (`down` 1) or up.
EMSCRIPTEN_KEEPALIVE void shmup_key(const char* name, int down) {
    if (!game || !platform::Input::IsKnownKey(name)) {
        return;
    }
    if (down) {
        game->engine.GetInput().PressKey(name);
    } else {
        game->engine.GetInput().ReleaseKey(name);
    }
}
/// 1 while the key is held (tests read the input state through this).
EMSCRIPTEN_KEEPALIVE int shmup_key_held(const char* name) { return game && game->engine.GetInput().GetKey(name) ? 1 : 0; }

// The page's devices into the input map (docs/input.md), in screen pixels from the lower left corner of the
// frame. The map samples them at the start of the next frame.

/// The one touch: `phase` 0 down, 1 move, 2 up. It is the pointer, and its drag drives touch sticks.
EMSCRIPTEN_KEEPALIVE void shmup_touch(int phase, float x, float y) {
    if (game && phase >= 0 && phase <= 2) {
        game->engine.GetInputMap().Touch(static_cast<platform::InputMap::TouchPhase>(phase), {x, y});
    }
}
EMSCRIPTEN_KEEPALIVE void shmup_pointer(float x, float y) {
    if (game) {
        game->engine.GetInputMap().SetPointer({x, y});
    }
}
/// `button` 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void shmup_mouse_button(int button, int down) {
    if (game) {
        game->engine.GetInputMap().SetMouseButton(button, down != 0);
    }
}
/// Controller `pad` (the page's gamepad index); `button` and `axis` in the map's order (InputBindings.h).
EMSCRIPTEN_KEEPALIVE void shmup_controller_button(int pad, int button, int down) {
    if (game) {
        game->engine.GetInputMap().SetControllerButton(pad, button, down != 0);
    }
}
EMSCRIPTEN_KEEPALIVE void shmup_controller_axis(int pad, int axis, float value) {
    if (game) {
        game->engine.GetInputMap().SetControllerAxis(pad, axis, value);
    }
}
EMSCRIPTEN_KEEPALIVE void shmup_controller_removed(int pad) {
    if (game) {
        game->engine.GetInputMap().RemoveController(pad);
    }
}

/// Readings of the last frame's sample, for tests: a 2D axis (component 0 x, 1 y), a button, the pointer
/// (0 x, 1 y, 2 held).
EMSCRIPTEN_KEEPALIVE float shmup_axis2d(const char* name, int component) {
    if (!game) {
        return 0.0f;
    }
    const platform::Vector2 v = game->engine.GetInputMap().GetAxis2D(name);
    return component == 0 ? v.x : v.y;
}
EMSCRIPTEN_KEEPALIVE int shmup_button(const char* name) {
    return game && game->engine.GetInputMap().GetButton(name) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE float shmup_pointer_state(int component) {
    if (!game) {
        return 0.0f;
    }
    const platform::InputMap& map = game->engine.GetInputMap();
    return component == 0 ? map.GetPointerPosition().x
           : component == 1 ? map.GetPointerPosition().y
                            : (map.GetPointer() ? 1.0f : 0.0f);
}

/// 1 once the game asked to quit (the Quit action): the page stops its frames and ends the run, as the
/// desktop runner ends after that frame.
EMSCRIPTEN_KEEPALIVE int shmup_quit_requested() { return game && game->engine.IsQuitRequested() ? 1 : 0; }

/// Opens an address as the ApplicationOpenUrl action does.
EMSCRIPTEN_KEEPALIVE void shmup_open_url(const char* url, const char* windowName) {
    if (game) {
        platform::UrlOpener::OpenAddress(game->engine.GetServices(), url, windowName);
    }
}

/// Ends the run as the desktop runner's end does: a live recording is stopped and its event log written;
/// stored files are synced. Frames after this run without the shutdown work.
EMSCRIPTEN_KEEPALIVE void shmup_finish() {
    if (game) {
        game->engine.Shutdown();
        game->stored.Sync();
    }
}

/// Packs every file the game wrote so far (captures: the page has no worker threads, so each is complete
/// once its frame ends) into one zip archive. Returns the number of files; the bytes are at
/// shmup_archive_data().
EMSCRIPTEN_KEEPALIVE int shmup_archive() {
    size_t count = 0;
    archive = web::ZipFolder(kOutFolder, &count);
    return static_cast<int>(count);
}
EMSCRIPTEN_KEEPALIVE const void* shmup_archive_data() { return archive.data(); }
EMSCRIPTEN_KEEPALIVE int shmup_archive_size() { return static_cast<int>(archive.size()); }

} // extern "C"

int main() { return 0; }
