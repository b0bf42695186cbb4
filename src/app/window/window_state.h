// The application-side record of one main window: its key, its UI (an engine
// with the window's own globals, the top-level window hosting MainWindow.qml),
// its displays and tabs, and the state its features keep. Owned by the UI
// thread's window list; UI callbacks, timers and posted results hold it
// weakly or find it again by its key, and do nothing once it is gone.
#pragma once
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tab/tab.h"
#include "shell/places.h"
#include "shell/window.h"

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
struct TreeControl;
struct WindowPictures;

// One display (pane): its tabs, never empty, the active one, and what the UI
// reports of its layout.
struct Pane {
  std::vector<TabRef> tabs;
  size_t active = 0;
  uint32_t items_per_row = 0;
  uint32_t page_rows = 0;
  uint32_t first_visible_row = 0, last_visible_row = 0;
  float anchor_x = 0, anchor_y = 0;  // where menus opened without the pointer are placed
  uint64_t shown_tab = 0;            // the tab whose rows the display's models hold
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
enum class NoticeAction : uint8_t { None = 0, Undo, Link, Custom };

struct NoticeState {
  NoticeAction action = NoticeAction::None;
  std::string link;                                   // NoticeAction::Link
  std::function<void(WindowState&)> custom;      // NoticeAction::Custom, run once
  std::unique_ptr<QTimer> timer;                      // hides info and success notices
};

struct WindowState : std::enable_shared_from_this<WindowState> {
  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState();

  uint64_t window_key = 0;
  // Set for a window opened to take a snapshot: it never saves its session.
  std::optional<std::string> snapshot;

  // The window's own QML engine (its globals) and the window hosting the UI.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickView> view;
  ui::MainWindow* face = nullptr;  // the public face in the engine's globals
  ui::SharedGlobals* globals = nullptr;
  ui::ObjectListModel<ui::DisplayRow>* displays_model = nullptr;  // owned by the face
  shell::WindowHandle native_window = nullptr;

  std::vector<Pane> displays;  // one or two, left (or top) first
  std::optional<Pane> hidden_second_display;
  size_t active_display = 0;
  bool vertical = false;
  bool tree_shown = true;
  float split = 0.5f;
  std::vector<shell::Place> places;
  std::vector<uint64_t> recent_tab_ids;  // most recently used first
  std::vector<ClosedTab> closed_tabs;    // oldest first
  bool nav_lock = false, nav_lock_busy = false;
  std::shared_ptr<PopupMenuState> popup;     // the window's one popup menu
  std::shared_ptr<AddressState> address;     // path box completions

  NoticeState notice;
  std::unique_ptr<QTimer> thumb_timer;  // asks for the visible thumbnails 40 ms after the last change
  std::unique_ptr<WindowPictures> item_pictures;  // what the window's image provider shows
  std::unique_ptr<TreeControl> tree;              // the folder tree(s)
  std::unique_ptr<QTimer> snapshot_timer;

  // The preview pane and the picture window.
  std::unique_ptr<ViewerController> viewer;
  std::unique_ptr<PictureWindowSlot> pictures;

  // The file lists' key handlers, asked in the order they were added; the
  // first that takes the key ends the search.
  std::vector<std::function<bool(WindowState&, int, const QString&, bool, bool, bool)>> display_keys;

};

using WindowRef = std::shared_ptr<WindowState>;
using WindowWeak = std::weak_ptr<WindowState>;

}  // namespace orv::app
