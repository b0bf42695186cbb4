#include "core/sync.h"

#include <algorithm>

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

SyncSide side_of(const SyncItem& item) { return {item.size, item.modified, item.is_dir}; }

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
    case SyncMethod::Contents: same = sizes && content_test && content_test(row.path); break;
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

}  // namespace

std::vector<SyncRow> compare_for_sync(const std::vector<SyncItem>& left,
                                      const std::vector<SyncItem>& right,
                                      const SyncOptions& options,
                                      const SyncContentTest& content_test) {
  // Every item keyed by its lower-cased path; the keys live in one buffer.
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
    if (is_ascii(p)) {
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
    if (l && r && l->is_dir && r->is_dir) continue;  // contents compared by their own keys
    SyncRow row;
    row.path = l ? l->relative_path : r->relative_path;
    if (l) row.left = side_of(*l);
    if (r) row.right = side_of(*r);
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
