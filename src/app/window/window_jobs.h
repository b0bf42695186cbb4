// A window queues a job: the job engine takes it, the job is remembered as
// the window's (its events and questions come back here), and the window's
// "job submitted" listeners hear of it (the jobs bar adds its row, the
// displays stop measuring folder sizes). UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/window/window_state.h"
#include "jobs/engine.h"

namespace orv::app {

// Told a job's id once it runs.
using JobStarted = std::function<void(const std::string& id)>;

// Queues the job for the window; its id, or none when the engine refused it.
// While the database can't be written, a job that would keep a record for
// undo asks first whether to run without it (none: it waits for the answer).
// Every route that starts a job comes here; `started` hears its id whenever
// it runs (at once, or once the user said to run it without undo).
std::optional<std::string> submit_window_job(WindowState& window, jobs::JobSpec spec, JobStarted started = {});

// What starting a job came to: it runs (its id), it waits for the user's
// answer, or the engine refused it (neither).
struct JobStart {
  std::optional<std::string> id;
  bool asking = false;
};
JobStart start_window_job(WindowState& window, jobs::JobSpec spec, JobStarted started = {});

// The undo entry a finished job made, when it is still to undo; found by the
// job alone, without reading its items (all of a large job's pairs).
std::optional<int64_t> undo_entry_of_job(std::string_view job_id);

}  // namespace orv::app
