#include "remote/server_place.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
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
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

// Makes the place's items of a listing's entries while it is read, on a
// thread of its own, so that the reading thread only reads. A name its
// address can't carry (a separator of either kind, "." or "..") never
// shows: it would lead every action to another item, maybe outside this
// folder. With the request's stream, each part's items go there, filtered
// as they are made; else they are kept for finish(), those without an
// address with no path, and filtered then.
class ItemMaker final : public EntryStream {
 public:
  explicit ItemMaker(const vfs::ListRequest& r) : folder_(r.location.text()), filter_(r.filter), stream_(r.stream) {
    // Started ahead, while the server is still being asked: a thread started
    // once the data flows may wait its turn behind the reading thread.
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Without a thread the parts are made by finish().
    }
  }
  ~ItemMaker() override { stop(); }

  void restart() override {
    std::unique_lock lock(mutex_);
    waiting_.clear();
    idle_.wait(lock, [&] { return !making_; });
    items_.clear();
    if (stream_) stream_->restart();
  }

  void take(std::vector<RemoteEntry>& part) override {
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::exchange(part, spare()));
    }
    wake_.notify_one();
  }

  // The items of every part taken, in the listing's order.
  std::vector<vfs::PlaceItem> finish() {
    stop();
    for (std::vector<RemoteEntry>& part : waiting_) make(part);
    waiting_.clear();
    return std::move(items_);
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      std::vector<RemoteEntry> part = std::move(waiting_.front());
      waiting_.pop_front();
      making_ = true;
      lock.unlock();
      make(part);
      lock.lock();
      making_ = false;
      spares_.push_back(std::move(part));
      idle_.notify_all();
    }
  }

  // Ends the thread once it has made the parts waiting.
  void stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  std::vector<RemoteEntry> spare() {
    if (spares_.empty()) return {};
    std::vector<RemoteEntry> part = std::move(spares_.back());
    spares_.pop_back();
    part.clear();
    return part;
  }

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
    if (!made_.empty()) stream_->take(made_);
  }

  static void take_facts(vfs::PlaceItem& e, RemoteEntry& item) {
    e.facts.name = std::move(item.name);
    e.facts.size = item.size;
    e.facts.modified = item.modified;
    e.facts.is_dir = item.is_dir;
  }

  void give_address(vfs::PlaceItem& e) const {
    e.path = core::join_path(folder_, e.facts.name);
    e.kind = core::LocationKind::Server;
    e.on_disk = false;
  }

  static constexpr size_t kFirstRoom = 4096;

  const std::string& folder_;
  vfs::ListFilter& filter_;
  vfs::ItemStream* stream_;
  std::vector<vfs::PlaceItem> items_;  // written by the thread while it makes a part
  std::vector<vfs::PlaceItem> made_;   // the part's items for the stream
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  bool making_ = false;  // the thread makes a part
  std::deque<std::vector<RemoteEntry>> waiting_;
  std::vector<std::vector<RemoteEntry>> spares_;
  bool ending_ = false;
  std::thread thread_;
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
