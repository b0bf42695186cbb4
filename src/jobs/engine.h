// The job engine: jobs wait in one queue per queue key (a physical disk, a
// volume, "other", or "undo") and run one after another on that key's worker
// thread; different keys run side by side. The UI acts on a job by its id:
// start it now, move it in its queue, cancel or stop it, pause it, answer it.
// Every operation returns at once; none waits for a job.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jobs/clock.h"
#include "jobs/control.h"
#include "jobs/events.h"
#include "jobs/runner.h"
#include "jobs/spec.h"
#include "shell/window.h"
#include "store/store.h"

namespace orv::jobs {

struct QueuedJob {
  std::string id;
  JobSpec spec;
  bool paused = false;  // held paused from its start
};

// A job registered as running (or, for an undo job, waiting for its turn).
struct RunningJob {
  ReplySender replies;
  std::shared_ptr<JobControl> control;
  bool waiting_turn = false;  // an undo job held back while other work runs
};

// Carries out the code of a job's kind (run_job_kind unless a test gives another).
using KindRunner = std::function<JobOutcome(JobContext&, JobSpec&)>;
using QueueKeyFn = std::function<std::string(const JobSpec&)>;

// What the engine's threads share. The locks are never held together,
// never while a job runs and never while the sink is called.
struct EngineState {
  std::mutex queues_lock;
  std::map<std::string, std::deque<QueuedJob>> queues;
  std::set<std::string> busy_keys;  // keys that have a queue worker

  std::mutex running_lock;
  std::map<std::string, RunningJob, std::less<>> running;

  std::atomic<shell::WindowHandle> owner_window{nullptr};

  // The engine's threads that still run, and whether the engine is going:
  // a going engine starts no job.
  std::mutex threads_lock;
  std::condition_variable threads_ended;
  size_t threads = 0;
  bool closing = false;

  std::shared_ptr<const Clock> clock;
  KindRunner run_kind;
};

struct EngineOptions {
  std::shared_ptr<const Clock> clock;  // none: the system clock
  KindRunner run_kind;                 // none: the kinds of this library
};

// A cheap handle; copies share the engine. When the last copy goes, the
// engine's jobs are stopped and waited for (shutdown_job_engine).
struct JobEngine {
  store::Store store;
  std::shared_ptr<EngineState> state;
  std::shared_ptr<const EventSink> sink;
  std::shared_ptr<const QueueKeyFn> queue_key;
  std::shared_ptr<void> lifetime;  // held by the handles only, not by the engine's threads

  static JobEngine create(store::Store store, EventSink sink, QueueKeyFn queue_key = {}, EngineOptions options = {});
};

// "undo" for undo jobs; else the disk key of the job's main path ("disk:N", the
// volume path in capitals), or "other" when it has none.
std::string job_queue_key(const JobSpec& spec);

// Gives the job an id and appends it to its key's queue; sends no event.
// A job queued `paused` is held paused from its start.
std::string enqueue_job(const JobEngine& engine, JobSpec spec, bool paused = false);

// Runs a waiting job at once on a thread of its own; false when no queue holds it.
bool start_job_now(const JobEngine& engine, std::string_view id);

// Takes a waiting job out of its queue: its queue key and the job.
std::optional<std::pair<std::string, QueuedJob>> take_queued_job(EngineState& state, std::string_view id);

// Moves a waiting job by `places` (negative: earlier), clamped to its queue;
// false when not found or already there.
bool move_queued_job(const JobEngine& engine, std::string_view id, int32_t places);
// The ids of the queue that holds the waiting job `id`, in their order (other
// windows' jobs among them); empty when no queue holds it.
std::vector<std::string> queue_holding(const JobEngine& engine, std::string_view id);

// Whether no job runs or waits: a job queued now starts at once, behind no
// other work.
bool engine_idle(const JobEngine& engine);

// Stops a running job, or takes a waiting one out of its queue (its Finished
// event says it was cancelled before it started).
void cancel_job(const JobEngine& engine, std::string_view id);
void set_job_paused(const JobEngine& engine, std::string_view id, bool paused);
// Hands a reply to a running job; dropped when it isn't running.
void answer_job(const JobEngine& engine, std::string_view id, JobReply reply);
void answer_job_elevation(const JobEngine& engine, std::string_view id, bool yes);
// The window that owns the dialogs of shell operations of jobs started from now on.
void set_job_owner_window(const JobEngine& engine, shell::WindowHandle window);

// Takes every waiting job out of its queue, stops every running one and
// waits until no thread of the engine runs; no job starts afterwards. What
// the jobs use (the store, the sink and what it reaches) may go after it.
void shutdown_job_engine(EngineState& state);

// The name of a job thread: "ks-jobs " and the key, cut to the 15 bytes a
// thread name holds (never inside a character).
std::string job_thread_name(std::string_view key);

}  // namespace orv::jobs
