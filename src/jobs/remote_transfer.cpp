#include "jobs/remote_transfer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "i18n/translate.h"
#include "core/path.h"
#include "jobs/item_steps.h"
#include "jobs/remote_items.h"
#include "remote/cancel.h"
#include "sys/entry_kinds.h"
#include "sys/expected.h"
#include "sys/fs_walk.h"
#include "sys/thread_name.h"
#include "vfs/local_files.h"
#include "vfs/places.h"

namespace orv::jobs {
namespace {

constexpr auto kTickEvery = std::chrono::milliseconds(250);

TransferResult failed(std::string text) { return TransferResult::failed(TransferFailure::Other, std::move(text)); }

// `moved`: bytes of the file had moved before the failure, so the transfer
// is never tried again.
TransferResult failed(const sys::Error& e, bool moved = false) {
  if (vfs::is_not_here(e)) return failed(std::string(i18n::translate_static("", "its place can't take part in a transfer")));
  const bool refused = !moved && (e.code == sys::ERROR_LOGON_FAILURE || e.code == sys::ERROR_BAD_NETPATH);
  return TransferResult::failed(refused ? TransferFailure::Refused : TransferFailure::Other, e.message());
}

// Counts the bytes that pass on to the sink, or come from the source.
class CountingSink final : public vfs::ByteSink {
 public:
  explicit CountingSink(vfs::ByteSink& inner) : inner_(inner) {}
  sys::Expected<void, std::string> write(std::span<const char> bytes) override {
    count += bytes.size();
    return inner_.write(bytes);
  }
  sys::Expected<void, std::string> flush() override { return inner_.flush(); }
  uint64_t count = 0;

 private:
  vfs::ByteSink& inner_;
};

class CountingSource final : public vfs::ByteSource {
 public:
  explicit CountingSource(vfs::ByteSource& inner) : inner_(inner) {}
  sys::Expected<size_t, std::string> read(std::span<char> buffer) override {
    auto n = inner_.read(buffer);
    if (n) count += *n;
    return n;
  }
  uint64_t count = 0;

 private:
  vfs::ByteSource& inner_;
};

// A download that ended with other than the size the job knows: the server
// said the transfer was complete, but it wasn't (or the file changed meanwhile).
std::optional<TransferResult> short_of(const TransferItem& item, uint64_t arrived) {
  if (!item.size || arrived == *item.size) return std::nullopt;
  return failed(i18n::fill_placeholders(i18n::translate("", "{0} of its {1} bytes arrived"),
                                        {std::to_string(arrived), std::to_string(*item.size)}));
}

// What a transfer keeps of the source besides its bytes, as the source's
// place knows it; nothing when it can't tell.
vfs::FileStamp stamp_of(const vfs::Place& from, const core::Location& item) {
  return from.stamp(item).value_or(vfs::FileStamp{});
}

vfs::WriteMode write_mode(const TransferItem& item, uint64_t offset, const vfs::FileStamp& stamp) {
  return vfs::WriteMode{offset, item.replace, stamp, item.temp_name};
}

TransferResult done(const vfs::Written& w) {
  TransferResult r = TransferResult::done();
  r.time_lost = w.time_lost;
  r.mode_lost = w.mode_lost;
  r.old_removed_first = w.old_removed_first;
  return r;
}

// Whether the folder held for a file is still the one at the file's folder's path.
bool held_folder_stands(const sys::OpenFolder& held, const core::Location& file) {
  const auto folder = core::parent_path(file.text());
  if (!folder) return false;
  auto facts = sys::open_folder_facts(held);
  auto there = sys::item_identity(*folder);
  return facts && there && facts->identity == *there;
}

// Into a place that opens its files where they are: a new or replacing file
// is written under a temporary name and takes the file's name only when
// complete; a resumed one appends after checking that the file ends at the offset.
TransferResult read_into_file(const vfs::Place& from, const vfs::Place& to, const TransferItem& item,
                              const vfs::Progress& progress) {
  const vfs::FileStamp stamp = stamp_of(from, item.from);
  const vfs::WriteMode mode = write_mode(item, item.offset, stamp);
  // In a held folder by the file's name there; a place that can't: by its path.
  auto sink = item.held_folder ? to.open_write_in(*item.held_folder, item.held_name, item.to, mode)
                               : to.open_write(item.to, mode);
  if (!sink && item.held_folder && vfs::is_not_here(sink.error())) sink = to.open_write(item.to, mode);
  if (!sink) return failed(sink.error());
  CountingSink counted(**sink);
  if (auto read = from.read_into(item.from, item.offset, counted, progress); !read)
    return failed(read.error(), counted.count > 0);
  if (auto short_read = short_of(item, item.offset + counted.count)) return *short_read;
  (*sink)->keep(stamp);
  if (auto named = (*sink)->commit(); !named) {
    // Refused because its folder was moved or replaced meanwhile: said so, in place of the system's code.
    if (item.held_folder && !held_folder_stands(*item.held_folder, item.to)) return failed(folder_replaced_writing_text());
    return failed(named.error());
  }
  // A file of this PC takes what the stamp knows; a time the server didn't give is lost.
  return done(vfs::Written{.time_lost = stamp.modified == 0});
}

// From a place that opens its files where they are, written by the other place.
TransferResult write_from_file(const vfs::Place& from, const vfs::Place& to, const TransferItem& item,
                               const vfs::Progress& progress) {
  const vfs::FileStamp stamp = stamp_of(from, item.from);
  auto source = from.open_read(item.from, item.offset);
  if (!source) return failed(source.error());
  CountingSource counted(**source);
  auto written = to.write_from(item.to, write_mode(item, item.offset, stamp), counted, progress);
  if (!written) return failed(written.error(), counted.count > 0);
  return done(*written);
}

// Whole files through a private temporary file, removed when it goes. The
// read half only listens for a stop; pauses and counting belong to the write.
TransferResult through_this_pc(JobControl& control, const vfs::Place& from, const vfs::Place& to,
                               const TransferItem& item, const vfs::Progress& progress) {
  const vfs::FileStamp stamp = stamp_of(from, item.from);
  auto temp = vfs::TransferTempFile::create();
  if (!temp) return failed(temp.error());
  {
    auto sink = temp->sink();
    CountingSink counted(*sink);
    auto read = from.read_into(item.from, 0, counted, [&](uint64_t) { return !control.stopped(); });
    if (!read) return failed(read.error(), counted.count > 0);
    if (auto short_read = short_of(item, counted.count)) return *short_read;
  }
  auto source = temp->source();
  if (!source) return failed(source.error());
  auto written = to.write_from(item.to, write_mode(item, 0, stamp), **source, progress);
  if (!written) return failed(written.error(), true);
  return done(*written);
}

}  // namespace

TransferResult transfer_file(JobControl& control, const TransferItem& item) {
  // Transfers run on threads of their own: a stop cuts theirs short too.
  remote::CancelScope remote_scope(control.remote_cancel());
  control.set_current(shown_leaf_name(item.from.text()));
  uint64_t added = 0;  // what this transfer put into bytes_done
  vfs::Progress counting = [&](uint64_t moved) {
    if (moved > added) {
      control.bytes_done.fetch_add(moved - added);
      added = moved;
    }
    if (!control.stopped()) (void)control.wait_while_paused();
    return !control.stopped();
  };

  const vfs::Place& from = vfs::place_of(item.from);
  const vfs::Place& to = vfs::place_of(item.to);
  TransferResult result;
  // A place of the system's own files opens them where they are; the others
  // read and write whole files (a place that does neither fails not-here).
  const bool from_here = from.can(vfs::Ability::SystemFiles), to_here = to.can(vfs::Ability::SystemFiles);
  if (from_here && to_here)
    // Both ends open their files where they are: a copy on this PC, not a transfer.
    result = failed(std::string(i18n::translate_static("", "both ends are on this PC")));
  else if (to_here)
    result = read_into_file(from, to, item, counting);
  else if (from_here)
    result = write_from_file(from, to, item, counting);
  else
    result = through_this_pc(control, from, to, item, counting);
  if (!result.ok) control.bytes_done.fetch_sub(added);
  return result;
}

std::vector<size_t> run_transfers(const std::vector<TransferItem>& items, uint32_t limit,
                                  const std::function<bool()>& stopped, const TransferFn& transfer,
                                  const TransferResultFn& on_result, const std::function<void()>& on_tick) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::pair<size_t, TransferResult>> results;
  std::atomic<size_t> next{0};
  size_t running = 0;

  auto work = [&] {
    while (!stopped()) {
      size_t position = next.fetch_add(1);
      if (position >= items.size()) break;
      TransferResult r = transfer(items[position]);
      std::lock_guard lock(mutex);
      results.emplace_back(position, std::move(r));
      arrived.notify_one();
    }
    std::lock_guard lock(mutex);
    --running;
    arrived.notify_one();
  };

  size_t workers = std::max<size_t>(1, std::min<size_t>(limit, items.size()));
  std::vector<std::jthread> threads;
  for (size_t i = 0; i < workers; ++i) {
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    try {
      threads.emplace_back([&] {
        sys::set_thread_name("ks-jobs xfer");
        work();
      });
    } catch (const std::system_error&) {
      std::lock_guard lock(mutex);
      --running;
      break;
    }
  }
  if (threads.empty()) {
    // No thread to be had: the transfers run here, one after another.
    running = 1;
    work();
  }

  std::unique_lock lock(mutex);
  for (;;) {
    if (!results.empty()) {
      auto [position, result] = std::move(results.front());
      results.pop_front();
      lock.unlock();
      on_result(position, result);
      lock.lock();
      continue;
    }
    if (running == 0) break;
    if (!arrived.wait_for(lock, kTickEvery, [&] { return !results.empty() || running == 0; })) {
      lock.unlock();
      on_tick();
      lock.lock();
    }
  }
  lock.unlock();
  threads.clear();

  std::vector<size_t> untaken;
  for (size_t p = std::min(next.load(), items.size()); p < items.size(); ++p) untaken.push_back(p);
  return untaken;
}

}  // namespace orv::jobs
