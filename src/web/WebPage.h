#pragma once
/// The page around the game (calls into the page script, src/web/page/page.js): scripts evaluated in the
/// page, files kept in the browser's storage, lines for the browser console.

#include <string>
#include <vector>

#include "platform/services/WebPageHost.h"

namespace web {

/// Evaluates scripts in the hosting page (the address opener's window.open goes through here).
class PageScriptHost : public platform::WebPageHost {
public:
    void EvaluateScript(const std::string& script) override;
};

/// Text kept under `key` in the browser's storage (localStorage); empty when none.
std::string LoadStored(const std::string& key);
void Store(const std::string& key, const std::string& text);
/// A line on the browser console.
void ConsoleLog(const std::string& line);

/// Mirrors files of the page's virtual file system in the browser's storage: restored before the game reads
/// them, stored again whenever their content changed.
class StoredFiles {
public:
    /// Writes the stored copy of `path` (if any) into the virtual file system and follows the file from now.
    void Follow(const std::string& path);
    /// Stores every followed file whose content changed; for the analytics log, new lines also go to the
    /// console.
    void Sync();

private:
    struct Entry {
        std::string path;
        std::string last;
    };
    std::vector<Entry> files_;
};

} // namespace web
