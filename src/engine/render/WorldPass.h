#pragma once
// The 3D part of a frame: solids become shaded, clipped, painter-sorted
// screen triangles; particles become camera-facing squares drawn after them.
//
// Faces are flat (one normal each); the point light is evaluated at the
// corners, so its pool spreads smoothly over a face. Large boxes within its
// reach are cut into cells for that. Round solids take fewer facets the
// smaller they are on screen, and the smallest take the point light at each
// face's middle. Each flat face is ordered as one piece by its farthest
// point, which keeps floors and walls behind what stands on or before them.
#include <SDL2/SDL_render.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"
#include "engine/render/WorldTriangles.h"

namespace anvil {

// Output pixels the 3D view covers; its aspect is the camera's.
struct ViewportPixels {
    float x = 0, y = 0, w = 0, h = 0;
};

struct ProjectedPoint {
    Vec2 screen;          // output pixels
    float depth = 0;      // view-space z
    float pixelsPerUnit;  // how many pixels one world unit spans at that depth
};

struct ClipPoint {
    float x = 0, y = 0, z = 0, w = 0;
    Color color;  // carried through clipping
};

class WorldProjection {
public:
    WorldProjection(const CameraView& camera, ViewportPixels viewport);

    ClipPoint ViewToClip(Vec3 view) const;
    Vec2 ClipToScreen(ClipPoint clip) const;
    float PixelsPerUnitAt(float depth) const;
    // Nothing when the point lies outside the near..far range.
    std::optional<ProjectedPoint> ProjectWorld(Vec3 world) const;

    const CameraView& Camera() const { return camera_; }
    ViewportPixels Viewport() const { return viewport_; }
    const Mat4& Projection() const { return projection_; }

private:
    CameraView camera_;
    ViewportPixels viewport_;
    Mat4 projection_;
};

// Lighting moved into view space once per frame.
struct ViewLighting {
    Vec3 towardDirectional;  // unit vector pointing at the directional light
    Color directional, ambient;
    Vec3 pointPosition;
    Color pointColor;
    float pointIntensity = 0, pointRange = 0;
};
ViewLighting LightingInView(const LightingDraw& light, const Mat4& view);
// Shade at `point` of a face with unit normal `normal` (both view space):
// ambient, plus the directional light by Lambert's law, plus the point light
// scaled by its intensity and fading to nothing at its range.
Color Shade(Color base, Vec3 normal, Vec3 point, const ViewLighting& light);
// Shade in two parts that a point light's new strength or colour recombines
// without the geometry: r, g, b are the light that does not depend on the
// point light's strength, a is how much of the point light reaches (0..1).
// Both are linear, so parts interpolated along an edge recombine exactly as
// the shades at its ends would have been interpolated.
Color ShadeParts(Vec3 normal, Vec3 point, const ViewLighting& light);
// ShadeParts in pieces: what does not depend on the point, how the point
// light reaches the point, and the two put together for a face. Inline:
// they run for every corner of every face drawn.
struct PointReach {
    bool reaches = false;     // the point lies within the light's range
    bool atTheLight = false;  // so near that every face there is lit
    float strength = 0;       // the fall-off with distance, squared
    Vec3 toward;              // unit vector from the point to the light
};
inline Color FaceLight(Vec3 normal, const ViewLighting& light) {
    const float s = std::max(0.0f, Dot(normal, light.towardDirectional));
    Color sum{light.ambient.r + light.directional.r * s, light.ambient.g + light.directional.g * s,
              light.ambient.b + light.directional.b * s, light.ambient.a};
    sum.a = 0;
    return sum;
}

inline PointReach PointReachAt(Vec3 point, const ViewLighting& light) {
    PointReach reach;
    if (light.pointRange <= 0) return reach;
    const Vec3 toLight = light.pointPosition - point;
    const float distance = Length(toLight);
    if (distance >= light.pointRange) return reach;
    const float falloff = 1.0f - distance / light.pointRange;
    reach.strength = falloff * falloff;
    reach.reaches = true;
    reach.atTheLight = distance <= 1e-6f;
    if (!reach.atTheLight) reach.toward = toLight / distance;
    return reach;
}

inline Color AddPointReach(Color faceLight, Vec3 normal, const PointReach& reach) {
    if (reach.reaches) faceLight.a = reach.strength * (reach.atTheLight ? 1.0f : std::max(0.0f, Dot(normal, reach.toward)));
    return faceLight;
}

inline Color CombineShade(Color base, Color parts, const ViewLighting& light) {
    const float point = light.pointIntensity > 0 ? light.pointIntensity * parts.a : 0.0f;
    return {base.r * (parts.r + light.pointColor.r * point), base.g * (parts.g + light.pointColor.g * point),
            base.b * (parts.b + light.pointColor.b * point), base.a};
}

// Whether a face with normal `normal` (not made unit) through view-space
// point `corner` faces away from the eye, decided without the square root
// only where rounding cannot make the test on the unit normal say otherwise:
// the dot product is well clear of zero against the size of its terms. False
// says nothing.
bool SurelyFacesAway(Vec3 normal, Vec3 corner, bool orthographic);

// Keeps the part of a polygon inside the view volume (near and far planes, and
// a guard band around the sides so screen coordinates stay small). `count` is
// updated; the array must hold `kMaxClippedPoints`.
inline constexpr int kMaxClippedPoints = 12;
void ClipToViewVolume(ClipPoint* points, int& count);

class WorldPass {
public:
    explicit WorldPass(int roundSegments = 20);

    // The triangles in draw order: solids far to near, then particles far to
    // near. The triangles of a solid are kept from one call to the next and
    // made again only when it, its place in the list, the camera, the
    // lighting or the viewport changed; when only the point light's strength
    // or colour changed they are coloured again in place. What is returned
    // stays valid until the next call.
    const WorldTriangles& Build(const DrawList& list, const WorldProjection& projection);
    // The same, each triangle's corners one after another.
    void Build(const DrawList& list, const WorldProjection& projection, std::vector<SDL_Vertex>& vertices);

    struct SortedRun {
        float farthest, centre;  // view depths used for ordering
        unsigned solid;          // index into solids_
        unsigned first, count;   // range in that solid's vertices
        unsigned face;           // of that solid's mesh
    };

private:
    // A solid's triangles stay where they were made until it changes.
    struct SolidTriangles {
        SolidDraw solid;
        bool made = false;
        bool recolour = false;  // made, but the point light's strength changed
        std::vector<SDL_Vertex> vertices;
        std::vector<Color> parts;  // ShadeParts of each vertex, when the point light reaches the solid
        std::vector<SortedRun> runs;
    };
    static void Recolour(SolidTriangles& kept, const ViewLighting& light);
    // `reached`: whether the point light can reach any of the solid.
    void AddSolid(const SolidDraw& solid, const WorldProjection& projection, const ViewLighting& light, bool reached,
                  SolidTriangles& out, unsigned index);
    // `radiusPixels`: a round solid's radius on screen; boxes do without it.
    // `reached`: whether the point light can reach the solid.
    const Mesh& MeshFor(const SolidDraw& solid, float radiusPixels, bool reached);
    // Brings every solid's triangles and runs_ up to date with the list, and
    // makes the particles' corners, already in draw order.
    void Update(const DrawList& list, const WorldProjection& projection);
    void AddParticles(const DrawList& list, const WorldProjection& projection);
    std::vector<SDL_Vertex> particles_;

    // The shapes at each count of facets around that round solids are drawn
    // with, fewest first; the last is the count the pass was made with.
    struct RoundLevel {
        int segments;
        ShapeMeshes meshes;
    };
    std::vector<RoundLevel> levels_;
    struct BoxGrid {
        int cells[3] = {0, 0, 0};
        Mesh mesh;
    };
    static constexpr size_t kKeptBoxGrids = 32;
    std::vector<BoxGrid> boxGrids_;
    std::vector<Vec3> viewPositions_;
    std::vector<ClipPoint> clipPositions_;
    std::vector<SDL_FPoint> screenPositions_;  // of corners inside the view
    std::vector<Color> shaded_;
    std::vector<SDL_Color> shadedColors_;
    std::vector<long> shadedForFace_;
    std::vector<char> insideView_;
    std::vector<char> cornerPlaced_;
    std::vector<PointReach> reaches_;
    std::vector<SolidTriangles> solids_;
    CameraView madeFor_;
    LightingDraw madeWith_;
    ViewportPixels madeIn_;
    void OrderRuns(size_t solidCount);
    std::vector<SortedRun> runs_;  // in draw order, as the last Build left them
    static constexpr size_t kNotOrdered = ~size_t{0};
    size_t orderedFor_ = kNotOrdered;  // how many solids runs_ was ordered from
    // The solids' runs of the latest Build; none after an empty viewport,
    // which leaves runs_ as it was to seed the next order.
    std::span<const SortedRun> OrderedRuns() const {
        return orderedFor_ == kNotOrdered ? std::span<const SortedRun>() : std::span<const SortedRun>(runs_);
    }
    std::vector<std::vector<int>> rankOfFace_;  // place in runs_ of each solid's faces; -1: none
    std::vector<SortedRun> seeded_, newRuns_;
    std::vector<char> filled_;
    std::vector<std::pair<float, unsigned>> particleOrder_;
    WorldTriangles built_;  // what the indexed Build hands out
};

}  // namespace anvil
