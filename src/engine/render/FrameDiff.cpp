/*
 * Compares draw-list entries for exact equality, and projects solids and particles to the output
 * pixels they can touch. The renderer finds changed entries with the comparisons, then repaints
 * their old and new places as given by the bounds. Bounds may come out too large but must not come
 * out too small, or remains of a moved object would stay in the kept picture.
 */
#include "engine/render/FrameDiff.h"

#include <cmath>

#include "engine/render/DirtyRegion.h"

namespace anvil {

namespace {
bool SameMatrix(const Mat4& a, const Mat4& b) { return std::equal(a.m, a.m + 16, b.m); }

// Rounds outward and adds a pixel on each side: 10.2 to 12.5 becomes left 9, width 5.
SDL_Rect PixelsAround(float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const int right = static_cast<int>(std::ceil(x1)) + 1, bottom = static_cast<int>(std::ceil(y1)) + 1;
    return {left, top, right - left, bottom - top};
}

SDL_Rect WholeViewport(const WorldProjection& projection) {
    const ViewportPixels vp = projection.Viewport();
    return PixelsAround(vp.x, vp.y, vp.x + vp.w, vp.y + vp.h);
}
}  // namespace

bool SameSolid(const SolidDraw& a, const SolidDraw& b) {
    return a.shape == b.shape && a.color == b.color && SameMatrix(a.world, b.world);
}

bool SameCamera(const CameraView& a, const CameraView& b) {
    return SameMatrix(a.view, b.view) && a.orthographic == b.orthographic && a.verticalFov == b.verticalFov &&
           a.orthoSize == b.orthoSize && a.nearPlane == b.nearPlane && a.farPlane == b.farPlane && a.clear == b.clear;
}

bool SameParticle(const ParticleDraw& a, const ParticleDraw& b) {
    return a.position == b.position && a.size == b.size && a.color == b.color;
}

bool SameWorldText(const WorldTextDraw& a, const WorldTextDraw& b) {
    return a.position == b.position && a.text == b.text && a.size == b.size && a.color == b.color;
}

SDL_Rect SolidBounds(const SolidDraw& solid, const WorldProjection& projection) {
    // Every unit solid fits this box: the round ones are 2 high.
    const float halfHeight = solid.shape == SolidShape::Cylinder || solid.shape == SolidShape::Capsule ? 1.0f : 0.5f;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of `corner` pick the signs: 5 is binary 101, so x and z are positive and y is
        // negative.
        const Vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? halfHeight : -halfHeight, corner & 4 ? 0.5f : -0.5f};
        const std::optional<ProjectedPoint> p = projection.ProjectWorld(solid.world.TransformPoint(local));
        // With one corner lost, the remaining ones no longer bound the solid's outline.
        if (!p) return WholeViewport(projection);
        if (corner == 0 || p->screen.x < x0) x0 = p->screen.x;
        if (corner == 0 || p->screen.y < y0) y0 = p->screen.y;
        if (corner == 0 || p->screen.x > x1) x1 = p->screen.x;
        if (corner == 0 || p->screen.y > y1) y1 = p->screen.y;
    }
    return PixelsAround(x0, y0, x1, y1);
}

SDL_Rect ParticleBounds(std::span<const ParticleDraw> particles, const WorldProjection& projection) {
    SDL_Rect all{};
    for (const ParticleDraw& particle : particles) {
        const std::optional<ProjectedPoint> p = projection.ProjectWorld(particle.position);
        if (!p) continue;
        // Half a pixel at least, so a tiny distant particle still gets a box.
        const float half = std::max(0.5f, particle.size * 0.5f * p->pixelsPerUnit);
        const SDL_Rect one = PixelsAround(p->screen.x - half, p->screen.y - half, p->screen.x + half, p->screen.y + half);
        // A box from PixelsAround is at least 2 wide, so zero width means no particle has been
        // added yet.
        all = all.w > 0 ? UnionOf(all, one) : one;
    }
    return all;
}

}  // namespace anvil
