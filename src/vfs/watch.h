// Watching one folder for changes made by others: a thread of its own calls
// back each time the folder's own items change; dropping the handle stops it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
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

  // Stops the thread and waits for it (what dropping does).
  void stop();
  bool running() const { return thread_.joinable(); }

  // Holds the watch while the caller changes many of the folder's items
  // itself, or lets it go (sys::hold_changes): the changes made while held
  // are never told, so the caller reads the folder once after letting go.
  // From one thread at a time. `keep`: the changes made while held are
  // kept for take_held_changes instead (see sys::hold_changes).
  sys::Status hold(bool held, bool keep = false);
  // The changes made while held with them kept, in their order; none when
  // some were lost or none were kept (the caller reads the folder then).
  std::optional<std::vector<sys::FolderChange>> take_held_changes();

 private:
  friend sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view, std::function<void()>,
                                                             sys::ChangeKinds);
  std::shared_ptr<sys::Event> stop_event_;  // shared with the thread, which only waits on it
  std::shared_ptr<sys::ChangeHandle> handle_;  // shared with the thread, which waits on it
  std::thread thread_;
};

// Starts watching a folder; `on_change` runs on the watcher thread, once per
// batch of changes (of those `kinds`), and says only that something changed.
sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view folder, std::function<void()> on_change,
                                                    sys::ChangeKinds kinds = sys::ChangeKinds::All);

}  // namespace orv::vfs
