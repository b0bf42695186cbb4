// "Start here": at the first start of a new database the window asks for
// the simple setup (one folder, the short main toolbar) or the two-folder one
// (two folders, the full toolbar); the command `welcome` asks again.
#pragma once
#include <optional>

#include "app/window/window_state.h"
#include "records/customize.h"

namespace orv::app {

// 1 when the main toolbar is the simple one and one display shows, 2 when
// it is the full default with two displays, 0 otherwise (also without a
// main toolbar).
int current_start_choice(const std::optional<records::Toolbar>& main_toolbar, size_t displays);

// At start: the page for a new database (no last session, `start.asked`
// unset, no ORVANEL_SKIP_START); a database with a last session only
// records `start.asked`.
void maybe_show_start_page(WindowState& window, bool had_last_session);
void open_start_page(WindowState& window);
// The page's answer: 0 close, 1 simple, 2 two folders.
void apply_start_choice(WindowState& window, int choice);

void wire_start_page(WindowState& window);

}  // namespace orv::app
