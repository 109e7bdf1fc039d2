/*
 * Turns a text script into commands sorted by frame and replays them on the engine's input, clock
 * and scene loading. Load reads the file and passes its text to Parse, which fills commands_, or,
 * when a line is bad, moves the good ones to parsed_ and returns the joined problems. BeforeFrame
 * and AfterFrame must bracket a frame with the same frame number, since both look up its slice
 * through CommandsOf. Parse checks the count and range of the values for each verb, and
 * BeforeFrame relies on that when it indexes them.
 */
#include "platform/runtime/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/base/BoundedFile.h"
#include "platform/math/NearestName.h"
#include "platform/math/TextFormat.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/InputMap.h"
#include "platform/runtime/InputRecorder.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Whitespace-separated finite numbers; false when a word is not one.
bool ReadNumbers(const std::string& text, std::vector<float>& out) {
    // Appends to out and does not clear it, and numbers read before a bad word stay there. Empty
    // text succeeds with nothing added, so callers check the count themselves.
    std::istringstream words(text);
    std::string w;
    while (words >> w) {
        // Not every C++ library has floating-point from_chars: the portable reader, with the sign by hand.
        const bool negative = !w.empty() && w[0] == '-';
        // "-0.5" is read as "0.5" and negated afterwards; a lone "-" leaves no digits and is
        // refused below.
        const std::string_view digits = std::string_view(w).substr(negative ? 1 : 0);
        float v = 0.0f;
        // The whole word has to be consumed, so "1.5x" fails instead of reading as 1.5. A leading
        // plus sign is refused too.
        if (digits.empty() || digits[0] == '+' || ParseFloatPrefix(digits, v) != digits.size() || !std::isfinite(v)) {
            return false;
        }
        out.push_back(negative ? -v : v);
    }
    return true;
}

// "ID removed", "ID BUTTON down|up" or "ID AXIS VALUE"; names may hold spaces ("left stick").
bool ReadPad(const std::string& text, InputScript::Command& c) {
    // The id ends at the first space and the value starts after the last one, which leaves a name
    // with spaces whole: in "0 left stick 0.5" the id is "0", the tail "0.5" and the name "left
    // stick".
    const size_t idEnd = text.find(' ');
    const size_t last = text.find_last_of(' ');
    if (idEnd == std::string::npos) {
        return false;
    }
    const std::string id = text.substr(0, idEnd);
    const auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), c.device);
    // The id must be a number to its last character, so "1a" fails here, as does one too large for
    // 32 bits.
    if (ec != std::errc() || ptr != id.data() + id.size()) {
        return false;
    }
    const std::string tail = text.substr(last + 1);
    // A single space means two words, and removal is the one form that short.
    if (last == idEnd) {
        c.object = tail;
        return tail == "removed";
    }
    const std::string name = text.substr(idEnd + 1, last - idEnd - 1);
    if (tail == "down" || tail == "up") {
        const auto& names = ControllerButtonNames();
        const auto it = std::find(names.begin(), names.end(), name);
        // For an unknown name this is the size of the list, not a valid index; the false returned
        // below makes Parse discard the command.
        c.code = static_cast<int32_t>(it - names.begin());
        c.object = tail;
        return it != names.end();
    }
    const auto& names = ControllerAxisNames();
    const auto it = std::find(names.begin(), names.end(), name);
    c.code = static_cast<int32_t>(it - names.begin());
    // Marks the command as an axis for BeforeFrame, which tells the three pad forms apart by this
    // text alone.
    c.object = "axis";
    return it != names.end() && ReadNumbers(tail, c.values) && c.values.size() == 1 && c.values[0] >= -1.0f &&
           c.values[0] <= 1.0f;
}

// Feeds the "did you mean" hint for an unknown verb. Parse decides what it accepts in its own
// chain of comparisons, so a new verb has to be added in both places.
const std::vector<std::string>& Verbs() {
    static const std::vector<std::string> verbs = {"key",   "load",    "call",  "press", "release", "axis", "pointer",
                                                   "touch", "keydown", "keyup", "mouse", "pad",     "dt"};
    return verbs;
}

} // namespace

Status InputScript::Load(const std::string& path) {
    std::string text;
    // Cleared before the read, so that a file that cannot be read leaves no commands of an earlier
    // script to run.
    commands_.clear();
    parsed_.clear();
    if (Status s = BoundedFile::Read(path, "the input script").MoveTo(text); !s) {
        return Status::Error(path + ": " + s.GetMessage());
    }
    // A bare file name has no parent folder; "." then resolves its scene paths against the working
    // directory.
    const std::string folder = fs::path(path).parent_path().string();
    return Parse(text, path, folder.empty() ? "." : folder);
}

Status InputScript::Parse(const std::string& text, const std::string& file, const std::string& folder) {
    commands_.clear();
    parsed_.clear();
    file_ = file;
    std::string problems;
    // Collects instead of returning, so one pass reports every bad line. Each entry ends in a
    // newline, and the last one is removed at the end.
    auto problem = [&](int line, const std::string& what) {
        problems += file + ":" + std::to_string(line) + ": " + what + "\n";
    };
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // Files with CRLF line ends leave the carriage return here. The trimming below strips
        // spaces and tabs only, so it would otherwise become part of a key or button name.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        const size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') {
            continue;
        }
        std::istringstream words(raw.substr(first));
        // Two words are split off and the remainder keeps its inner spaces: "12 key left shift"
        // gives frame 12, verb "key" and rest "left shift".
        std::string frameText, verb;
        words >> frameText >> verb;
        std::string rest;
        std::getline(words, rest);
        const size_t b = rest.find_first_not_of(" \t");
        const size_t e = rest.find_last_not_of(" \t");
        rest = b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);

        Command c;
        c.line = lineNumber;
        const auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), c.frame);
        // Refuses "12a", "0" and "-3" alike: the number must fill the word, and frames start at 1.
        if (ec != std::errc() || ptr != frameText.data() + frameText.size() || c.frame < 1) {
            problem(lineNumber, "expected a frame number of 1 or more first, got \"" + frameText + "\"");
            continue;
        }
        if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (rest.empty()) {
                problem(lineNumber, "\"" + verb + "\" needs a key name");
                continue;
            }
            if (!Input::IsKnownKey(rest)) {
                problem(lineNumber, "unknown key name \"" + rest + "\"" + DidYouMean(rest, Input::KeyNames()));
                continue;
            }
            c.kind = verb == "key" ? Kind::Key : verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
            // Stored in normalized form, so the press and the later release name the key
            // identically however the script spells it.
            c.argument = Input::Normalize(rest);
        } else if (verb == "dt") {
            // Time::SetFrameDelta silently ignores 0 and negative lengths, so they are refused
            // here, where the line can still be named.
            if (!ReadNumbers(rest, c.values) || c.values.size() != 1 || !(c.values[0] > 0.0f)) {
                problem(lineNumber, "\"dt\" needs a frame length in seconds, greater than 0");
                continue;
            }
            c.kind = Kind::Delta;
        } else if (verb == "mouse") {
            // Without a space the phase stays empty and the line is refused below.
            const size_t space = rest.find_last_of(' ');
            const std::string name = space == std::string::npos ? rest : rest.substr(0, space);
            const std::string phase = space == std::string::npos ? std::string() : rest.substr(space + 1);
            const auto& names = MouseButtonNames();
            const auto it = std::find(names.begin(), names.end(), name);
            if (it == names.end() || (phase != "down" && phase != "up")) {
                problem(lineNumber, "\"mouse\" needs left, middle or right, then down or up");
                continue;
            }
            c.kind = Kind::Mouse;
            // The command carries the index in MouseButtonNames(), so the order of that list
            // decides which button BeforeFrame sets.
            c.code = static_cast<int32_t>(it - names.begin());
            c.object = phase;
        } else if (verb == "pad") {
            if (!ReadPad(rest, c)) {
                problem(lineNumber, "\"pad\" needs a controller id, then a button and down or up, an axis and a "
                                    "value from -1 to 1, or removed, e.g. pad 0 south down");
                continue;
            }
            c.kind = Kind::Pad;
        } else if (verb == "load") {
            if (rest.empty()) {
                problem(lineNumber, "\"load\" needs a scene file");
                continue;
            }
            c.kind = Kind::Load;
            // Absolute, so that it does not resolve against the current scene's folder instead.
            std::error_code fsError;
            // A relative path is joined to the script's folder and then tidied: "../menu.scene" in
            // a script from /a/scripts becomes /a/menu.scene.
            const fs::path full = fs::path(rest).is_absolute() ? fs::path(rest) : fs::path(folder) / rest;
            c.argument = fs::absolute(full, fsError).lexically_normal().string();
        } else if (verb == "call") {
            std::istringstream callWords(rest);
            std::string target;
            callWords >> target;
            std::string object;
            std::getline(callWords, object);
            const size_t ob = object.find_first_not_of(" \t");
            // Only the leading blanks go, so an object name or path may contain spaces.
            object = ob == std::string::npos ? std::string() : object.substr(ob);
            const size_t dot = target.find('.');
            // The dot must have text on both sides, so ".ShareIt" and "bakReplayKit." are refused.
            // Whether the type and operation exist is left to the call handler.
            if (dot == std::string::npos || dot == 0 || dot + 1 == target.size() || object.empty()) {
                problem(lineNumber, "\"call\" needs Type.Operation and an object, e.g. call bakReplayKit.ShareIt Menu");
                continue;
            }
            c.kind = Kind::Call;
            c.argument = target;
            c.object = object;
        } else if (verb == "press" || verb == "release") {
            if (rest.empty()) {
                problem(lineNumber, "\"" + verb + "\" needs a button name of the input map");
                continue;
            }
            c.kind = verb == "press" ? Kind::Press : Kind::Release;
            c.argument = rest;
        } else if (verb == "axis") {
            std::istringstream axisWords(rest);
            std::string name;
            axisWords >> name;
            std::string numbers;
            std::getline(axisWords, numbers);
            // The name is a single word here, unlike that of "press", because the values follow
            // it. One value or two is kept as written, and the count later selects SetAxis or
            // SetAxis2D.
            if (name.empty() || !ReadNumbers(numbers, c.values) || c.values.empty() || c.values.size() > 2) {
                problem(lineNumber, "\"axis\" needs an axis name and a value (or X Y for a 2D axis), e.g. axis "
                                    "horizontal -1");
                continue;
            }
            // Plain comparisons are enough, since ReadNumbers has already refused NaN and
            // infinity.
            if (std::any_of(c.values.begin(), c.values.end(), [](float v) { return v < -1.0f || v > 1.0f; })) {
                problem(lineNumber, "axis values go from -1 to 1");
                continue;
            }
            c.kind = Kind::Axis;
            c.argument = name;
        } else if (verb == "pointer") {
            if (!ReadNumbers(rest, c.values) || c.values.size() != 2) {
                problem(lineNumber, "\"pointer\" needs a screen position X Y in pixels");
                continue;
            }
            c.kind = Kind::Pointer;
        } else if (verb == "touch") {
            std::istringstream touchWords(rest);
            std::string phase;
            touchWords >> phase;
            std::string numbers;
            std::getline(touchWords, numbers);
            if (phase != "down" && phase != "move" && phase != "up") {
                problem(lineNumber, "\"touch\" needs down, move or up, got \"" + phase + "\"" +
                                        DidYouMean(phase, {"down", "move", "up"}));
                continue;
            }
            if (!ReadNumbers(numbers, c.values) || c.values.size() != 2) {
                problem(lineNumber, "\"touch " + phase + "\" needs a screen position X Y in pixels");
                continue;
            }
            c.kind = Kind::Touch;
            c.object = phase;
        } else {
            problem(lineNumber, "unknown command \"" + verb +
                                    "\" (expected key, load, call, press, release, axis, pointer, touch, keydown, "
                                    "keyup, mouse, pad or dt)" +
                                    DidYouMean(verb, Verbs()));
            continue;
        }
        // Every failed check above continues with the next line, so a command gets here only when
        // complete.
        commands_.push_back(std::move(c));
    }
    // The script may list frames in any order, but CommandsOf searches by bisection and needs them
    // sorted. The sort must be stable: a press and a release of one button in the same frame have
    // to keep their file order.
    std::stable_sort(commands_.begin(), commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    if (!problems.empty()) {
        problems.pop_back();
        // Done after the sort, so parsed_ is in frame order as well. The explicit clear guarantees
        // an empty commands_, which keeps a script with a bad line from running in part and makes
        // GetCommandsThatParsed fall back to parsed_.
        parsed_ = std::move(commands_);
        commands_.clear();
        return Status::Error(std::move(problems));
    }
    return Status::Ok();
}

// With commands at frames 1, 3, 3 and 7, frame 3 gives the two in the middle and frame 4 an empty
// span. The span points into commands_, so the next Load or Parse invalidates it.
std::span<const InputScript::Command> InputScript::CommandsOf(int64_t frame) const {
    // Sorted by frame: a long replay costs each frame its own commands, not the whole script.
    const auto [first, last] = std::equal_range(commands_.begin(), commands_.end(), frame, FrameOrder{});
    // Pointer and count: the web build's library lacks the iterator-pair constructor.
    return {commands_.data() + (first - commands_.begin()), static_cast<size_t>(last - first)};
}

// Applies the frame's commands one after the other in file order, so a later line overrides an
// earlier one on the same axis or button. A command that fails is logged and the rest still run.
void InputScript::BeforeFrame(Engine& engine, int64_t frame) {
    for (const Command& c : CommandsOf(frame)) {
        InputMap& map = engine.GetInputMap();
        // Both kinds press the key in the same way; they differ in AfterFrame, which releases Key
        // and leaves KeyDown held until a KeyUp.
        if (c.kind == Kind::Key || c.kind == Kind::KeyDown) {
            engine.GetInput().PressKey(c.argument);
        } else if (c.kind == Kind::KeyUp) {
            engine.GetInput().ReleaseKey(c.argument);
        } else if (c.kind == Kind::Delta) {
            engine.GetTime().SetFrameDelta(c.values[0]);
        } else if (c.kind == Kind::Mouse) {
            // Parse lets through "down" and "up" only, so anything but "down" means up.
            map.SetMouseButton(c.code, c.object == "down");
        } else if (c.kind == Kind::Pad && c.object == "removed") {
            // "removed" and "axis" must be tested before the plain pad branch, which would take
            // either for a button going up.
            map.RemoveController(c.device);
        } else if (c.kind == Kind::Pad && c.object == "axis") {
            map.SetControllerAxis(c.device, c.code, c.values[0]);
        } else if (c.kind == Kind::Pad) {
            map.SetControllerButton(c.device, c.code, c.object == "down");
        } else if (c.kind == Kind::Press) {
            map.PressButton(c.argument);
        } else if (c.kind == Kind::Release) {
            map.ReleaseButton(c.argument);
        } else if (c.kind == Kind::Axis && c.values.size() == 1) {
            map.SetAxis(c.argument, c.values[0]);
        } else if (c.kind == Kind::Axis) {
            map.SetAxis2D(c.argument, {c.values[0], c.values[1]});
        } else if (c.kind == Kind::Pointer) {
            map.SetPointer({c.values[0], c.values[1]});
        } else if (c.kind == Kind::Touch) {
            const InputMap::TouchPhase phase = c.object == "down"   ? InputMap::TouchPhase::Down
                                               : c.object == "move" ? InputMap::TouchPhase::Move
                                                                    : InputMap::TouchPhase::Up;
            map.Touch(phase, {c.values[0], c.values[1]});
        } else if (c.kind == Kind::Load) {
            // The recorder gets the path already made absolute, along with the frame that asks for
            // the load.
            if (recorder_) {
                recorder_->Load(frame, c.argument);
            }
            engine.RequestSceneLoad(c.argument);
        } else if (recorder_ && c.kind == Kind::Call) {
            // Written before the handler runs, so a call that then fails is recorded as well.
            // Without a recorder this branch is skipped, and the call is still carried out below.
            recorder_->Write("call " + c.argument + " " + c.object);
        }
        if (c.kind != Kind::Call) {
            continue;
        }
        // Without a handler each call logs an error with its file and line, and the run goes on.
        if (!callHandler_) {
            engine.GetLog().Error(Where(c) + "calls are not supported here");
        } else if (Status s = callHandler_(engine, c); !s) {
            engine.GetLog().Error(Where(c) + s.GetMessage());
        }
    }
}

// Finds the keys to release by looking up the same slice again, so no list of held keys is kept
// between the two calls.
void InputScript::AfterFrame(Engine& engine, int64_t frame) {
    for (const Command& c : CommandsOf(frame)) {
        if (c.kind == Kind::Key) {
            engine.GetInput().ReleaseKey(c.argument);
        }
    }
}

} // namespace platform
