#include "app/preferences/settings_backup.h"

#include <atomic>
#include <memory>

#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/dialogs.h"
#include "store/maintenance.h"
#include "store/store.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using i18n::translate_static;

// Set while a backup or restore runs, up to its message; cleared on every
// way out (the message shown, the post refused, the work thrown).
std::atomic<bool> g_backup_running{false};

struct BackupBusy {
  ~BackupBusy() { g_backup_running = false; }
};

// Runs `work` on a worker with the UI thread's store; its message goes to
// `tell` with the window, when that is still open.
bool run_on_worker(WindowState& w, std::function<std::string(const store::Store&)> work, BackupMessage tell) {
  if (g_backup_running.exchange(true)) return false;
  auto busy = std::make_shared<BackupBusy>();
  const bool started = start_worker(
      [store = store::ui_store(), work = std::move(work), tell, key = w.window_key, busy]() mutable {
        std::string text = work(store);
        (void)post_to_ui([text = std::move(text), tell = std::move(tell), key, busy = std::move(busy)]() mutable {
          if (WindowRef window = window_by_key(key)) tell(*window, text);
          busy.reset();
        });
      });
  (void)started;  // not started: the work and its hold on the flag are gone
  return started;
}

std::string backup_filter_name() { return std::string(translate_static("", "Orvanel backups")); }

}  // namespace

bool settings_backup_running() { return g_backup_running; }

bool back_up_settings_to(WindowState& w, const std::string& path, BackupMessage tell) {
  return run_on_worker(
      w,
      [path](const store::Store& store) {
        if (auto made = store::backup_to(store, path); !made)
          return fill_placeholders(translate("", "Couldn't back up: {0}"), {made.error().text()});
        return fill_placeholders(translate("", "Backed up everything to {0}."), {core::path_leaf_name(path)});
      },
      std::move(tell));
}

bool restore_settings_from(WindowState& w, const std::string& path, BackupMessage tell) {
  return run_on_worker(
      w,
      [path](const store::Store& store) {
        auto staged = store::stage_restore(store, path);
        if (!staged) return staged.error();
        return fill_placeholders(
            translate("", "{0} goes back in when Orvanel next starts. What you have now is kept beside it."),
            {core::path_leaf_name(path)});
      },
      std::move(tell));
}

void back_up_settings(WindowState& w, BackupMessage tell) {
  if (g_backup_running) return;
  auto path = shell::pick_save_path(w.native_window, translate_static("", "Back up Orvanel"),
                                    translate_static("", "Orvanel backup.orvekbackup"), backup_filter_name(),
                                    "orvekbackup");
  if (!path) return;
  (void)back_up_settings_to(w, *path, std::move(tell));
}

void restore_settings(WindowState& w, BackupMessage tell) {
  if (g_backup_running) return;
  auto path = shell::pick_open_path(w.native_window, translate_static("", "Restore Orvanel from a backup"),
                                    backup_filter_name(), "orvekbackup");
  if (!path) return;
  (void)restore_settings_from(w, *path, std::move(tell));
}

}  // namespace orv::app
