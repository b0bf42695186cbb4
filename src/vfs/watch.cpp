#include "vfs/watch.h"


#include <chrono>
#include <system_error>

#include "sys/expected.h"
#include "vfs/listing.h"
#include "sys/thread_name.h"

namespace orv::vfs {
namespace {

constexpr std::chrono::milliseconds kGatherChanges{25};

}  // namespace

FolderWatch& FolderWatch::operator=(FolderWatch&& o) noexcept {
  if (this != &o) {
    stop();
    stop_event_ = std::move(o.stop_event_);
    handle_ = std::move(o.handle_);
    thread_ = std::move(o.thread_);
  }
  return *this;
}

void FolderWatch::stop() {
  if (!thread_.joinable()) return;
  stop_event_->set();
  thread_.join();
}

sys::Status FolderWatch::hold(bool held, bool keep) {
  if (!handle_) return {};
  return sys::hold_changes(*handle_, held, keep);
}

std::optional<std::vector<sys::FolderChange>> FolderWatch::take_held_changes() {
  if (!handle_) return std::nullopt;
  return sys::take_held_changes(*handle_);
}

sys::Expected<FolderWatch, sys::Error> watch_folder(std::string_view folder, std::function<void()> on_change,
                                                    sys::ChangeKinds kinds) {
  auto handle = sys::open_directory_for_changes(long_path(folder), kinds);
  if (!handle) return std::unexpected(handle.error());
  auto stop = sys::create_event();
  if (!stop) return std::unexpected(stop.error());
  FolderWatch w;
  w.stop_event_ = std::make_shared<sys::Event>(std::move(*stop));
  w.handle_ = std::make_shared<sys::ChangeHandle>(std::move(*handle));
  try {
    w.thread_ = std::thread([h = w.handle_, stop = w.stop_event_, cb = std::move(on_change)]() mutable {
      sys::set_thread_name("ks-watch");
      while (sys::wait_for_changes(*h, *stop) == sys::WaitResult::Changes) {
        if (cb) cb();
        // Changes that follow within the pause are told together, after it: a
        // burst of them (a job renaming thousands of items) wakes this thread
        // and its window a few times, not once per item, and costs the
        // changes themselves less in the system.
        if (stop->wait_for(kGatherChanges)) break;
      }
    });
  } catch (const std::system_error& e) {
    return std::unexpected(sys::Error{sys::from_errno(e.code().value()), std::string(folder)});
  }
  return w;
}

}  // namespace orv::vfs
