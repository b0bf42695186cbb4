// Jobs the engine tests steer: a Delete whose first path names the job
// ("a1", "b2"); the first letter is its queue key. A job writes its row,
// then waits at its gate until the test opens it (or stops the job), then
// finishes one item (where a pause holds it) and ends done. Jobs named
// "boom..." throw; "undo..." leave an undo record; "mute..." end without
// writing their end to the row; any other spec runs as the engine would run it.
#pragma once
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "helpers.h"
#include "jobs/engine.h"
#include "support/locations.h"

namespace orv::jobs::test {

class Script {
 public:
  void open(const std::string& name);
  // Appends to the log ("start a1", "end a1").
  void note(const std::string& line);
  std::vector<std::string> log() const;
  bool wait_log(const std::string& line) const;
  // Waits at most `ms` of real time: for checks that something does NOT happen.
  bool wait_log_for(const std::string& line, int ms) const;
  std::thread::id thread_of(const std::string& name) const;
  shell::WindowHandle owner_of(const std::string& name) const;

  static KindRunner runner_of(const std::shared_ptr<Script>& script);
  static std::string key_of(const JobSpec& spec);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::set<std::string> open_;
  std::vector<std::string> log_;
  std::map<std::string, std::thread::id> threads_;
  std::map<std::string, shell::WindowHandle> owners_;
};

inline JobSpec named(const std::string& name) { return spec::Delete{locs({name})}; }

// An engine over a store file whose Delete jobs follow a Script.
struct ScriptedEngine {
  StoreFile db;
  std::shared_ptr<Recorder> events = std::make_shared<Recorder>();
  std::shared_ptr<Script> script = std::make_shared<Script>();
  JobEngine engine =
      JobEngine::create(db.store, Recorder::sink_of(events), Script::key_of, EngineOptions{nullptr, Script::runner_of(script)});

  // Every test leaves the engine idle: no thread outlives the test's files.
  ~ScriptedEngine() { EXPECT_TRUE(idle()); }

  std::string row(const std::string& id, const std::string& column) const {
    return scalar(db.store, "SELECT " + column + " FROM jobs LEFT JOIN job_settings ON job_id = id WHERE id = '" + id + "'");
  }
  // True once no key has a worker and no job runs.
  bool idle() const;
};

}  // namespace orv::jobs::test
