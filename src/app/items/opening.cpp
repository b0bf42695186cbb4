/*
 * Opens what the user picks in the list. Folders are shown in the display or a new tab, files on
 * disk go to the desktop's default application, and archive members and network files are first
 * copied by a worker into a fresh private folder and opened from there. Workers carry the window's
 * key instead of the window and post their failures back through it. A failed opening of a disk
 * file offers the "Open with…" menu, whose last row leads to the application chooser. The chooser
 * keeps its state in a slot of the window, while the folder for copies is shared by all windows
 * behind a lock.
 */
#include "app/items/opening.h"

#include <QQuickView>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/launch/locations.h"
#include "app/base/prefs.h"
#include "app/base/ui_thread.h"
#include "app/display/navigation.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/tab/rows.h"
#include "app/tab/selection_lists.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "app/base/qt_text.h"
#include "shell/open_with.h"
#include "shell/shell_items.h"
#include "sys/host_names.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "sys/whole_items.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "tools/archive.h"
#include "ui/surfaces_gen.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// One instance serves the whole process. Both strings are read and written under the lock, since
// workers of several windows may ask for a folder at once.
struct OpenFolderState {
  std::mutex lock;
  std::string parent;  // tests: where the folder is made
  std::string folder;  // made on first use
};

OpenFolderState& open_state() {
  static OpenFolderState s;
  return s;
}

// Looks only at the part before the first dot, without trailing blanks and in any ASCII case: "con
// .txt" becomes "CON " and then "CON", so it counts. COM and LPT need exactly one digit after
// them, so "com1.log" counts and "com10" doesn't.
bool is_reserved_device(std::string_view leaf) {
  static constexpr std::array<std::string_view, 4> kNames = {"CON", "PRN", "AUX", "NUL"};
  std::string base = core::to_upper_ascii(leaf.substr(0, leaf.find('.')));
  while (!base.empty() && (base.back() == ' ')) base.pop_back();
  for (std::string_view n : kNames)
    if (base == n) return true;
  if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' && base[3] <= '9')
    return true;
  return false;
}

std::string open_failure_title(std::string_view name, const std::string& why) {
  return fill_placeholders(translate("", "Couldn't open “{0}”: {1}"), {sys::display_name(name), why});
}

// Usable from a worker: the notice itself runs in the posted call, and the strings move into it,
// so nothing refers to the worker's data.
void show_open_failure(uint64_t key, std::string name, std::string why) {
  post_to_window(key, [name = std::move(name), why = std::move(why)](WindowState& w) {
    show_notice(w, NoticeKind::Error, open_failure_title(name, why), {});
  });
}

// A failed opening of local files: why, and "Open with…" for them.
void explain_open_failure(WindowState& w, const std::vector<std::string>& paths, const sys::Error& error) {
  // Only the first path is named, even when several were to be opened, so paths must not be empty;
  // the menu behind the button still gets them all.
  show_notice_with_action(w, NoticeKind::Error,
                          open_failure_title(core::path_leaf_name(paths.front()), shell::open_failure_text(error)), {},
                          translate("", "Open with…"), [paths](WindowState& window) {
                            // Places the menu around the middle of the view: a width of 1000 gives
                            // 350. A narrow view of 200 would give -50, which the maximum below
                            // raises to 8; without a view it is 200.
                            const double x = window.view ? window.view->width() / 2.0 - 150 : 200;
                            show_open_with_menu(window, window.active_display, paths, std::max(8.0, x), 120);
                          });
}

// The chooser of one window: the items, their type and the applications shown.
struct AppChooserState {
  std::vector<std::string> paths;
  std::string mime_type;
  std::vector<shell::OpenWithApp> apps;
  // Maps a visible row to its index in apps. The search changes this list and leaves apps alone,
  // so a row number means nothing until it has gone through here.
  std::vector<size_t> shown;
  ui::RecordListModel<ui::AppChoice>* model = nullptr;  // owned by the face
};

// names and ids are filled in the order of apps, so the indexes that come back from the matching
// fit apps as well.
void show_chooser_rows(WindowState& w, AppChooserState& c, std::string_view search) {
  std::vector<std::string> names, ids;
  for (const auto& a : c.apps) {
    names.push_back(a.name);
    ids.push_back(a.id);
  }
  c.shown = matching_apps(names, ids, search);
  std::vector<ui::AppChoice> rows;
  for (size_t i : c.shown) {
    ui::AppChoice r;
    r.name = q(c.apps[i].name);
    std::string id = c.apps[i].id;
    // Shortens the id for display only, by the 8 characters of ".desktop": "editor.desktop" is
    // shown as "editor". The entry in apps keeps the full id, which the opening needs.
    if (id.ends_with(".desktop")) id.resize(id.size() - 8);
    r.detail = q(id);
    rows.push_back(std::move(r));
  }
  c.model->set_rows(std::move(rows));
  // Preselects the first match, so accepting right after a search takes it. With no match the row
  // is -1, which chooser_done refuses.
  w.face->set_apps_chosen(c.shown.empty() ? -1 : 0);
}

void chooser_done(WindowState& w, bool accepted) {
  AppChooserState* chooser = w.state_slots.find<AppChooserState>();
  const int row = w.face->apps_chosen();
  const bool make_default = w.face->apps_make_default();
  w.face->set_apps_open(false);
  // The row comes from the face and may be -1 or lie beyond a list that a search has shortened, so
  // it is checked before it indexes shown.
  if (!accepted || !chooser || row < 0 || size_t(row) >= chooser->shown.size()) return;
  AppChooserState& c = *chooser;
  // The application and the paths are copied, so they stay the same if the chooser's state is
  // refilled during the calls that follow.
  const shell::OpenWithApp app = c.apps[c.shown[size_t(row)]];
  const std::vector<std::string> paths = c.paths;
  // A failure here is only reported; the files are still opened with the chosen application.
  if (make_default)
    if (auto made = shell::make_default_app(c.mime_type, app.id); !made)
      show_notice(w, NoticeKind::Error, translate("", "Couldn't make it the default app"), made.error().message());
  open_files_with(w, app.id, paths);
}

// The path of the leaf inside the opening's folder, checked to stay in it.
std::optional<std::string> path_in(const std::string& folder, std::string_view name) {
  // The name is reduced to a clean leaf first, and the result must then have the folder itself as
  // its parent. A deeper path or the folder alone is refused.
  std::string path = core::join_path(folder, safe_open_leaf(name));
  if (!core::is_same_or_inside(path, folder) || core::parent_path(path) != folder) return std::nullopt;
  return path;
}

// The worker's part of opening a server file: download into a new private
// folder, then open it. Holds only the window's key.
void open_server_file(const core::Location& item, const std::string& name, uint64_t key) {
  auto folder = new_opening_folder();
  if (!folder) return show_open_failure(key, name, folder.error().message());
  auto path = path_in(*folder, name);
  if (!path) return show_open_failure(key, name, sys::system_message(sys::ERROR_INVALID_NAME));
  if (auto fetched = vfs::fetch_file(item, *path, false); !fetched)
    return show_open_failure(key, name, fetched.error().message());
  shell::shell_open(*path);
}

// The worker's part of opening an archive member. Extraction can return a result and still list
// failures for single items, so the error, the failures and the missing target are tested in turn
// before the first target is read.
void take_out_and_open(const std::string& archive, const std::string& inner, uint64_t key) {
  const std::string name = core::path_leaf_name(inner);
  auto folder = new_opening_folder();
  if (!folder) return show_open_failure(key, name, folder.error().message());
  auto result = vfs::extract_archive_items(archive, {inner}, *folder, {});
  if (!result) return show_open_failure(key, name, result.error().text);
  if (!result->failures.empty()) return show_open_failure(key, name, result->failures.front().message);
  if (result->top_targets.empty()) return show_open_failure(key, name, sys::system_message(sys::ERROR_FILE_NOT_FOUND));
  // The containment test below also accepts the folder itself, so the comparison of keys rules
  // that case out: only something within the folder may be opened.
  const std::string& target = result->top_targets.front();
  // The extraction's own checks keep names inside; this one guards the opening.
  if (!core::is_same_or_inside(target, *folder) || core::path_key(target) == core::path_key(*folder))
    return show_open_failure(key, name, sys::system_message(sys::ERROR_INVALID_NAME));
  shell::shell_open(target);
}

void ask_archive_password(WindowState& w, const std::string& archive, const std::string& inner) {
  WindowPrompt prompt;
  prompt.title = translate("", "This archive has a password");
  prompt.label = fill_placeholders(translate("", "Type the password for {0}."), {core::path_leaf_name(archive)});
  prompt.ok_text = translate("", "Extract");
  prompt.password = true;
  // A returned text says what is wrong with the password; an empty result means it was accepted.
  open_window_prompt(w, prompt, [archive, inner](WindowState& window, const std::string& text, bool) -> PromptResult {
    if (text.empty()) return translate("", "Type the password.");
    if (auto problem = tools::archive_password_problem(archive, text)) return *problem;
    // Must come before the opening: the worker's extraction gets no password passed to it and
    // relies on the remembered one.
    vfs::remember_archive_password(archive, text);
    open_archive_item(window, archive, inner);
    return std::nullopt;
  });
}

}  // namespace

// Makes a file name from any name a server gives. Both kinds of slash end a folder part, and unfit
// characters become "_": "docs\a:b?.txt. " turns into "a_b_.txt".
std::string safe_open_leaf(std::string_view name) {
  const size_t cut = name.find_last_of("/\\");
  std::string_view leaf = cut == std::string_view::npos ? name : name.substr(cut + 1);
  std::string out;
  out.reserve(leaf.size());
  for (char c : leaf) {
    // Without the cast, bytes of UTF-8 characters could be negative where char is signed and would
    // count as control characters.
    const auto u = static_cast<unsigned char>(c);
    const bool bad = u < 0x20 || u == 0x7F || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    out += bad ? '_' : c;
  }
  // Windows drops trailing dots and blanks; "." and ".." are no names.
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  // The limit is in bytes, so the cut steps back to the start of a character. If a three-byte
  // character fills bytes 199 to 201, byte 200 is a continuation byte, end moves to 199 and the
  // whole character is dropped.
  if (out.size() > 200) {
    size_t end = 200;
    while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
    out.resize(end);
  }
  // Reached by names such as "..", "   " or one that ends in a slash.
  if (out.empty()) return "file";
  // Done after the trimming, which could itself lay bare a device name: "nul. " is "nul" by now
  // and becomes "_nul".
  if (is_reserved_device(out)) out.insert(0, "_");
  return out;
}

// Two levels: one base folder kept for later openings, and a new folder inside it for each call,
// so two files of the same name never overwrite each other.
sys::Result<std::string> new_opening_folder() {
  std::string base;
  {
    auto& s = open_state();
    std::lock_guard guard(s.lock);
    // The base is tested again on each call, and a new one is made if it has gone or no longer
    // passes as private. If that fails, the stored path stays as it was.
    if (s.folder.empty() || !sys::is_private_folder(s.folder)) {
      auto made = sys::make_private_folder(s.parent.empty() ? temp_folder() : s.parent, "orvanel-open-");
      if (!made) return std::unexpected(made.error());
      s.folder = *made;
    }
    base = s.folder;
  }
  // Works on the copy of the path, so the lock isn't held while this folder is made.
  return sys::make_private_folder(base, "item-");
}

void remove_open_folder() {
  auto& s = open_state();
  std::lock_guard guard(s.lock);
  if (s.folder.empty()) return;
  // Deletes the tree only while the path still passes as a private folder. The path is forgotten
  // either way, so a later opening starts with a new base.
  if (sys::is_private_folder(s.folder)) (void)sys::remove_tree(s.folder);
  s.folder.clear();
}

void set_open_parent_for_testing(std::string parent) {
  auto& s = open_state();
  std::lock_guard guard(s.lock);
  s.parent = std::move(parent);
  // Forgetting the current base makes the next opening create one under the new parent; an empty
  // parent means the temporary folder again.
  s.folder.clear();
}

bool opens_as_folder(const ListedEntry& e) { return opens_as_folder(e, zip_browse_on()); }

void open_item(WindowState& w, size_t display, size_t index, bool new_tab) {
  // An opened item never turns into a rename by a late second click.
  tell(w, w.listeners.item_pointer, ItemPointer{ItemPointer::Kind::DragStart, 0, 0});
  // Display and index may be out of date by the time of the call, so both are checked and a stale
  // one does nothing.
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  if (index >= tab->entries.size()) return;
  // A copy, so the entry survives if the tab's list is replaced while it is being opened.
  const ListedEntry entry = tab->entries[index];
  // Tested before on_disk: whatever counts as a folder, which depends on the setting for browsing
  // archives, is navigated to and not handed to an application.
  if (opens_as_folder(entry)) {
    if (new_tab)
      open_tab_at(w, display, entry.location.text(), false);
    else
      open_location(w, display, normalize_location(entry.location.text()), HistoryMode::New);
    return;
  }
  if (entry.on_disk) {
    open_file(w, entry.location.text());
    return;
  }
  // An item that isn't on disk is read where its tab is: out of the archive, or through its place's read.
  const core::Location& here = tab->location;
  if (!here.archive_file().empty()) {
    const core::Location& item = entry.location;
    if (item.inner_path().empty()) return;
    const std::string archive(item.archive_file()), inner(item.inner_path());
    // Asked here, before a worker starts, because the prompt needs the window; the prompt
    // continues with open_archive_item once the password fits.
    if (vfs::archive_needs_password(archive, {inner})) {
      ask_archive_password(w, archive, inner);
      return;
    }
    open_archive_item(w, archive, inner);
    return;
  }
  // A file reached over a network is fetched here first, then opened.
  if (const core::Location& file = entry.location; !vfs::can(file, vfs::Ability::Nearby)) {
    const std::string name = entry.name();
    // The worker gets copies and the key, never w, since the window may be closed before the
    // download ends.
    const uint64_t key = w.window_key;
    if (!start_worker([file, name, key] { open_server_file(file, name, key); }))
      show_notice(w, NoticeKind::Error, fill_placeholders(translate("", "Couldn't open {0}"), {name}), {});
    return;
  }
  // What is left is neither a folder, on disk, in an archive nor remote, so there is nothing to
  // open.
  show_notice(w, NoticeKind::Info, translate("", "Use the right-click menu for this item"),
              translate("", "Items here can be restored or deleted from their menu."));
}

void open_archive_item(WindowState& w, const std::string& archive, const std::string& inner) {
  const uint64_t key = w.window_key;
  if (!start_worker([archive, inner, key] { take_out_and_open(archive, inner, key); }))
    show_notice(w, NoticeKind::Error,
                fill_placeholders(translate("", "Couldn't open {0}"), {core::path_leaf_name(inner)}), {});
}

void open_file(WindowState& w, const std::string& path) {
  if (auto opened = shell::open_with_default(path); !opened) explain_open_failure(w, {path}, opened.error());
}

void open_files_with(WindowState& w, const std::string& app_id, const std::vector<std::string>& paths) {
  // Also protects explain_open_failure, which reads the first path.
  if (paths.empty()) return;
  if (auto opened = shell::open_with(app_id, paths); !opened) explain_open_failure(w, paths, opened.error());
}

std::string choose_another_app_text() { return translate("", "Choose another app…"); }

void show_open_with_menu(WindowState& w, size_t display, const std::vector<std::string>& paths, double x, double y) {
  if (paths.empty()) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Adds to rows and actions together: the two lists are matched by position, so each row needs
  // its action at the same index.
  auto add = [&](const std::string& label, MenuAction action) {
    ui::MenuRow row;
    row.label = q(label);
    rows.push_back(row);
    actions.push_back(std::move(action));
  };
  for (const shell::OpenWithApp& app : shell::open_with_apps(paths))
    add(app.name, [id = app.id, paths](WindowState& window) { open_files_with(window, id, paths); });
  // The separator takes an empty action to keep the positions equal: two applications give four
  // rows and four actions. With no application the separator is left out and the menu has just the
  // last row.
  if (!rows.empty()) {
    ui::MenuRow separator;
    separator.separator = true;
    rows.push_back(separator);
    actions.emplace_back();
  }
  add(choose_another_app_text(), [paths](WindowState& window) { choose_another_app(window, paths); });
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

// Returns the indexes of the applications whose name and id together contain every word of the
// search, in any order and letter case. An empty search has no words and matches them all.
std::vector<size_t> matching_apps(const std::vector<std::string>& names, const std::vector<std::string>& ids,
                                  std::string_view search) {
  std::vector<std::string> words;
  // Repeated blanks give empty pieces, which are skipped: in "text  edit" the pieces start at 0, 5
  // and 6, and the one at 5 is dropped.
  for (size_t at = 0; at < search.size();) {
    const size_t end = std::min(search.find(' ', at), search.size());
    if (end > at) words.push_back(q(search.substr(at, end - at)).toCaseFolded().toStdString());
    at = end + 1;
  }
  std::vector<size_t> out;
  for (size_t i = 0; i < names.size(); ++i) {
    // The blank between name and id keeps a word from matching across the two, since no word
    // contains a blank.
    const std::string text = q(names[i] + " " + (i < ids.size() ? ids[i] : std::string())).toCaseFolded().toStdString();
    if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; }))
      out.push_back(i);
  }
  return out;
}

void choose_another_app(WindowState& w, std::vector<std::string> paths) {
  if (paths.empty() || !w.face) return;
  AppChooserState& c = w.state_slots.get<AppChooserState>();
  // The model is made once per window and given new rows at later openings.
  if (!c.model) {
    c.model = new ui::RecordListModel<ui::AppChoice>(w.face);
    w.face->set_apps_rows(c.model);
  }
  c.paths = std::move(paths);
  // The type is that of the first item alone, so with mixed items the "Always use" choice applies
  // to that type only.
  c.mime_type = shell::item_mime_type(c.paths.front());
  c.apps = shell::installed_apps();
  const std::string name = sys::display_name(core::path_leaf_name(c.paths.front()));
  w.face->set_apps_title(q(c.paths.size() == 1 ? fill_placeholders(translate("", "Open “{0}” with"), {name})
                                               : fill_placeholders(translate("", "Open {0} items with"),
                                                                   {core::group_digits(c.paths.size())})));
  w.face->set_apps_default_label(q(fill_placeholders(translate("", "Always use this app for {0}"),
                                                     {shell::mime_type_name(c.mime_type)})));
  // Clears the choice and the search of the previous time, so neither carries over to these items.
  w.face->set_apps_make_default(false);
  w.face->set_apps_search({});
  show_chooser_rows(w, c, {});
  // Closing first makes the next line a real change of the property even when the chooser is
  // already open.
  w.face->set_apps_open(false);
  w.face->set_apps_open(true);
}

void wire_opening(WindowState& w) {
  on(w, w.face, &ui::MainWindow::apps_search_edited, [](WindowState& window, const QString& text) {
    AppChooserState* chooser = window.state_slots.find<AppChooserState>();
    if (!chooser) return;
    window.face->set_apps_search(text);
    show_chooser_rows(window, *chooser, text.toStdString());
  });
  on(w, w.face, &ui::MainWindow::apps_done, [](WindowState& window, bool accepted) { chooser_done(window, accepted); });
  // Enter on the selected files of a display (the keys of the list).
  add_command(w, cmd::kOpenFiles, [](WindowState& window, const CommandCall& c) {
    // Each file opens by itself with its own default application, and one that fails doesn't stop
    // the rest.
    for (const std::string& path : c.paths) open_file(window, path);
  });
  auto open = [](WindowState& window, int display, int row, int flags) {
    // The signs are tested before the casts, as a negative number would turn into a huge size_t.
    if (display < 0 || row < 0 || size_t(display) >= window.displays.size()) return;
    TabRef tab = display_active_tab(window, size_t(display));
    // A row's number isn't the entry's index, so it is translated first; a row without an entry
    // opens nothing.
    auto entry = row_item_index(*tab, size_t(row));
    if (entry) open_item(window, size_t(display), *entry, flags == 1);
  };
  on(w, w.face, &ui::MainWindow::open_item, open);
  on(w, w.face, &ui::MainWindow::open_item_b, open);
}

}  // namespace orv::app
