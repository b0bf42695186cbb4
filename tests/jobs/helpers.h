// What the job engine tests share: a database file in a temp folder,
// a sink that records every event (with the name of the thread that sent it)
// and bounded waits for what other threads do.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "jobs/engine.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace orv::jobs::test {

// A store on a fresh file in a temp folder.
struct StoreFile {
  orv::test::TempDir dir;
  std::string host = dir.host_path("orvanel.db");
  store::Store store = store::open_store(host).value();
};

// The first column of the first row as text ("" for no row, "NULL" for null).
std::string scalar(const store::Store& s, const std::string& sql);

// Every event a sink was handed, with the name of the thread that handed it.
class Recorder {
 public:
  struct Entry {
    JobEvent event;
    std::string thread;
  };
  // A sink that records into this recorder (which it keeps alive).
  static EventSink sink_of(const std::shared_ptr<Recorder>& r);

  void add(JobEvent e);
  std::vector<Entry> entries() const;
  // Waits (at most 20 s) until `pred` holds for the entries so far.
  bool wait(const std::function<bool(const std::vector<Entry>&)>& pred) const;

  std::optional<event::Finished> finished(const std::string& id) const;
  bool wait_finished(const std::string& id) const;
  bool wait_started(const std::string& id) const;
  // The events of one job, in order, as their variant names ("Started", ...).
  std::vector<std::string> kinds_of(const std::string& id) const;
  // The thread that sent the job's Started event.
  std::string thread_of(const std::string& id) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Entry> entries_;
};

// Polls `pred` (at most 20 s); for states with nothing to wait on.
bool eventually(const std::function<bool()>& pred);
// Polls `pred` for `ms` of real time: for checks that something does NOT happen.
bool within(int ms, const std::function<bool()>& pred);

// Kills the child process once `ready` holds (checked every millisecond, for
// at most `limit`) and waits for it: whether the kill ended it. False when
// the child ended first (a failure then) or the time ran out.
bool kill_when(pid_t child, const std::function<bool()>& ready, std::chrono::seconds limit = std::chrono::seconds(60));

// Sets an environment variable for its lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

std::string id_of(const JobEvent& e);

}  // namespace orv::jobs::test
