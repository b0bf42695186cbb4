#include "shell/find_index.h"

#include <chrono>

#include "core/path.h"

namespace orv::shell {
namespace {
constexpr int64_t kHandOverEveryMs = 300;
}

int64_t FindResultSink::now() const {
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void FindResultSink::hand_over() {
  if (post) post(std::move(pending), count);
  pending = {};
  last_handover_ms = now();
}

void FindResultSink::hand_over_when_due() {
  if (now() - last_handover_ms > kHandOverEveryMs) hand_over();
}

bool path_within_any(std::string_view path, const std::vector<std::string>& keys) {
  std::string key = core::path_key(path);
  for (const auto& k : keys) {
    if (key == k) return true;
    if (key.size() > k.size() && key.starts_with(k) && key[k.size()] == '\\') return true;
  }
  return false;
}

namespace {

// The root of a found path: the first searched folder it lies in.
std::string root_among(const FindIndexContext& ctx, std::string_view path) {
  for (const auto& f : ctx.folders)
    if (core::is_same_or_inside(path, f)) return f;
  return std::string();
}

}  // namespace

void filter_index_results(FindIndexContext& ctx, const std::vector<std::string>& paths) {
  for (const auto& path : paths) {
    const std::string root = root_among(ctx, path);
    if (core::skip_pattern_matches_path(ctx.skip, root, path)) continue;
    if (path_within_any(path, ctx.excluded_keys)) continue;
    if (ctx.matches_filter && !ctx.matches_filter(path)) continue;
    ctx.sink->pending.push_back(path);
    ++ctx.sink->count;
  }
  ctx.sink->hand_over_when_due();
}

}  // namespace orv::shell
