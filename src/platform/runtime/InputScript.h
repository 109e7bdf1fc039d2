#pragma once
/// Scripted input for headless runs: key presses and scene loads by frame number, read from a text file.
///
/// One command per line, blank lines and lines starting with "#" ignored, words separated by spaces:
///   FRAME key NAME     NAME goes down in frame FRAME (a key name of Input, e.g. 9, 0, a, space, left shift)
///   FRAME load SCENE   the scene file SCENE (relative to the script's folder) loads at the end of FRAME
/// Frames count from 1, the first frame of the run. Each pressed key is released after its frame, so the
/// same key can go down again in the next frame. Bad lines are reported as "FILE:LINE: problem".

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Engine;

class InputScript {
public:
    enum class Kind { Key, Load };
    struct Command {
        int64_t frame = 0;
        Kind kind = Kind::Key;
        std::string argument;  ///< key name, or scene path as resolved against the script's folder
        int line = 0;
    };

    /// Reads a script file. Returns an empty string on success, otherwise every problem as
    /// "FILE:LINE: problem" lines.
    std::string Load(const std::string& path);
    /// Reads script text; scene paths resolve against `folder`; messages name `file`.
    std::string Parse(const std::string& text, const std::string& file, const std::string& folder);

    /// Presses the keys and requests the scene loads of `frame`; call before running that frame.
    void BeforeFrame(Engine& engine, int64_t frame);
    /// Releases the keys pressed for `frame`; call after running it.
    void AfterFrame(Engine& engine, int64_t frame);

    const std::vector<Command>& GetCommands() const { return commands_; }

private:
    std::vector<Command> commands_;  ///< sorted by frame, file order within a frame
};

} // namespace platform
