#include "app/preferences/palette.h"

#include <QPointer>
#include <algorithm>
#include <set>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/pref_rows.h"
#include "app/base/qt_text.h"
#include "app/display/navigation.h"
#include "app/preferences/palette_rank.h"
#include "app/preferences/prefs_dialog.h"
#include "app/tab/location_text.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "store/places.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::tr;

struct PaletteWindow {
  std::vector<PaletteCandidate> candidates;
  std::vector<PaletteEntryText> texts;  // lower-cased once per opening
  std::vector<size_t> shown;            // the candidates of the rows, in row order
  QPointer<ui::RecordListModel<ui::PaletteRow>> rows;
};

PaletteWindow& palette_of(WindowState& w) { return w.state_slots.get<PaletteWindow>(); }
ui::PaletteState* palette_ui(WindowState& w) { return w.globals->palette_state(); }

// A command's keys: its own (" / " between several), then the user's
// window hotkeys for it, joined by ", ".
std::string command_keys(std::string_view shortcut, std::string_view id, const records::Config& config) {
  std::vector<std::string> keys;
  while (!shortcut.empty()) {
    const size_t cut = shortcut.find(" / ");
    keys.emplace_back(shortcut.substr(0, cut));
    shortcut = cut == std::string_view::npos ? std::string_view() : shortcut.substr(cut + 3);
  }
  for (const records::Hotkey& h : config.hotkeys)
    if (h.scope == records::HotkeyScope::Window && h.command == id && !h.keys.empty()) keys.push_back(h.keys);
  std::string out;
  for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + i18n::shown_keys(k);
  return out;
}

std::string hint_text() {
  return std::string(tr("Commands, settings, folders and open tabs. Up and Down move, Enter runs it, Esc closes."));
}

}  // namespace

std::vector<PaletteCandidate> palette_candidates(WindowState& w) {
  std::vector<PaletteCandidate> out;
  // Open tabs.
  for (size_t d = 0; d < w.displays.size(); ++d) {
    const std::string display_name = display_label(w, d);
    for (const TabRef& tab : w.displays[d].tabs) {
      PaletteCandidate c;
      c.target = PaletteTarget::Tab;
      c.tab = tab->id;
      c.display = d;
      c.title = path_title(tab->location, w.places);
      c.kind = std::string(tr("Tab"));
      c.detail = display_name.empty() ? tab->location.text() : display_name + " \u00B7 " + tab->location.text();
      c.extra = tab->location.text();
      out.push_back(std::move(c));
    }
  }
  // Commands, then the user's own.
  const records::Config config = customize_config();
  for (const CommandDef& def : COMMANDS) {
    if (def.id == "palette" || !command_offered(def.id)) continue;
    PaletteCandidate c;
    c.id = std::string(def.id);
    c.title = std::string(tr(def.menu_text));
    c.kind = std::string(tr("Command"));
    c.detail = std::string(tr(def.description));
    c.keys = command_keys(def.shortcut, def.id, config);
    c.extra = def.toolbar_label.empty() ? std::string() : std::string(tr(def.toolbar_label));
    out.push_back(std::move(c));
  }
  for (const records::UserCommand& command : config.commands) {
    PaletteCandidate c;
    c.id = "user:" + command.id;
    c.title = command.label;
    c.kind = std::string(tr("Command"));
    c.detail = command.tooltip;
    c.keys = command_keys("", c.id, config);
    out.push_back(std::move(c));
  }
  // Settings and the pages of Preferences.
  for (const PaletteSetting& s : palette_settings()) {
    PaletteCandidate c;
    c.target = PaletteTarget::Setting;
    c.id = s.label;
    c.title = s.label;
    c.kind = std::string(tr("Setting"));
    c.detail = s.detail;
    c.extra = s.extra;
    out.push_back(std::move(c));
  }
  for (const auto& [page, name] : preference_pages()) {
    PaletteCandidate c;
    c.target = PaletteTarget::Page;
    c.page = page;
    c.title = name;
    c.kind = std::string(tr("Settings"));
    c.detail = std::string(tr("A page of Preferences"));
    c.extra = std::string(tr("preferences options"));
    out.push_back(std::move(c));
  }
  // Favorites, then the recent folders that are none of them.
  std::set<std::string> taken;
  if (auto favorites = store::store_list_favorites(store::ui_store())) {
    for (const store::FavoriteRow& f : *favorites) {
      if (!f.path) continue;
      taken.insert(core::path_key(*f.path));
      PaletteCandidate c;
      c.target = PaletteTarget::Folder;
      c.id = *f.path;
      c.title = f.name;
      c.kind = std::string(tr("Favorite"));
      c.detail = c.extra = *f.path;
      out.push_back(std::move(c));
    }
  }
  wait_for_folder_visits();
  if (auto recent = store::store_recent_folders(store::ui_store(), 30)) {
    for (const std::string& path : *recent) {
      if (!taken.insert(core::path_key(path)).second) continue;
      PaletteCandidate c;
      c.target = PaletteTarget::Folder;
      c.id = path;
      c.title = path_title(path, w.places);
      c.kind = std::string(tr("Folder"));
      c.detail = c.extra = path;
      out.push_back(std::move(c));
    }
  }
  return out;
}

void open_palette(WindowState& w) {
  close_action_menu(w, false);
  PaletteWindow& p = palette_of(w);
  p.candidates = palette_candidates(w);
  p.texts.clear();
  p.texts.reserve(p.candidates.size());
  for (const PaletteCandidate& c : p.candidates) p.texts.push_back(palette_entry_text(c.title, c.extra));
  palette_ui(w)->set_query({});
  palette_query_changed(w, "");
  palette_ui(w)->set_open(true);
}

void palette_query_changed(WindowState& w, const std::string& text) {
  PaletteWindow& p = palette_of(w);
  const PaletteQuery query = palette_query(text);
  p.shown = palette_matches(query, p.texts);
  std::vector<ui::PaletteRow> rows;
  for (size_t i : p.shown) {
    const PaletteCandidate& c = p.candidates[i];
    ui::PaletteRow row;
    row.title = q(c.title);
    row.kind = q(c.kind);
    row.detail = q(c.detail);
    row.keys = q(c.keys);
    rows.push_back(std::move(row));
  }
  // The rows that stay keep their delegates; the rest change in place.
  if (p.rows)
    p.rows->update_rows(std::move(rows), [](const ui::PaletteRow& a, const ui::PaletteRow& b) {
      return a.title == b.title && a.kind == b.kind && a.detail == b.detail;
    });
  ui::PaletteState* ui = palette_ui(w);
  ui->set_selected(0);
  ui->set_message(q(query.empty() ? hint_text()
                                  : i18n::fill_placeholders(tr("Nothing matches “{0}”."),
                                                            {std::string(core::trim_white(text))})));
}

void close_palette(WindowState& w) {
  PaletteWindow& p = palette_of(w);
  p.candidates.clear();
  p.texts.clear();
  p.shown.clear();
  if (p.rows) p.rows->set_rows({});
  palette_ui(w)->set_open(false);
}

void run_palette_row(WindowState& w, int row) {
  PaletteWindow& p = palette_of(w);
  row = std::max(row, 0);
  if (size_t(row) >= p.shown.size()) return;
  const PaletteCandidate c = p.candidates[p.shown[size_t(row)]];
  close_palette(w);
  // The keyboard is back where the palette was opened from before the row
  // runs: a command leaves it where its own key would (a bar it opens takes
  // the typing, a dialog takes the keyboard as it opens).
  ui::request_list_focus(w.face);
  switch (c.target) {
    case PaletteTarget::Command: {
      const double width = w.view ? w.view->width() : 0;
      run_command(w, c.id, std::max(0.0, width / 2 - 120), 96);
      break;
    }
    case PaletteTarget::Setting:
      open_preferences(w);
      if (!c.id.empty()) set_preferences_search(w, c.id);
      break;
    case PaletteTarget::Page:
      open_preferences(w);
      choose_preferences_section(w, int(c.page));
      break;
    case PaletteTarget::Folder:
      if (!w.displays.empty()) open_location(w, w.active_display, c.id, HistoryMode::New);
      break;
    case PaletteTarget::Tab:
      // The tab by its identity: one closed meanwhile runs nothing.
      if (c.display < w.displays.size()) {
        const auto& tabs = w.displays[c.display].tabs;
        for (size_t i = 0; i < tabs.size(); ++i) {
          if (tabs[i]->id != c.tab) continue;
          switch_tab(w, c.display, i);
          activate_display(w, c.display);
          break;
        }
      }
      break;
  }
}

void wire_palette(WindowState& w) {
  PaletteWindow& p = palette_of(w);
  p.rows = new ui::RecordListModel<ui::PaletteRow>(w.face);
  ui::PaletteState* ui = palette_ui(w);
  ui->set_rows(p.rows);
  add_command(w, cmd::kPalette, [](WindowState& window, const CommandCall&) { open_palette(window); });
  on(w, ui, &ui::PaletteState::query_changed,
     [](WindowState& window, const QString& text) { palette_query_changed(window, text.toStdString()); });
  on(w, ui, &ui::PaletteState::run, run_palette_row);
  on(w, ui, &ui::PaletteState::closed, [](WindowState& window) {
    close_palette(window);
    if (!window.displays.empty()) refresh_display(window, window.active_display);
    ui::request_list_focus(window.face);
  });
}

}  // namespace orv::app
