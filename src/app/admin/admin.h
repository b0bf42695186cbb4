// The administrator period: the red banner of every window of an elevated
// program with the time left, the 5-second timer that goes back to the user's
// own rights when the time is up, "Back to normal now", and "Run as
// administrator" with its periods.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "sys/elevation.h"

namespace orv::app {

// The banner's text: without a time limit the plain sentence; else the
// started minutes left ("{0} minutes" from 2 on, "less than a minute" below).
std::string admin_banner_text(std::optional<int64_t> remaining_ms);

// What the period's restarts do; replaced by tests.
struct AdminRestartSteps {
  // A file job runs or waits in some window.
  std::function<bool()> busy;
  // Saves the session of every window.
  std::function<void()> save_sessions;
  // Starts the program as the user who asked for the rights: the reason when it couldn't.
  std::function<std::optional<std::string>(const std::vector<std::string>& args)> start_as_user;
  // Starts the program with administrator rights after the user's consent.
  std::function<sys::AdminStart(const std::vector<std::string>& args)> start_as_admin;
  // Ends the run: every window unregistered and hidden, the loop told to end.
  std::function<void()> close_all;
};

// An elevated program starts the period: a deadline `minutes` from now when
// given and above 0, else none; the banner shows in every window and the
// 5-second timer runs. An unelevated program: nothing.
void start_admin_timer(std::optional<uint32_t> minutes);
// The timer's tick: past the deadline it goes back to the user's rights
// (waiting while a file job runs), else it refreshes every window's banner.
void admin_tick();

void show_admin_banner(WindowState& w, std::optional<int64_t> remaining_ms);
// Back to the user's own rights: refused while a file job runs (with a
// notice when `asked_by` is the window whose button asked), else every
// session saved, the program started as the user and this run ended. True
// when the copy started.
bool restart_as_user(WindowState* asked_by);
// Starts the program again with administrator rights for `minutes` (0: until
// closed) after saving every session; a cancelled prompt changes nothing.
void restart_as_admin(WindowState& w, uint32_t minutes);
// "For 5 minutes", "For 15 minutes", "For an hour", "Until I close it".
void show_admin_duration_menu(WindowState& w, double x, double y);

void wire_admin(WindowState& w);

}  // namespace orv::app
