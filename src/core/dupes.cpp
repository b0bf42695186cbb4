/*
 * Finds sets of files that count as duplicates and picks the members to mark. One pass buckets the
 * files by name, size or both; for a match on contents, the size buckets are then split by the
 * caller's content key and last by its full comparison, so the costlier calls see only files that
 * could still match. The sets are sorted before they are returned, and marking relies on that
 * order. Sets hold indexes into the file list, so the later calls must get the same list,
 * unchanged.
 */
#include "core/dupes.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/filter_text.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

// The half a match doesn't use stays constant (empty text or 0), so it never separates two files.
struct GroupKey {
  std::string text;
  uint64_t number = 0;
  bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
  size_t operator()(const GroupKey& k) const {
    return std::hash<std::string>{}(k.text) ^ (std::hash<uint64_t>{}(k.number) * 0x9E3779B97F4A7C15ULL);
  }
};

struct IdentityHash {
  size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
    return std::hash<uint64_t>{}(k.first * 0x9E3779B97F4A7C15ULL ^ k.second);
  }
};

// Groups of candidates with equal keys, each in list order; groups of one dropped.
std::vector<std::vector<size_t>> key_groups(const std::vector<DupeFile>& files, DupeMatch match) {
  std::unordered_set<std::pair<uint64_t, uint64_t>, IdentityHash> identities;
  std::unordered_map<GroupKey, size_t, GroupKeyHash> index;
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < files.size(); ++i) {
    const DupeFile& f = files[i];
    // A second entry with the same device and inode is the same file under another path, not a
    // copy, so only the first is kept. Entries with both numbers 0 skip this test, or they would
    // all pass for one file.
    if ((f.device != 0 || f.inode != 0) && !identities.emplace(f.device, f.inode).second) continue;
    GroupKey key;
    switch (match) {
      case DupeMatch::Name: key = {to_lower_full(f.name), 0}; break;
      case DupeMatch::NameAndSize: key = {to_lower_full(f.name), f.size}; break;
      case DupeMatch::Size:
      case DupeMatch::Contents:
        // Empty files are left out when matching by size or contents; the two name matches still
        // group them.
        if (f.size == 0) continue;
        key = {std::string(), f.size};
        break;
    }
    // groups.size() is the position a new group will get, so the group must be appended at once
    // when the key is fresh.
    auto [it, fresh] = index.try_emplace(std::move(key), groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  // This shifts the positions stored in index, so it has to come after the last lookup.
  std::erase_if(groups, [](const auto& g) { return g.size() < 2; });
  return groups;
}

// Splits a group of one size by content key, then by full comparison.
void refine_by_contents(const std::vector<DupeFile>& files, const std::vector<size_t>& group,
                        const DupeContentKey& content_key, const DupeSameContents& same_contents,
                        DupeSets& out) {
  std::unordered_map<uint64_t, size_t> index;
  std::vector<std::vector<size_t>> subgroups;
  for (size_t i : group) {
    // A file without a content key drops out, and without a key function none is left to report.
    auto key = content_key ? content_key(files[i]) : std::nullopt;
    if (!key) continue;
    auto [it, fresh] = index.try_emplace(*key, subgroups.size());
    if (fresh) subgroups.emplace_back();
    subgroups[it->second].push_back(i);
  }
  for (const auto& sub : subgroups) {
    if (sub.size() < 2) continue;
    std::vector<std::vector<size_t>> clusters;
    for (size_t i : sub) {
      // Each file is compared only with the first member of each cluster, which relies on equality
      // being transitive. With a, b, c where a equals c, b starts its own cluster and c joins a.
      // Without a comparison function every file stays alone: an equal key is not taken as proof.
      auto home = std::find_if(clusters.begin(), clusters.end(), [&](const std::vector<size_t>& c) {
        return same_contents && same_contents(files[c.front()], files[i]);
      });
      if (home != clusters.end()) home->push_back(i);
      else clusters.push_back({i});
    }
    for (auto& c : clusters)
      if (c.size() >= 2) out.push_back(std::move(c));
  }
}

}  // namespace

DupeSets find_duplicates(const std::vector<DupeFile>& files, DupeMatch match,
                         const DupeContentKey& content_key, const DupeSameContents& same_contents) {
  DupeSets sets;
  for (auto& group : key_groups(files, match)) {
    if (match == DupeMatch::Contents) refine_by_contents(files, group, content_key, same_contents, sets);
    else sets.push_back(std::move(group));
  }

  // Members by lower-cased path; sets by first member's size (largest first), then its path.
  std::unordered_map<size_t, std::string> lowered;
  // Lowers each path once, however often the sorts ask. The comparisons hold two of these
  // references at once, which works because unordered_map keeps references valid when it grows.
  auto lower_path = [&](size_t i) -> const std::string& {
    auto [it, fresh] = lowered.try_emplace(i);
    if (fresh) it->second = to_lower_full(files[i].path);
    return it->second;
  };
  for (auto& set : sets) {
    // Members are sorted first because the order of the sets depends on each set's first member.
    std::stable_sort(set.begin(), set.end(), [&](size_t a, size_t b) { return lower_path(a) < lower_path(b); });
  }
  std::stable_sort(sets.begin(), sets.end(), [&](const auto& a, const auto& b) {
    uint64_t sa = files[a.front()].size, sb = files[b.front()].size;
    if (sa != sb) return sa > sb;
    return lower_path(a.front()) < lower_path(b.front());
  });
  return sets;
}

std::vector<size_t> mark_duplicates(const std::vector<DupeFile>& files, const DupeSets& sets,
                                    KeepRule rule) {
  std::vector<size_t> marked;
  for (const auto& set : sets) {
    if (set.empty()) continue;
    size_t keep = 0;
    for (size_t k = 1; k < set.size(); ++k) {
      const DupeFile& cand = files[set[k]];
      const DupeFile& best = files[set[keep]];
      switch (rule) {
        case KeepRule::Newest:
          // On equal times `>=` moves on to the later member, while the `<` of Oldest stays with
          // the earlier one: times 5, 9, 9 keep the third, and 3, 3, 7 the first.
          if (cand.modified >= best.modified) keep = k;
          break;
        case KeepRule::Oldest:
          if (cand.modified < best.modified) keep = k;
          break;
        // In sets from find_duplicates this is the member whose lower-cased path sorts first, not
        // the first in the file list.
        case KeepRule::First: break;
        case KeepRule::ShortestPath:
          if (utf8_length(cand.path) < utf8_length(best.path)) keep = k;
          break;
      }
    }
    for (size_t k = 0; k < set.size(); ++k)
      if (k != keep) marked.push_back(set[k]);
  }
  return marked;
}

uint64_t duplicates_wasted_bytes(const std::vector<DupeFile>& files, const DupeSets& sets) {
  uint64_t total = 0;
  for (const auto& set : sets) {
    if (set.empty()) continue;
    // One file per set is not counted as waste: three files of 100 bytes add 200.
    total += static_cast<uint64_t>(set.size() - 1) * files[set.front()].size;
  }
  return total;
}

std::string_view dupe_match_label(DupeMatch match) {
  using i18n::tr;
  switch (match) {
    case DupeMatch::Name: return tr("Name");
    case DupeMatch::NameAndSize: return tr("Name and size");
    case DupeMatch::Size: return tr("Size");
    case DupeMatch::Contents: return tr("Contents (exact)");
  }
  return {};
}

std::string_view keep_rule_label(KeepRule rule) {
  using i18n::tr;
  switch (rule) {
    case KeepRule::Newest: return tr("All but the newest in each set");
    case KeepRule::Oldest: return tr("All but the oldest in each set");
    case KeepRule::First: return tr("All but the first in each set");
    case KeepRule::ShortestPath: return tr("All but the one with the shortest path");
  }
  return {};
}

}  // namespace orv::core
