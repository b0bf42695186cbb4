/*
 * Records job events from whichever threads send them and lets a test block until one it expects
 * has arrived. The sink appends to a list under a mutex and wakes waiters, which recheck their
 * condition on that list; lookups work on a copied snapshot instead. Polling helpers cover
 * conditions that send no event, such as a child process being ready to be killed. Loading this
 * code also installs the server place, before any test body runs.
 */
#include "helpers.h"

#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <thread>

#include "remote/server_place.h"

namespace orv::jobs::test {

// Server folders are a place of the table, put in as the program does at its start.
[[maybe_unused]] const bool g_server_place_installed = [] {
  remote::install_server_place();
  return true;
}();

constexpr auto kPatience = std::chrono::seconds(20);

// Failures come back as text starting with "ERROR ", a null column as "NULL" and no row as an
// empty string, so a comparison in a test shows what went wrong.
std::string scalar(const store::Store& s, const std::string& sql) {
  auto lock = store::lock_store(s);
  auto st = lock->prepare(sql);
  if (!st) return "ERROR " + st.error().text();
  auto row = st->first([](store::Row& r) { return r.opt_text(0).value_or("NULL"); });
  if (!row) return "ERROR " + row.error().text();
  return row->value_or("");
}

// The sink shares ownership, so the recorder outlives any job still holding it.
EventSink Recorder::sink_of(const std::shared_ptr<Recorder>& r) {
  return [r](JobEvent e) { r->add(std::move(e)); };
}

void Recorder::add(JobEvent e) {
  // The name must be read here, on the thread that delivers the event.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(e), name});
  }
  cv_.notify_all();
}

std::vector<Recorder::Entry> Recorder::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// The predicate runs with the mutex held, so it must use the list it is given: calling entries()
// or finished() from it would deadlock.
bool Recorder::wait(const std::function<bool(const std::vector<Entry>&)>& pred) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, kPatience, [&] { return pred(entries_); });
}

std::string id_of(const JobEvent& e) {
  return std::visit(
      [](const auto& v) -> std::string {
        return v.id;
      },
      e);
}

std::optional<event::Finished> Recorder::finished(const std::string& id) const {
  for (const auto& e : entries())
    if (auto* f = std::get_if<event::Finished>(&e.event); f && f->id == id) return *f;
  return std::nullopt;
}

bool Recorder::wait_finished(const std::string& id) const {
  return wait([&](const auto& all) {
    for (const auto& e : all)
      if (auto* f = std::get_if<event::Finished>(&e.event); f && f->id == id) return true;
    return false;
  });
}

bool Recorder::wait_started(const std::string& id) const {
  return wait([&](const auto& all) {
    for (const auto& e : all)
      if (auto* s = std::get_if<event::Started>(&e.event); s && s->id == id) return true;
    return false;
  });
}

std::vector<std::string> Recorder::kinds_of(const std::string& id) const {
  // Indexed by the variant's index, so the order must match the alternatives of JobEvent.
  static const char* names[] = {"Started", "Progress", "Conflict", "NeedsElevation", "Finished", "ItemFailed"};
  std::vector<std::string> out;
  for (const auto& e : entries())
    if (id_of(e.event) == id) out.push_back(names[e.event.index()]);
  return out;
}

std::string Recorder::thread_of(const std::string& id) const {
  for (const auto& e : entries())
    if (auto* s = std::get_if<event::Started>(&e.event); s && s->id == id) return e.thread;
  return {};
}

bool eventually(const std::function<bool()>& pred) {
  return within(static_cast<int>(std::chrono::milliseconds(kPatience).count()), pred);
}

// The predicate is checked before the clock, so even 0 ms gives it one try.
bool within(int ms, const std::function<bool()>& pred) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool kill_when(pid_t child, const std::function<bool()>& ready, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) {
      killed = ::kill(child, SIGKILL) == 0;
      break;
    }
    // A match here has already reaped the child, hence the return without a second wait.
    if (int status = 0; ::waitpid(child, &status, WNOHANG) == child) {
      ADD_FAILURE() << "the child ended first: " << status;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!killed) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // kill also succeeds on a child that has exited but is not yet reaped; only the wait status
  // proves a signal ended it.
  return killed && WIFSIGNALED(status);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // Copied before setenv, which may invalidate the pointer; old_ stays empty if the variable was
  // unset, and the destructor then unsets it.
  if (const char* v = ::getenv(name)) old_ = v;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

}  // namespace orv::jobs::test
