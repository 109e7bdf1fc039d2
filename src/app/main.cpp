// The runner: `shmup run SCENE ...`, `shmup check SCENE`, `shmup list-types`.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#include "app/Runner.h"

// Turns the command line into options and hands over to one function per subcommand, whose result
// becomes the exit status. Malformed arguments end with 2 before any scene is touched.
int main(int argc, char** argv) {
    CLI::App cli{"Runs and checks scenes of the game."};
    cli.require_subcommand(1);

    app::RunOptions run;
    std::string display;
    auto* runCmd = cli.add_subcommand("run", "Run a scene (headless unless --window)");
    runCmd->add_option("scene", run.scene, "Scene file")->required();
    // The option is kept so that its count can later tell a given --frames from the default.
    auto* framesOpt =
        runCmd->add_option("--frames", run.frames, "Frames to run (with --window, 0 or none: until it closes)")
            ->check(CLI::NonNegativeNumber);
    runCmd->add_option("--dt", run.dt, "Seconds per frame")->check(CLI::PositiveNumber);
    runCmd->add_option("--display", display, "Display size WxH, overriding the scene's");
    runCmd->add_option("--out", run.outDir, "Folder for capture files and the final frame");
    runCmd->add_option("--dump", run.dumpFile, "Write the final state as JSON to this file");
    runCmd->add_option("--input", run.inputFile, "Scripted key presses and scene loads by frame (docs/input-and-window.md)");
    runCmd->add_flag("--save-frames", run.saveFrames, "Also write every frame to OUT/frames/");
    // Kept for the needs() calls below, which make --scale and --watch errors without --window.
    auto* windowOpt = runCmd->add_flag("--window", run.window, "Show the game in a window");
    runCmd->add_option("--scale", run.scale, "Window: enlarge the frame N times (default: the largest whole factor that fits)")
        ->check(CLI::Range(1, 64))
        ->needs(windowOpt);
    runCmd->add_flag("--watch", run.watch, "Window: reload the scene whenever one of its files changes")->needs(windowOpt);

    std::string checkScene;
    auto* checkCmd = cli.add_subcommand("check", "Validate a scene without running it");
    checkCmd->add_option("scene", checkScene, "Scene file")->required();

    auto* listCmd = cli.add_subcommand("list-types", "List every component and action type with its fields");
    cli.add_flag_callback("--list-types", [] { std::exit(app::ListTypes(std::cout)); }, "Same as list-types");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit() prints the help or the error text. Help requests give 0 and pass through; the
        // library's various error codes all become 2.
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*runCmd) {
        if (!display.empty()) {
            std::smatch m;
            // The whole text must match, so "320x180" gives 320 and 180 while "320x180px" is
            // refused. Five digits at most keep each number within 99999, so stoi cannot overflow.
            if (!std::regex_match(display, m, std::regex(R"((\d{1,5})x(\d{1,5}))"))) {
                std::cerr << "--display: expected WxH, for example 320x180\n";
                return 2;
            }
            run.display = std::make_pair(std::stoi(m[1]), std::stoi(m[2]));
        }
        // A window without an explicit --frames runs until it closes, which 0 stands for; a given
        // number is kept.
        if (run.window && framesOpt->count() == 0) {
            run.frames = 0;
        }
        // Progress is meant for a person watching, so it is off when the error stream goes to a
        // file or a pipe.
        run.progress = isatty(STDERR_FILENO) != 0;
        return app::RunScene(run, std::cout, std::cerr);
    }
    if (*checkCmd) {
        return app::CheckScene(checkScene, std::cout, std::cerr);
    }
    if (*listCmd) {
        return app::ListTypes(std::cout);
    }
    return 0;
}
