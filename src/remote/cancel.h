// Ending a thread's remote operations from another thread. A job or a folder
// read hands its RemoteCancel to the thread that works for it (CancelScope);
// cancelling it shuts down the connections that thread waits on, so a read
// blocked on a silent or endless server ends at once, and makes its later
// remote operations fail with "Cancelled" before they send anything.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "vfs/places.h"

namespace orv::remote {

class RemoteCancel final : public vfs::Cancel {
 public:
  void cancel() override;
  bool cancelled() const;
  // How many waits a cancel would end now.
  size_t waiting() const;

 private:
  friend class CancelWatch;
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::vector<int> waiting_;  // sockets waited on now
};

// While it lives, the calling thread's remote operations answer to `cancel`
// (to nothing when it is null).
class CancelScope {
 public:
  explicit CancelScope(std::shared_ptr<RemoteCancel> cancel);
  ~CancelScope();
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  std::shared_ptr<RemoteCancel> cancel_;
  RemoteCancel* previous_ = nullptr;
};

// True when the calling thread's remote operations were cancelled.
bool remote_cancelled();

// While it lives, a cancel of the calling thread's operations shuts down the
// socket (a listening one too). `cancelled()`: the cancel came before the
// watch began, and nothing is to be waited for.
class CancelWatch {
 public:
  explicit CancelWatch(int socket);
  ~CancelWatch();
  CancelWatch(const CancelWatch&) = delete;
  CancelWatch& operator=(const CancelWatch&) = delete;
  bool cancelled() const { return cancelled_; }

 private:
  RemoteCancel* cancel_ = nullptr;
  int socket_ = -1;
  bool cancelled_ = false;
};

}  // namespace orv::remote
