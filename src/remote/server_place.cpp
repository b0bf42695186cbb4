#include "remote/server_place.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "remote/cancel.h"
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
// of the work go side by side where there are processors for it (on two, a
// third thread would only wait its turn: the making thread hands them over
// itself); else they are kept for finish(), those
// without an address with no path, and filtered then.
class ItemMaker final : public EntryStream {
 public:
  explicit ItemMaker(const vfs::ListRequest& r)
      : folder_(r.location), prefix_(core::join_path(r.location.text(), "")), filter_(r.filter), stream_(r.stream),
        making_(1, [this](std::vector<RemoteEntry>& part) { make(part); }, true) {
    if (stream_ && sys::usable_processors() > 2)
      handing_.emplace(1, [this](std::vector<vfs::PlaceItem>& items) { stream_->take(items); }, true);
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
    // Its room is kept from part to part, its pages mapped already: mapping
    // them again for each part would only hold up the allocations of the
    // threads that take the items.
    made_.clear();
    made_.reserve(part.size());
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
    if (made_.empty()) return;
    if (handing_)
      hand_over(*handing_, made_);
    else
      stream_->take(made_);
  }

  static void take_facts(vfs::PlaceItem& e, RemoteEntry& item) {
    e.facts.name = std::move(item.name);
    e.facts.size = item.size;
    e.facts.modified = item.modified;
    e.facts.is_dir = item.is_dir;
  }

  void give_address(vfs::PlaceItem& e) const {
    std::string address;
    address.reserve(prefix_.size() + e.facts.name.size());
    address.append(prefix_).append(e.facts.name);
    e.location = folder_.item(std::move(address), core::LocationKind::Server);
    e.on_disk = false;
  }

  static constexpr size_t kFirstRoom = 4096;

  const core::Location& folder_;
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
  // The read ends with its connection when the request's token (one of this
  // place's) is cancelled; without one it answers to the thread's own.
  std::optional<CancelScope> cancel;
  if (auto token = std::dynamic_pointer_cast<RemoteCancel>(r.cancel)) cancel.emplace(std::move(token));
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
    if (e.location.text().empty()) {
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

namespace {

std::string tr(std::string_view text) { return std::string(i18n::tr(text)); }

std::unexpected<sys::Error> failure(const RemoteError& e) { return std::unexpected(place_error(e)); }

// The server and path of a server location; the failure when its text
// doesn't read as a server's address.
sys::Result<RemoteTarget> target_at(const core::Location& here) {
  if (!here.server())
    return std::unexpected(sys::Error{
        sys::ERROR_BAD_PATHNAME, {},
        i18n::fill_placeholders(i18n::translate("", "{0} isn't a server's address"), {core::without_password(here.text())})});
  return target_of(*here.server());
}

sys::Result<std::optional<vfs::ItemFacts>> server_stat(const core::Location& here) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  auto entry = remote_stat(*target);
  if (!entry) return failure(entry.error());
  if (!*entry) return std::optional<vfs::ItemFacts>();
  const RemoteEntry& x = **entry;
  return std::optional<vfs::ItemFacts>(
      vfs::ItemFacts{x.is_dir, x.is_link, x.is_dir ? 0 : x.size, std::max<int64_t>(x.modified, 0)});
}

sys::Result<uint64_t> server_read_into(const core::Location& here, uint64_t offset, vfs::ByteSink& into,
                                       const vfs::Progress& progress) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  auto read = remote_read(*target, offset, into, progress);
  if (!read) return failure(read.error());
  return *read;
}

// Every write of a file onto a server comes here: a new or replacing file
// takes its name only once whole, with the times and bits it is to keep.
sys::Result<vfs::Written> server_write_from(const core::Location& here, const vfs::WriteMode& mode,
                                            vfs::ByteSource& from, const vfs::Progress& progress) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  auto written = remote_upload(*target, UploadPlan{mode.offset, mode.replace, mode.stamp, mode.temp_name}, from, progress);
  if (!written) return failure(written.error());
  return vfs::Written{written->bytes, written->lost.time_lost, written->lost.mode_lost, written->old_removed_first};
}

sys::Result<vfs::FileStamp> server_stamp(const core::Location& here) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  auto stamp = remote_stamp(*target);
  if (!stamp) return failure(stamp.error());
  return *stamp;
}

sys::Status server_make_folder(const core::Location& here) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  if (auto made = remote_mkdir(*target); !made) return failure(made.error());
  return {};
}

// One server account: protocol, host (ASCII case ignored), port and user name (exact).
bool one_account(const core::Location& a, const core::Location& b) {
  if (!a.server() || !b.server()) return false;
  const RemoteTarget x = target_of(*a.server()), y = target_of(*b.server());
  return x.protocol == y.protocol && x.port == y.port && x.user == y.user &&
         core::equals_ignore_ascii_case(x.host, y.host);
}

sys::Status server_rename(const core::Location& from, const core::Location& to) {
  auto source = target_at(from);
  if (!source) return std::unexpected(source.error());
  if (!to.server() || !one_account(from, to))
    return std::unexpected(
        sys::Error{sys::ERROR_NOT_SAME_DEVICE, {}, std::string(i18n::translate_static("", "not on the same server"))});
  if (auto moved = remote_rename(*source, to.server()->path); !moved) return failure(moved.error());
  return {};
}

// A tree (a folder with everything in it, or a file or link) removed:
// `removed` takes what went, the item itself, or, when it failed midway,
// each item inside that went whole (a folder for all in it), and the item
// it failed at, where the failure was one's.
sys::Status remove_server_tree(const core::Location& here, const std::function<bool()>& keep_going,
                               vfs::Removed& removed) {
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  auto entry = remote_stat(*target);
  if (!entry) return failure(entry.error());
  auto at = [&](const std::string& path) {
    return core::Location::parse(remote_target_url(remote_target_at(*target, path)));
  };
  // Pause and Stop reach inside a folder: asked before each item in it.
  if (*entry && (*entry)->is_dir && !(*entry)->is_link) {
    std::vector<std::string> gone;
    std::string failing;
    RemoteStatus r = remote_remove_tree(*target, keep_going, &gone, &failing);
    if (r) {
      removed.gone.push_back(here);
      return {};
    }
    for (const auto& p : gone) removed.gone.push_back(at(p));
    if (!failing.empty()) removed.failed_at = failing == target->path ? here : at(failing);
    return failure(r.error());
  }
  if (RemoteStatus r = remote_remove_file(*target); !r) {
    removed.failed_at = here;
    return failure(r.error());
  }
  removed.gone.push_back(here);
  return {};
}

sys::Status server_remove(const core::Location& here, vfs::Removal what, const vfs::Removing& how) {
  vfs::Removed unasked;
  vfs::Removed& removed = how.removed ? *how.removed : unasked;
  if (what == vfs::Removal::Tree) return remove_server_tree(here, how.keep_going, removed);
  auto target = target_at(here);
  if (!target) return std::unexpected(target.error());
  RemoteStatus r = what == vfs::Removal::File ? remote_remove_file(*target) : remote_rmdir(*target);
  if (!r) {
    removed.failed_at = here;
    return failure(r.error());
  }
  removed.gone.push_back(here);
  return {};
}

// The item is named without any password (the account's is looked up by its server).
core::Location server_child(const core::Location& folder, std::string_view name) {
  if (!folder.server()) return core::Location::parse(folder.text() + "/" + std::string(name));
  const RemoteTarget target = target_of(*folder.server());
  return core::Location::parse(remote_target_url(remote_target_at(target, remote_child_path(target.path, name))));
}

std::shared_ptr<vfs::Cancel> server_cancel_token() { return std::make_shared<RemoteCancel>(); }

void server_keep_alive(const std::vector<core::Location>& shown) {
  std::vector<ServerKey> seen;
  for (const core::Location& here : shown) {
    if (!here.server()) continue;
    const RemoteTarget target = target_of(*here.server());
    const ServerKey key = server_key(target);
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    (void)remote_keep_alive(target);
  }
}

// A server folder that wants a sign-in or a host-key decision asks for it;
// one that couldn't be reached says why.
std::optional<vfs::Panel> trouble_panel(const RemoteError& error) {
  using vfs::PanelAction;
  if (is_login_needed(error))
    return vfs::Panel{tr("Log in to see this folder"), tr("The server wants a user name and password."),
                      PanelAction::LogIn, tr("Log in")};
  if (auto* k = std::get_if<err::UnknownHostKey>(&error))
    return vfs::Panel{tr("A server this PC hasn't seen before"),
                      i18n::fill_placeholders(tr("Check {0}'s key before connecting."), {k->host}), PanelAction::LogIn,
                      tr("Check the key")};
  if (auto* k = std::get_if<err::HostKeyChanged>(&error))
    return vfs::Panel{tr("This server's key has changed"),
                      i18n::fill_placeholders(tr("Someone could be between this PC and {0}. Check before connecting."),
                                              {k->host}),
                      PanelAction::LogIn, tr("Check the key")};
  if (auto* u = std::get_if<err::Unreachable>(&error))
    return vfs::Panel{tr("The server couldn't be reached"), remote_error_text(*u), PanelAction::TryAgain,
                      tr("Try again")};
  return std::nullopt;
}

vfs::Panel server_failed_panel(const core::Location& here, const vfs::ListError& error) {
  if (error.kind != vfs::ListError::Unavailable && error.kind != vfs::ListError::Other)
    return vfs::failed_listing_panel(error);
  auto remembered = lookup_remote_error(here.text());
  if (auto trouble = remembered ? trouble_panel(*remembered) : std::nullopt) return *trouble;
  return vfs::Panel{tr("This folder couldn't be read"),
                    (error.message.empty() ? vfs::list_error_text(error) : error.message) + ".",
                    vfs::PanelAction::TryAgain, tr("Try again")};
}

// Files are read by fetching them; items are written, renamed and removed on the server.
constexpr vfs::PlaceWords kServerWords{
    .no_clipboard_title = ORV_N("Items on a server can't go on the clipboard"),
    .no_clipboard_detail = ORV_N("Use Copy to other (Ctrl+Shift+C), or drag them to the other display."),
    .no_drag_title = ORV_N("Items on a server can't be dragged out yet"),
    .no_drag_detail = ORV_N("Use Copy to other (Ctrl+Shift+C) or Move to other (Ctrl+Shift+M)."),
};

vfs::Place server_place() {
  vfs::Place p;
  p.kind = core::LocationKind::Server;
  p.abilities = vfs::abilities({vfs::Ability::Nested, vfs::Ability::Writable, vfs::Ability::Deletes});
  p.words = &kServerWords;
  p.list = &list_server_place;
  p.stat = &server_stat;
  p.read_into = &server_read_into;
  p.stamp = &server_stamp;
  p.write_from = &server_write_from;
  p.make_folder = &server_make_folder;
  p.rename = &server_rename;
  p.one_account = &one_account;
  p.remove = &server_remove;
  p.cancel_token = &server_cancel_token;
  p.keep_alive = &server_keep_alive;
  p.child = &server_child;
  p.failed_panel = &server_failed_panel;
  return p;
}

}  // namespace

void install_server_place() { vfs::install_place(server_place()); }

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
