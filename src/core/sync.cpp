#include "core/sync.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/group.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

using i18n::tr;

struct Slot {
  std::string key;
  const SyncItem* left = nullptr;
  const SyncItem* right = nullptr;
};

std::string lower_key(std::string_view s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? to_lower_ascii(s) : to_lower_full(s);
}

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
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using PrefixSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

bool is_skipped(std::string_view key, const PrefixSet& skipped) {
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
  std::vector<Slot> slots;
  slots.reserve(left.size() + right.size());
  std::unordered_map<std::string, size_t> by_key;
  by_key.reserve(left.size() + right.size());
  auto add = [&](const SyncItem& item, bool is_left) {
    std::string key = lower_key(item.relative_path);
    auto [it, fresh] = by_key.try_emplace(std::move(key), slots.size());
    if (fresh) slots.push_back(Slot{it->first, nullptr, nullptr});
    Slot& slot = slots[it->second];
    (is_left ? slot.left : slot.right) = &item;  // a later item with an equal key counts
  };
  for (const auto& item : left) add(item, true);
  for (const auto& item : right) add(item, false);
  by_key.clear();

  std::sort(slots.begin(), slots.end(),
            [](const Slot& a, const Slot& b) { return natural_cmp(a.key, b.key) < 0; });

  std::vector<SyncRow> rows;
  PrefixSet skipped;
  for (const Slot& slot : slots) {
    if (is_skipped(slot.key, skipped)) continue;
    const SyncItem* l = slot.left;
    const SyncItem* r = slot.right;
    if (l && r && l->is_dir && r->is_dir) continue;  // contents compared by their own keys
    SyncRow row;
    row.path = l ? l->relative_path : r->relative_path;
    if (l) row.left = side_of(*l);
    if (r) row.right = side_of(*r);
    // A folder on one side only, or against a file, is one row: its contents are not listed.
    if ((l && l->is_dir) || (r && r->is_dir)) skipped.insert(slot.key + '\\');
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
