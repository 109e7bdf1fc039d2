// Input scripts: any text either parses into commands sorted by frame, which then play without failing and
// leave no key held, or is refused with "FILE:LINE: problem" lines and no commands.

#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/InputScript.h"

namespace {

// Parses the input as a script, checks the outcome, then plays an accepted script against a bare
// engine. A refusal is split into lines, each of which this function must accept: prefix, digits,
// ": " and some text. For an accepted script, the frames gathered while checking the order drive
// the playback, with BeforeFrame and AfterFrame called in pairs and the held keys examined after
// each pair.
bool IsLineMessage(const std::string& line) {
    const std::string prefix = "fuzz.input:";
    size_t i = prefix.size();
    if (line.rfind(prefix, 0) != 0 || i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) {
        return false;
    }
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        ++i;
    }
    return line.compare(i, 2, ": ") == 0 && line.size() > i + 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    platform::InputScript script;
    const std::string problems = script.Parse(text, "fuzz.input", fuzzsupport::Scratch().string()).GetMessage();
    if (!problems.empty()) {
        if (!script.GetCommands().empty()) {
            fuzzsupport::Fail("a refused script kept commands");
        }
        size_t start = 0;
        while (start <= problems.size()) {
            // The last line has no newline, so find gives npos and min turns it into the text's
            // size; start then passes the size and the loop ends. A trailing newline would leave
            // an empty last line, which fails the check.
            const size_t end = std::min(problems.find('\n', start), problems.size());
            if (!IsLineMessage(problems.substr(start, end - start))) {
                fuzzsupport::Fail("not a FILE:LINE: problem message: " + problems.substr(start, end - start));
            }
            start = end + 1;
        }
        return 0;
    }
    std::set<int64_t> frames;
    // Starting at 1 also rejects a first command at frame 0 or below.
    int64_t previous = 1;
    for (const auto& c : script.GetCommands()) {
        if (c.frame < previous) {
            fuzzsupport::Fail("commands out of frame order");
        }
        previous = c.frame;
        if (c.kind == platform::InputScript::Kind::Key && !platform::Input::IsKnownKey(c.argument)) {
            fuzzsupport::Fail("an unknown key was accepted: " + c.argument);
        }
        frames.insert(c.frame);
    }
    platform::Engine engine;
    script.SetCallHandler(
        [](platform::Engine &, const platform::InputScript::Command &) { return platform::Status::Ok(); });
    // Visits just the distinct frames that have commands, so a script naming a huge frame number
    // costs no more than one naming a small one.
    for (int64_t frame : frames) {
        script.BeforeFrame(engine, frame);
        script.AfterFrame(engine, frame);
        for (const auto& c : script.GetCommands()) {
            if (c.kind == platform::InputScript::Kind::Key && engine.GetInput().GetKey(c.argument)) {
                fuzzsupport::Fail("a key stays held after its frame: " + c.argument);
            }
        }
    }
    return 0;
}
