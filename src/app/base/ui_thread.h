// The UI thread's side of the process: handing work from other threads to its
// event loop, starting detached workers, and the repeating timers it keeps.
#pragma once
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <memory>

#include "sys/expected.h"

class QObject;

namespace orv::app {

// The object whose event loop runs posted work; set when the loop exists and
// cleared (null) when it has ended. UI thread only.
void set_ui_loop(QObject* receiver);

// Runs `work` on the UI thread, in posting order, from any thread. False (and
// `work` dropped) when no event loop exists.
bool post_to_ui(std::function<void()> work);

// Starts `body` on a new detached thread; false when no thread could be made
// (the caller ends that piece of work with its failure).
bool start_worker(std::function<void()> body);
// The same, with the system's text when no thread could be made.
sys::Expected<void, std::string> spawn_worker(std::function<void()> body);
// Starts a thread that serves for the whole run (the pipe, the picture queues);
// the exit doesn't wait for it. False when no thread could be made.
bool start_service_thread(std::function<void()> body);
// Each piece of work of a service thread that uses the toolkit runs between
// these two: once the application object is going, no new piece starts
// (begin gives false, the thread should end) and its destruction waits up to
// five seconds for the pieces running, before the statics they use go.
bool begin_service_work();
void end_service_work();
// Waits until every worker started here has ended, at most `limit`; false
// when some are still running. The exit calls it before the statics go.
bool wait_for_workers(std::chrono::milliseconds limit);

// The repeating timers of the UI thread, kept for the rest of the run.
enum class TimerSlot { Drives, Admin, KeepAlive };
// Stores a running timer in its slot, stopping and releasing the one there.
void keep_timer(TimerSlot slot, std::unique_ptr<QTimer> timer);
// The timer in a slot, or null.
QTimer* kept_timer(TimerSlot slot);
// Stops and releases every kept timer (the exit step, before the loop's
// objects go).
void drop_timers();
// A repeating timer calling `tick` every `ms` milliseconds, started.
std::unique_ptr<QTimer> repeating_timer(int ms, std::function<void()> tick);

}  // namespace orv::app
