#pragma once
// Where the reference canvas lands in the output: scaled uniformly to fit and
// centred, with bars filling the rest.
#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

struct CanvasFit {
    float scale = 1;    // output pixels per canvas unit
    float offsetX = 0;  // output position of the canvas's top-left corner
    float offsetY = 0;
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
        fit.offsetX = (w - kCanvasWidth * fit.scale) * 0.5f;
        fit.offsetY = (h - kCanvasHeight * fit.scale) * 0.5f;
        return fit;
    }

    float Width() const { return kCanvasWidth * scale; }
    float Height() const { return kCanvasHeight * scale; }

    Vec2 CanvasToOutput(Vec2 p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
    // Points on the bars map outside 0..720 x 0..1280.
    Vec2 OutputToCanvas(Vec2 p) const {
        if (scale <= 0) return {};
        return {(p.x - offsetX) / scale, (p.y - offsetY) / scale};
    }
};

}  // namespace anvil
