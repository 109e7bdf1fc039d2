#include "app/Runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/math/TextFormat.h"
#include "platform/render/PngFile.h"
#include "platform/runtime/Engine.h"
#include "platform/services/AtomicFile.h"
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

} // namespace

int RunScene(const RunOptions& o, std::ostream& out, std::ostream& err) {
    Registry registry;
    RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(o.dt);
    platform::SceneLoader::InstallSceneFactory(engine, registry);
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
    const fs::path outDir(o.outDir);
    if (!EnsureFolder(outDir, err) || (o.saveFrames && !EnsureFolder(outDir / "frames", err))) {
        return 1;
    }
    engine.SetScene(std::move(loaded.scene));

    int status = 0;
    for (int frame = 1; frame <= o.frames; ++frame) {
        engine.RunFrame();
        if (o.saveFrames) {
            const fs::path file = outDir / "frames" / ("frame_" + platform::FormatPadded(frame, 5) + ".png");
            if (std::string e = platform::PngFile::Write(file.string(), engine.GetFrameImage()); !e.empty()) {
                err << e << "\n";
                status = 1;
                break;
            }
        }
        if (o.progress) {
            err << "\rframe " << frame << "/" << o.frames << std::flush;
        }
    }
    if (o.progress) {
        err << "\n";
    }
    engine.Shutdown();
    if (status == 0) {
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
        if (std::string e = platform::AtomicFile::WriteText(o.dumpFile, text); !e.empty()) {
            err << e << "\n";
            status = 1;
        }
    }
    return status;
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
        for (const auto& f : t->fields) {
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
