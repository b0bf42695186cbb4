/*
 * Keeps named sets of windows in one stored list and opens them again as windows. The list isn't
 * held in memory between steps: a prompt's callback or a menu action that works on a layout reads
 * it afresh, finds the layout by name, and writes the whole list back when it changes something.
 * Menu rows therefore carry names, not positions, and a layout that has gone meanwhile is passed
 * over. A failed write is shown as a notice when it comes from a menu action, and is returned as
 * text when it comes from a prompt's callback.
 */
#include "app/styles/layouts.h"

#include <QTimer>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/styles/window_styles.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "ui/records_gen.h"

namespace orv::app {
namespace {

constexpr std::string_view kLayoutsKey = "layouts";
constexpr std::string_view kReplaceKey = "layouts.replace";

// Reads status.error(), so it must be called with a status that failed.
std::string save_failed(const SettingStatus& status) {
  return i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {status.error().text()});
}

// Stores the list; a failure shows the store's text.
bool store_layouts(WindowState& w, const std::vector<records::Layout>& layouts) {
  // The list given here replaces the stored one as a whole, so callers pass every layout that is
  // to remain.
  if (auto saved = set_setting_layouts(kLayoutsKey, layouts); !saved) {
    show_notice(w, NoticeKind::Error, save_failed(saved), {});
    return false;
  }
  return true;
}

// The stored layout of that exact name, in the list as read now.
std::optional<size_t> layout_named(const std::vector<records::Layout>& layouts, const std::string& name) {
  // Compares exactly, unlike same_saved_name, because the names looked up here were taken from the
  // stored list: "Work" doesn't find "work". The index holds just for the list passed in, not for
  // one read later.
  for (size_t i = 0; i < layouts.size(); ++i)
    if (layouts[i].name == name) return i;
  return std::nullopt;
}

// The callback keeps its own copy of the old name and reads the list when the user answers, so
// layouts saved or moved while the prompt was open aren't overwritten with an older list.
void prompt_rename_layout(WindowState& w, const std::string& name) {
  WindowPrompt p;
  p.title = i18n::tr("Rename a layout");
  p.label = i18n::tr("Its new name.");
  p.ok_text = i18n::tr("Rename");
  p.text = name;
  open_window_prompt(w, p, [name](WindowState&, const std::string& typed, bool) -> PromptResult {
    std::vector<records::Layout> layouts = stored_layouts();
    if (auto refused = refuse_layout_name(typed, layouts, name)) return refused;
    const auto at = layout_named(layouts, name);
    if (!at) return std::nullopt;  // gone meanwhile
    // Trimmed here as well, since refuse_layout_name trims just its own view of the text. The
    // layout keeps its windows and its place in the list.
    layouts[*at].name = std::string(core::trim_white(typed));
    // Doesn't go through store_layouts, which would show a notice; here the text goes back to the
    // prompt.
    if (auto saved = set_setting_layouts(kLayoutsKey, layouts); !saved) return save_failed(saved);
    return std::nullopt;
  });
}

enum class LayoutEdit { Rename, MoveUp, Delete };

// Rename opens a prompt and stores nothing itself. The other two edits take the layout out of a
// fresh list and write the rest back: with A, B, C stored, moving C to the top gives C, A, B, and
// deleting B gives A, C.
void edit_layout(WindowState& w, LayoutEdit edit, const std::string& name) {
  if (edit == LayoutEdit::Rename) {
    if (layout_named(stored_layouts(), name)) prompt_rename_layout(w, name);
    return;
  }
  std::vector<records::Layout> layouts = stored_layouts();
  const auto at = layout_named(layouts, name);
  if (!at) return;
  // Moved out before the erase, which destroys the element and shifts the later ones down. Delete
  // simply lets the taken layout go.
  records::Layout taken = std::move(layouts[*at]);
  layouts.erase(layouts.begin() + ptrdiff_t(*at));
  if (edit == LayoutEdit::MoveUp) layouts.insert(layouts.begin(), std::move(taken));
  store_layouts(w, layouts);
}

void show_layout_edit_menu(WindowState& w, LayoutEdit edit, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const records::Layout& l : stored_layouts()) {
    const std::string_view pattern = edit == LayoutEdit::Rename   ? i18n::tr("Rename {0}")
                                     : edit == LayoutEdit::MoveUp ? i18n::tr("Move {0} to the top")
                                                                  : i18n::tr("Delete {0}");
    ui::MenuRow r = labelled_row(i18n::fill_placeholders(pattern, {l.name}));
    r.danger = edit == LayoutEdit::Delete;
    rows.push_back(std::move(r));
    // The name is copied into the action because l belongs to a list that lives no longer than
    // this loop, while the action runs when its row is picked.
    actions.push_back([edit, name = l.name](WindowState& win) { edit_layout(win, edit, name); });
  }
  if (!rows.empty())
    show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

}  // namespace

std::vector<records::Layout> stored_layouts() {
  return get_setting_layouts(kLayoutsKey).value_or(std::vector<records::Layout>{});
}

std::optional<std::string> refuse_layout_name(std::string_view typed, const std::vector<records::Layout>& layouts,
                                              const std::optional<std::string>& renamed) {
  // A taken name is refused for a rename but not for a new layout, where prompt_save_layout
  // replaces the windows of the layout that has it. With "Work" and "Home" stored, renaming "Work"
  // to "work " passes and renaming it to "HOME" is refused.
  const std::string_view name = core::trim_white(typed);
  if (name.empty()) return std::string(i18n::tr("Type a name for the layout."));
  if (renamed)
    for (const records::Layout& l : layouts)
      if (l.name != *renamed && same_saved_name(l.name, name))
        return i18n::fill_placeholders(i18n::tr("There's a layout called {0} already."), {std::string(name)});
  return std::nullopt;
}

void open_layout(WindowState& w, const records::Layout& layout) {
  const bool replace = get_setting_bool(kReplaceKey).value_or(false);
  // Taken before the first new window opens; read later, the list would hold the new windows too,
  // and they would be closed with the old ones.
  const std::vector<WindowRef> before = all_windows();
  size_t opened = 0;
  for (const records::Session& session : layout.windows) {
    auto made = open_window(session, std::nullopt, std::nullopt, std::nullopt);
    if (!made) {
      show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr("Couldn't open the layout {0}"), {layout.name}),
                  made.error());
      // A window that fails doesn't stop the others: with three sessions and the second failing,
      // opened ends at 2 and the layout counts as opened.
      continue;
    }
    ++opened;
  }
  // Without this test, a layout that has no windows, or none that could open, would close the
  // user's windows and put nothing in their place.
  if (opened == 0 || !replace) return;
  // Closed as a close request closes them, once the caller's answer is out.
  for (const WindowRef& win : before) close_window(*win);
}

bool open_layout_by_name(WindowState& w, std::string_view name) {
  for (const records::Layout& l : stored_layouts())
    if (same_saved_name(l.name, name)) {
      // True means that a layout of the name was found, even if some of its windows couldn't open;
      // open_layout reports those itself.
      open_layout(w, l);
      return true;
    }
  return false;
}

// The windows are captured when the name is accepted, not when the prompt opens, so changes made
// in between are part of the layout.
void prompt_save_layout(WindowState& w, bool all) {
  WindowPrompt p;
  p.title = i18n::tr("Save a layout");
  p.label = all ? i18n::tr("A name for the layout of all the windows open now.")
                : i18n::tr("A name for the layout of this window: its displays, tabs and place on the screen.");
  p.ok_text = i18n::tr("Save it");
  open_window_prompt(w, p, [all](WindowState& win, const std::string& typed, bool) -> PromptResult {
    std::vector<records::Layout> layouts = stored_layouts();
    if (auto refused = refuse_layout_name(typed, layouts, std::nullopt)) return refused;
    const std::string name(core::trim_white(typed));
    std::vector<records::Session> windows;
    if (all) {
      // Windows whose view is null are left out, so the layout can hold fewer sessions than there
      // are windows.
      for (const WindowRef& other : all_windows())
        if (other->view) windows.push_back(capture_session(*other));
    } else {
      windows.push_back(capture_session(win));
    }
    // A layout with the same name under the loose rule gets the new windows but keeps its place
    // and its stored spelling. With "Work" stored, typing "work" updates "Work" and adds no second
    // entry; a new name goes to the end.
    auto same = std::find_if(layouts.begin(), layouts.end(),
                             [&](const records::Layout& l) { return same_saved_name(l.name, name); });
    if (same != layouts.end())
      same->windows = std::move(windows);
    else
      layouts.push_back(records::Layout{name, std::move(windows)});
    if (auto saved = set_setting_layouts(kLayoutsKey, layouts); !saved) return save_failed(saved);
    show_notice(win, NoticeKind::Success, i18n::fill_placeholders(i18n::tr("Saved the layout {0}"), {name}),
                std::string(i18n::tr("Open it from the Layouts menu.")));
    return std::nullopt;
  });
}

// Rows and actions are matched by position, so each row pushed needs its action, an empty one for
// separators and the disabled row. A missing push would shift the later actions onto the wrong
// rows.
void show_layouts_menu(WindowState& w, double x, double y) {
  const std::vector<records::Layout> layouts = stored_layouts();
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const records::Layout& l : layouts) {
    rows.push_back(labelled_row(l.name));
    // Looks the layout up again when picked, so it opens with the windows stored by then, and
    // nothing happens if it was deleted or renamed.
    actions.push_back([name = l.name](WindowState& win) {
      const std::vector<records::Layout> now = stored_layouts();
      if (auto at = layout_named(now, name)) open_layout(win, now[*at]);
    });
  }
  if (layouts.empty()) {
    rows.push_back(labelled_row(i18n::tr("No layouts saved yet")));
    rows.back().disabled = true;
    actions.emplace_back();
  }
  rows.push_back(separator_menu_row());
  actions.emplace_back();
  rows.push_back(labelled_row(i18n::tr("Save this window as a layout…")));
  actions.push_back([](WindowState& win) { prompt_save_layout(win, false); });
  if (all_windows().size() >= 2) {
    rows.push_back(labelled_row(i18n::tr("Save all the windows as a layout…")));
    actions.push_back([](WindowState& win) { prompt_save_layout(win, true); });
  }
  ui::MenuRow replace = labelled_row(i18n::tr("Opening a layout closes the windows open now"));
  // Read once for both the tick and the action, so picking the row stores the opposite of what the
  // menu showed, even if the setting changed while it was open.
  const bool replacing = get_setting_bool(kReplaceKey).value_or(false);
  replace.checked = replacing;
  rows.push_back(std::move(replace));
  actions.push_back([replacing](WindowState& win) {
    if (auto saved = set_setting_bool(kReplaceKey, !replacing); !saved)
      show_notice(win, NoticeKind::Error, save_failed(saved), {});
  });
  if (!layouts.empty()) {
    // These rows need a layout to work on, hence the test above. Each opens a second menu at the
    // same point, with one row per layout.
    for (const auto& [text, edit] : {std::pair{ORV_N("Rename a layout…"), LayoutEdit::Rename},
                                     std::pair{ORV_N("Move a layout to the top…"), LayoutEdit::MoveUp},
                                     std::pair{ORV_N("Delete a layout…"), LayoutEdit::Delete}}) {
      ui::MenuRow r = labelled_row(i18n::tr(text));
      r.submenu = true;
      rows.push_back(std::move(r));
      actions.push_back([edit, x, y](WindowState& win) { show_layout_edit_menu(win, edit, x, y); });
    }
  }
  rows.push_back(separator_menu_row());
  actions.emplace_back();
  rows.push_back(labelled_row(i18n::tr("Open with this window from now on")));
  actions.push_back([](WindowState& win) {
    // Captures the window as it is when the row is picked. The early return keeps the success
    // notice from following a failed save.
    if (auto saved = save_default_window(capture_session(win)); !saved) {
      show_notice(win, NoticeKind::Error, save_failed(saved), {});
      return;
    }
    show_notice(win, NoticeKind::Success, std::string(i18n::tr("Orvanel opens with this window from now on")),
                std::string(i18n::tr("Its displays, tabs, folders and place on the screen.")));
  });
  // Offered when a default window is stored, as there is nothing to forget otherwise; saving
  // std::nullopt clears it.
  if (get_setting_session("window.default")) {
    rows.push_back(labelled_row(i18n::tr("Open as last closed again")));
    actions.push_back([](WindowState& win) {
      if (auto saved = save_default_window(std::nullopt); !saved) {
        show_notice(win, NoticeKind::Error, save_failed(saved), {});
        return;
      }
      show_notice(win, NoticeKind::Info, std::string(i18n::tr("Orvanel opens as it was last closed")),
                  std::string(i18n::tr("The default window is forgotten.")));
    });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

void wire_layouts(WindowState& w) {
  add_command(w, cmd::kLayouts, [](WindowState& win, const CommandCall& call) { show_layouts_menu(win, call.x, call.y); });
  add_demo_scene("layouts-menu", [](WindowState& win) { show_layouts_menu(win, 240, 120); });
}

}  // namespace orv::app
