/*
 * Builds the interface's flat shapes as plain triangle lists and cuts triangles down to the part a
 * fill amount shows. Polygons go through ear clipping, while rounded rects, circles and rings are
 * laid out directly from points on arcs whose number follows their size in pixels. The fill cut
 * expresses its region as half-planes, trims a triangle by each in turn and fans what is left.
 * Results are appended to the caller's list, so several shapes can gather in one; nothing is kept
 * between calls except the capacity of the scratch vectors passed in.
 */
#include "engine/render/UiGeometry.h"

#include <array>
#include <numbers>

namespace anvil {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Sums the cross products of neighbouring points, so the sign tells the winding: (0,0), (1,0),
// (1,1), (0,1) gives +1, which is clockwise on screen with y down.
float SignedArea(std::span<const Vec2> polygon) {
    float sum = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) sum += Cross2(polygon[i], polygon[(i + 1) % n]);
    return sum * 0.5f;
}

// Inside or on the edge of triangle abc whose winding has sign `orientation`.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float orientation) {
    return Cross2(b - a, p - a) * orientation >= 0 && Cross2(c - b, p - b) * orientation >= 0 &&
           Cross2(a - c, p - c) * orientation >= 0;
}

// Segments for a full turn that keep the outline within about half a pixel
// of the true circle.
int CircleSegments(float radiusPixels, int least, int most) {
    // A chord strays from its arc by about r * pi^2 / (2 * n^2), which is half a pixel at n = pi *
    // sqrt(r). A radius of 16 pixels gives 12.57, so 13 segments. Where `most` caps the count, the
    // error grows past that.
    return std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(std::max(radiusPixels, 0.0f)))), least, most);
}

// Right only for convex outlines; n points give n - 2 triangles, and fewer than three give none.
void AppendFan(std::span<const Vec2> convex, std::vector<Vec2>& triangles) {
    for (size_t i = 1; i + 1 < convex.size(); ++i)
        triangles.insert(triangles.end(), {convex[0], convex[i], convex[i + 1]});
}

// Keeps the points p with Dot(normal, p) <= limit.
struct HalfPlane {
    Vec2 normal;
    float limit;
};

// A convex polygon small enough for a triangle cut by a few half-planes.
struct SmallPolygon {
    // Each cut of a convex polygon adds at most one point, so a triangle cut by two planes has at
    // most five.
    std::array<Vec2, 12> points;
    size_t count = 0;
};

// Walks the edges once, keeping points inside or on the line and adding a point where an edge
// crosses it. The order of points, and so the winding, is preserved.
SmallPolygon Cut(const SmallPolygon& in, HalfPlane plane) {
    SmallPolygon out;
    for (size_t i = 0; i < in.count; ++i) {
        Vec2 p = in.points[i];
        Vec2 q = in.points[(i + 1) % in.count];
        float dp = Dot2(plane.normal, p) - plane.limit;
        float dq = Dot2(plane.normal, q) - plane.limit;
        if (dp <= 0) out.points[out.count++] = p;
        // Both tests are strict, so a corner exactly on the line is not added twice and the
        // divisor is never zero. With dp = -1 and dq = 3 the new point lies a quarter of the way
        // from p to q.
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out.points[out.count++] = p + (q - p) * (dp / (dp - dq));
    }
    return out;
}

// Keeps the side of the ray from `centre` at `angle` (clockwise from up, y
// down) that the sweep moves into.
HalfPlane AfterRay(Vec2 centre, float angle) {
    // At angle 0 the normal is (-1, 0), which keeps everything right of the centre.
    Vec2 n{-std::cos(angle), -std::sin(angle)};
    return {n, Dot2(n, centre)};
}
// The opposite side of the same line: at a quarter turn the normal points down, which keeps
// everything above the centre.
HalfPlane BeforeRay(Vec2 centre, float angle) {
    Vec2 n{std::cos(angle), std::sin(angle)};
    return {n, Dot2(n, centre)};
}

void AppendCut(Vec2 a, Vec2 b, Vec2 c, std::span<const HalfPlane> planes, std::vector<Vec2>& out) {
    SmallPolygon poly;
    poly.points[0] = a;
    poly.points[1] = b;
    poly.points[2] = c;
    poly.count = 3;
    for (const HalfPlane& plane : planes) {
        poly = Cut(poly, plane);
        if (poly.count < 3) return;
    }
    AppendFan(std::span<const Vec2>(poly.points.data(), poly.count), out);
}

}  // namespace

bool TriangulatePolygon(std::span<const Vec2> polygon, std::vector<int>& scratch,
                        std::vector<Vec2>& triangles) {
    if (polygon.size() < 3) return false;
    float area = SignedArea(polygon);
    // Orientation is taken from the area's sign, so an outline with next to no area has none to
    // work with.
    if (std::fabs(area) < 1e-12f) return false;
    float orientation = area > 0 ? 1.0f : -1.0f;
    // Remembered so that a failure can take back its own triangles and leave those the caller
    // already had.
    size_t start = triangles.size();
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) scratch.push_back(static_cast<int>(i));

    while (scratch.size() > 3) {
        size_t m = scratch.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            int ip = scratch[(i + m - 1) % m], ic = scratch[i], in = scratch[(i + 1) % m];
            Vec2 prev = polygon[ip], cur = polygon[ic], next = polygon[in];
            // Multiplying by the orientation makes a convex corner positive for either winding.
            float turn = Cross2(cur - prev, next - cur) * orientation;
            if (turn == 0) {  // a straight run: the vertex adds nothing
                scratch.erase(scratch.begin() + static_cast<long>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;  // reflex corner
            bool empty = true;
            for (int k : scratch) {
                if (k == ip || k == ic || k == in) continue;
                Vec2 p = polygon[k];
                // A repeated point lying on one of the ear's corners would count as inside,
                // because edges do, and would block a good ear.
                if (p == prev || p == cur || p == next) continue;
                if (InTriangle(p, prev, cur, next, orientation)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.insert(triangles.end(), {prev, cur, next});
            scratch.erase(scratch.begin() + static_cast<long>(i));
            clipped = true;
        }
        // A whole round without removing a vertex would repeat forever, so it ends as a failure.
        // Otherwise each round shortens the list by one, which bounds the loop.
        if (!clipped) {
            triangles.resize(start);
            return false;
        }
    }
    triangles.insert(triangles.end(), {polygon[scratch[0]], polygon[scratch[1]], polygon[scratch[2]]});
    return true;
}

void AppendRoundedRect(CanvasRect rect, float cornerRadius, float pixelsPerUnit,
                       std::vector<Vec2>& triangles) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Half the shorter side is the most two neighbouring corners can share; a larger radius would
    // make their arcs overlap.
    float r = std::clamp(cornerRadius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
    // Rounding smaller than half a pixel would not show, so two triangles do.
    if (r * pixelsPerUnit < 0.5f) {
        Vec2 a{rect.x, rect.y}, b{rect.x + rect.w, rect.y}, c{rect.x + rect.w, rect.y + rect.h},
            d{rect.x, rect.y + rect.h};
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
        return;
    }
    // A quarter of the full circle's count, rounded up: 13 segments give 4 a corner.
    int segments = (CircleSegments(r * pixelsPerUnit, 8, 96) + 3) / 4;
    // Corner centres clockwise from the top-left, each with its arc's start angle
    // (standard angle in y-down space).
    const Vec2 centres[4] = {{rect.x + r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r}};
    Vec2 middle{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    Vec2 previous{};
    bool havePrevious = false;
    Vec2 first{};
    for (int corner = 0; corner < 4; ++corner) {
        float startAngle = kPi + static_cast<float>(corner) * kPi * 0.5f;
        // Both ends of the arc are included, so the step from one corner's last point to the next
        // corner's first forms the straight side.
        for (int s = 0; s <= segments; ++s) {
            float angle = startAngle + kPi * 0.5f * static_cast<float>(s) / static_cast<float>(segments);
            Vec2 p = centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * r;
            if (havePrevious) triangles.insert(triangles.end(), {middle, previous, p});
            else first = p;
            previous = p;
            havePrevious = true;
        }
    }
    // Closes the fan between the last corner's end and the very first point.
    triangles.insert(triangles.end(), {middle, previous, first});
}

bool AppendPictureShape(const PictureShape& shape, CanvasRect rect, float pixelsPerUnit,
                        std::vector<Vec2>& polygonScratch, std::vector<int>& indexScratch,
                        std::vector<Vec2>& triangles) {
    auto place = [&](Vec2 p) { return Vec2{rect.x + p.x * rect.w, rect.y + p.y * rect.h}; };
    switch (shape.kind) {
    case PictureShape::Polygon:
        polygonScratch.clear();
        for (Vec2 p : shape.points) polygonScratch.push_back(place(p));
        return TriangulatePolygon(polygonScratch, indexScratch, triangles);
    case PictureShape::Circle:
    case PictureShape::Ring: {
        float outer = std::max(shape.radius, 0.0f);
        // A ring at least as thick as its radius has no hole left and is drawn as a full disc.
        float inner = shape.kind == PictureShape::Ring ? std::max(outer - shape.thickness, 0.0f) : 0.0f;
        // Nothing to draw is still success; false is kept for polygons that fail.
        if (outer <= 0 || inner >= outer) return true;
        // The circle stretches to an ellipse in a rect that is not square, so the longer side
        // decides how finely it is cut.
        float pixels = outer * std::max(rect.w, rect.h) * pixelsPerUnit;
        int segments = CircleSegments(pixels, 12, 96);
        Vec2 centre = place(shape.centre);
        auto at = [&](float radius, int s) {
            // The wrap makes the last point exactly the first, leaving no seam from rounding.
            float angle = 2.0f * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
            return centre + Vec2{std::cos(angle) * radius * rect.w, std::sin(angle) * radius * rect.h};
        };
        for (int s = 0; s < segments; ++s) {
            Vec2 o0 = at(outer, s), o1 = at(outer, s + 1);
            if (inner <= 0) {
                triangles.insert(triangles.end(), {centre, o0, o1});
            } else {
                Vec2 i0 = at(inner, s), i1 = at(inner, s + 1);
                triangles.insert(triangles.end(), {o0, o1, i1, o0, i1, i0});
            }
        }
        return true;
    }
    }
    return true;
}

void AppendFilledPart(Vec2 a, Vec2 b, Vec2 c, const FillRegion& region, std::vector<Vec2>& out) {
    float amount = Clamp01(region.amount);
    if (amount <= 0) return;
    if (amount >= 1) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const CanvasRect& r = region.rect;
    if (region.method == FillMethod::Horizontal) {
        // With x = 10, w = 200 and an amount of 0.25, points up to x = 60 are kept.
        HalfPlane keepLeft{{1, 0}, r.x + amount * r.w};
        AppendCut(a, b, c, std::span(&keepLeft, 1), out);
        return;
    }
    // The swept wedge is convex up to half a turn; past that it is the right
    // half plus a second wedge.
    Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float end = amount * 2.0f * kPi;
    // Two half-planes meet in a wedge of at most half a turn, so a longer sweep needs two cuts. An
    // amount of 0.75 ends at one and a half pi: the right half, then the quarter from straight
    // down to straight left. One triangle may leave pieces in both.
    if (end <= kPi) {
        const HalfPlane wedge[2] = {AfterRay(centre, 0), BeforeRay(centre, end)};
        AppendCut(a, b, c, wedge, out);
    } else {
        const HalfPlane rightHalf[1] = {AfterRay(centre, 0)};
        const HalfPlane rest[2] = {AfterRay(centre, kPi), BeforeRay(centre, end)};
        AppendCut(a, b, c, rightHalf, out);
        AppendCut(a, b, c, rest, out);
    }
}

}  // namespace anvil
