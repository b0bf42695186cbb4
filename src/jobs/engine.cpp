#include "jobs/engine.h"


#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

#include "i18n/translate.h"
#include "jobs/cut_off.h"
#include "jobs/kinds.h"
#include "remote/cancel.h"
#include "shell/com.h"
#include "store/ids.h"
#include "store/jobs.h"
#include "sys/faults.h"
#include "sys/host_names.h"
#include "vfs/listing.h"
#include "sys/thread_name.h"

namespace orv::jobs {
namespace {

constexpr size_t kThreadNameMax = 15;
constexpr int64_t kUndoWaitMs = 50;

// Starts a detached thread named `name` whose body runs inside a
// single-threaded apartment, counted among the engine's threads until the
// body and what it holds are gone. The platform's refusal comes back as an
// error (also the "thread_start" fault, with the name as its path), as does
// an engine that is going.
sys::Status spawn_detached(const std::shared_ptr<EngineState>& state, const std::string& name,
                           std::function<void()> body) {
  if (auto f = sys::injected_fault("thread_start", name)) return std::unexpected(*f);
  {
    std::lock_guard lock(state->threads_lock);
    if (state->closing) return std::unexpected(sys::Error{sys::ERROR_OPERATION_ABORTED, name});
    ++state->threads;
  }
  auto ended = [](EngineState& s) {
    std::lock_guard lock(s.threads_lock);
    if (--s.threads == 0) s.threads_ended.notify_all();
  };
  try {
    std::thread([name, body = std::move(body), state, ended]() mutable {
      sys::set_thread_name(name);
      {
        auto apartment = shell::com_init_sta();  // a failure is ignored: the job runs anyway
        std::function<void()> run = std::move(body);
        run();
      }
      ended(*state);
    }).detach();
  } catch (const std::system_error& e) {
    ended(*state);
    return std::unexpected(sys::Error{sys::from_errno(e.code().value()), name});
  }
  return {};
}

// An undo job waits while any other job runs or waits in another queue. A
// key whose worker still lives counts too: between taking a job from its
// queue and registering it, that job is in neither place.
bool other_work(EngineState& state, const std::string& id, const std::string& key) {
  {
    std::lock_guard lock(state.running_lock);
    for (const auto& [other, job] : state.running)
      if (other != id && !job.waiting_turn) return true;
  }
  std::lock_guard lock(state.queues_lock);
  for (const auto& [k, queue] : state.queues)
    if (k != key && !queue.empty()) return true;
  for (const auto& k : state.busy_keys)
    if (k != key) return true;
  return false;
}

JobOutcome run_guarded(EngineState& state, JobContext& ctx, JobSpec& spec) {
  std::string what;
  try {
    return state.run_kind(ctx, spec);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown error";
  }
  // The job ends failed; its row (when it has one) says so, and the worker goes on.
  std::string text = i18n::fill_placeholders(i18n::translate("", "The job stopped on an unexpected error: {0}"), {what});
  ctx.set_state(JobState::Failed, text);
  return JobFailed{std::move(text), {}};
}

// Carries one job from its start to its Finished event; a `paused` job is
// held paused from its start.
void run_job(store::Store store, std::shared_ptr<EngineState> state, std::shared_ptr<const EventSink> sink,
             std::string queue_key, std::string id, JobSpec spec, bool paused) {
  auto [sender, receiver] = reply_channel();
  JobContext ctx;
  ctx.store = std::move(store);
  ctx.id = std::move(id);
  ctx.title = job_title(spec);
  ctx.queue_key = std::move(queue_key);
  ctx.control = std::make_shared<JobControl>();
  if (paused) ctx.control->set_paused(true);
  ctx.sink = std::move(sink);
  ctx.replies = std::move(receiver);
  ctx.clock = state->clock.get();
  bool undo = is_undo_job(spec);
  // The undo record a job that changes files keeps, opened with its row.
  prepare_job_record(*ctx.record, spec);

  // Registered first, so that an undo job held back for its turn can be stopped.
  {
    std::lock_guard lock(state->running_lock);
    state->running.insert_or_assign(ctx.id, RunningJob{std::move(sender), ctx.control, undo});
  }
  bool cancelled = false;
  if (undo) {
    while (!(cancelled = ctx.control->stopped()) && other_work(*state, ctx.id, ctx.queue_key))
      (void)ctx.control->sleep_unless_stopped(kUndoWaitMs);
    std::lock_guard lock(state->running_lock);
    if (auto it = state->running.find(ctx.id); it != state->running.end()) it->second.waiting_turn = false;
  }
  ctx.owner_window = state->owner_window.load();

  JobOutcome outcome;
  if (cancelled) {
    outcome = JobFailed{i18n::translate("", "Cancelled before it started"), {}};
  } else {
    ctx.send(event::Started{ctx.id, ctx.title});
    remote::CancelScope remote_scope(ctx.control->remote_cancel());
    outcome = run_guarded(*state, ctx, spec);
  }

  // A job whose row was left unfinished (its worker wrote no end, or one the
  // store refused) ends failed, so that nothing stays "running".
  if (!cancelled) {
    const std::string text = i18n::translate("", "The job ended without a result");
    if (auto ended = store::store_fail_unfinished_job(ctx.store, ctx.id, text); ended && *ended)
      outcome = JobFailed{text, std::visit([](auto& o) { return std::move(o.refresh); }, outcome)};
    // A record the job didn't end holds what its names came to.
    if (ctx.record->entry && !ctx.record->ended) settle_ended_record(ctx.store, ctx.record->entry);
  }
  {
    std::lock_guard lock(state->running_lock);
    state->running.erase(ctx.id);
  }
  bool failed = is_failed(outcome);
  bool undoable = false;
  if (!failed)
    if (auto last = store::store_last_done_undo_is(ctx.store, ctx.id)) undoable = *last;
  event::Finished fin{ctx.id, ctx.title, undoable, ctx.warning, failed, {}, {}, {}, std::move(ctx.undo_note)};
  // Names in the final text show their real characters.
  if (auto* d = std::get_if<JobDone>(&outcome)) {
    fin.text = sys::display_name(d->text);
    fin.refresh = std::move(d->refresh);
    fin.select = std::move(d->select);
  } else {
    auto& f = std::get<JobFailed>(outcome);
    fin.text = sys::display_name(f.text);
    fin.refresh = std::move(f.refresh);
  }
  ctx.send(std::move(fin));
}

void send_finished_unstarted(const JobEngine& engine, const QueuedJob& job, std::string text) {
  if (*engine.sink)
    (*engine.sink)(event::Finished{.id = job.id, .title = job_title(job.spec), .failed = true, .text = std::move(text)});
}

std::string start_failure_text(const sys::Error& e) {
  return i18n::fill_placeholders(i18n::translate("", "Couldn't start the job: {0}"), {e.message()});
}

void queue_worker(store::Store store, std::shared_ptr<EngineState> state, std::shared_ptr<const EventSink> sink,
                  std::string key) {
  for (;;) {
    QueuedJob job;
    {
      std::lock_guard lock(state->queues_lock);
      auto it = state->queues.find(key);
      if (it == state->queues.end() || it->second.empty()) {
        // Under the lock enqueue_job appends and tests the key with: a job
        // appended later finds the key free and starts a new worker.
        state->busy_keys.erase(key);
        if (it != state->queues.end()) state->queues.erase(it);
        return;
      }
      job = std::move(it->second.front());
      it->second.pop_front();
    }
    run_job(store, state, sink, key, std::move(job.id), std::move(job.spec), job.paused);
  }
}

// The main path that decides a job's queue; none when its list is empty.
struct MainPath {
  std::optional<std::string> operator()(const spec::Copy& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::Move& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::CopyWithOptions& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::Recycle& s) const { return first(s.paths); }
  std::optional<std::string> operator()(const spec::DeleteByName& s) const { return first(s.folders); }
  std::optional<std::string> operator()(const spec::Wipe& s) const { return first(s.paths); }
  std::optional<std::string> operator()(const spec::Delete& s) const { return first(s.paths); }
  std::optional<std::string> operator()(const spec::UndoLast&) const { return std::nullopt; }
  std::optional<std::string> operator()(const spec::UndoEntries&) const { return std::nullopt; }
  std::optional<std::string> operator()(const spec::Rename& s) const {
    if (s.pairs.empty()) return std::nullopt;
    return s.pairs.front().first.text();
  }
  std::optional<std::string> operator()(const spec::NewFolders& s) const { return s.base.text(); }
  std::optional<std::string> operator()(const spec::Attributes& s) const { return first(s.paths); }
  std::optional<std::string> operator()(const spec::Extract& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::Archive& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::Sync& s) const {
    if (s.ops.empty()) return std::nullopt;
    if (const auto* c = std::get_if<CopyEntry>(&s.ops.front())) return c->target.text();
    return std::get<DeleteEntry>(s.ops.front()).path.text();
  }
  std::optional<std::string> operator()(const spec::ConvertPictures& s) const { return s.dest.text(); }
  std::optional<std::string> operator()(const spec::Details& s) const { return first(s.paths); }
  std::optional<std::string> operator()(const spec::Link& s) const { return s.dest.text(); }

  static std::optional<std::string> first(const std::vector<core::Location>& v) {
    if (v.empty()) return std::nullopt;
    return v.front().text();
  }
};

// Finds a waiting job: its queue and position. Callers hold the queues lock.
std::optional<std::pair<std::map<std::string, std::deque<QueuedJob>>::iterator, size_t>> find_queued(
    EngineState& state, std::string_view id) {
  for (auto it = state.queues.begin(); it != state.queues.end(); ++it)
    for (size_t i = 0; i < it->second.size(); ++i)
      if (it->second[i].id == id) return std::pair{it, i};
  return std::nullopt;
}

}  // namespace

JobEngine JobEngine::create(store::Store store, EventSink sink, QueueKeyFn queue_key, EngineOptions options) {
  auto state = std::make_shared<EngineState>();
  state->clock = options.clock ? std::move(options.clock)
                               : std::shared_ptr<const Clock>(&system_clock(), [](const Clock*) {});
  state->run_kind = options.run_kind ? std::move(options.run_kind) : KindRunner(run_job_kind);
  if (!queue_key) queue_key = job_queue_key;
  // Stops the jobs when the last handle goes, before what they use can go.
  struct Closer {
    std::shared_ptr<EngineState> state;
    ~Closer() { shutdown_job_engine(*state); }
  };
  std::shared_ptr<Closer> closer(new Closer{state});
  return JobEngine{std::move(store), std::move(state), std::make_shared<const EventSink>(std::move(sink)),
                   std::make_shared<const QueueKeyFn>(std::move(queue_key)), std::move(closer)};
}

void shutdown_job_engine(EngineState& state) {
  {
    std::lock_guard lock(state.threads_lock);
    state.closing = true;
  }
  {
    std::lock_guard lock(state.queues_lock);
    for (auto& [key, queue] : state.queues) queue.clear();
  }
  // Asked again until every thread ended: a job taken from its queue just
  // before is registered as running a moment later.
  for (;;) {
    {
      std::lock_guard lock(state.running_lock);
      for (auto& [id, job] : state.running) {
        job.control->stop();
        (void)job.replies.send(reply::Stop{});
      }
    }
    std::unique_lock lock(state.threads_lock);
    if (state.threads_ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return state.threads == 0; })) return;
  }
}

std::string job_queue_key(const JobSpec& spec) {
  if (is_undo_job(spec)) return "undo";
  auto path = std::visit(MainPath{}, spec);
  if (!path) return "other";
  std::string key = vfs::disk_queue_key(*path);
  return key.empty() ? "other" : key;
}

std::string job_thread_name(std::string_view key) {
  std::string name = "ks-jobs " + std::string(key);
  if (name.size() <= kThreadNameMax) return name;
  size_t cut = kThreadNameMax;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  name.resize(cut);
  return name;
}

std::string enqueue_job(const JobEngine& engine, JobSpec spec, bool paused) {
  std::string id = store::new_id();
  std::string key = (*engine.queue_key)(spec);
  bool start = false;
  {
    std::lock_guard lock(engine.state->queues_lock);
    engine.state->queues[key].push_back(QueuedJob{id, std::move(spec), paused});
    start = engine.state->busy_keys.insert(key).second;
  }
  if (!start) return id;
  auto started = spawn_detached(engine.state, job_thread_name(key), [store = engine.store, state = engine.state,
                                                       sink = engine.sink, key] {
    queue_worker(store, state, sink, key);
  });
  if (!started) {
    // No worker for the key: every job waiting for it fails, and the key is free again.
    std::deque<QueuedJob> orphans;
    {
      std::lock_guard lock(engine.state->queues_lock);
      if (auto it = engine.state->queues.find(key); it != engine.state->queues.end()) {
        orphans = std::move(it->second);
        engine.state->queues.erase(it);
      }
      engine.state->busy_keys.erase(key);
    }
    for (const auto& job : orphans) send_finished_unstarted(engine, job, start_failure_text(started.error()));
  }
  return id;
}

std::optional<std::pair<std::string, QueuedJob>> take_queued_job(EngineState& state, std::string_view id) {
  std::lock_guard lock(state.queues_lock);
  auto found = find_queued(state, id);
  if (!found) return std::nullopt;
  auto [it, pos] = *found;
  QueuedJob job = std::move(it->second[pos]);
  it->second.erase(it->second.begin() + static_cast<ptrdiff_t>(pos));
  return std::pair{it->first, std::move(job)};
}

bool start_job_now(const JobEngine& engine, std::string_view id) {
  auto taken = take_queued_job(*engine.state, id);
  if (!taken) return false;
  auto& [key, job] = *taken;
  QueuedJob kept{job.id, job.spec, job.paused};
  auto started = spawn_detached(engine.state, "ks-jobs now", [store = engine.store, state = engine.state, sink = engine.sink,
                                                key = key, job = std::move(job)]() mutable {
    run_job(store, state, sink, key, std::move(job.id), std::move(job.spec), job.paused);
  });
  if (started) return true;
  send_finished_unstarted(engine, kept, start_failure_text(started.error()));
  return false;
}

bool move_queued_job(const JobEngine& engine, std::string_view id, int32_t places) {
  std::lock_guard lock(engine.state->queues_lock);
  auto found = find_queued(*engine.state, id);
  if (!found) return false;
  auto [it, pos] = *found;
  auto& queue = it->second;
  int64_t last = static_cast<int64_t>(queue.size()) - 1;
  auto target = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(pos) + places, 0, last));
  if (target == pos) return false;
  QueuedJob job = std::move(queue[pos]);
  queue.erase(queue.begin() + static_cast<ptrdiff_t>(pos));
  queue.insert(queue.begin() + static_cast<ptrdiff_t>(target), std::move(job));
  return true;
}

std::vector<std::string> queue_holding(const JobEngine& engine, std::string_view id) {
  std::lock_guard lock(engine.state->queues_lock);
  auto found = find_queued(*engine.state, id);
  if (!found) return {};
  std::vector<std::string> ids;
  for (const QueuedJob& job : found->first->second) ids.push_back(job.id);
  return ids;
}

bool engine_idle(const JobEngine& engine) {
  {
    std::lock_guard lock(engine.state->queues_lock);
    for (const auto& [key, queue] : engine.state->queues)
      if (!queue.empty()) return false;
    // A key whose worker still lives: between taking a job from its queue and
    // registering it, that job is in neither place.
    if (!engine.state->busy_keys.empty()) return false;
  }
  std::lock_guard lock(engine.state->running_lock);
  return engine.state->running.empty();
}

void cancel_job(const JobEngine& engine, std::string_view id) {
  {
    std::lock_guard lock(engine.state->running_lock);
    if (auto it = engine.state->running.find(id); it != engine.state->running.end()) {
      it->second.control->stop();
      (void)it->second.replies.send(reply::Stop{});
      return;
    }
  }
  auto taken = take_queued_job(*engine.state, id);
  if (!taken) return;
  // A job that never started has no row and no file log.
  send_finished_unstarted(engine, taken->second, i18n::translate("", "Cancelled before it started"));
}

void set_job_paused(const JobEngine& engine, std::string_view id, bool paused) {
  std::lock_guard lock(engine.state->running_lock);
  if (auto it = engine.state->running.find(id); it != engine.state->running.end())
    it->second.control->set_paused(paused);
}

void answer_job(const JobEngine& engine, std::string_view id, JobReply reply) {
  std::lock_guard lock(engine.state->running_lock);
  if (auto it = engine.state->running.find(id); it != engine.state->running.end())
    (void)it->second.replies.send(std::move(reply));
}

void answer_job_elevation(const JobEngine& engine, std::string_view id, bool yes) {
  answer_job(engine, id, reply::Elevate{yes});
}

void set_job_owner_window(const JobEngine& engine, shell::WindowHandle window) {
  engine.state->owner_window.store(window);
}

}  // namespace orv::jobs
