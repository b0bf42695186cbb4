// The naming state of one window (the naming features' own, not the UI's):
// the open dialogs, the tree's rename, the after-making choices of new-folder
// jobs, the popup menu the naming code shows and the click that may start a
// rename. Found by the window's key; gone with the window's engine.
#pragma once
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/naming/new_folder_check.h"
#include "app/naming/rename_session.h"
#include "app/window/window_state.h"
#include "jobs/events.h"
#include "jobs/spec.h"
#include "store/saved.h"

class QAbstractItemModel;

namespace orv::app {

struct NewFolderDialog {
  core::Location folder;
  size_t display = 0;
  NewFolderThen then = NewFolderThen::Stay;
};

struct AfterMaking {
  std::string first_folder;
  size_t display = 0;
  NewFolderThen then = NewFolderThen::Stay;
};

struct FolderRename {
  std::string path, old_name, message;
  int row = -1;
  size_t display = 0;  // the display whose tree shows the box
};

struct PendingRenameClick {
  size_t display = 0, entry = 0;
  std::string name;
};

struct NamingMenuRow {
  std::string label, shortcut;
  bool checked = false, disabled = false, separator = false;
  std::function<void(WindowState&)> action;
};

class RenamePreviewWorker;

// A rename job the dialog started as it closed (Rename): its folder and pairs,
// so that its end can still give the rows their new names in place.
struct ClosedRename {
  std::string folder;
  PendingRenamePairs pairs;
};

struct NamingState {
  std::optional<NewFolderDialog> new_folder;
  std::optional<RenameSession> rename;
  std::shared_ptr<RenamePreviewWorker> preview_worker;  // made on the first preview
  std::map<std::string, ClosedRename> closed_renames;  // by job id
  std::vector<store::RenamePreset> presets;
  std::optional<FolderRename> folder_rename;
  uint32_t tree_serial = 0;
  std::map<std::string, AfterMaking> after_making;  // by job id
  std::map<uint64_t, std::string> typed;             // in-place editors' last text, by tab id

  // The naming code's popup menu while it shows.
  QPointer<QAbstractItemModel> menu_model;
  std::vector<NamingMenuRow> menu;

  std::optional<PendingRenameClick> pending_click;
  // An editor ended during the event being handled (the press that took its
  // keyboard away): that press arms no rename.
  bool edit_just_ended = false;
  std::unique_ptr<QTimer> click_timer;
  std::optional<std::chrono::steady_clock::time_point> last_drag;
};

// The window's naming state (made on first use).
NamingState& naming_of(WindowState& window);

// The window's popup menu with the naming code's rows at (x, y).
void show_naming_menu(WindowState& window, std::vector<NamingMenuRow> rows, double x, double y);

// A UTF-8 text for the UI.
QString qt_text(std::string_view s);

// The rename dialog's callbacks, the presets' and the in-place editors'.
void wire_rename_dialog(WindowState& window);
void wire_inline_rename(WindowState& window);
void rename_job_finished(WindowState& window, const jobs::event::Finished& finished);
void add_rename_demo_scenes();

}  // namespace orv::app
