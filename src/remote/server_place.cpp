#include "remote/server_place.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/path.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "sys/memory.h"

namespace orv::remote {
namespace {

struct Errors {
  std::mutex lock;
  std::map<std::string, RemoteError> map;
};
Errors& errors() {
  static auto* e = new Errors;  // outlives the reads of threads still running at exit
  return *e;
}

bool addressable_server_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A plain loop: a search for either of two characters is a search per character.
  for (char c : name)
    if (c == '/' || c == '\\') return false;
  return true;
}

// Works through parts in the order they come, on a thread of its own that
// is started at once (a thread started once the data flows may wait its turn
// behind the reading thread); without a thread, each part is worked on as it
// comes. A part done goes back for reuse.
template <class Part>
class PartLine {
 public:
  explicit PartLine(std::function<void(Part&)> work) : work_(std::move(work)) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
  }
  ~PartLine() { finish(); }
  PartLine(const PartLine&) = delete;
  PartLine& operator=(const PartLine&) = delete;

  // Hands the part over; `part` becomes one done before, emptied, when there is one.
  void push(Part& part) {
    if (!thread_.joinable() && !ending_) {
      work_(part);
      part.clear();
      return;
    }
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(part));
      part = Part();
      if (!done_.empty()) {
        part = std::move(done_.back());
        done_.pop_back();
        part.clear();
      }
    }
    wake_.notify_one();
  }

  // Drops the parts not begun and waits for the one in work.
  void drop_waiting() {
    std::unique_lock lock(mutex_);
    waiting_.clear();
    idle_.wait(lock, [&] { return !working_; });
  }

  // Works through the parts waiting, then ends the thread.
  void finish() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        ending_ = true;
      }
      wake_.notify_one();
      thread_.join();
    }
    ending_ = true;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Part part = std::move(waiting_.front());
      waiting_.pop_front();
      working_ = true;
      lock.unlock();
      work_(part);
      lock.lock();
      working_ = false;
      done_.push_back(std::move(part));
      idle_.notify_all();
    }
  }

  std::function<void(Part&)> work_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Part> waiting_;
  std::vector<Part> done_;
  bool working_ = false;
  bool ending_ = false;
  std::thread thread_;
};

// Makes the place's items of a listing's entries while it is read, on a
// thread of its own, so that the reading thread only reads. A name its
// address can't carry (a separator of either kind, "." or "..") never
// shows: it would lead every action to another item, maybe outside this
// folder. With the request's stream, each part's items go there, filtered
// as they are made, handed over on one more thread so that the two halves
// of the work go side by side; else they are kept for finish(), those
// without an address with no path, and filtered then.
class ItemMaker final : public EntryStream {
 public:
  explicit ItemMaker(const vfs::ListRequest& r)
      : prefix_(core::join_path(r.location.text(), "")), filter_(r.filter), stream_(r.stream),
        making_([this](std::vector<RemoteEntry>& part) { make(part); }) {
    if (stream_) handing_.emplace([this](std::vector<vfs::PlaceItem>& items) { stream_->take(items); });
  }

  void restart() override {
    making_.drop_waiting();
    if (handing_) handing_->drop_waiting();
    items_.clear();
    if (stream_) stream_->restart();
  }

  void take(std::vector<RemoteEntry>& part) override { making_.push(part); }

  // The items of every part taken, in the listing's order (none with a stream).
  std::vector<vfs::PlaceItem> finish() {
    making_.finish();
    if (handing_) handing_->finish();
    return std::move(items_);
  }

 private:
  void make(std::vector<RemoteEntry>& part) {
    if (stream_) {
      make_streamed(part);
      return;
    }
    sys::make_room_mapped(items_, part.size(), kFirstRoom);
    for (RemoteEntry& item : part) {
      vfs::PlaceItem& e = items_.emplace_back();
      take_facts(e, item);
      if (addressable_server_name(e.facts.name)) give_address(e);
    }
    part.clear();
  }

  void make_streamed(std::vector<RemoteEntry>& part) {
    made_.clear();
    sys::make_room_mapped(made_, part.size(), 0);
    for (RemoteEntry& item : part) {
      if (!addressable_server_name(item.name)) {
        filter_.leave_out(std::move(item.name));
        continue;
      }
      vfs::PlaceItem& e = made_.emplace_back();
      take_facts(e, item);
      if (!filter_.keeps(e.facts)) {
        made_.pop_back();
        continue;
      }
      give_address(e);
    }
    part.clear();
    if (!made_.empty()) handing_->push(made_);
  }

  static void take_facts(vfs::PlaceItem& e, RemoteEntry& item) {
    e.facts.name = std::move(item.name);
    e.facts.size = item.size;
    e.facts.modified = item.modified;
    e.facts.is_dir = item.is_dir;
  }

  void give_address(vfs::PlaceItem& e) const {
    e.path.reserve(prefix_.size() + e.facts.name.size());
    e.path.append(prefix_).append(e.facts.name);
    e.kind = core::LocationKind::Server;
    e.on_disk = false;
  }

  static constexpr size_t kFirstRoom = 4096;

  const std::string prefix_;  // the folder's part of its items' paths: the folder and a separator
  vfs::ListFilter& filter_;
  vfs::ItemStream* stream_;
  std::vector<vfs::PlaceItem> items_;  // written by the making thread
  std::vector<vfs::PlaceItem> made_;   // a part's items for the stream
  // Declared last: their threads end before the rest goes.
  std::optional<PartLine<std::vector<vfs::PlaceItem>>> handing_;
  PartLine<std::vector<RemoteEntry>> making_;
};

}  // namespace

vfs::PlaceListing list_server_place(const vfs::ListRequest& r) {
  vfs::PlaceListing out;
  const std::string& folder = r.location.text();
  if (!r.location.server()) {
    out.error = vfs::ListError{vfs::ListError::NotFound, {}};
    return out;
  }
  ItemMaker maker(r);
  auto count = remote_list_into(target_of(*r.location.server()), maker);
  if (!count) {
    // Kept for the sign-in and host-key prompts of the display.
    out.error = remember_remote_error(folder, count.error());
    return out;
  }
  forget_remote_error(folder);
  out.total = *count;
  out.items = maker.finish();
  out.streamed = r.stream != nullptr;
  // The filter hears of the items in the listing's order; the items it
  // doesn't keep go.
  size_t kept = 0;
  for (size_t i = 0; i < out.items.size(); ++i) {
    vfs::PlaceItem& e = out.items[i];
    if (e.path.empty()) {
      r.filter.leave_out(std::move(e.facts.name));
      continue;
    }
    if (!r.filter.keeps(e.facts)) continue;
    if (kept != i) out.items[kept] = std::move(e);
    ++kept;
  }
  out.items.erase(out.items.begin() + ptrdiff_t(kept), out.items.end());
  return out;
}

void install_server_place() {
  vfs::install_lister(core::LocationKind::Server, &list_server_place);
}

vfs::ListError remember_remote_error(std::string_view folder, const RemoteError& error) {
  vfs::ListError shown;
  if (is_unreachable(error))
    shown.kind = vfs::ListError::Unavailable;
  else if (is_not_found(error))
    shown.kind = vfs::ListError::NotFound;
  else if (std::holds_alternative<err::NotAllowed>(error))
    shown.kind = vfs::ListError::AccessDenied;
  else
    shown = vfs::ListError{vfs::ListError::Other, remote_error_text(error)};
  std::lock_guard g(errors().lock);
  errors().map.insert_or_assign(core::path_key(folder), error);
  return shown;
}

void forget_remote_error(std::string_view folder) {
  std::lock_guard g(errors().lock);
  errors().map.erase(core::path_key(folder));
}

std::optional<RemoteError> lookup_remote_error(std::string_view folder) {
  std::lock_guard g(errors().lock);
  auto it = errors().map.find(core::path_key(folder));
  if (it == errors().map.end()) return std::nullopt;
  return it->second;
}

}  // namespace orv::remote
