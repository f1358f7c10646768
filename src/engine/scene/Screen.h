#pragma once
// The output the scene is shown on, in pixels: the window's drawable area, or
// the image a headless run draws. Its owner sets it before each frame; the
// interface canvas and the camera fitting read it.
namespace anvil {

struct Screen {
    int width = 720;
    int height = 1280;

    // Width / height; the reference portrait shape for a size of 0.
    float Aspect() const {
        if (width <= 0 || height <= 0) return 720.0f / 1280.0f;
        return static_cast<float>(width) / static_cast<float>(height);
    }
};

}  // namespace anvil
