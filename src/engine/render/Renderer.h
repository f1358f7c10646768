#pragma once
// Turns a DrawList into pixels on an SDL renderer: the 3D room across the
// whole output, then the interface on top, its canvas fitted into the output
// (CanvasFit). Works with the software renderer.
//
// The picture is kept in a texture between frames, and only the parts of it
// where something differs from the list drawn last are drawn again (the old
// and new places of whatever moved, changed or came and went); the texture
// is then copied to the output. A new output size or camera draws
// everything; a new light draws what it shades differently. An output that
// keeps its pixels from one frame to the next (a window's own surface drawn
// in software) is drawn into directly, with no texture and no copy; when the
// renderer also knows where that output's pixels live, it fills the world's
// opaque triangles into them itself (SoftwareTriangles), pixel for pixel as
// SDL would and several times faster.
#include <SDL2/SDL_render.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/CanvasFit.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/WorldPass.h"

namespace anvil {

inline constexpr Color kLetterboxColor{0.04f, 0.035f, 0.05f, 1.0f};

class Renderer {
public:
    enum class Output { Cleared, Kept };
    // The surface a software renderer's kept output draws into, asked for at
    // each frame (a window's surface changes with its size); null when it is
    // not at hand.
    using OutputPixels = std::function<SDL_Surface*()>;
    // `Output::Cleared`: what is shown is lost at each present (a swap
    // chain); `Output::Kept`: the renderer's output holds what was drawn.
    Renderer(SDL_Renderer* renderer, FontLibrary& fonts, Output output = Output::Cleared, OutputPixels pixels = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the frame without presenting it. The output size is the
    // renderer's in pixels (SDL_GetRendererOutputSize). Returns false when
    // some part could not be drawn (the rest still is); LastError() says why.
    bool Draw(const DrawList& list, int outputWidth, int outputHeight);
    // The next Draw draws everything.
    void Invalidate() { invalidated_ = true; }
    // Output pixels the last Draw drew again; 0 when the frame was unchanged.
    long LastDrawnArea() const { return lastDrawnArea_; }
    // The output pixels the last Draw changed, inside the output; empty
    // when the frame was unchanged and the output was left as it was.
    const std::vector<SDL_Rect>& LastDrawnRects() const { return drawnRects_; }
    // CPU seconds the last Draw spent inside SDL's drawing calls (queuing and
    // flushing to the graphics driver), as against working out what to draw.
    double LastSdlSeconds() const { return sdlSeconds_; }
    // The fit used by the last Draw.
    CanvasFit Fit() const { return fit_; }
    // Writes what the renderer's target holds now.
    bool SavePng(const std::string& path);
    const std::string& LastError() const { return lastError_; }
    size_t CachedTextCount() const { return texts_.Size(); }

private:
    struct TextPlacement {
        const TextTexture* texture = nullptr;
        SDL_FRect dst{};
    };
    bool KeepFrameTexture(int width, int height);
    bool KeepOutput(int width, int height);
    void FindDirtyParts(const DrawList& list, const WorldProjection& projection, bool lightChanged);
    void MeasureUi(const DrawList& list, bool sameFit);
    void FindOpaqueCovers(const DrawList& list);
    SDL_Rect BoundsOf(const UiItem& item, const TextTexture*& texture);
    std::optional<TextPlacement> PlaceText(const UiTextDraw& text);
    void BuildWorld(const DrawList& list, const WorldProjection& projection);
    void MeasureTriangles();
    void DrawRegion(const DrawList& list, const WorldProjection& projection, SDL_Rect region);
    void DrawWorldTexts(const DrawList& list, const WorldProjection& projection);
    void DrawUiRect(const UiRectDraw& rect);
    void DrawUiText(const UiTextDraw& text);
    // Sets the clip for the next item; false when nothing of it can show.
    bool UseClip(const std::optional<CanvasRect>& clip);
    void FlushUi();
    void EmitUiTriangles(const std::vector<Vec2>& triangles, Color color, const FillRegion& fill);
    bool Geometry(const SDL_Vertex* vertices, size_t count);
    void WorldGeometry(const SDL_Vertex* vertices, size_t count);
    void Fail(std::string reason);

    SDL_Renderer* renderer_;
    Output output_;
    OutputPixels findPixels_;
    SDL_Surface* pixels_ = nullptr;  // this frame's, when the world is filled into it here
    TextCache texts_;
    // What the output shows now, and what it was drawn from.
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool invalidated_ = true;
    DrawList shown_;
    std::vector<SDL_Rect> solidBounds_, shownSolidBounds_, uiBounds_, shownUiBounds_;
    std::vector<const TextTexture*> uiTextures_, shownUiTextures_;  // beside the bounds: each text's texture
    SDL_Rect particleBounds_{}, shownParticleBounds_{};
    std::vector<SDL_Rect> covers_;
    DirtyRegion dirty_{12};
    SDL_Rect region_{};  // the part being drawn again
    long lastDrawnArea_ = 0;
    std::vector<SDL_Rect> drawnRects_;
    double sdlSeconds_ = 0;

    WorldPass world_;
    CanvasFit fit_;
    SDL_Rect canvasPixels_{};
    SDL_Rect outputPixels_{};
    SDL_Rect currentClip_{};
    bool ok_ = true;
    std::string lastError_;

    std::vector<SDL_Vertex> worldVertices_, shownWorldVertices_;
    std::vector<SDL_Vertex> uiVertices_;
    std::vector<SDL_Vertex> regionVertices_;  // as large as the world's; a region fills the front
    struct TriangleBounds {
        float x0, y0, x1, y1;
    };
    std::vector<TriangleBounds> triangleBounds_;  // of worldVertices_; empty until a region asks
    std::vector<Vec2> shapeTriangles_;
    std::vector<Vec2> filledTriangles_;
    std::vector<Vec2> polygonScratch_;
    std::vector<int> indexScratch_;
};

}  // namespace anvil
