#pragma once
/// The invariant-culture number and date forms that logs and files use. Everything that turns a number
/// into user-visible text goes through here, so the forms stay the same everywhere.

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// General form with at most 7 significant digits: 0.3333333, 1.5, -10, 1.234568E+07, 1E-05; zero
/// (also negative zero) is "0".
std::string FormatGeneral(float value);
/// Decimal integer zero-padded to at least `digits` digits (a minus sign comes first).
std::string FormatPadded(int64_t value, int digits);
/// Fixed point with exactly `decimals` decimals; exact halves round away from zero.
std::string FormatFixed(float value, int decimals);
/// Shortest text that reads back to the same float (for dumps and files that are read again).
std::string FormatShortest(float value);

/// Reads a decimal number ("12", "1.5", ".5", "2.", "1e-3") from the start of `text` as std::from_chars
/// reads a float (no sign, no "inf" or "nan"). Returns the characters read, 0 when there is no number or it
/// does not fit a float (too large, or so small that it would lose all its digits). Not every C++ library
/// has floating-point from_chars.
size_t ParseFloatPrefix(std::string_view text, float& value);

/// Local calendar time, as a clock reports it.
struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// The invariant culture's general date-and-time text: "MM/dd/yyyy HH:mm:ss".
std::string FormatGeneralDateTime(const LocalDateTime& t);

} // namespace platform
