#include "jobs/remote_copy.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/conflict.h"
#include "jobs/item_steps.h"
#include "jobs/remote_transfer.h"
#include "records/codec.h"
#include "jobs/remote_items.h"
#include "jobs/volume_flusher.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/error.h"
#include "sys/fs_walk.h"
#include "sys/split.h"
#include "vfs/places.h"

namespace orv::jobs {

// The row's spec of a server copy or move.
struct SpecRemoteCopy {
  std::vector<std::string> sources;
  std::string dest;
  bool remote = true;
};

}  // namespace orv::jobs

namespace orv::records {
template <>
struct Record<jobs::SpecRemoteCopy> {
  static constexpr auto fields = std::tuple{field("sources", &jobs::SpecRemoteCopy::sources, Missing::Required),
                                            field("dest", &jobs::SpecRemoteCopy::dest, Missing::Required),
                                            field("remote", &jobs::SpecRemoteCopy::remote, Missing::Required)};
};
}  // namespace orv::records

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// What becomes of an item whose target exists.
namespace action {
struct Skip {};
struct Overwrite {};
struct Resume {
  uint64_t offset = 0;
};
struct Stop {};
struct CopyTo {
  core::Location target;
};
}  // namespace action
using TransferAction = std::variant<action::Skip, action::Overwrite, action::Resume, action::Stop, action::CopyTo>;

struct RemoveFolder {
  core::Location folder;
};

// The outcome of planning one item.
namespace plan {
struct Planned {
  std::string name;  // the target's name
};
struct Skipped {};
struct Stopped {};  // the job was stopped, or a question answered Stop
struct Error {
  std::string text;
};
}  // namespace plan
using PlanResult = std::variant<plan::Planned, plan::Skipped, plan::Stopped, plan::Error>;

bool ends_planning(const PlanResult& r) {
  return std::holds_alternative<plan::Stopped>(r) || std::holds_alternative<plan::Error>(r);
}

// A location as the job's texts and the file log give it: without any password.
std::string text_of(const core::Location& e) { return without_password(e.text()); }

std::string leaf_of(const core::Location& e) { return core::path_leaf_name(text_of(e)); }

const vfs::Place& place(const core::Location& e) { return vfs::place_of(e); }

// Failures of the places' operations as the job's texts give them.
std::string failure_text(const sys::Error& e) { return e.text.empty() ? sys::io_error_text(e) : e.text; }

// What is at a location: nothing (none), or an item.
sys::Result<std::optional<vfs::ItemFacts>> stat(const core::Location& e) {
  return place(e).stat(e);
}

core::Location child(const core::Location& folder, std::string_view name) { return place(folder).child(folder, name); }

std::optional<core::Location> parent_of(const core::Location& e) {
  auto up = place(e).parent(e);
  // Up from a folder of this PC's drives is a folder of the same place, never the computer above them.
  if (up && !vfs::same_place(*up, e)) return std::nullopt;
  return up;
}

// Keeps every item: a job takes what is there, hidden or not; what the place
// leaves out is a name it can't address.
class EveryItem final : public vfs::ListFilter {
 public:
  explicit EveryItem(std::vector<std::string>& left_out) : left_out_(left_out) {}
  bool keeps(const core::Entry&) override { return true; }
  void leave_out(std::string name) override { left_out_.push_back(std::move(name)); }

 private:
  std::vector<std::string>& left_out_;
};

// The items of a folder, through its place; the names it couldn't give as
// items go to `left_out`.
sys::Expected<std::vector<core::Entry>, std::string> list_items(const core::Location& folder,
                                                                std::vector<std::string>& left_out) {
  EveryItem every(left_out);
  vfs::PlaceListing listing = place(folder).list(vfs::ListRequest{folder, every});
  if (listing.error)
    return std::unexpected(listing.error->message.empty() ? vfs::list_error_text(*listing.error)
                                                          : listing.error->message);
  std::vector<core::Entry> out;
  out.reserve(listing.items.size());
  for (auto& item : listing.items) {
    core::Entry e = std::move(item.facts);
    if (e.is_dir) e.size = 0;
    e.modified = std::max<int64_t>(e.modified, 0);
    out.push_back(std::move(e));
  }
  return out;
}

// The item under a name of the same place.
sys::Expected<void, std::string> rename_item(const core::Location& from, const core::Location& to) {
  const vfs::Place& p = place(from);
  if (!vfs::same_place(from, to))
    return std::unexpected(std::string(i18n::translate_static("", "not on the same server")));
  if (auto moved = p.rename(from, to); !moved)
    return std::unexpected(vfs::is_not_here(moved.error()) ? std::string(i18n::translate_static("", "not on the same server"))
                                                           : failure_text(moved.error()));
  return {};
}

std::string items_of(uint64_t n) { return items_text(n); }

// A server path as the server reads it: empty and "." steps dropped, ".."
// taking back the step before it. "/a/./b", "/a//b" and "/x/../a/b" all name
// "/a/b", and a move must not take one of them for another item.
std::string plain_server_path(std::string_view path) {
  std::vector<std::string_view> steps;
  for (std::string_view step : sys::split(path, '/')) {
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
  }
  std::string out;
  for (auto step : steps) (out += '/') += step;
  return out.empty() ? "/" : out;
}

// One item: one place (one server account) and one path there, the path as
// the server reads it or by this PC's path identity.
bool same_item(const core::Location& a, const core::Location& b) {
  if (!vfs::same_place(a, b)) return false;
  if (a.server() && b.server()) return plain_server_path(a.server()->path) == plain_server_path(b.server()->path);
  return core::path_key(a.text()) == core::path_key(b.text());
}

// The item is the folder itself or lies anywhere below it.
bool same_or_inside(const core::Location& item, const core::Location& folder) {
  if (!vfs::same_place(item, folder)) return false;
  if (item.server() && folder.server()) {
    std::string path = plain_server_path(item.server()->path);
    std::string below = plain_server_path(folder.server()->path);
    if (path == below) return true;
    if (below.back() != '/') below += '/';
    return path.starts_with(below);
  }
  return core::is_same_or_inside(item.text(), folder.text());
}

bool is_folder(const core::Location& item) {
  auto st = stat(item);
  return st && *st && (*st)->is_dir;
}

std::string gone_text() { return translate("", "it isn't there any more"); }

std::string too_deep_text() {
  return fill_placeholders(translate("", "Its folders go more than {0} levels deep"),
                           {std::to_string(kMaxTransferDepth)});
}

std::pair<uint64_t, uint64_t> count_below(const core::Location& item, const JobControl& control, int depth) {
  auto st = stat(item);
  if (!st || !*st) return {0, 0};
  if (!(*st)->is_dir) return {1, (*st)->size};
  if (depth >= kMaxTransferDepth) return {0, 0};
  std::vector<std::string> left_out;
  auto entries = list_items(item, left_out);
  if (!entries) return {0, 0};
  std::pair<uint64_t, uint64_t> sum{0, 0};
  for (const auto& e : *entries) {
    if (control.stopped()) break;
    if (!usable_listed_name(e.name, item)) continue;
    auto [files, bytes] = count_below(child(item, e.name), control, depth + 1);
    sum.first += files;
    sum.second += bytes;
  }
  return sum;
}

// One job's planning, transfers and removals.
class RemoteJob {
 public:
  RemoteJob(JobContext& ctx, bool move) : ctx_(ctx), move_(move), action_(move ? "move" : "copy") {}

  PlanResult plan(const core::Location& source, core::Location target, int depth);
  // Planning of each chosen item starts here; its files are counted to it.
  void begin_item() {
    files_.push_back(0);
    files_done_.push_back(0);
  }
  // The chosen items that were planned and of which something was done: a
  // file that went, or a folder whose files (if any) went at least in part.
  uint64_t items_done(const std::vector<bool>& planned) const {
    uint64_t n = 0;
    for (size_t k = 0; k < planned.size() && k < files_.size(); ++k)
      if (planned[k] && (files_[k] == 0 || files_done_[k] > 0)) ++n;
    return n;
  }
  // The downloads' local files and the uploads' hidden names on the servers
  // named in the job's record before any is written, so that the next start
  // finds what a job cut off left half written.
  void name_ahead();
  void transfer_all();
  // A download's local folder is flushed beside the transfers and at their
  // end (see VolumeFlusher); a move's originals on the server go only once
  // their copies are on disk.
  void flush_into(VolumeFlusher* flusher) { flusher_ = flusher; }
  // A download's local destination folder, held open from the start: an
  // item at its top renamed out of the way goes by its name there.
  void hold_destination(const core::Location& dest) {
    if (!place(dest).can(vfs::Ability::SystemFiles)) return;
    if (auto open = sys::open_item_folder(dest.text()))
      held_dest_.emplace(dest, std::make_shared<const sys::OpenFolder>(std::move(*open)));
  }
  // The last flush, then the originals of a download moved: the refusal of
  // the flush, which leaves every original where it is.
  std::optional<std::string> finish_downloads();
  void remove_folders();
  void note_error(std::string name, std::string text) { errors_.emplace_back(std::move(name), std::move(text)); }

  bool stopped() const { return ctx_.control->stopped(); }
  const std::vector<std::pair<std::string, std::string>>& errors() const { return errors_; }
  // What the files that went couldn't keep, phrase by phrase ("" when they kept all).
  std::string not_kept() const;

 private:
  TransferAction ask(const core::Location& source, const core::Location& target, const vfs::ItemFacts& s,
                     const vfs::ItemFacts& t);
  std::optional<TransferAction> resolve(ConflictChoice choice, const std::optional<std::string>& typed,
                                        const Conflict& c, const core::Location& target, const vfs::ItemFacts& t,
                                        bool from_standing);
  // The item at the location taken away: on this PC into the Recycle Bin, elsewhere for good.
  std::optional<std::string> take_away(const core::Location& item, vfs::Removal what);
  void on_result(size_t position, const TransferResult& r);
  void fail(size_t position, const std::string& text) {
    const TransferItem& item = transfers_[position];
    failed_sources_.push_back(text_of(item.from));
    note_error(leaf_of(item.from), text);
  }

  JobContext& ctx_;
  bool move_;
  std::string action_;
  std::optional<StandingAnswer> standing_;
  std::vector<TransferItem> transfers_;
  std::vector<size_t> transfer_item_;  // per transfer: the chosen item it belongs to
  std::vector<uint64_t> files_;        // per chosen item: its transfers
  std::vector<uint64_t> files_done_;   // per chosen item: those that went
  std::vector<RemoveFolder> folders_;  // deepest first: each after everything inside it
  std::vector<std::string> skipped_sources_;
  std::vector<std::string> failed_sources_;
  std::vector<std::pair<std::string, std::string>> errors_;  // (name, message)
  // The files that went without their modification time, without their
  // permission bits, and those whose old file went before they took its name.
  std::vector<std::string> time_lost_, mode_lost_, removed_first_;
  VolumeFlusher* flusher_ = nullptr;
  std::vector<size_t> to_remove_;  // downloads moved whose originals wait for the flush
  // Shared with the downloads planned in them, which write their files there.
  std::optional<std::pair<core::Location, std::shared_ptr<const sys::OpenFolder>>> held_dest_;
  // The local folders below it that planning is in, each held open by its
  // name in the one above it, the deepest last: an item inside one renamed
  // out of the way goes by its name there.
  std::vector<std::pair<core::Location, std::shared_ptr<const sys::OpenFolder>>> held_in_;
  // The held folder at the location: the deepest entered, or the destination.
  std::shared_ptr<const sys::OpenFolder> held_folder_at(const core::Location& folder) const {
    if (!held_in_.empty()) return same_item(folder, held_in_.back().first) ? held_in_.back().second : nullptr;
    return held_dest_ && same_item(folder, held_dest_->first) ? held_dest_->second : nullptr;
  }
  const sys::OpenFolder* held_at(const core::Location& folder) const { return held_folder_at(folder).get(); }
};

PlanResult RemoteJob::plan(const core::Location& source, core::Location target, int depth) {
  ctx_.control->set_current(leaf_of(source));
  auto src_stat = stat(source);
  if (!src_stat) return plan::Error{failure_text(src_stat.error())};
  if (!*src_stat) return plan::Error{gone_text()};
  const vfs::ItemFacts* src = &**src_stat;

  uint64_t offset = 0;
  bool replace = false;
  for (;;) {  // a name chosen to keep both is weighed again
    auto dst = stat(target);
    if (!dst) return plan::Error{failure_text(dst.error())};
    // The item itself (a free name whose look-up failed names it): copying
    // it over itself could only damage it, and a move would then remove it.
    if (*dst && same_item(source, target)) {
      skipped_sources_.push_back(text_of(source));
      return plan::Skipped{};
    }
    if (!*dst || (src->is_dir && (*dst)->is_dir)) break;
    TransferAction a = ask(source, target, *src, **dst);
    if (std::holds_alternative<action::Stop>(a)) return plan::Stopped{};
    if (auto* to = std::get_if<action::CopyTo>(&a)) {
      if (!same_item(to->target, target)) {
        target = std::move(to->target);
        continue;
      }
      a = action::Skip{};  // keeping both under the existing item's own name
    }
    if (std::holds_alternative<action::Skip>(a)) {
      skipped_sources_.push_back(text_of(source));
      return plan::Skipped{};
    }
    if (auto* r = std::get_if<action::Resume>(&a)) offset = r->offset;
    replace = true;
    break;
  }

  // A move within one place (one server account) is the place's own rename.
  if (move_ && vfs::same_place(source, target) && place(source).can(vfs::Ability::Writable)) {
    auto dst = stat(target);
    if (!dst) return plan::Error{failure_text(dst.error())};
    if (!*dst) {
      if (auto moved = rename_item(source, target); !moved) return plan::Error{moved.error()};
      ctx_.log("move", text_of(source), text_of(target), "ok");
      (void)ctx_.item_done(leaf_of(source), src->size);
      return plan::Planned{leaf_of(target)};
    }
  }

  if (!src->is_dir) {
    TransferItem item{source, target, offset, replace, src->size};
    // Into a held local folder: written by its name there.
    if (const auto above = parent_of(target))
      if (auto held = held_folder_at(*above)) {
        item.held_folder = std::move(held);
        item.held_name = leaf_of(target);
      }
    transfers_.push_back(std::move(item));
    transfer_item_.push_back(files_.size() - 1);
    ++files_.back();
    return plan::Planned{leaf_of(target)};
  }

  auto dst = stat(target);
  if (!dst) return plan::Error{failure_text(dst.error())};
  if (!*dst) {
    if (auto made = place(target).make_folder(target); !made) return plan::Error{failure_text(made.error())};
  }
  if (depth >= kMaxTransferDepth) return plan::Error{too_deep_text()};
  // A local folder in a held one is held in turn while its items are
  // planned, never through a link put in its place.
  const auto above = parent_of(target);
  const size_t held_before = held_in_.size();
  if (const sys::OpenFolder* in = above ? held_at(*above) : nullptr) {
    auto open = sys::open_subfolder(*in, leaf_of(target));
    if (!open)
      return plan::Error{text_of(target) + ": " + (open.error().code == sys::ERROR_DIRECTORY
                                                       ? folder_replaced_writing_text()
                                                       : sys::io_error_text(open.error()))};
    held_in_.emplace_back(target, std::make_shared<const sys::OpenFolder>(std::move(*open)));
  }
  struct LetGo {
    std::vector<std::pair<core::Location, std::shared_ptr<const sys::OpenFolder>>>& held;
    size_t size;
    ~LetGo() {
      while (held.size() > size) held.pop_back();
    }
  } let_go{held_in_, held_before};
  std::vector<std::string> left_out;
  auto entries = list_items(source, left_out);
  if (!entries) return plan::Error{entries.error()};
  // Listed names are outside input: one that could lead anywhere but into
  // the folder fails the folder, which then is never removed.
  if (!left_out.empty()) {
    std::string text = unusable_name_text(left_out.front());
    ctx_.log(action_, text_of(source), text_of(target), "failed", text);
    return plan::Error{std::move(text)};
  }
  for (const auto& e : *entries) {
    if (stopped()) return plan::Stopped{};
    // Listed names are outside input: one that could lead anywhere but into
    // the folder fails the folder, which then is never removed.
    std::string there = name_between(e.name, source, target);
    if (!usable_listed_name(e.name, source) || !usable_listed_name(there, target)) {
      std::string text = unusable_name_text(e.name);
      ctx_.log(action_, text_of(source), text_of(target), "failed", text);
      return plan::Error{std::move(text)};
    }
    PlanResult r = plan(child(source, e.name), child(target, there), depth + 1);
    if (ends_planning(r)) return r;
  }
  if (move_) folders_.push_back(RemoveFolder{source});
  return plan::Planned{leaf_of(target)};
}

TransferAction RemoteJob::ask(const core::Location& source, const core::Location& target, const vfs::ItemFacts& s,
                              const vfs::ItemFacts& t) {
  Conflict c{text_of(source),
             text_of(target),
             leaf_of(free_target_location(target, s.is_dir)),
             s.size,
             t.size,
             s.modified,
             t.modified,
             s.is_dir,
             t.size > 0 && !s.is_dir && t.size < s.size};
  if (standing_)
    if (auto a = resolve(standing_->choice, std::nullopt, c, target, t, true)) return std::move(*a);
  for (;;) {
    ctx_.send(event::Conflict{ctx_.id, c});
    ctx_.set_state(JobState::WaitingUser);
    auto reply = wait_for_reply(*ctx_.control, ctx_.replies, /*want_conflict=*/true);
    if (!reply) return action::Stop{};
    ctx_.set_state(JobState::Running);
    const auto& answer = std::get<reply::Answer>(*reply);
    if (answer.apply_to_rest) standing_ = StandingAnswer{answer.choice, answer.new_name};
    // None only for a typed name that can't be one: the question comes again.
    if (auto a = resolve(answer.choice, answer.new_name, c, target, t, false)) return std::move(*a);
  }
}

std::optional<TransferAction> RemoteJob::resolve(ConflictChoice choice, const std::optional<std::string>& typed,
                                                 const Conflict& c, const core::Location& target,
                                                 const vfs::ItemFacts& t, bool from_standing) {
  switch (choice) {
    case ConflictChoice::Replace: return action::Overwrite{};
    case ConflictChoice::KeepBoth: {
      std::string_view name = typed ? core::trim_white(*typed) : std::string_view();
      auto parent = parent_of(target);
      if (from_standing || name.empty() || !parent)
        return action::CopyTo{free_target_location(target, c.source_is_folder)};
      if (!usable_listed_name(name, *parent)) return std::nullopt;
      return action::CopyTo{child(*parent, name)};
    }
    case ConflictChoice::RenameExisting: {
      core::Location aside = free_target_location(target, t.is_dir);
      if (same_item(aside, target)) return action::Skip{};
      // In a download's destination: by its name in the folder held since
      // the start, or in the folder below it held while it is planned.
      // Should an item still be at the path (the folder was put elsewhere,
      // another in its place), that one is asked about.
      const auto parent = parent_of(target);
      if (const sys::OpenFolder* in = parent ? held_at(*parent) : nullptr) {
        if (!rename_in_folder(*in, target.text(), aside.text())) return action::Skip{};
        if (auto now = stat(target); !now || *now) return std::nullopt;
        return action::Overwrite{};
      }
      if (rename_item(target, aside)) return action::Overwrite{};
      return action::Skip{};
    }
    case ConflictChoice::KeepNewer:
      if (c.destination_modified < c.source_modified) return action::Overwrite{};
      return action::Skip{};
    case ConflictChoice::Skip: return action::Skip{};
    case ConflictChoice::SkipIdentical:
      if (!from_standing) return action::Skip{};
      if (c.source_size == c.destination_size && c.source_modified / 2000 == c.destination_modified / 2000)
        return action::Skip{};
      return std::nullopt;
    case ConflictChoice::Resume:
      if (c.can_resume) return action::Resume{c.destination_size};
      return action::Overwrite{};
    case ConflictChoice::Stop: return action::Stop{};
  }
  return action::Skip{};
}

void RemoteJob::on_result(size_t position, const TransferResult& r) {
  const TransferItem& item = transfers_[position];
  if (!r.ok) {
    // A stop ends transfers on purpose: no failure of the file.
    if (!stopped()) ctx_.log(action_, text_of(item.from), text_of(item.to), "failed", r.text);
    fail(position, r.text);
    return;
  }
  ctx_.log(action_, text_of(item.from), text_of(item.to), "ok");
  if (r.time_lost) time_lost_.push_back(leaf_of(item.to));
  if (r.mode_lost) mode_lost_.push_back(leaf_of(item.to));
  if (r.old_removed_first) removed_first_.push_back(leaf_of(item.to));
  // A stopped job leaves the original where it is: the copy is made, nothing more is undone.
  if (move_ && stopped()) return;
  if (move_ && flusher_) {
    to_remove_.push_back(position);
    (void)ctx_.item_done(leaf_of(item.from), 0);
    return;
  }
  if (move_)
    if (auto failure = take_away(item.from, vfs::Removal::File)) {
      fail(position, *failure);
      return;
    }
  ++files_done_[transfer_item_[position]];
  (void)ctx_.item_done(leaf_of(item.from), 0);
}

std::optional<std::string> RemoteJob::take_away(const core::Location& item, vfs::Removal what) {
  const vfs::Place& p = place(item);
  if (p.can(vfs::Ability::Nearby)) {
    if (auto gone = shell::recycle_items(ctx_.owner_window, {item.text()}); !gone) return gone.error().message();
    return std::nullopt;
  }
  if (auto gone = p.remove(item, what, {}); !gone) return failure_text(gone.error());
  return std::nullopt;
}

void RemoteJob::name_ahead() {
  std::vector<UndoIntent> named;
  for (auto& item : transfers_) {
    if (item.offset > 0) continue;  // a continued file is written where it is
    // The files written where they are (on this PC) leave partial files behind when cut off.
    if (place(item.to).can(vfs::Ability::SystemFiles)) {
      named.push_back({text_of(item.from), item.to.text(), "download"});
      continue;
    }
    // An upload leaves its hidden file beside its target on the server.
    auto folder = parent_of(item.to);
    if (!folder || !item.to.server()) continue;
    item.temp_name = remote::upload_temp_name(leaf_of(item.to));
    named.push_back({text_of(child(*folder, item.temp_name)), text_of(item.to), "upload"});
  }
  // These names only lead the next start to the partial files of a job cut
  // off (a server transfer keeps no undo), and a server's name the record
  // can't hold (not UTF-8) is transferred all the same: a refusal goes by.
  (void)ctx_.name_ahead(named);
}

std::string RemoteJob::not_kept() const {
  std::vector<std::string> phrases;
  // One file is named; more are counted.
  auto say = [&](const std::vector<std::string>& names, const std::string& one, const std::string& many) {
    if (names.empty()) return;
    phrases.push_back(fill_placeholders(names.size() == 1 ? one : many, {names.front()}, int64_t(names.size())));
  };
  auto n_of = [](const std::vector<std::string>& names) { return int64_t(names.size()); };
  say(time_lost_, translate("", "{0} couldn't keep its modification time there"),
      i18n::translate_plural("", "{n} file couldn't keep its modification time there",
                             "{n} files couldn't keep their modification times there", n_of(time_lost_)));
  say(mode_lost_, translate("", "{0} couldn't keep its permissions there"),
      i18n::translate_plural("", "{n} file couldn't keep its permissions there",
                             "{n} files couldn't keep their permissions there", n_of(mode_lost_)));
  say(removed_first_,
      translate("", "the server can't replace a file in one step: the old {0} was removed once the new one was whole"),
      i18n::translate_plural("",
                             "the server can't replace a file in one step: {n} old file was removed once the new one "
                             "was whole",
                             "the server can't replace a file in one step: {n} old files were removed once the new "
                             "ones were whole",
                             n_of(removed_first_)));
  std::string text;
  for (size_t i = 0; i < phrases.size(); ++i) text += (i ? "; " : "") + phrases[i];
  return text;
}

void RemoteJob::transfer_all() {
  if (transfers_.empty()) return;
  const uint32_t limit = transfer_limit();
  auto is_stopped = [this] { return stopped(); };
  auto transfer = [this](const TransferItem& item) { return transfer_file(*ctx_.control, item); };
  auto tick = [this] { ctx_.send_progress(); };

  // First pass: with room for several connections, what a server refused
  // (too many connections, a sign-in it wants) before any byte moved waits
  // for a pass of its own; a transfer that moved bytes is never repeated.
  std::vector<size_t> again;
  auto first = [&](size_t position, const TransferResult& r) {
    if (!r.ok && limit >= 2 && r.kind == TransferFailure::Refused) {
      again.push_back(position);
      return;
    }
    on_result(position, r);
  };
  std::vector<size_t> untaken = run_transfers(transfers_, limit, is_stopped, transfer, first, tick);
  if (limit < 2 || stopped()) return;

  again.insert(again.end(), untaken.begin(), untaken.end());
  std::sort(again.begin(), again.end());
  std::vector<TransferItem> retry;
  for (size_t p : again) retry.push_back(transfers_[p]);
  auto final_result = [&](size_t position, const TransferResult& r) { on_result(again[position], r); };
  (void)run_transfers(retry, 1, is_stopped, transfer, final_result, tick);
}

std::optional<std::string> RemoteJob::finish_downloads() {
  std::optional<std::string> refused = finish_flush(flusher_);
  if (refused) {
    for (size_t position : to_remove_) failed_sources_.push_back(text_of(transfers_[position].from));
    return refused;
  }
  for (size_t position : to_remove_) {
    if (stopped()) break;
    if (auto failure = take_away(transfers_[position].from, vfs::Removal::File)) {
      fail(position, *failure);
      continue;
    }
    ++files_done_[transfer_item_[position]];
  }
  return std::nullopt;
}

void RemoteJob::remove_folders() {
  std::vector<std::string> stayed;  // folders that keep something
  auto keeps = [&](const std::string& prefix) {
    auto under = [&](const std::string& s) { return s.starts_with(prefix); };
    return std::any_of(failed_sources_.begin(), failed_sources_.end(), under) ||
           std::any_of(skipped_sources_.begin(), skipped_sources_.end(), under) ||
           std::any_of(stayed.begin(), stayed.end(), under);
  };
  for (const auto& step : folders_) {
    if (stopped()) return;
    std::string text = text_of(step.folder);
    std::string prefix = text;
    while (!prefix.empty() && (prefix.back() == '\\' || prefix.back() == '/')) prefix.pop_back();
    prefix += step.folder.server() ? '/' : '\\';
    if (keeps(prefix)) {
      stayed.push_back(std::move(text));
      continue;
    }
    // Only what this job moved out of it is gone: a folder on a server that
    // holds anything else stays, and so do the folders above it.
    if (auto failure = take_away(step.folder, vfs::Removal::EmptyFolder)) {
      note_error(leaf_of(step.folder), *failure);
      stayed.push_back(std::move(text));
    }
  }
}

}  // namespace

std::pair<uint64_t, uint64_t> count_location(const core::Location& item, const JobControl& control) {
  return count_below(item, control, 0);
}

std::vector<std::string> remove_server_leftovers(const std::vector<std::string>& locations) {
  std::vector<std::string> kept;
  for (const auto& text : locations) {
    const core::Location item = core::Location::parse(text);
    // Read from the store: only an upload's hidden name on a server is taken away.
    if (!item.server() || !partial_leaf_once(leaf_of(item))) continue;
    const vfs::Place& p = place(item);
    // One that is gone already is done with; any other refusal (the server
    // out of reach, no password yet) leaves it to be tried again.
    if (auto done = p.remove(item, vfs::Removal::File, {}); !done && done.error().code != sys::ERROR_FILE_NOT_FOUND &&
                                                             done.error().code != sys::ERROR_PATH_NOT_FOUND &&
                                                             !vfs::is_not_here(done.error()))
      kept.push_back(text);
  }
  return kept;
}

core::Location free_target_location(const core::Location& target, bool is_folder) {
  auto parent = parent_of(target);
  if (!parent) return target;
  auto taken = [&](std::string_view name) -> sys::Result<bool> {
    auto st = stat(child(*parent, name));
    return st && *st;
  };
  auto name = core::free_name(leaf_of(target), is_folder, taken);
  if (!name) return target;
  return child(*parent, *name);
}

sys::Expected<core::Location, std::string> transfer_location(const core::Location& here) {
  // Paths of this PC stay paths (an archive's name is a file here), so the
  // disk isn't asked which of them run into archives.
  const std::string_view text = here.text();
  if (vfs::place_of(here).can(vfs::Ability::Nearby)) return here;
  // A server's address in the form the job's texts give it: without a
  // password (the account's is looked up by its server), the scheme's port left out.
  if (here.server()) return core::Location::parse(remote::remote_target_url(remote::target_of(*here.server())));
  return std::unexpected(
      fill_placeholders(translate("", "{0} isn't a server's address"), {without_password(text)}));
}

JobOutcome run_remote_transfer(JobContext& ctx, bool move, const std::vector<core::Location>& sources,
                               const core::Location& dest) {
  // Locations are kept and shown without passwords.
  std::vector<std::string> source_texts;
  for (const auto& s : sources) source_texts.push_back(without_password(s.text()));
  const std::string dest_text = without_password(dest.text());
  ctx.insert_row(move ? JobKind::Move : JobKind::Copy, records::to_json(SpecRemoteCopy{source_texts, dest_text}));

  // The destination, then for a move each source's folder, each one once.
  std::vector<std::string> refresh{dest_text};
  if (move)
    for (const auto& s : source_texts) {
      auto p = core::parent_path(s);
      auto listed = [&](const std::string& r) { return core::path_key(r) == core::path_key(*p); };
      if (p && std::none_of(refresh.begin(), refresh.end(), listed)) refresh.push_back(std::move(*p));
    }
  auto fail_early = [&](std::string text) -> JobOutcome {
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), refresh};
  };

  auto destination = transfer_location(dest);
  if (!destination) return fail_early(destination.error());
  ctx.set_state(JobState::Counting);
  std::vector<core::Location> places;
  for (const auto& s : sources) {
    auto place = transfer_location(s);
    if (!place) return fail_early(place.error());
    places.push_back(std::move(*place));
  }

  // A folder can't go into itself: its copy would grow as it is walked.
  for (const auto& place : places) {
    if (!same_or_inside(*destination, place) || !is_folder(place)) continue;
    return fail_early(fill_placeholders(move ? translate("", "Can't move a folder into itself: {0}")
                                             : translate("", "Can't copy a folder into itself: {0}"),
                                        {leaf_of(place)}));
  }

  uint64_t files = 0, bytes = 0;
  for (const auto& place : places) {
    auto [f, b] = count_location(place, *ctx.control);
    files += f;
    bytes += b;
  }
  ctx.set_totals(files, bytes, JobState::Running);
  ctx.send_progress();

  RemoteJob job(ctx, move);
  job.hold_destination(*destination);
  uint64_t planned = 0;
  std::vector<bool> planned_items;  // per chosen item met in the loop
  std::vector<std::string> select;
  {
    ProgressTicker ticker(ctx);  // planning a large tree takes its time too
    for (const auto& place : places) {
      if (job.stopped()) break;
      std::string name = name_between(leaf_of(place), place, *destination);
      if (!usable_listed_name(name, *destination)) {
        job.note_error(name, unusable_name_text(name));
        continue;
      }
      core::Location target = child(*destination, name);
      // An item already in the destination: a move leaves it, a copy goes beside it.
      if (auto parent = parent_of(place); parent && same_item(*parent, *destination)) {
        if (move) continue;
        target = free_target_location(target, is_folder(place));
      }
      job.begin_item();
      planned_items.push_back(false);
      PlanResult r = job.plan(place, target, 0);
      if (auto* p = std::get_if<plan::Planned>(&r)) {
        ++planned;
        planned_items.back() = true;
        select.push_back(std::move(p->name));
      } else if (std::holds_alternative<plan::Stopped>(r)) {
        break;
      } else if (auto* e = std::get_if<plan::Error>(&r)) {
        job.note_error(std::move(name), std::move(e->text));
      }
    }
  }

  // The job's record, pending while it runs, names its downloads; it goes
  // at the end (a server transfer leaves nothing to undo).
  struct DropRecord {
    const JobContext& ctx;
    ~DropRecord() { ctx.drop_record(); }
  } drop_record{ctx};
  if (!job.stopped()) job.name_ahead();
  // Held before anything is written there (see VolumeFlusher).
  std::unique_ptr<VolumeFlusher> flusher;
  if (place(*destination).can(vfs::Ability::SystemFiles)) flusher = hold_to_flush(destination->text(), *ctx.control);
  job.flush_into(flusher.get());
  std::optional<std::string> refused;
  if (!job.stopped()) {
    job.transfer_all();
    refused = job.finish_downloads();
    if (move && !job.stopped() && !refused) job.remove_folders();
    ctx.send_progress();
  }

  // The texts of the end: "Copied 3 items", "Stopped after 3 items", each
  // built from the same templates as a local copy's, counting the chosen
  // items that went whole.
  const uint64_t done_items = job.items_done(planned_items);
  // What a server couldn't keep of the files that went is said in any case.
  const std::string not_kept = job.not_kept();
  if (!not_kept.empty()) ctx.warning = true;
  const std::string kept = not_kept.empty() ? "" : " (" + not_kept + ")";
  auto verb_and_items = [&](uint64_t n, std::string_view after) {
    return fill_placeholders(move ? translate("", "Moved {0}{1}") : translate("", "Copied {0}{1}"),
                             {items_of(n), std::string(after)});
  };
  if (job.stopped()) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}{1}"), {items_of(planned), kept}),
                     std::move(refresh)};
  }
  if (refused && job.errors().empty()) {
    // What went is there; the disk refused to keep it (a move's originals stay).
    std::string text = *refused;
    if (!move && done_items > 0) text = verb_and_items(done_items, kept) + ". " + text;
    ctx.set_state(JobState::Failed, text);
    return JobFailed{std::move(text), std::move(refresh)};
  }
  if (!job.errors().empty()) {
    // Every item that failed is counted, the first few named.
    const std::string& message = job.errors().front().second;
    ctx.set_state(JobState::Failed, message);
    std::vector<std::string> names;
    for (const auto& [name, text] : job.errors()) names.push_back(name);
    std::string done =
        done_items > 0 ? " (" + verb_and_items(done_items, not_kept.empty() ? "" : "; " + not_kept) + ")" : "";
    return JobFailed{failed_items_text(move, names, names.size(), message, done), std::move(refresh)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{verb_and_items(planned, kept), std::move(refresh), std::move(select)};
}

}  // namespace orv::jobs
