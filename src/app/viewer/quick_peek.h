// The quick peek: Space shows the item in focus large over the window, and
// while it is open Page Up and Page Down step through the files, the arrows
// scroll a picture or a text, "+" and "-" zoom a picture, and Escape closes.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

inline constexpr double kPeekZoomStep = 1.25;
inline constexpr double kPeekZoomMax = 16.0;

// The zoom after one "+" (in) or "-": a result within 0.01 of 1 is 1, else
// it is held to 1…16.
double peek_zoom_step(double zoom, bool in);

// The row Page Down (forward) or Page Up goes to from `focus` among rows that
// are folders or not: the next file in a circle, folders skipped; in a list
// of folders only the next row; none for an empty list.
std::optional<size_t> next_file_index(const std::vector<bool>& folders, std::optional<size_t> focus, bool forward);

// Space and the command "peek": closes the open peek, else opens it.
void quick_peek(WindowState& window);

// The keys of the open peek (none with Ctrl or Alt); true when taken.
bool quick_peek_key(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt);

// The command "peek", the backdrop's click, the peek's keys (before the
// list's own) and its demonstration scene.
void wire_quick_peek(WindowState& window);

}  // namespace orv::app
