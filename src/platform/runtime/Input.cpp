/*
 * Tracks keys by normalised name in two sets: the keys held now, and the keys that went down since
 * that set was last cleared. A press fills both sets and a release empties only the held one, so a
 * tap shorter than a frame still shows in GetKeyDown. Queries and feeds pass their names through
 * Normalize, so "Space" and "space" are one key.
 */
#include "platform/runtime/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/InputRecorder.h"

namespace platform {

std::string Input::Normalize(const std::string& name) {
    std::string out = name;
    // The unsigned char parameter matters: tolower has undefined behaviour for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

const std::vector<std::string>& Input::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = '0'; c <= '9'; ++c) {
            n.emplace_back(1, c);
        }
        for (char c = 'a'; c <= 'z'; ++c) {
            n.emplace_back(1, c);
        }
        for (const char* k : {"space", "return", "escape", "tab", "backspace", "up", "down", "left", "right",
                              "left shift", "right shift", "left ctrl", "right ctrl"}) {
            n.emplace_back(k);
        }
        for (int f = 1; f <= 12; ++f) {
            n.push_back("f" + std::to_string(f));
        }
        return n;
    }();
    return names;
}

bool Input::IsKnownKey(const std::string& raw) {
    const std::vector<std::string>& names = KeyNames();
    return std::find(names.begin(), names.end(), Normalize(raw)) != names.end();
}

bool Input::GetKeyDown(const std::string& name) const { return down_.count(Normalize(name)) > 0; }
bool Input::GetKey(const std::string& name) const { return held_.count(Normalize(name)) > 0; }

void Input::PressKey(const std::string& name) {
    const std::string n = Normalize(name);
    // A repeated press of a held key must not enter the went-down set again or add a second
    // "keydown" line.
    if (held_.count(n)) {
        return;
    }
    down_.insert(n);
    held_.insert(n);
    if (recorder_) {
        recorder_->Write("keydown " + n);
    }
}

void Input::ReleaseKey(const std::string& name) {
    if (held_.erase(Normalize(name)) > 0 && recorder_) {
        recorder_->Write("keyup " + Normalize(name));
    }
}

} // namespace platform
