#include "app/window/window_jobs.h"

#include <memory>

#include "app/base/job_engine.h"
#include "app/base/notices.h"
#include "app/window/prompt.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "jobs/events.h"
#include "jobs/kinds.h"
#include "store/jobs.h"
#include "store/store.h"

namespace orv::app {
namespace {

std::optional<std::string> submit_now(WindowState& w, jobs::JobSpec spec) {
  const std::string title = jobs::job_title(spec);
  const bool paused = w.next_job_paused;
  auto id = submit_to_engine(std::move(spec), paused);
  if (!id) return std::nullopt;
  w.next_job_paused = false;
  remember_job_window(*id, w.window_key);
  tell(w, w.listeners.job_submitted, SubmittedJob{*id, title, paused});
  return id;
}

// Whether the job keeps a record that Ctrl+Z undoes it by.
bool keeps_undo_record(const jobs::JobSpec& spec) {
  if (std::holds_alternative<jobs::spec::Details>(spec)) return true;
  jobs::JobRecord record;
  jobs::prepare_job_record(record, spec);
  return record.action.has_value();
}

// A job whose record the database can't take runs only when the user says so;
// Return and Esc keep it from running.
void ask_to_run_unrecorded(WindowState& w, jobs::JobSpec spec, store::StoreTrouble trouble, JobStarted started) {
  WindowPrompt prompt;
  prompt.title = std::string(i18n::tr("Run without undo?"));
  prompt.label = jobs::job_title(spec);
  prompt.detail = store_trouble_reason(trouble, store::db_path(store::ui_store()).value_or(std::string())) + ' ' +
                  std::string(i18n::tr("Its record for undo can't be written, so Ctrl+Z couldn't take it back, nor "
                                       "any job before it."));
  prompt.ok_text = std::string(i18n::tr("Run without undo"));
  prompt.confirm_only = true;
  prompt.keys_decline = true;
  auto held = std::make_shared<jobs::JobSpec>(std::move(spec));
  open_window_prompt(w, prompt, [held, started](WindowState& window, const std::string&, bool) -> PromptResult {
    store::store_note_unrecorded(store::ui_store());
    if (auto id = submit_now(window, std::move(*held)); id && started) started(*id);
    return std::nullopt;
  });
}

}  // namespace

JobStart start_window_job(WindowState& w, jobs::JobSpec spec, JobStarted started) {
  // Once a write of the database failed, a job that would keep a record asks
  // first, unless the database takes writes again.
  if (keeps_undo_record(spec) && store::store_trouble(store::ui_store()) != store::StoreTrouble::none)
    if (const auto trouble = store::probe_store(store::ui_store()); trouble != store::StoreTrouble::none) {
      ask_to_run_unrecorded(w, std::move(spec), trouble, std::move(started));
      return {std::nullopt, true};
    }
  auto id = submit_now(w, std::move(spec));
  if (id && started) started(*id);
  return {id, false};
}

std::optional<std::string> submit_window_job(WindowState& w, jobs::JobSpec spec, JobStarted started) {
  return start_window_job(w, std::move(spec), std::move(started)).id;
}

std::optional<int64_t> undo_entry_of_job(std::string_view job_id) {
  auto entry = store::store_done_undo_of_job(store::ui_store(), job_id);
  return entry ? *entry : std::nullopt;
}

}  // namespace orv::app
