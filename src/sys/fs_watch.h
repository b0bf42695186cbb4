// Change notification on one folder (the folder's own entries, not those of
// its sub-folders), in the shape of ReadDirectoryChangesW with an event that
// stops the wait.
#pragma once
#include <chrono>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

// A manual-reset event: once set it stays set.
class Event {
 public:
  Event() = default;
  Event(Event&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Event& operator=(Event&& o) noexcept;
  ~Event();
  void set();
  bool is_set() const;
  // Sleeps until the event is set or `timeout` has passed; true when set.
  bool wait_for(std::chrono::milliseconds timeout) const;
  int native_handle() const { return fd_; }

 private:
  friend Result<Event> create_event();
  int fd_ = -1;
};

Result<Event> create_event();  // "event" fault

enum class WaitResult {
  Changes,  // one or more changes came (or so many that they were dropped)
  Stopped,  // the stop event is set; it wins over pending changes
  Failed,   // the folder is gone or reading failed
};

// A folder opened for change notification; closed when dropped.
class ChangeHandle {
 public:
  ChangeHandle() = default;
  ChangeHandle(ChangeHandle&& o) noexcept : fd_(o.fd_), gone_(o.gone_) { o.fd_ = -1; }
  ChangeHandle& operator=(ChangeHandle&& o) noexcept;
  ~ChangeHandle();
  int native_handle() const { return fd_; }

 private:
  friend Result<ChangeHandle> open_directory_for_changes(std::string_view);
  friend WaitResult wait_for_changes(ChangeHandle&, const Event&);
  int fd_ = -1;
  bool gone_ = false;  // the folder was deleted: the next wait fails
};

// Opens a folder for change notification of names, attributes, sizes and
// write times ("watch" fault). ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND for
// a missing folder, ERROR_DIRECTORY for a file.
Result<ChangeHandle> open_directory_for_changes(std::string_view windows_path);

// Sleeps until changes come or the stop event is set; takes every change
// record that is waiting (64 KiB at a time) without looking at them.
WaitResult wait_for_changes(ChangeHandle& handle, const Event& stop);

}  // namespace orv::sys
