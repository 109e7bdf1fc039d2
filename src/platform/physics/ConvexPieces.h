#pragma once
/// Geometry helpers of the 2D physics world: convex hulls and the split of any simple polygon into the
/// small convex pieces the physics library accepts.

#include <vector>

#include "platform/math/Vector2.h"

namespace platform::internal {

/// Corners closer than this merge; pieces need edges at least this long.
inline constexpr float kWeldDistance = 0.005f;
/// Pieces with a smaller area are dropped (they would be degenerate for the solver).
inline constexpr float kMinPieceArea = 1e-5f;

/// Twice the signed area (positive for counter-clockwise).
float TwiceSignedArea(const std::vector<Vector2>& polygon);

/// The convex hull, counter-clockwise, without collinear corners and with near corners merged. Empty
/// when fewer than three distinct corners remain or any value is not finite.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points);

/// Splits a simple polygon (either winding) into counter-clockwise convex pieces of at most
/// `maxVertices` corners, each with an area of at least kMinPieceArea. A self-intersecting outline, or
/// one of more than 128 corners, falls back to its convex hull. Degenerate input gives no pieces.
std::vector<std::vector<Vector2>> SplitIntoConvexPieces(const std::vector<Vector2>& polygon, int maxVertices);

} // namespace platform::internal
