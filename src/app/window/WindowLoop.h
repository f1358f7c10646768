#pragma once
// One frame of the windowed game, in parts the run loop strings together:
// take the window's events, run the engine, draw, present. Tests drive the
// parts directly with events they push.
#include <string>

#include "app/window/EventPump.h"
#include "app/window/FrameCosts.h"
#include "app/window/Visibility.h"
#include "app/window/Window.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"

namespace anvil::app {

class WindowLoop {
public:
    // Sets the scene's display refresh rate from the window's display.
    WindowLoop(Window& window, anvil::Engine& engine);

    // Called when the window is hidden or shown again; tells the social
    // service (ReportVisibility) unless replaced.
    VisibilityCallback onVisibility;

    // Handles every waiting event; false once the player asked to quit.
    bool PumpEvents();
    // While hidden nothing is drawn and the loop waits for events.
    bool Hidden() const { return pump_.Hidden(); }
    // Sleeps until an event is waiting (left in the queue) or the time is up.
    void WaitForEvent(int timeoutMilliseconds);

    // Tells the scene the window's present size, then runs one frame.
    void RunFrame(float dt);
    // Draws the scene into the window's renderer without presenting it.
    // False when part of it could not be drawn; the reason goes to the log
    // once each time it changes.
    bool Draw();
    // Writes what the last Draw put in the window. Call it before Present.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Shows what the last Draw changed, if anything.
    void Present();
    // The main thread's CPU time per phase over the frames presented so far.
    const FrameCosts& Costs() const { return costs_; }

    // Frames a second the loop should run at now: the stored choice, else the
    // game's target, else the display's rate; a low rate while unfocused.
    int FrameRate();

    // How a pointer at a window position maps onto the canvas now: the fit
    // of the frame last drawn, which is what the player sees.
    PointerSpace Pointers() const;

private:
    void Handle(const WindowSignals& signals);

    Window& window_;
    anvil::Engine& engine_;
    EventPump pump_;
    anvil::DrawList list_;
    FrameCosts costs_;
    bool drawnOnce_ = false;
    bool reportedBadFrameRate_ = false;
    std::string reportedDrawError_;
    std::string reportedPresentError_;
};

}  // namespace anvil::app
