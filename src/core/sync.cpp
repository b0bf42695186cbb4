#include "core/sync.h"

#include <algorithm>
#include <unordered_map>

#include "core/group.h"
#include "core/filter_text.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

using i18n::tr;

uint64_t abs_diff(int64_t a, int64_t b) {
  return a > b ? static_cast<uint64_t>(a) - static_cast<uint64_t>(b)
               : static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
}

bool times_equal(int64_t left, int64_t right, const SyncOptions& o) {
  const uint64_t tolerance = o.ignore_seconds ? 60'000 : 2'000;
  const uint64_t d = abs_diff(left, right);
  if (d < tolerance) return true;
  if (!o.ignore_hour) return false;
  const uint64_t hour = 3'600'000;
  return (d > hour ? d - hour : hour - d) < tolerance;
}

SyncSide side_of(const SyncItem& item) { return {item.size, item.modified, item.is_dir, item.mode}; }

bool modes_differ(const SyncItem& l, const SyncItem& r, const SyncSides& sides) {
  return sides.modes && l.mode != 0 && r.mode != 0 && l.mode != r.mode;
}

// Only the permission bits differ: carried left to right; both ways no side is newer.
void different_modes(SyncRow& row, const SyncOptions& o) {
  row.status = tr("different permissions");
  row.action = o.direction == SyncDirection::Both ? SyncAction::Conflict : SyncAction::CopyRight;
}

// True when the key lies inside one of the skipped folders ("folder\" prefixes).
bool is_skipped(std::string_view key, const TextSet& skipped) {
  if (skipped.empty()) return false;
  for (size_t pos = key.find('\\'); pos != std::string_view::npos; pos = key.find('\\', pos + 1)) {
    if (skipped.contains(key.substr(0, pos + 1))) return true;
  }
  return false;
}

void compare_files(SyncRow& row, const SyncItem& l, const SyncItem& r, const SyncOptions& o,
                   const SyncContentTest& content_test) {
  const bool times = times_equal(l.modified, r.modified, o);
  const bool sizes = l.size == r.size;
  bool same = false;
  switch (o.method) {
    case SyncMethod::SizeAndDate: same = sizes && times; break;
    case SyncMethod::Date: same = times; break;
    case SyncMethod::Size: same = sizes; break;
    case SyncMethod::Contents: same = sizes && content_test && content_test(sync_left_path(row), sync_right_path(row)); break;
  }
  if (same) {
    row.status = tr("the same");
    row.action = SyncAction::Nothing;
  } else if (times) {
    row.status = tr("same date, different contents");
    row.action = SyncAction::Conflict;
  } else if (l.modified > r.modified) {
    row.status = tr("newer on the left");
    row.action = SyncAction::CopyRight;
  } else {
    row.status = tr("newer on the right");
    row.action = o.direction == SyncDirection::Both ? SyncAction::CopyLeft : SyncAction::Conflict;
  }
}

// A folder on both sides whose own time or mode differs: the copy carries
// them to the other folder; its contents are rows of their own.
void compare_folders(SyncRow& row, const SyncItem& l, const SyncItem& r, const SyncOptions& o) {
  if (times_equal(l.modified, r.modified, o)) {
    different_modes(row, o);
  } else if (l.modified > r.modified) {
    row.status = tr("newer on the left");
    row.action = SyncAction::CopyRight;
  } else {
    row.status = tr("newer on the right");
    row.action = o.direction == SyncDirection::Both ? SyncAction::CopyLeft : SyncAction::CopyRight;
  }
}

// The path below the key's parent folder: the other side's name of that
// folder when it has one, else the item's own path.
std::string placed_in(std::string_view key, std::string_view own,
                      const std::unordered_map<std::string_view, std::string_view>& folders) {
  const size_t cut = key.rfind('\\');
  if (cut == std::string_view::npos) return std::string(own);
  auto it = folders.find(key.substr(0, cut));
  const size_t own_cut = own.rfind('\\');
  if (it == folders.end() || own_cut == std::string_view::npos) return std::string(own);
  return std::string(it->second) + std::string(own.substr(own_cut));
}

}  // namespace

std::string_view sync_left_path(const SyncRow& row) { return row.left_path.empty() ? row.path : row.left_path; }
std::string_view sync_right_path(const SyncRow& row) { return row.right_path.empty() ? row.path : row.right_path; }

std::vector<SyncRow> compare_for_sync(const std::vector<SyncItem>& left,
                                      const std::vector<SyncItem>& right,
                                      const SyncOptions& options,
                                      const SyncContentTest& content_test,
                                      const SyncSides& sides) {
  // Every item keyed by its path, lower-cased when a side folds letter case;
  // the keys live in one buffer.
  const bool fold = sides.left_folds_case || sides.right_folds_case;
  struct Keyed {
    size_t offset;
    uint32_t length;
    uint32_t index;  // into left, then right
  };
  std::string keys;
  size_t total = 0;
  for (const auto& i : left) total += i.relative_path.size();
  for (const auto& i : right) total += i.relative_path.size();
  keys.reserve(total + total / 8);
  std::vector<Keyed> all;
  all.reserve(left.size() + right.size());
  auto add = [&](const SyncItem& item) {
    size_t offset = keys.size();
    std::string_view p = item.relative_path;
    if (!fold) {
      keys += p;
    } else if (is_ascii(p)) {
      for (char c : p) keys += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    } else {
      keys += to_lower_full(p);
    }
    all.push_back({offset, static_cast<uint32_t>(keys.size() - offset), static_cast<uint32_t>(all.size())});
  };
  for (const auto& item : left) add(item);
  for (const auto& item : right) add(item);
  auto key_of = [&](const Keyed& k) { return std::string_view(keys).substr(k.offset, k.length); };

  // Natural order; equal keys together, in list order (left before right), so
  // the later item of a side with an equal key counts.
  std::sort(all.begin(), all.end(), [&](const Keyed& a, const Keyed& b) {
    std::string_view ka = key_of(a), kb = key_of(b);
    if (auto c = natural_cmp(ka, kb); c != 0) return c < 0;
    if (ka != kb) return ka < kb;
    return a.index < b.index;
  });
  const size_t left_count = left.size();

  std::vector<SyncRow> rows;
  rows.reserve(std::max(left.size(), right.size()));
  TextSet skipped;
  // Each side's own path of the folders by their keys (both live as long as the call).
  std::unordered_map<std::string_view, std::string_view> left_dirs, right_dirs;
  for (size_t g = 0; g < all.size();) {
    const std::string_view key = key_of(all[g]);
    const SyncItem* l = nullptr;
    const SyncItem* r = nullptr;
    size_t end = g;
    for (; end < all.size() && key_of(all[end]) == key; ++end) {
      const uint32_t i = all[end].index;
      if (i < left_count) l = &left[i];
      else r = &right[i - left_count];
    }
    g = end;
    if (is_skipped(key, skipped)) continue;
    if (l && l->is_dir) left_dirs[key] = l->relative_path;
    if (r && r->is_dir) right_dirs[key] = r->relative_path;
    SyncRow row;
    row.path = l ? l->relative_path : r->relative_path;
    if (l) row.left = side_of(*l);
    if (r) row.right = side_of(*r);
    // Each side's own name of the item, or of the folder that it goes into.
    std::string left_at = l ? l->relative_path : placed_in(key, r->relative_path, left_dirs);
    std::string right_at = r ? r->relative_path : placed_in(key, l->relative_path, right_dirs);
    if (left_at != row.path) row.left_path = std::move(left_at);
    if (right_at != row.path) row.right_path = std::move(right_at);
    if (l && r && l->is_dir && r->is_dir) {
      // The contents are compared by their own keys; the folder is a row
      // only when its own time or mode differs.
      if (times_equal(l->modified, r->modified, options) && !modes_differ(*l, *r, sides)) continue;
      compare_folders(row, *l, *r, options);
      rows.push_back(std::move(row));
      continue;
    }
    // A folder on one side only, or against a file, is one row: its contents are not listed.
    if ((l && l->is_dir) || (r && r->is_dir)) skipped.insert(std::string(key) + '\\');
    if (l && !r) {
      row.status = tr("only on the left");
      row.action = SyncAction::CopyRight;
    } else if (r && !l) {
      row.status = tr("only on the right");
      row.action = options.direction == SyncDirection::Both ? SyncAction::CopyLeft
                   : options.delete_orphans                 ? SyncAction::DeleteRight
                                                            : SyncAction::Nothing;
    } else if (l->is_dir != r->is_dir) {
      row.status = tr("a file on one side, a folder on the other");
      row.action = SyncAction::Conflict;
    } else {
      compare_files(row, *l, *r, options, content_test);
      if (row.action == SyncAction::Nothing && modes_differ(*l, *r, sides)) different_modes(row, options);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string_view sync_method_label(SyncMethod method) {
  switch (method) {
    case SyncMethod::SizeAndDate: return tr("Size and date");
    case SyncMethod::Date: return tr("Date only");
    case SyncMethod::Size: return tr("Size only");
    case SyncMethod::Contents: return tr("Contents (slow)");
  }
  return {};
}

}  // namespace orv::core
