/*
 * Links a cancel to the sockets a thread waits on. CancelScope sets the thread's current
 * RemoteCancel, CancelWatch lists a socket there, and cancel(), called from another thread, shuts
 * down what is listed.
 */
#include "remote/cancel.h"

#include <algorithm>

#include "sys/tcp.h"

namespace orv::remote {
namespace {
// Not owning: the CancelScope's shared_ptr keeps the object alive, so a watch must end before its
// scope.
thread_local RemoteCancel* t_cancel = nullptr;
}  // namespace

void RemoteCancel::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  // The socket stays open (its owner closes it); a wait on it ends now.
  for (int socket : waiting_) sys::socket_shutdown(socket);
}

bool RemoteCancel::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

size_t RemoteCancel::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

CancelScope::CancelScope(std::shared_ptr<RemoteCancel> cancel) : cancel_(std::move(cancel)), previous_(t_cancel) {
  t_cancel = cancel_.get();
}

// Nested scopes must end in reverse order, on the thread that made them.
CancelScope::~CancelScope() { t_cancel = previous_; }

bool remote_cancelled() { return t_cancel && t_cancel->cancelled(); }

CancelWatch::CancelWatch(int socket) : cancel_(t_cancel), socket_(socket) {
  if (!cancel_) return;
  std::lock_guard lock(cancel_->mutex_);
  // Check and listing share one lock, so a cancel either is seen here or finds the socket in the
  // list.
  if (cancel_->cancelled_) {
    cancelled_ = true;
    cancel_ = nullptr;
    return;
  }
  cancel_->waiting_.push_back(socket_);
}

CancelWatch::~CancelWatch() {
  if (!cancel_) return;
  std::lock_guard lock(cancel_->mutex_);
  auto& w = cancel_->waiting_;
  // Removes one entry only, so another watch on the same socket stays listed.
  if (auto it = std::find(w.begin(), w.end(), socket_); it != w.end()) w.erase(it);
}

}  // namespace orv::remote
