/*
 * Draws a frame's list through SDL and repaints just the parts of the output that differ from the
 * list shown before. Draw picks the target, measures the interface, collects dirty rectangles and
 * has DrawRegion paint the world triangles, world texts and interface inside each, in that order.
 * The list and its measurements then become the "shown" state that the next frame is compared
 * with. Bounds are kept in vectors parallel to the list's entries, so measuring has to come before
 * comparing and drawing. Interface triangles are collected and must be flushed before a clip
 * change or a text.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FrameDiff.h"
#include "engine/render/SdlColor.h"
#include "engine/render/SdlTime.h"
#include "engine/render/SoftwareTriangles.h"
#include "engine/render/TriangleDiff.h"

namespace anvil {

namespace {

// SDL_RenderGeometry calls stay below this many vertices.
constexpr size_t kGeometryBatch = 3 * 4096;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float v) { return static_cast<int>(std::lround(v)); }

// Rects that do not meet give a plain zero rect, whatever SDL left in `out`, so callers need only
// test the width and height.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TextAlign ToTextAlign(UiTextDraw::Align align) {
    switch (align) {
    case UiTextDraw::Centre: return TextAlign::Centre;
    case UiTextDraw::Right: return TextAlign::Right;
    case UiTextDraw::Left: break;
    }
    return TextAlign::Left;
}

// World texts are rendered at a ladder of sizes and scaled to the exact one,
// so a text moving in depth does not make a new texture every frame.
int LadderPixelSize(float pixels) {
    // Small sizes skip the ladder and take the nearest whole pixel, at least 1.
    if (pixels <= 12) return std::max(1, Round(pixels));
    // Each step is 15% larger than the one before, counted from 12. For 20 pixels the step is
    // 3.65, rounded to 4, and 12 * 1.15^4 gives 21; 22 pixels also lands on 21, so both share a
    // texture.
    float step = std::round(std::log(pixels / 12.0f) / std::log(1.15f));
    return std::min(FontLibrary::kMaxPixelSize, Round(12.0f * std::pow(1.15f, step)));
}

// Blending leaves the target's alpha channel meaningless; a screenshot shows
// what is on screen, which is opaque.
void ForceOpaque(SDL_Surface* surface) {
    // Rows are found by `pitch`, which is in bytes and may exceed the width of the pixels. The
    // mask fits 32-bit ARGB alone, where alpha is the top byte.
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0xFF000000u;
    }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts, Output output, OutputPixels pixels)
    : renderer_(renderer), output_(output), findPixels_(std::move(pixels)), texts_(renderer, fonts) {}

// The SDL renderer must still exist here, since destroying it frees its textures as well.
Renderer::~Renderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

// Drawing goes on after a failure, so a later reason replaces an earlier one. Draw returns the
// cleared `ok_` and, when it keeps its picture, has the next frame painted whole.
void Renderer::Fail(std::string reason) {
    ok_ = false;
    lastError_ = std::move(reason);
}

bool Renderer::Geometry(const SDL_Vertex* vertices, size_t size) {
    // The batch size is a multiple of three, so no triangle is split between calls: 30000 vertices
    // go out as 12288, 12288 and 5424.
    for (size_t first = 0; first < size; first += kGeometryBatch) {
        int count = static_cast<int>(std::min(kGeometryBatch, size - first));
        SdlTime timer(sdlSeconds_);
        if (SDL_RenderGeometry(renderer_, nullptr, vertices + first, count, nullptr, 0) != 0) {
            Fail(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
            return false;
        }
    }
    return true;
}

// Opaque triangles are drawn without blending, which a software renderer
// does several times faster, or filled into the output's pixels here; runs
// of each kind keep the list's order.
void Renderer::WorldGeometry(const SDL_Vertex* vertices, size_t count) {
    // Colours are interpolated between corners, so three opaque corners make the whole triangle
    // opaque.
    auto opaque = [&](size_t i) {
        return vertices[i].color.a == 255 && vertices[i + 1].color.a == 255 && vertices[i + 2].color.a == 255;
    };
    // Each pass takes the longest run of one kind: two opaque triangles, a translucent one and an
    // opaque one become runs of 6, 3 and 3 vertices. Sorting by kind instead would change what
    // covers what. Fewer than three leftover vertices are ignored.
    for (size_t first = 0; first + 2 < count;) {
        const bool solid = opaque(first);
        size_t end = first + 3;
        while (end + 2 < count && opaque(end) == solid) end += 3;
        if (solid && pixels_) {
            SdlTime timer(sdlSeconds_);
            // Whatever SDL still holds queued lands underneath first.
            SDL_RenderFlush(renderer_);
            // In SDL's batches: it takes two triangles in a row for a rectangle within one call only.
            for (size_t batch = first; batch < end; batch += kGeometryBatch)
                FillOpaqueTriangles(*pixels_, region_, vertices + batch, std::min(kGeometryBatch, end - batch));
        } else {
            // Geometry without a texture follows the renderer's draw blend mode. It may be left at
            // NONE afterwards, so callers have to set it again before drawing anything
            // translucent.
            SDL_SetRenderDrawBlendMode(renderer_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            Geometry(vertices + first, end - first);
        }
        first = end;
    }
}

// The texture the picture is kept in; false when the renderer cannot draw
// into textures, and everything is then drawn straight to the output.
bool Renderer::KeepFrameTexture(int width, int height) {
    // Sets `invalidated_` whenever the texture is replaced, because a new one holds no earlier
    // picture to repaint in part. After a failure `frame_` is null, so the next call tries again.
    if (frame_ && frameWidth_ == width && frameHeight_ == height) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    invalidated_ = true;
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!frame_) return false;
    // The copy to the output has to replace what is there; blending would use the texture's alpha,
    // which drawing leaves meaningless.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

// An output that keeps its pixels is drawn into as it is; a new size leaves
// nothing of the old picture.
bool Renderer::KeepOutput(int width, int height) {
    if (frameWidth_ != width || frameHeight_ != height) invalidated_ = true;
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

// Compares `list` with `shown_`, paints what differs and returns whether everything was drawn.
// Failures do not stop the frame, so the bookkeeping at the end still runs.
bool Renderer::Draw(const DrawList& list, int outputWidth, int outputHeight) {
    ok_ = true;
    sdlSeconds_ = 0;
    fit_ = CanvasFit::For(outputWidth, outputHeight);
    int left = Round(fit_.offsetX), top = Round(fit_.offsetY);
    // Both edges are rounded and the size is their difference, so the far edge lands on its own
    // nearest pixel: offset 10.4 with width 100.4 gives 10 to 111, 101 pixels wide, where rounding
    // the width alone would give 100.
    canvasPixels_ = {left, top, Round(fit_.offsetX + fit_.Width()) - left, Round(fit_.offsetY + fit_.Height()) - top};
    outputPixels_ = {0, 0, outputWidth, outputHeight};
    const bool sized = outputWidth > 0 && outputHeight > 0;
    const bool kept = sized && (output_ == Output::Kept ? KeepOutput(outputWidth, outputHeight)
                                                        : KeepFrameTexture(outputWidth, outputHeight));
    if (kept && frame_) {
        SdlTime timer(sdlSeconds_);
        SDL_SetRenderTarget(renderer_, frame_);
    }
    pixels_ = nullptr;
    // The surface is asked for again on each frame and used only if its size and format fit.
    // Otherwise `pixels_` stays null and SDL draws the triangles and the clear colour.
    if (kept && output_ == Output::Kept && findPixels_) {
        SDL_Surface* surface = findPixels_();
        if (surface && surface->w == outputWidth && surface->h == outputHeight && CanFillTrianglesInto(*surface->format))
            pixels_ = surface;
    }
    // A partial repaint needs an intact earlier picture seen through the same camera, since a
    // camera change can move every world entry. A changed light alone is handled triangle by
    // triangle.
    const bool whole = !kept || invalidated_ || !SameCamera(list.camera, shown_.camera);
    const bool lightChanged = !(list.light == shown_.light);

    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool drawsCanvas = canvasPixels_.w > 0 && canvasPixels_.h > 0;
    // With a canvas the world's clear colour fills the whole output anyway.
    if (whole && !drawsCanvas) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_Color bars = ToSdlColor(kLetterboxColor);
        SdlTime timer(sdlSeconds_);
        SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(renderer_);
    }
    // The world fills the whole output; the interface canvas sits inside it.
    WorldProjection projection(list.camera, {0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
    // Kept and of the same size as the last frame, which measured its interface then.
    const bool sameFit = kept && !invalidated_;
    // Must be emptied before FindDirtyParts adds to it; the rectangles of the last frame are
    // already painted.
    dirty_.Clear();
    if (drawsCanvas) {
        // Comes first because both FindDirtyParts and DrawRegion read the bounds it stores.
        MeasureUi(list, sameFit);
        if (whole) {
            // A whole repaint still records the bounds of solids and particles, as the next frame
            // may be a partial one and needs their old places.
            BuildWorld(list, projection);
            solidBounds_.clear();
            for (const SolidDraw& solid : list.solids) solidBounds_.push_back(SolidBounds(solid, projection));
            particleBounds_ = ParticleBounds(list.particles, projection);
            dirty_.Add(outputPixels_);
        } else {
            FindDirtyParts(list, projection, lightChanged);
        }
        for (const SDL_Rect& region : dirty_.Rects()) DrawRegion(list, projection, region);
    }
    lastDrawnArea_ = whole ? static_cast<long>(outputWidth) * outputHeight : dirty_.Area();
    // Lists what was really painted, cut to the output, with rectangles wholly outside it dropped.
    // When it is empty the kept texture is not copied.
    drawnRects_.clear();
    if (whole && sized) drawnRects_.push_back(outputPixels_);
    else
        for (const SDL_Rect& r : dirty_.Rects())
            if (SDL_Rect inside = Intersect(r, outputPixels_); inside.w > 0 && inside.h > 0) drawnRects_.push_back(inside);

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept && frame_) {
        SdlTime timer(sdlSeconds_);
        SDL_SetRenderTarget(renderer_, nullptr);
        // An unchanged frame is neither copied nor shown again.
        if (!drawnRects_.empty() && SDL_RenderCopy(renderer_, frame_, nullptr, nullptr) != 0)
            Fail(std::string("cannot copy the frame to the window: ") + SDL_GetError());
    }
    // A failed frame may have left holes in the kept picture, so the next one is painted whole.
    if (kept) invalidated_ = !ok_;
    shown_ = list;
    // After the swaps the shown vectors hold this frame's measurements and the others hold old
    // ones, which are cleared before they are refilled. Swapping keeps their storage in use
    // without copying.
    std::swap(shownSolidBounds_, solidBounds_);
    std::swap(shownUiBounds_, uiBounds_);
    std::swap(shownUiTextures_, uiTextures_);
    shownParticleBounds_ = particleBounds_;
    texts_.EndFrame();
    sdlSeconds_ += texts_.TakeSdlSeconds();
    return ok_;
}

// Adds where anything differs from the list shown: the old and the new place
// of each solid, text and interface item that changed, and of the particles.
void Renderer::FindDirtyParts(const DrawList& list, const WorldProjection& projection, bool lightChanged) {
    // Seen from the same camera, a solid where the same one was shown keeps its bounds.
    solidBounds_.clear();
    for (size_t i = 0; i < list.solids.size(); ++i) {
        // The index must match as well as the entry, since the old bounds are looked up by
        // position. This holds only because Draw comes here with an unchanged camera.
        const bool same = i < shown_.solids.size() && SameSolid(list.solids[i], shown_.solids[i]);
        solidBounds_.push_back(same ? shownSolidBounds_[i] : SolidBounds(list.solids[i], projection));
    }
    particleBounds_ = ParticleBounds(list.particles, projection);

    bool worldChanged = false;
    // The old place is added as well as the new, or the solid would remain painted where it used
    // to be.
    DiffLists<SolidDraw>(
        shown_.solids, list.solids, SameSolid,
        [&](size_t i) {
            dirty_.Add(shownSolidBounds_[i]);
            worldChanged = true;
        },
        [&](size_t j) {
            dirty_.Add(solidBounds_[j]);
            worldChanged = true;
        });
    // Particles share one box, so a change to a single one repaints the area of them all, before
    // and after.
    if (!std::equal(list.particles.begin(), list.particles.end(), shown_.particles.begin(), shown_.particles.end(),
                    SameParticle)) {
        dirty_.Add(shownParticleBounds_);
        dirty_.Add(particleBounds_);
        worldChanged = true;
    }
    // No bounds are kept for world texts, so any change repaints the whole output. They are drawn
    // apart from the world triangles, which therefore need no rebuilding for this.
    if (!std::equal(list.worldTexts.begin(), list.worldTexts.end(), shown_.worldTexts.begin(), shown_.worldTexts.end(),
                    SameWorldText))
        dirty_.Add(outputPixels_);
    if (lightChanged) {
        // A flickering light shades some triangles differently and leaves
        // the rest as they were.
        std::swap(shownWorldVertices_, worldVertices_);
        // Has to follow the swap, which set the last built triangles aside as the old side of the
        // comparison; building first would overwrite them.
        BuildWorld(list, projection);
        FindOpaqueCovers(list);
        AddChangedTriangles(shownWorldVertices_, worldVertices_, outputPixels_, covers_, dirty_);
    } else if (worldChanged) {
        // DrawRegion paints from the stored triangles, so they must match the new list. If neither
        // solids, particles nor light changed, those of an earlier frame still hold.
        BuildWorld(list, projection);
    }

    DiffLists<UiItem>(
        shown_.ui, list.ui, [](const UiItem& a, const UiItem& b) { return a == b; },
        [&](size_t i) { dirty_.Add(shownUiBounds_[i]); }, [&](size_t j) { dirty_.Add(uiBounds_[j]); });
}

// Output pixels that plain opaque interface rects cover whole, whatever the
// world beneath them shows: a rounded rect as the cross its corners leave.
void Renderer::FindOpaqueCovers(const DrawList& list) {
    covers_.clear();
    for (const UiItem& item : list.ui) {
        const auto* rect = std::get_if<UiRectDraw>(&item);
        // Pictures, translucent rects and partly filled ones can let the world show through, so
        // they do not count as covers.
        if (!rect || rect->picture || rect->color.a < 1.0f || rect->fill < 1.0f || rect->w <= 0 || rect->h <= 0) continue;
        SDL_Rect clip = canvasPixels_;
        if (rect->clip) {
            const Vec2 a = fit_.CanvasToOutput({rect->clip->x, rect->clip->y});
            const Vec2 b = fit_.CanvasToOutput({rect->clip->x + rect->clip->w, rect->clip->y + rect->clip->h});
            // Rounded inward, unlike the clip used for drawing, so that a partly covered pixel is
            // left out: 10.2 to 20.8 becomes 11 to 20.
            clip = Intersect({static_cast<int>(std::ceil(a.x)), static_cast<int>(std::ceil(a.y)),
                              static_cast<int>(std::floor(b.x)) - static_cast<int>(std::ceil(a.x)),
                              static_cast<int>(std::floor(b.y)) - static_cast<int>(std::ceil(a.y))},
                             clip);
        }
        // Corners cannot take more than half the shorter side, which also keeps the strips below
        // from getting a negative size.
        const float radius = std::min(rect->cornerRadius, std::min(rect->w, rect->h) * 0.5f);
        auto inner = [&](float insetX, float insetY) {
            const Vec2 a = fit_.CanvasToOutput({rect->x + insetX, rect->y + insetY});
            const Vec2 b = fit_.CanvasToOutput({rect->x + rect->w - insetX, rect->y + rect->h - insetY});
            // A pixel in from each edge, clear of the rasteriser's rounding.
            const int x0 = static_cast<int>(std::ceil(a.x)) + 1, y0 = static_cast<int>(std::ceil(a.y)) + 1;
            // A rect from 10.2 to 50.7 claims 12 to 49. Claiming too little costs some repainting;
            // claiming too much could leave a visible change unpainted.
            const int x1 = static_cast<int>(std::floor(b.x)) - 1, y1 = static_cast<int>(std::floor(b.y)) - 1;
            if (SDL_Rect r = Intersect({x0, y0, x1 - x0, y1 - y0}, clip); r.w > 0 && r.h > 0) covers_.push_back(r);
        };
        // A 100 by 40 rect with radius 10 gives an upright strip of 80 by 40 and a lying one of
        // 100 by 20, before the pixel inset. Without a radius the first call already covers the
        // whole rect.
        inner(radius, 0);
        if (radius > 0) inner(0, radius);
    }
}

// A text equal to the one shown at its place, on an output of the same fit,
// keeps its bounds and its texture without asking the text cache.
void Renderer::MeasureUi(const DrawList& list, bool sameFit) {
    // Adds one bounds entry and one texture entry per item, in list order, so both vectors can be
    // indexed like `list.ui`.
    uiBounds_.clear();
    uiTextures_.clear();
    for (size_t i = 0; i < list.ui.size(); ++i) {
        const UiItem& item = list.ui[i];
        // Needs the same fit, because bounds are in output pixels and texts are rendered for the
        // canvas scale; after a resize the old ones would not match.
        if (sameFit && i < shown_.ui.size() && std::holds_alternative<UiTextDraw>(item) && item == shown_.ui[i]) {
            uiBounds_.push_back(shownUiBounds_[i]);
            uiTextures_.push_back(shownUiTextures_[i]);
            // No Get is made for this text while measuring, so the cache is told here that its
            // texture is still in use. The pointer is null for a text with nothing to draw.
            if (shownUiTextures_[i]) texts_.Keep(*shownUiTextures_[i]);
            continue;
        }
        const TextTexture* texture = nullptr;
        // Sets `texture` for a text that can be placed; for a rect it stays null.
        uiBounds_.push_back(BoundsOf(item, texture));
        uiTextures_.push_back(texture);
    }
}

// Output pixels an item can touch, inside its clip; empty when it cannot show.
// `texture` is set to a text's texture.
SDL_Rect Renderer::BoundsOf(const UiItem& item, const TextTexture*& texture) {
    // Must not come out smaller than what DrawUiRect or DrawUiText paints: an item whose bounds
    // miss a region is skipped there, and its old place is repainted only as far as its bounds
    // reach.
    SDL_Rect clip = canvasPixels_;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const std::optional<CanvasRect>* itemClip = nullptr;
    if (const auto* rect = std::get_if<UiRectDraw>(&item)) {
        if (rect->w <= 0 || rect->h <= 0 || rect->color.a <= 0 || rect->fill <= 0) return {};
        const Vec2 a = fit_.CanvasToOutput({rect->x, rect->y});
        const Vec2 b = fit_.CanvasToOutput({rect->x + rect->w, rect->y + rect->h});
        x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        itemClip = &rect->clip;
    } else {
        const auto& text = std::get<UiTextDraw>(item);
        const std::optional<TextPlacement> placed = PlaceText(text);
        if (!placed) return {};
        texture = placed->texture;
        x0 = placed->dst.x, y0 = placed->dst.y, x1 = placed->dst.x + placed->dst.w, y1 = placed->dst.y + placed->dst.h;
        itemClip = &text.clip;
    }
    if (*itemClip) {
        const Vec2 a = fit_.CanvasToOutput({(*itemClip)->x, (*itemClip)->y});
        const Vec2 b = fit_.CanvasToOutput({(*itemClip)->x + (*itemClip)->w, (*itemClip)->y + (*itemClip)->h});
        // Rounds the clip in the same way as UseClip, so measuring and drawing agree on the
        // pixels.
        clip = Intersect({Round(a.x), Round(a.y), Round(b.x) - Round(a.x), Round(b.y) - Round(a.y)}, clip);
    }
    // Two pixels of margin on each side: 10.3 to 20.6 becomes 8 to 23, a width of 15.
    const int left = static_cast<int>(std::floor(x0)) - 2, top = static_cast<int>(std::floor(y0)) - 2;
    return Intersect({left, top, static_cast<int>(std::ceil(x1)) + 2 - left, static_cast<int>(std::ceil(y1)) + 2 - top},
                     clip);
}

// Repaints one rectangle from the clear colour up. `region_` and `currentClip_` have to match the
// clip set in SDL here, since UseClip compares against them to decide whether SDL must be told
// anything.
void Renderer::DrawRegion(const DrawList& list, const WorldProjection& projection, SDL_Rect region) {
    region_ = Intersect(region, outputPixels_);
    if (region_.w <= 0 || region_.h <= 0) return;
    currentClip_ = region_;
    SDL_Color clear = ToSdlColor(list.camera.clear);
    {
        SdlTime timer(sdlSeconds_);
        SDL_RenderSetClipRect(renderer_, &region_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        if (pixels_) {
            // Whatever SDL still holds queued lands underneath first.
            SDL_RenderFlush(renderer_);
            FillOpaqueRect(*pixels_, region_, clear);
        } else {
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
            SDL_RenderFillRect(renderer_, &region_);
        }
    }

    // The whole output needs every triangle, so the measuring and copying below are saved.
    if (SameRect(region_, outputPixels_)) {
        WorldGeometry(worldVertices_.data(), worldVertices_.size());
    } else {
        // Only the triangles that reach into the region, in their order.
        MeasureTriangles();
        // Room for every triangle, kept from frame to frame; written through a pointer.
        if (regionVertices_.size() < worldVertices_.size()) regionVertices_.resize(worldVertices_.size());
        SDL_Vertex* to = regionVertices_.data();
        const float rx0 = static_cast<float>(region_.x), ry0 = static_cast<float>(region_.y);
        const float rx1 = rx0 + static_cast<float>(region_.w), ry1 = ry0 + static_cast<float>(region_.h);
        for (size_t t = 0; t < triangleBounds_.size(); ++t) {
            const TriangleBounds& b = triangleBounds_[t];
            // Boxes that just touch the edge are kept: for a region from 100 to 150, a triangle
            // starting at 150 stays and one starting at 151 is skipped. Whatever sticks out is cut
            // by the clip.
            if (b.x1 < rx0 || b.x0 > rx1 || b.y1 < ry0 || b.y0 > ry1) continue;
            const SDL_Vertex* from = worldVertices_.data() + t * 3;
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to += 3;
        }
        // The count comes from the write pointer, because the vector keeps its largest size and
        // holds stale vertices past that point.
        WorldGeometry(regionVertices_.data(), static_cast<size_t>(to - regionVertices_.data()));
    }
    // WorldGeometry may have left blending off, and the interface triangles rely on it for
    // translucent colours.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawWorldTexts(list, projection);

    uiVertices_.clear();
    for (size_t i = 0; i < list.ui.size(); ++i) {
        // Items are visited in list order, so later ones still paint over earlier ones within the
        // region.
        if (!RectsMeet(uiBounds_[i], region_)) continue;
        const UiItem& item = list.ui[i];
        if (const auto* rect = std::get_if<UiRectDraw>(&item)) DrawUiRect(*rect);
        else DrawUiText(std::get<UiTextDraw>(item));
    }
    // Draws what the last rects collected while this region's clip is still set; left in the
    // vector, those triangles would be lost when the next region clears it.
    FlushUi();
}

// Clearing the boxes marks them as out of date, and MeasureTriangles makes them anew when a
// partial region first asks. Any other change to `worldVertices_` would have to clear them too.
void Renderer::BuildWorld(const DrawList& list, const WorldProjection& projection) {
    world_.Build(list, projection, worldVertices_);
    triangleBounds_.clear();
}

// Each world triangle's box, once for all the regions of a frame.
void Renderer::MeasureTriangles() {
    // Boxes already present belong to the current triangles, so further regions reuse them.
    if (!triangleBounds_.empty() || worldVertices_.size() < 3) return;
    triangleBounds_.resize(worldVertices_.size() / 3);
    for (size_t t = 0; t < triangleBounds_.size(); ++t) {
        const SDL_FPoint a = worldVertices_[t * 3].position, b = worldVertices_[t * 3 + 1].position,
                         c = worldVertices_[t * 3 + 2].position;
        triangleBounds_[t] = {std::min(a.x, std::min(b.x, c.x)), std::min(a.y, std::min(b.y, c.y)),
                              std::max(a.x, std::max(b.x, c.x)), std::max(a.y, std::max(b.y, c.y))};
    }
}

// Runs for each region and leaves it to the clip to cut away what falls outside. Texts are centred
// on their projected point.
void Renderer::DrawWorldTexts(const DrawList& list, const WorldProjection& projection) {
    for (const WorldTextDraw& text : list.worldTexts) {
        if (text.text.empty() || text.size <= 0 || text.color.a <= 0) continue;
        std::optional<ProjectedPoint> p = projection.ProjectWorld(text.position);
        if (!p) continue;
        float pixels = text.size * p->pixelsPerUnit;
        if (pixels < 1) continue;
        int renderedSize = LadderPixelSize(pixels);
        std::string error;
        const TextTexture* t = texts_.Get({text.text, renderedSize, false, 0, TextAlign::Centre}, error);
        if (!t) {
            Fail(error);
            continue;
        }
        // Undoes the ladder's rounding: a text wanted at 20 pixels and rendered at 21 is drawn at
        // 20/21 of its texture's size.
        float scale = pixels / static_cast<float>(renderedSize);
        float w = static_cast<float>(t->width) * scale, h = static_cast<float>(t->height) * scale;
        SDL_FRect dst{p->screen.x - w * 0.5f, p->screen.y - h * 0.5f, w, h};
        SDL_Color c = ToSdlColor(text.color);
        SdlTime timer(sdlSeconds_);
        // SDL keeps these on the texture, which other texts may share through the cache, so they
        // are set before each draw.
        SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t->texture, c.a);
        if (SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst) != 0)
            Fail(std::string("cannot draw world text: ") + SDL_GetError());
    }
}

// Returns false when nothing of the item can show, and the caller must then skip it. Otherwise the
// SDL clip is the item's clip cut to the canvas and to the region being painted.
bool Renderer::UseClip(const std::optional<CanvasRect>& clip) {
    SDL_Rect wanted = canvasPixels_;
    if (clip) {
        Vec2 a = fit_.CanvasToOutput({clip->x, clip->y});
        Vec2 b = fit_.CanvasToOutput({clip->x + clip->w, clip->y + clip->h});
        SDL_Rect pixels{Round(a.x), Round(a.y), Round(b.x) - Round(a.x), Round(b.y) - Round(a.y)};
        if (pixels.w <= 0 || pixels.h <= 0) return false;
        wanted = Intersect(pixels, canvasPixels_);
    }
    wanted = Intersect(wanted, region_);
    // An empty clip rect would switch clipping off in SDL, so skip the item.
    if (wanted.w <= 0 || wanted.h <= 0) return false;
    if (!SameRect(wanted, currentClip_)) {
        // The triangles collected so far belong to the old clip and have to be drawn before it
        // changes.
        FlushUi();
        SdlTime timer(sdlSeconds_);
        SDL_RenderSetClipRect(renderer_, &wanted);
        currentClip_ = wanted;
    }
    return true;
}

// The vertices are dropped even if drawing fails; Geometry has recorded the reason by then.
void Renderer::FlushUi() {
    if (uiVertices_.empty()) return;
    Geometry(uiVertices_.data(), uiVertices_.size());
    uiVertices_.clear();
}

// Only queues the triangles; FlushUi draws them. The fill is cut in canvas units, the same as its
// region, before the points are mapped to output pixels.
void Renderer::EmitUiTriangles(const std::vector<Vec2>& triangles, Color color, const FillRegion& fill) {
    filledTriangles_.clear();
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        AppendFilledPart(triangles[i], triangles[i + 1], triangles[i + 2], fill, filledTriangles_);
    SDL_Color c = ToSdlColor(color);
    for (Vec2 p : filledTriangles_) {
        Vec2 out = fit_.CanvasToOutput(p);
        uiVertices_.push_back(SDL_Vertex{{out.x, out.y}, c, {0, 0}});
    }
}

void Renderer::DrawUiRect(const UiRectDraw& rect) {
    if (rect.w <= 0 || rect.h <= 0 || rect.color.a <= 0 || rect.fill <= 0) return;
    // Has to come before any triangle is queued, as it may flush the queue and move the clip.
    if (!UseClip(rect.clip)) return;
    CanvasRect area{rect.x, rect.y, rect.w, rect.h};
    FillRegion fill{rect.fillMethod, rect.fill, area};
    if (!rect.picture) {
        shapeTriangles_.clear();
        // The scale goes along with the shape, since the area is in canvas units while the output
        // may be larger or smaller.
        AppendRoundedRect(area, rect.cornerRadius, fit_.scale, shapeTriangles_);
        EmitUiTriangles(shapeTriangles_, rect.color, fill);
        return;
    }
    for (const PictureShape& shape : rect.picture->shapes) {
        shapeTriangles_.clear();
        // A bad polygon is reported, but the remaining shapes of the picture are still drawn.
        if (!AppendPictureShape(shape, area, fit_.scale, polygonScratch_, indexScratch_, shapeTriangles_))
            Fail("picture \"" + rect.picture->name + "\" has a polygon that crosses itself or has no area");
        // The rect's colour tints each shape, so a white rect leaves the picture's own colours as
        // they are.
        EmitUiTriangles(shapeTriangles_, MultiplyColors(shape.color, rect.color), fill);
    }
}

// Used for both measuring and drawing, so the two agree on where a text lands. Gives nothing for a
// text that cannot show or whose texture could not be made; the latter counts as a failure.
std::optional<Renderer::TextPlacement> Renderer::PlaceText(const UiTextDraw& text) {
    if (text.text.empty() || text.color.a <= 0 || text.fontSize <= 0) return std::nullopt;
    const float renderSize = text.renderFontSize > 0 ? text.renderFontSize : text.fontSize;
    // With font size 30, render size 20 and a scale of 2, the text is rendered at 40 pixels and
    // `grow` is 1.5, which brings it to the 60 asked for.
    const int pixelSize = std::min(Round(renderSize * fit_.scale), FontLibrary::kMaxPixelSize);
    if (pixelSize < 1) return std::nullopt;
    // Drawn at `pixelSize` and stretched by `grow` to the size asked for.
    const float grow = text.fontSize / renderSize;
    Vec2 topLeft = fit_.CanvasToOutput({text.x, text.y});
    float w = text.w * fit_.scale, h = text.h * fit_.scale;
    // The width is given in the texture's own pixels, before stretching: a box 600 output pixels
    // wide with a `grow` of 1.5 asks for 400.
    TextRequest request{text.text, pixelSize, text.bold, std::max(0, Round(w / grow)), ToTextAlign(text.align)};
    std::string error;
    const TextTexture* t = texts_.Get(request, error);
    if (!t) {
        Fail(error);
        return std::nullopt;
    }
    const float tw = static_cast<float>(t->width) * grow, th = static_cast<float>(t->height) * grow;
    float x = topLeft.x;
    // A text wider than its box gets a negative shift: 120 in a centred box of 100 starts 10
    // pixels to the left and sticks out evenly.
    if (text.align == UiTextDraw::Centre) x += (w - tw) * 0.5f;
    else if (text.align == UiTextDraw::Right) x += w - tw;
    const float y = topLeft.y + (h - th) * 0.5f;
    // An unstretched text is put on whole pixels, so its texture is copied pixel for pixel and
    // stays sharp. A stretched one is resampled anyway and keeps its exact place.
    if (grow == 1.0f) return TextPlacement{t, {static_cast<float>(Round(x)), static_cast<float>(Round(y)), tw, th}};
    return TextPlacement{t, {x, y, tw, th}};
}

void Renderer::DrawUiText(const UiTextDraw& text) {
    if (!UseClip(text.clip)) return;
    const std::optional<TextPlacement> placed = PlaceText(text);
    if (!placed) return;
    // Rects queued earlier in the list must be drawn first, or they would end up on top of this
    // text.
    FlushUi();
    SDL_Color c = ToSdlColor(text.color);
    SdlTime timer(sdlSeconds_);
    SDL_SetTextureColorMod(placed->texture->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(placed->texture->texture, c.a);
    if (SDL_RenderCopyF(renderer_, placed->texture->texture, nullptr, &placed->dst) != 0)
        Fail(std::string("cannot draw text: ") + SDL_GetError());
}

// Writes the current picture to `path`. Errors go to `lastError_` directly and leave `ok_` alone,
// which tells how the last Draw went.
bool Renderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        lastError_ = std::string("cannot read the output size: ") + SDL_GetError();
        return false;
    }
    // This format has to stay in step with the one given to SDL_RenderReadPixels and with the
    // alpha mask in ForceOpaque.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        lastError_ = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool saved = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The kept picture, which the output shows even when this frame was not copied to it.
    const bool fromFrame = frame_ && frameWidth_ == w && frameHeight_ == h;
    if (fromFrame) SDL_SetRenderTarget(renderer_, frame_);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
    // Restored before the result is looked at, so a failed read does not leave later drawing aimed
    // at the texture.
    if (fromFrame) SDL_SetRenderTarget(renderer_, nullptr);
    if (read != 0)
        lastError_ = std::string("cannot read the pixels back: ") + SDL_GetError();
    else if (ForceOpaque(surface); IMG_SavePNG(surface, path.c_str()) != 0)
        lastError_ = "cannot write " + path + ": " + IMG_GetError();
    else
        saved = true;
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace anvil
