// The Synchronize tool without its UI: the checks before a comparison, the
// comparison worker, and what the panel shows of a comparison (status line,
// rows, the step each ticked row becomes).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"
#include "core/format.h"
#include "core/rule_compile.h"
#include "core/rules.h"
#include "core/sync.h"
#include "jobs/spec.h"
#include "sys/expected.h"
#include "tools/places.h"

namespace orv::tools {

// What a comparison that passed its checks starts with.
struct SyncStart {
  std::string left, right;  // normalised folders
  core::CompiledRule rule;
  core::SkipPattern skip;
};

// The two typed folders, the filter and the skip text checked: "The left
// folder doesn't exist.", "The right folder doesn't exist.", "Pick two
// different folders.", "One folder is inside the other; pick two separate
// folders.", "The filter has a problem: {0}", or the skip pattern's message.
sys::Expected<SyncStart, std::string> check_sync_start(std::string_view left, std::string_view right,
                                                       const core::Rule& filter, std::string_view skip,
                                                       const Normalize& normalize);

struct SyncCompareRequest {
  std::string left, right;
  core::SyncOptions options;
  core::CompiledRule rule;
  core::SkipPattern skip;
  uint64_t window = 0;
  uint64_t run = 0;
};
struct SyncCompareResult {
  std::vector<core::SyncRow> rows;
  uint64_t window = 0;
  uint64_t run = 0;
};

// Lists both sides at once and compares them (contents byte by byte only
// with the contents method). A side that can't be read lists nothing.
SyncCompareResult sync_compare_worker(const SyncCompareRequest& request);

// "3 to copy right · 1 conflict to decide (tick to copy) · 10 the same"; an
// item on one side only is never counted as the same.
std::string sync_status_text(const std::vector<core::SyncRow>& rows);
// Ticked at first: every copy and deletion; never a conflict or a row with nothing to do.
std::vector<bool> initial_ticks(const std::vector<core::SyncRow>& rows);
// The rows the panel lists, by index: all, or all but the items that are the same on both sides.
std::vector<size_t> sync_view(const std::vector<core::SyncRow>& rows, bool hide_same);

// One row as the panel shows it.
struct SyncRowText {
  std::string name, left, right, reason;
  int action = 0;    // a ticked conflict shows the way it will go
  std::string mark;  // the symbol of that action; "=" only for the same item on both sides
  bool ticked = false;
  bool folder = false;
};
SyncRowText sync_row_text(const core::SyncRow& row, bool ticked, core::SyncDirection direction,
                          const core::LocalDateTime& today, const core::LocalDateTime& yesterday);

// The synchronisation of the ticked rows, in row order.
std::vector<jobs::SyncOp> sync_plan(std::string_view left, std::string_view right, core::SyncDirection direction,
                                    const std::vector<core::SyncRow>& rows, const std::vector<bool>& ticks);

std::string sync_direction_label(core::SyncDirection direction);
// "Filter: {0}" with the rule's description, or "Filter: none"; cut to 39
// characters and "…" when longer than 40.
std::string sync_filter_label(const core::Rule& rule);

}  // namespace orv::tools
