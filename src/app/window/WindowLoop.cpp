/*
 * Carries one frame of the windowed game from SDL's events to the picture on screen. PumpEvents
 * feeds input to the engine and acts on window signals, RunFrame advances the scene, Draw gathers
 * it into a kept list and submits it, and Present shows the result and counts the frame. The steps
 * share the window, the engine, the event pump and the phase costs. Draw and Present remember
 * their last error, so a lasting failure does not fill the log.
 */
#include "app/window/WindowLoop.h"

#include <SDL2/SDL.h>

#include "app/offscreen/OffscreenCanvas.h"
#include "app/window/FrameRate.h"
#include "engine/store/PreferenceStore.h"

namespace anvil::app {

namespace {
void UseDisplayRefreshRate(const Window& window, anvil::Engine& engine) {
    // A rate of zero or less leaves the scene's earlier value standing.
    if (int rate = window.DisplayRefreshRate(); rate > 0) engine.GetScene().GetTime().displayRefreshRate = rate;
}
}  // namespace

WindowLoop::WindowLoop(Window& window, anvil::Engine& engine)
    : onVisibility(ReportVisibility(engine)), window_(window), engine_(engine) {
    UseDisplayRefreshRate(window_, engine_);
}

PointerSpace WindowLoop::Pointers() const {
    PointerSpace space;
    if (drawnOnce_) {
        space.fit = window_.Draws().Fit();
    } else {
        // No frame has set a fit yet, so it is worked out from the present output size.
        int width = 0, height = 0;
        window_.OutputSize(width, height);
        space.fit = anvil::CanvasFit::For(width, height);
    }
    space.pixelsPerPoint = window_.PixelsPerPoint();
    return space;
}

bool WindowLoop::PumpEvents() {
    // Taken once for the whole batch: the waiting events were aimed at the frame last drawn, even
    // if one of them toggles fullscreen.
    const PointerSpace space = Pointers();
    const bool wasHidden = pump_.Hidden();
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Set again for each event, since Handle may have switched fullscreen on the one before.
        pump_.escapeLeavesFullscreen = window_.Fullscreen();
        WindowSignals signals = pump_.Translate(event, space, engine_.GetInput());
        // Quitting does not break the loop; the remaining events are still handled.
        if (signals.quit) keepRunning = false;
        Handle(signals);
    }
    // Only the state after all waiting events counts: X11 hides and shows a
    // window once while mapping it.
    if (pump_.Hidden() != wasHidden && onVisibility) onVisibility(!pump_.Hidden());
    return keepRunning;
}

void WindowLoop::Present() {
    std::string error;
    {
        PhaseTimer timer(costs_, FramePhase::Present);
        window_.Present(window_.Draws().LastDrawnRects(), error);
    }
    costs_.CountFrame();
    // An empty error also replaces the remembered one, so a failure that goes away and returns is
    // logged again.
    if (error != reportedPresentError_) {
        if (!error.empty()) engine_.GetLog().Write("The frame could not be shown: " + error);
        reportedPresentError_ = error;
    }
}

void WindowLoop::Handle(const WindowSignals& signals) {
    // What the window showed may be gone.
    if (signals.exposed) window_.Draws().Invalidate();
    if (signals.toggleFullscreen) window_.ToggleFullscreen();
    // The check keeps a request to leave from turning a plain window fullscreen.
    if (signals.leaveFullscreen && window_.Fullscreen()) window_.ToggleFullscreen();
    if (signals.displayChanged) UseDisplayRefreshRate(window_, engine_);
}

void WindowLoop::RunFrame(float dt) {
    anvil::Screen& screen = engine_.GetScene().GetScreen();
    window_.OutputSize(screen.width, screen.height);
    PhaseTimer timer(costs_, FramePhase::Update);
    engine_.Frame(dt);
}

int WindowLoop::FrameRate() {
    const anvil::PreferenceStore& store = engine_.Store();
    const std::optional<FrameRateChoice> stored = StoredFrameRate(store);
    // A key that is present without a usable choice means a bad value; the flag keeps the line
    // from being logged at each call.
    if (!stored && store.HasKey(kFrameRateKey) && !reportedBadFrameRate_) {
        engine_.GetLog().Write("The stored frame rate is not 30, 60 or 0 (the display's rate); using the game's own.");
        reportedBadFrameRate_ = true;
    }
    const anvil::Time& time = engine_.GetScene().GetTime();
    return PacedFrameRate(stored, time.targetFrameRate, time.displayRefreshRate, pump_.Focused());
}

// Given a null pointer, SDL leaves the event in the queue, so the next PumpEvents still gets it.
void WindowLoop::WaitForEvent(int timeoutMilliseconds) { SDL_WaitEventTimeout(nullptr, timeoutMilliseconds); }

bool WindowLoop::Draw() {
    int width = 0, height = 0;
    window_.OutputSize(width, height);
    {
        PhaseTimer timer(costs_, FramePhase::Gather);
        GatherFrame(engine_.GetScene(), anvil::Screen{width, height}.Aspect(), list_);
    }
    bool drawn = false;
    {
        PhaseTimer timer(costs_, FramePhase::Submit);
        drawn = window_.Draws().Draw(list_, width, height);
    }
    // What SDL and the driver took of that is theirs, not the game's.
    const double sdl = window_.Draws().LastSdlSeconds();
    // The Submit timer covered the whole Draw call. Moving SDL's share keeps the sum: 5 ms with 3
    // ms in SDL becomes 2 ms Submit and 3 ms Render.
    costs_.Add(FramePhase::Submit, -sdl);
    costs_.Add(FramePhase::Render, sdl);
    // Set even when part of the frame failed; from here on Pointers takes the fit from the
    // window's draws.
    drawnOnce_ = true;
    const std::string error = drawn ? std::string() : window_.Draws().LastError();
    if (error != reportedDrawError_) {
        if (!error.empty()) engine_.GetLog().Write("Part of the frame could not be drawn: " + error);
        reportedDrawError_ = error;
    }
    return drawn;
}

bool WindowLoop::SaveScreenshot(const std::string& path, std::string& error) {
    if (window_.Draws().SavePng(path)) return true;
    error = window_.Draws().LastError();
    return false;
}

}  // namespace anvil::app
