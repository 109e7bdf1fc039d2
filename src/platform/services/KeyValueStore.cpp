/*
 * Loads a key=value file into a map once, answers reads from that map, and writes the whole map
 * back on each Set. Escape and Unescape are inverses that keep line breaks and "=" out of stored
 * keys and values, so the loader can split lines and entries on the raw characters. A missing file
 * is an empty store, not a problem.
 */
#include "platform/services/KeyValueStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"
#include "platform/runtime/Services.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SettingsFolder.h"

namespace platform {

namespace fs = std::filesystem;

KeyValueStore::KeyValueStore(std::string file) : file_(std::move(file)) {
    std::error_code ec;
    if (!fs::exists(file_, ec)) {
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        loadProblem_ = file_ + ": cannot be read";
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Escape never writes a raw carriage return, so one at the end of a line belongs to a CRLF
        // line ending, not to the value.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            // Keeps the first problem only; loading goes on with the next line.
            if (loadProblem_.empty()) {
                loadProblem_ = file_ + ":" + std::to_string(lineNumber) + ": expected key=value, line skipped";
            }
            continue;
        }
        // The first "=" is the separator, so a hand-written a=b=c gives key a with value b=c. When
        // a key occurs twice, the later line wins.
        values_[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
}

std::string KeyValueStore::DefaultFile() { return (fs::path(SettingsFolder::Path()) / "settings.txt").string(); }

KeyValueStore& KeyValueStore::Of(Services& services) {
    return services.GetOrCreate<KeyValueStore>([&services] {
        auto store = std::make_unique<KeyValueStore>(DefaultFile());
        // Find may give null; the warning is then dropped, but GetLoadProblem still has the text.
        Log* log = services.Find<Log>();
        if (log && !store->GetLoadProblem().empty()) {
            log->Warning("settings: " + store->GetLoadProblem());
        }
        return store;
    });
}

std::string KeyValueStore::Get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

Status KeyValueStore::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    const fs::path folder = fs::path(file_).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            return Status::Error(folder.string() + ": " + ec.message());
        }
    }
    // Built from the map alone, in key order, so blank and skipped lines of the old file are not
    // carried over.
    std::string text;
    for (const auto& [k, v] : values_) {
        text += Escape(k) + "=" + Escape(v) + "\n";
    }
    return AtomicFile::WriteText(file_, text, AtomicFileOptions{.durable = true});
}

std::string KeyValueStore::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=': out += "\\e"; break;
        default: out += c;
        }
    }
    return out;
}

std::string KeyValueStore::Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end is kept as it is. Otherwise the pair is consumed together,
        // so an escaped backslash followed by n gives a backslash and n, not a line break. An
        // unknown escape gives its second character.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char n = text[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 'e' ? '=' : n;
    }
    return out;
}

} // namespace platform
