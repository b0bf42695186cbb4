// Pictures of the program: the snapshot a window takes of itself (--snapshot)
// and the demonstration scenes it is put into first (--demo).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "app/window/window_state.h"

namespace orv::app {

// Writes a PNG of the window's rendering to `path` and ends the event loop,
// also when the window is gone or the picture fails (one line on standard
// error: "snapshot failed: ..." or "snapshot not saved: ...").
void take_snapshot(const WindowWeak& window, const std::string& path);

// Runs the scene `name` in the window 300 ms from now.
void schedule_demo(const WindowWeak& window, const std::string& name);
// The scene's step: waits (300 ms at a time) until the active tab shows its
// listing, then runs the scene of that name, then refreshes the display.
void run_demo_step(const WindowWeak& window, const std::string& name);

// A scene of --demo, added by the feature it shows.
using DemoScene = std::function<void(WindowState&)>;
void add_demo_scene(std::string_view name, DemoScene scene);
// Whether a scene is still at work (a comparison, a search): the snapshot
// waits for it, a minute at most, so that a slow machine pictures the scene
// finished rather than half way.
using DemoBusy = std::function<bool(WindowState&)>;
void add_demo_wait(std::string_view name, DemoBusy busy);

}  // namespace orv::app
