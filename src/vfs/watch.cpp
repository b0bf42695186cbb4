#include "vfs/watch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "sys/expected.h"
#include "sys/thread_name.h"
#include "vfs/listing.h"

namespace orv::vfs {

// One watched folder, shared by its FolderWatch and the watching thread.
struct FolderWatch::Watcher {
  sys::ChangeHandle handle;
  std::function<void()> on_change;
  // Not looked at before this (a pause after a call back, a batch of kept changes).
  std::chrono::steady_clock::time_point next{};
  bool keeping = false;  // its changes are kept: looked at when `next` comes, not when it is ready
  bool ended = false;    // the folder went or reading failed: never looked at again
};

namespace {

using WatchClock = std::chrono::steady_clock;

// Changes that follow within the pause are told together, after it: a burst
// of them (a job renaming thousands of items) wakes its window a few times,
// not once per item, and costs the changes themselves less in the system.
constexpr std::chrono::milliseconds kGatherChanges{25};

using Watcher = FolderWatch::Watcher;

// The one thread that watches every folder: a thread each would keep a stack
// and its thread-local data for each folder shown (about 30 KB resident),
// and start and end one whenever a window goes to another folder.
class WatchingThread {
 public:
  static WatchingThread& the() {
    // Never destroyed: the thread may still wait when the program ends.
    static WatchingThread* one = new WatchingThread;
    return *one;
  }

  sys::Status add(const std::shared_ptr<Watcher>& w) {
    std::lock_guard hold(lock_);
    if (!wake_) {
      auto wake = sys::create_event();
      if (!wake) return std::unexpected(wake.error());
      wake_.emplace(std::move(*wake));
    }
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error& e) {
        return std::unexpected(sys::Error{sys::from_errno(e.code().value()), ""});
      }
    }
    watchers_.push_back(w);
    wake_->set();
    return {};
  }

  // After this no call back of `w` runs or comes (but one that called this).
  void remove(const std::shared_ptr<Watcher>& w) {
    std::unique_lock hold(lock_);
    std::erase(watchers_, w);
    if (std::this_thread::get_id() != thread_.get_id()) called_.wait(hold, [&] { return calling_ != w.get(); });
    if (wake_) wake_->set();
  }

 private:
  void run() {
    sys::set_thread_name("ks-watch");
    std::vector<std::shared_ptr<Watcher>> now_watched;
    std::vector<const sys::ChangeHandle*> handles;
    std::vector<Watcher*> polled;
    for (;;) {
      std::optional<std::chrono::milliseconds> timeout;
      {
        std::lock_guard hold(lock_);
        now_watched = watchers_;
      }
      handles.clear();
      polled.clear();
      const WatchClock::time_point start = WatchClock::now();
      for (const auto& w : now_watched) {
        if (w->ended) continue;
        if (w->next > start || w->keeping) {
          const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::max(w->next - start, WatchClock::duration{}));
          timeout = timeout ? std::min(*timeout, left) : left;
          continue;
        }
        handles.push_back(&w->handle);
        polled.push_back(w.get());
      }
      const std::vector<size_t> ready = sys::wait_for_any(handles, *wake_, timeout);
      wake_->reset();
      std::vector<Watcher*> due;
      for (size_t i : ready) due.push_back(polled[i]);
      const WatchClock::time_point at = WatchClock::now();
      for (const auto& w : now_watched)
        if (!w->ended && w->keeping && w->next <= at) due.push_back(w.get());
      for (Watcher* w : due) look(w);
      // The watches let go of meanwhile are closed here, once no look holds them.
      now_watched.clear();
    }
  }

  void look(Watcher* w) {
    {
      std::lock_guard hold(lock_);
      // Stopped since the wait began: not looked at, not called.
      if (std::find_if(watchers_.begin(), watchers_.end(), [w](const auto& x) { return x.get() == w; }) ==
          watchers_.end())
        return;
      calling_ = w;
    }
    bool keeping = false;
    const sys::LookResult result = sys::look_for_changes(w->handle, keeping);
    w->keeping = keeping;
    const WatchClock::time_point at = WatchClock::now();
    if (keeping) w->next = at + sys::kKeptChangesWait;
    if (result == sys::LookResult::Failed) w->ended = true;
    if (result == sys::LookResult::Changes) {
      if (w->on_change) w->on_change();
      w->next = std::max(w->next, WatchClock::now() + kGatherChanges);
    }
    {
      std::lock_guard hold(lock_);
      calling_ = nullptr;
    }
    called_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable called_;  // told when a look ends
  std::vector<std::shared_ptr<Watcher>> watchers_;
  Watcher* calling_ = nullptr;  // the watcher being looked at now
  std::optional<sys::Event> wake_;  // set when the watchers change
  std::thread thread_;
};

}  // namespace

FolderWatch& FolderWatch::operator=(FolderWatch&& o) noexcept {
  if (this != &o) {
    stop();
    watcher_ = std::move(o.watcher_);
  }
  return *this;
}

void FolderWatch::stop() {
  if (!watcher_) return;
  WatchingThread::the().remove(watcher_);
  watcher_.reset();
}

sys::Status FolderWatch::hold(bool held, bool keep) {
  if (!watcher_) return {};
  return sys::hold_changes(watcher_->handle, held, keep);
}

std::optional<std::vector<sys::FolderChange>> FolderWatch::take_held_changes() {
  if (!watcher_) return std::nullopt;
  return sys::take_held_changes(watcher_->handle);
}

sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view folder, std::function<void()> on_change,
                                                    sys::ChangeKinds kinds) {
  auto handle = sys::open_directory_for_changes(long_path(folder), kinds);
  if (!handle) return std::unexpected(handle.error());
  auto w = std::make_shared<Watcher>();
  w->handle = std::move(*handle);
  w->on_change = std::move(on_change);
  if (auto added = WatchingThread::the().add(w); !added) {
    sys::Error e = added.error();
    e.context = std::string(folder);
    return std::unexpected(e);
  }
  FolderWatch watch;
  watch.watcher_ = std::move(w);
  return watch;
}

}  // namespace orv::vfs
