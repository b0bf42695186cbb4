#include "remote/server_place.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "sys/memory.h"
#include "sys/parts.h"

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

// Hands `part` over to a line of one thread that keeps the parts done:
// `part` becomes one done before, emptied (its room kept), when there is one.
template <class Part>
void hand_over(sys::WorkLine<Part>& line, Part& part) {
  std::optional<Part> done = line.push(std::move(part));
  part = done ? std::move(*done) : Part();
  part.clear();
}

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
        making_(1, [this](std::vector<RemoteEntry>& part) { make(part); }, true) {
    if (stream_) handing_.emplace(1, [this](std::vector<vfs::PlaceItem>& items) { stream_->take(items); }, true);
  }

  void restart() override {
    making_.drop_waiting();
    if (handing_) handing_->drop_waiting();
    items_.clear();
    if (stream_) stream_->restart();
  }

  void take(std::vector<RemoteEntry>& part) override { hand_over(making_, part); }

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
    if (!made_.empty()) hand_over(*handing_, made_);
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
  std::optional<sys::WorkLine<std::vector<vfs::PlaceItem>>> handing_;
  sys::WorkLine<std::vector<RemoteEntry>> making_;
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
