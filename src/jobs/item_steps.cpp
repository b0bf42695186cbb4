#include "jobs/item_steps.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <unordered_set>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/entry_kinds.h"
#include "sys/file_copy.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/item_settings.h"
#include "vfs/free_name.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::jobs {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// The plain bits SetFileAttributes takes; compression and encryption have steps of their own.
constexpr uint32_t kPlainBits = 0x3127;
constexpr uint32_t kCompressed = sys::FILE_ATTRIBUTE_COMPRESSED;
constexpr uint32_t kEncrypted = sys::FILE_ATTRIBUTE_ENCRYPTED;

std::optional<sys::FileInfo> own_info(std::string_view path) {
  auto fi = sys::file_info(path, /*follow_links=*/false);
  if (!fi) return std::nullopt;
  return *fi;
}

StepResult set_plain_attributes(std::string_view path, uint32_t attrs) {
  uint32_t plain = attrs & kPlainBits;
  if (auto s = sys::set_file_attributes(path, plain ? plain : sys::FILE_ATTRIBUTE_NORMAL); !s)
    return std::unexpected(system_error_text(s.error().code));
  return {};
}

size_t depth_of(std::string_view path) { return static_cast<size_t>(std::count(path.begin(), path.end(), '\\')); }

}  // namespace

bool item_exists(std::string_view path) { return own_info(path).has_value(); }

MadeItem made_item_of(const std::string& path, const sys::FileInfo& info) {
  MadeItem m{path, info.device, info.inode, info.is_dir ? 0 : info.size, info.is_dir ? 0 : info.modified_ms,
             info.is_dir};
  // A folder's change time moves with what comes and goes inside it: its items are checked one by one instead.
  if (!info.is_dir) m.changed = info.changed_ns;
  return m;
}

std::optional<MadeItem> read_made_item(const std::string& path) {
  auto info = sys::file_info(path, /*follow_links=*/false);
  if (!info) return std::nullopt;
  return made_item_of(path, *info);
}

std::vector<MadeItem> read_made_items(const std::vector<PathPair>& pairs) {
  std::vector<MadeItem> out;
  out.reserve(pairs.size());
  for (const auto& [from, to] : pairs)
    if (auto m = read_made_item(to)) out.push_back(std::move(*m));
  return out;
}

std::optional<std::string_view> partial_leaf_once(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  const size_t at = name.rfind(".orv-");
  if (at == std::string_view::npos || at < 2) return std::nullopt;
  std::string_view rest = name.substr(at + 5);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
  for (char c : rest.substr(0, dash))
    if (c < 'a' || c > 'z') return std::nullopt;
  for (char c : rest.substr(dash + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  return name.substr(1, at - 1);
}

std::optional<std::string_view> partial_leaf_of(std::string_view name) {
  // A partial file of a partial file (a picture's encoder writes its own
  // beside the job's) is for the item the inner one is for.
  std::optional<std::string_view> leaf = partial_leaf_once(name);
  while (leaf)
    if (auto inner = partial_leaf_once(*leaf))
      leaf = inner;
    else
      break;
  return leaf;
}

bool walk_below(const std::string& top,
                const std::function<bool(const std::string& path, const sys::KindEntry& entry)>& visit) {
  std::vector<std::string> stack{top};
  while (!stack.empty()) {
    const std::string folder = std::move(stack.back());
    stack.pop_back();
    auto entries = sys::list_folder_kinds(folder);
    if (!entries) return false;
    for (const auto& e : *entries) {
      std::string path = core::join_path(folder, e.name);
      if (visit(path, e) && e.kind == sys::EntryKind::Folder) stack.push_back(std::move(path));
    }
  }
  return true;
}

std::vector<MadeItem> read_made_tree(const std::string& top, size_t& budget) {
  std::vector<MadeItem> out;
  auto first = read_made_item(top);
  if (!first) return out;
  out.push_back(std::move(*first));
  if (!out.front().folder || budget == 0) return out;
  --budget;
  // The items below as each folder's listing describes them: one metadata
  // read per item, by its name in its folder (what read_made_item gives,
  // without the stored attributes and the walk of its whole path).
  bool within = true;
  std::vector<std::string> stack{top};
  while (!stack.empty()) {
    const std::string folder = std::move(stack.back());
    stack.pop_back();
    auto entries = sys::list_folder_facts(folder);
    if (!entries) {
      out.resize(1);
      return out;
    }
    for (auto& e : *entries) {
      const bool is_folder = e.kind == sys::EntryKind::Folder;
      std::string path = core::join_path(folder, e.name);
      if (!within || budget == 0) {
        within = false;
        continue;
      }
      --budget;
      if (is_folder) stack.push_back(path);
      out.push_back(MadeItem{std::move(path), e.device, e.inode, is_folder ? 0 : e.size,
                             is_folder ? 0 : e.modified_ms, is_folder});
      if (is_folder) out.back().inside = true;
      else out.back().changed = e.changed_ns;
    }
  }
  if (!within) {
    out.resize(1);
    return out;
  }
  out.front().inside = true;
  return out;
}

bool still_made(const MadeItem& m) {
  auto now = read_made_item(m.path);
  return now && now->device == m.device && now->inode == m.inode && now->folder == m.folder &&
         now->size == m.size && now->modified == m.modified && (!m.changed || now->changed == m.changed);
}

bool is_real_folder(std::string_view path) {
  auto k = sys::item_kind(path);
  return k && k->kind == sys::EntryKind::Folder;
}

bool item_there(const core::Location& item) {
  auto facts = vfs::place_of(item).stat(item);
  return facts && *facts;
}

std::vector<std::string> gone_items(const std::vector<core::Location>& items) {
  std::vector<std::string> gone;
  // An item whose place can't look it up is not known to be gone.
  for (const core::Location& item : items)
    if (auto facts = vfs::place_of(item).stat(item); facts ? !*facts : !vfs::is_not_here(facts.error()))
      gone.push_back(item.text());
  return gone;
}

std::string free_name_beside(std::string_view path) {
  auto parent = core::parent_path(path);
  std::string leaf = core::path_leaf_name(path);
  auto fi = sys::file_info(path, /*follow_links=*/true);
  bool folder = fi && fi->is_dir;
  auto name = vfs::free_name_in_folder(parent.value_or(""), leaf, folder);
  // A folder that can't be asked gives the name as it is; the no-replace
  // creation that follows finds out.
  return parent ? core::join_path(*parent, name.value_or(leaf)) : std::string(path);
}

std::pair<uint64_t, uint64_t> count_items(const std::vector<std::string>& paths) {
  uint64_t files = 0, bytes = 0;
  std::vector<std::string> stack(paths.rbegin(), paths.rend());
  while (!stack.empty()) {
    std::string p = std::move(stack.back());
    stack.pop_back();
    auto fi = own_info(p);
    if (!fi) continue;
    if (fi->is_dir && !fi->is_link) {
      if (auto entries = vfs::list_folder(p))
        for (const auto& e : *entries) stack.push_back(core::join_path(p, e.name));
      continue;
    }
    ++files;
    bytes += fi->size;
  }
  return {files, bytes};
}

std::optional<uint32_t> read_attributes(std::string_view path) {
  auto a = sys::get_file_attributes(path);
  if (!a) return std::nullopt;
  return *a;
}

std::optional<AttrState> capture_attr_state(std::string_view path) {
  // One read gives the bits and the times alike.
  auto fi = own_info(path);
  if (!fi) return std::nullopt;
  return attr_state_of(path, *fi);
}

AttrState attr_state_of(std::string_view path, const sys::FileInfo& info) {
  return AttrState{std::string(path), info.attributes, std::max<int64_t>(info.created_ms, 0),
                   std::max<int64_t>(info.modified_ms, 0)};
}

std::string system_error_text(uint32_t code) {
  std::string text(core::trim_white(sys::system_message(code)));
  while (text.ends_with('.')) text.pop_back();
  return text;
}

std::string os_error_text(const sys::Error& e) {
  std::string text = sys::io_error_text(e);
  if (auto at = text.rfind(" (os error "); at != std::string::npos) {
    text.resize(at);
    while (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

void clear_read_only(std::string_view path) {
  auto fi = sys::file_info(path, true);
  if (fi && (fi->attributes & sys::FILE_ATTRIBUTE_READONLY))
    (void)sys::set_file_attributes(path, fi->attributes & ~sys::FILE_ATTRIBUTE_READONLY);
}

namespace {

// Runs a move again while the system calls the item busy, ten times at most.
template <class Move>
StepResult retry_while_busy(Move&& move) {
  for (int attempt = 0;; ++attempt) {
    auto s = move();
    if (s) return {};
    uint32_t code = s.error().code;
    bool busy = code == sys::ERROR_ACCESS_DENIED || code == sys::ERROR_SHARING_VIOLATION;
    if (!busy || attempt == 10) return std::unexpected(system_error_text(code));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

std::string_view text_to_last_separator(std::string_view path) {
  const size_t sep = path.rfind('\\');
  return sep == std::string_view::npos ? std::string_view() : path.substr(0, sep + 1);
}

bool plain_name_after(std::string_view path, std::string_view prefix) {
  return !prefix.empty() && path.size() > prefix.size() && path.starts_with(prefix) &&
         path.find('\\', prefix.size()) == std::string_view::npos;
}

StepResult move_with_retry(std::string_view from, std::string_view to) {
  return retry_while_busy([&] { return sys::move_file(from, to, /*replace_existing=*/false); });
}

namespace {

// How one missing folder is made: true when made, false when one turned out
// to be there already (it is then not among those made), or why it wasn't.
using MakeFolderFn = std::function<sys::Expected<bool, std::string>(const std::string&)>;

// Makes the folder and its missing parents, each by `make`: the folders
// missing up to the first that is there, outermost first.
StepResult make_missing_folders_by(std::string_view folder, std::vector<std::string>& made,
                                   const std::function<StepResult(const std::string&)>& before,
                                   const MakeFolderFn& make) {
  std::vector<std::string> missing;
  std::optional<std::string> at = std::string(folder);
  while (at && !item_exists(*at)) {
    missing.push_back(*at);
    at = core::parent_path(*at);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (before)
      if (auto named = before(*it); !named) return named;
    auto made_it = make(*it);
    if (!made_it) return std::unexpected(std::move(made_it.error()));
    if (*made_it) made.push_back(*it);
  }
  return {};
}

}  // namespace

std::string folder_replaced_text() {
  return translate("", "A folder on its way was moved or replaced meanwhile, so it isn't moved there");
}

std::string folder_replaced_writing_text() {
  return translate("", "A folder on its way was moved or replaced meanwhile, so nothing is written there");
}

StepResult rename_beside_held(sys::HeldTrees& held, std::string_view from, std::string_view to) {
  const auto parent = core::parent_path(from);
  if (!parent || parent != core::parent_path(to)) return move_with_retry(from, to);
  auto in = held.enter(*parent, /*make=*/false);
  if (!in) return move_with_retry(from, to);
  if (!*in)
    return std::unexpected(in->error().code == sys::ERROR_DIRECTORY ? folder_replaced_text()
                                                                    : sys::io_error_text(in->error()));
  return rename_in_folder(***in, from, to);
}

StepResult rename_in_folder(const sys::OpenFolder& folder, std::string_view from, std::string_view to) {
  const std::string from_name = core::path_leaf_name(from), to_name = core::path_leaf_name(to);
  const sys::ItemIn item{folder, from_name, from};
  return retry_while_busy([&] { return sys::move_file_between(item, folder, to_name, /*replace_existing=*/false); });
}

namespace {

std::string gone_text() { return translate("", "It's no longer there"); }

}  // namespace

StepResult make_missing_held_folders(sys::HeldTrees& held, const std::string& folder, std::vector<std::string>& made,
                                     const std::function<StepResult(const std::string&)>& before,
                                     const std::string& replaced_text) {
  return make_missing_folders_by(folder, made, before, [&](const std::string& path) -> sys::Expected<bool, std::string> {
    // Made only while every folder on its way stands where it was entered;
    // one no tree holds (its folders couldn't be opened) by its path.
    const std::optional<std::string> parent = core::parent_path(path);
    auto in = parent ? held.enter(*parent, /*make=*/false) : std::nullopt;
    sys::Status s;
    if (!in) s = sys::create_directory(path);
    else if (!*in) s = std::unexpected(in->error());
    else s = held.make_new_folder(path);
    // One there in the held tree though not at its path: the tree's own
    // check of its folders says what became of them.
    if (!s && s.error().code == sys::ERROR_ALREADY_EXISTS) return false;
    if (!s)
      return std::unexpected(s.error().code == sys::ERROR_DIRECTORY
                                 ? (replaced_text.empty() ? folder_replaced_text() : replaced_text)
                                 : core::path_leaf_name(path) + ": " + sys::io_error_text(s.error()));
    return true;
  });
}

namespace {

// Renames whose old and new names share a folder go through that folder,
// held open: no path is looked up again for each. Others go by path.
class SameFolderMoves {
 public:
  // A rename into another folder, held open (`into`): the item is reached
  // by its name in its own folder as `sources` holds it, once that folder
  // and every one on its way are checked to stand where they were entered
  // (one moved away or replaced by a link renames nothing), and takes its
  // name in `into`. An item in a folder no tree holds goes by its path.
  StepResult move_into(const std::string& from, const std::string& to, const sys::OpenFolder& into,
                       sys::HeldTrees& sources, bool untouched) {
    auto from_parent = core::parent_path(from);
    auto source = from_parent ? sources.enter(*from_parent, /*make=*/false) : std::nullopt;
    if (!source) return by_path(from, to, untouched);
    if (!*source) {
      if (source->error().code == sys::ERROR_DIRECTORY) return std::unexpected(folder_replaced_text());
      return gone_if_missing(std::unexpected(sys::io_error_text(source->error())), from, untouched);
    }
    const std::string from_name = core::path_leaf_name(from), to_name = core::path_leaf_name(to);
    const sys::ItemIn item{***source, from_name, from};
    return gone_if_missing(
        retry_while_busy([&] { return sys::move_file_between(item, into, to_name, /*replace_existing=*/false); }),
        from, untouched);
  }

  StepResult move(const std::string& from, const std::string& to, bool untouched) {
    // Most renames stay in the folder of the one before: its text and a name.
    if (folder_ && plain_name_after(from, prefix_) && plain_name_after(to, prefix_))
      return move_within(from, to, std::string_view(from).substr(prefix_.size()),
                         std::string_view(to).substr(prefix_.size()), untouched);
    prefix_.clear();
    auto from_parent = core::parent_path(from), to_parent = core::parent_path(to);
    // The same text is the same folder; only texts that differ are compared by key.
    if (!from_parent || !to_parent ||
        (*from_parent != *to_parent && core::path_key(*from_parent) != core::path_key(*to_parent)))
      return by_path(from, to, untouched);
    if (*from_parent != held_) {
      held_ = *from_parent;
      if (auto key = core::path_key(held_); !key_ || *key_ != key) {
        key_ = std::move(key);
        folder_ = sys::open_item_folder(held_);
      }
    }
    if (!folder_) return by_path(from, to, untouched);
    if (const std::string_view prefix = text_to_last_separator(from); prefix == text_to_last_separator(to))
      prefix_.assign(prefix);
    return move_within(from, to, core::path_leaf_name(from), core::path_leaf_name(to), untouched);
  }

 private:
  StepResult move_within(const std::string& from, const std::string& to, std::string_view from_name,
                         std::string_view to_name, bool untouched) {
    const sys::ItemIn item{*folder_, from_name, from};
    return gone_if_missing(
        retry_while_busy([&] { return sys::move_file_between(item, *folder_, to_name, /*replace_existing=*/false); }),
        from, untouched);
  }

  static StepResult by_path(const std::string& from, const std::string& to, bool untouched) {
    return gone_if_missing(move_with_retry(from, to), from, untouched);
  }
  // An item never looked at before its rename that isn't there is gone, as
  // the check before other renames says.
  static StepResult gone_if_missing(StepResult moved, const std::string& from, bool untouched) {
    if (!moved && untouched && !item_exists(from)) return std::unexpected(gone_text());
    return moved;
  }

  std::optional<std::string> key_;
  std::string held_;  // the text of the folder last asked for, whose key is key_
  std::string prefix_;  // the text before the names of the last rename within folder_, when both had the same
  sys::Result<sys::OpenFolder> folder_ = std::unexpected(sys::Error{});
};

// The folders of the items a group of renames moves aside under temporary
// names, each held from its first move on: a move aside and on to the new
// name goes only while the folder still stands at its path (one moved away
// or replaced by a link fails), and a move back to the former name goes back
// in the folder held, wherever it stands now.
class AsideFolders {
 public:
  // The item's move to `to`, a name in its own folder.
  StepResult forward(const std::string& from, const std::string& to) { return move(from, to, true); }
  // The item's move back to its former name `to`.
  StepResult back(const std::string& from, const std::string& to) { return move(from, to, false); }

 private:
  StepResult move(const std::string& from, const std::string& to, bool check) {
    auto parent = core::parent_path(from);
    if (!parent || *parent != core::parent_path(to)) return move_with_retry(from, to);
    auto it = held_.find(*parent);
    if (it == held_.end()) it = held_.emplace(*parent, sys::HeldTree::open(*parent)).first;
    if (!it->second) return move_with_retry(from, to);
    sys::HeldTree& tree = *it->second;
    if (check)
      if (auto standing = tree.root_in_place(); !standing)
        return std::unexpected(standing.error().code == sys::ERROR_DIRECTORY ? folder_replaced_text()
                                                                             : sys::io_error_text(standing.error()));
    auto folder = tree.enter(*parent, false);
    if (!folder) return std::unexpected(sys::io_error_text(folder.error()));
    const std::string from_name = core::path_leaf_name(from), to_name = core::path_leaf_name(to);
    const sys::ItemIn item{**folder, from_name, from};
    return retry_while_busy([&] { return sys::move_file_between(item, **folder, to_name, /*replace_existing=*/false); });
  }

  std::map<std::string, sys::Result<sys::HeldTree>> held_;
};

}  // namespace

RenameResult rename_items(const std::vector<PathPair>& pairs, const std::function<void(const PathPair&)>& on_done,
                          const std::function<StepResult(const std::string&)>& before_folder,
                          const std::function<bool(size_t)>& before_item) {
  RenameResult result;
  // Room for every pair, so that a pair done (handed to on_done) never moves.
  result.done.reserve(pairs.size());
  struct Step {
    size_t pair;
    std::string temp;  // where the item waits, when it was moved aside first
  };
  for (size_t start = 0; start < pairs.size();) {
    // Each depth starts afresh: the one before may have renamed the folders
    // held or found ready.
    SameFolderMoves within;
    size_t depth = depth_of(pairs[start].first);
    size_t end = start;
    while (end < pairs.size() && depth_of(pairs[end].first) == depth) ++end;

    // Each path's key made once.
    std::vector<std::string> from_keys, to_keys;
    from_keys.reserve(end - start);
    to_keys.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
      from_keys.push_back(core::path_key(pairs[i].first));
      to_keys.push_back(core::path_key(pairs[i].second));
    }
    const std::unordered_set<std::string_view> sources(from_keys.begin(), from_keys.end());
    bool clash = false;
    for (size_t k = 0; k < to_keys.size() && !clash; ++k)
      clash = to_keys[k] != from_keys[k] && sources.contains(to_keys[k]);

    // The folders of this depth's targets that aren't their items' own,
    // held from here on: no item goes into one through a link put in its
    // place meanwhile, nor is a folder made through one.
    std::optional<sys::HeldTrees> held;
    auto held_trees = [&]() -> sys::HeldTrees& {
      if (!held) {
        std::vector<std::string> folders;
        for (size_t i = start; i < end; ++i)
          if (auto to = core::parent_path(pairs[i].second); to && to != core::parent_path(pairs[i].first))
            folders.push_back(std::move(*to));
        held.emplace(std::move(folders));
      }
      return *held;
    };

    // The folders this depth's items leave for another folder, held from
    // its start: none is taken from a folder put in one's place meanwhile.
    sys::HeldTrees left_from([&] {
      std::vector<std::string> folders;
      for (size_t i = start; i < end; ++i) {
        // Most renames stay in their folder: told by the text alone.
        if (plain_name_after(pairs[i].second, text_to_last_separator(pairs[i].first))) continue;
        if (auto from = core::parent_path(pairs[i].first);
            from && from != core::parent_path(pairs[i].second) && (folders.empty() || folders.back() != *from))
          folders.push_back(std::move(*from));
      }
      return folders;
    }());

    AsideFolders aside_in;
    std::vector<Step> steps;
    for (size_t i = start; i < end; ++i) {
      const auto& [from, to] = pairs[i];
      bool case_only = from != to && from_keys[i - start] == to_keys[i - start];
      // A plain rename finds out itself that its item is gone.
      if (!clash && !case_only) {
        steps.push_back({i, {}});
        continue;
      }
      if (!item_exists(from)) {
        result.failed.emplace_back(from, gone_text());
        continue;
      }
      if (before_item && !before_item(i)) {
        // Held back: what this group moved aside goes back.
        for (const Step& aside : steps)
          if (!aside.temp.empty()) (void)aside_in.back(aside.temp, pairs[aside.pair].first);
        result.held_at = i;
        return result;
      }
      std::string temp;
      for (size_t n = 0;; ++n) {
        temp = from + ".ks-rename-" + std::to_string(i - start) + "-" + std::to_string(n);
        if (!item_exists(temp)) break;
      }
      if (auto s = aside_in.forward(from, temp); !s)
        result.failed.emplace_back(from, s.error());
      else
        steps.push_back({i, std::move(temp)});
    }

    for (size_t k = 0; k < steps.size(); ++k) {
      Step& st = steps[k];
      const auto& [source, target] = pairs[st.pair];
      const bool aside = !st.temp.empty();
      if (before_item && !before_item(st.pair)) {
        // Held back: this item and those after it that wait aside go back.
        for (size_t rest = k; rest < steps.size(); ++rest)
          if (!steps[rest].temp.empty()) (void)aside_in.back(steps[rest].temp, pairs[steps[rest].pair].first);
        result.held_at = st.pair;
        return result;
      }
      StepResult moved;
      // An item that goes into another folder goes into it held, also from
      // the temporary name it waits under beside its former one.
      const std::string& from_now = aside ? st.temp : source;
      const bool elsewhere = !plain_name_after(target, text_to_last_separator(source)) &&
                             core::parent_path(target) != core::parent_path(source);
      if (elsewhere) {
        const std::string parent = core::parent_path(target).value_or("");
        sys::HeldTrees& trees = held_trees();
        moved = make_missing_held_folders(trees, parent, result.created_folders, before_folder);
        if (moved) {
          if (auto into = trees.enter(parent); !into)
            moved = within.move(from_now, target, !aside);
          else if (!*into)
            moved = std::unexpected(into->error().code == sys::ERROR_DIRECTORY ? folder_replaced_text()
                                                                                : sys::io_error_text(into->error()));
          else
            moved = within.move_into(from_now, target, ***into, left_from, !aside);
        }
      } else if (aside) {
        // An item moved aside takes its new name in the folder it waits in.
        moved = aside_in.forward(st.temp, target);
      } else {
        moved = within.move(source, target, true);
      }
      if (moved) {
        result.done.emplace_back(source, target);
        if (on_done) on_done(result.done.back());
        continue;
      }
      if (aside) (void)aside_in.back(st.temp, source);
      result.failed.emplace_back(source, moved.error());
    }
    start = end;
  }
  return result;
}

size_t remove_created_folders(std::vector<std::string> paths, sys::HeldTrees* held) {
  std::stable_sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  size_t stayed = 0;
  for (const auto& p : paths) {
    const std::optional<std::string> parent = held ? core::parent_path(p) : std::nullopt;
    auto in = parent ? held->enter(*parent, /*make=*/false) : std::nullopt;
    if (!in) {
      if (item_exists(p) && !sys::remove_directory(p)) ++stayed;
      continue;
    }
    if (!*in) {
      ++stayed;
      continue;
    }
    const std::string name = core::path_leaf_name(p);
    const sys::ItemIn item{***in, name, p};
    if (sys::item_kind_in(item) && !sys::remove_directory_at(item)) ++stayed;
  }
  return stayed;
}

StepResult set_item_attributes(std::string_view path, const AttrChange& change) {
  auto info = own_info(path);
  if (!info) return std::unexpected(translate("", "It's no longer there"));
  return set_item_attributes(path, change, *info);
}

namespace {

// The change to the item at `path`, also the item `in` of an open folder when
// given: its bits and dates are written there, by its name (never through
// a link put in that folder's place).
StepResult set_attributes_of(std::string_view path, const sys::ItemIn* in, const AttrChange& change,
                             const sys::FileInfo& known) {
  uint32_t now = known.attributes;
  uint32_t next = (now & ~change.clear) | change.set;
  if ((next & kCompressed) && (next & kEncrypted))
    return std::unexpected(translate("", "An item can't be both compressed and encrypted"));

  // A dot name hides the item by itself: that hidden bit is never written
  // beside it, so that the item keeps nothing it didn't have (an undo puts
  // back what was read, the name's hidden bit with it). One stored before stays.
  const std::string leaf = core::path_leaf_name(path);
  const bool dot_name = leaf.size() > 1 && leaf.front() == '.' && leaf != "..";
  const uint32_t implied =
      dot_name && !(known.stored & sys::FILE_ATTRIBUTE_HIDDEN) ? uint32_t(sys::FILE_ATTRIBUTE_HIDDEN) : 0u;
  auto own = [implied](uint32_t bits) { return bits & ~implied; };

  bool times = change.created || change.modified;
  bool compress_changes = (now ^ next) & kCompressed;
  bool encrypt_changes = (now ^ next) & kEncrypted;
  // What was read still holds when no step before the last one touches the item.
  bool known_holds = !times && !compress_changes && !encrypt_changes;
  // The plain bits written by the item's name when it is one of an open
  // folder (as it is now), else by its path.
  auto plain = [&](uint32_t attrs) -> StepResult {
    if (!in) return set_plain_attributes(path, attrs);
    auto info = sys::file_info_in(*in);
    if (!info) return std::unexpected(system_error_text(info.error().code));
    const uint32_t bits = attrs & kPlainBits;
    if (auto s = sys::set_file_attributes_in(*in, bits ? bits : sys::FILE_ATTRIBUTE_NORMAL, *info); !s)
      return std::unexpected(system_error_text(s.error().code));
    return {};
  };
  auto set_times = [&](std::optional<int64_t> created, std::optional<int64_t> modified) {
    return in ? sys::set_file_times_in(*in, created, modified) : sys::set_file_times(path, created, modified);
  };
  auto set_encryption = [&](bool encrypted) {
    return in ? sys::set_encryption_in(*in, encrypted) : sys::set_encryption(path, encrypted);
  };
  auto set_compression = [&](bool compressed) {
    return in ? sys::set_compression_in(*in, compressed) : sys::set_compression(path, compressed);
  };
  if ((now & sys::FILE_ATTRIBUTE_READONLY) && (times || compress_changes || encrypt_changes))
    if (auto s = plain(own(now & ~sys::FILE_ATTRIBUTE_READONLY)); !s) return s;

  auto failed = [&](std::string text) -> StepResult {
    (void)plain(own(now));
    return std::unexpected(std::move(text));
  };
  auto with_error = [](std::string_view tmpl, const sys::Error& e) {
    return fill_placeholders(tmpl, {system_error_text(e.code)});
  };
  if (encrypt_changes && !(next & kEncrypted))
    if (auto s = set_encryption(false); !s)
      return failed(with_error(translate("", "Couldn't decrypt it: {0}"), s.error()));
  if (compress_changes)
    if (auto s = set_compression(next & kCompressed); !s)
      return failed(with_error(next & kCompressed ? translate("", "Couldn't compress it: {0}")
                                                  : translate("", "Couldn't uncompress it: {0}"),
                               s.error()));
  if (encrypt_changes && (next & kEncrypted))
    if (auto s = set_encryption(true); !s)
      return failed(with_error(translate("", "Couldn't encrypt it: {0}"), s.error()));
  if (times)
    if (auto s = set_times(change.created, change.modified); !s)
      return failed(fill_placeholders(translate("", "Couldn't set its dates: {0}"), {sys::io_error_text(s.error())}));
  if (known_holds) {
    uint32_t plain = own(next & kPlainBits);
    const uint32_t bits = plain ? plain : sys::FILE_ATTRIBUTE_NORMAL;
    if (auto s = in ? sys::set_file_attributes_in(*in, bits, known) : sys::set_file_attributes(path, bits, known); !s)
      return failed(system_error_text(s.error().code));
  } else if (auto s = plain(own(next)); !s) {
    return failed(s.error());
  }
  // A dot name keeps an item hidden whatever its stored bits say: read back,
  // so that the item is not reported as changed when it stays hidden.
  if ((change.clear & sys::FILE_ATTRIBUTE_HIDDEN) && !(change.set & sys::FILE_ATTRIBUTE_HIDDEN))
    if (auto after = read_attributes(path); after && (*after & sys::FILE_ATTRIBUTE_HIDDEN)) {
      if (times) (void)set_times(std::nullopt, known.modified_ms);
      return failed(translate("", "Its name starts with a dot, so it stays hidden"));
    }
  return {};
}

}  // namespace

StepResult set_item_attributes(std::string_view path, const AttrChange& change, const sys::FileInfo& known) {
  return set_attributes_of(path, nullptr, change, known);
}

StepResult set_item_attributes_in(const sys::ItemIn& item, const AttrChange& change, const sys::FileInfo& known) {
  return set_attributes_of(item.path, &item, change, known);
}

StepResult set_read_only_in(const sys::ItemIn& item, const AttrChange& change, const sys::FileInfo& known) {
  // No stored bit among those written and none taken as there: nothing is
  // written beside the item, whatever it holds.
  const uint32_t plain = ((known.attributes & ~change.clear) | change.set) & kPlainBits & ~sys::kStoredAttributeMask;
  sys::FileInfo as_read = known;
  as_read.stored = 0;
  if (auto s = sys::set_file_attributes_in(item, plain ? plain : sys::FILE_ATTRIBUTE_NORMAL, as_read); !s)
    return std::unexpected(system_error_text(s.error().code));
  return {};
}

}  // namespace orv::jobs
