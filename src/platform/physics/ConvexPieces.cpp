/*
 * Turns an outline into convex polygons with a limited number of corners. SplitIntoConvexPieces
 * merges close neighbours, makes the order counter-clockwise and then takes one of two routes: an
 * outline that is convex, has too many corners, has almost no net area or yields no ear goes
 * through ConvexHull and is fanned by AddConvex, while other concave outlines are cut into
 * triangles by ear clipping. The corner tests rest on the sign of Cross, so they hold for
 * counter-clockwise order only. Nothing is kept between calls.
 */
#include "platform/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace platform::internal {
namespace {

// Positive for a left turn from o over a to b, negative for a right turn, 0 when the three are in
// line: (0,0), (1,0), (1,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float DistanceSquared(Vector2 a, Vector2 b) {
    const Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

bool AllFinite(const std::vector<Vector2>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// Splits a convex counter-clockwise polygon into fans of at most `maxVertices` corners.
void AddConvex(const std::vector<Vector2>& hull, int maxVertices, std::vector<std::vector<Vector2>>& out) {
    const size_t n = hull.size();
    // At least 3, so the step of maxV - 2 below is never 0 and the loop moves on.
    const size_t maxV = static_cast<size_t>(std::max(maxVertices, 3));
    if (n <= maxV) {
        out.push_back(hull);
        return;
    }
    size_t start = 1;
    while (start + 1 < n) {
        // Each piece starts at hull[0] and repeats the last corner of the piece before, so no gap
        // opens between them. Ten corners with a limit of 8 give 0..7, then 0, 7, 8, 9.
        const size_t end = std::min(start + maxV - 2, n - 1);
        std::vector<Vector2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + static_cast<std::ptrdiff_t>(start),
                     hull.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        out.push_back(std::move(piece));
        start = end;
    }
}

void AddHullPieces(const std::vector<Vector2>& points, int maxVertices, std::vector<std::vector<Vector2>>& out) {
    const std::vector<Vector2> hull = ConvexHull(points);
    if (hull.size() >= 3 && TwiceSignedArea(hull) >= 2 * kMinPieceArea) {
        AddConvex(hull, maxVertices, out);
    }
}

// Needs a, b, c in counter-clockwise order. A point on an edge counts as inside, so an ear that
// touches another corner is refused.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

float TwiceSignedArea(const std::vector<Vector2>& polygon) {
    float sum = 0.0f;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vector2 a = polygon[i];
        // The modulo closes the outline from the last corner to the first. A unit square sums to
        // 2, and an empty polygon never gets here.
        const Vector2 b = polygon[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    // Has to come before the sort: NaN breaks the ordering that std::sort requires.
    if (!AllFinite(points)) {
        return {};
    }
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const float weld = kWeldDistance * kWeldDistance;
    std::vector<Vector2> unique;
    for (Vector2 p : points) {
        // Compares with every kept point, as near points need not be neighbours after sorting by
        // x: (0,0), (0.001,5), (0.002,0) has the first and third within the weld distance.
        const bool near = std::any_of(unique.begin(), unique.end(), [&](Vector2 q) { return DistanceSquared(p, q) < weld; });
        if (!near) {
            unique.push_back(p);
        }
    }
    if (unique.size() < 3) {
        return {};
    }
    // Monotone chain; collinear corners are dropped (cross <= 0 pops).
    std::vector<Vector2> hull(2 * unique.size());
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) {
            --k;
        }
        hull[k++] = unique[i];
    }
    // The last point already ends the lower chain, so the way back starts one before it. The bound
    // t keeps the pops from eating into that lower chain.
    for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) {
            --k;
        }
        hull[k++] = unique[i - 1];
    }
    // The upper chain ends on the starting point again, so the repeat is cut off. Points all in
    // line leave two corners and give an empty hull.
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) {
        return {};
    }
    return hull;
}

std::vector<std::vector<Vector2>> SplitIntoConvexPieces(const std::vector<Vector2>& polygon, int maxVertices) {
    std::vector<std::vector<Vector2>> out;
    if (!AllFinite(polygon)) {
        return out;
    }
    // Merge neighbours that are too close, including the closing pair.
    std::vector<Vector2> poly;
    const float weld = kWeldDistance * kWeldDistance;
    for (Vector2 p : polygon) {
        if (poly.empty() || DistanceSquared(poly.back(), p) >= weld) {
            poly.push_back(p);
        }
    }
    while (poly.size() > 1 && DistanceSquared(poly.front(), poly.back()) < weld) {
        poly.pop_back();
    }
    if (poly.size() < 3) {
        return out;
    }
    const float area2 = TwiceSignedArea(poly);
    if (std::fabs(area2) < 2 * kMinPieceArea) {
        AddHullPieces(poly, maxVertices, out);  // a crossed outline whose lobes cancel out
        return out;
    }
    // The ear test takes a positive Cross as a convex corner, which holds only for this winding.
    if (area2 < 0) {
        std::reverse(poly.begin(), poly.end());
    }
    const size_t n = poly.size();
    bool convex = true;
    for (size_t i = 0; i < n && convex; ++i) {
        convex = Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]) >= 0;
    }
    // Convex outlines use the hull too, which removes their collinear corners. The corner limit
    // bounds the ear search, whose loops nest three deep.
    if (convex || n > 128) {
        AddHullPieces(poly, maxVertices, out);
        return out;
    }

    // Ear clipping; a pass without an ear means the outline crosses itself.
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) {
        idx[i] = i;
    }
    std::vector<std::vector<Vector2>> triangles;
    while (idx.size() > 3) {
        bool clipped = false;
        const size_t m = idx.size();
        for (size_t i = 0; i < m; ++i) {
            const Vector2 a = poly[idx[(i + m - 1) % m]];
            const Vector2 b = poly[idx[i]];
            const Vector2 c = poly[idx[(i + 1) % m]];
            if (Cross(a, b, c) <= 0) {
                continue;  // reflex or flat corner
            }
            bool empty = true;
            for (size_t j = 0; j < m && empty; ++j) {
                const size_t v = idx[j];
                if (v == idx[(i + m - 1) % m] || v == idx[i] || v == idx[(i + 1) % m]) {
                    continue;
                }
                empty = !InTriangle(poly[v], a, b, c);
            }
            if (!empty) {
                continue;
            }
            triangles.push_back({a, b, c});
            // The corner count and positions are stale after the erase, so the scan restarts on
            // the smaller outline. An L with 6 corners loses 3 ears and ends as 4 triangles.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Triangles found so far are discarded; the hull of the whole outline replaces them.
            AddHullPieces(poly, maxVertices, out);
            return out;
        }
    }
    triangles.push_back({poly[idx[0]], poly[idx[1]], poly[idx[2]]});
    for (const auto& t : triangles) {
        std::vector<Vector2> hull = ConvexHull(t);
        // ConvexHull returns nothing for a triangle whose corners merge or lie in line, so slivers
        // drop out here along with tiny areas.
        if (hull.size() == 3 && TwiceSignedArea(hull) >= 2 * kMinPieceArea) {
            out.push_back(std::move(hull));
        }
    }
    return out;
}

} // namespace platform::internal
