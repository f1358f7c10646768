#pragma once
// Where the interface canvas lands in the output. The reference canvas
// (720 x 1280) is scaled uniformly so that all of it fits. An output taller
// than the reference makes the canvas taller, so the interface reaches both
// edges; an output wider than it keeps the canvas 720 wide and centred, with
// the room showing on either side. The world view always fills the output.
#include <algorithm>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

struct CanvasFit {
    float scale = 1;    // output pixels per canvas unit
    float offsetX = 0;  // output position of the canvas's top-left corner
    float offsetY = 0;
    float canvasHeight = kCanvasHeight;  // in canvas units: 1280 or more
    int outputWidth = static_cast<int>(kCanvasWidth);
    int outputHeight = static_cast<int>(kCanvasHeight);

    static CanvasFit For(int outputWidth, int outputHeight) {
        CanvasFit fit;
        fit.outputWidth = outputWidth;
        fit.outputHeight = outputHeight;
        if (outputWidth <= 0 || outputHeight <= 0) {
            fit.scale = 0;
            return fit;
        }
        float w = static_cast<float>(outputWidth);
        float h = static_cast<float>(outputHeight);
        fit.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
        fit.canvasHeight = std::max(kCanvasHeight, h / fit.scale);
        fit.offsetX = (w - kCanvasWidth * fit.scale) * 0.5f;
        fit.offsetY = (h - fit.canvasHeight * fit.scale) * 0.5f;
        return fit;
    }

    float Width() const { return kCanvasWidth * scale; }
    float Height() const { return canvasHeight * scale; }
    Vec2 CanvasSize() const { return {kCanvasWidth, canvasHeight}; }

    Vec2 CanvasToOutput(Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
    // Points beside the canvas map outside 0..720 across.
    Vec2 OutputToCanvas(Vec2 p) const {
        if (scale <= 0) return {};
        return {(p.x - offsetX) / scale, (p.y - offsetY) / scale};
    }
};

}  // namespace anvil
