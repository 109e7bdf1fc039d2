/*
 * Checks the conversions between numbers and text in both directions. The formatting tests mostly
 * compare against fixed expected strings, while the shortest form and the prefix parser are also
 * held to std::to_chars and std::from_chars, so building this needs a standard library with their
 * float overloads. The tests share no state and can run in any order.
 */
#include "platform/math/TextFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

using namespace platform;

TEST(TextFormat, GeneralFormWithSevenSignificantDigits) {
    // Leading zeros do not count as digits: 1/30 gives 0.03333334. The exponent form starts below
    // 0.0001 and from 1E+07 up, and negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},           {-0.0f, "0"},           {0.1f, "0.1"},         {1.5f, "1.5"},
        {-10.0f, "-10"},       {359.9999f, "359.9999"}, {1.0f / 30.0f, "0.03333334"},
        {2.0f / 30.0f, "0.06666667"}, {0.0001f, "0.0001"}, {1e-05f, "1E-05"},  {12345678.0f, "1.234568E+07"},
        {1.0f / 3.0f, "0.3333333"}, {1000000.0f, "1000000"}, {10000000.0f, "1E+07"}, {-2.5e-07f, "-2.5E-07"},
        {123.456f, "123.456"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(FormatGeneral(value), text) << value;
    }
}

TEST(TextFormat, FixedTwoDecimalsRoundsHalvesAwayFromZero) {
    EXPECT_EQ(FormatFixed(0.0f, 2), "0.00");
    EXPECT_EQ(FormatFixed(1.0f / 30.0f, 2), "0.03");
    EXPECT_EQ(FormatFixed(1.5f, 2), "1.50");
    // 0.125 is exact in binary, so this is a true tie; rounding to even would give 0.12.
    EXPECT_EQ(FormatFixed(0.125f, 2), "0.13");
    EXPECT_EQ(FormatFixed(9.999f, 2), "10.00");
    EXPECT_EQ(FormatFixed(-0.001f, 2), "0.00");
}

TEST(TextFormat, PaddedIntegersAndDates) {
    EXPECT_EQ(FormatPadded(0, 8), "00000000");
    EXPECT_EQ(FormatPadded(123, 8), "00000123");
    // The width is a minimum: nine digits stay whole.
    EXPECT_EQ(FormatPadded(123456789, 8), "123456789");
    EXPECT_EQ(FormatGeneralDateTime({2017, 12, 18, 0, 39, 12}), "12/18/2017 00:39:12");
}

TEST(TextFormat, ShortestFormReadsBack) {
    for (float v : {0.1f, 1.0f / 3.0f, 16.875f, -4.9974f, 1e-30f}) {
        EXPECT_EQ(std::strtof(FormatShortest(v).c_str(), nullptr), v);
    }
    EXPECT_EQ(FormatShortest(0.1f), "0.1");
}

// The portable routine must give exactly the standard library's shortest text (which the web build lacks).
TEST(TextFormat, ShortestFormEqualsStandardToChars) {
    std::vector<float> values = {0.0f, -0.0f, 1.0f, 10.0f, 1e10f, 123456792.0f, 1e-7f, 0.001f, 1e7f, 1e16f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    // Covers every power of two a float can hold, subnormals included. Just above 1.0 the gap to
    // the next float is twice the gap below, and likewise at most others, hence both neighbours.
    for (int e = -149; e <= 127; ++e) {  // powers of two: their read-back intervals are lopsided
        const float p = std::ldexp(1.0f, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e30f)});
    }
    std::mt19937 random(7);
    for (int i = 0; i < 60000; ++i) {
        // Random bits, not random values, reach all exponents, both signs, subnormals and NaNs.
        uint32_t bits = static_cast<uint32_t>(random());
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    for (float v : values) {
        char buf[64];
        const auto result = std::to_chars(buf, buf + sizeof buf, v);
        // Comparing text lets NaN be checked and tells -0 from 0. to_chars adds no terminator, so
        // result.ptr marks the end.
        ASSERT_EQ(FormatShortest(v), std::string(buf, result.ptr)) << std::hexfloat << v;
    }
}

TEST(TextFormat, FloatPrefixReadsAsStandardFromChars) {
    const char* cases[] = {"0", "12", "1.5", ".5", "2.", "1e-3", "1E+4", "3.25e", "4e+", "7.5x", "1e40", "1e-50",
                           "1e-40", "123456789012345678901234567890", "0.000000000000000000000000000000000000001",
                           ".", "e5", "", "16.875)", "340282356779733661637539395458142568448"};
    for (const char* text : cases) {
        const std::string_view view(text);
        float expected = -1.0f;
        const auto r = std::from_chars(view.data(), view.data() + view.size(), expected);
        // "4e+" counts 1 character, since the unfinished exponent is left out; "1e40" is out of
        // range and counts 0, though its text is well formed.
        const size_t expectedLength = r.ec == std::errc() ? static_cast<size_t>(r.ptr - view.data()) : 0;
        float value = -1.0f;
        EXPECT_EQ(ParseFloatPrefix(view, value), expectedLength) << text;
        if (expectedLength > 0) {
            EXPECT_EQ(value, expected) << text;
        }
    }
}
