// What the find thread hands to the index searches (the file-search tool and
// the system search index): the folders the index covers, the search's rules
// for leaving paths out, and the sink that collects matches and hands them to
// the UI in batches.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"

namespace orv::shell {

// The find thread's result state; used on the find thread only.
struct FindResultSink {
  std::vector<std::string> pending;  // matched paths not yet handed to the UI
  uint64_t count = 0;                // matches so far
  int64_t last_handover_ms = 0;
  // Posts a progress event that is not final with the matches and the count.
  std::function<void(std::vector<std::string> matches, uint64_t count)> post;
  // Monotonic milliseconds (injected by tests).
  std::function<int64_t()> clock;

  int64_t now() const;
  // Moves the pending matches into a progress event and notes the time.
  void hand_over();
  // hand_over() when more than 300 ms passed since the last one.
  void hand_over_when_due();
};

struct FindIndexContext {
  std::vector<std::string> folders;        // the folders of this search the index covers
  core::SkipPattern skip;
  std::vector<std::string> excluded_keys;  // path keys of folders left out
  // The search filter (path_matches_filter): reads the item and tests it.
  std::function<bool(std::string_view path)> matches_filter;
  FindResultSink* sink = nullptr;
};

// True when the path's key equals one of the keys or starts with one followed
// by a backslash.
bool path_within_any(std::string_view path, const std::vector<std::string>& keys);

// Adds each path that the skip pattern (relative to its root), the excluded
// folders and the filter let through to the sink, then hands over when due.
// The root of a path is the first folder that holds it (whole steps: C:\A
// is no root of C:\AB\c); a path under none has the empty root.
void filter_index_results(FindIndexContext& ctx, const std::vector<std::string>& paths);

}  // namespace orv::shell
