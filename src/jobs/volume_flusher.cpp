#include "jobs/volume_flusher.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "jobs/control.h"
#include "jobs/test_hooks.h"
#include "sys/file_copy.h"

namespace orv::jobs {

namespace {
constexpr std::chrono::milliseconds kFlushEvery{100};
std::atomic<bool> g_beside_work{true};
}  // namespace

void flush_beside_work_for_testing(bool on) { g_beside_work = on; }

VolumeFlusher::VolumeFlusher(sys::OpenFolder folder, std::string shown, const JobControl& control)
    : folder_(std::move(folder)), shown_(std::move(shown)), control_(control), thread_([this] { loop(); }) {}

VolumeFlusher::~VolumeFlusher() {
  {
    std::lock_guard lock(m_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

sys::Status VolumeFlusher::finish() {
  std::unique_lock lock(m_);
  const uint64_t want = started_ + 1;  // one begun after this call
  asked_ = std::max(asked_, want);
  wake_.notify_all();
  done_.wait(lock, [&] { return finished_ >= want; });
  if (failure_) return std::unexpected(*failure_);
  return {};
}

// How far the job has come: files and bytes done.
std::pair<uint64_t, uint64_t> VolumeFlusher::progress() const {
  return {control_.files_done.load(), control_.bytes_done.load()};
}

void VolumeFlusher::loop() {
  std::unique_lock lock(m_);
  auto flushed_at = progress();
  for (;;) {
    wake_.wait_for(lock, kFlushEvery, [&] { return quit_ || asked_ > started_; });
    if (quit_) return;
    if (asked_ <= started_ && (progress() == flushed_at || !g_beside_work)) continue;
    flushed_at = progress();
    const uint64_t n = ++started_;
    lock.unlock();
    auto flushed = sys::flush_volume_of(folder_, shown_);
    lock.lock();
    if (!flushed && !failure_) failure_ = flushed.error();
    finished_ = n;
    done_.notify_all();
  }
}

std::unique_ptr<VolumeFlusher> hold_to_flush(const std::string& folder, const JobControl& control) {
  auto open = sys::open_folder_to_flush(folder);
  if (!open) return nullptr;
  return std::make_unique<VolumeFlusher>(std::move(*open), folder, control);
}

std::optional<std::string> finish_flush(VolumeFlusher* flusher) {
  if (!flusher) return std::nullopt;
  auto flushed = flusher->finish();
  if (flushed) return std::nullopt;
  return flusher->shown() + ": " + sys::io_error_text(flushed.error());
}

}  // namespace orv::jobs
