/*
 * Turns the program's arguments into one command and returns its exit status. CLI11 fills local
 * option variables while it parses; only after that are the texts that need more work, the display
 * size, frame range and log level, converted into RunOptions. The chosen command then runs through
 * RunScene, CheckScene, PrintSchema or ListTypes. Bad arguments end with status 2 before any
 * command starts.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <ostream>

#include "app/Console.h"
#include "app/Runner.h"
#include "app/Schema.h"

#ifndef SHMUP_VERSION
#define SHMUP_VERSION "unknown"
#endif

namespace app {

namespace {

// CLI11's own range checks print the type's bounds (a 309-digit number for a double); these say it plainly.
CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // Only a complete, readable negative number gets this message, so "-5" is told the
            // lower bound. "12x" stops short of the end, and a number too large for long long sets
            // `ec`; both fall to the general message below.
            if (ec == std::errc() && end == text.data() + text.size() && n < 0) {
                return "must be 0 or more, got " + text;
            }
            if (ec != std::errc() || end != text.data() + text.size() || n > 2147483647) {
                return "must be a whole number from 0 to 2147483647, got " + text;
            }
            return {};
        },
        "FRAMES");
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod reads as far as it can: "0.02s" leaves `end` on the s, and "1e999" gives
            // infinity. An empty text leaves `end` on the terminator, so it needs its own test to
            // get this message.
            if (text.empty() || *end != '\0' || !std::isfinite(v)) {
                return "must be a number of seconds, got " + text;
            }
            if (!(v > 0)) {
                return "must be greater than 0, got " + text;
            }
            return {};
        },
        "SECONDS");
}

} // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool terminal) {
    CLI::App cli{"Runs and checks scenes of the game."};
    cli.name("shmup");
    // Zero subcommands must pass here, or --list-types alone would be refused; the test after
    // parsing catches a call with no command at all.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", std::string("shmup ") + SHMUP_VERSION);

    // CLI11 keeps references to the option variables and writes them during parse, so they must
    // outlive that call.
    RunOptions run;
    std::string display;
    auto* runCmd = cli.add_subcommand("run", "Run a scene (headless unless --window)");
    runCmd->add_option("scene", run.scene, "Scene file")->required();
    // Kept so that its count can tell a given --frames from the default value.
    auto* framesOpt = runCmd
                          ->add_option("--frames", run.frames,
                                       "Frames to run (with --window, 0 or none: until it closes)")
                          ->check(FrameCount())
                          ->capture_default_str();
    // default_str changes only the help text; the value used without --dt is the one in
    // RunOptions, so the two must be kept in step.
    runCmd->add_option("--dt", run.dt, "Seconds per frame (headless; a window uses the wall clock)")
        ->check(Seconds())
        ->default_str("0.01666667 (1/60)");
    runCmd->add_option("--display", display, "Display size WxH, overriding the scene's and every scene it loads");
    runCmd->add_option("--out", run.outDir, "Folder for capture files and the final frame")->capture_default_str();
    runCmd->add_option("--dump", run.dumpFile, "Write the final state as JSON to this file");
    runCmd->add_option("--input", run.inputFile, "Scripted key presses and scene loads by frame (docs/input-and-window.md)");
    runCmd->add_flag("--save-frames", run.saveFrames, "Also write every frame to OUT/frames/");
    auto* windowOpt = runCmd->add_flag("--window", run.window, "Show the game in a window");
    runCmd->add_option("--scale", run.scale, "Window: enlarge the frame N times (default: the largest whole factor that fits)")
        ->check(CLI::Range(1, 64))
        ->needs(windowOpt);
    runCmd->add_flag("--watch", run.watch, "Window: reload the scene whenever one of its files changes")->needs(windowOpt);
    runCmd->add_option("--record-input", run.recordInput,
                       "Write every input event of the run (keys, buttons, axes, pointer, touches, loads, calls, "
                       "frame times) to this input script; --input of it plays the run again");
    runCmd->add_option("--clock", run.clock,
                       "Pinned clock YYYY-MM-DDTHH:MM:SS for date stamps in folders, file names and logs (default: "
                       "SOURCE_DATE_EPOCH when set, else the system's)");
    std::string captureFrames;
    auto* captureFramesOpt = runCmd->add_option(
        "--capture-frames", captureFrames,
        "Record frames A..B (both included) with the scene's capture tool (Fotaro), as its keys would");
    // RunScene applies a scale only when it is above 0, as every value in this range is; otherwise
    // the tool keeps its own.
    runCmd->add_option("--capture-scale", run.captureScale,
                       "With --capture-frames: the images' size multiplier (12 makes 3840x2160 of 320x180)")
        ->check(CLI::Range(1, 64))
        ->needs(captureFramesOpt);
    runCmd->add_flag("--strict", run.strict, "Exit with status 1 when any error line was logged during the run");
    runCmd->add_flag("--quiet", run.quiet, "Only errors on the terminal: no progress, no summary");
    std::string logLevel;
    auto* logLevelOpt =
        runCmd
            ->add_option("--log-level", logLevel,
                         "Log lines shown on the terminal from this level up: error, warning or info (every line; "
                         "the capture tool's per-frame lines too). The log in --dump keeps every line")
            ->check(CLI::IsMember({"error", "warning", "info"}))
            ->default_str("warning (error with --quiet)");

    std::string checkScene;
    auto* checkCmd = cli.add_subcommand("check", "Validate a scene without running it");
    checkCmd->add_option("scene", checkScene, "Scene file")->required();

    ListTypesOptions list;
    auto* listCmd = cli.add_subcommand("list-types", "List every component and action type with its fields");
    listCmd->add_option("type", list.type, "Only this type");
    listCmd->add_flag("--json", list.json, "Machine-readable output");
    auto* schemaCmd = cli.add_subcommand("schema", "Print the JSON Schema of scene files (for editors)");
    bool listFlag = false;
    cli.add_flag("--list-types", listFlag, "Same as list-types");

    try {
        cli.parse(argc, argv);
        // Thrown inside the try so that a missing command is reported and ends like any other
        // parse error.
        if (!*runCmd && !*checkCmd && !*listCmd && !*schemaCmd && !listFlag) {
            throw CLI::RequiredError("A command (run, check, list-types or schema)");
        }
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive as exceptions too: exit prints them to `out` and
        // returns 0. Errors go to `err`, and CLI11's various codes become the single status 2.
        const int code = cli.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    if (*runCmd) {
        if (!display.empty()) {
            const platform::Result<std::pair<int, int>> size = ParseDisplaySize(display);
            if (!size) {
                err << size.GetMessage() << "\n";
                return 2;
            }
            run.display = *size;
        }
        if (!captureFrames.empty()) {
            const platform::Result<std::pair<int, int>> range = ParseFrameRange(captureFrames);
            if (!range) {
                err << range.GetMessage() << "\n";
                return 2;
            }
            run.captureFrames = *range;
        }
        // A window without --frames runs until it closes, which RunScene recognises by 0;
        // `--window --frames 600` still stops after 600. Headless, an explicit 0 runs no frames.
        if (run.window && framesOpt->count() == 0) {
            run.frames = 0;
        }
        run.progress = terminal;
        run.logLevel = run.quiet ? platform::LogLevel::Error : platform::LogLevel::Warning;
        // Applied after the --quiet default, so `--quiet --log-level info` still shows every log
        // line.
        if (logLevelOpt->count() > 0 && !Console::ParseLevel(logLevel, run.logLevel)) {
            return 2;  // not reached: the option's check refuses other names
        }
        return RunScene(run, out, err);
    }
    if (*checkCmd) {
        return CheckScene(checkScene, out, err);
    }
    if (*schemaCmd) {
        return PrintSchema(out);
    }
    // Reached by list-types and by the --list-types flag alone, which leaves `list` at its
    // defaults. Beside another command the flag has no effect.
    return ListTypes(list, out, err);
}

} // namespace app
