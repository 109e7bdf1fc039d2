#pragma once
/// Keyboard state by key name: which keys went down this frame. Key names: "0" to "9" (main row),
/// "a" to "z", "space", "return", "escape", "tab", "backspace", "up", "down", "left", "right",
/// "left shift", "right shift", "left ctrl", "right ctrl", "f1" to "f12". Names are case-insensitive.

#include <set>
#include <string>
#include <vector>

namespace platform {

class InputRecorder;

class Input {
public:
    /// True in the frame in which the key went down.
    bool GetKeyDown(const std::string& name) const;
    /// True while the key is held.
    bool GetKey(const std::string& name) const;

    /// Feeds a key press or release for the current frame (window events, scripted input, tests).
    void PressKey(const std::string& name);
    void ReleaseKey(const std::string& name);
    /// Clears the went-down set; called by the engine at the start of every frame.
    void BeginFrame() { down_.clear(); }

    /// Every press and release that changes a key's state is also written to `recorder` (nullptr: none).
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    static std::string Normalize(const std::string& name);
    /// Every key name, in the form Normalize gives; the one list that IsKnownKey and hints use.
    static const std::vector<std::string>& KeyNames();
    /// True when the name, in any letter case, is one of KeyNames().
    static bool IsKnownKey(const std::string& name);

private:
    std::set<std::string> down_;
    std::set<std::string> held_;
    InputRecorder* recorder_ = nullptr;
};

} // namespace platform
