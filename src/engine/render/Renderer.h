#pragma once
// Turns a DrawList into pixels on an SDL renderer: the 3D room across the
// whole output, then the interface on top, its canvas fitted into the output
// (CanvasFit). Works with the software renderer.
#include <SDL2/SDL_render.h>

#include <string>
#include <vector>

#include "engine/render/CanvasFit.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/WorldPass.h"

namespace anvil {

// What an output too small to hold any canvas shows.
inline constexpr Color kLetterboxColor{0.04f, 0.035f, 0.05f, 1.0f};

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, FontLibrary& fonts);

    // Draws the frame without presenting it. The output size is the
    // renderer's in pixels (SDL_GetRendererOutputSize). Returns false when
    // some part could not be drawn (the rest still is); LastError() says why.
    bool Draw(const DrawList& list, int outputWidth, int outputHeight);
    // The fit used by the last Draw.
    CanvasFit Fit() const { return fit_; }
    // Writes what the renderer's target holds now.
    bool SavePng(const std::string& path);
    const std::string& LastError() const { return lastError_; }
    size_t CachedTextCount() const { return texts_.Size(); }

private:
    // Clears the whole output to the camera's colour and draws the world over it.
    void DrawWorld(const DrawList& list, int outputWidth, int outputHeight);
    void DrawWorldTexts(const DrawList& list, const WorldProjection& projection);
    void DrawUiRect(const UiRectDraw& rect);
    void DrawUiText(const UiTextDraw& text);
    // Sets the clip for the next item; false when nothing of it can show.
    bool UseClip(const std::optional<CanvasRect>& clip);
    void FlushUi();
    void EmitUiTriangles(const std::vector<Vec2>& triangles, Color color, const FillRegion& fill);
    bool Geometry(const std::vector<SDL_Vertex>& vertices);
    void Fail(std::string reason);

    SDL_Renderer* renderer_;
    TextCache texts_;
    WorldPass world_;
    CanvasFit fit_;
    SDL_Rect canvasPixels_{};
    SDL_Rect currentClip_{};
    bool ok_ = true;
    std::string lastError_;

    std::vector<SDL_Vertex> worldVertices_;
    std::vector<SDL_Vertex> uiVertices_;
    std::vector<Vec2> shapeTriangles_;
    std::vector<Vec2> filledTriangles_;
    std::vector<Vec2> polygonScratch_;
    std::vector<int> indexScratch_;
};

}  // namespace anvil
