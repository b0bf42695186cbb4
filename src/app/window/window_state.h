// The application-side record of one main window: its key, its UI (an engine
// with the window's own globals, the top-level window hosting MainWindow.qml),
// its displays and tabs, and the state its features keep. Owned by the UI
// thread's window list; UI callbacks, timers and posted results hold it
// weakly or find it again by its key, and do nothing once it is gone.
#pragma once
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tab/tab.h"
#include "app/window/window_slots.h"
#include "shell/places.h"
#include "shell/window.h"
#include "ui/window_engine.h"

namespace orv::ui {
class MainWindow;
class SharedGlobals;
class DisplayRow;
template <typename Object>
class ObjectListModel;
}  // namespace orv::ui

namespace orv::app {

class ViewerController;
class PictureWindowSlot;
struct WindowPictures;
struct CommandRegistry;

// One display (pane): its tabs, never empty, the active one, and what the UI
// reports of its layout.
struct Display {
  std::vector<TabRef> tabs;
  size_t active = 0;
  uint32_t items_per_row = 0;
  uint32_t page_rows = 0;
  uint32_t first_visible_row = 0, last_visible_row = 0;
  float anchor_x = 0, anchor_y = 0;  // where menus opened without the pointer are placed
  uint64_t shown_tab = 0;            // the tab whose rows the display's models hold
  int menu_serial = 0;               // raised to open the list's menu at its focused row
};

struct WindowState;
struct PopupMenuState;
struct AddressState;

// A tab closed in the window, kept to be opened again.
struct ClosedTab {
  size_t display = 0;
  records::TabSnapshot snapshot;
};

// What the notice's action button runs.
enum class NoticeAction : uint8_t { None = 0, Link, Custom };

struct NoticeState {
  NoticeAction action = NoticeAction::None;
  std::string link;                                   // NoticeAction::Link
  std::function<void(WindowState&)> custom;      // NoticeAction::Custom, run once
  std::unique_ptr<QTimer> timer;                      // hides info and success notices
  QPointer<QQmlComponent> bar;                        // the bar's component once loaded ahead (the engine's)
};

// Folders whose listings changed (jobs, a fresh read), or one folder renamed
// from → to (its rows in the tree take the new name at once).
struct FoldersChanged {
  std::vector<std::string> paths;
  std::string renamed_from, renamed_to;
};

// A pointer event on an item of a file list.
struct ItemPointer {
  enum class Kind : uint8_t { Press, PressWithKeys, Release, DragStart } kind = Kind::Press;
  size_t display = 0;
  size_t entry = 0;
};

// A job the window queued.
struct SubmittedJob {
  std::string id;
  std::string title;
  bool paused = false;  // held paused from its start
};

template <class... Args>
using WindowListenerList = std::vector<std::function<void(WindowState&, Args...)>>;

// The lists through which features follow the window core and one another
// without knowing each other: a feature joins them in its wire_*, and the
// part that the event belongs to tells them (wiring.h's tell), in the order
// they joined.
struct WindowListeners {
  WindowListenerList<> opened;                    // wired and first shown: the displays start reading
  WindowListenerList<> closing;                   // the window leaves the window list
  WindowListenerList<size_t> display_refreshed;      // a display's state went to the UI
  WindowListenerList<> active_shown;              // the active display shows another folder, tab or display
  WindowListenerList<size_t, const std::string&, const std::string&> location_moved;  // display, from, to
  WindowListenerList<Tab&, bool> listing_applied;  // a read of the tab applied (fresh: a new visit)
  WindowListenerList<uint64_t> listing_failed;     // the read of the tab (its id) failed
  WindowListenerList<const FoldersChanged&> folders_changed;
  WindowListenerList<size_t, size_t> tree_row_edited;  // an editor opened on a row (tree side, row) of the tree
  WindowListenerList<> tree_shown;                // the folder tree was shown again, its list made anew at the top
  WindowListenerList<> commit_edits;              // before a command, a menu or a navigation runs
  WindowListenerList<const ItemPointer&> item_pointer;
  WindowListenerList<const SubmittedJob&> job_submitted;
  WindowListenerList<> watch_holds_changed;       // a job's hold of folder watches began or ended
  WindowListenerList<> command_states;            // the states of commands may have changed
  WindowListenerList<> preferences_applied;       // saved preferences took effect: bars read them again
};

struct WindowState : std::enable_shared_from_this<WindowState> {
  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState();

  uint64_t window_key = 0;
  // Set for a window opened to take a snapshot: it never saves its session.
  std::optional<std::string> snapshot;

  // The window's part of the shared QML engine (its context, its globals and
  // its pictures) and the window hosting the UI.
  std::unique_ptr<ui::WindowUi> ui;
  std::unique_ptr<QQuickView> view;
  ui::MainWindow* face = nullptr;  // the public face in the window's globals
  ui::SharedGlobals* globals = nullptr;
  ui::ObjectListModel<ui::DisplayRow>* displays_model = nullptr;  // owned by the face
  shell::WindowHandle native_window = nullptr;

  std::vector<Display> displays;  // one or two, left (or top) first
  std::optional<Display> hidden_second_display;
  size_t active_display = 0;
  bool vertical = false;
  bool tree_shown = true;
  float split = 0.5f;
  std::vector<shell::Place> places;
  std::vector<uint64_t> recent_tab_ids;  // most recently used first
  std::vector<ClosedTab> closed_tabs;    // oldest first
  bool next_job_paused = false;  // the next job the window queues is held paused from its start
  // The folders (path keys) whose watches in the window are held while a
  // job of the window changes their items, by job.
  std::map<std::string, std::vector<std::string>, std::less<>> watch_holds;
  // The jobs among them whose holds keep the changes made meanwhile.
  std::set<std::string, std::less<>> watch_holds_keeping;
  std::shared_ptr<PopupMenuState> popup;     // the window's one popup menu
  std::shared_ptr<AddressState> address;     // path box completions

  NoticeState notice;
  std::unique_ptr<QTimer> thumb_timer;  // asks for the visible thumbnails 40 ms after the last change
  std::shared_ptr<WindowPictures> item_pictures;  // what the window's image provider shows
  std::unique_ptr<QTimer> snapshot_timer;

  // The preview pane and the picture window. Features own these: a shared
  // pointer made where the type is whole deletes it, so the core needs no feature.
  std::shared_ptr<ViewerController> viewer;
  std::shared_ptr<PictureWindowSlot> pictures;

  // The file lists' key handlers, asked in the order they were added; the
  // first that takes the key ends the search.
  std::vector<std::function<bool(WindowState&, int, const QString&, bool, bool, bool)>> display_keys;

  // The commands the window's features run for each other and the user.
  std::shared_ptr<CommandRegistry> commands;
  WindowListeners listeners;

  // What each feature keeps for this window (window_slots.h); destroyed when
  // the window releases its UI, before its context.
  WindowSlots state_slots;
};

using WindowRef = std::shared_ptr<WindowState>;
using WindowWeak = std::weak_ptr<WindowState>;

// The active tab of a display (an index past the last display means the last).
inline TabRef display_active_tab(WindowState& window, size_t display) {
  Display& disp = window.displays[std::min(display, window.displays.size() - 1)];
  return disp.tabs[disp.active];
}

}  // namespace orv::app
