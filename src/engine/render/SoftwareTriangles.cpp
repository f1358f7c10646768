#include "engine/render/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace anvil {

namespace {

// Positions in halves of a pixel, so that a pixel's centre is a whole
// number; products of two of them need more than 32 bits on a large output.
using Fixed = std::int64_t;

struct FixedPoint {
    Fixed x = 0, y = 0;
};

struct Corner {
    FixedPoint at;
    SDL_Color color{};
};

// A pixel's four bytes, lowest first: which colour channel each holds
// (0 red, 1 green, 2 blue), or none, where it holds the opaque alpha or
// nothing.
struct Target {
    Uint8* pixels = nullptr;
    int pitch = 0;
    int channelOfByte[4] = {-1, -1, -1, -1};
    Uint32 opaqueAlpha = 0;  // the alpha bits of an opaque pixel; none without an alpha channel

    explicit Target(SDL_Surface& surface) : pixels(static_cast<Uint8*>(surface.pixels)), pitch(surface.pitch) {
        const SDL_PixelFormat& f = *surface.format;
        channelOfByte[f.Rshift / 8] = 0;
        channelOfByte[f.Gshift / 8] = 1;
        channelOfByte[f.Bshift / 8] = 2;
        opaqueAlpha = f.Amask;
    }
    Uint32 ByteOf(SDL_Color c, int byte) const {
        switch (channelOfByte[byte]) {
        case 0: return c.r;
        case 1: return c.g;
        case 2: return c.b;
        default: return (opaqueAlpha >> (8 * byte)) & 0xFF;
        }
    }
    Uint32 Pack(SDL_Color c) const {
        return ByteOf(c, 0) | ByteOf(c, 1) << 8 | ByteOf(c, 2) << 16 | ByteOf(c, 3) << 24;
    }
    Uint32* Row(int y) const { return reinterpret_cast<Uint32*>(pixels + static_cast<ptrdiff_t>(y) * pitch); }
};

// Cut toward zero to whole pixels, as SDL does; false for a position no
// output could hold.
bool ToFixed(SDL_FPoint p, FixedPoint& out) {
    constexpr float kFarthest = 1 << 24;
    if (!(std::fabs(p.x) < kFarthest && std::fabs(p.y) < kFarthest)) return false;
    out = {Fixed{static_cast<int>(p.x)} * 2, Fixed{static_cast<int>(p.y)} * 2};
    return true;
}

// AB x AC
Fixed Cross(const FixedPoint& a, const FixedPoint& b, Fixed cx, Fixed cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// A pixel centre on an edge is inside when the edge is a top or a left one.
bool IsTopLeft(const FixedPoint& a, const FixedPoint& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Division rounded down by one positive divisor, many times over: through
// its reciprocal, then corrected, exact for any dividend below 2^50.
class Divider {
public:
    explicit Divider(Fixed divisor) : divisor_(divisor), inverse_(1.0 / static_cast<double>(divisor)) {}
    // `n` = quotient * divisor + rest, 0 <= rest < divisor.
    Fixed Floor(Fixed n, Fixed& rest) const {
        Fixed q = static_cast<Fixed>(static_cast<double>(n) * inverse_);
        rest = n - q * divisor_;
        // Without branches: which way the guess is off is anybody's guess.
        const Fixed under = rest >> 63;
        q += under;
        rest += divisor_ & under;
        const Fixed over = -static_cast<Fixed>(rest >= divisor_);
        q -= over;
        rest -= divisor_ & over;
        return q;
    }
    Fixed Floor(Fixed n) const {
        Fixed rest = 0;
        return Floor(n, rest);
    }

private:
    Fixed divisor_;
    double inverse_;
};

// A pixel's four bytes along a row: each colour channel is the corners'
// values weighted by area and rounded down, kept as a whole part and a
// remainder below the area so that a step to the next pixel needs no
// division. A byte that holds no channel stays as it starts.
struct ByteSteps {
    Fixed value[4], rest[4];
    Fixed step[4], stepRest[4];
};

void ShadeSpan(Uint32* out, Fixed count, ByteSteps b, Fixed area) {
#if defined(__SSE2__)
    // Four 32-bit lanes, one a byte, hold the remainders below `area`, so
    // their sums stay below 2^31 while it is below 2^30.
    if (area < (Fixed{1} << 30)) {
        auto lanes = [](const Fixed (&v)[4]) {
            return _mm_setr_epi32(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                  static_cast<int>(v[3]));
        };
        __m128i values = lanes(b.value), rests = lanes(b.rest);
        const __m128i steps = lanes(b.step), stepRests = lanes(b.stepRest);
        const __m128i areas = _mm_set1_epi32(static_cast<int>(area)), belowArea = _mm_set1_epi32(static_cast<int>(area - 1));
        for (Fixed x = 0; x < count; ++x) {
            const __m128i words = _mm_packs_epi32(values, values);
            out[x] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
            rests = _mm_add_epi32(rests, stepRests);
            const __m128i over = _mm_cmpgt_epi32(rests, belowArea);
            rests = _mm_sub_epi32(rests, _mm_and_si128(over, areas));
            values = _mm_sub_epi32(_mm_add_epi32(values, steps), over);
        }
        return;
    }
#endif
    for (Fixed x = 0; x < count; ++x) {
        out[x] = static_cast<Uint32>(b.value[0] | b.value[1] << 8 | b.value[2] << 16 | b.value[3] << 24);
        for (int i = 0; i < 4; ++i) {
            b.value[i] += b.step[i];
            b.rest[i] += b.stepRest[i];
            if (b.rest[i] >= area) {
                b.rest[i] -= area;
                ++b.value[i];
            }
        }
    }
}

// An edge's test value at each pixel centre, from the clipped box's first
// pixel: inside where it is at least `-bias`.
struct Edge {
    Fixed atFirst = 0, stepX = 0, stepY = 0, bias = 0;
};

Edge EdgeOf(const FixedPoint& a, const FixedPoint& b, bool clockwise, const SDL_Rect& box) {
    Edge e{Cross(a, b, 2 * Fixed{box.x} + 1, 2 * Fixed{box.y} + 1), -(b.y - a.y) * 2, (b.x - a.x) * 2,
           IsTopLeft(a, b, clockwise) ? 0 : -1};
    if (!clockwise) {
        e.atFirst = -e.atFirst;
        e.stepX = -e.stepX;
        e.stepY = -e.stepY;
    }
    return e;
}

void FillTriangle(const Target& target, const SDL_Rect& clip, const Corner& c0, const Corner& c1, const Corner& c2) {
    Fixed area = Cross(c0.at, c1.at, c2.at.x, c2.at.y);
    if (area == 0) return;
    const Fixed minX = std::min({c0.at.x, c1.at.x, c2.at.x}), maxX = std::max({c0.at.x, c1.at.x, c2.at.x});
    const Fixed minY = std::min({c0.at.y, c1.at.y, c2.at.y}), maxY = std::max({c0.at.y, c1.at.y, c2.at.y});
    const SDL_Rect whole{static_cast<int>(minX >> 1), static_cast<int>(minY >> 1), static_cast<int>((maxX - minX) >> 1),
                         static_cast<int>((maxY - minY) >> 1)};
    SDL_Rect box{};
    if (!SDL_IntersectRect(&whole, &clip, &box)) return;
    const bool clockwise = area > 0;
    area = std::abs(area);
    const Edge edges[3] = {EdgeOf(c1.at, c2.at, clockwise, box), EdgeOf(c2.at, c0.at, clockwise, box),
                           EdgeOf(c0.at, c1.at, clockwise, box)};
    const Divider byArea(area);
    const Divider bySlope[3] = {Divider(std::max<Fixed>(1, std::abs(edges[0].stepX))),
                                Divider(std::max<Fixed>(1, std::abs(edges[1].stepX))),
                                Divider(std::max<Fixed>(1, std::abs(edges[2].stepX)))};
    const bool uniform = c0.color.r == c1.color.r && c0.color.g == c1.color.g && c0.color.b == c1.color.b &&
                         c1.color.r == c2.color.r && c1.color.g == c2.color.g && c1.color.b == c2.color.b;
    const Uint32 flat = target.Pack(c0.color);
    Fixed corner[4][3];  // each byte's value at each corner
    for (int byte = 0; byte < 4; ++byte) {
        corner[byte][0] = target.ByteOf(c0.color, byte);
        corner[byte][1] = target.ByteOf(c1.color, byte);
        corner[byte][2] = target.ByteOf(c2.color, byte);
    }
    auto weigh = [&](int byte, Fixed w0, Fixed w1, Fixed w2) {
        return w0 * corner[byte][0] + w1 * corner[byte][1] + w2 * corner[byte][2];
    };
    // The byte that holds no channel keeps its value and no remainder.
    ByteSteps steps{};
    for (int byte = 0; byte < 4; ++byte) {
        steps.value[byte] = corner[byte][0];
        if (target.channelOfByte[byte] >= 0)
            steps.step[byte] = byArea.Floor(weigh(byte, edges[0].stepX, edges[1].stepX, edges[2].stepX), steps.stepRest[byte]);
    }

    for (int y = 0; y < box.h; ++y) {
        // The row's span: where every edge's value, linear along the row, passes.
        Fixed first = 0, last = box.w - 1;
        Fixed atRow[3];
        for (int i = 0; i < 3 && first <= last; ++i) {
            const Edge& e = edges[i];
            atRow[i] = e.atFirst + e.stepY * y;
            const Fixed v = atRow[i] + e.bias;
            if (e.stepX > 0) {
                if (v < 0) first = std::max(first, bySlope[i].Floor(-v + e.stepX - 1));
            } else if (v < 0) {
                first = last + 1;
            } else if (e.stepX < 0) {
                last = std::min(last, bySlope[i].Floor(v));
            }
        }
        if (first > last) continue;
        Uint32* out = target.Row(box.y + y) + box.x + first;
        const Fixed count = last - first + 1;
        if (uniform) {
            std::fill_n(out, count, flat);
            continue;
        }
        const Fixed w0 = atRow[0] + edges[0].stepX * first, w1 = atRow[1] + edges[1].stepX * first,
                    w2 = atRow[2] + edges[2].stepX * first;
        for (int byte = 0; byte < 4; ++byte)
            if (target.channelOfByte[byte] >= 0) steps.value[byte] = byArea.Floor(weigh(byte, w0, w1, w2), steps.rest[byte]);
        ShadeSpan(out, count, steps, area);
    }
}

void FillInside(const Target& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color) {
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&rect, &clip, &inside)) return;
    const Uint32 packed = target.Pack(color);
    for (int y = inside.y; y < inside.y + inside.h; ++y) std::fill_n(target.Row(y) + inside.x, inside.w, packed);
}

// A rectangle given in output coordinates, cut as SDL cuts a filled one.
void FillRect(const Target& target, const SDL_Rect& clip, SDL_FPoint at, float w, float h, SDL_Color color) {
    FillInside(target, clip,
               {static_cast<int>(at.x), static_cast<int>(at.y), std::max(static_cast<int>(w), 1), std::max(static_cast<int>(h), 1)},
               color);
}

Uint32 ColorBits(const SDL_Vertex& v) {
    return Uint32{v.color.r} | Uint32{v.color.g} << 8 | Uint32{v.color.b} << 16 | Uint32{v.color.a} << 24;
}

bool SameCorner(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && ColorBits(a) == ColorBits(b);
}

// Two triangles in a row are one rectangle when they share exactly two
// corners, make an upright rectangle and are of one colour. Corners are
// matched by value to the previous triangle's, as SDL matches them.
class QuadFinder {
public:
    explicit QuadFinder(const SDL_Vertex* v) : v_(v) {}

    // The index of the previous triangle's first corner equal to corner `k`, else `k`.
    int Match(const int (&previous)[3], int k) const {
        if (previous[0] == -1) return k;
        for (int p : previous)
            if (SameCorner(v_[p], v_[k])) return p;
        return k;
    }

    // The upright rectangle the previous triangle and `current` make, if they make one.
    bool Rectangle(const int (&previous)[3], const int (&current)[3], SDL_FPoint& topLeft, SDL_FPoint& bottomRight) const {
        int shared = 0;
        for (int p : previous)
            if (p == current[0] || p == current[1] || p == current[2]) ++shared;
        if (shared != 2) return false;
        const int a = Extreme(current, [](SDL_FPoint p, SDL_FPoint q) { return p.x <= q.x && p.y <= q.y; });
        const int b = Extreme(current, [](SDL_FPoint p, SDL_FPoint q) { return p.x >= q.x && p.y >= q.y; });
        const int c = Other(current, a, b), c2 = Other(previous, a, b);
        const SDL_FPoint pa = At(a), pb = At(b);
        auto rightAngled = [&](int k) {
            const SDL_FPoint pc = At(k);
            return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x);
        };
        if (!rightAngled(c) || !rightAngled(c2)) return false;
        const Uint32 color = ColorBits(v_[a]);
        if (ColorBits(v_[b]) != color || ColorBits(v_[c]) != color || ColorBits(v_[c2]) != color) return false;
        topLeft = pa;
        bottomRight = pb;
        return true;
    }

private:
    SDL_FPoint At(int k) const { return v_[k].position; }
    // The first of the three found before both others by `before`, trying them in SDL's order.
    template <typename Before>
    int Extreme(const int (&t)[3], Before before) const {
        if (before(At(t[0]), At(t[1]))) return before(At(t[0]), At(t[2])) ? t[0] : t[2];
        return before(At(t[1]), At(t[2])) ? t[1] : t[2];
    }
    static int Other(const int (&t)[3], int a, int b) {
        if (t[0] != a && t[0] != b) return t[0];
        if (t[1] != a && t[1] != b) return t[1];
        return t[2];
    }
    const SDL_Vertex* v_;
};

}  // namespace

bool CanFillTrianglesInto(const SDL_PixelFormat& format) {
    return format.BytesPerPixel == 4 && !format.palette && format.Rloss == 0 && format.Gloss == 0 &&
           format.Bloss == 0 && (format.Amask == 0 || format.Aloss == 0);
}

void FillOpaqueTriangles(SDL_Surface& surface, const SDL_Rect& clip, const SDL_Vertex* vertices, size_t count) {
    const SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect inside{};
    if (count < 3 || !SDL_IntersectRect(&clip, &bounds, &inside)) return;
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return;
    const Target target(surface);

    auto triangle = [&](const int (&t)[3]) {
        Corner c[3];
        for (int i = 0; i < 3; ++i) {
            if (!ToFixed(vertices[t[i]].position, c[i].at)) return;
            c[i].color = vertices[t[i]].color;
        }
        FillTriangle(target, inside, c[0], c[1], c[2]);
    };
    // Each triangle is drawn when the next has shown it is not the first
    // half of a rectangle.
    const QuadFinder quads(vertices);
    int previous[3] = {-1, -1, -1};
    const int total = static_cast<int>(count - count % 3);
    for (int i = 0; i < total; i += 3) {
        const int current[3] = {quads.Match(previous, i), quads.Match(previous, i + 1), quads.Match(previous, i + 2)};
        if (previous[0] == -1) {
            std::copy(current, current + 3, previous);
            continue;
        }
        SDL_FPoint topLeft{}, bottomRight{};
        if (quads.Rectangle(previous, current, topLeft, bottomRight)) {
            const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
            if (w != 0 && h != 0) FillRect(target, inside, topLeft, w, h, vertices[current[0]].color);
            previous[0] = -1;
        } else {
            triangle(previous);
            std::copy(current, current + 3, previous);
        }
    }
    if (previous[0] != -1) triangle(previous);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

void FillOpaqueRect(SDL_Surface& surface, const SDL_Rect& rect, SDL_Color color) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return;
    FillInside(Target(surface), {0, 0, surface.w, surface.h}, rect, color);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

}  // namespace anvil
