// The folder tree of a window: one tree shared by the displays, or one for
// each display (tree.per_display). The tree follows the folder of its
// display level by level, listing each folder's subfolders on a worker
// thread until the folder's row exists; it opens a clicked row's folder,
// expands and collapses rows, lists changed folders again in the
// background (200 ms after the last request, one worker for the batch),
// follows the drives, and writes its rows, current row, reveal requests and
// width estimate into the window's tree properties.
#pragma once
#include <QTimer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tree/folder_tree.h"
#include "app/window/window_state.h"
#include "store/remote.h"
#include "vfs/watch.h"

namespace orv::ui {
struct TreeRow;
template <typename Record>
class RecordListModel;
}  // namespace orv::ui

namespace orv::app {

struct TreeSide {
  FolderTree tree;
  std::optional<std::string> follow_path;
  // The '*' key's branch: its path and the level below which rows are opened.
  std::optional<std::pair<std::string, unsigned>> branch;
};

// The folder watch of one expanded row's folder; the serial tells a change
// reported after the row stopped being watched (or was watched anew) to go.
struct TreeWatch {
  std::string path;
  uint64_t serial = 0;
  std::shared_ptr<vfs::FolderWatch> watch;  // none while it is being set up
  bool held = false;  // held while a job of the window changes the folder
};

// At most this many expanded folders are watched (each watch holds a thread).
inline constexpr size_t kMaxTreeWatches = 64;

// The window's folder tree(s), kept in the window's slots.
struct TreeControl {
  bool per_display = false;  // a folder tree beside each display
  std::array<std::optional<TreeSide>, 2> sides;  // [0] the shared or first display's, [1] the second's
  std::array<ui::RecordListModel<ui::TreeRow>*, 2> models{};
  std::vector<std::string> relist_queue;
  bool relisting = false;
  std::unique_ptr<QTimer> relist_timer;
  double wanted_width = 240;  // the width asked for; shown at most half the window
  std::map<std::string, TreeWatch> watches;  // by path key
  uint64_t watch_serial = 0;
};

// Whether the window shows a folder tree beside each display.
inline bool trees_per_display(const WindowState& window) {
  const TreeControl* control = window.state_slots.find<TreeControl>();
  return control && control->per_display;
}

// The settings the tree reads (from the store each time; default when unset).
bool tree_setting(std::string_view key);

// (Re)builds the window's tree(s) from the settings and the places, then
// shows them and selects the displays' folders.
void apply_tree_per_display(WindowState& window);
// The tree of a display (the shared one unless trees are per display).
TreeSide& tree_of_display(WindowState& window, size_t display);
// Every display's tree moves towards that display's folder.
void sync_tree_to_display(WindowState& window);
// One step of the tree of `display` towards its follow path.
void follow_tree_path(WindowState& window, size_t display);
void activate_tree_row(WindowState& window, size_t display, size_t row);
void toggle_tree_node(WindowState& window, size_t display, size_t row);
void expand_tree_node(WindowState& window, size_t display, size_t row);
void expand_tree_branch(WindowState& window, size_t display, size_t row);
void collapse_tree_row(WindowState& window, size_t display, size_t row);
// "Collapse every branch": all but This PC, then to the top.
void collapse_all_tree_rows(WindowState& window, size_t display);
// Folders to list again (200 ms later, one worker for the batch); shell and
// group paths and paths no tree shows are left out.
void queue_tree_relisting(WindowState& window, const std::vector<std::string>& paths);
// Watches the folders of the expanded, listed rows of the window's trees (on
// workers) and stops the watches of the others; a folder made, removed or
// renamed in a watched folder lists it again as queue_tree_relisting does
// (files coming and going don't).
void update_tree_watches(WindowState& window);
// A worker's listing of a row's subfolders, on the UI thread.
void take_tree_listing(uint64_t window_key, const std::string& path, std::vector<std::string> names);
// The tree properties of the window from its trees.
void refresh_trees(WindowState& window);
// Whether a tree row shows the icon of its path rather than the plain folder
// glyph: the top rows, drive roots and shell folders, and the places deeper
// down; never a group row.
bool tree_row_has_icon(std::string_view path, unsigned level);
// Asks the display's tree to scroll to a row; `follow` centres it and takes no focus.
void reveal_tree_row(WindowState& window, size_t display, size_t row, bool follow);
// The drives changed: every window's trees take the new ones, and displays
// showing This PC read it again.
void apply_drive_list(const std::vector<TreeItem>& drives);
// A stored site's address as the tree's FTP section shows it.
std::string site_tree_address(const store::FtpSite& site);
// The FTP section: one item per folder of sites (nested folders are the
// children of theirs) and the sites in no folder, or in a folder gone from
// the store; in the store's order.
std::vector<FtpTreeItem> ftp_section_items(const std::vector<store::FtpFolder>& folders,
                                           const std::vector<store::FtpSite>& sites);
// The FTP sites or their folders changed: every tree's FTP section follows.
void refresh_ftp_trees();
// The tree's options: its sections and one tree per display, stored as
// settings and applied to every window.
void show_tree_options_menu(WindowState& window, double x, double y);
// The subfolder names of a folder (none when it can't be read).
std::vector<std::string> list_folder_names(const std::string& folder);
// The tree width kept between 140 px and half the window (never below 140).
double clamp_tree_width(double width, double window_width);

// The folder a row drags out of the window: none for the shell rows, the
// groups, servers and drive roots.
std::optional<std::string> tree_row_drag_path(WindowState& window, size_t display, size_t row);
// Drags the row's folder out of the window (copy, move or link).
void drag_tree_row(WindowState& window, size_t display, size_t row);

void wire_tree(WindowState& window);

}  // namespace orv::app
