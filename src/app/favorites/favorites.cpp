/*
 * Each window keeps a copy of the stored favourites, and clicks on the bar are resolved against
 * that copy by position. Changes are written to the store first; then
 * `reload_favorites_everywhere` reads it once and hands the rows to each window with a face, so
 * the bars follow together. The add dialog works on one pending favourite per window, from
 * `open_add_favorite` until it is confirmed or cancelled. The drives bar is separate: it is
 * rebuilt from the window's places when the drives or icons listener fires.
 */
#include "app/favorites/favorites.h"

#include <QObject>
#include <QQuickView>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/drives.h"
#include "app/base/test_hooks.h"
#include "sys/host_names.h"
#include "app/base/qt_text.h"
#include "app/display/navigation.h"
#include "app/display/pictures.h"
#include "app/display/window_keys.h"
#include "app/favorites/favorite_lists.h"
#include "app/tab/location_kinds.h"
#include "app/tab/location_text.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "store/store.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The bar's buttons: a change that adds or removes a run of rows (a new
// favourite goes last) reaches the view as that change, so the other
// buttons stay as they are; anything else replaces the rows.
class FavoriteBarModel : public ui::RecordListModel<ui::FavoriteBarEntry> {
 public:
  using RecordListModel::RecordListModel;

  // Finds the common run at the front and the common run at the back; what lies between is the
  // change. From A, B, C to A, C, head is 1 and tail is 1, so row 1 is removed and A and C keep
  // their buttons.
  void update(std::vector<ui::FavoriteBarEntry> rows) {
    std::vector<ui::FavoriteBarEntry>& now = mutable_rows();
    // Only what a button shows counts. A favourite whose path or id alone changed leaves the rows
    // as they are, and a click still finds the new one, since clicks look in the window's list by
    // position.
    auto same = [](const ui::FavoriteBarEntry& a, const ui::FavoriteBarEntry& b) {
      return a.name == b.name && a.is_branch == b.is_branch;
    };
    size_t head = 0;
    while (head < now.size() && head < rows.size() && same(now[head], rows[head])) ++head;
    size_t tail = 0;
    // Both bounds subtract head so the two runs can't overlap when names repeat. From A, A to A,
    // A, A, head is 2, which leaves no old row for tail; without the bound, tail would count the
    // same rows again.
    while (tail < now.size() - head && tail < rows.size() - head &&
           same(now[now.size() - 1 - tail], rows[rows.size() - 1 - tail]))
      ++tail;
    if (head + tail == now.size() && head + tail == rows.size()) return;
    if (head + tail == now.size()) {  // rows added between head and tail
      // Model rows are inclusive at both ends, hence the - 1. From A, B to A, B, C, head is 2 and
      // tail 0, so first and last are both 2. Qt's models need the begin call before the list
      // changes and the end call after it.
      const int first = int(head), last = int(rows.size() - tail) - 1;
      beginInsertRows({}, first, last);
      now.insert(now.begin() + std::ptrdiff_t(head), rows.begin() + std::ptrdiff_t(head),
                 rows.begin() + std::ptrdiff_t(rows.size() - tail));
      endInsertRows();
      emit countChanged();
    } else if (head + tail == rows.size()) {  // rows removed
      const int first = int(head), last = int(now.size() - tail) - 1;
      beginRemoveRows({}, first, last);
      now.erase(now.begin() + std::ptrdiff_t(head), now.begin() + std::ptrdiff_t(now.size() - tail));
      endRemoveRows();
      emit countChanged();
    } else {
      set_rows(std::move(rows));
    }
  }
};

// One per window, kept in its state slots. The two models are made at the first fill and reused
// after that, so later fills change rows and not the model objects.
struct FavoritesWindow {
  std::vector<store::FavoriteRow> favorites;
  // Set while the add dialog has something to save; the place menu and the Add button do nothing
  // without it.
  std::optional<NewFavorite> pending;
  FavoriteBarModel* bar = nullptr;
  ui::RecordListModel<ui::DriveBarRow>* drives = nullptr;
  std::vector<std::string> drive_paths;  // what each drive button opens
};

FavoritesWindow& of(WindowState& w) { return w.state_slots.get<FavoritesWindow>(); }

std::string tr(const char* text) { return std::string(i18n::tr(text)); }

ui::MenuRow menu_row(const std::string& label, bool disabled = false) {
  ui::MenuRow r;
  r.label = q(label);
  r.disabled = disabled;
  return r;
}

ui::MenuRow separator() {
  ui::MenuRow r;
  r.separator = true;
  return r;
}

void show_error(WindowState& w, const char* what, const store::StoreError& error) {
  show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr(what), {error.text()}), {});
}

void focus_list(WindowState& w) {
  if (w.displays.empty()) return;
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

// Looks the branch up in the window's copy, so a branch just stored has a name here only after a
// reload; an unknown id gives an empty text.
std::string place_label(WindowState& w, const std::optional<std::string>& parent) {
  if (!parent) return tr(ORV_N("Favorites bar"));
  const auto branch = favorite_by_id(of(w).favorites, *parent);
  return branch ? branch->name : std::string();
}

// The scenes "favorites" (twelve favourites, one of them a branch, and the
// search box open) and "favorites-narrow" (the same in a 720-px window).
void add_favorites_demo_scenes() {
  static bool added = false;
  if (added) return;
  added = true;
  auto fill = [](WindowState& w) {
    const std::string here = display_active_tab(w, w.active_display)->location.text();
    for (int i = 0; i < 12; ++i)
      (void)store::store_add_favorite(store::ui_store(), std::nullopt, "Favourite " + std::to_string(i + 1),
                                      i == 1 ? std::nullopt : std::optional<std::string>(here));
    reload_favorites_everywhere();
    open_search_box(w);
  };
  add_demo_scene("favorites", fill);
  add_demo_scene("favorites-narrow", [fill](WindowState& w) {
    if (w.view) w.view->resize(720, w.view->height());
    fill(w);
  });
}

// The favourites as the store has them, and the bar's buttons they give:
// read once for all the windows that show them.
struct FavoritesRead {
  std::vector<store::FavoriteRow> rows;
  std::vector<ui::FavoriteBarEntry> bar;
};

// Buttons are built in the order of `bar_favorites`, so button n is the favourite that
// `nth_bar_favorite` returns for n. Click handling depends on that match.
FavoritesRead read_favorites() {
  FavoritesRead out;
  if (auto read = store::store_list_favorites(store::ui_store())) out.rows = std::move(*read);
  for (const store::FavoriteRow& row : bar_favorites(out.rows)) {
    ui::FavoriteBarEntry e;
    e.name = q(row.name);
    e.is_branch = is_favorite_branch(row);
    out.bar.push_back(std::move(e));
  }
  return out;
}

// The window's own copy of the favourites, its bar and its tree.
void show_favorites(WindowState& w, const FavoritesRead& read) {
  FavoritesWindow& f = of(w);
  f.favorites = read.rows;
  if (!f.bar) {
    f.bar = new FavoriteBarModel(w.face);
    w.face->set_favorites_rows(f.bar);
  }
  f.bar->update(read.bar);
  // The tree's Favorites section follows.
  run_command(w, cmd::kTreeFavorites);
}

}  // namespace

void reload_favorites(WindowState& w) {
  if (w.face) show_favorites(w, read_favorites());
}

void reload_favorites_everywhere() {
  const std::vector<WindowRef> shown = all_windows();
  if (std::none_of(shown.begin(), shown.end(), [](const WindowRef& w) { return w->face != nullptr; })) return;
  const FavoritesRead read = read_favorites();
  for (const WindowRef& w : shown)
    if (w->face) show_favorites(*w, read);
}

void favorite_current_folder(WindowState& w) {
  if (w.displays.empty()) return;
  open_add_favorite(w, display_active_tab(w, w.active_display)->location.text());
}

// An empty path opens nothing. A favourite still pending from an earlier opening is replaced, and
// the place goes back to the bar.
void open_add_favorite(WindowState& w, const std::string& path) {
  if (!w.face || path.empty()) return;
  NewFavorite n{path_title(path, w.places), path, std::nullopt};
  of(w).pending = n;
  w.face->set_add_favorite_name(q(n.name));
  w.face->set_add_favorite_place(q(tr(ORV_N("Favorites bar"))));
  // Made anew at each opening, so the name field starts with this name.
  w.face->set_add_favorite_open(false);
  w.face->set_add_favorite_open(true);
}

std::optional<NewFavorite> pending_favorite(WindowState& w) { return of(w).pending; }

void edit_favorite_name(WindowState& w, const std::string& name) {
  if (auto& pending = of(w).pending) pending->name = name;
}

void show_favorite_place_menu(WindowState& w, double x, double y) {
  FavoritesWindow& f = of(w);
  if (!w.face || !f.pending) return;
  const auto places = favorite_place_rows(
      f.favorites, tr(ORV_N("Favorites bar")),
      i18n::fill_placeholders(i18n::tr("New branch “{0}”"), {std::string(core::trim_white(f.pending->name))}));
  std::vector<ui::MenuRow> rows;
  // Same index as the rows. The outer optional says whether the row can be chosen, the inner one
  // is the place itself. With one branch the rows are 0 bar, 1 branch, 2 separator, 3 new branch:
  // choices[0] holds an inner none, choices[2] is none outright.
  std::vector<std::optional<std::optional<std::string>>> choices;  // none for the separator
  for (const FavoritePlaceRow& p : places) {
    rows.push_back(p.separator ? separator() : menu_row(p.label));
    if (p.separator)
      choices.emplace_back();
    else
      choices.emplace_back(p.place);
  }
  auto* model = new_menu_rows(*w.face, std::move(rows));
  PopupOwner owner;
  owner.choose = [choices](WindowState& window, int row) {
    window.face->set_popup_menu_open(false);
    if (row >= 0 && size_t(row) < choices.size() && choices[size_t(row)])
      choose_favorite_place(window, *choices[size_t(row)]);
    // The dialog keeps the keyboard.
    ui::request_list_focus(window.face);
  };
  owner.closed = [](WindowState& window, bool) {
    window.face->set_popup_menu_open(false);
    ui::request_list_focus(window.face);
  };
  open_popup_menu(w, model, std::move(owner), x, y, true, 0);
}

void choose_favorite_place(WindowState& w, const std::optional<std::string>& place) {
  FavoritesWindow& f = of(w);
  if (!f.pending || !w.face) return;
  if (place && place->empty()) {
    // A new branch at the top level, named as the favourite.
    const std::string name(core::trim_white(f.pending->name));
    if (name.empty()) return;
    // The branch is stored at once, since the pending favourite needs its id as parent. It
    // therefore stays when the dialog is cancelled.
    auto added = store::store_add_favorite(store::ui_store(), std::nullopt, name, std::nullopt);
    if (!added) {
      show_error(w, ORV_N("Couldn't save it: {0}"), added.error());
      return;
    }
    // Comes before the label is set: `place_label` looks for the new id in the window's copy and
    // would give an empty text without this reload.
    reload_favorites_everywhere();
    f.pending->parent = *added;
  } else if (place) {
    // A branch removed while the menu was open is ignored, and the place chosen earlier stays.
    if (!favorite_by_id(f.favorites, *place)) return;
    f.pending->parent = *place;
  } else {
    f.pending->parent.reset();
  }
  w.face->set_add_favorite_place(q(place_label(w, f.pending->parent)));
}

void confirm_add_favorite(WindowState& w) {
  FavoritesWindow& f = of(w);
  if (!f.pending || !w.face) return;
  const std::string name(core::trim_white(f.pending->name));
  if (name.empty()) return;
  auto added = store::store_add_favorite(store::ui_store(), f.pending->parent, name, f.pending->path);
  if (!added) {
    // The dialog stays, so the user can try again or cancel.
    show_error(w, ORV_N("Couldn't save it: {0}"), added.error());
    return;
  }
  // Cleared only once the store has the favourite, so after a failure Add works again with the
  // same name, path and place.
  f.pending.reset();
  w.face->set_add_favorite_open(false);
  reload_favorites_everywhere();
  show_notice(w, NoticeKind::Success, i18n::fill_placeholders(i18n::tr("Added “{0}” to Favorites"), {name}), {});
  focus_list(w);
}

void cancel_add_favorite(WindowState& w) {
  of(w).pending.reset();
  if (w.face) w.face->set_add_favorite_open(false);
  focus_list(w);
}

void click_favorite(WindowState& w, int index, double x, double y) {
  const auto item = nth_bar_favorite(of(w).favorites, index);
  if (!item || w.displays.empty()) return;
  if (is_favorite_branch(*item))
    show_favorites_branch_menu(w, item->id, x, y);
  else
    open_location(w, w.active_display, *item->path, HistoryMode::New);
}

// Rows and actions are filled side by side, one action per row, so both have the same index. Only
// direct children are listed; going one level down calls this method again with the child's id and
// the same position.
void show_favorites_branch_menu(WindowState& w, const std::string& branch_id, double x, double y) {
  const auto children = favorite_children(of(w).favorites, branch_id);
  if (children.empty()) {
    show_notice(w, NoticeKind::Info, tr(ORV_N("This branch is empty")), tr(ORV_N("Add favorites to it with Ctrl+D.")));
    return;
  }
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const store::FavoriteRow& c : children) {
    ui::MenuRow r = menu_row(c.name);
    if (is_favorite_branch(c)) {
      r.submenu = true;
      // The sub-branch's menu takes this one's place.
      actions.push_back([id = c.id, x, y](WindowState& window) { show_favorites_branch_menu(window, id, x, y); });
    } else {
      actions.push_back([path = *c.path](WindowState& window) {
        open_location(window, window.active_display, path, HistoryMode::New);
      });
    }
    rows.push_back(std::move(r));
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

void show_favorite_menu(WindowState& w, int index, double x, double y) {
  const auto item = nth_bar_favorite(of(w).favorites, index);
  if (!item || w.displays.empty()) return;
  const bool branch = is_favorite_branch(*item);
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  rows.push_back(menu_row(tr(ORV_N("Open in new tab")), branch));
  actions.push_back([path = item->path](WindowState& window) {
    if (path) open_tab_at(window, window.active_display, *path, true);
  });
  rows.push_back(menu_row(tr(ORV_N("Open in the other display")), branch || w.displays.size() < 2));
  actions.push_back([path = item->path](WindowState& window) {
    // The count is tested again because a display may have gone since the menu was built. With two
    // displays the line below picks the one not active: 0 gives 1 and 1 gives 0.
    if (!path || window.displays.size() < 2) return;
    const size_t other = window.active_display == 0 ? 1 : 0;
    open_location(window, other, *path, HistoryMode::New);
  });
  rows.push_back(separator());
  // An empty action keeps the later ones in step with their rows: the separator is row 2, so
  // Remove is row 3 and action 3.
  actions.emplace_back();
  ui::MenuRow remove =
      menu_row(branch ? tr(ORV_N("Remove branch and its favorites")) : tr(ORV_N("Remove from Favorites")));
  remove.danger = true;
  rows.push_back(std::move(remove));
  actions.push_back([id = item->id](WindowState& window) { remove_favorite(window, id); });
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void remove_favorite(WindowState& w, const std::string& id) {
  if (auto removed = store::store_delete_favorite(store::ui_store(), id); !removed) {
    show_error(w, ORV_N("Couldn't delete: {0}"), removed.error());
    return;
  }
  reload_favorites_everywhere();
}

void open_search_box(WindowState& w) {
  if (!w.face) return;
  // Open already (the keyboard went elsewhere since): it takes the keyboard again.
  if (w.face->search_box_shown()) w.face->set_search_box_serial(w.face->search_box_serial() + 1);
  w.face->set_search_box_shown(true);
}

void find_here(WindowState& w, const std::string& text) {
  // The box closes before the text is looked at, so a blank entry also closes it and searches
  // nothing.
  if (w.face) w.face->set_search_box_shown(false);
  const std::string name(core::trim_white(text));
  if (name.empty() || w.displays.empty()) return;
  const core::Location& here = display_active_tab(w, w.active_display)->location;
  const std::string& folder = here.text();
  // A search needs a place that supports it and a find command registered for this window; either
  // one missing gives the same notice.
  if (!vfs::can(here, vfs::Ability::Searched) || !has_command(w, cmd::kFindName)) {
    show_notice(w, NoticeKind::Info, tr(ORV_N("This place can't be searched")),
                tr(ORV_N("Open a folder on a drive first.")));
    return;
  }
  CommandCall call;
  call.display = w.active_display;
  call.path = folder;
  call.target = name;
  run_command(w, cmd::kFindName, call);
}

void cancel_search(WindowState& w) {
  if (w.face) w.face->set_search_box_shown(false);
  focus_list(w);
}

void apply_drives_bar(WindowState& w) {
  if (!w.face) return;
  FavoritesWindow& f = of(w);
  std::vector<ui::DriveBarRow> rows;
  // Paths and buttons are filled in the same pass, so button n opens path n. Places that aren't
  // drives are skipped: with a folder, then drives C and D, button 1 is D although it is place 2.
  f.drive_paths.clear();
  for (const shell::Place& p : w.places) {
    if (!p.is_drive) continue;
    ui::DriveBarRow r;
    // Without an icon the button is still shown; the icon listener set up in `wire_favorites_bar`
    // builds the bar again later.
    if (auto icon = small_icon_for_path(p.path)) r.picture = *icon;
    // The volume by the desktop's name for it, its folder as the tip.
    r.label = q(p.label);
    r.tip = q(sys::display_name(p.path));
    rows.push_back(std::move(r));
    f.drive_paths.push_back(p.path);
  }
  // The model is handed over once; later calls only replace its rows.
  if (!f.drives) {
    f.drives = new ui::RecordListModel<ui::DriveBarRow>(w.face);
    w.globals->main_state()->set_drives(f.drives);
  }
  f.drives->set_rows(std::move(rows));
}

void click_drive(WindowState& w, int row) {
  const FavoritesWindow& f = of(w);
  if (row < 0 || size_t(row) >= f.drive_paths.size() || w.displays.empty()) return;
  open_location(w, w.active_display, f.drive_paths[size_t(row)], HistoryMode::New);
}

// Call it once the window has its face and globals: both are used here without a test.
void wire_favorites_bar(WindowState& w) {
  // The listeners loop over all windows, so one pair serves the program; without this flag each
  // new window would add another pair and the bars would be rebuilt several times per change.
  static bool listening = false;
  if (!listening) {
    listening = true;
    add_drives_listener([] {
      for (const WindowRef& window : all_windows()) apply_drives_bar(*window);
    });
    add_icon_listener([] {
      for (const WindowRef& window : all_windows()) apply_drives_bar(*window);
    });
  }
  ui::MainWindow* face = w.face;
  on(w, face, &ui::MainWindow::favorite_clicked, click_favorite);
  on(w, face, &ui::MainWindow::favorite_menu, show_favorite_menu);
  on(w, face, &ui::MainWindow::favorite_current_folder, favorite_current_folder);
  on(w, face, &ui::MainWindow::favorite_add_event,
     [](WindowState& window, const QString& name) { edit_favorite_name(window, name.toStdString()); });
  on(w, face, &ui::MainWindow::favorites_branch_menu, show_favorite_place_menu);
  on(w, face, &ui::MainWindow::confirm_add_favorite, confirm_add_favorite);
  on(w, face, &ui::MainWindow::add_favorite_cancelled, cancel_add_favorite);
  on(w, face, &ui::MainWindow::find_here,
     [](WindowState& window, const QString& text) { find_here(window, text.toStdString()); });
  on(w, face, &ui::MainWindow::search_cancelled, cancel_search);
  ui::MainState* main = w.globals->main_state();
  on(w, main, &ui::MainState::drive_clicked, click_drive);
  add_command(w, cmd::kSearchBox, [](WindowState& window, const CommandCall&) { open_search_box(window); });
  add_command(w, cmd::kFavoriteAdd, [](WindowState& window, const CommandCall& call) {
    if (call.path.empty())
      favorite_current_folder(window);
    else
      open_add_favorite(window, call.path);
  });
  reload_favorites(w);
  apply_drives_bar(w);
  add_favorites_demo_scenes();
}

}  // namespace orv::app
