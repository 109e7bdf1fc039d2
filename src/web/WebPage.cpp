/*
 * Carries strings between the game and the page script: the EM_JS functions convert C strings to
 * JavaScript strings and pass them to Module.shmupPage or the browser console. StoredFiles works
 * on top of them. Follow restores a file from browser storage and remembers that text, and each
 * Sync compares the file on disk with the remembered text and stores it again if they differ.
 * Follow must come before the game writes the file, because a stored copy replaces whatever is
 * there.
 */
#include "web/WebPage.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// clang-format off
EM_JS(void, shmup_js_evaluate, (const char* script), {
  Module.shmupPage.evaluate(UTF8ToString(script));
});
// The buffer comes from _malloc and the caller must free it; 0 means the key has no stored text.
EM_JS(char*, shmup_js_load, (const char* key), {
  const text = Module.shmupPage.load(UTF8ToString(key));
  if (text === null) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
EM_JS(void, shmup_js_store, (const char* key, const char* text), {
  Module.shmupPage.store(UTF8ToString(key), UTF8ToString(text));
});
EM_JS(void, shmup_js_console, (const char* line), {
  console.log(UTF8ToString(line));
});
// clang-format on

namespace web {

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsAnalyticsLog(const std::string& path) { return std::filesystem::path(path).filename() == "analytics.jsonl"; }

} // namespace

void PageScriptHost::EvaluateScript(const std::string& script) { shmup_js_evaluate(script.c_str()); }

std::string LoadStored(const std::string& key) {
    char* text = shmup_js_load(key.c_str());
    if (!text) {
        return {};
    }
    std::string out(text);
    free(text);
    return out;
}

void Store(const std::string& key, const std::string& text) { shmup_js_store(key.c_str(), text.c_str()); }

void ConsoleLog(const std::string& line) { shmup_js_console(line.c_str()); }

void StoredFiles::Follow(const std::string& path) {
    const std::string stored = LoadStored(path);
    if (!stored.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::ofstream(path, std::ios::binary) << stored;
    }
    // Remembering the restored text keeps the first Sync from logging old analytics lines again.
    files_.push_back({path, stored});
}

void StoredFiles::Sync() {
    for (Entry& e : files_) {
        std::string now = ReadFile(e.path);
        if (now == e.last) {
            continue;
        }
        // With last "a\n" and now "a\nb\n" only "b" is logged; if the old text is no longer a
        // prefix, the whole file is.
        if (IsAnalyticsLog(e.path)) {
            // Only what was appended since the last look.
            std::istringstream added(now.compare(0, e.last.size(), e.last) == 0 ? now.substr(e.last.size()) : now);
            for (std::string line; std::getline(added, line);) {
                ConsoleLog("analytics: " + line);
            }
        }
        Store(e.path, now);
        e.last = std::move(now);
    }
}

} // namespace web
