#pragma once
/// Persistent text keys and values, kept in one file (settings.txt in the settings folder by default). The
/// file is read once at start and replaced atomically and durably (flushed to disk before the rename, the
/// folder after it) on every write, so a value set in one run is there in the next and neither a crash nor
/// a power cut leaves a half-written file.
///
/// File form: one entry per line, "key=value", with "\\" for a backslash, "\n" and "\r" for line breaks and
/// "\e" for "=" in keys and values. Lines without "=" are skipped.

#include <map>
#include <string>

#include "platform/base/Status.h"

namespace platform {

class Services;

class KeyValueStore {
public:
    /// Reads `file` when it exists.
    explicit KeyValueStore(std::string file);

    /// The instance among `services`, created on first use on the default file (any problem reading it
    /// is logged as a warning into the Log among them).
    static KeyValueStore& Of(Services& services);
    /// settings.txt in SettingsFolder::Path().
    static std::string DefaultFile();

    bool Has(const std::string& key) const { return values_.count(key) > 0; }
    /// The value, or `fallback` when the key was never set.
    std::string Get(const std::string& key, const std::string& fallback = {}) const;
    /// Sets the value in memory and writes the whole file. Fails with "PATH: reason" (the value stays set
    /// in memory).
    Status Set(const std::string& key, const std::string& value);

    const std::string& GetFile() const { return file_; }
    /// Problem met while reading the file at start (empty when none).
    const std::string& GetLoadProblem() const { return loadProblem_; }

    static std::string Escape(const std::string& text);
    static std::string Unescape(const std::string& text);

private:
    std::string file_;
    std::map<std::string, std::string> values_;
    std::string loadProblem_;
};

} // namespace platform
