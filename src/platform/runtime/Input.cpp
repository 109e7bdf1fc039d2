#include "platform/runtime/Input.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/InputRecorder.h"

namespace platform {

std::string Input::Normalize(const std::string& name) {
    std::string out = name;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool Input::IsKnownKey(const std::string& raw) {
    const std::string n = Normalize(raw);
    if (n.size() == 1 && (std::isdigit(static_cast<unsigned char>(n[0])) || std::isalpha(static_cast<unsigned char>(n[0])))) {
        return true;
    }
    static const char* named[] = {"space", "return", "escape", "tab", "backspace", "up", "down", "left",
                                  "right", "left shift", "right shift", "left ctrl", "right ctrl"};
    for (const char* k : named) {
        if (n == k) {
            return true;
        }
    }
    if (n.size() >= 2 && n[0] == 'f') {
        const std::string num = n.substr(1);
        // f1 to f12 only; longer digit runs would overflow a conversion, and are no key anyway.
        if (num.size() <= 2 && std::all_of(num.begin(), num.end(), [](unsigned char c) { return std::isdigit(c); })) {
            const int v = std::stoi(num);
            return v >= 1 && v <= 12;
        }
    }
    return false;
}

bool Input::GetKeyDown(const std::string& name) const { return down_.count(Normalize(name)) > 0; }
bool Input::GetKey(const std::string& name) const { return held_.count(Normalize(name)) > 0; }

void Input::PressKey(const std::string& name) {
    const std::string n = Normalize(name);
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
