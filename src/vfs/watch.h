// Watching folders for changes made by others: one thread watches every
// folder and calls back each time a folder's own items change; dropping a
// folder's handle stops its watch.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "sys/error.h"
#include "sys/expected.h"
#include "sys/fs_watch.h"

namespace orv::vfs {

class FolderWatch {
 public:
  FolderWatch() = default;
  FolderWatch(FolderWatch&&) noexcept = default;
  FolderWatch& operator=(FolderWatch&& o) noexcept;
  ~FolderWatch() { stop(); }

  // Stops the watch, waiting for a call back of it that runs meanwhile on
  // the watching thread (what dropping does): none comes after this.
  void stop();
  bool running() const { return bool(watcher_); }

  // Holds the watch while the caller changes many of the folder's items
  // itself, or lets it go (sys::hold_changes): the changes made while held
  // are never told, so the caller reads the folder once after letting go.
  // From one thread at a time. `keep`: the changes made while held are
  // kept for take_held_changes instead (see sys::hold_changes).
  sys::Status hold(bool held, bool keep = false);
  // The changes made while held with them kept, in their order; none when
  // some were lost or none were kept (the caller reads the folder then).
  std::optional<std::vector<sys::FolderChange>> take_held_changes();

  struct Watcher;  // the watched folder, shared with the watching thread

 private:
  friend sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view, std::function<void()>,
                                                             sys::ChangeKinds);
  std::shared_ptr<Watcher> watcher_;  // shared with the watching thread while it looks at it
};

// Starts watching a folder; `on_change` runs on the watching thread, once per
// batch of changes (of those `kinds`), and says only that something changed.
// It must not wait long: the other folders' changes wait for it.
sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view folder, std::function<void()> on_change,
                                                    sys::ChangeKinds kinds = sys::ChangeKinds::All);

}  // namespace orv::vfs
