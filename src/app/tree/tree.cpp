/*
 * Connects the folder tree model to a real window, which has one tree or one for each of two
 * displays. Expanding a folder marks its row as loading and starts a worker; the names come back
 * on the UI thread to take_tree_listing, which fills the row and resumes a pending follow or
 * branch expansion. Later changes come from folder watches and window listeners, gather in a queue
 * behind a short timer and are listed together by start_relisting. After a change to the model
 * refresh_trees has to run: it hands the rows to the view and matches the watches to the expanded
 * rows.
 */
#include "app/tree/tree.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <QQuickView>
#include <algorithm>
#include <mutex>
#include <set>

#include "app/base/test_hooks.h"
#include "app/display/pictures.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/item_pictures.h"
#include "app/display/navigation.h"
#include "app/window/popup_menu.h"
#include "app/window/window.h"
#include "app/window/window_commands.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "app/base/drives.h"
#include "app/base/sign_in.h"
#include "app/window/commands.h"
#include "shell/drag_drop.h"
#include "shell/places.h"
#include "i18n/translate.h"
#include "store/places.h"
#include "store/settings.h"
#include "store/remote.h"
#include "sys/host_names.h"
#include "store/store.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

constexpr double kMinTreeWidth = 140;

// How often each folder was listed (by path key).
std::mutex g_listings_lock;
std::map<std::string, uint64_t> g_listings;

// Runs on workers as well as on the UI thread, hence the lock; the key is made before the lock is
// taken to hold it briefly.
void count_listing(std::string_view path) {
  std::string key = core::path_key(path);
  std::lock_guard lock(g_listings_lock);
  ++g_listings[std::move(key)];
}


// For code that may rely on the window having a tree. Callbacks that can reach a window without
// one ask state_slots.find instead and stop on null.
TreeControl& control(WindowState& w) {
  return w.state_slots.get<TreeControl>();
}

// The side (0 or 1) that serves a display.
size_t side_of(const WindowState& w, size_t display) { return trees_per_display(w) && display >= 1 ? 1 : 0; }

// The rows that only open and close: a click toggles them instead of opening a location, and they
// are never queued for a listing.
bool is_section_path(std::string_view path) {
  return path == "group:ftp" || path == "group:recent" || path == "group:favorites" || path.starts_with("group:ftp:");
}

}  // namespace

// The port is written only when it differs from the protocol's standard one, so a site has one
// spelling: sftp on port 22 gets no port, on 2222 it does. tree_has_ftp_path compares these
// addresses as exact text. An unknown protocol is treated as plain ftp.
std::string site_tree_address(const store::FtpSite& site) {
  core::ServerAddress address{.scheme = "ftp", .host = site.host};
  uint16_t standard = 21;
  if (site.protocol == "sftp") address.scheme = "sftp", standard = 22;
  else if (site.protocol == "ftps_explicit") address.scheme = "ftpes";
  else if (site.protocol == "ftps_implicit") address.scheme = "ftps", standard = 990;
  if (site.port != standard) address.port = site.port;
  return core::Location::at_server(address).text();
}

std::vector<FtpTreeItem> ftp_section_items(const std::vector<store::FtpFolder>& folders,
                                           const std::vector<store::FtpSite>& sites) {
  // False for no id as well as for an id that no folder has, so both kinds of item end up at the
  // top of the section.
  auto known_folder = [&](const std::optional<std::string>& id) {
    return id && std::any_of(folders.begin(), folders.end(), [&](const store::FtpFolder& f) { return f.id == *id; });
  };
  std::vector<FtpTreeItem> items;
  for (const store::FtpFolder& f : folders) {
    // A folder whose parent is gone shows at the top.
    FtpTreeItem item{f.name, "group:ftp:" + f.id, {}, !known_folder(f.parent_id)};
    // Folders are added before sites, which is the order in which an opened folder shows them. The
    // check of the ids keeps a folder from being listed as its own child.
    for (const store::FtpFolder& inner : folders)
      if (inner.parent_id == f.id && inner.id != f.id) item.children.push_back(TreeItem{inner.name, "group:ftp:" + inner.id});
    for (const store::FtpSite& s : sites)
      if (s.folder_id == f.id) item.children.push_back(TreeItem{s.name, site_tree_address(s)});
    items.push_back(std::move(item));
  }
  // Sites in no folder, or in one the store no longer has.
  for (const store::FtpSite& s : sites)
    if (!known_folder(s.folder_id)) items.push_back(FtpTreeItem{s.name, site_tree_address(s), {}, true});
  return items;
}

namespace {

std::vector<FtpTreeItem> ftp_tree_items() {
  auto folders = store::store_list_ftp_folders(store::ui_store());
  auto sites = store::store_list_ftp_sites(store::ui_store());
  // If either list can't be read the section is empty, rather than showing folders without their
  // sites.
  if (!folders || !sites) return {};
  return ftp_section_items(*folders, *sites);
}

// The favourites that have a path, at any depth, in the store's order (none on a store error).
std::vector<TreeItem> favorite_tree_items() {
  std::vector<TreeItem> items;
  if (auto favorites = store::store_list_favorites(store::ui_store()))
    for (const store::FavoriteRow& f : *favorites)
      if (f.path) items.push_back(TreeItem{f.name, *f.path});
  return items;
}

TreeSections tree_sections() {
  TreeSections s;
  if (tree_setting("tree.favorites")) s.favorites = favorite_tree_items();
  if (tree_setting("tree.recent")) {
    // Set to an empty list first, so that the section still shows, without items, when the store
    // can't give the recent folders; leaving it unset would mean that the section is off.
    s.recent = std::vector<std::string>{};
    wait_for_folder_visits();
    if (auto recent = store::store_recent_folders(store::ui_store(), 10)) s.recent = *recent;
  }
  if (tree_setting("tree.ftp")) s.ftp = ftp_tree_items();
  s.libraries = tree_setting("tree.libraries");
  return s;
}

// Builds from the window's places and the current settings alone; rows opened in an earlier tree
// are not carried over.
TreeSide new_side(const WindowState& w) { return TreeSide{build_folder_tree(w.places, tree_sections()), {}, {}}; }

// Makes the tree on first use, so callers needn't check whether the side exists. `s` must be 0 or
// 1.
TreeSide& side(WindowState& w, size_t s) {
  TreeControl& c = control(w);
  if (!c.sides[s]) c.sides[s] = new_side(w);
  return *c.sides[s];
}

// Row numbers come from the view or from delayed calls and may be out of date, so the functions
// that act on a row ask this first.
bool row_ok(WindowState& w, size_t display, size_t row) {
  return display < 2 && row < tree_of_display(w, display).tree.nodes.size();
}

// Starts listing a row's subfolders; a listing that can't start gives none.
void start_row_listing(WindowState& w, const std::string& path) {
  // The worker gets the window's key and not the window, which may be closed before the names
  // arrive; take_tree_listing looks it up again.
  const uint64_t key = w.window_key;
  if (!start_worker([key, path] {
        // A folder that can't be read gives no names, so its row stops loading and loses its
        // expander. The fallback below does the same when no worker starts; without it the row
        // would stay loading and refuse further expansion.
        std::vector<std::string> names = list_folder_names(path);
        post_to_ui([key, path, names = std::move(names)]() mutable { take_tree_listing(key, path, std::move(names)); });
      }))
    post_to_ui([key, path] { take_tree_listing(key, path, {}); });
}

// Takes a branch expansion one level further once a row has its children. It does nothing for rows
// outside the branch or at its depth limit.
void continue_tree_branch(WindowState& w, size_t display, size_t row) {
  TreeSide& s = tree_of_display(w, display);
  if (!s.branch || row >= s.tree.nodes.size()) return;
  const TreeNode& node = s.tree.nodes[row];
  // The limit is the level of the first row plus 2. For a branch begun at level 1 it is 3: the row
  // itself passes with 2 and its children are expanded, while a child at level 2 gives 3 and
  // stops.
  if (!core::is_same_or_inside(node.path, s.branch->first) || node.level + 1 >= s.branch->second) return;
  std::vector<size_t> children;
  for (size_t i = row + 1; i < subtree_end(s.tree, row); ++i)
    if (s.tree.nodes[i].level == node.level + 1) children.push_back(i);
  // Goes from the last child up, because a child with known children gets its rows at once, which
  // would shift the indexes of the children below it.
  for (auto it = children.rbegin(); it != children.rend(); ++it) expand_tree_node(w, display, *it);
}

void start_relisting(const WindowWeak& weak) {
  WindowRef w = open_window_of(weak);
  if (!w) return;
  TreeControl& c = control(*w);
  // Only one relisting runs per window. Paths that arrive meanwhile stay in the queue, and the end
  // of the running one starts the timer for them.
  if (c.relisting || c.relist_queue.empty()) return;
  c.relisting = true;
  std::vector<std::string> paths = std::move(c.relist_queue);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before new paths
  // are added.
  c.relist_queue.clear();
  const uint64_t key = w->window_key;
  auto body = [key, paths] {
    std::vector<std::pair<std::string, std::vector<std::string>>> batch;
    for (const std::string& path : paths) {
      count_listing(path);
      auto listed = vfs::list_folder(path);
      // A folder that can't be read is left out of the batch and keeps its rows; an empty list in
      // its place would remove all of them.
      if (!listed) continue;
      std::vector<std::string> names;
      for (const core::Entry& e : *listed)
        if (e.is_dir && !e.hidden) names.push_back(e.name);
      batch.emplace_back(path, std::move(names));
    }
    post_to_ui([key, batch = std::move(batch)]() mutable {
      WindowRef window = window_by_key(key);
      if (!window) return;
      TreeControl& tc = control(*window);
      bool changed = false;
      // Both trees are offered each listing, as the same folder can be open in both.
      for (auto& [path, names] : batch)
        for (auto& s : tc.sides)
          if (s) changed |= apply_folder_listing(s->tree, path, names);
      tc.relisting = false;
      // The view is filled again only when a row really changed, since many notices lead to an
      // identical listing.
      if (changed) refresh_trees(*window);
      if (!tc.relist_queue.empty() && !tc.relist_timer->isActive()) tc.relist_timer->start();
    });
  };
  // Without a worker nothing would ever clear the flag, and no later relisting could start.
  if (!start_worker(body)) c.relisting = false;
}

// A running watch that its last holder lets go of is stopped on a worker.
std::shared_ptr<vfs::FolderWatch> tree_watch_box(vfs::FolderWatch watch) {
  // The deleter falls back to the calling thread when the watch isn't running or no worker can be
  // started, so the watch is freed in each case.
  return std::shared_ptr<vfs::FolderWatch>(new vfs::FolderWatch(std::move(watch)), [](vfs::FolderWatch* held) {
    if (!held->running() || !start_worker([held] { delete held; })) delete held;
  });
}

// Tells whether a late callback still belongs to the current watch. The key alone isn't enough: a
// row closed and opened again has a new watch under the same key, but with another serial.
bool watched_now(WindowState& w, const std::string& key, uint64_t serial) {
  const TreeControl* c = w.state_slots.find<TreeControl>();
  if (!c) return false;
  auto it = c->watches.find(key);
  return it != c->watches.end() && it->second.serial == serial;
}

void start_tree_watch(WindowState& w, const std::string& key, const std::string& path) {
  TreeControl& c = control(w);
  const uint64_t serial = ++c.watch_serial;
  // The entry is made before the worker starts and holds no watch yet. It keeps
  // update_tree_watches, which runs on each refresh, from starting a second one for the folder
  // meanwhile.
  c.watches[key] = TreeWatch{path, serial, nullptr};
  const uint64_t window = w.window_key;
  if (!start_worker([window, key, path, serial] {
        // The tree shows subfolders only: files coming and going (a busy
        // temporary folder) list nothing again.
        const core::Location folder = vfs::location_of(path);
        auto watching = vfs::place_of(folder).watch(
            folder,
            [window, key, path, serial] {
              (void)post_to_window(window, [key, path, serial](WindowState& w) {
                if (watched_now(w, key, serial)) queue_tree_relisting(w, {path});
              });
            },
            sys::ChangeKinds::FolderNames);
        // The entry stays without a watch, so it isn't tried again on each refresh, and the
        // folders_changed listener treats such a folder as unwatched and lists it itself.
        if (!watching) return;  // the row goes without a watch, silently
        (void)post_to_window(window, [key, path, serial, box = tree_watch_box(std::move(*watching))](WindowState& w) {
          // The row may have been closed while the watch was set up; the box is then let go and
          // the watch ends with it.
          if (!watched_now(w, key, serial)) return;
          TreeWatch& watch = control(w).watches[key];
          watch.watch = box;
          // Set up while a job changes the folder: held with the others.
          watch.held = folder_watch_held(w, key);
          if (watch.held) (void)box->hold(true);
          // A subfolder made after the folder was listed and before the watch
          // took hold was told to no one: the folder is listed once more.
          queue_tree_relisting(w, {path});
        });
      }))
    c.watches.erase(key);
}

}  // namespace

// Compares the watches with the expanded rows, ends those no longer needed and starts the missing
// ones. Rows of the first tree come first, so they have precedence when the limit is reached.
void update_tree_watches(WindowState& w) {
  TreeControl& c = control(w);
  std::map<std::string, std::string> wanted;
  for (const auto& s : c.sides) {
    if (!s) continue;
    for (const std::string& path : expanded_tree_paths(s->tree)) {
      if (wanted.size() >= kMaxTreeWatches) break;
      if (is_group_path(path) || !vfs::place_at(path).can(vfs::Ability::SystemFiles)) continue;
      // Keyed by path key, so a folder open in both trees shares one watch.
      wanted.emplace(core::path_key(path), path);
    }
  }
  // Comes before the new ones are started, so that ended watches are let go first. Erasing the
  // entry also makes callbacks still under way fail in watched_now.
  std::erase_if(c.watches, [&](const auto& entry) { return !wanted.contains(entry.first); });
  for (const auto& [key, path] : wanted)
    if (!c.watches.contains(key)) start_tree_watch(w, key, path);
}

// The value for a setting never stored: the FTP section is on, the other options are off.
bool tree_setting(std::string_view key) {
  if (auto value = get_setting_bool(key)) return *value;
  return key == "tree.ftp";
}

// At most half the window, but never below the minimum, which wins in a narrow window: 500 wanted
// in a window of 800 gives 400, and in a window of 200 the half would be 100, so the result is
// 140.
double clamp_tree_width(double width, double window_width) {
  return std::max(std::min(width, std::max(window_width * 0.5, kMinTreeWidth)), kMinTreeWidth);
}

uint64_t tree_listings_of(std::string_view path) {
  const std::string key = core::path_key(path);
  std::lock_guard lock(g_listings_lock);
  auto it = g_listings.find(key);
  return it == g_listings.end() ? 0 : it->second;
}

// Gives the visible subfolders only, without files and hidden folders. A folder that can't be read
// looks the same as an empty one; start_relisting reads folders itself to tell the two apart.
std::vector<std::string> list_folder_names(const std::string& folder) {
  count_listing(folder);
  std::vector<std::string> names;
  auto listed = vfs::list_folder(folder);
  if (!listed) return names;
  for (const core::Entry& e : *listed)
    if (e.is_dir && !e.hidden) names.push_back(e.name);
  return names;
}

TreeSide& tree_of_display(WindowState& w, size_t display) { return side(w, side_of(w, display)); }

// Rebuilds the trees from scratch, also when only a section was switched on or off. Opened rows
// close, and the last step opens the way to the displayed folder again.
void apply_tree_per_display(WindowState& w) {
  TreeControl& c = control(w);
  c.per_display = tree_setting("tree.per_display");
  c.sides[0] = new_side(w);
  c.sides[1].reset();
  if (c.per_display && w.displays.size() > 1) c.sides[1] = new_side(w);
  if (w.face) w.face->set_tree_per_display(c.per_display);
  refresh_trees(w);
  sync_tree_to_display(w);
}

void sync_tree_to_display(WindowState& w) {
  if (w.displays.empty()) return;
  control(w);
  std::vector<size_t> order;
  if (trees_per_display(w) && w.displays.size() > 1) {
    // The active display comes last, so its tree is the last to be revealed.
    order = {w.active_display == 0 ? size_t(1) : size_t(0), w.active_display};
  } else {
    order = {w.active_display};
  }
  for (size_t display : order) {
    tree_of_display(w, display).follow_path = display_active_tab(w, display)->location.text();
    follow_tree_path(w, display);
  }
}

void follow_tree_path(WindowState& w, size_t display) {
  TreeSide& s = tree_of_display(w, display);
  if (!s.follow_path) return;
  const std::string path = *s.follow_path;
  std::optional<size_t> row;
  // Places that don't nest have no parent rows to open, so only a row with the same text, apart
  // from ASCII case, will do.
  if (!vfs::place_at(path).can(vfs::Ability::Nested)) {
    for (size_t i = 0; i < s.tree.nodes.size() && !row; ++i)
      if (core::to_lower_ascii(s.tree.nodes[i].path) == core::to_lower_ascii(path)) row = i;
  } else {
    row = find_tree_row(s.tree, path);
  }
  if (!row) {
    s.tree.selected.reset();
    s.follow_path.reset();
    refresh_trees(w);
    return;
  }
  const TreeNode& node = s.tree.nodes[*row];
  const bool itself = core::path_key(node.path) == core::path_key(path);
  // The nearest row is only a parent and its children aren't there yet. If they are there and the
  // folder is still not among them, for example because it is hidden, the parent itself is
  // selected further down.
  if (!itself && !node.loaded) {
    // A listing is under way already; the goal stays set and take_tree_listing comes back here.
    if (node.loading) return;
    expand_tree_node(w, display, *row);
    TreeSide& again = tree_of_display(w, display);
    if (*row < again.tree.nodes.size() && again.tree.nodes[*row].loading) return;
    again.tree.selected = *row;
    again.follow_path.reset();
    refresh_trees(w);
    return;
  }
  s.tree.selected = *row;
  s.tree.current = *row;
  s.follow_path.reset();
  refresh_trees(w);
  reveal_tree_row(w, display, *row, true);
}

void activate_tree_row(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return;
  TreeSide& s = tree_of_display(w, display);
  // A copy, because opening the location can lead to a rebuilt tree, which would leave a reference
  // into the rows dangling.
  const std::string path = s.tree.nodes[row].path;
  s.tree.current = row;
  if (is_section_path(path)) {
    toggle_tree_node(w, display, row);
    return;
  }
  s.tree.selected = row;
  refresh_trees(w);
  // With a tree per display the location opens in the tree's own display, limited to the last one
  // that exists; a shared tree serves the active display.
  const size_t target = trees_per_display(w) ? std::min(display, w.displays.size() - 1) : w.active_display;
  open_location(w, target, path, HistoryMode::New);
}

void toggle_tree_node(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return;
  TreeSide& s = tree_of_display(w, display);
  // Noted before the row changes, for closing as well as opening.
  s.tree.last_toggled = s.tree.nodes[row].path;
  s.tree.last_toggled_depth = s.tree.nodes[row].level + 2;
  if (s.tree.nodes[row].expanded) {
    collapse_tree_node(s.tree, row);
    refresh_trees(w);
  } else {
    expand_tree_node(w, display, row);
  }
}

void expand_tree_node(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return;
  TreeSide& s = tree_of_display(w, display);
  TreeNode& node = s.tree.nodes[row];
  // Known children come first as they need no listing. The check for an expanded row is needed
  // here, because expand_from_known would insert the children again.
  if (!node.expanded && expand_from_known(s.tree, row)) {
    refresh_trees(w);
    return;
  }
  // Sections have no folder to list, and servers aren't listed from the tree: only places with
  // local files get past this. A row already loading must not start a second listing.
  if (node.loading || node.expanded || !node.expandable || is_group_path(node.path) ||
      !vfs::place_at(node.path).can(vfs::Ability::LocalFiles))
    return;
  node.loading = true;
  const std::string path = node.path;
  // Shown before the listing starts, so the view has the loading state while the worker runs.
  refresh_trees(w);
  start_row_listing(w, path);
}

void expand_tree_branch(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return;
  TreeSide& s = tree_of_display(w, display);
  // Must be set before the expansion: when the row's listing arrives, take_tree_listing finds the
  // branch here and goes on with the children.
  s.branch = std::pair{s.tree.nodes[row].path, s.tree.nodes[row].level + 2};
  if (s.tree.nodes[row].expanded)
    continue_tree_branch(w, display, row);
  else
    expand_tree_node(w, display, row);
}

void collapse_tree_row(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return;
  TreeSide& s = tree_of_display(w, display);
  collapse_tree_node(s.tree, row);
  // If the current row was below, it has moved up to this one anyway; setting it here covers a
  // current row elsewhere in the tree.
  s.tree.current = row;
  refresh_trees(w);
  reveal_tree_row(w, display, row, false);
}

void collapse_all_tree_rows(WindowState& w, size_t display) {
  if (display >= 2) return;
  TreeSide& s = tree_of_display(w, display);
  // Goes from the bottom up, as each collapse removes only rows after `i`. Computer stays open so
  // that the drives remain visible.
  for (size_t i = s.tree.nodes.size(); i-- > 0;)
    if (s.tree.nodes[i].expanded && s.tree.nodes[i].path != kThisPcPath) collapse_tree_node(s.tree, i);
  refresh_trees(w);
  reveal_tree_row(w, display, 0, false);
}

void take_tree_listing(uint64_t window_key, const std::string& path, std::vector<std::string> names) {
  WindowRef w = window_by_key(window_key);
  // Uses find, because the answer can arrive after the window has closed or when it has no tree.
  TreeControl* control = w ? w->state_slots.find<TreeControl>() : nullptr;
  if (!control) return;
  TreeControl& c = *control;
  // The tree that waits for this path.
  std::optional<size_t> display;
  // The first side with a loading row of this path takes the names. A row waiting for the same
  // path in the other tree has started a listing of its own. The second side exists only with a
  // tree per display, so the side's number also serves as the display.
  for (size_t s = 0; s < 2 && !display; ++s)
    if (c.sides[s])
      for (const TreeNode& n : c.sides[s]->tree.nodes)
        if (n.loading && n.path == path) {
          display = s;
          break;
        }
  if (!display) return;
  const std::optional<size_t> row = apply_first_listing(c.sides[*display]->tree, path, std::move(names));
  refresh_trees(*w);
  // Filling the row may be just the step that a pending follow waits for, so it goes on here;
  // without a goal the call returns at once.
  follow_tree_path(*w, *display);
  if (row) continue_tree_branch(*w, *display, *row);
}

// Gathers folders to list again and leaves out those that no tree shows. Calling it often is
// cheap: a path already waiting isn't added twice, and a timer already running isn't set back.
void queue_tree_relisting(WindowState& w, const std::vector<std::string>& paths) {
  TreeControl& c = control(w);
  for (const std::string& path : paths) {
    if (is_section_path(path) || !nests_by_path(path)) continue;
    bool shown = false;
    for (auto& s : c.sides) shown |= s && tree_contains_path(s->tree, path);
    if (!shown) continue;
    const std::string key = core::path_key(path);
    if (std::none_of(c.relist_queue.begin(), c.relist_queue.end(),
                     [&](const std::string& p) { return core::path_key(p) == key; }))
      c.relist_queue.push_back(path);
  }
  if (!c.relist_queue.empty() && !c.relisting && c.relist_timer && !c.relist_timer->isActive()) c.relist_timer->start();
}

namespace {
uint64_t g_trees_refreshed = 0;
}  // namespace

uint64_t trees_refreshed() { return g_trees_refreshed; }

// Copies the model to the view and must follow each change of the trees. Without a view it returns
// before the watches too, so they are matched only for a window that has one.
void refresh_trees(WindowState& w) {
  if (!w.face) return;
  ++g_trees_refreshed;
  TreeControl& c = control(w);
  // The folders open in any tab of any display, by path key, so that their rows can be marked
  // without comparing each row with each tab.
  std::set<std::string> open_keys;
  for (const Display& disp : w.displays)
    for (const TabRef& tab : disp.tabs) open_keys.insert(core::path_key(tab->location.text()));
  for (size_t s = 0; s < 2; ++s) {
    ui::RecordListModel<ui::TreeRow>* model = c.models[s];
    if (!model) continue;
    std::vector<ui::TreeRow> rows;
    int current = -1;
    double width = 0;
    if (c.sides[s]) {
      const FolderTree& t = c.sides[s]->tree;
      rows.reserve(t.nodes.size());
      bool in_ftp = false;
      for (size_t i = 0; i < t.nodes.size(); ++i) {
        const TreeNode& n = t.nodes[i];
        // Set by each row at level 0 and valid for the rows below it, so nested sites and folders
        // are marked as FTP too. A site shown elsewhere, such as a favourite, is found by its
        // address.
        if (n.level == 0) in_ftp = n.path == kFtpGroup;
        ui::TreeRow r;
        r.label = q(sys::display_name(n.label));
        r.level = int(n.level);
        r.expanded = n.expanded;
        r.expandable = n.expandable;
        r.loading = n.loading;
        r.selected = t.selected == i;
        r.open = !is_group_path(n.path) && nests_by_path(n.path) && open_keys.contains(core::path_key(n.path));
        r.ftp = in_ftp || tree_has_ftp_path(t, n.path);
        if (tree_row_has_icon(n.path, n.level)) {
          if (auto icon = small_icon_for_path(n.path)) r.icon = *icon;
          if (auto overlay = overlay_icon_for_path(n.path)) r.overlay = *overlay;
        }
        // An estimate of the widest row from its level and the length of its label: level 2 with
        // 10 characters gives 76 + 32 + 76 = 184.
        width = std::max(width, 76 + 16.0 * n.level + 7.6 * double(r.label.size()));
        rows.push_back(std::move(r));
      }
      if (t.current && *t.current < t.nodes.size()) current = int(*t.current);
    }
    // Only the rows that changed: a branch opened or listed inserts its rows.
    // Fewer rows reset the list: the view's spare rows, kept for reuse, would
    // still be read out by screen readers under the names of the rows gone.
    if (rows.size() < model->rows().size())
      model->set_rows(std::move(rows));
    else
      model->update_rows(std::move(rows), [](const ui::TreeRow& a, const ui::TreeRow& b) {
        return a.level == b.level && a.label == b.label;
      });
    if (s == 0) {
      w.face->set_tree_edit_b(current);
      w.face->set_tree_content_width(width);
    } else {
      w.face->set_tree2_edit_b(current);
      w.face->set_tree2_content_width(width);
    }
  }
  update_tree_watches(w);
}

// Sections have no icon; roots and places that don't nest have one. Of the rows below, only
// drives, written "C:" or "C:\", and known place folders do, so an ordinary folder such as C:\Work
// gets none.
bool tree_row_has_icon(std::string_view path, unsigned level) {
  if (is_group_path(path)) return false;
  if (level == 0 || !nests_by_path(path)) return true;
  const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (letter && (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':') return true;
  return is_place_path(path);
}

// The serial is raised last, when row and focus are already set. It also changes when the same row
// is revealed twice, where the row number alone would stay the same.
void reveal_tree_row(WindowState& w, size_t display, size_t row, bool follow) {
  if (!w.face) return;
  if (side_of(w, display) == 0) {
    w.face->set_tree_reveal_row(int(row));
    w.face->set_tree_focus(follow);
    w.face->set_tree_reveal_serial(w.face->tree_reveal_serial() + 1);
  } else {
    w.face->set_tree2_reveal_row(int(row));
    w.face->set_tree2_focus(follow);
    w.face->set_tree2_reveal_serial(w.face->tree2_reveal_serial() + 1);
  }
}

// Each tree keeps its opened folders here, as update_tree_drives exchanges only what differs.
void apply_drive_list(const std::vector<TreeItem>& drives) {
  for (const WindowRef& w : all_windows()) {
    TreeControl* c = w->state_slots.find<TreeControl>();
    if (!c) continue;
    for (auto& s : c->sides)
      if (s) update_tree_drives(s->tree, drives);
    refresh_trees(*w);
    // This PC lists the drives: a display showing it reads it again.
    for (size_t d = 0; d < w->displays.size(); ++d) {
      TabRef tab = display_active_tab(*w, d);
      if (tab->location.text() == kThisPcPath) start_folder_read(*w, tab, {}, false);
    }
  }
}

void refresh_ftp_trees() {
  // With the section switched off the list is empty, which also clears the FTP entries from
  // `known`, so no row is marked as a site any longer.
  const std::vector<FtpTreeItem> items = tree_setting("tree.ftp") ? ftp_tree_items() : std::vector<FtpTreeItem>{};
  for (const WindowRef& w : all_windows()) {
    TreeControl* c = w->state_slots.find<TreeControl>();
    if (!c) continue;
    for (auto& s : c->sides)
      if (s) refresh_ftp_group(s->tree, items);
    refresh_trees(*w);
  }
}

void show_tree_options_menu(WindowState& w, double x, double y) {
  struct Option {
    const char* label;
    const char* key;
  };
  static constexpr Option kOptions[] = {{ORV_N("Favorites"), "tree.favorites"}, {ORV_N("Recent"), "tree.recent"},
                                        {ORV_N("OneDrive"), "tree.cloud"},      {ORV_N("FTP sites"), "tree.ftp"},
                                        {ORV_N("Libraries"), "tree.libraries"}, {nullptr, nullptr},
                                        {ORV_N("A tree for each display"), "tree.per_display"}};
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const Option& o : kOptions) {
    ui::MenuRow r;
    if (!o.key) {
      r.separator = true;
      rows.push_back(r);
      // Rows and actions are matched by position, so the separator needs an empty action; without
      // it the choices after it would run the wrong one.
      actions.emplace_back();
      continue;
    }
    r.label = q(std::string(i18n::tr(o.label)));
    r.checkable = true;
    r.checked = tree_setting(o.key);
    rows.push_back(r);
    actions.push_back([key = std::string(o.key)](WindowState& window) {
      // The setting is read again at the click, so the current value is flipped and not the one
      // from when the menu opened. If saving fails, the trees stay as they are.
      if (auto saved = store::store_set_setting_bool(store::ui_store(), key, !tree_setting(key)); !saved) {
        show_notice(window, NoticeKind::Error,
                    i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {saved.error().text()}), {});
        return;
      }
      for (const WindowRef& window : all_windows()) apply_tree_per_display(*window);
    });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

// Gives a path only for rows that can be dragged as a folder: not for sections, places without
// local files, or a root, which has no parent folder.
std::optional<std::string> tree_row_drag_path(WindowState& w, size_t display, size_t row) {
  if (!row_ok(w, display, row)) return std::nullopt;
  const std::string& path = tree_of_display(w, display).tree.nodes[row].path;
  if (is_group_path(path) || !vfs::place_at(path).can(vfs::Ability::LocalFiles) || !core::parent_path(path))
    return std::nullopt;
  return path;
}

void drag_tree_row(WindowState& w, size_t display, size_t row) {
  // Asked again here because the drag starts later than the pointer event, and the row may be gone
  // or stand for another folder by then.
  auto path = tree_row_drag_path(w, display, row);
  if (!path || !w.native_window) return;
  (void)shell::drag_out_files(w.native_window, {*path});
}

// Connects the tree to the window once its view exists. The models and the timer must be in place
// before the last line, which builds the trees, fills the models and starts the first watches.
void wire_tree(WindowState& w) {
  w.state_slots.get<TreeRowFolders>().folder_of = [](WindowState& window, size_t display, size_t row) -> std::optional<std::string> {
    if (!window.state_slots.find<TreeControl>() || display >= window.displays.size()) return std::nullopt;
    const TreeSide& s = tree_of_display(window, display);
    if (row >= s.tree.nodes.size()) return std::nullopt;
    return s.tree.nodes[row].path;
  };
  // These listeners serve all windows at once, so they are registered for the first window only;
  // each of them goes through the open windows itself.
  static bool drives_wired = false;
  if (!drives_wired) {
    drives_wired = true;
    set_drives_listener([] {
      std::vector<TreeItem> drives;
      for (const shell::Place& p : shell::list_drive_places()) drives.push_back(TreeItem{p.label, p.path});
      for (const WindowRef& w : all_windows()) {
        // The window's own places are renewed before the trees, as a tree built later takes its
        // drives from there.
        std::erase_if(w->places, [](const shell::Place& p) { return p.is_drive; });
        for (const TreeItem& d : drives) w->places.push_back(shell::Place{d.label, d.path, true});
      }
      apply_drive_list(drives);
    });
    // Icons arrive one by one: each window's trees take them on its next fill pass.
    set_icon_listener(icons_arrived);
    add_saved_sites_listener(refresh_ftp_trees);
  }
  on_icons_arrived(w, [](WindowState& window) { refresh_trees(window); });
  TreeControl& c = control(w);
  for (size_t s = 0; s < 2; ++s) c.models[s] = new ui::RecordListModel<ui::TreeRow>(w.face);
  w.face->set_tree_area_model(c.models[0]);
  w.face->set_open_model(c.models[1]);
  c.relist_timer = std::make_unique<QTimer>();
  c.relist_timer->setSingleShot(true);
  // Changes in quick succession are listed together. The first one starts the timer and later ones
  // don't restart it, so notices after 0, 50 and 150 ms lead to one relisting at about 200 ms, and
  // a steady stream can't put it off forever.
  c.relist_timer->setInterval(200);
  QObject::connect(c.relist_timer.get(), &QTimer::timeout, [weak = w.weak_from_this()] { start_relisting(weak); });

  ui::MainWindow* face = w.face;
  // The view sends plain numbers; only 0 and 1 name a tree. Negative rows are turned away in the
  // handlers before the conversion to size_t, which would make them huge.
  auto display_of = [](WindowState& w, int display) -> std::optional<size_t> {
    if (display < 0 || display > 1) return std::nullopt;
    return size_t(display);
  };
  // A tree's display becomes the active one (trees per display only).
  auto activate = [](WindowState& w, size_t display) {
    if (trees_per_display(w) && display < w.displays.size() && display != w.active_display)
      activate_display(w, display);
  };
  on(w, face, &ui::MainWindow::tree_row_clicked, [=](WindowState& w, int display, int row) {
    auto d = display_of(w, display);
    if (!d || row < 0) return;
    activate(w, *d);
    activate_tree_row(w, *d, size_t(row));
  });
  on(w, face, &ui::MainWindow::tree_expander_clicked, [=](WindowState& w, int display, int row) {
    auto d = display_of(w, display);
    if (!d || row < 0) return;
    activate(w, *d);
    toggle_tree_node(w, *d, size_t(row));
  });
  // A row dragged out: the drag starts from the event loop, after the pointer event.
  on(w, face, &ui::MainWindow::tree_drag_started, [=](WindowState& w, int display, int row) {
    auto d = display_of(w, display);
    if (!d || row < 0) return;
    activate(w, *d);
    // Only the weak reference and the numbers are kept, so the window may close before the timer
    // fires; nothing is dragged then.
    QTimer::singleShot(0, w.face, [weak = w.weak_from_this(), d = *d, row = size_t(row)] {
      if (WindowRef window = open_window_of(weak)) drag_tree_row(*window, d, row);
    });
  });
  on(w, face, &ui::MainWindow::tree_width_changed, [](WindowState& w, double width) {
    if (TreeControl* c = w.state_slots.find<TreeControl>()) c->wanted_width = width;
  });
  ui::MainState* state = w.globals->main_state();
  on(w, state, &ui::MainState::tree_collapse_all, [=](WindowState& w, int display) {
    auto d = display_of(w, display);
    if (!d) return;
    activate(w, *d);
    collapse_all_tree_rows(w, *d);
  });
  on(w, state, &ui::MainState::tree_collapse, [](WindowState& w, int row) {
    if (row >= 0) collapse_tree_row(w, w.active_display, size_t(row));
  });
  on(w, state, &ui::MainState::tree_sync, [=](WindowState& w, int display) {
    auto d = display_of(w, display);
    if (!d) return;
    activate(w, *d);
    sync_tree_to_display(w);
  });
  on(w, state, &ui::MainState::tree_options_menu, show_tree_options_menu);
  on(w, state, &ui::MainState::tree_toggle, toggle_tree);

  // The width: the stored one (140 to 4000) kept, at most half the window when shown.
  if (auto stored = get_setting_f32("tree.width"); stored && *stored >= 140 && *stored <= 4000)
    c.wanted_width = *stored;
  else
    c.wanted_width = w.face->tree_width();
  // The wanted width itself is never reduced, so it comes back when the window grows: 500 wanted
  // shows as 300 in a window of 600 and as 500 again in one of 1200.
  auto fit = [weak = w.weak_from_this()] {
    WindowRef window = open_window_of(weak);
    const TreeControl* control = window ? window->state_slots.find<TreeControl>() : nullptr;
    if (control && window->view)
      window->face->set_tree_width(clamp_tree_width(control->wanted_width, window->view->width()));
  };
  if (w.view) {
    fit();
    QObject::connect(w.view.get(), &QWindow::widthChanged, w.face, fit);
  }
  w.listeners.active_shown.push_back(sync_tree_to_display);
  // A tree shown again scrolls to the folder shown, as at the start.
  w.listeners.tree_shown.push_back(sync_tree_to_display);
  w.listeners.folders_changed.push_back([](WindowState& window, const FoldersChanged& changed) {
    TreeControl* c = window.state_slots.find<TreeControl>();
    if (!c) return;
    // Renaming comes before the relisting: once the rows carry the new path, the folder's new
    // listing finds them under the new name and their subtrees survive.
    if (!changed.renamed_from.empty()) {
      for (auto& side : c->sides)
        if (side) rename_tree_path(side->tree, changed.renamed_from, changed.renamed_to);
      refresh_trees(window);
    }
    // A folder the tree watches tells its own subfolder changes: a display
    // reading it again (its files changing) lists nothing in the tree.
    std::vector<std::string> unwatched;
    for (const std::string& path : changed.paths) {
      // An entry that has no watch yet, or whose watch couldn't be made, counts as unwatched,
      // because nothing would tell of changes there.
      auto watched = c->watches.find(core::path_key(path));
      if (watched == c->watches.end() || !watched->second.watch) unwatched.push_back(path);
    }
    if (!unwatched.empty()) queue_tree_relisting(window, unwatched);
  });
  w.listeners.watch_holds_changed.push_back([](WindowState& window) {
    TreeControl* c = window.state_slots.find<TreeControl>();
    if (!c) return;
    // A watch let go lists its folder once: subfolders made while it was held weren't told.
    std::vector<std::string> let_go;
    for (auto& [key, watch] : c->watches) {
      const bool held = folder_watch_held(window, key);
      // Entries without a watch are passed over; start_tree_watch sets their hold when the watch
      // arrives. An unchanged state needs no call and no listing.
      if (!watch.watch || held == watch.held) continue;
      watch.held = held;
      (void)watch.watch->hold(held);
      if (!held) let_go.push_back(watch.path);
    }
    if (!let_go.empty()) queue_tree_relisting(window, let_go);
  });
  w.listeners.tree_row_edited.push_back([](WindowState& window, size_t side, size_t row) {
    if (window.state_slots.find<TreeControl>()) reveal_tree_row(window, side, row, false);
  });
  add_command(w, cmd::kTreePerDisplay, [](WindowState& window, const CommandCall&) { apply_tree_per_display(window); });
  // The favourites changed: the Favorites section shows them.
  add_command(w, cmd::kTreeFavorites, [](WindowState& window, const CommandCall&) {
    TreeControl* c = window.state_slots.find<TreeControl>();
    if (!c || !tree_setting("tree.favorites")) return;
    const std::vector<TreeItem> items = favorite_tree_items();
    for (auto& s : c->sides)
      if (s) set_group_items(s->tree, kFavoritesGroup, items);
    refresh_trees(window);
  });
  apply_tree_per_display(w);
}

}  // namespace orv::app
