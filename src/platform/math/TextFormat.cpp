#include "platform/math/TextFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string FormatGeneral(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0.0f) {
        return "0";
    }
    // %.6e rounds the exact binary value to seven significant digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative) {
        s.erase(0, 1);
    }
    const size_t ePos = s.find('e');
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string digits;
    for (size_t i = 0; i < ePos; ++i) {
        if (s[i] != '.') {
            digits += s[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = negative ? "-" : "";
    if (exponent > -5 && exponent < 7) {
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t intDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    const int absExp = std::abs(exponent);
    if (absExp < 10) {
        out += '0';
    }
    out += std::to_string(absExp);
    return out;
}

std::string FormatPadded(int64_t value, int digits) {
    const bool negative = value < 0;
    std::string s = std::to_string(negative ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    if (static_cast<int>(s.size()) < digits) {
        s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
    }
    return negative ? "-" + s : s;
}

std::string FormatFixed(float value, int decimals) {
    if (!std::isfinite(value)) {
        return FormatGeneral(value);
    }
    // The exact decimal expansion of a float ends well within 160 digits; round it by hand so that
    // exact halves go away from zero.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(value)));
    std::string s(buf);
    const size_t point = s.find('.');
    std::string intPart = s.substr(0, point);
    std::string frac = s.substr(point + 1);
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(0, "1");
        }
    }
    const size_t intLen = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, intLen);
    if (decimals > 0) {
        out += '.';
        out += kept.substr(intLen);
    }
    bool allZero = true;
    for (char c : kept) {
        allZero = allZero && c == '0';
    }
    if (value < 0 && !allZero) {
        out.insert(0, "-");
    }
    return out;
}

std::string FormatShortest(float value) {
    // The fewest significant digits whose correctly rounded decimal reads back to the same float, laid out
    // in fixed or exponent form, whichever is shorter (fixed on a tie): the text std::to_chars gives, built
    // from printf and strtof alone because not every C++ library has floating-point to_chars.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0.0f) {
        return sign + "0";
    }
    // Per digit count, the correctly rounded decimal first; next to a power of two the interval that
    // reads back is lopsided, so its upper or lower neighbour may read back when it does not.
    const float magnitude = std::fabs(value);
    char buf[48];
    std::string digits;
    int exponent = 0;
    for (int precision = 1; precision <= 9 && digits.empty(); ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(magnitude));
        const std::string s(buf);
        const size_t ePos = s.find('e');
        const int e = std::atoi(s.c_str() + ePos + 1);
        std::string nearest;
        for (size_t i = 0; i < ePos; ++i) {
            if (s[i] != '.') {
                nearest += s[i];
            }
        }
        const uint64_t n = std::strtoull(nearest.c_str(), nullptr, 10);
        double bestDistance = 0.0;
        for (const uint64_t candidate : {n, n + 1, n - 1}) {
            std::string d = std::to_string(candidate);
            int candidateExponent = e;
            if (d.size() > nearest.size()) {
                ++candidateExponent;  // 99..9 + 1
            } else if (d.size() < nearest.size()) {
                continue;  // 10..0 - 1 has fewer digits: an earlier round tried those
            }
            const std::string text = d.substr(0, 1) + "." + d.substr(1) + "e" + std::to_string(candidateExponent);
            if (std::strtof(text.c_str(), nullptr) != magnitude) {
                continue;
            }
            const double distance = std::fabs(std::strtod(text.c_str(), nullptr) - static_cast<double>(magnitude));
            if (digits.empty() || distance < bestDistance) {
                digits = d;
                exponent = candidateExponent;
                bestDistance = distance;
            }
            if (candidate == n) {
                break;  // the nearest reads back: nothing is closer
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) {
        scientific += "." + digits.substr(1);
    }
    scientific += exponent < 0 ? "e-" : "e+";
    if (std::abs(exponent) < 10) {
        scientific += '0';
    }
    scientific += std::to_string(std::abs(exponent));
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (digits.size() <= static_cast<size_t>(exponent) + 1) {
        // A whole number prints all its integer digits exactly, as printf's %f does.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = buf;
    } else {
        fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

size_t ParseFloatPrefix(std::string_view text, float& value) {
    const auto digitsFrom = [&text](size_t i) {
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i;
    };
    size_t end = digitsFrom(0);
    size_t digits = end;
    if (end < text.size() && text[end] == '.') {
        const size_t fractionEnd = digitsFrom(end + 1);
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (digits == 0) {
        return 0;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t i = end + 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (const size_t exponentEnd = digitsFrom(i); exponentEnd > i) {
            end = exponentEnd;
        }
    }
    const std::string number(text.substr(0, end));
    errno = 0;
    const float parsed = std::strtof(number.c_str(), nullptr);
    if (errno == ERANGE && (parsed == 0.0f || std::isinf(parsed))) {
        return 0;  // below the smallest float or above the largest; subnormal results are fine
    }
    value = parsed;
    return end;
}

std::string FormatGeneralDateTime(const LocalDateTime& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return buf;
}

} // namespace platform
