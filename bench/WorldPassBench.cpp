// The 3D pass alone on a dungeon-like corridor with a camera that moves a
// little every frame, so every solid is projected and shaded again each time.
// The label is a hash of every vertex the pass gave: two builds that print the
// same one drew the same triangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/SoftwareTriangles.h"
#include "engine/render/WorldPass.h"

namespace {

using namespace anvil;

// Places a shape with a default rotation; size goes in as the matrix's scale, so callers give
// proportions per axis.
SolidDraw Solid(SolidShape shape, Vec3 at, Vec3 size, Color color) {
    return {shape, Mat4::TRS(at, Quat{}, size), color};
}

// A floor, two walls, torches on both sides, rocks and a few enemies down a
// corridor that runs along +z.
DrawList Corridor() {
    DrawList list;
    list.light.directionalDir = Normalized(Vec3{0.3f, -1, 0.4f});
    list.light.pointIntensity = 1.5f;
    list.light.pointRange = 8;
    list.light.pointColor = {1, 0.7f, 0.4f, 1};
    // Ten pieces stand 6 apart, the same 6 as the z size of floor and walls, so they lie end to
    // end; change both together. Each piece adds 9 solids and every second one 4 more, 110 in all.
    for (int piece = 0; piece < 10; ++piece) {
        const float z = static_cast<float>(piece) * 6.0f;
        list.solids.push_back(Solid(SolidShape::Box, {0, -0.5f, z}, {6, 1, 6}, {0.5f, 0.45f, 0.4f, 1}));
        list.solids.push_back(Solid(SolidShape::Box, {-3.5f, 2, z}, {1, 5, 6}, {0.3f, 0.3f, 0.32f, 1}));
        list.solids.push_back(Solid(SolidShape::Box, {3.5f, 2, z}, {1, 5, 6}, {0.3f, 0.3f, 0.32f, 1}));
        for (float side : {-2.6f, 2.6f}) {
            list.solids.push_back(Solid(SolidShape::Cylinder, {side, 0.5f, z + 1}, {0.15f, 0.5f, 0.15f}, {0.3f, 0.2f, 0.1f, 1}));
            list.solids.push_back(Solid(SolidShape::Sphere, {side, 1.1f, z + 1}, {0.25f, 0.3f, 0.25f}, {1, 0.6f, 0.2f, 1}));
            // Scaling the side by 0.7 brings the rocks in to x 1.82 on either side, clear of the
            // torches at 2.6.
            list.solids.push_back(Solid(SolidShape::Sphere, {side * 0.7f, 0.1f, z + 3}, {0.5f, 0.3f, 0.4f}, {0.35f, 0.33f, 0.3f, 1}));
        }
        if (piece % 2 == 0) {
            list.solids.push_back(Solid(SolidShape::Capsule, {0, 1, z + 4}, {0.8f, 0.9f, 0.8f}, {0.3f, 0.25f, 0.2f, 1}));
            list.solids.push_back(Solid(SolidShape::Sphere, {0, 2.1f, z + 4}, {0.6f, 0.6f, 0.6f}, {0.5f, 0.4f, 0.35f, 1}));
            // The eyes sit 0.3 nearer in z than the head, on the side facing a camera that looks
            // along +z.
            list.solids.push_back(Solid(SolidShape::Sphere, {-0.15f, 2.2f, z + 3.7f}, {0.12f, 0.12f, 0.12f}, {0.9f, 0.1f, 0.1f, 1}));
            list.solids.push_back(Solid(SolidShape::Sphere, {0.15f, 2.2f, z + 3.7f}, {0.12f, 0.12f, 0.12f}, {0.9f, 0.1f, 0.1f, 1}));
        }
    }
    return list;
}

// Over the corners in the order they are handed to SDL.
void Hash(std::uint64_t& h, const std::vector<SDL_Vertex>& corners) {
    for (const SDL_Vertex& v : corners) {
        // Position and colour are copied out field by field, 12 bytes in all; texture coordinates
        // are left out of the comparison.
        unsigned char bytes[sizeof(SDL_FPoint) + sizeof(SDL_Color)];
        std::memcpy(bytes, &v.position, sizeof v.position);
        std::memcpy(bytes + sizeof v.position, &v.color, sizeof v.color);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
}

// Behind the player, looking down the corridor, creeping forward.
void PlaceCamera(DrawList& list, long frame) {
    // Creeps from 0 to 5.99 over 600 frames, then jumps back to the start. At frame 250 the step
    // is 2.5 and the eye stands at z -1.5.
    const float step = static_cast<float>(frame % 600) * 0.01f;
    const Mat4 eye = Mat4::TRS({0, 3.5f, -4 + step}, Quat::Euler({22, 0, 0}), {1, 1, 1});
    // The view takes world points into the camera's space, which is the inverse of the camera's
    // own pose.
    list.camera.view = eye.AffineInverse();
    // The light keeps 4 units ahead of the eye in z, so lighting changes along with the
    // projection.
    list.light.pointPosition = {0, 1.5f, step};
}

// The fill benchmark's surface and clip rectangle repeat this 540 by 960 size and must follow it
// if it changes.
constexpr ViewportPixels kViewport{0, 0, 540, 960};

void BM_WorldPassMovingCamera(benchmark::State& state) {
    DrawList list = Corridor();
    std::uint64_t hash = 1469598103934665603ull;
    std::vector<SDL_Vertex> corners;
    {
        // The hash comes from its own pass over a fixed 600 frames, one full camera cycle, so it
        // does not depend on how many iterations the library chooses. The scope ends that pass
        // before timing, and the timed one starts with nothing kept from it.
        WorldPass pass;
        for (long frame = 0; frame < 600; ++frame) {
            PlaceCamera(list, frame);
            pass.Build(list, WorldProjection(list.camera, kViewport), corners);
            Hash(hash, corners);
        }
    }
    WorldPass pass;
    long frame = 0, drawn = 0;
    for (auto _ : state) {
        PlaceCamera(list, frame++);
        pass.Build(list, WorldProjection(list.camera, kViewport), corners);
        drawn += static_cast<long>(corners.size());
    }
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(frame));
    // A rate turned upside down: seconds spent per vertex instead of vertices per second.
    state.counters["per vertex"] = benchmark::Counter(static_cast<double>(drawn),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("vertex hash " + std::to_string(hash));
}
BENCHMARK(BM_WorldPassMovingCamera)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A fighter and three foes of round parts near the torch, all breathing, before
// a camera that stands still: only the figures are made again each frame.
void PlaceFigures(DrawList& list, size_t firstPart, long frame) {
    size_t part = firstPart;
    for (int figure = 0; figure < 4; ++figure) {
        // The figures stand at x -1.8, -0.6, 0.6 and 1.8, alternating between z 3 and z 4.
        const float x = static_cast<float>(figure) * 1.2f - 1.8f, z = 3.0f + static_cast<float>(figure % 2);
        // The figure number shifts the phase, so the four do not rise together. One breath takes
        // about 63 frames and moves the parts by at most 0.03 up or down.
        const float breath = 0.03f * std::sin(static_cast<float>(frame) * 0.1f + static_cast<float>(figure));
        auto place = [&](SolidShape shape, Vec3 at, Vec3 size, Color color) {
            list.solids[part++] = Solid(shape, {x + at.x, at.y + breath, z + at.z}, size, color);
        };
        place(SolidShape::Capsule, {0, 0.9f, 0}, {0.45f, 0.35f, 0.35f}, {0.2f, 0.3f, 0.6f, 1});
        place(SolidShape::Sphere, {0, 1.55f, 0}, {0.35f, 0.35f, 0.35f}, {0.8f, 0.6f, 0.5f, 1});
        place(SolidShape::Sphere, {-0.08f, 1.6f, -0.15f}, {0.06f, 0.06f, 0.06f}, {0.1f, 0.1f, 0.1f, 1});
        place(SolidShape::Sphere, {0.08f, 1.6f, -0.15f}, {0.06f, 0.06f, 0.06f}, {0.1f, 0.1f, 0.1f, 1});
        for (float side : {-1.0f, 1.0f}) {
            place(SolidShape::Capsule, {side * 0.3f, 0.95f, 0}, {0.12f, 0.25f, 0.12f}, {0.8f, 0.6f, 0.5f, 1});
            place(SolidShape::Sphere, {side * 0.32f, 0.65f, 0}, {0.12f, 0.12f, 0.12f}, {0.8f, 0.6f, 0.5f, 1});
            place(SolidShape::Capsule, {side * 0.12f, 0.3f, 0}, {0.15f, 0.3f, 0.15f}, {0.15f, 0.12f, 0.1f, 1});
        }
    }
}

void BM_WorldPassFiguresInTheLight(benchmark::State& state) {
    DrawList list = Corridor();
    // The camera and light are set once and the corridor's solids stay untouched, which leaves the
    // figures as the one thing that differs between builds.
    PlaceCamera(list, 0);
    const size_t firstPart = list.solids.size();
    // The new slots hold default solids until PlaceFigures fills them, which happens before the
    // first Build.
    list.solids.resize(firstPart + 4 * 10);
    WorldPass pass;
    std::vector<SDL_Vertex> corners;
    long frame = 0, drawn = 0;
    for (auto _ : state) {
        PlaceFigures(list, firstPart, frame++);
        pass.Build(list, WorldProjection(list.camera, kViewport), corners);
        drawn += static_cast<long>(corners.size());
    }
    state.counters["vertices"] = benchmark::Counter(static_cast<double>(drawn) / static_cast<double>(frame));
}
BENCHMARK(BM_WorldPassFiguresInTheLight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Filling the corridor's triangles into a window-sized surface: through SDL's
// software renderer (0) or the game's own fill for it (1), which draw the
// same pixels.
void BM_FillCorridor(benchmark::State& state) {
    DrawList list = Corridor();
    PlaceCamera(list, 0);
    std::vector<SDL_Vertex> vertices;
    WorldPass pass;
    // The triangles are built once, outside the timed loop, so the figures show filling alone.
    pass.Build(list, WorldProjection(list.camera, kViewport), vertices);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!surface || !sdl) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Without blending, SDL overwrites pixels as an opaque fill does, which makes the two paths
    // comparable.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    const SDL_Rect all{0, 0, 540, 960};
    // A multiple of three, so no triangle is split between batches. For example, 30,000 vertices
    // go out as 12,288, 12,288 and 5,424.
    constexpr size_t kBatch = 3 * 4096;
    const bool own = state.range(0) == 1;
    for (auto _ : state) {
        for (size_t first = 0; first < vertices.size(); first += kBatch) {
            const size_t count = std::min(kBatch, vertices.size() - first);
            if (own) FillOpaqueTriangles(*surface, all, vertices.data() + first, count);
            else SDL_RenderGeometry(sdl, nullptr, vertices.data() + first, static_cast<int>(count), nullptr, 0);
        }
        // SDL may queue geometry instead of drawing it at once; flushing inside the loop makes the
        // drawing part of the measured time.
        SDL_RenderFlush(sdl);
    }
    state.counters["triangles"] = benchmark::Counter(static_cast<double>(vertices.size() / 3));
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_FillCorridor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
