#pragma once
/// Builds scripts for the hosting web page. Text goes into single-quoted string literals that cannot end
/// early: backslash, quotes and line breaks are escaped, and so is every character that could close the
/// literal or the script element around it ("<", ">", "&", control characters, U+2028, U+2029) as \uXXXX.

#include <string>

namespace platform {

class WebScript {
public:
    /// 'text' as a single-quoted script string literal.
    static std::string StringLiteral(const std::string& text);
    /// window.open('url', 'windowName');
    static std::string OpenWindow(const std::string& url, const std::string& windowName);
};

} // namespace platform
