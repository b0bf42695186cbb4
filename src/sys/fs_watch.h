// Change notification on one folder (the folder's own entries, not those of
// its sub-folders), in the shape of ReadDirectoryChangesW with an event that
// stops the wait.
#pragma once
#include <chrono>
#include <set>
#include <string>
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

// What a folder is watched for: every change of its items, or (as
// FILE_NOTIFY_CHANGE_DIR_NAME) only folders made, removed or renamed in it
// and their attributes changed, links counting as folders.
enum class ChangeKinds { All, FolderNames };

// A folder opened for change notification; closed when dropped.
class ChangeHandle {
 public:
  ChangeHandle() = default;
  ChangeHandle(ChangeHandle&& o) noexcept
      : fd_(o.fd_), gone_(o.gone_), kinds_(o.kinds_), host_(std::move(o.host_)), links_(std::move(o.links_)) {
    o.fd_ = -1;
  }
  ChangeHandle& operator=(ChangeHandle&& o) noexcept;
  ~ChangeHandle();
  int native_handle() const { return fd_; }

 private:
  friend Result<ChangeHandle> open_directory_for_changes(std::string_view, ChangeKinds);
  friend WaitResult wait_for_changes(ChangeHandle&, const Event&);
  int fd_ = -1;
  bool gone_ = false;  // the folder was deleted: the next wait fails
  ChangeKinds kinds_ = ChangeKinds::All;
  // FolderNames: the folder's host path and the host names of its links
  // (a link removed is told, a file removed is not).
  std::string host_;
  std::set<std::string> links_;
};

// Opens a folder for change notification of names, attributes, sizes and
// write times ("watch" fault), or for those of `kinds`. ERROR_FILE_NOT_FOUND /
// ERROR_PATH_NOT_FOUND for a missing folder, ERROR_DIRECTORY for a file.
Result<ChangeHandle> open_directory_for_changes(std::string_view windows_path, ChangeKinds kinds = ChangeKinds::All);

// Sleeps until changes of the handle's kinds come or the stop event is set;
// takes every change record that is waiting (64 KiB at a time), passing over
// those of other kinds.
WaitResult wait_for_changes(ChangeHandle& handle, const Event& stop);

}  // namespace orv::sys
