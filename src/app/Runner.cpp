#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>

#include "app/AllTypes.h"
#include "app/Console.h"
#include "app/SessionSetup.h"
#include "app/StopSignals.h"
#include "app/WindowControls.h"
#include "capture/Fotaro.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/math/NearestName.h"
#include "platform/math/TextFormat.h"
#include "platform/render/CaptureWriter.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/PngFile.h"
#include "platform/runtime/Display.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputMap.h"
#include "platform/runtime/InputRecorder.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"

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

// Checks, before anything runs, that the output `path` of `option` (a folder, or a file in one) can be made
// there: a long run must not be lost to a mistyped path at its end. Nothing is created yet; the missing
// folders are made by EnsureFolder once every input has been checked.
platform::Status CheckOutputPath(const std::string& option, const std::string& path, bool folder) {
    const auto bad = [&](const std::string& why) { return platform::Status::Error(option + ": " + path + ": " + why); };
    if (path.empty()) {
        return platform::Status::Error(option + ": the path is empty");
    }
    const fs::path target(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (folder && fs::exists(status) && !fs::is_directory(status)) {
        return bad("is a file, not a folder");
    }
    if (!folder && (fs::is_directory(status) || !target.has_filename())) {
        return bad("is a folder, not a file");
    }
    // The nearest folder that is there already: everything below it is created.
    fs::path existing = folder ? target : target.parent_path();
    while (!existing.empty() && !fs::exists(existing, ec) && existing.has_relative_path()) {
        existing = existing.parent_path();
    }
    if (existing.empty()) {
        existing = ".";
    }
    if (!fs::is_directory(existing, ec)) {
        return bad(existing.string() + " is a file, not a folder");
    }
    if (access(existing.c_str(), W_OK | X_OK) != 0) {
        return bad("cannot write in " + existing.string() + " (" + std::strerror(errno) + ")");
    }
    return platform::Status::Ok();
}

bool EnsureFolder(const std::string& option, const fs::path& folder, std::ostream& err) {
    if (folder.empty()) {
        return true;  // a file named without a folder goes to the working folder
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        err << option << ": " << folder.string() << ": cannot create the folder ("
            << (ec ? ec.message() : "not a folder") << ")\n";
        return false;
    }
    return true;
}

// An object as an input script's call can find it: by name or path, with the exact types of its components.
struct KnownObject {
    std::string name;
    std::string path;
    std::vector<std::type_index> types;
    bool survives = false;  ///< it or an ancestor survives scene loads
};

std::vector<KnownObject> ObjectsOf(const platform::Scene& scene) {
    std::vector<KnownObject> objects;
    for (const platform::SceneObject* o : scene.GetObjects()) {
        KnownObject k{o->GetName(), o->GetPath(), {}, false};
        // A survivor keeps its subtree; the topmost surviving ancestor becomes a root object.
        std::string survivingPath;
        std::string below;
        for (const platform::SceneObject* a = o; a; a = a->GetParent()) {
            below = below.empty() ? a->GetName() : a->GetName() + "/" + below;
            if (a->SurvivesSceneLoads()) {
                k.survives = true;
                survivingPath = below;
            }
        }
        if (k.survives) {
            k.path = survivingPath;
        }
        for (const auto& c : o->GetComponentList()) {
            const platform::Component& component = *c;
            k.types.emplace_back(typeid(component));
        }
        objects.push_back(std::move(k));
    }
    return objects;
}

// The map a scene leaves in force: its own, or the one before it.
const platform::InputBindings& MapAfter(const platform::Scene& scene, const platform::InputBindings& before) {
    const auto* own = scene.FindSystem<platform::SceneInputMap>();
    return own ? own->bindings : before;
}

// A press, release or axis command must name a button or axis of the map in force before its frame.
std::string CheckMapName(const platform::InputScript& script, const platform::InputScript::Command& c,
                         const platform::InputBindings& map) {
    using Kind = platform::InputScript::Kind;
    if (c.kind == Kind::Press || c.kind == Kind::Release) {
        if (!map.buttons.count(c.argument)) {
            return script.Where(c) + "no button \"" + c.argument + "\" in the input map" +
                   platform::DidYouMean(c.argument, map.ButtonNames()) + "\n";
        }
    } else if (c.kind == Kind::Axis) {
        const bool flat = map.axes.count(c.argument) != 0;
        const bool plane = map.axes2D.count(c.argument) != 0;
        if (!flat && !plane) {
            return script.Where(c) + "no axis \"" + c.argument + "\" in the input map" +
                   platform::DidYouMean(c.argument, map.AxisNames()) + "\n";
        }
        if (flat != (c.values.size() == 1)) {
            return script.Where(c) + "\"" + c.argument + "\" is a " +
                   (flat ? "1D axis: give one value" : "2D axis: give X Y") + "\n";
        }
    }
    return {};
}

// Checks every call and load of the script against the registry and the scenes it will meet, before the run:
// Type.Operation must name a registered entry point, every loaded scene must load, and a call's object must
// be in the scene of its frame (the initial one, or the last one loaded before that frame, with the objects
// that survived the loads) and carry the type; buttons and axes must be in the input map of that frame.
platform::Status CheckScript(const platform::InputScript& script, const Registry& registry,
                             const platform::Scene& first) {
    std::string problems;
    std::vector<KnownObject> current = ObjectsOf(first);
    platform::InputBindings map = MapAfter(first, platform::InputBindings::Defaults());
    const std::vector<platform::InputScript::Command>& commands = script.GetCommandsThatParsed();
    for (size_t i = 0; i < commands.size();) {
        // Calls run before their frame, loads take effect at its end: check a frame's calls first.
        size_t frameEnd = i;
        while (frameEnd < commands.size() && commands[frameEnd].frame == commands[i].frame) {
            ++frameEnd;
        }
        for (size_t k = i; k < frameEnd; ++k) {
            const auto& c = commands[k];
            problems += CheckMapName(script, c, map);
            if (c.kind != platform::InputScript::Kind::Call) {
                continue;
            }
            const std::string type = c.argument.substr(0, c.argument.find('.'));
            const std::string operation = c.argument.substr(c.argument.find('.') + 1);
            const platform::TypeInfo* info = registry.Find(type);
            if (!info) {
                problems += script.Where(c) + "unknown type \"" + type + "\"" +
                            platform::DidYouMean(type, registry.Names(platform::TypeKind::Component)) + "\n";
                continue;
            }
            if (!info->FindEntryPoint(operation)) {
                problems += script.Where(c) + type + " has no operation \"" + operation + "\" that scripts may call" +
                            platform::DidYouMean(operation, info->EntryPointNames()) + "\n";
                continue;
            }
            const auto found = std::find_if(current.begin(), current.end(), [&c](const KnownObject& o) {
                return o.name == c.object || o.path == c.object;
            });
            if (found == current.end()) {
                std::vector<std::string> names;
                for (const auto& o : current) {
                    names.push_back(o.name);
                }
                problems += script.Where(c) + "no object \"" + c.object + "\" in the scene at frame " +
                            std::to_string(c.frame) + platform::DidYouMean(c.object, names) + "\n";
            } else if (std::find(found->types.begin(), found->types.end(), info->type) == found->types.end()) {
                problems += script.Where(c) + "object \"" + c.object + "\" has no " + type + "\n";
            }
        }
        const platform::InputScript::Command* lastLoad = nullptr;
        for (size_t k = i; k < frameEnd; ++k) {
            if (commands[k].kind == platform::InputScript::Kind::Load) {
                lastLoad = &commands[k];
            }
        }
        // Only the frame's last load takes effect; each must load all the same.
        for (size_t k = i; k < frameEnd; ++k) {
            const auto& c = commands[k];
            if (c.kind != platform::InputScript::Kind::Load) {
                continue;
            }
            Engine scratch;  // a scene file's display and time settings must not reach the run's engine
            platform::SceneLoadResult r = platform::SceneLoader::Load(scratch, registry, c.argument);
            for (const auto& d : r.diagnostics) {
                if (d.severity == platform::Severity::Error) {
                    problems += script.Where(c) + d.ToString() + "\n";
                }
            }
            if (r.scene && &c == lastLoad) {
                std::vector<KnownObject> next;
                for (auto& o : current) {
                    if (o.survives) {
                        next.push_back(std::move(o));
                    }
                }
                for (auto& o : ObjectsOf(*r.scene)) {
                    next.push_back(std::move(o));
                }
                current = std::move(next);
                map = MapAfter(*r.scene, map);
            }
        }
        i = frameEnd;
    }
    return problems.empty() ? platform::Status::Ok() : platform::Status::Error(std::move(problems));
}

// The live capture tool, else the first one in the scene (before the first frame none has started yet).
game::Fotaro* FindFotaro(Engine& engine) {
    if (game::Fotaro* live = game::Fotaro::fotaro.Get()) {
        return live;
    }
    const std::vector<game::Fotaro*> all = engine.GetScene().FindAll<game::Fotaro>();  // nothing derives from it
    return all.empty() ? nullptr : all.front();
}

// A --capture-frames range owns the recording for the whole run: a record key pressed in the input script
// (a take played in a window) would otherwise start or stop recordings at the tool's own scale.
class RecordKeyOwner {
public:
    explicit RecordKeyOwner(const std::optional<std::pair<int, int>>& range) {
        if (range) {
            game::Fotaro::recordKeyOwner = "--capture-frames " + std::to_string(range->first) + ".." +
                                           std::to_string(range->second) + " owns the recording";
        }
    }
    ~RecordKeyOwner() { game::Fotaro::recordKeyOwner.clear(); }
    RecordKeyOwner(const RecordKeyOwner&) = delete;
    RecordKeyOwner& operator=(const RecordKeyOwner&) = delete;
};

} // namespace

platform::Result<platform::LocalDateTime> ParseSourceDateEpoch(const std::string& text) {
    constexpr long long kLast = 253402300799LL;  // 9999-12-31 23:59:59 UTC
    const auto bad = [&text] {
        return platform::Status::Error("SOURCE_DATE_EPOCH: expected whole seconds since 1970-01-01 00:00:00 UTC, got \"" +
                                       text + "\"");
    };
    if (text.empty() || text.size() > 12 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return bad();
    }
    const long long seconds = std::stoll(text);
    if (seconds > kLast) {
        return bad();
    }
    return platform::Clock::FromUnixTime(seconds);
}

platform::Result<std::pair<int, int>> ParseFrameRange(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"((\d{1,10})\.\.(\d{1,10}))"))) {
        return platform::Status::Error("--capture-frames: expected A..B, for example 120..480, got " + text);
    }
    const long long a = std::stoll(m[1]);
    const long long b = std::stoll(m[2]);
    if (a < 1 || b < a || b > 2147483647) {
        return platform::Status::Error("--capture-frames: frames count from 1 and B may not be before A, got " + text);
    }
    return std::pair{static_cast<int>(a), static_cast<int>(b)};
}

platform::Result<std::optional<platform::LocalDateTime>> PinnedClockStart(const std::string& clock, const char* epoch) {
    if (!clock.empty()) {
        platform::Result<platform::LocalDateTime> t = platform::Clock::Parse(clock);
        if (!t) {
            return platform::Status::Error("--clock: " + t.GetMessage());
        }
        return std::optional<platform::LocalDateTime>(*t);
    }
    if (!epoch || !*epoch) {
        return std::optional<platform::LocalDateTime>();
    }
    platform::Result<platform::LocalDateTime> moment = ParseSourceDateEpoch(epoch);
    if (!moment) {
        return moment.GetStatus();
    }
    return std::optional<platform::LocalDateTime>(*moment);
}

platform::Result<std::pair<int, int>> ParseDisplaySize(const std::string& text) {
    std::smatch m;
    if (!std::regex_match(text, m, std::regex(R"((\d{1,5})x(\d{1,5}))"))) {
        return platform::Status::Error("--display: expected WxH, for example 320x180");
    }
    const int w = std::stoi(m[1]);
    const int h = std::stoi(m[2]);
    if (w > platform::Display::kMaxSize || h > platform::Display::kMaxSize) {
        return platform::Status::Error("--display: at most " + std::to_string(platform::Display::kMaxSize) +
                                       " pixels on a side, got " + text);
    }
    // A display of no pixels renders no frame: captures and saved frames would fail at every frame.
    if (w < 1 || h < 1) {
        return platform::Status::Error("--display: at least 1 pixel on a side, got " + text);
    }
    return std::pair{w, h};
}

int RunScene(const RunOptions& o, std::ostream& out, std::ostream& err) {
    if (o.display && (o.display->first < 1 || o.display->second < 1 || o.display->first > platform::Display::kMaxSize ||
                      o.display->second > platform::Display::kMaxSize)) {
        err << "--display: each side must be from 1 to " << platform::Display::kMaxSize << " pixels\n";
        return 2;
    }
    const platform::Result<std::optional<platform::LocalDateTime>> pinned =
        PinnedClockStart(o.clock, std::getenv("SOURCE_DATE_EPOCH"));
    if (!pinned) {
        err << pinned.GetMessage() << "\n";
        return 2;
    }
    // Every output path is checked up front; an empty --dump or --record-input writes no such file.
    struct Output {
        const char* option;
        const std::string& path;
        bool folder;  ///< the path is a folder (else a file in one)
    };
    const Output outputs[] = {{"--out", o.outDir, true}, {"--dump", o.dumpFile, false},
                              {"--record-input", o.recordInput, false}};
    bool outputsOk = true;
    for (const Output& output : outputs) {
        if (output.folder || !output.path.empty()) {
            if (platform::Status s = CheckOutputPath(output.option, output.path, output.folder); !s) {
                err << s.GetMessage() << "\n";
                outputsOk = false;
            }
        }
    }
    if (!outputsOk) {
        return 2;
    }
    // Ctrl-C or a kill ends the run after the current frame, through the same shutdown as its last frame:
    // a live recording is stopped, queued captures are written, then the final frame and the dump.
    const StopSignals stopSignals;
    const RecordKeyOwner recordKeyOwner(o.captureFrames);
    Registry registry;
    Engine engine;
    Console console(err, {.level = o.logLevel, .progress = o.progress && !o.quiet});
    SetUpSession(engine, registry,
                 {.frameDelta = o.dt,
                  .logSink = [&console](const platform::LogLine& line) { console.Show(line); },
                  .outDir = o.outDir,
                  .clockStart = *pinned,
                  .display = o.display});
    platform::SceneLoadResult loaded = LoadFirstScene(engine, registry, o.scene, err);
    if (!loaded.scene) {
        return 2;
    }
    platform::InputScript script;
    if (!o.inputFile.empty()) {
        // The lines that read are checked against the scenes even when others did not: every problem at once.
        const bool read = LoadInputScript(script, o.inputFile, registry, err);
        if (platform::Status s = CheckScript(script, registry, *loaded.scene); !s) {
            err << s.GetMessage();
            return 2;
        }
        if (!read) {
            return 2;
        }
    }
    // Opened before anything is written: a run that cannot show its window writes nothing.
    WindowControls window(engine, registry, o, err);
    if (o.window) {
        if (const int e = window.Open(loaded.files); e != 0) {
            return e;
        }
        window.AttachInputMap(engine.GetInputMap());  // controllers, mouse and touch through the same map
        // A player at the screen hears the music; headless runs keep the simulated output.
        platform::MusicPlayer::Shared(engine).UseDevice();
    }
    const fs::path outDir(o.outDir);
    for (const Output& output : outputs) {
        if ((output.folder || !output.path.empty()) &&
            !EnsureFolder(output.option, output.folder ? fs::path(output.path) : fs::path(output.path).parent_path(),
                          err)) {
            return 1;
        }
    }
    std::unique_ptr<platform::InputRecorder> recorder;
    if (!o.recordInput.empty()) {
        recorder = std::make_unique<platform::InputRecorder>(o.recordInput);
        engine.GetInput().SetRecorder(recorder.get());
        engine.GetInputMap().SetRecorder(recorder.get());
        script.SetRecorder(recorder.get());
        window.SetRecorder(recorder.get());
    }
    // Frames are encoded on worker threads while the game goes on, in libpng's form as PngFile::Write
    // makes it: encoding them on the game thread made a demo run four times slower. A failed file ends
    // the run once the writer reports it.
    int status = 0;
    std::vector<std::string> frameFailures;  // before the writer, whose destructor may still report
    std::unique_ptr<platform::CaptureWriter> frameWriter;
    if (o.saveFrames) {
        // Refuses a link planted in place of the folder, as the capture folders do.
        if (platform::Status s = platform::Files(o.outDir).CreateFolder("frames"); !s) {
            err << s.GetMessage() << "\n";
            return 1;
        }
        frameWriter = std::make_unique<platform::CaptureWriter>(
            [&frameFailures](const std::string& failure) { frameFailures.push_back(failure); },
            platform::CaptureWriterOptions{.threads = o.frameWriterThreads, .wholeFileEncoder = true});
    }
    const auto reportFrameFailures = [&frameFailures, &err, &status] {
        const bool failed = !frameFailures.empty();
        for (const std::string& f : frameFailures) {
            err << f << "\n";
            status = 1;
        }
        frameFailures.clear();
        return failed;
    };
    platform::Files& files = platform::Files::Of(engine.GetServices());
    const auto filesWritten = [&] {
        const auto* capture = engine.GetServices().Find<platform::FrameCapture>();
        return (frameWriter ? frameWriter->GetWrittenCount() : 0) + files.GetWrittenCount() +
               (capture ? capture->GetWrittenCount() : 0);
    };
    engine.SetScene(std::move(loaded.scene));

    // With a window, --frames 0 runs until the window closes.
    const bool untilClosed = o.window && o.frames == 0;
    int ranFrames = 0;
    for (int frame = 1; untilClosed || frame <= o.frames; ++frame) {
        if (StopSignals::Received() != 0) {
            break;
        }
        if (o.window && !window.BeforeFrame(ranFrames)) {
            break;
        }
        if (o.captureFrames && frame == o.captureFrames->first) {
            if (game::Fotaro* f = FindFotaro(engine)) {
                if (o.captureScale > 0) {
                    f->captureScale = o.captureScale;
                }
                f->StartRecording();
            } else {
                engine.GetLog().Error("--capture-frames: no Fotaro in the scene at frame " + std::to_string(frame));
            }
        }
        script.BeforeFrame(engine, frame);
        if (recorder) {
            recorder->FrameDelta(engine.GetTime().GetFrameDelta());
        }
        engine.RunFrame();
        if (recorder) {
            recorder->SetFrame(frame + 1);
        }
        script.AfterFrame(engine, frame);
        if (o.captureFrames && frame == o.captureFrames->second) {
            if (game::Fotaro* f = FindFotaro(engine)) {
                f->StopRecording();
            }
        }
        ranFrames = frame;
        const bool quit = engine.IsQuitRequested();
        if (o.window) {
            window.Present(engine.GetFrameImage());
            // Wall-clock frame time, kept within sane bounds after a stall (a dragged window, a debugger).
            const float elapsed = window.Pace();
            engine.GetTime().SetFrameDelta(std::clamp(elapsed, 0.001f, 0.25f));
        }
        if (frameWriter) {
            const fs::path file = outDir / "frames" / ("frame_" + platform::FormatPadded(frame, 5) + ".png");
            frameWriter->Submit(std::make_shared<const platform::Image>(engine.GetFrameImage()), file.string(), 1);
            frameWriter->DeliverFailures();
            if (reportFrameFailures()) {
                break;
            }
        }
        console.Progress({frame, untilClosed ? 0 : o.frames, engine.GetTime().GetTime(), filesWritten()});
        if (quit) {
            break;  // a quit request ends the run after its frame, like the last frame
        }
    }
    if (o.captureFrames && ranFrames < o.captureFrames->first) {
        // Logged as a missing capture tool is: the run itself went well, but the asked-for recording is not there.
        engine.GetLog().Error("--capture-frames " + std::to_string(o.captureFrames->first) + ".." +
                              std::to_string(o.captureFrames->second) + ": the run ended after frame " +
                              std::to_string(ranFrames) + ", before frame " + std::to_string(o.captureFrames->first) +
                              "; nothing was recorded");
    }
    if (frameWriter) {
        frameWriter->Flush();
        reportFrameFailures();
    }
    console.EndProgress();
    const int signal = StopSignals::Received();
    if (signal != 0) {
        err << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " received: stopped after frame " << ranFrames << "\n";
    }
    engine.Shutdown();
    int ownFiles = 0;  // the final frame, the dump and the recorded input
    if (recorder) {
        engine.GetInput().SetRecorder(nullptr);
        engine.GetInputMap().SetRecorder(nullptr);
        if (platform::Status s = platform::AtomicFile::WriteText(recorder->GetPath(), recorder->GetText(ranFrames), {.durable = true}); !s) {
            err << s.GetMessage() << "\n";
            status = 1;
        } else {
            ++ownFiles;
        }
    }
    if (status == 0 && engine.GetFrameImage().IsEmpty()) {
        if (!o.quiet) {
            out << "no frame was rendered; no final frame written\n";
        }
    } else if (status == 0) {
        const fs::path finalFile = outDir / "final.png";
        if (platform::Status s = platform::PngFile::Write(finalFile.string(), engine.GetFrameImage()); !s) {
            err << s.GetMessage() << "\n";
            status = 1;
        } else {
            ++ownFiles;
            if (!o.quiet) {
                out << "wrote " << finalFile.string() << "\n";
            }
        }
    }
    if (!o.dumpFile.empty()) {
        // Names and texts come from files that need not be UTF-8: such bytes show as U+FFFD.
        std::string text;
        std::string e;
        try {
            text = platform::SceneDump::Dump(engine, registry).dump(2, ' ', false,
                                                                     nlohmann::json::error_handler_t::replace) +
                   "\n";
        } catch (const std::exception& x) {
            e = o.dumpFile + ": cannot make the dump (" + x.what() + ")";
        }
        if (e.empty()) {
            e = platform::AtomicFile::WriteText(o.dumpFile, text, {.durable = true}).GetMessage();
        }
        if (!e.empty()) {
            err << e << "\n";
            status = 1;
        } else {
            ++ownFiles;
        }
    }
    const int errorLines = console.GetErrors();
    if (!o.quiet) {
        out << Console::Summary(ranFrames, engine.GetTime().GetTime(), console.GetElapsed(), filesWritten() + ownFiles,
                                console.GetWarnings(), errorLines)
            << "\n";
    }
    if (o.strict && errorLines > 0) {
        err << errorLines << (errorLines == 1 ? " error line was" : " error lines were") << " logged (--strict)\n";
        status = 1;
    }
    return signal != 0 ? StopSignals::ExitStatus(signal) : status;
}

int CheckScene(const std::string& scene, std::ostream& out, std::ostream& err) {
    Registry registry;
    RegisterAllTypes(registry);
    Engine engine;
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, scene);
    PrintDiagnostics(loaded.diagnostics, err);
    const auto warnings = std::count_if(loaded.diagnostics.begin(), loaded.diagnostics.end(),
                                        [](const auto& d) { return d.severity == platform::Severity::Warning; });
    if (!loaded.scene) {
        const auto errors = static_cast<std::ptrdiff_t>(loaded.diagnostics.size()) - warnings;
        err << errors << (errors == 1 ? " problem" : " problems") << " found";
        if (warnings > 0) {
            err << ", and " << warnings << (warnings == 1 ? " warning" : " warnings");
        }
        err << "\n";
        return 2;
    }
    out << scene << ": ok";
    if (warnings > 0) {
        out << " (" << warnings << (warnings == 1 ? " warning" : " warnings") << ")";
    }
    out << "\n";
    return 0;
}

} // namespace app
