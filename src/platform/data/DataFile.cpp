/*
 * Turns JSON text into a document or a list of located problems. ParseJson runs the library's SAX
 * parser with CheckingParser as its handler, which checks each event against a stack of open
 * containers and then passes it to the library's DOM builder. The caller's document is replaced
 * only when a whole parse ends without diagnostics. FromException puts a library exception into
 * the same form of file, pointer and message.
 */
#include "platform/data/DataFile.h"

#include <unordered_set>

#include "platform/base/BoundedFile.h"
#include "platform/data/LoadContext.h"

namespace platform {

namespace {

/// Builds the document like the library's own parser and checks, on the way, what that parser accepts or
/// throws for: it knows the pointer of every value, so each problem names where it is.
template <typename Json>
class CheckingParser {
public:
    // Both arguments must outlive the parser: the DOM builder writes straight into `root`, and
    // `file_` is a reference.
    CheckingParser(Json& root, const std::string& file) : dom_(root, false), file_(file) {}

    bool null() { return Scalar() && dom_.null(); }
    bool boolean(bool v) { return Scalar() && dom_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return Scalar() && dom_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return Scalar() && dom_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const std::string& s) { return Scalar() && dom_.number_float(v, s); }
    bool string(std::string& v) { return Scalar() && dom_.string(v); }
    bool binary(typename Json::binary_t& v) { return Scalar() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(true) && dom_.start_object(n); }
    bool start_array(std::size_t n) { return Open(false) && dom_.start_array(n); }
    bool end_object() { return Close() && dom_.end_object(); }
    bool end_array() { return Close() && dom_.end_array(); }
    bool key(std::string& k) {
        Level& level = levels_.back();
        level.key = k;
        // A repeated key is reported but the parse goes on, so one pass can list several;
        // ParseChecked then drops the document.
        if (!level.keys.insert(k).second) {
            Report(Pointer(), "duplicate key \"" + k + "\" (each key may appear once in an object)");
        }
        return dom_.key(k);
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        // The library uses 406 for a number that overflows a double, such as 1e999. The value has
        // not been counted yet, so Pointer() still names it.
        if (e.id == 406) {
            Report(Pointer(), "number " + token + " is beyond the range of a double");
        } else {
            const std::string what = e.what();
            // The library's text starts with a tag such as "[json.exception.parse_error.101]";
            // searching for the words with a space skips the tag and keeps "parse error at line
            // ...".
            const size_t cut = what.find("parse error");
            Report("", "not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
        }
        return false;
    }

    std::vector<Diagnostic> TakeDiagnostics() { return std::move(diagnostics_); }

private:
    // One open container: `index` is the position of the array element being read, `key` the
    // latest key and `keys` those met so far in this object.
    struct Level {
        bool object = false;
        size_t index = 0;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    // Joins the current step of every open level, outermost first: an object at "objects", an
    // array at 0 and an object at "name" give "/objects/0/name".
    std::string Pointer() const {
        std::string p;
        for (const Level& l : levels_) {
            p = l.object ? LoadContext::Child(p, l.key) : LoadContext::Child(p, l.index);
        }
        return p;
    }
    void Report(const std::string& pointer, std::string message) {
        diagnostics_.push_back({file_, pointer, std::move(message)});
    }
    bool Scalar() {
        Advance();
        return true;
    }
    // Moves past an array element; in an object the next key() changes the step instead.
    void Advance() {
        if (!levels_.empty() && !levels_.back().object) {
            ++levels_.back().index;
        }
    }
    bool Open(bool object) {
        // With kMaxJsonDepth levels open the next container is refused. It has no level of its own
        // yet, so Pointer() names the container itself.
        if (levels_.size() >= static_cast<size_t>(DataFile::kMaxJsonDepth)) {
            Report(Pointer(), "arrays and objects nested more than " + std::to_string(DataFile::kMaxJsonDepth) +
                                  " deep");
            return false;  // stop here: nothing deeper is read
        }
        levels_.push_back({object, 0, {}, {}});
        return true;
    }
    // The closed container may be an element of an array, so the parent's index moves on only
    // after the pop.
    bool Close() {
        levels_.pop_back();
        Advance();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& file_;
    std::vector<Level> levels_;
    std::vector<Diagnostic> diagnostics_;
};

template <typename Json>
std::vector<Diagnostic> ParseChecked(const std::string& text, const std::string& file, Json& out) {
    // Parsing into a local keeps `out` unchanged on any failure.
    Json root;
    CheckingParser<Json> parser(root, file);
    try {
        // The two flags refuse text after the document and allow comments. The result can be
        // ignored, because a handler call that stops the parse reports its reason first.
        Json::sax_parse(text, &parser, Json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception& e) {
        return {DataFile::FromException(file, e)};
    }
    std::vector<Diagnostic> diagnostics = parser.TakeDiagnostics();
    if (diagnostics.empty()) {
        out = std::move(root);
    }
    return diagnostics;
}

} // namespace

std::string DataFile::Read(const std::string& path, std::string& out, const std::string& noun, uintmax_t maxBytes) {
    return BoundedFile::Read(path, noun, maxBytes).MoveTo(out).GetMessage();
}

std::vector<Diagnostic> DataFile::ParseJson(const std::string& text, const std::string& file, nlohmann::json& out) {
    return ParseChecked(text, file, out);
}

std::vector<Diagnostic> DataFile::ParseJson(const std::string& text, const std::string& file,
                                            nlohmann::ordered_json& out) {
    return ParseChecked(text, file, out);
}

Diagnostic DataFile::FromException(const std::string& file, const std::exception& e) {
    // The library's form: "[json.exception.type_error.302] (/objects/0/name) type must be string, ...".
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t end = what.find("] ");
        if (end != std::string::npos) {
            what.erase(0, end + 2);
        }
    }
    std::string pointer;
    // For "(/a) x", `end` is 3, so the pointer becomes "/a" and the message "x". Without this part
    // the pointer stays empty, which stands for the whole document.
    if (what.rfind("(/", 0) == 0) {
        const size_t end = what.find(") ");
        if (end != std::string::npos) {
            pointer = what.substr(1, end - 1);
            what.erase(0, end + 2);
        }
    }
    return {file, pointer, what};
}

} // namespace platform
