// Conflict questions of copies and moves: the question sent to the UI when a
// file meets a file, the job's standing answer, and how an answer becomes
// what the copy engine does with the item.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "jobs/conflict_question.h"
#include "jobs/control.h"
#include "jobs/events.h"

namespace orv::sys {
class OpenFolder;
}  // namespace orv::sys

namespace orv::jobs {

struct JobContext;

// What the copy engine does with an item whose destination exists.
namespace copy_action {
struct Overwrite {};
struct NewName {  // copy to this path instead
  std::string path;
  // Where the item that was at `path` went when it was renamed out of the way.
  std::optional<std::string> aside;
};
struct Skip {};
struct Stop {};
}  // namespace copy_action
using CopyAction = std::variant<copy_action::Overwrite, copy_action::NewName, copy_action::Skip, copy_action::Stop>;

// What the copy engine does with an item that failed on its own (it can't
// be read, say), as the job's question answers.
enum class FailedItemAction : uint8_t { Skip, Retry, Stop };

// An answer kept for the rest of a job ("Do the same for the rest of this job").
struct StandingAnswer {
  ConflictChoice choice = ConflictChoice::Skip;
  std::optional<std::string> new_name;
};

// The action an answer gives for this conflict; none (ask the user) for a
// standing SkipIdentical whose items differ and for a typed KeepBoth name that
// would not stay in the destination folder. RenameExisting renames the
// existing item on the spot: by its name in `in`, the destination's folder
// held open, when given (never through a link put in its place), else by
// its path.
std::optional<CopyAction> resolve_conflict_answer(ConflictChoice choice, const std::optional<std::string>& new_name,
                                                  const Conflict& conflict, bool from_standing_answer,
                                                  const sys::OpenFolder* in = nullptr);

// Describes both items of a conflict (sizes, times, the name keeping both gives).
Conflict describe_conflict(std::string_view source, std::string_view destination);

// The conflict callback of a copy or move job: applies the standing answer
// when it decides, else asks the UI and waits (the row in waiting_user) for
// the answer. Stop when the job was stopped meanwhile. `in`: the
// destination's folder held open, as resolve_conflict_answer takes it.
CopyAction ask_conflict(JobContext& ctx, std::optional<StandingAnswer>& standing, std::string_view source,
                        std::string_view destination, const sys::OpenFolder* in = nullptr);
// The same for a conflict described by the caller (an item that has no path
// of its own on disk, such as an archive's member).
CopyAction ask_conflict(JobContext& ctx, std::optional<StandingAnswer>& standing, const Conflict& conflict,
                        const sys::OpenFolder* in = nullptr);

// The failure callback of a copy or move job: skips at once once the user
// said "Skip all" (`skip_all`), else asks the UI `question` (the row in
// waiting_user) and waits. Stop when the job was stopped meanwhile.
FailedItemAction ask_failed_item(JobContext& ctx, bool& skip_all, event::ItemFailed question);

}  // namespace orv::jobs
