// What the tests of jobs and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes only the clock and the job specs, neither of which includes it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "jobs/clock.h"
#include "jobs/spec.h"

namespace orv::jobs {

// A clock that stands still until advanced.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t start_ms = 0) : now_(start_ms) {}
  int64_t now_ms() const override { return now_; }
  bool sleep(int64_t ms, Wake& wake) const override;
  // Moves the time on and wakes the sleepers whose time has come.
  void advance(int64_t ms);
  // Waits (at most 10 s of real time) until at least `n` threads sleep on
  // this clock; false when they didn't.
  bool wait_for_sleepers(size_t n) const;

 private:
  std::atomic<int64_t> now_;
  mutable std::mutex mutex_;
  mutable std::condition_variable sleepers_changed_;
  mutable std::vector<Wake*> sleepers_;
};

// The JobSpec a job row of this request gets, in its local form, as the jobs
// write it; none for the requests whose row is written from what they find
// (undo, deletion by name).
std::optional<std::string> job_spec_json(const JobSpec& spec);

// Runs `act` in each reading of a cut-off job's record against the disk
// (find_made), as another process would act at that moment: once the folder
// the record says the job worked in is held and checked, before anything in
// it is read or removed. An empty one ends that.
void on_cut_off_reading_for_testing(std::function<void()> act);

// Whether a job's destination is flushed beside its work (kept on) or only
// when the job waits for it, so that a test can count the flushes its work
// asks for, whatever the machine's speed.
void flush_beside_work_for_testing(bool on);

}  // namespace orv::jobs
