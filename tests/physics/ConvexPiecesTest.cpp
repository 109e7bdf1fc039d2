/*
 * Checks how polygon outlines are cut into convex pieces and how a convex hull is built. Each
 * outline of a table goes through the same test, which looks at the properties of the pieces
 * instead of exact corners: convex, counter-clockwise, few enough corners, and the right area in
 * total. Outlines that cannot give a usable piece must give an empty result.
 */
#include "platform/physics/ConvexPieces.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Vector2;
using namespace platform::internal;

namespace {

// The areas are signed, so a piece that runs clockwise would lower the sum and not go unnoticed.
float TotalArea(const std::vector<std::vector<Vector2>>& pieces) {
    float sum = 0;
    for (const auto& p : pieces) {
        sum += TwiceSignedArea(p) * 0.5f;
    }
    return sum;
}

void ExpectConvexCounterClockwise(const std::vector<std::vector<Vector2>>& pieces, size_t maxVertices) {
    for (const auto& p : pieces) {
        ASSERT_GE(p.size(), 3u);
        ASSERT_LE(p.size(), maxVertices);
        for (size_t i = 0; i < p.size(); ++i) {
            const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
            // The cross product of three corners in a row is positive for a left turn. It has to
            // be above zero, so corners on a straight line fail as well; for (0,0), (1,0), (1,1)
            // it is 1.
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f);
        }
    }
}

struct SplitCase {
    const char* name;
    std::vector<Vector2> polygon;
    float area;       // expected total area of the pieces
    // A lower bound only, since the same outline can be cut in several valid ways.
    size_t minPieces;
};

// Found by the test framework when it prints a parameter, so a failure shows the case name and not
// raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitIntoConvexPiecesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitIntoConvexPiecesTest, PiecesAreConvexAndCoverTheArea) {
    const auto pieces = SplitIntoConvexPieces(GetParam().polygon, 8);
    EXPECT_GE(pieces.size(), GetParam().minPieces);
    ExpectConvexCounterClockwise(pieces, 8);
    EXPECT_NEAR(TotalArea(pieces), GetParam().area, 1e-4f);
}

// Corners run counter-clockwise, starting at (r, 0).
std::vector<Vector2> Regular(int n, float r) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(n);
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// The sum of n triangles around the centre; for 12 sides and radius 1 that is 0.5 * 12 * sin(30
// degrees) = 3.
float RegularArea(int n, float r) {
    return 0.5f * static_cast<float>(n) * r * r * std::sin(2.0f * 3.14159265f / static_cast<float>(n));
}

// The twelve-sided outline is already convex but has more than the 8 corners allowed, so it needs
// two pieces at least. The star is given clockwise and has four inward corners. The bow tie
// crosses itself and has no proper inside; its hull is the 2 by 2 square, hence the area of 4.
INSTANTIATE_TEST_SUITE_P(
    Outlines, SplitIntoConvexPiecesTest,
    ::testing::Values(
        SplitCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, 1},
        SplitCase{"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f, 1},
        SplitCase{"SquareWithRepeatedCorner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0f, 1},
        SplitCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f, 2},
        SplitCase{"Star", {{0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}, 12.0f, 4},
        SplitCase{"TwelveSided", Regular(12, 1.0f), RegularArea(12, 1.0f), 2},
        SplitCase{"BowTieFallsBackToHull", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 4.0f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitIntoConvexPieces, DegenerateOutlinesGiveNothing) {
    EXPECT_TRUE(SplitIntoConvexPieces({}, 8).empty());
    EXPECT_TRUE(SplitIntoConvexPieces({{0, 0}, {1, 1}}, 8).empty());
    EXPECT_TRUE(SplitIntoConvexPieces({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 8).empty());
    // A proper triangle, but its area is just 0.0000005, too small to be kept.
    EXPECT_TRUE(SplitIntoConvexPieces({{0, 0}, {0.001f, 0}, {0, 0.001f}}, 8).empty());
    EXPECT_TRUE(SplitIntoConvexPieces({{0, 0}, {1, 0}, {NAN, 1}}, 8).empty());
    EXPECT_TRUE(SplitIntoConvexPieces({{0, 0}, {1, 0}, {INFINITY, 1}}, 8).empty());
}

TEST(ConvexHull, DropsInnerAndCollinearPoints) {
    const auto hull = ConvexHull({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 1}});
    // The points (1,0) and (0,1) lie on edges and (1,1) lies inside, so four corners remain. The
    // exact comparison also fixes the order: from (0,0) counter-clockwise.
    EXPECT_EQ(hull, (std::vector<Vector2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

} // namespace
