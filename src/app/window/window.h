// Opening, closing and finding main windows: each window gets its own QML
// engine and globals, a top-level window hosting MainWindow.qml (1360 × 840,
// at least 720 × 480), a key in the window list and its displays; closing one
// saves its session and takes it off the list, and the event loop ends with
// the last one.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/window/window_state.h"
#include "core/location.h"
#include "records/session.h"
#include "sys/expected.h"

namespace orv::app {

inline constexpr int kWindowWidth = 1360;
inline constexpr int kWindowHeight = 840;
inline constexpr int kMinWindowWidth = 720;
inline constexpr int kMinWindowHeight = 480;
// From a window's showing to the start of its motion (see open_window).
inline constexpr int kOpeningSettledMs = 1000;
// The window's opening stages: soon after it shows, then idle a moment
// (the window face's opening_stage becomes 1, then 2).
inline constexpr int kOpeningSoonMs = 300;
inline constexpr int kOpeningIdleMs = 1500;

// The wait before a snapshot window takes its picture: 1800 ms, 5000 with a demo.
uint64_t snapshot_delay_ms();
void set_snapshot_delay_ms(uint64_t ms);

// What makes a main window of the bare frame: wires every feature of the
// window in order (the program registers it at start; see window_features.cpp).
using WindowFeatures = std::function<void(WindowState&)>;
void set_window_features(WindowFeatures wire);
const WindowFeatures& window_features();

// Builds, registers and shows a main window: from the session (or a default
// one), on `folder` (and `second_folder`) when given; with `snapshot` it
// writes a PNG of itself to that file after the snapshot delay and ends the
// event loop. The UI's error text when the window can't be made or shown.
sys::Expected<WindowRef, std::string> open_window(const std::optional<records::Session>& session,
                                                  const std::optional<std::string>& folder,
                                                  const std::optional<std::string>& second_folder,
                                                  const std::optional<std::string>& snapshot);

// Runs `then` once the window has handed its next frame to the screen and the
// loop has come back (the frame that shows what just changed), asking for
// that frame; after `longest_ms` when none comes (nothing in the window
// changed), and at once for a window not shown, which draws none.
void after_next_frame(WindowState& window, std::function<void(WindowState&)> then, int longest_ms);
inline constexpr int kNextFrameWaitMs = 100;

// The window's state as a session: displays, tabs, arrangement and place.
// Needs the window's view.
records::Session capture_session(WindowState& window);
// Stores the window's state as the last session (never for a snapshot window).
void save_session(WindowState& window);
// Takes the window off the window list (its folder watchers stop with it).
void unregister_window(WindowState& window);
// Closes this one window as a close request of the desktop does, once the
// caller's event is out: its session is saved, it leaves the list, and the
// event loop ends when it was the last.
void close_window(WindowState& window);
// Unregisters and hides every window, oldest first, and ends the event loop.
void close_all_windows();
// After the event loop: takes every window off the list and releases its UI
// at once, `before` running on each first.
void release_all_windows(const std::function<void(WindowState&)>& before);
// Restores the window when minimised and makes it the active window.
void bring_to_front(WindowState& window);

// The user's home folder, or "C:\" when it can't be told.
std::string home_folder();
// A typed location made regular: a host path ("/home/me", "~/x", a local
// file URL) becomes its Windows path, a local path gets backslashes, and the
// "." and ".." steps of either and of a server address are taken out.
std::string normalize_location(std::string_view text);
// The same text, and whether it is a path of this computer (told from the
// text alone).
struct RegularLocationText {
  std::string text;
  bool system_path = false;
};
RegularLocationText regular_location_text(std::string_view text);
// The location the regular text names, read once (a path of this computer
// with the archive files on the disk).
core::Location normalized_location(std::string_view text);

// The window the user works in: the focused main window, else the one
// opened last; null with none open.
WindowRef target_window();

}  // namespace orv::app
