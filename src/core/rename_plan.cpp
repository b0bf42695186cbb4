#include "core/rename_plan.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_map>
#include <optional>
#include <utility>
#include <unordered_set>

#include "core/filter_text.h"
#include "core/name.h"
#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using i18n::tr;

int64_t saturating_add(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int64_t saturating_mul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return r;
}

RenameRowState changed_state(const RenamePlanItem& item) {
  return item.new_name == item.old_name ? RenameRowState::Unchanged : RenameRowState::ToRename;
}

void check_new_name(RenamePlanItem& item) {
  if (item.state != RenameRowState::ToRename) return;
  // A typed or pasted name is one name, never a way into another folder: it comes carried, so a
  // backslash left in it would be a separator.
  std::optional<std::string> problem =
      item.edited ? check_item_name(item.new_name) : check_name_with_folders(item.new_name);
  if (!problem && item.edited && item.new_name.find('\\') != std::string::npos)
    problem = i18n::fill_placeholders(i18n::translate("", "A name can't contain {0}"), {"\\"});
  if (problem) {
    item.state = RenameRowState::InvalidName;
    item.message = *problem;
  }
}

// The companion's new name: the main item's new stem with its own extension.
std::string companion_name(const RenameSource& main, std::string_view main_new_name,
                           const RenameSource& companion) {
  std::string name(split_name_ext(main_new_name, main.is_folder).first);
  name += split_name_ext(companion.name, companion.is_folder).second;
  return name;
}

size_t key_hash(std::string_view key) { return TextHash{}(key); }

// Room for `n` keys at most half full, a power of two.
size_t slot_count(size_t n) {
  size_t c = 16;
  while (c < n * 2) c *= 2;
  return c;
}

// What the clash test changed: items it settled otherwise than as they
// were (ToRename, with no message) and the first new names of those it numbered.
struct SettledItems {
  std::vector<size_t> items;
  std::vector<std::pair<size_t, std::string>> numbered;
};

// The clash test of the second pass.
class ClashTest {
 public:
  // `kept`: by first source of a key, old names known to stay although their
  // items were to be renamed; `states`: each item's state after the first pass.
  ClashTest(const std::vector<RenameRowState>& states, const RenameSourceKeys& old_keys, const PathExistsFn& exists,
            const std::vector<bool>& kept, const RenameKeyMaker& key_of)
      : exists_(exists),
        old_keys_(old_keys),
        key_of_(key_of),
        given_message_(tr("Another item gets this name")),
        there_message_(tr("An item with this name already exists")),
        bits_(old_keys.size(), 0),
        given_(old_keys.size()) {
    for (size_t i = 0; i < states.size() && i < old_keys.size(); ++i) {
      const uint32_t first = old_keys.first_of(i);
      const bool leaves = states[i] == RenameRowState::ToRename && !kept[first];
      bits_[first] |= leaves ? kLeaves : kStays;
    }
  }

  bool taken(const std::string& folder, std::string_view new_name, uint32_t old_key) {
    key_of_.key_into(candidate_, folder, new_name);
    return taken_key(folder, new_name, find(candidate_), old_key);
  }

  // Tests one ToRename item, numbering or marking it as a clash; what it was
  // goes to `changed` before it changes.
  void settle(RenamePlanItem& item, size_t index, const RenameSource& source, bool auto_number,
              SettledItems& changed) {
    if (item.state != RenameRowState::ToRename) return;
    const uint32_t old_key = old_keys_.first_of(index);
    key_of_.key_into(key_, source.folder, item.new_name);
    const Found found = find(key_);
    if (!taken_key(source.folder, item.new_name, found, old_key)) {
      give(key_, found);
      return;
    }
    changed.items.push_back(index);
    if (auto_number && !item.edited) {
      auto numbered = free_name(item.new_name, source.is_folder,
                                [&](std::string_view candidate) -> sys::Result<bool> {
                                  return taken(source.folder, candidate, old_key);
                                });
      if (numbered) {
        item.message = fill_placeholders(translate("", "Numbered: {0} is taken"), {item.new_name});
        changed.numbered.emplace_back(index, std::exchange(item.new_name, std::move(*numbered)));
        key_of_.key_into(key_, source.folder, item.new_name);
        give(key_, find(key_));
        // Numbered back onto its own name: nothing is renamed.
        if (item.new_name == item.old_name) item.state = RenameRowState::Unchanged;
        return;
      }
    }
    item.message = std::string(found.bits & kGiven ? given_message_ : there_message_);
    item.state = RenameRowState::Clash;
  }

  // Whether a name was taken as free because the item at it was leaving: an
  // item there that turns out to stay changes this test's answers.
  bool counted_as_freed(uint32_t old_key) const { return bits_[old_key] & kFreed; }

 private:
  // What a key stands for: old names that stay or leave, new names given.
  enum : uint8_t { kStays = 1, kLeaves = 2, kGiven = 4, kFreed = 8 };

  // A key: the first source whose old name has it, and its bits.
  struct Found {
    std::optional<uint32_t> old;
    size_t hash = 0;
    uint8_t bits = 0;
  };

  Found find(std::string_view key) const {
    Found f;
    f.hash = key_hash(key);
    f.old = old_keys_.find(key, f.hash);
    f.bits = f.old ? bits_[*f.old] : given_.find(key, f.hash) ? kGiven : 0;
    return f;
  }

  void give(std::string_view key, const Found& found) {
    if (found.old)
      bits_[*found.old] |= kGiven;
    else if (!(found.bits & kGiven))
      given_.add(key, found.hash);
  }

  bool taken_key(const std::string& folder, std::string_view new_name, const Found& found, uint32_t old_key) {
    // The item's own name is never taken for it, even where it stays.
    const bool own = found.old == old_key;
    if ((found.bits & kGiven) || (!own && (found.bits & kStays))) return true;
    if (own) return false;
    if (found.bits & kLeaves) {
      bits_[*found.old] |= kFreed;
      return false;
    }
    if (!exists_) return false;
    join_path_into(path_, folder, new_name);
    return exists_(path_);
  }

  const PathExistsFn& exists_;
  const RenameSourceKeys& old_keys_;
  const RenameKeyMaker& key_of_;
  const std::string_view given_message_, there_message_;
  std::vector<uint8_t> bits_;  // by first source of an old key
  RenameKeyTable given_;  // new names given that are no source's old name
  std::string key_, candidate_, path_;  // reused for each name's key and path
};

}  // namespace

void RenameKeyMaker::key_into(std::string& out, const std::string& folder, std::string_view name) const {
  // A plain local name keys as its folder's path and separator, upper-cased, followed by its own upper-cased name.
  bool separator = false, ascii = true;
  for (const char c : name) {
    separator |= c == '\\' || c == '/';
    ascii &= static_cast<unsigned char>(c) < 0x80;
  }
  if (name.empty() || separator || is_server_address(folder)) {
    out = path_key(join_path(folder, name));
    return;
  }
  if (!prefix_ || folder != folder_) {
    folder_ = folder;
    prefix_ = to_upper_full(join_path(folder, ""));
  }
  out.assign(*prefix_);
  if (!ascii) {
    out += to_upper_full(name);
    return;
  }
  const size_t at = out.size();
  out.resize(at + name.size());
  std::transform(name.begin(), name.end(), out.begin() + ptrdiff_t(at),
                 [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
}

RenameKeyTable::RenameKeyTable(size_t expected) : slots_(slot_count(expected)) {}

std::optional<size_t> RenameKeyTable::slot_of(std::string_view key_text, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const uint32_t at = slots_[slot];
    if (!at) return std::nullopt;
    if (hashes_[at - 1] == hash && key(at - 1) == key_text) return slot;
  }
}

size_t RenameKeyTable::free_slot(size_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = hash & mask;
  while (slots_[slot]) slot = (slot + 1) & mask;
  return slot;
}

std::optional<uint32_t> RenameKeyTable::find(std::string_view key_text, size_t hash) const {
  if (auto slot = slot_of(key_text, hash)) return slots_[*slot] - 1;
  return std::nullopt;
}

uint32_t RenameKeyTable::add(std::string_view key_text, size_t hash) {
  const uint32_t index = uint32_t(hashes_.size());
  const std::optional<uint32_t> first = find(key_text, hash);
  starts_.push_back(uint32_t(text_.size()));
  sizes_.push_back(uint32_t(key_text.size()));
  hashes_.push_back(hash);
  text_ += key_text;
  if (first) return *first;
  if ((index + 1) * 2 > slots_.size()) {
    // Twice the room, the first index of each key indexed again.
    slots_.assign(slots_.size() * 2, 0);
    for (uint32_t i = 0; i < index; ++i)
      if (!slot_of(key(i), hashes_[i])) slots_[free_slot(hashes_[i])] = i + 1;
  }
  slots_[free_slot(hash)] = index + 1;
  return index;
}

RenameSourceKeys::RenameSourceKeys(const std::vector<RenameSource>& sources) : table_(sources.size()) {
  const RenameKeyMaker key_of;
  std::string key;
  first_.reserve(sources.size());
  for (const RenameSource& source : sources) {
    key_of.key_into(key, source.folder, source.name);
    first_.push_back(table_.add(key, key_hash(key)));
  }
}

RenamePlanItem new_rename_item(std::string_view old_name, std::string_view new_name,
                               RenameRowState state, std::string_view message) {
  return RenamePlanItem{std::string(old_name), std::string(new_name), std::string(message), false, state};
}

std::string rename_number_text(int64_t number, uint8_t width) {
  const bool negative = number < 0;
  // The magnitude without overflow at the lowest number.
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(number + 1)) + 1 : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  const size_t sign = negative ? 1 : 0;
  const size_t w = std::max<size_t>(width, 1);
  if (digits.size() + sign < w) digits.insert(0, w - sign - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

RenamePlan plan_rename(const RenameSpec& spec, const std::vector<RenameSource>& sources,
                       const std::map<size_t, std::string>& typed, const std::set<size_t>& left_out,
                       const PathExistsFn& path_exists, std::stop_token stop, const RenameSourceKeys* keys) {
  RenamePlan plan;
  plan.items.reserve(sources.size());
  auto compiled = compile_rename(spec);
  if (!compiled) {
    plan.error = compiled.error();
    for (const auto& s : sources) plan.items.push_back(new_rename_item(s.name, s.name, RenameRowState::Unchanged, ""));
    return plan;
  }

  // First pass: one item per source.
  std::vector<size_t> companions;  // items that follow their main item's name
  int64_t numbered = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    if (stop.stop_requested()) return plan;
    const RenameSource& src = sources[i];
    RenamePlanItem item;
    item.old_name = src.name;
    if (left_out.contains(i)) {
      item.new_name = src.name;
      item.state = RenameRowState::LeftOut;
    } else if (auto t = typed.find(i); t != typed.end()) {
      item.new_name = t->second;
      item.edited = true;
      item.state = changed_state(item);
    } else if (src.companion_of && *src.companion_of < i) {
      const size_t j = *src.companion_of;
      item.new_name = src.name;
      item.message = fill_placeholders(translate("", "Goes with {0}"), {sources[j].name});
      if (plan.items[j].state == RenameRowState::ToRename) {
        item.new_name = companion_name(sources[j], plan.items[j].new_name, src);
        item.state = changed_state(item);
      }
      companions.push_back(i);
    } else {
      int64_t number = saturating_add(spec.number_start, saturating_mul(numbered, spec.number_step));
      auto name = apply_rename_spec(spec, *compiled, src, rename_number_text(number, spec.number_width));
      if (!name) {
        item.new_name = src.name;
        item.state = RenameRowState::NotMatched;
        item.message = std::string(tr("The pattern doesn't match"));
      } else {
        ++numbered;
        item.new_name = std::move(*name);
        item.state = changed_state(item);
      }
    }
    check_new_name(item);
    plan.items.push_back(std::move(item));
  }

  // Second pass: clashes among the items and with the disk, in order. A
  // companion's main item comes earlier and is settled by then: the companion
  // takes the main item's final name (numbering included) and is tested too.
  // An item that ends up staying (a clash, numbered back onto its own name, a
  // companion whose main item stays) frees no name: the pass runs again from
  // the first pass's items with its name kept, until every name counted as
  // freed really is. The pass works on the items in place and keeps the ones
  // it changed as they were, so that it can start again.
  std::optional<RenameSourceKeys> own_keys;
  if (!keys || keys->size() != sources.size()) keys = &own_keys.emplace(sources);
  const RenameKeyMaker key_of;
  std::vector<RenameRowState> first_states;
  first_states.reserve(sources.size());
  for (const RenamePlanItem& item : plan.items) first_states.push_back(item.state);
  std::vector<bool> kept(sources.size(), false);  // by first source of a key
  SettledItems changed;
  for (;;) {
    ClashTest clash(first_states, *keys, path_exists, kept, key_of);
    size_t next_companion = 0;
    for (size_t i = 0; i < plan.items.size(); ++i) {
      if (stop.stop_requested()) return plan;
      RenamePlanItem& item = plan.items[i];
      if (next_companion < companions.size() && companions[next_companion] == i) {
        // Made again from its main item on every pass.
        ++next_companion;
        const size_t j = *sources[i].companion_of;
        const RenamePlanItem& main = plan.items[j];
        item.new_name = item.old_name;
        item.state = RenameRowState::Unchanged;
        item.message = fill_placeholders(translate("", "Goes with {0}"), {sources[j].name});
        if (main.state != RenameRowState::ToRename) continue;
        item.new_name = companion_name(sources[j], main.new_name, sources[i]);
        item.state = changed_state(item);
        check_new_name(item);
      }
      clash.settle(item, i, sources[i], spec.auto_number, changed);
    }
    // Another pass only when a name that stays now was counted as freed:
    // otherwise it would give the same answers.
    auto stays_now = [&](size_t i) {
      return first_states[i] == RenameRowState::ToRename && plan.items[i].state != RenameRowState::ToRename &&
             !kept[keys->first_of(i)];
    };
    bool again = false;
    for (size_t i = 0; i < plan.items.size() && !again; ++i)
      again = stays_now(i) && clash.counted_as_freed(keys->first_of(i));
    if (!again) return plan;
    for (size_t i = 0; i < plan.items.size(); ++i)
      if (stays_now(i)) kept[keys->first_of(i)] = true;
    for (size_t i : changed.items) {
      plan.items[i].state = RenameRowState::ToRename;
      plan.items[i].message.clear();
    }
    for (auto& [i, name] : changed.numbered) plan.items[i].new_name = std::move(name);
    changed = {};
  }
}

bool rename_plan_can_apply(const RenamePlan& plan) {
  if (plan.error) return false;
  bool any = false;
  for (const auto& item : plan.items) {
    if (item.state == RenameRowState::Clash || item.state == RenameRowState::InvalidName) return false;
    any = any || item.state == RenameRowState::ToRename;
  }
  return any;
}

size_t rename_plan_count(const RenamePlan& plan, RenameRowState state) {
  return static_cast<size_t>(std::count_if(plan.items.begin(), plan.items.end(),
                                           [&](const RenamePlanItem& i) { return i.state == state; }));
}

std::vector<std::pair<std::string, std::string>> rename_plan_pairs(const RenamePlan& plan,
                                                                   const std::vector<RenameSource>& sources) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<size_t> depths;  // of each pair's old path, counted once
  const size_t n = std::min(plan.items.size(), sources.size());
  pairs.reserve(n);
  depths.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& item = plan.items[i];
    if (item.state != RenameRowState::ToRename) continue;
    pairs.emplace_back(join_path(sources[i].folder, item.old_name), join_path(sources[i].folder, item.new_name));
    depths.push_back(size_t(std::count(pairs.back().first.begin(), pairs.back().first.end(), '\\')));
  }
  // The deepest first, else in the plan's order; most plans are of one depth.
  if (std::is_sorted(depths.begin(), depths.end(), std::greater<>())) return pairs;
  std::vector<size_t> order(pairs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depths[a] > depths[b]; });
  std::vector<std::pair<std::string, std::string>> sorted;
  sorted.reserve(pairs.size());
  for (size_t i : order) sorted.push_back(std::move(pairs[i]));
  return sorted;
}

}  // namespace orv::core
