#include "jobs/cut_off.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "records/codec.h"
#include "store/jobs.h"
#include "sys/entry_kinds.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"

namespace orv::jobs {
namespace {

// One write-ahead name: [source, destination] with "replace", "aside" or
// "download" as a third element where it is one.
struct Named {
  std::string source, destination, flag;
};

std::vector<Named> read_intents(const nlohmann::json& items) {
  std::vector<Named> out;
  if (!items.is_object()) return out;
  auto it = items.find("intents");
  if (it == items.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_array() || e.size() < 2 || !e[0].is_string() || !e[1].is_string()) continue;
    Named n{e[0].get<std::string>(), e[1].get<std::string>(), {}};
    if (e.size() > 2 && e[2].is_string()) n.flag = e[2].get<std::string>();
    out.push_back(std::move(n));
  }
  return out;
}

// The paths the record holds already: items recorded whole (and so
// everything inside them), and folders it made (only the folders themselves).
class Held {
 public:
  void whole(const std::string& path) { whole_.insert(core::path_key(path)); }
  void folder(const std::string& path) { folders_.insert(core::path_key(path)); }
  bool has_whole(const std::string& path) const {
    std::optional<std::string> at = path;
    while (at) {
      if (whole_.contains(core::path_key(*at))) return true;
      auto up = core::parent_path(*at);
      if (!up || *up == *at) break;
      at = std::move(up);
    }
    return false;
  }
  bool has_folder(const std::string& path) const { return folders_.contains(core::path_key(path)); }

 private:
  std::unordered_set<std::string> whole_, folders_;
};

// The copy at `copy` is what a copy of `source` leaves: a file of its size
// and time, a link for a link.
bool is_copy_of(const sys::FileInfo& copy, const sys::FileInfo& source) {
  if (copy.is_link || source.is_link) return copy.is_link && source.is_link;
  if (copy.is_dir || source.is_dir) return false;
  return copy.size == source.size && copy.modified_ms == source.modified_ms;
}

// The name of a hidden partial file ("." name ".orv-copy-<hex>", "-part-",
// "-link-") gives the name it was for (as much of it as fitted); none for
// any other name.
std::optional<std::string_view> partial_of(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  for (std::string_view tag : {".orv-copy-", ".orv-part-", ".orv-link-"}) {
    auto at = name.rfind(tag);
    if (at == std::string_view::npos || at < 2) continue;
    std::string_view hex = name.substr(at + tag.size());
    if (hex.empty()) continue;
    bool all_hex = true;
    for (char c : hex) all_hex = all_hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (all_hex) return name.substr(1, at - 1);
  }
  return std::nullopt;
}

// Whether a partial file's name part stands for `leaf` (a long name is cut short in it).
bool partial_for(std::string_view part, std::string_view leaf) {
  return part == leaf || (part.size() >= 128 && leaf.starts_with(part));
}

class Finder {
 public:
  Finder(bool move, const nlohmann::json& items) : move_(move) {
    for (auto& p : undo_member<std::vector<PathPair>>(items, "pairs")) held_.whole(p.second);
    for (auto& p : undo_member<std::vector<PathPair>>(items, "copies")) held_.whole(p.second);
    for (auto& p : undo_member<std::vector<PathPair>>(items, "aside")) held_.whole(p.second);
    for (auto& d : undo_member<std::vector<std::string>>(items, "dirs")) held_.folder(d);
  }

  void take(const Named& n) {
    if (n.flag == "aside") {
      if (item_exists(n.destination) && !held_.has_whole(n.destination)) {
        held_.whole(n.destination);
        found.aside.emplace_back(n.source, n.destination);
      }
      return;
    }
    beside(n.destination);
    if (n.flag == "download" || held_.has_whole(n.destination)) return;
    auto there = sys::file_info(n.destination, false);
    if (!there) return;
    auto source = sys::file_info(n.source, false);
    if (n.flag == "replace") {
      // What took an existing item's place: a move's item comes back, a
      // copy's stays with what it replaced.
      if (move_ && !source) add_pair(n.source, n.destination);
      if ((move_ && !source) || (!move_ && source && is_copy_of(*there, *source))) found.replaced.push_back(n.destination);
      return;
    }
    if (move_ && !source) {
      add_pair(n.source, n.destination);
    } else if (source && there->is_dir && !there->is_link && source->is_dir && !source->is_link) {
      tree(n.source, n.destination);
    } else if (source && is_copy_of(*there, *source)) {
      if (move_)
        add_copy(n.source, n.destination);
      else
        add_pair(n.source, n.destination);
    }
  }

  // The partial files beside the named items, each folder listed once.
  void remove_partials() {
    for (auto& [folder, leaves] : partial_places_) {
      auto open = sys::open_listing_folder(folder);
      if (!open) continue;
      auto entries = sys::list_open_folder(*open);
      if (!entries) continue;
      for (const auto& e : *entries) {
        auto part = partial_of(e.name);
        if (!part || e.kind == sys::EntryKind::Folder) continue;
        bool ours = false;
        for (const auto& leaf : leaves) ours = ours || partial_for(*part, leaf);
        if (ours && sys::delete_file(core::join_path(folder, e.name))) ++found.partials_removed;
      }
    }
  }

  FoundMade found;

 private:
  bool move_;
  Held held_;
  std::unordered_map<std::string, std::vector<std::string>> partial_places_;  // folder: leaves named there

  void beside(const std::string& destination) {
    if (auto parent = core::parent_path(destination))
      partial_places_[*parent].push_back(core::path_leaf_name(destination));
  }
  void add_pair(const std::string& source, const std::string& destination) {
    held_.whole(destination);
    found.pairs.emplace_back(source, destination);
  }
  void add_copy(const std::string& source, const std::string& destination) {
    held_.whole(destination);
    found.copies.emplace_back(source, destination);
  }

  // A folder the job made: what inside it is the copy of (or, for a move,
  // moved from) the source's items; its own partial files go.
  void tree(const std::string& source, const std::string& destination) {
    std::vector<PathPair> stack{{source, destination}};
    while (!stack.empty()) {
      auto [s, d] = std::move(stack.back());
      stack.pop_back();
      if (!held_.has_folder(d)) {
        held_.folder(d);
        found.dirs.push_back(d);
      }
      auto open = sys::open_listing_folder(d);
      if (!open) continue;
      auto entries = sys::list_open_folder(*open);
      if (!entries) continue;
      for (const auto& e : *entries) {
        std::string dn = core::join_path(d, e.name), sn = core::join_path(s, e.name);
        if (auto part = partial_of(e.name); part && e.kind != sys::EntryKind::Folder) {
          if (item_exists(core::join_path(s, *part)) && sys::delete_file(dn)) ++found.partials_removed;
          continue;
        }
        if (held_.has_whole(dn)) continue;
        auto from = sys::file_info(sn, false);
        if (!from) {
          if (move_) add_pair(sn, dn);
          continue;
        }
        if (e.kind == sys::EntryKind::Folder) {
          if (from->is_dir && !from->is_link) stack.emplace_back(std::move(sn), std::move(dn));
          continue;
        }
        auto there = sys::file_info(dn, false);
        if (!there || !is_copy_of(*there, *from)) continue;
        if (move_)
          add_copy(sn, dn);
        else
          add_pair(sn, dn);
      }
    }
  }
};

void append(nlohmann::json& items, const char* key, nlohmann::json values) {
  if (!values.is_array() || values.empty()) return;
  auto& into = items[key];
  if (!into.is_array()) into = nlohmann::json::array();
  for (auto& v : values) into.push_back(std::move(v));
}

nlohmann::json pairs_value(const std::vector<PathPair>& pairs) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [a, b] : pairs) out.push_back(nlohmann::json::array({a, b}));
  return out;
}

nlohmann::json made_value(const std::vector<PathPair>& pairs) {
  return json_value(records::to_json(read_made_items(pairs)));
}

size_t member_size(const nlohmann::json& items, const char* key) {
  auto it = items.find(key);
  return it != items.end() && it->is_array() ? it->size() : 0;
}

}  // namespace

FoundMade find_made(std::string_view action, const nlohmann::json& items) {
  Finder finder(action == "move", items);
  for (const auto& n : read_intents(items)) finder.take(n);
  finder.remove_partials();
  return std::move(finder.found);
}

nlohmann::json with_found(std::string_view action, const nlohmann::json& items, const FoundMade& found) {
  nlohmann::json out = items.is_object() ? items : nlohmann::json::object();
  out.erase("intents");
  append(out, "pairs", pairs_value(found.pairs));
  append(out, "copies", pairs_value(found.copies));
  append(out, "aside", pairs_value(found.aside));
  append(out, "dirs", nlohmann::json(found.dirs));
  append(out, "replaced", nlohmann::json(found.replaced));
  // What each copy is, so that its undo takes it only while it still is.
  append(out, "made", made_value(action == "move" ? found.copies : found.pairs));
  return out;
}

std::vector<SettledJob> settle_cut_off_jobs(const store::Store& store, const std::vector<std::string>& job_ids) {
  std::vector<SettledJob> settled;
  auto entries = store::store_cut_off_undo_entries(store, job_ids);
  if (!entries) return settled;
  for (auto& [entry, cut_at] : *entries) {
    const nlohmann::json& items = entry.items;
    const bool remote = items.is_object() && items.value("remote", false);
    const bool move = entry.action == "move";
    FoundMade found = find_made(entry.action, items);
    std::vector<store::UndoPart> parts;
    auto part = [&](const char* member, const nlohmann::json& values) {
      if (values.is_array() && !values.empty()) parts.push_back({entry.id, member, values.dump()});
    };
    part("pairs", pairs_value(found.pairs));
    part("copies", pairs_value(found.copies));
    part("aside", pairs_value(found.aside));
    part("dirs", nlohmann::json(found.dirs));
    part("replaced", nlohmann::json(found.replaced));
    if (move)
      part("made", made_value(found.copies));
    else
      part("made", made_value(found.pairs));
    const uint64_t finished = member_size(items, "pairs") + member_size(items, "copies") + found.pairs.size() +
                              found.copies.size();
    const bool keep = !remote;
    const bool something = finished > 0 || member_size(items, "aside") + found.aside.size() > 0 ||
                           member_size(items, "dirs") + found.dirs.size() > 0;
    std::vector<store::FileLogEntry> rows;
    const std::string action = entry.action;
    for (const auto& [from, to] : found.pairs) rows.push_back({entry.job_id, action, from, to, "ok", std::nullopt});
    for (const auto& [from, to] : found.copies)
      rows.push_back({entry.job_id, action, from, to, "ok", i18n::translate("", "copied; the original stayed")});
    for (const auto& [from, to] : found.aside) rows.push_back({entry.job_id, "rename", from, to, "ok", std::nullopt});
    if (!rows.empty()) (void)store::store_add_file_log_rows(store, rows);
    (void)store::store_settle_undo(store, entry.id, std::move(parts), cut_at, keep, int64_t(finished));
    if (!entry.job_id) continue;
    // A server transfer's finished files are those its log has.
    uint64_t done = finished;
    if (remote) done = uint64_t(store::store_count_file_log(store, *entry.job_id, "ok").value_or(0));
    settled.push_back({*entry.job_id, done, found.partials_removed, keep && something});
  }
  return settled;
}

}  // namespace orv::jobs
