/*
 * Makes, reports and removes one private temporary folder, whose path sits in a single
 * process-wide state behind one mutex. Each request checks the kept path again and replaces a
 * folder that no longer passes as private; removal forgets the path, so a later request makes a
 * new folder.
 */
#include "app/base/preview_folder.h"

#include <mutex>

#include "app/base/test_hooks.h"
#include "app/launch/locations.h"
#include "sys/files.h"
#include "sys/private_folder.h"
#include "sys/whole_items.h"

namespace orv::app {
namespace {

struct PreviewFolderState {
  std::mutex lock;
  std::string parent;  // tests: where the folder is made
  std::string folder;  // made on first use
};

PreviewFolderState& folder_state() {
  static PreviewFolderState s;
  return s;
}

}  // namespace

sys::Result<std::string> preview_folder() {
  auto& s = folder_state();
  std::lock_guard guard(s.lock);
  if (!s.folder.empty() && sys::is_private_folder(s.folder)) return s.folder;
  auto made = sys::make_private_folder(s.parent.empty() ? temp_folder() : s.parent, "orvanel-preview-");
  if (!made) return std::unexpected(made.error());
  s.folder = *made;
  return s.folder;
}

std::string current_preview_folder() {
  auto& s = folder_state();
  std::lock_guard guard(s.lock);
  return s.folder;
}

void remove_preview_folder() {
  auto& s = folder_state();
  std::lock_guard guard(s.lock);
  if (s.folder.empty()) return;
  // The path may have changed on disk since it was made, so it is deleted only if it still passes
  // the check, but forgotten either way.
  if (sys::is_private_folder(s.folder)) (void)sys::remove_tree(s.folder);
  s.folder.clear();
}

void set_preview_parent_for_testing(std::string parent) {
  auto& s = folder_state();
  std::lock_guard guard(s.lock);
  s.parent = std::move(parent);
  s.folder.clear();
}

}  // namespace orv::app
