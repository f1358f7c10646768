#include "engine/render/WorldPass.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <numeric>

#include "engine/render/FrameDiff.h"
#include "engine/render/SdlColor.h"

namespace anvil {

namespace {

// How far past the viewport's sides, in viewport half-sizes, triangles may
// reach before they are cut.
constexpr float kGuardBand = 2.0f;

float Determinant3(const Mat4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

// Signed distance-like value; the plane keeps points where it is >= 0.
using PlaneTest = float (*)(const ClipPoint&);
constexpr PlaneTest kPlanes[] = {
    [](const ClipPoint& p) { return p.z; },      // near
    [](const ClipPoint& p) { return p.w - p.z; },  // far
    [](const ClipPoint& p) { return kGuardBand * p.w - p.x; },
    [](const ClipPoint& p) { return kGuardBand * p.w + p.x; },
    [](const ClipPoint& p) { return kGuardBand * p.w - p.y; },
    [](const ClipPoint& p) { return kGuardBand * p.w + p.y; },
};

// The view itself: near, far and the viewport's four sides.
constexpr PlaneTest kViewEdges[] = {
    [](const ClipPoint& p) { return p.z; },
    [](const ClipPoint& p) { return p.w - p.z; },
    [](const ClipPoint& p) { return p.w - p.x; },
    [](const ClipPoint& p) { return p.w + p.x; },
    [](const ClipPoint& p) { return p.w - p.y; },
    [](const ClipPoint& p) { return p.w + p.y; },
};

// On the kept side of every plane of kPlanes.
bool InsideView(const ClipPoint& p) {
    const float band = kGuardBand * p.w;
    return p.z >= 0 && p.z <= p.w && p.x <= band && -p.x <= band && p.y <= band && -p.y <= band;
}

ClipPoint Mix(const ClipPoint& a, const ClipPoint& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t,
            Lerp(a.color, b.color, t)};
}

// Boxes are cut into cells about this many world units across so the point
// light can vary over their faces.
constexpr float kLightCell = 1.0f;
constexpr int kMaxCellsPerSide = 16;

// The radius on screen of a round solid's widest ring where it comes
// nearest the eye.
float RoundRadiusInPixels(SolidShape shape, const Mat4& modelView, const WorldProjection& projection) {
    const float halfHeight = shape == SolidShape::Sphere ? 0.5f : 1.0f;
    const float across = Length(modelView.TransformVector({1, 0, 0})), up = Length(modelView.TransformVector({0, 1, 0}));
    const float deep = Length(modelView.TransformVector({0, 0, 1}));
    const float radius = 0.5f * std::max(across, deep);
    const float centre = modelView.at(2, 3);
    const float nearest = std::max(projection.Camera().nearPlane, centre - (0.5f * (across + deep) + halfHeight * up));
    return radius * projection.PixelsPerUnitAt(nearest);
}

// Round solids smaller than this on screen take the point light by face.
constexpr float kLitByFaceRadius = 8.0f;

int CellsAlong(const Mat4& world, Vec3 axis) {
    float length = Length(world.TransformVector(axis));
    return std::clamp(static_cast<int>(std::ceil(length / kLightCell)), 1, kMaxCellsPerSide);
}

// ToSdlColor(CombineShade(base, parts, light)), to the same bytes, with the
// four channels side by side where the processor has the lanes for it.
[[gnu::always_inline]] inline SDL_Color ShadedColor(const Color& base, const Color& parts, const ViewLighting& light) {
#if defined(__SSE2__)
    static_assert(sizeof(Color) == sizeof(__m128));
    __m128 baseLanes, partLanes, pointColor;
    std::memcpy(&baseLanes, &base, sizeof baseLanes);
    std::memcpy(&partLanes, &parts, sizeof partLanes);
    std::memcpy(&pointColor, &light.pointColor, sizeof pointColor);
    const float point = light.pointIntensity > 0 ? light.pointIntensity * parts.a : 0.0f;
    __m128 shade = _mm_mul_ps(baseLanes, _mm_add_ps(partLanes, _mm_mul_ps(pointColor, _mm_set1_ps(point))));
    // Alpha is the base's own.
    const __m128 colourLanes = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    shade = _mm_or_ps(_mm_and_ps(colourLanes, shade), _mm_andnot_ps(colourLanes, baseLanes));
    // Clamp01's own tests, so a channel that is not a number goes as it does there.
    shade = _mm_andnot_ps(_mm_cmplt_ps(shade, _mm_setzero_ps()), shade);
    const __m128 one = _mm_set1_ps(1.0f), above = _mm_cmplt_ps(one, shade);
    shade = _mm_or_ps(_mm_and_ps(above, one), _mm_andnot_ps(above, shade));
    // Truncated as a cast truncates; 0..255 passes both packs unchanged.
    const __m128i ints = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(shade, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    const __m128i words = _mm_packs_epi32(ints, ints);
    const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    SDL_Color color;
    static_assert(sizeof color == sizeof packed);
    std::memcpy(&color, &packed, sizeof color);
    return color;
#else
    return ToSdlColor(CombineShade(base, parts, light));
#endif
}

}  // namespace

WorldProjection::WorldProjection(const CameraView& camera, ViewportPixels viewport)
    : camera_(camera), viewport_(viewport) {
    float aspect = viewport.h > 0 ? viewport.w / viewport.h : kCanvasWidth / kCanvasHeight;
    projection_ = camera.orthographic
                      ? Mat4::Orthographic(camera.orthoSize, aspect, camera.nearPlane, camera.farPlane)
                      : Mat4::Perspective(camera.verticalFov, aspect, camera.nearPlane, camera.farPlane);
}

ClipPoint WorldProjection::ViewToClip(Vec3 v) const {
    const Mat4& p = projection_;
    return {p.at(0, 0) * v.x + p.at(0, 1) * v.y + p.at(0, 2) * v.z + p.at(0, 3),
            p.at(1, 0) * v.x + p.at(1, 1) * v.y + p.at(1, 2) * v.z + p.at(1, 3),
            p.at(2, 0) * v.x + p.at(2, 1) * v.y + p.at(2, 2) * v.z + p.at(2, 3),
            p.at(3, 0) * v.x + p.at(3, 1) * v.y + p.at(3, 2) * v.z + p.at(3, 3), Color{}};
}

Vec2 WorldProjection::ClipToScreen(ClipPoint c) const {
    float nx = c.x / c.w, ny = c.y / c.w;
    return {viewport_.x + (nx * 0.5f + 0.5f) * viewport_.w, viewport_.y + (0.5f - ny * 0.5f) * viewport_.h};
}

float WorldProjection::PixelsPerUnitAt(float depth) const {
    float perUnit = projection_.at(1, 1) * viewport_.h * 0.5f;
    if (camera_.orthographic) return perUnit;
    return depth > 0 ? perUnit / depth : 0;
}

std::optional<ProjectedPoint> WorldProjection::ProjectWorld(Vec3 world) const {
    Vec3 v = camera_.view.TransformPoint(world);
    if (v.z < camera_.nearPlane || v.z > camera_.farPlane) return std::nullopt;
    return ProjectedPoint{ClipToScreen(ViewToClip(v)), v.z, PixelsPerUnitAt(v.z)};
}

ViewLighting LightingInView(const LightingDraw& light, const Mat4& view) {
    ViewLighting out;
    out.towardDirectional = Normalized(-view.TransformVector(light.directionalDir));
    out.directional = light.directional;
    out.ambient = light.ambient;
    out.pointPosition = view.TransformPoint(light.pointPosition);
    out.pointColor = light.pointColor;
    out.pointIntensity = light.pointIntensity;
    out.pointRange = light.pointRange;
    return out;
}




Color ShadeParts(Vec3 normal, Vec3 point, const ViewLighting& light) {
    return AddPointReach(FaceLight(normal, light), normal, PointReachAt(point, light));
}


bool SurelyFacesAway(Vec3 normal, Vec3 corner, bool orthographic) {
    if (orthographic) return !(normal.z < 0);
    const float toward = Dot(normal, corner);
    const float terms = std::fabs(normal.x * corner.x) + std::fabs(normal.y * corner.y) + std::fabs(normal.z * corner.z);
    return toward > 1e-5f * terms;
}

Color Shade(Color base, Vec3 normal, Vec3 point, const ViewLighting& light) {
    return CombineShade(base, ShadeParts(normal, point, light), light);
}

void ClipToViewVolume(ClipPoint* points, int& count) {
    // Nearly every polygon lies wholly inside and is left as it is.
    bool inside = true;
    for (int i = 0; i < count && inside; ++i) inside = InsideView(points[i]);
    if (inside) {
        if (count < 3) count = 0;
        return;
    }
    ClipPoint buffer[kMaxClippedPoints];
    for (PlaneTest test : kPlanes) {
        if (count < 3) break;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const ClipPoint& p = points[i];
            const ClipPoint& q = points[(i + 1) % count];
            float dp = test(p), dq = test(q);
            if (dp >= 0 && kept < kMaxClippedPoints) buffer[kept++] = p;
            if (((dp >= 0) != (dq >= 0)) && kept < kMaxClippedPoints) buffer[kept++] = Mix(p, q, dp / (dp - dq));
        }
        std::copy(buffer, buffer + kept, points);
        count = kept;
    }
    if (count < 3) count = 0;
}

namespace {

bool PointStrengthAloneDiffers(const LightingDraw& a, const LightingDraw& b) {
    LightingDraw strengthOfA = b;
    strengthOfA.pointIntensity = a.pointIntensity;
    strengthOfA.pointColor = a.pointColor;
    return strengthOfA == a;
}

// Whether the point light can reach any point of `solid`. How far a point of
// the unit shape can lie from its centre once placed is bounded two ways by
// the transform's columns c: at most the sum of each half extent times its
// column's length, and at most the shape's farthest point times the square
// root of the sum of the columns' squared lengths.
bool WithinReach(const SolidDraw& solid, const LightingDraw& light) {
    const bool tall = solid.shape == SolidShape::Cylinder || solid.shape == SolidShape::Capsule;
    const float halfHeight = tall ? 1.0f : 0.5f;
    float farthest = 0;  // from the unit shape's centre
    switch (solid.shape) {
    case SolidShape::Box: farthest = std::sqrt(0.75f); break;
    case SolidShape::Sphere: farthest = 0.5f; break;
    case SolidShape::Cylinder: farthest = std::sqrt(1.25f); break;
    case SolidShape::Capsule: farthest = 1.0f; break;
    }
    const Vec3 x = solid.world.TransformVector({1, 0, 0}), y = solid.world.TransformVector({0, 1, 0}),
               z = solid.world.TransformVector({0, 0, 1});
    const float bySides = 0.5f * Length(x) + halfHeight * Length(y) + 0.5f * Length(z);
    const float byNorm = farthest * std::sqrt(Dot(x, x) + Dot(y, y) + Dot(z, z));
    const Vec3 centre = solid.world.TransformPoint({0, 0, 0});
    return Length(centre - light.pointPosition) < light.pointRange + std::min(bySides, byNorm);
}

// Whether all of a unit solid lies on the far side of one edge of the view
// (the viewport's sides, not the guard band), so that none of it can show.
bool OutsideView(const SolidDraw& solid, const Mat4& modelView, const WorldProjection& projection) {
    const float halfHeight = solid.shape == SolidShape::Cylinder || solid.shape == SolidShape::Capsule ? 1.0f : 0.5f;
    ClipPoint corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = projection.ViewToClip(modelView.TransformPoint(
            {i & 1 ? 0.5f : -0.5f, i & 2 ? halfHeight : -halfHeight, i & 4 ? 0.5f : -0.5f}));
    for (PlaneTest plane : kViewEdges) {
        bool allOutside = true;
        for (int i = 0; i < 8 && allOutside; ++i) allOutside = plane(corners[i]) < 0;
        if (allOutside) return true;
    }
    return false;
}

// Four floats worked on at once. Each lane's sums are a float's own, so a
// lane gives what the same sums on one float give, to the bit.
using Lanes = float __attribute__((vector_size(16)));

float Lane(float v, int) { return v; }
float Lane(const Lanes& v, int lane) { return v[lane]; }
bool LaneSet(bool v, int) { return v; }
bool LaneSet(const decltype(Lanes{} < Lanes{})& v, int lane) { return v[lane] != 0; }

// What ProjectCorners works out for one corner (float) or four (Lanes).
template <class T>
struct CornerSums {
    T x, y, z, cx, cy, cz, cw, sx, sy;
    decltype(T{} < T{}) inside;
};

struct CornerMatrices {
    float m[3][4];  // model to view, rows
    float p[4][4];  // view to clip, rows
    ViewportPixels viewport;
};

// The same sums as TransformPoint, ViewToClip, InsideView and ClipToScreen.
template <class T>
CornerSums<T> SumCorner(const CornerMatrices& k, T qx, T qy, T qz) {
    CornerSums<T> c;
    c.x = k.m[0][0] * qx + k.m[0][1] * qy + k.m[0][2] * qz + k.m[0][3];
    c.y = k.m[1][0] * qx + k.m[1][1] * qy + k.m[1][2] * qz + k.m[1][3];
    c.z = k.m[2][0] * qx + k.m[2][1] * qy + k.m[2][2] * qz + k.m[2][3];
    c.cx = k.p[0][0] * c.x + k.p[0][1] * c.y + k.p[0][2] * c.z + k.p[0][3];
    c.cy = k.p[1][0] * c.x + k.p[1][1] * c.y + k.p[1][2] * c.z + k.p[1][3];
    c.cz = k.p[2][0] * c.x + k.p[2][1] * c.y + k.p[2][2] * c.z + k.p[2][3];
    c.cw = k.p[3][0] * c.x + k.p[3][1] * c.y + k.p[3][2] * c.z + k.p[3][3];
    const T band = kGuardBand * c.cw;
    c.inside = (c.cz >= 0.0f) & (c.cz <= c.cw) & (c.cx <= band) & (-c.cx <= band) & (c.cy <= band) & (-c.cy <= band);
    // Corners outside are never placed; dividing by one keeps them finite.
    const T w = c.inside ? c.cw : T{} + 1.0f;
    const T nx = c.cx / w, ny = c.cy / w;
    const ViewportPixels& vp = k.viewport;
    c.sx = vp.x + (nx * 0.5f + 0.5f) * vp.w;
    c.sy = vp.y + (0.5f - ny * 0.5f) * vp.h;
    return c;
}

// Every corner of a mesh into view space, clip space and, for those inside
// the view, output pixels, four corners at a time.
void ProjectCorners(const std::vector<Vec3>& positions, const Mat4& modelView, const WorldProjection& projection,
                    Vec3* view, ClipPoint* clip, char* inside, SDL_FPoint* screen) {
    CornerMatrices k;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            if (row < 3) k.m[row][col] = modelView.at(row, col);
            k.p[row][col] = projection.Projection().at(row, col);
        }
    k.viewport = projection.Viewport();
    auto store = [&](size_t i, const auto& c, int lane) {
        view[i] = {Lane(c.x, lane), Lane(c.y, lane), Lane(c.z, lane)};
        clip[i] = {Lane(c.cx, lane), Lane(c.cy, lane), Lane(c.cz, lane), Lane(c.cw, lane), Color{}};
        inside[i] = LaneSet(c.inside, lane);
        screen[i] = {Lane(c.sx, lane), Lane(c.sy, lane)};
    };
    const size_t count = positions.size();
    const Vec3* q = positions.data();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const CornerSums<Lanes> c = SumCorner(k, Lanes{q[i].x, q[i + 1].x, q[i + 2].x, q[i + 3].x},
                                              Lanes{q[i].y, q[i + 1].y, q[i + 2].y, q[i + 3].y},
                                              Lanes{q[i].z, q[i + 1].z, q[i + 2].z, q[i + 3].z});
        for (int lane = 0; lane < 4; ++lane) store(i + static_cast<size_t>(lane), c, lane);
    }
    for (; i < count; ++i) store(i, SumCorner(k, q[i].x, q[i].y, q[i].z), 0);
}

}  // namespace

WorldPass::WorldPass(int roundSegments) {
    for (int segments : RoundSegmentLevels(roundSegments)) levels_.push_back({segments, BuildShapeMeshes(segments)});
}

namespace {

struct DrawnBefore {
    bool operator()(const WorldPass::SortedRun& a, const WorldPass::SortedRun& b) const {
        if (a.farthest != b.farthest) return a.farthest > b.farthest;
        if (a.centre != b.centre) return a.centre > b.centre;
        return a.solid != b.solid ? a.solid < b.solid : a.first < b.first;
    }
};

// Sorts runs that are nearly in order already by moving each back to its
// place, or, when that turns out to be far for many, sorts them anew. The
// order is total, so both give the same.
// Returns whether any run moved.
bool SortNearlySorted(std::vector<WorldPass::SortedRun>& runs) {
    const DrawnBefore before;
    size_t moves = 0;
    const size_t budget = 4 * runs.size() + 64;
    for (size_t i = 1; i < runs.size(); ++i) {
        if (!before(runs[i], runs[i - 1])) continue;
        const WorldPass::SortedRun run = runs[i];
        size_t j = i;
        for (; j > 0 && before(run, runs[j - 1]) && moves <= budget; --j, ++moves) runs[j] = runs[j - 1];
        runs[j] = run;
        if (moves > budget) {
            std::sort(runs.begin(), runs.end(), before);
            return true;
        }
    }
    return moves > 0;
}

}  // namespace

void WorldPass::Build(const DrawList& list, const WorldProjection& projection, std::vector<SDL_Vertex>& vertices) {
    Update(list, projection);
    size_t total = particles_.size();
    for (const SortedRun& run : OrderedRuns()) total += run.count;
    vertices.resize(total);
    SDL_Vertex* to = vertices.data();
    for (const SortedRun& run : OrderedRuns()) to = std::copy_n(solids_[run.solid].vertices.data() + run.first, run.count, to);
    std::copy(particles_.begin(), particles_.end(), to);
}

const WorldTriangles& WorldPass::Build(const DrawList& list, const WorldProjection& projection) {
    Build(list, projection, built_.vertices);
    built_.order.resize(built_.vertices.size());
    std::iota(built_.order.begin(), built_.order.end(), 0);
    return built_;
}

void WorldPass::Update(const DrawList& list, const WorldProjection& projection) {
    particles_.clear();
    const ViewportPixels vp = projection.Viewport();
    if (vp.w <= 0 || vp.h <= 0) {
        // Nothing is carried over an empty result.
        for (SolidTriangles& kept : solids_) kept.made = false;
        orderedFor_ = kNotOrdered;
        return;
    }
    const bool sameView = SameCamera(madeFor_, list.camera) && madeIn_.x == vp.x && madeIn_.y == vp.y &&
                          madeIn_.w == vp.w && madeIn_.h == vp.h;
    if (!sameView || !(madeWith_ == list.light)) {
        // A flickering point light shades only what lies within its range.
        const bool onlyPointStrength = sameView && PointStrengthAloneDiffers(madeWith_, list.light);
        for (SolidTriangles& kept : solids_) {
            if (!onlyPointStrength) kept.made = false;
            else if (WithinReach(kept.solid, list.light)) kept.recolour = true;
        }
        madeFor_ = list.camera;
        madeWith_ = list.light;
        madeIn_ = vp;
    }
    if (solids_.size() < list.solids.size()) solids_.resize(list.solids.size());
    ViewLighting light = LightingInView(list.light, list.camera.view);
    bool remade = false;
    for (unsigned i = 0; i < list.solids.size(); ++i) {
        SolidTriangles& kept = solids_[i];
        // Parts are kept only of what the point light reaches.
        const bool recolourable = kept.parts.size() == kept.vertices.size();
        if (!kept.made || !SameSolid(kept.solid, list.solids[i]) || (kept.recolour && !recolourable)) {
            AddSolid(list.solids[i], projection, light, WithinReach(list.solids[i], list.light), kept, i);
            remade = true;
        } else if (kept.recolour) {
            Recolour(kept, light);
        }
    }
    for (size_t i = list.solids.size(); i < solids_.size(); ++i) solids_[i].made = false;

    // Kept solids keep their runs, so with none made again the order stands.
    if (remade || orderedFor_ != list.solids.size()) OrderRuns(list.solids.size());
    orderedFor_ = list.solids.size();
    AddParticles(list, projection);
}

// Last frame's order is where each face's run starts from: what was kept is
// in place already, and what was made again (a character breathing, the view
// moving a little) is near it. Faces that were not drawn last frame are
// sorted apart and merged in.
void WorldPass::OrderRuns(size_t solidCount) {
    if (rankOfFace_.size() < solidCount) rankOfFace_.resize(solidCount);
    seeded_.resize(runs_.size());
    filled_.assign(runs_.size(), 0);
    newRuns_.clear();
    for (size_t i = 0; i < solidCount; ++i) {
        const std::vector<int>& ranks = rankOfFace_[i];
        for (const SortedRun& run : solids_[i].runs) {
            const int rank = run.face < ranks.size() ? ranks[run.face] : -1;
            if (rank >= 0 && !filled_[static_cast<size_t>(rank)]) {
                seeded_[static_cast<size_t>(rank)] = run;
                filled_[static_cast<size_t>(rank)] = 1;
            } else {
                newRuns_.push_back(run);
            }
        }
    }
    size_t kept = 0;
    for (size_t r = 0; r < seeded_.size(); ++r)
        if (filled_[r]) seeded_[kept++] = seeded_[r];
    seeded_.resize(kept);
    const bool moved = SortNearlySorted(seeded_);
    if (kept == runs_.size() && newRuns_.empty()) {
        // The same faces as last frame: each keeps its rank unless it moved.
        runs_.swap(seeded_);
        if (moved)
            for (size_t r = 0; r < runs_.size(); ++r) rankOfFace_[runs_[r].solid][runs_[r].face] = static_cast<int>(r);
        return;
    }
    for (const SortedRun& was : runs_) rankOfFace_[was.solid][was.face] = -1;
    std::sort(newRuns_.begin(), newRuns_.end(), DrawnBefore{});
    runs_.resize(seeded_.size() + newRuns_.size());
    std::merge(seeded_.begin(), seeded_.end(), newRuns_.begin(), newRuns_.end(), runs_.begin(), DrawnBefore{});
    for (size_t r = 0; r < runs_.size(); ++r) {
        std::vector<int>& ranks = rankOfFace_[runs_[r].solid];
        if (ranks.size() <= runs_[r].face) ranks.resize(runs_[r].face + 1, -1);
        ranks[runs_[r].face] = static_cast<int>(r);
    }
}

const Mesh& WorldPass::MeshFor(const SolidDraw& solid, float radiusPixels, bool reached) {
    if (solid.shape != SolidShape::Box) {
        const int segments = RoundSegmentsFor(radiusPixels, levels_.back().segments);
        const auto level = std::find_if(levels_.begin(), levels_.end(),
                                        [&](const RoundLevel& l) { return l.segments == segments; });
        return (level != levels_.end() ? *level : levels_.back()).meshes[static_cast<size_t>(solid.shape)];
    }

    // Out of the point light's reach each side is one colour, and needs no cells.
    if (!reached) return levels_.back().meshes[static_cast<size_t>(SolidShape::Box)];
    int cells[3] = {CellsAlong(solid.world, {1, 0, 0}), CellsAlong(solid.world, {0, 1, 0}),
                    CellsAlong(solid.world, {0, 0, 1})};
    if (cells[0] == 1 && cells[1] == 1 && cells[2] == 1) return levels_.back().meshes[static_cast<size_t>(SolidShape::Box)];
    // A room has a handful of box sizes; each one's grid is made once.
    for (const BoxGrid& grid : boxGrids_)
        if (std::equal(cells, cells + 3, grid.cells)) return grid.mesh;
    if (boxGrids_.size() >= kKeptBoxGrids) boxGrids_.erase(boxGrids_.begin());
    BoxGrid& made = boxGrids_.emplace_back();
    std::copy(cells, cells + 3, made.cells);
    BuildBoxGrid(cells[0], cells[1], cells[2], made.mesh);
    return made.mesh;
}

void WorldPass::Recolour(SolidTriangles& kept, const ViewLighting& light) {
    kept.recolour = false;
    for (size_t i = 0; i < kept.vertices.size(); ++i)
        kept.vertices[i].color = ShadedColor(kept.solid.color, kept.parts[i], light);
}

void WorldPass::AddSolid(const SolidDraw& solid, const WorldProjection& projection, const ViewLighting& light,
                         bool reached, SolidTriangles& out, unsigned index) {
    out.solid = solid;
    out.made = true;
    out.recolour = false;
    std::vector<SDL_Vertex>& staged = out.vertices;
    staged.clear();
    out.parts.clear();
    out.runs.clear();
    std::vector<Color>& stagedParts = out.parts;
    const CameraView& camera = projection.Camera();
    Mat4 modelView = camera.view * solid.world;
    float det = Determinant3(modelView);
    if (std::fabs(det) < 1e-12f || solid.color.a <= 0 || OutsideView(solid, modelView, projection)) return;
    // A mirroring transform turns the winding inside out.
    float windingSign = det > 0 ? 1.0f : -1.0f;

    // A round solid this small on screen takes the point light at the middle of
    // each face: a face is a few pixels across, too few to show the light
    // changing over it.
    const float radiusPixels =
        solid.shape == SolidShape::Box ? 0.0f : RoundRadiusInPixels(solid.shape, modelView, projection);
    const bool litByFace = reached && solid.shape != SolidShape::Box && radiusPixels < kLitByFaceRadius;
    const bool litByCorner = reached && !litByFace;
    const Mesh& mesh = MeshFor(solid, radiusPixels, reached);
    const size_t vertexCount = mesh.positions.size();
    viewPositions_.resize(vertexCount);
    clipPositions_.resize(vertexCount);
    screenPositions_.resize(vertexCount);
    shaded_.resize(vertexCount);
    shadedColors_.resize(vertexCount);
    insideView_.resize(vertexCount);
    shadedForFace_.assign(vertexCount, -1);
    if (litByCorner) {
        reaches_.resize(vertexCount);
        cornerPlaced_.assign(vertexCount, 0);
    }
    ProjectCorners(mesh.positions, modelView, projection, viewPositions_.data(), clipPositions_.data(),
                   insideView_.data(), screenPositions_.data());
    // Read through pointers held here: a store of a corner's colour bytes
    // could otherwise be taken to change the vectors that hold them.
    const int* const indices = mesh.indices.data();
    const int* const faceStarts = mesh.faceStarts.data();
    const size_t faceCount = mesh.FaceCount(), triangleCount = mesh.TriangleCount();
    const Vec3* const viewAt = viewPositions_.data();
    const ClipPoint* const clipAt = clipPositions_.data();
    const char* const inside = insideView_.data();
    const SDL_FPoint* const screenAt = screenPositions_.data();
    Color* const shaded = shaded_.data();
    SDL_Color* const shadedColors = shadedColors_.data();
    long* const shadedForFace = shadedForFace_.data();
    char* const cornerPlaced = cornerPlaced_.data();
    PointReach* const reaches = reaches_.data();
    auto corner = [&](size_t index) { return viewAt[static_cast<size_t>(indices[index])]; };
    // How the point light reaches a corner, once it is known to belong to a
    // face that shows.
    auto place = [&](size_t v) {
        if (!litByCorner || cornerPlaced[v]) return;
        cornerPlaced[v] = 1;
        reaches[v] = PointReachAt(viewAt[v], light);
    };
    if (reached) stagedParts.reserve(mesh.indices.size() / 2 + 16);

    for (size_t face = 0; face < faceCount; ++face) {
        const size_t first = static_cast<size_t>(faceStarts[face]);
        const size_t end = face + 1 < faceCount ? static_cast<size_t>(faceStarts[face + 1]) : triangleCount;
        Vec3 a = corner(first * 3), b = corner(first * 3 + 1), c = corner(first * 3 + 2);
        Vec3 normal = Cross(b - a, c - a) * windingSign;
        if (SurelyFacesAway(normal, a, camera.orthographic)) continue;
        float length = Length(normal);
        if (length <= 0) continue;
        normal = normal / length;
        // The face is flat, so one corner tells whether all of it faces the eye.
        bool facesCamera = camera.orthographic ? normal.z < 0 : Dot(normal, a) < 0;
        if (!facesCamera) continue;

        float farthest = -1e30f, nearest = 1e30f, depthSum = 0;
        Vec3 cornerSum;
        for (size_t i = first * 3; i < end * 3; ++i) {
            const Vec3 at = corner(i);
            farthest = std::max(farthest, at.z);
            nearest = std::min(nearest, at.z);
            depthSum += at.z;
            if (litByFace) cornerSum += at;
        }
        if (farthest < camera.nearPlane || nearest > camera.farPlane) continue;

        // Out of the point light's reach a flat face has one colour, and so
        // has a face lit at its middle.
        Color faceLight = FaceLight(normal, light);
        if (litByFace) {
            const float corners = static_cast<float>((end - first) * 3);
            faceLight = AddPointReach(faceLight, normal, PointReachAt(cornerSum / corners, light));
        }
        const SDL_Color faceColor = ShadedColor(solid.color, faceLight, light);
        auto partsAt = [&](size_t v) {
            if (!litByCorner) return faceLight;
            if (shadedForFace[v] != static_cast<long>(face)) {
                // A corner shared by triangles of this face is shaded once.
                shaded[v] = AddPointReach(faceLight, normal, reaches[v]);
                shadedColors[v] = shaded[v].a == 0 ? faceColor : ShadedColor(solid.color, shaded[v], light);
                shadedForFace[v] = static_cast<long>(face);
            }
            return shaded[v];
        };

        const unsigned runStart = static_cast<unsigned>(staged.size());
        for (size_t t = first; t < end; ++t) {
            const size_t v[3] = {static_cast<size_t>(indices[t * 3]), static_cast<size_t>(indices[t * 3 + 1]),
                                 static_cast<size_t>(indices[t * 3 + 2])};
            const bool whole = inside[v[0]] & inside[v[1]] & inside[v[2]];
            if (whole && !litByCorner) {
                // One by one: a list insert of three goes through a copy call.
                for (size_t k = 0; k < 3; ++k) staged.push_back(SDL_Vertex{screenAt[v[k]], faceColor, {0, 0}});
                if (litByFace) stagedParts.insert(stagedParts.end(), 3, faceLight);
                continue;
            }
            for (size_t k = 0; k < 3; ++k) place(v[k]);
            if (whole) {
                for (size_t k = 0; k < 3; ++k) {
                    stagedParts.push_back(partsAt(v[k]));
                    staged.push_back(SDL_Vertex{screenAt[v[k]], shadedColors[v[k]], {0, 0}});
                }
                continue;
            }
            ClipPoint polygon[kMaxClippedPoints];
            for (size_t k = 0; k < 3; ++k) {
                polygon[k] = clipAt[v[k]];
                polygon[k].color = partsAt(v[k]);
            }
            int count = 3;
            ClipToViewVolume(polygon, count);
            SDL_Vertex screen[kMaxClippedPoints];
            for (int i = 0; i < count; ++i) {
                Vec2 at = projection.ClipToScreen(polygon[i]);
                screen[i] = SDL_Vertex{{at.x, at.y}, ShadedColor(solid.color, polygon[i].color, light), {0, 0}};
            }
            for (int i = 1; i + 1 < count; ++i) {
                for (const SDL_Vertex& at : {screen[0], screen[i], screen[i + 1]}) staged.push_back(at);
                if (reached) stagedParts.insert(stagedParts.end(), {polygon[0].color, polygon[i].color, polygon[i + 1].color});
            }
        }
        const unsigned runCount = static_cast<unsigned>(staged.size()) - runStart;
        if (runCount > 0)
            out.runs.push_back({farthest, depthSum / static_cast<float>((end - first) * 3), index, runStart, runCount,
                                static_cast<unsigned>(face)});
    }
}

void WorldPass::AddParticles(const DrawList& list, const WorldProjection& projection) {
    particleOrder_.clear();
    const CameraView& camera = projection.Camera();
    for (unsigned i = 0; i < list.particles.size(); ++i) {
        const ParticleDraw& particle = list.particles[i];
        if (particle.size <= 0 || particle.color.a <= 0) continue;
        float depth = camera.view.TransformPoint(particle.position).z;
        if (depth < camera.nearPlane || depth > camera.farPlane) continue;
        particleOrder_.push_back({depth, i});
    }
    std::sort(particleOrder_.begin(), particleOrder_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    ViewportPixels vp = projection.Viewport();
    for (const auto& [depth, index] : particleOrder_) {
        const ParticleDraw& particle = list.particles[index];
        std::optional<ProjectedPoint> p = projection.ProjectWorld(particle.position);
        if (!p) continue;
        float half = std::max(0.5f, particle.size * 0.5f * p->pixelsPerUnit);
        float x0 = p->screen.x - half, x1 = p->screen.x + half;
        float y0 = p->screen.y - half, y1 = p->screen.y + half;
        if (x1 < vp.x || y1 < vp.y || x0 > vp.x + vp.w || y0 > vp.y + vp.h) continue;
        SDL_Color color = ToSdlColor(particle.color);
        SDL_Vertex tl{{x0, y0}, color, {0, 0}}, tr{{x1, y0}, color, {0, 0}};
        SDL_Vertex br{{x1, y1}, color, {0, 0}}, bl{{x0, y1}, color, {0, 0}};
        particles_.insert(particles_.end(), {tl, tr, br, tl, br, bl});
    }
}

}  // namespace anvil
