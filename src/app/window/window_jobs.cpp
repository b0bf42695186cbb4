#include "app/window/window_jobs.h"

#include <QQuickWindow>
#include <QTimer>
#include <memory>

#include "app/base/job_engine.h"
#include "app/window/wiring.h"
#include "jobs/events.h"
#include "store/jobs.h"
#include "store/store.h"

namespace orv::app {
namespace {

// A frame not drawn within this long (nothing in the window changed) runs what waited for it anyway.
constexpr int kFrameWaitMs = 100;

}  // namespace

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

void after_next_frame(WindowState& w, std::function<void(WindowState&)> then) {
  QQuickWindow* view = w.view.get();
  if (!view || !view->isExposed()) {
    then(w);
    return;
  }
  struct Waiting {
    QMetaObject::Connection drawn;
    std::function<void(WindowState&)> then;
  };
  auto waiting = std::make_shared<Waiting>();
  waiting->then = std::move(then);
  auto run = [waiting, weak = w.weak_from_this()] {
    if (!waiting->then) return;
    QObject::disconnect(waiting->drawn);
    const std::function<void(WindowState&)> then = std::exchange(waiting->then, nullptr);
    if (WindowRef window = open_window_of(weak)) then(*window);
  };
  // Queued: the frame is swapped and the loop has come back before it runs.
  waiting->drawn = QObject::connect(view, &QQuickWindow::frameSwapped, view, run, Qt::QueuedConnection);
  view->update();
  QTimer::singleShot(kFrameWaitMs, view, run);
}

}  // namespace orv::app
