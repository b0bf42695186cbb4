// The tip of the day (at most one a day at start, and on demand) and the
// program menu (New, Settings, About).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/window/window_state.h"
#include "store/remote.h"

namespace orv::app {

// A tip's text as shown, in the user's language.
std::string shown_tip_text(const store::Tip& tip);

// The local day of a time as "YYYY-MM-DD".
std::string tip_day_text(int64_t ms);

// The start's tip: none with ORVANEL_SKIP_TIPS or "tips.show" off, or when one
// was due today already; the first start of all only marks the day. A tip
// waits behind the notices the start left, so that none of them is replaced.
void maybe_show_tip(WindowState& w, bool first_start);
// Shows a tip now, whatever "tips.show" says (the command "tip").
void show_tip(WindowState& w);

// The program menu at (x, y): "New", a separator, "Settings", "About Orvanel".
void show_program_menu(WindowState& w, double x, double y);

void wire_tips(WindowState& w);

}  // namespace orv::app
