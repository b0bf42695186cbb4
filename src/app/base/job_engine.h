// The UI thread's handle of the job engine: made when the first window opens,
// shared by every window; the engine's reports come back to the UI thread and
// find the window that started the job by its key.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "jobs/engine.h"

namespace orv::app {

// Makes the engine from the UI thread's store unless it exists.
void ensure_job_engine();
// The engine, or null before the first window opened.
const jobs::JobEngine* job_engine();

// Queues a job; its id, or none (the request dropped) when there is no engine.
std::optional<std::string> submit_to_engine(jobs::JobSpec spec, bool paused = false);
enum class StartNow { Started, NotQueued, NoEngine };
StartNow engine_start_now(std::string_view id);
// False when there is no engine.
bool engine_answer_conflict(std::string_view id, jobs::ConflictChoice choice, std::optional<std::string> new_name,
                            bool apply_to_rest);
bool engine_answer_failure(std::string_view id, jobs::FailureChoice choice);
bool engine_cancel(std::string_view id);

// The engine's event sink: hands the event to the UI thread (dropped when no
// event loop exists); never waits.
void post_job_event(jobs::JobEvent event);
// The engine's queue key: the job engine's own.
std::string engine_queue_key(const jobs::JobSpec& spec);

// Which window started a job.
void remember_job_window(std::string_view id, uint64_t window_key);
std::optional<uint64_t> job_window_key(std::string_view id);
bool forget_job_window(std::string_view id);

// The window code's receiver of job events on the UI thread. Until a window
// shows jobs, a finished job's entry is forgotten and nothing else happens.
void set_job_event_handler(std::function<void(jobs::JobEvent)> handler);

// A feature that follows the ends of its own jobs: it sees every event on the
// UI thread before the handler above (which may forget the job's window).
void add_job_event_observer(std::function<void(const jobs::JobEvent&)> observer);

}  // namespace orv::app
