#pragma once
/// Scripted input for headless runs: key presses, input-map buttons, axes, the pointer and a touch, and scene
/// loads, by frame number, read from a text file.
///
/// One command per line, blank lines and lines starting with "#" ignored, words separated by spaces:
///   FRAME key NAME     NAME goes down in frame FRAME (a key name of Input, e.g. 9, 0, a, space, left shift)
///   FRAME load SCENE   the scene file SCENE (relative to the script's folder) loads at the end of FRAME
///   FRAME call Type.Operation OBJECT
///                      calls a public operation of the first component of that type on OBJECT (a name or a
///                      "Parent/Child" path) just before FRAME runs, e.g. 200 call bakReplayKit.ShareIt Menu
///   FRAME press NAME   the input map's button NAME is held from FRAME on
///   FRAME release NAME ... and let go in FRAME (pressed and released in one frame: held for that frame)
///   FRAME axis NAME VALUE       the map's axis NAME reads VALUE (-1 to 1) from FRAME on; 0 gives it back
///   FRAME axis NAME X Y         the same for a 2D axis
///   FRAME pointer X Y  the pointer moves to screen pixel (X, Y), origin at the lower left corner
///   FRAME touch down|move|up X Y
///                      the one touch starts, moves or ends at (X, Y): it is the pointer, and its drag drives
///                      the map's touch sticks
///   FRAME keydown NAME / FRAME keyup NAME
///                      the key goes down (and stays held) / is let go before FRAME runs
///   FRAME mouse left|middle|right down|up
///   FRAME pad ID BUTTON down|up, FRAME pad ID AXIS VALUE, FRAME pad ID removed
///                      game controller ID (a device number) as the window reports it: a button of
///                      ControllerButtonNames(), an axis of ControllerAxisNames() (-1 to 1), unplugged
///   FRAME dt SECONDS   frames from FRAME on last SECONDS (> 0), as --dt says for the whole run
/// `run --record-input` writes these (InputRecorder.h).
/// Whether NAME is in the map in force is the runner's check (it knows the scenes); the map is the engine's.
/// Frames count from 1, the first frame of the run. Each pressed key is released after its frame, so the
/// same key can go down again in the next frame. Bad lines are reported as "FILE:LINE: problem".

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Status.h"

namespace platform {

class Engine;
class InputRecorder;

class InputScript {
public:
    enum class Kind { Key, Load, Call, Press, Release, Axis, Pointer, Touch, KeyDown, KeyUp, Mouse, Pad, Delta };
    struct Command {
        int64_t frame = 0;
        Kind kind = Kind::Key;
        std::string argument;  ///< key name, scene path resolved against the script's folder, or Type.Operation
        std::string object;    ///< for calls: the object's name or path; for touches: down, move or up
        std::vector<float> values;  ///< axis value(s); pointer and touch position; pad axis value; dt seconds
        int32_t device = 0;         ///< pad: the controller's id
        int32_t code = 0;           ///< mouse and pad: index of the button or axis name
        int line = 0;
    };
    /// Carries out a call command; fails with what went wrong (logged as an error).
    using CallHandler = std::function<Status(Engine &, const Command &)>;
    void SetCallHandler(CallHandler handler) { callHandler_ = std::move(handler); }
    /// Loads and calls are also written to `recorder` (the rest reaches it through Input and InputMap).
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    /// "FILE:LINE: " of a command, for messages.
    std::string Where(const Command& c) const { return file_ + ":" + std::to_string(c.line) + ": "; }

    /// Reads a script file. Fails with every problem as "FILE:LINE: problem" lines.
    Status Load(const std::string& path);
    /// Reads script text; scene paths resolve against `folder`; messages name `file`.
    Status Parse(const std::string& text, const std::string& file, const std::string& folder);

    /// Presses the keys, applies the frame delta and requests the scene loads of `frame`; call before
    /// running that frame.
    void BeforeFrame(Engine& engine, int64_t frame);
    /// Releases the keys pressed for `frame`; call after running it. Map buttons stay held until released.
    void AfterFrame(Engine& engine, int64_t frame);

    const std::vector<Command>& GetCommands() const { return commands_; }
    /// The commands of the lines that read, also when other lines did not (then GetCommands() is empty and
    /// nothing runs): checking them against the scenes too lists every problem of a script at once.
    const std::vector<Command>& GetCommandsThatParsed() const { return commands_.empty() ? parsed_ : commands_; }

private:
    struct FrameOrder {
        bool operator()(const Command& c, int64_t frame) const { return c.frame < frame; }
        bool operator()(int64_t frame, const Command& c) const { return frame < c.frame; }
    };
    /// The commands of `frame`, in file order.
    std::span<const Command> CommandsOf(int64_t frame) const;

    std::vector<Command> commands_;  ///< sorted by frame, file order within a frame
    std::vector<Command> parsed_;    ///< the same, of a script with bad lines (then commands_ is empty)
    std::string file_;
    CallHandler callHandler_;
    InputRecorder* recorder_ = nullptr;
};

} // namespace platform
