#include "platform/math/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

TEST(TextFormat, GeneralFormWithSevenSignificantDigits) {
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
    EXPECT_EQ(FormatFixed(0.125f, 2), "0.13");
    EXPECT_EQ(FormatFixed(9.999f, 2), "10.00");
    EXPECT_EQ(FormatFixed(-0.001f, 2), "0.00");
}

TEST(TextFormat, PaddedIntegersAndDates) {
    EXPECT_EQ(FormatPadded(0, 8), "00000000");
    EXPECT_EQ(FormatPadded(123, 8), "00000123");
    EXPECT_EQ(FormatPadded(123456789, 8), "123456789");
    EXPECT_EQ(FormatGeneralDateTime({2017, 12, 18, 0, 39, 12}), "12/18/2017 00:39:12");
}

TEST(TextFormat, ShortestFormReadsBack) {
    for (float v : {0.1f, 1.0f / 3.0f, 16.875f, -4.9974f, 1e-30f}) {
        EXPECT_EQ(std::strtof(FormatShortest(v).c_str(), nullptr), v);
    }
    EXPECT_EQ(FormatShortest(0.1f), "0.1");
}
