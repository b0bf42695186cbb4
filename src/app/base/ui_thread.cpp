#include "app/base/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <array>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/base/test_hooks.h"
#include "sys/expected.h"

namespace orv::app {
namespace {

// Guards the receiver against being cleared while a worker posts to it.
std::mutex g_loop_lock;
QObject* g_loop = nullptr;

// Run as the application object starts going: a worker that posts after
// that (a job still writing at the exit) finds no loop, not a dead one.
void forget_ui_loop() {
  std::lock_guard lock(g_loop_lock);
  g_loop = nullptr;
}

// Workers still running, so that the exit can wait for them before the
// process's statics (which they may use) go.
std::mutex g_running_lock;
std::condition_variable g_running_done;
size_t g_running = 0;

std::mutex g_service_lock;
std::condition_variable g_service_done;
size_t g_service_running = 0;
bool g_service_closed = false;

// Runs while the application object is destroyed, before the process's statics go.
void stop_service_work() {
  std::unique_lock lock(g_service_lock);
  g_service_closed = true;
  g_service_done.wait_for(lock, std::chrono::seconds(5), [] { return g_service_running == 0; });
}

std::mutex g_failure_lock;
std::optional<std::string> g_failure;

std::array<std::unique_ptr<QTimer>, 3>& timers() {
  static std::array<std::unique_ptr<QTimer>, 3> kept;
  return kept;
}

}  // namespace

void set_ui_loop(QObject* receiver) {
  static std::once_flag once;
  std::call_once(once, [] { qAddPostRoutine(forget_ui_loop); });
  std::lock_guard lock(g_loop_lock);
  g_loop = receiver;
}

bool post_to_ui(std::function<void()> work) {
  std::lock_guard lock(g_loop_lock);
  if (!g_loop) return false;
  return QMetaObject::invokeMethod(g_loop, std::move(work), Qt::QueuedConnection);
}

bool start_worker(std::function<void()> body) { return spawn_worker(std::move(body)).has_value(); }

sys::Expected<void, std::string> spawn_worker(std::function<void()> body) {
  {
    std::lock_guard lock(g_failure_lock);
    if (g_failure) return std::unexpected(*g_failure);
  }
  {
    std::lock_guard lock(g_running_lock);
    ++g_running;
  }
  try {
    std::thread([body = std::move(body)]() mutable {
      body();
      body = nullptr;  // what the work holds goes before the exit may go on
      std::lock_guard lock(g_running_lock);
      if (--g_running == 0) g_running_done.notify_all();
    }).detach();
    return {};
  } catch (const std::system_error& e) {
    std::lock_guard lock(g_running_lock);
    --g_running;
    return std::unexpected(std::string(e.what()));
  }
}

bool start_service_thread(std::function<void()> body) {
  static std::once_flag once;
  std::call_once(once, [] { qAddPostRoutine(stop_service_work); });
  try {
    std::thread(std::move(body)).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

bool begin_service_work() {
  std::lock_guard lock(g_service_lock);
  if (g_service_closed) return false;
  ++g_service_running;
  return true;
}

void end_service_work() {
  std::lock_guard lock(g_service_lock);
  if (--g_service_running == 0) g_service_done.notify_all();
}

bool wait_for_workers(std::chrono::milliseconds limit) {
  std::unique_lock lock(g_running_lock);
  return g_running_done.wait_for(lock, limit, [] { return g_running == 0; });
}

void fail_worker_starts_for_testing(std::optional<std::string> text) {
  std::lock_guard lock(g_failure_lock);
  g_failure = std::move(text);
}

void keep_timer(TimerSlot slot, std::unique_ptr<QTimer> timer) {
  auto& kept = timers()[size_t(slot)];
  if (kept) kept->stop();
  kept = std::move(timer);
}

void drop_timers() {
  for (auto& t : timers()) t.reset();
}

QTimer* kept_timer(TimerSlot slot) { return timers()[size_t(slot)].get(); }

std::unique_ptr<QTimer> repeating_timer(int ms, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(ms);
  QObject::connect(timer.get(), &QTimer::timeout, std::move(tick));
  timer->start();
  return timer;
}

}  // namespace orv::app
