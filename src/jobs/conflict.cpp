/*
 * Settles what a job does when a destination is already taken or an item fails. Both sides are
 * measured into a Conflict, which a standing answer resolves if it can; otherwise the user is
 * asked. The reply becomes a copy action for the caller to carry out, except that renaming the
 * existing item aside happens here. While a question is open the job's state is WaitingUser, and
 * it returns to Running only after a reply.
 */
#include "jobs/conflict.h"

#include <algorithm>

#include "core/path.h"
#include "core/unicode.h"
#include "jobs/item_steps.h"
#include "jobs/remote_items.h"
#include "jobs/runner.h"
#include "sys/files.h"

namespace orv::jobs {
namespace {

struct Side {
  uint64_t size = 0;
  int64_t modified = 0;
};

// Size and last-write time (a link's target's when it has one); zeros when unreadable.
Side side_of(std::string_view path) {
  auto fi = sys::file_info(path, /*follow_links=*/true);
  if (!fi) fi = sys::file_info(path, /*follow_links=*/false);
  if (!fi) return {};
  // Times before 1970 count as 0, the same as an unreadable side.
  Side s{fi->size, std::max<int64_t>(fi->modified_ms, 0)};
  if (is_real_folder(path)) s.size = count_items({std::string(path)}).second;
  return s;
}

}  // namespace

Conflict describe_conflict(std::string_view source, std::string_view destination) {
  Side src = side_of(source), dst = side_of(destination);
  return Conflict{std::string(source),
                  std::string(destination),
                  core::path_leaf_name(free_name_beside(destination)),
                  src.size,
                  dst.size,
                  src.modified,
                  dst.modified,
                  is_real_folder(source),
                  false};
}

// Nullopt means the answer doesn't settle this conflict, so ask_conflict puts the question: a
// typed name was unusable, or a standing SkipIdentical met items that differ. `in`, when given, is
// the open folder the existing item is renamed through.
std::optional<CopyAction> resolve_conflict_answer(ConflictChoice choice, const std::optional<std::string>& new_name,
                                                  const Conflict& conflict, bool from_standing_answer,
                                                  const sys::OpenFolder* in) {
  using namespace copy_action;
  switch (choice) {
    case ConflictChoice::Replace:
    case ConflictChoice::Resume: return Overwrite{};
    case ConflictChoice::KeepBoth: {
      // A typed name serves the one item it was typed for.
      std::string_view typed = new_name && !from_standing_answer ? core::trim_white(*new_name) : std::string_view();
      // A name of only white space is empty after trimming and gets a free name, as does every
      // item under a standing KeepBoth.
      if (typed.empty()) return NewName{free_name_beside(conflict.destination)};
      std::string folder = core::parent_path(conflict.destination).value_or("");
      // A name that would step out of the destination folder is no answer.
      if (!usable_listed_name(typed, core::Location::parse(folder))) return std::nullopt;
      return NewName{core::join_path(folder, typed)};
    }
    case ConflictChoice::RenameExisting: {
      std::string aside = free_name_beside(conflict.destination);
      // The rename is done now, so the destination path is free by the time NewName hands it back.
      // If it fails, the item is skipped rather than written over the existing one.
      if (in ? rename_in_folder(*in, conflict.destination, aside) : move_with_retry(conflict.destination, aside))
        return NewName{conflict.destination, std::move(aside)};
      return Skip{};
    }
    case ConflictChoice::KeepNewer:
      // Equal times skip, and so does a source whose time was unreadable, since that counts as 0.
      if (conflict.source_modified > conflict.destination_modified) return Overwrite{};
      return Skip{};
    case ConflictChoice::Skip: return Skip{};
    case ConflictChoice::SkipIdentical:
      // A direct answer skips this item without comparing; the comparison serves later items under
      // the standing answer.
      if (!from_standing_answer) return Skip{};
      // Identical: the same size, written in the same two-second step.
      if (conflict.source_size == conflict.destination_size &&
          conflict.source_modified / 2000 == conflict.destination_modified / 2000)
        return Skip{};
      // With equal sizes, times 4000 and 5999 both divide to 2 and match, while 6000 gives 3 and
      // brings the question.
      return std::nullopt;
    case ConflictChoice::Stop: return Stop{};
  }
  return Skip{};
}

CopyAction ask_conflict(JobContext& ctx, std::optional<StandingAnswer>& standing, std::string_view source,
                        std::string_view destination, const sys::OpenFolder* in) {
  return ask_conflict(ctx, standing, describe_conflict(source, destination), in);
}

CopyAction ask_conflict(JobContext& ctx, std::optional<StandingAnswer>& standing, const Conflict& conflict,
                        const sys::OpenFolder* in) {
  if (standing)
    if (auto action = resolve_conflict_answer(standing->choice, standing->new_name, conflict, true, in)) return *action;

  for (;;) {
    ctx.send(event::Conflict{ctx.id, conflict});
    ctx.set_state(JobState::WaitingUser);
    auto reply = wait_for_reply(*ctx.control, ctx.replies, /*want_conflict=*/true);
    if (!reply) return copy_action::Stop{};  // the row keeps waiting_user until the job's end state
    ctx.set_state(JobState::Running);
    const auto& answer = std::get<reply::Answer>(*reply);
    if (answer.apply_to_rest) standing = StandingAnswer{answer.choice, answer.new_name};
    // None only for a typed name that can't be one: the question comes again.
    if (auto action = resolve_conflict_answer(answer.choice, answer.new_name, conflict, false, in)) return *action;
  }
}

FailedItemAction ask_failed_item(JobContext& ctx, bool& skip_all, event::ItemFailed question) {
  // The flag is the caller's and outlives the call: once SkipAll sets it, later failures send no
  // question and leave the state alone.
  if (skip_all) return FailedItemAction::Skip;
  ctx.send(std::move(question));
  ctx.set_state(JobState::WaitingUser);
  auto answer = wait_for_failure_answer(*ctx.control, ctx.replies);
  if (!answer) return FailedItemAction::Stop;  // the row keeps waiting_user until the job's end state
  ctx.set_state(JobState::Running);
  switch (answer->choice) {
    case FailureChoice::SkipAll: skip_all = true; return FailedItemAction::Skip;
    case FailureChoice::Skip: return FailedItemAction::Skip;
    case FailureChoice::Retry: return FailedItemAction::Retry;
    case FailureChoice::Stop: break;
  }
  return FailedItemAction::Stop;
}

}  // namespace orv::jobs
