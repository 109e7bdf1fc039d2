#include "app/Runner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AllTypes.h"
#include "app/StopSignals.h"
#include "app/WindowControls.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/math/TextFormat.h"
#include "platform/render/CameraRenderPass.h"
#include "platform/render/PngFile.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Files.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalAnalytics.h"

namespace app {

namespace fs = std::filesystem;
using platform::Engine;
using platform::Registry;

namespace {

void PrintDiagnostics(const std::vector<platform::Diagnostic>& diagnostics, std::ostream& err) {
    for (const auto& d : diagnostics) {
        err << d.ToString() << "\n";
    }
}

bool EnsureFolder(const fs::path& folder, std::ostream& err) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        err << folder.string() << ": cannot create the output folder (" << (ec ? ec.message() : "not a folder") << ")\n";
        return false;
    }
    return true;
}

// Type.Operation of every call command must name a registered entry point.
std::string CheckCalls(const platform::InputScript& script, const Registry& registry) {
    std::string problems;
    for (const auto& c : script.GetCommands()) {
        if (c.kind != platform::InputScript::Kind::Call) {
            continue;
        }
        const std::string type = c.argument.substr(0, c.argument.find('.'));
        const std::string operation = c.argument.substr(c.argument.find('.') + 1);
        const platform::TypeInfo* info = registry.Find(type);
        if (!info) {
            problems += script.Where(c) + "unknown type \"" + type + "\"\n";
        } else if (!info->FindEntryPoint(operation)) {
            problems += script.Where(c) + type + " has no operation \"" + operation + "\" that scripts may call\n";
        }
    }
    return problems;
}

std::string CallEntryPoint(Engine& engine, const Registry& registry, const platform::InputScript::Command& c) {
    const std::string type = c.argument.substr(0, c.argument.find('.'));
    const platform::TypeInfo* info = registry.Find(type);
    const platform::EntryPoint* entry = info ? info->FindEntryPoint(c.argument.substr(c.argument.find('.') + 1)) : nullptr;
    if (!entry) {
        return "unknown operation " + c.argument;
    }
    for (platform::SceneObject* o : engine.GetScene().GetObjects()) {
        if (o->GetName() != c.object && o->GetPath() != c.object) {
            continue;
        }
        for (const auto& component : o->GetComponentList()) {
            if (!component->IsDestroyed() && std::type_index(typeid(*component)) == info->type) {
                entry->call(info->asType(*component));
                return {};
            }
        }
        return "object \"" + c.object + "\" has no " + type;
    }
    return "no object \"" + c.object + "\" in the scene";
}

} // namespace

int RunScene(const RunOptions& o, std::ostream& out, std::ostream& err) {
    // Ctrl-C or a kill ends the run after the current frame, through the same shutdown as its last frame:
    // a live recording is stopped, queued captures are written, then the final frame and the dump.
    const StopSignals stopSignals;
    Registry registry;
    RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(o.dt);
    engine.GetLog().SetSink([&err](const platform::LogLine& line) {
        err << platform::Log::LevelName(line.level) << ": " << line.text << "\n";
    });
    engine.GetServices().Set(std::make_unique<platform::Files>(o.outDir));
    platform::KeyValueStore::Of(engine.GetServices());  // read at start, so a damaged settings file is reported up front
    platform::SceneLoader::InstallSceneFactory(engine, registry);
    platform::CameraRenderPass::Install(engine);
    engine.GetServices().Set<platform::Analytics>(std::make_unique<platform::LocalAnalytics>());
    if (o.display) {
        engine.GetDisplay().SetSize(o.display->first, o.display->second);
    }
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, o.scene);
    if (!loaded.scene) {
        PrintDiagnostics(loaded.diagnostics, err);
        return 2;
    }
    if (o.display) {
        engine.GetDisplay().SetSize(o.display->first, o.display->second);
    }
    platform::InputScript script;
    if (!o.inputFile.empty()) {
        if (std::string e = script.Load(o.inputFile); !e.empty()) {
            err << e << "\n";
            return 2;
        }
        if (std::string e = CheckCalls(script, registry); !e.empty()) {
            err << e;
            return 2;
        }
        script.SetCallHandler([&registry](Engine& e, const platform::InputScript::Command& c) {
            return CallEntryPoint(e, registry, c);
        });
    }
    // Opened before anything is written: a run that cannot show its window writes nothing.
    WindowControls window(engine, registry, o, err);
    if (o.window) {
        if (const int e = window.Open(loaded.files); e != 0) {
            return e;
        }
        // A player at the screen hears the music; headless runs keep the simulated output.
        platform::MusicPlayer::Shared(engine).UseDevice();
    }
    const fs::path outDir(o.outDir);
    if (!EnsureFolder(outDir, err)) {
        return 1;
    }
    if (o.saveFrames) {
        // Refuses a link planted in place of the folder, as the capture folders do.
        if (std::string e = platform::Files(o.outDir).CreateFolder("frames"); !e.empty()) {
            err << e << "\n";
            return 1;
        }
    }
    engine.SetScene(std::move(loaded.scene));

    // With a window, --frames 0 runs until the window closes.
    const bool untilClosed = o.window && o.frames == 0;
    int status = 0;
    int ranFrames = 0;
    for (int frame = 1; untilClosed || frame <= o.frames; ++frame) {
        if (StopSignals::Received() != 0) {
            break;
        }
        if (o.window && !window.BeforeFrame(ranFrames)) {
            break;
        }
        script.BeforeFrame(engine, frame);
        engine.RunFrame();
        script.AfterFrame(engine, frame);
        ranFrames = frame;
        if (o.window) {
            window.Present(engine.GetFrameImage());
            // Wall-clock frame time, kept within sane bounds after a stall (a dragged window, a debugger).
            const float elapsed = window.Pace();
            engine.GetTime().SetFrameDelta(std::clamp(elapsed, 0.001f, 0.25f));
        }
        if (o.saveFrames) {
            const fs::path file = outDir / "frames" / ("frame_" + platform::FormatPadded(frame, 5) + ".png");
            if (std::string e = platform::PngFile::Write(file.string(), engine.GetFrameImage()); !e.empty()) {
                err << e << "\n";
                status = 1;
                break;
            }
        }
        if (o.progress && !untilClosed) {
            err << "\rframe " << frame << "/" << o.frames << std::flush;
        }
    }
    if (o.progress) {
        err << "\n";
    }
    const int signal = StopSignals::Received();
    if (signal != 0) {
        err << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " received: stopped after frame " << ranFrames << "\n";
    }
    engine.Shutdown();
    if (status == 0 && engine.GetFrameImage().IsEmpty()) {
        out << "no frame was rendered; no final frame written\n";
    } else if (status == 0) {
        const fs::path finalFile = outDir / "final.png";
        if (std::string e = platform::PngFile::Write(finalFile.string(), engine.GetFrameImage()); !e.empty()) {
            err << e << "\n";
            status = 1;
        } else {
            out << "wrote " << finalFile.string() << "\n";
        }
    }
    if (!o.dumpFile.empty()) {
        const std::string text = platform::SceneDump::Dump(engine, registry).dump(2) + "\n";
        if (std::string e = platform::AtomicFile::WriteText(o.dumpFile, text, {.durable = true}); !e.empty()) {
            err << e << "\n";
            status = 1;
        }
    }
    return signal != 0 ? StopSignals::ExitStatus(signal) : status;
}

int CheckScene(const std::string& scene, std::ostream& out, std::ostream& err) {
    Registry registry;
    RegisterAllTypes(registry);
    Engine engine;
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, scene);
    if (!loaded.scene) {
        PrintDiagnostics(loaded.diagnostics, err);
        err << loaded.diagnostics.size() << (loaded.diagnostics.size() == 1 ? " problem" : " problems") << " found\n";
        return 2;
    }
    out << scene << ": ok\n";
    return 0;
}

int ListTypes(std::ostream& out) {
    Registry registry;
    RegisterAllTypes(registry);
    for (const auto& t : registry.GetTypes()) {
        out << t->name << " (" << (t->kind == platform::TypeKind::Component ? "component" : "action");
        if (!t->category.empty()) {
            out << ", " << t->category;
        }
        out << ")\n";
        if (!t->description.empty()) {
            out << "  " << t->description << "\n";
        }
        for (const auto& e : t->entryPoints) {
            out << "  " << e.name << "(): operation scripts may call";
            if (!e.help.empty()) out << " - " << e.help;
            out << "\n";
        }
        for (const auto& f : t->fields) {
            if (!f.section.empty()) {
                out << "  [" << f.section << "]\n";
            }
            out << "  " << f.name << ": " << f.typeName;
            if (f.required) out << ", required";
            if (f.state) out << ", internal state";
            if (!f.help.empty()) out << " - " << f.help;
            out << "\n";
        }
    }
    return 0;
}

} // namespace app
