// The window's notice bar: one notice at a time with a kind, a title, a
// detail and an optional action button; info and success notices hide after
// 8 s, warnings and errors stay. What the action button does is kept as a
// code with the notice, never told from the button's (translated) text.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/base/notices.h"
#include "app/window/window_state.h"

namespace orv::app {

inline constexpr int kNoticeHideMs = 8000;

// Shows a notice, replacing the one shown before (and its action).
void show_notice(WindowState& window, NoticeKind kind, const std::string& title, const std::string& detail,
                 const std::string& action_text = {}, NoticeAction action = NoticeAction::None);
// An info notice whose action opens `link`.
void show_notice_with_link(WindowState& window, const std::string& title, const std::string& detail,
                           const std::string& action_text, const std::string& link);
// A notice whose action runs `run` once with the window.
void show_notice_with_action(WindowState& window, NoticeKind kind, const std::string& title, const std::string& detail,
                             const std::string& action_text, std::function<void(WindowState&)> run);
// The error notice of file addresses a paste or a drop refused (another
// machine's file, a NUL, no whole path); nothing when there are none.
void show_refused_addresses(WindowState& window, const std::vector<std::string>& refused, bool dropped);
void dismiss_notice(WindowState& window);
// Loads the bar's component ahead while nothing waits on it (a job runs whose
// end shows a notice); it stays loaded while the window lives.
void prepare_notice_bar(WindowState& window);
// The action button: hides the bar, then runs the notice's action.
void run_notice_action(WindowState& window);

// Shows the next notice the start-up left; each further one follows when the
// bar closes.
void show_start_notices(WindowState& window);


void wire_notices(WindowState& window);

}  // namespace orv::app
