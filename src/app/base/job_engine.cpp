/*
 * Holds one job engine per thread and passes requests to it, while its events travel back through
 * a closure posted to the UI thread. There the observers see an event first, then the handler, or
 * a default one when none is set. A separate map ties job ids to window keys, so that an event can
 * be matched to a window. Requests made before ensure_job_engine report the lack of an engine
 * instead of creating one.
 */
#include "app/base/job_engine.h"

#include <map>
#include <vector>

#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "store/store.h"

namespace orv::app {
namespace {

// Thread-local: a call from another thread finds its own empty slot, not the UI thread's engine.
std::optional<jobs::JobEngine>& engine_slot() {
  static thread_local std::optional<jobs::JobEngine> slot;
  return slot;
}

// The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, uint64_t, std::less<>>& job_windows() {
  static thread_local std::map<std::string, uint64_t, std::less<>> map;
  return map;
}

std::function<void(jobs::JobEvent)>& event_handler() {
  static std::function<void(jobs::JobEvent)> handler;
  return handler;
}

std::vector<std::function<void(const jobs::JobEvent&)>>& event_observers() {
  static std::vector<std::function<void(const jobs::JobEvent&)>> observers;
  return observers;
}

void default_event_handler(const jobs::JobEvent& event) {
  if (const auto* finished = std::get_if<jobs::event::Finished>(&event)) forget_job_window(finished->id);
}

}  // namespace

void ensure_job_engine() {
  if (engine_slot()) return;
  engine_slot() = jobs::JobEngine::create(store::ui_store(), post_job_event, engine_queue_key);
}

void remake_job_engine_for_testing() {
  if (!engine_slot()) return;
  // The old engine is destroyed before its successor is created, and the window keys go too, since
  // they belong to the old engine's jobs.
  engine_slot().reset();
  job_windows().clear();
  ensure_job_engine();
}

const jobs::JobEngine* job_engine() { return engine_slot() ? &*engine_slot() : nullptr; }

std::optional<std::string> submit_to_engine(jobs::JobSpec spec, bool paused) {
  if (!engine_slot()) return std::nullopt;
  return jobs::enqueue_job(*engine_slot(), std::move(spec), paused);
}

StartNow engine_start_now(std::string_view id) {
  if (!engine_slot()) return StartNow::NoEngine;
  return jobs::start_job_now(*engine_slot(), id) ? StartNow::Started : StartNow::NotQueued;
}

bool engine_answer_conflict(std::string_view id, jobs::ConflictChoice choice, std::optional<std::string> new_name,
                            bool apply_to_rest) {
  if (!engine_slot()) return false;
  jobs::answer_job(*engine_slot(), id, jobs::reply::Answer{choice, std::move(new_name), apply_to_rest});
  return true;
}

bool engine_answer_failure(std::string_view id, jobs::FailureChoice choice) {
  if (!engine_slot()) return false;
  jobs::answer_job(*engine_slot(), id, jobs::reply::Failure{choice});
  return true;
}

bool engine_cancel(std::string_view id) {
  if (!engine_slot()) return false;
  jobs::cancel_job(*engine_slot(), id);
  return true;
}

void post_job_event(jobs::JobEvent event) {
  // The closure owns the event, because the caller's copy is gone when it runs. Observers and
  // handler are looked up at that moment, so one registered after the post still gets the event.
  post_to_ui([event = std::move(event)] {
    for (const auto& observe : event_observers()) observe(event);
    if (event_handler())
      event_handler()(event);
    else
      default_event_handler(event);
  });
}

std::string engine_queue_key(const jobs::JobSpec& spec) { return jobs::job_queue_key(spec); }

void remember_job_window(std::string_view id, uint64_t window_key) {
  job_windows().insert_or_assign(std::string(id), window_key);
}

std::optional<uint64_t> job_window_key(std::string_view id) {
  auto it = job_windows().find(id);
  if (it == job_windows().end()) return std::nullopt;
  return it->second;
}

bool forget_job_window(std::string_view id) {
  auto it = job_windows().find(id);
  if (it == job_windows().end()) return false;
  job_windows().erase(it);
  return true;
}

void set_job_event_handler(std::function<void(jobs::JobEvent)> handler) { event_handler() = std::move(handler); }

std::function<void(jobs::JobEvent)> job_event_handler_for_testing() { return event_handler(); }

void add_job_event_observer(std::function<void(const jobs::JobEvent&)> observer) {
  event_observers().push_back(std::move(observer));
}

}  // namespace orv::app
