#include "app/window/window_jobs.h"

#include "app/base/job_engine.h"
#include "app/window/wiring.h"
#include "jobs/events.h"
#include "store/jobs.h"
#include "store/store.h"

namespace orv::app {
std::optional<std::string> submit_window_job(WindowState& w, jobs::JobSpec spec) {
  const std::string title = jobs::job_title(spec);
  const bool paused = w.next_job_paused;
  auto id = submit_to_engine(std::move(spec), paused);
  if (!id) return std::nullopt;
  w.next_job_paused = false;
  remember_job_window(*id, w.window_key);
  tell(w, w.listeners.job_submitted, SubmittedJob{*id, title, paused});
  return id;
}

std::optional<int64_t> undo_entry_of_job(std::string_view job_id) {
  auto entry = store::store_done_undo_of_job(store::ui_store(), job_id);
  return entry ? *entry : std::nullopt;
}

}  // namespace orv::app
