#include "jobs/remote_copy.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/conflict.h"
#include "jobs/remote_transfer.h"
#include "records/codec.h"
#include "remote/connectors.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "sys/split.h"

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
  Endpoint target;
};
}  // namespace action
using TransferAction = std::variant<action::Skip, action::Overwrite, action::Resume, action::Stop, action::CopyTo>;

struct RemoveFolder {
  Endpoint folder;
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

std::string text_of(const Endpoint& e) { return endpoint_text(e); }

std::string leaf_of(const Endpoint& e) { return endpoint_leaf_name(e); }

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

// One item: one server account and path, or one local path identity.
bool same_place(const Endpoint& a, const Endpoint& b) {
  const auto* ra = std::get_if<endpoint::Remote>(&a);
  const auto* rb = std::get_if<endpoint::Remote>(&b);
  if (ra && rb) return same_server(a, b) && plain_server_path(ra->target.path) == plain_server_path(rb->target.path);
  if (ra || rb) return false;
  return core::path_key(std::get<endpoint::Local>(a).path) == core::path_key(std::get<endpoint::Local>(b).path);
}

// The place is the folder itself or lies anywhere below it.
bool same_or_inside(const Endpoint& place, const Endpoint& folder) {
  const auto* rp = std::get_if<endpoint::Remote>(&place);
  const auto* rf = std::get_if<endpoint::Remote>(&folder);
  if (rp && rf) {
    if (!same_server(place, folder)) return false;
    std::string path = plain_server_path(rp->target.path);
    std::string below = plain_server_path(rf->target.path);
    if (path == below) return true;
    if (below.back() != '/') below += '/';
    return path.starts_with(below);
  }
  if (rp || rf) return false;
  return core::is_same_or_inside(std::get<endpoint::Local>(place).path, std::get<endpoint::Local>(folder).path);
}

bool is_folder(const Endpoint& place) {
  auto st = stat_endpoint(place);
  return st && st->present && st->is_dir;
}

std::string gone_text() { return translate("", "it isn't there any more"); }

std::string too_deep_text() {
  return fill_placeholders(translate("", "Its folders go more than {0} levels deep"),
                           {std::to_string(kMaxTransferDepth)});
}

std::pair<uint64_t, uint64_t> count_below(const Endpoint& place, const JobControl& control, int depth) {
  auto st = stat_endpoint(place);
  if (!st || !st->present) return {0, 0};
  if (!st->is_dir) return {1, st->size};
  if (depth >= kMaxTransferDepth) return {0, 0};
  auto entries = list_endpoint(place);
  if (!entries) return {0, 0};
  std::pair<uint64_t, uint64_t> sum{0, 0};
  for (const auto& e : *entries) {
    if (control.stopped()) break;
    if (!usable_listed_name(e.name, place)) continue;
    auto [files, bytes] = count_below(endpoint_join(place, e.name), control, depth + 1);
    sum.first += files;
    sum.second += bytes;
  }
  return sum;
}

// One job's planning, transfers and removals.
class RemoteJob {
 public:
  RemoteJob(JobContext& ctx, bool move) : ctx_(ctx), move_(move), action_(move ? "move" : "copy") {}

  PlanResult plan(const Endpoint& source, Endpoint target, int depth);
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
  // The downloads' local files named in the job's record before any is
  // written, so that the next start finds the partial files of a job cut off.
  void name_downloads();
  void transfer_all();
  void remove_folders();
  void note_error(std::string name, std::string text) { errors_.emplace_back(std::move(name), std::move(text)); }

  bool stopped() const { return ctx_.control->stopped(); }
  const std::vector<std::pair<std::string, std::string>>& errors() const { return errors_; }

 private:
  TransferAction ask(const Endpoint& source, const Endpoint& target, const EndpointStat& s, const EndpointStat& t);
  std::optional<TransferAction> resolve(ConflictChoice choice, const std::optional<std::string>& typed,
                                        const Conflict& c, const Endpoint& target, const EndpointStat& t,
                                        bool from_standing);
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
};

PlanResult RemoteJob::plan(const Endpoint& source, Endpoint target, int depth) {
  ctx_.control->set_current(leaf_of(source));
  auto src = stat_endpoint(source);
  if (!src) return plan::Error{src.error()};
  if (!src->present) return plan::Error{gone_text()};

  uint64_t offset = 0;
  bool replace = false;
  for (;;) {  // a name chosen to keep both is weighed again
    auto dst = stat_endpoint(target);
    if (!dst) return plan::Error{dst.error()};
    // The item itself (a free name whose look-up failed names it): copying
    // it over itself could only damage it, and a move would then remove it.
    if (dst->present && same_place(source, target)) {
      skipped_sources_.push_back(text_of(source));
      return plan::Skipped{};
    }
    if (!dst->present || (src->is_dir && dst->is_dir)) break;
    TransferAction a = ask(source, target, *src, *dst);
    if (std::holds_alternative<action::Stop>(a)) return plan::Stopped{};
    if (auto* to = std::get_if<action::CopyTo>(&a)) {
      if (!same_place(to->target, target)) {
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

  if (move_ && same_server(source, target)) {
    auto dst = stat_endpoint(target);
    if (!dst) return plan::Error{dst.error()};
    if (!dst->present) {
      if (auto moved = rename_endpoint(source, target); !moved) return plan::Error{moved.error()};
      ctx_.log("move", text_of(source), text_of(target), "ok");
      (void)ctx_.item_done(leaf_of(source), src->size);
      return plan::Planned{leaf_of(target)};
    }
  }

  if (!src->is_dir) {
    transfers_.push_back(TransferItem{source, target, offset, replace, src->size});
    transfer_item_.push_back(files_.size() - 1);
    ++files_.back();
    return plan::Planned{leaf_of(target)};
  }

  auto dst = stat_endpoint(target);
  if (!dst) return plan::Error{dst.error()};
  if (!dst->present)
    if (auto made = make_endpoint_folder(target); !made) return plan::Error{made.error()};
  if (depth >= kMaxTransferDepth) return plan::Error{too_deep_text()};
  auto entries = list_endpoint(source);
  if (!entries) return plan::Error{entries.error()};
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
    PlanResult r = plan(endpoint_join(source, e.name), endpoint_join(target, there), depth + 1);
    if (ends_planning(r)) return r;
  }
  if (move_) folders_.push_back(RemoveFolder{source});
  return plan::Planned{leaf_of(target)};
}

TransferAction RemoteJob::ask(const Endpoint& source, const Endpoint& target, const EndpointStat& s,
                              const EndpointStat& t) {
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
                                                 const Conflict& c, const Endpoint& target, const EndpointStat& t,
                                                 bool from_standing) {
  switch (choice) {
    case ConflictChoice::Replace: return action::Overwrite{};
    case ConflictChoice::KeepBoth: {
      std::string_view name = typed ? core::trim_white(*typed) : std::string_view();
      auto parent = endpoint_parent(target);
      if (from_standing || name.empty() || !parent)
        return action::CopyTo{free_target_location(target, c.source_is_folder)};
      if (!usable_listed_name(name, *parent)) return std::nullopt;
      return action::CopyTo{endpoint_join(*parent, name)};
    }
    case ConflictChoice::RenameExisting: {
      Endpoint aside = free_target_location(target, t.is_dir);
      if (!same_place(aside, target) && rename_endpoint(target, aside)) return action::Overwrite{};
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
  // A stopped job leaves the original where it is: the copy is made, nothing more is undone.
  if (move_ && stopped()) return;
  if (move_) {
    if (const auto* local = std::get_if<endpoint::Local>(&item.from)) {
      if (auto gone = shell::recycle_items(ctx_.owner_window, {local->path}); !gone) {
        fail(position, gone.error().message());
        return;
      }
    } else if (auto gone = remote::remote_remove_file(std::get<endpoint::Remote>(item.from).target); !gone) {
      fail(position, remote::remote_error_text(gone.error()));
      return;
    }
  }
  ++files_done_[transfer_item_[position]];
  (void)ctx_.item_done(leaf_of(item.from), 0);
}

void RemoteJob::name_downloads() {
  std::vector<UndoIntent> named;
  for (const auto& item : transfers_) {
    const auto* local = std::get_if<endpoint::Local>(&item.to);
    if (!local || item.offset > 0) continue;
    named.push_back({text_of(item.from), local->path, "download"});
  }
  ctx_.name_ahead(named);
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
    prefix += is_remote(step.folder) ? '/' : '\\';
    if (keeps(prefix)) {
      stayed.push_back(std::move(text));
      continue;
    }
    std::optional<std::string> failure;
    if (const auto* local = std::get_if<endpoint::Local>(&step.folder)) {
      if (auto gone = shell::recycle_items(ctx_.owner_window, {local->path}); !gone) failure = gone.error().message();
    } else if (auto gone = remote::remote_rmdir(std::get<endpoint::Remote>(step.folder).target); !gone) {
      // Only what this job moved out of it is gone: a folder that holds
      // anything else stays, and so do the folders above it.
      failure = remote::remote_error_text(gone.error());
    }
    if (failure) {
      note_error(leaf_of(step.folder), *failure);
      stayed.push_back(std::move(text));
    }
  }
}

}  // namespace

std::pair<uint64_t, uint64_t> count_location(const Endpoint& place, const JobControl& control) {
  return count_below(place, control, 0);
}

Endpoint free_target_location(const Endpoint& target, bool is_folder) {
  auto parent = endpoint_parent(target);
  if (!parent) return target;
  auto taken = [&](std::string_view name) -> sys::Result<bool> {
    auto st = stat_endpoint(endpoint_join(*parent, name));
    return st && st->present;
  };
  auto name = core::free_name(leaf_of(target), is_folder, taken);
  if (!name) return target;
  return endpoint_join(*parent, *name);
}

JobOutcome run_remote_transfer(JobContext& ctx, bool move, const std::vector<std::string>& sources,
                               const std::string& dest) {
  // Locations are kept and shown without passwords.
  std::vector<std::string> source_texts;
  for (const auto& s : sources) source_texts.push_back(without_password(s));
  const std::string dest_text = without_password(dest);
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

  auto destination = parse_endpoint(dest);
  if (!destination) return fail_early(destination.error());
  ctx.set_state(JobState::Counting);
  std::vector<Endpoint> places;
  for (const auto& s : sources) {
    auto place = parse_endpoint(s);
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
      Endpoint target = endpoint_join(*destination, name);
      // An item already in the destination: a move leaves it, a copy goes beside it.
      if (auto parent = endpoint_parent(place); parent && same_place(*parent, *destination)) {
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
  if (!job.stopped()) job.name_downloads();
  if (!job.stopped()) {
    job.transfer_all();
    if (move && !job.stopped()) job.remove_folders();
    ctx.send_progress();
  }

  // The texts of the end: "Copied 3 items", "Stopped after 3 items", each
  // built from the same templates as a local copy's, counting the chosen
  // items that went whole.
  const uint64_t done_items = job.items_done(planned_items);
  auto verb_and_items = [&](uint64_t n) {
    return fill_placeholders(move ? translate("", "Moved {0}{1}") : translate("", "Copied {0}{1}"),
                             {items_of(n), ""});
  };
  if (job.stopped()) {
    ctx.set_state(JobState::Aborted);
    return JobFailed{fill_placeholders(translate("", "Stopped after {0}{1}"), {items_of(planned), ""}),
                     std::move(refresh)};
  }
  if (!job.errors().empty()) {
    // Every item that failed is counted, the first few named.
    const std::string& message = job.errors().front().second;
    ctx.set_state(JobState::Failed, message);
    std::vector<std::string> names;
    for (const auto& [name, text] : job.errors()) names.push_back(name);
    std::string done = done_items > 0 ? " (" + verb_and_items(done_items) + ")" : "";
    return JobFailed{failed_items_text(move, names, names.size(), message, done), std::move(refresh)};
  }
  ctx.set_state(JobState::Done);
  return JobDone{verb_and_items(planned), std::move(refresh), std::move(select)};
}

}  // namespace orv::jobs
