#include "scripted.h"

#include <chrono>
#include <stdexcept>

#include "jobs/job_json.h"
#include "jobs/kinds.h"
#include "jobs/test_hooks.h"

namespace orv::jobs::test {

void Script::open(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    open_.insert(name);
  }
  cv_.notify_all();
}

void Script::note(const std::string& line) {
  {
    std::lock_guard lock(mutex_);
    log_.push_back(line);
  }
  cv_.notify_all();
}

std::vector<std::string> Script::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

bool Script::wait_log_for(const std::string& line, int ms) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms),
                      [&] { return std::find(log_.begin(), log_.end(), line) != log_.end(); });
}

bool Script::wait_log(const std::string& line) const { return wait_log_for(line, 20000); }

std::thread::id Script::thread_of(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = threads_.find(name);
  return it == threads_.end() ? std::thread::id() : it->second;
}

shell::WindowHandle Script::owner_of(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(name);
  return it == owners_.end() ? nullptr : it->second;
}

std::string Script::key_of(const JobSpec& spec) {
  if (const auto* d = std::get_if<spec::Delete>(&spec); d && !d->paths.empty()) return d->paths[0].text().substr(0, 1);
  return job_queue_key(spec);
}

KindRunner Script::runner_of(const std::shared_ptr<Script>& script) {
  return [script](JobContext& ctx, JobSpec& spec) -> JobOutcome {
    Script& self = *script;
    const auto* d = std::get_if<spec::Delete>(&spec);
    if (!d) return run_job_kind(ctx, spec);
    std::string name = d->paths.at(0).text();
    ctx.insert_row(JobKind::Delete, *job_spec_json(spec));
    ctx.set_state(JobState::Running);
    {
      std::lock_guard lock(self.mutex_);
      self.threads_[name] = std::this_thread::get_id();
      self.owners_[name] = ctx.owner_window;
    }
    self.note("start " + name);
    if (name.starts_with("boom")) throw std::runtime_error(name);
    auto stopped = [&] {
      ctx.set_state(JobState::Aborted);
      self.note("end " + name);
      return JobFailed{"Stopped " + name, {"C:\\stopped"}};
    };
    {
      std::unique_lock lock(self.mutex_);
      while (!self.open_.contains(name)) {
        if (ctx.control->stopped()) {
          lock.unlock();
          return stopped();
        }
        self.cv_.wait_for(lock, std::chrono::milliseconds(5));
      }
    }
    if (!ctx.item_done(name, 1)) return stopped();
    if (name.starts_with("undo")) ctx.push_undo(UndoAction::CreateFolder, R"({"dirs":[]})");
    // A worker that ends without writing its end to the row.
    if (name.starts_with("mute")) {
      self.note("end " + name);
      return JobDone{"Done " + name, {"C:\\w"}, {name}};
    }
    ctx.set_state(JobState::Done);
    self.note("end " + name);
    return JobDone{"Done " + name, {"C:\\w"}, {name}};
  };
}

bool ScriptedEngine::idle() const {
  return eventually([&] {
    bool no_workers, none_running;
    {
      std::lock_guard lock(engine.state->queues_lock);
      no_workers = engine.state->busy_keys.empty() && engine.state->queues.empty();
    }
    std::lock_guard lock(engine.state->running_lock);
    none_running = engine.state->running.empty();
    return no_workers && none_running;
  });
}

}  // namespace orv::jobs::test
