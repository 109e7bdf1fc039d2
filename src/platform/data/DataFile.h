#pragma once
/// Reading the files a scene is made of (scene, material, text, sprite-sheet and input-script files) with the
/// guards every reader needs: only regular files, at most a fixed size, and JSON checked for what the JSON
/// library lets through or reports as exceptions (duplicate keys, deep nesting, numbers beyond the double range).

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/BoundedFile.h"
#include "platform/data/Diagnostic.h"

namespace platform {

class DataFile {
public:
    /// Largest scene, material, text or input-script file read.
    static constexpr uintmax_t kMaxBytes = BoundedFile::kMaxBytes;
    /// Deepest nesting of JSON arrays and objects accepted (the loaders walk values recursively).
    static constexpr int32_t kMaxJsonDepth = 2500;

    /// Reads the whole of `path` into `out` (BoundedFile::Read). Returns an empty string, or the problem
    /// without the file name. `out` is set only on success.
    [[nodiscard]] static std::string Read(const std::string& path, std::string& out, const std::string& noun,
                                          uintmax_t maxBytes = kMaxBytes);

    /// Parses JSON text (comments allowed) into `out`. Every problem comes back as a diagnostic naming
    /// `file` and the pointer of the offending value: syntax errors (pointer "/", with line and column),
    /// duplicate keys, nesting beyond kMaxJsonDepth, numbers beyond the range of a double. `out` is set
    /// only when there are none.
    [[nodiscard]] static std::vector<Diagnostic> ParseJson(const std::string& text, const std::string& file,
                                                           nlohmann::json& out);
    /// The same into a document that keeps each object's keys in file order (sprite sheets' frames).
    [[nodiscard]] static std::vector<Diagnostic> ParseJson(const std::string& text, const std::string& file,
                                                           nlohmann::ordered_json& out);

    /// A diagnostic for an exception of the JSON library met while reading a parsed document: the pointer
    /// it names (when built with JSON_DIAGNOSTICS) and its message without the library's prefix.
    static Diagnostic FromException(const std::string& file, const std::exception& e);
};

} // namespace platform
