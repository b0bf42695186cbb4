// Writing a job's destination file system to disk beside the job's work and
// once more at its end, so that a job that writes the user's files says
// done only with what it wrote on disk.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "sys/error.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"

namespace orv::jobs {

class JobControl;

// The destination's file system written to disk beside the work, once
// every kFlushEvery while the job makes progress there (files or bytes
// done): the disk works while the job writes, and little is left for the
// last flush, after which the job says done with its data on disk. A spell
// in which the job made no progress (a question to the user) flushes
// nothing. The folder is held from the job's start, so that a failure to
// write out anything the job wrote is told.
class VolumeFlusher {
 public:
  VolumeFlusher(sys::OpenFolder folder, std::string shown, const JobControl& control);
  VolumeFlusher(const VolumeFlusher&) = delete;
  VolumeFlusher& operator=(const VolumeFlusher&) = delete;
  ~VolumeFlusher();

  // Flushes once more, everything written before the call among it, and
  // waits for it: the first failure of any flush since the start.
  sys::Status finish();
  // The folder it was made for, as the job names it.
  const std::string& shown() const { return shown_; }

 private:
  std::pair<uint64_t, uint64_t> progress() const;
  void loop();

  const sys::OpenFolder folder_;
  const std::string shown_;
  const JobControl& control_;
  std::mutex m_;
  std::condition_variable wake_, done_;
  uint64_t started_ = 0, finished_ = 0, asked_ = 0;
  std::optional<sys::Error> failure_;
  bool quit_ = false;
  std::thread thread_;  // last: started once the rest is made
};

// A flusher of the file system that holds the folder, made before anything
// is written there; none when the folder can't be held open (nothing to
// flush then).
std::unique_ptr<VolumeFlusher> hold_to_flush(const std::string& folder, const JobControl& control);

// The last flush of a flusher (none: nothing to do) and, when it or any
// before it was refused, the failure naming its folder: "folder: why".
std::optional<std::string> finish_flush(VolumeFlusher* flusher);

}  // namespace orv::jobs
