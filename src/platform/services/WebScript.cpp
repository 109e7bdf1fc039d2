/*
 * Turns arbitrary text into script source for the hosting page. OpenWindow passes both its
 * arguments through StringLiteral, which walks the bytes once and copies or escapes each.
 */
#include "platform/services/WebScript.h"

#include <cstdio>

namespace platform {
namespace {

void AppendUnicodeEscape(std::string& out, unsigned code) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04X", code & 0xFFFFu);
    out += buf;
}

} // namespace

std::string WebScript::StringLiteral(const std::string& text) {
    std::string out = "'";
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fall under the
        // control-character test.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
        case '<':
        case '>':
        case '&':
        case '`':
            AppendUnicodeEscape(out, c);
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                AppendUnicodeEscape(out, c);
            } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                       (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                        static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                // U+2028 and U+2029 end a line inside older script parsers.
                AppendUnicodeEscape(out, static_cast<unsigned char>(text[i + 2]) == 0xA8 ? 0x2028u : 0x2029u);
                // Skips the two continuation bytes; the loop's own increment passes the first.
                i += 2;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += "'";
    return out;
}

// The url a'b with the window name w gives window.open('a\'b', 'w');
std::string WebScript::OpenWindow(const std::string& url, const std::string& windowName) {
    return "window.open(" + StringLiteral(url) + ", " + StringLiteral(windowName) + ");";
}

} // namespace platform
