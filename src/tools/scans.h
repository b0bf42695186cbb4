// What the find, compare and duplicate searches share: a file's text for
// "Text inside" tests, the test of one path against a rule, the listing of
// one side of a folder comparison, a rule compiled against the clock, and
// the step that one ticked comparison row becomes in a synchronisation.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"
#include "core/rule_compile.h"
#include "core/rule_match.h"
#include "core/sync.h"
#include "jobs/spec.h"
#include "sys/expected.h"
#include "sys/fs_list.h"

namespace orv::tools {

// The whole file as text (UTF-16 little-endian after its byte-order mark,
// else UTF-8, bad sequences as U+FFFD); none for a file kept online only,
// one whose facts can't be read, one above 64 MiB, or a failed read.
std::optional<std::string> read_text_file(std::string_view path);
// The same into `text` (its storage kept for the next file); false for none.
bool read_text_file_into(std::string_view path, std::string& text);

// A property of the file for a rule's property line (its display text and
// number): the program's own details and custom fields as the columns show
// them, else the file's property store; none when no reader gives it, which
// a rule reads as blank.
std::optional<core::PropertyValue> read_rule_property(std::string_view path, uint8_t index);

// The rule engine's view of a listed item in `folder`.
core::RuleItem rule_item(const sys::FindData& listed, std::string_view folder);
// A plain folder: a folder that is no link or junction.
bool is_plain_folder(const sys::FindData& listed);
// Another kind of reparse point on a folder (a cloud placeholder): never
// entered, never listed by a comparison.
bool is_other_reparse_folder(const sys::FindData& listed);

// The item at the path read again and tested against the rule (text
// clauses read its text); false when its facts can't be read.
bool path_matches_filter(std::string_view path, const core::CompiledRule& rule);

// One side of a folder comparison: every item below the root with its path
// relative to the root. Names the skip pattern matches are left out; files
// (links and junctions count as files and are never entered) must pass the
// rule when it has clauses; folders are listed and entered only with
// `subfolders`. Folders that can't be read are passed over. Stops early when
// `stop` is set.
std::vector<core::SyncItem> walk_compare_side(std::string_view root, bool subfolders, const core::CompiledRule& rule,
                                              const core::SkipPattern& skip,
                                              const std::atomic<bool>* stop = nullptr);

// The rule compiled against the current time in this time zone, or the
// first failing clause's message.
sys::Expected<core::CompiledRule, std::string> compile_rule_now(const core::Rule& rule);

// The synchronisation step of one ticked row: a copy (a conflict goes from
// the newer side when both ways, else left to right) or a deletion, with what
// the comparison saw at the item it replaces or deletes; none for a row with
// nothing to do.
std::optional<jobs::SyncOp> sync_item_step(std::string_view left_root, std::string_view right_root,
                                           core::SyncDirection direction, const core::SyncRow& row);

}  // namespace orv::tools
