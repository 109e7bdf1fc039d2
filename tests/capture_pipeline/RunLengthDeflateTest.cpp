#include "platform/render/RunLengthDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

// The run-length coder's output, inflated by zlib, gives back exactly the rows put in: runs split at the
// deflate length limits, rows without runs, repeated zero rows, several pieces joined into one stream.

using platform::internal::RunLengthDeflate;

namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& deflated, size_t expectedSize, bool& complete) {
    z_stream s{};
    EXPECT_EQ(inflateInit2(&s, -15), Z_OK);
    std::vector<uint8_t> out(expectedSize + 64);
    s.next_in = const_cast<Bytef*>(deflated.data());
    s.avail_in = static_cast<uInt>(deflated.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    const int ret = inflate(&s, Z_FINISH);
    complete = ret == Z_STREAM_END && s.avail_in == 0;
    out.resize(out.size() - s.avail_out);
    inflateEnd(&s);
    return out;
}

struct Row {
    std::vector<uint8_t> bytes;
    int64_t zeroCopies = 0; ///< > 0: this many rows of bytes[0] then zeros, added as repeated zero rows
};

std::vector<uint8_t> Run(uint8_t value, size_t n, uint8_t lead) {
    std::vector<uint8_t> r(n + 1, value);
    r[0] = lead;
    return r;
}

struct Case {
    const char* name;
    std::vector<std::vector<Row>> pieces;
};

std::vector<Case> Cases() {
    std::mt19937 rng(3);
    std::vector<uint8_t> noise(5000);
    for (uint8_t& b : noise) {
        b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
    }
    std::vector<Case> cases;
    cases.push_back({"OneByte", {{{{7}}}}});
    cases.push_back({"RunsAroundTheLengthLimit",
                     {{{Run(9, 3, 1)}, {Run(9, 4, 1)}, {Run(0, 258, 1)}, {Run(0, 259, 1)}, {Run(0, 260, 1)},
                       {Run(0, 261, 1)}, {Run(5, 262, 1)}, {Run(5, 516, 1)}, {Run(5, 517, 1)}, {Run(5, 2, 1)}}}});
    cases.push_back({"NoiseWithoutLongRuns", {{{noise}}}});
    cases.push_back({"ZeroRowsBetweenRows",
                     {{{Run(0, 11520, 1)}, {{2}, 11}, {noise}, {{2}, 1}, {{2}, 3}, {Run(4, 100, 1)}}}});
    cases.push_back({"PiecesJoinIntoOneStream", {{{noise}, {{2}, 2}}, {{Run(0, 300, 1)}}, {{{2}, 5}}}});
    return cases;
}

TEST(RunLengthDeflate, InflatesToTheRowsPutIn) {
    for (const Case& c : Cases()) {
        RunLengthDeflate coder;
        std::vector<uint8_t> deflated;
        std::vector<uint8_t> expected;
        for (size_t p = 0; p < c.pieces.size(); ++p) {
            coder.Begin();
            size_t zeroSize = 0;
            for (const Row& row : c.pieces[p]) {
                if (row.zeroCopies > 0) {
                    // Zero rows as long as the piece's first row, as an image's rows are.
                    zeroSize = zeroSize != 0 ? zeroSize : c.pieces[p].front().bytes.size();
                    coder.AddZeroRows(row.bytes[0], zeroSize, row.zeroCopies);
                    for (int64_t r = 0; r < row.zeroCopies; ++r) {
                        expected.push_back(row.bytes[0]);
                        expected.insert(expected.end(), zeroSize - 1, 0);
                    }
                } else {
                    coder.AddRow(row.bytes.data(), row.bytes.size());
                    expected.insert(expected.end(), row.bytes.begin(), row.bytes.end());
                }
            }
            coder.Finish(p + 1 == c.pieces.size(), deflated);
        }
        bool complete = false;
        const std::vector<uint8_t> inflated = Inflate(deflated, expected.size(), complete);
        EXPECT_TRUE(complete) << c.name;
        EXPECT_TRUE(inflated == expected) << c.name << ": " << inflated.size() << " bytes, expected " << expected.size();
    }
}

TEST(RunLengthDeflate, RepeatedZeroRowsCostAFewBytesEach) {
    RunLengthDeflate coder;
    coder.Begin();
    coder.AddZeroRows(2, 11521, 1000); // a 3840-pixel RGB row
    std::vector<uint8_t> deflated;
    coder.Finish(true, deflated);
    // 45 runs of 258 bytes or fewer a row, each a one- or two-bit length code and a one-bit distance.
    EXPECT_LE(deflated.size(), 1000u * 20u);
    bool complete = false;
    EXPECT_EQ(Inflate(deflated, 11521u * 1000u, complete).size(), 11521u * 1000u);
    EXPECT_TRUE(complete);
}

} // namespace
