#include "app/display/listing.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include "app/base/collections.h"
#include "app/base/remote_sign_in.h"
#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "core/filter.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "remote/error.h"
#include "remote/pool.h"
#include "remote/target.h"
#include "shell/com.h"
#include "shell/local_time.h"
#include "shell/shell_folders.h"
#include "shell/typenames.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/systime.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/links.h"

namespace orv::app {
namespace {

// The context of the listing filter during one read.
struct ListingFilter {
  const core::FolderFormat& format;
  std::vector<std::string> show;
  std::vector<std::string> hide;
  std::vector<std::string>& left_out;

  bool keeps(const core::Entry& e) {
    const bool visible = format.show_hidden || (!e.hidden && !e.system);
    const bool shown_type = e.is_dir || show.empty() || core::any_wildcard_matches(show, e.name);
    const bool not_hidden = hide.empty() || !core::any_wildcard_matches(hide, e.name);
    if (visible && shown_type && not_hidden) return true;
    if (left_out.size() < kLeftOutNames) left_out.push_back(e.name);
    return false;
  }
};

core::LocalDateTime core_time(const shell::LocalDateTime& t) {
  return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

// Makes the texts of a listed item. Items of a folder often share a time
// (server listings give minutes) and a type: the last of each is kept, the
// last modified and the last created time apart, so that the one doesn't
// push the other out item after item.
struct Texts {
  core::LocalDateTime today, yesterday;
  bool created;
  struct LastDate {
    int64_t ms = 0;
    std::string text;
  };
  mutable LastDate last_modified, last_created;
  mutable std::optional<std::pair<std::string, bool>> last_kind;  // extension, folder
  mutable std::string last_type;

  std::string date(int64_t ms, LastDate& last) const {
    if (ms == 0) return {};
    if (ms != last.ms || last.text.empty()) {
      last.text = core::format_list_date(sys::local_from_utc(ms), today, yesterday);
      last.ms = ms;
    }
    return last.text;
  }
  std::string type(const core::Entry& facts) const {
    std::string extension = core::entry_extension(facts);
    if (!last_kind || last_kind->second != facts.is_dir || last_kind->first != extension) {
      last_type = shell::file_type_name(extension, facts.is_dir);
      last_kind.emplace(std::move(extension), facts.is_dir);
    }
    return last_type;
  }
  void fill(ListedEntry& e) const {
    e.type_text = type(e.facts);
    if (!e.is_dir()) e.size_text = core::format_size_kb(e.facts.size);
    e.modified_text = date(e.facts.modified, last_modified);
    if (created) e.created_text = date(e.facts.created, last_created);
  }
};

ListedEntry listed(core::Entry facts, std::string path, bool on_disk) {
  ListedEntry e;
  e.facts = std::move(facts);
  e.path = std::move(path);
  e.on_disk = on_disk;
  return e;
}

vfs::ListError other(std::string text) { return vfs::ListError{vfs::ListError::Other, std::move(text)}; }

core::Entry entry_of(const sys::FindData& f, std::string name) {
  core::Entry e;
  e.name = std::move(name);
  vfs::fill_entry(e, f);
  return e;
}

// A local folder with its flat view or the folders expanded in place.
void read_local(const ListingRequest& r, ListingFilter& filter, const Texts& texts, LocationRead& out,
                uint64_t& total) {
  struct Pending {
    std::string path, relative;
    uint8_t depth;
  };
  std::vector<Pending> stack{{r.location, "", 0}};
  bool first = true;
  while (!stack.empty()) {
    Pending folder = std::move(stack.back());
    stack.pop_back();
    auto items = vfs::list_folder(folder.path);
    if (!items) {
      if (first) {
        out.outcome = ListFailed{items.error()};
        return;
      }
      continue;
    }
    first = false;
    total += items->size();
    out.entries.reserve(out.entries.size() + items->size());
    for (core::Entry& item : *items) {
      if (!filter.keeps(item)) continue;
      std::string path = core::join_path(folder.path, item.name);
      bool walk = false;
      if (item.is_dir) {
        if (r.flat_view == FlatView::Off)
          walk = !r.expanded.empty() && r.expanded.contains(path);
        else
          walk = true;
        if (walk && vfs::read_link_spec(path)) walk = false;  // links and junctions are never walked
        if (walk && folder.depth < 255)
          stack.push_back(Pending{path, folder.relative.empty() ? item.name : core::join_path(folder.relative, item.name),
                                  uint8_t(folder.depth + 1)});
      }
      if (r.flat_view == FlatView::FilesOnly && item.is_dir) continue;
      ListedEntry e = listed(std::move(item), std::move(path), true);
      e.folder = folder.relative;
      e.depth = r.flat_view == FlatView::Off ? folder.depth : 0;
      e.expanded_here = r.flat_view == FlatView::Off && walk;
      texts.fill(e);
      out.entries.push_back(std::move(e));
      // Only a flat view stops at the cap; a plain folder shows every item it holds.
      if (r.flat_view != FlatView::Off && out.entries.size() >= kListingCap) {
        out.truncated = true;
        stack.clear();
        break;
      }
    }
  }
  if (r.flat_view == FlatView::FilesOnly) total = out.entries.size();
  out.outcome = Listed{vfs::free_space(r.location)};
}

// One collection's items (or every collection for "coll://").
void read_collection(const ListingRequest& r, const Texts& texts, LocationRead& out) {
  if (r.location.size() == kCollectionsRoot.size()) {
    for (const CollectionSummary& c : collections_sorted()) {
      core::Entry facts;
      facts.name = c.name;
      facts.is_dir = true;
      ListedEntry e = listed(std::move(facts), c.path, false);
      e.type_text = std::string(c.stored ? "Collection" : "For this session") + " · " +
                    (c.count == 1 ? std::string("1 item") : std::to_string(c.count) + " items");
      out.entries.push_back(std::move(e));
    }
    out.outcome = Listed{};
    return;
  }
  auto found = find_collection(r.location);
  if (!found) {
    out.outcome = Listed{};
    return;
  }
  // Each archive's table is read once per listing, whatever the members in it.
  std::map<std::string, std::vector<vfs::ArchiveEntry>> archive_tables;
  auto archive_member = [&](const std::string& item) -> std::optional<core::Entry> {
    auto split = vfs::split_archive_path(item);
    if (!split || split->inner.empty()) return std::nullopt;
    auto [table, fresh] = archive_tables.try_emplace(core::path_key(split->archive));
    if (fresh) table->second = vfs::list_archive(split->archive).value_or(std::vector<vfs::ArchiveEntry>{});
    auto same = [&](const std::string& stored) {
      return std::equal(stored.begin(), stored.end(), split->inner.begin(), split->inner.end(), [](char a, char b) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
      });
    };
    for (const vfs::ArchiveEntry& a : table->second) {
      if (!same(a.path)) continue;
      core::Entry facts;
      facts.name = core::path_leaf_name(item);
      facts.is_dir = a.is_dir;
      facts.size = a.is_dir ? 0 : a.size;
      facts.modified = a.modified;
      return facts;
    }
    return std::nullopt;
  };
  for (size_t i = 0; i < found->items.size(); ++i) {
    const std::string& item = found->items[i];
    auto data = sys::find_first_file(item);
    std::optional<ListedEntry> member;
    if (data) {
      member = listed(entry_of(*data, core::path_leaf_name(item)), item, true);
    } else if (auto inside = archive_member(item)) {
      member = listed(std::move(*inside), item, false);
    } else {
      continue;  // an item that is gone is left out
    }
    ListedEntry& e = *member;
    // Where each item is, since a collection shows no folder of its own: the
    // folder below the base folder, the base folder itself for its own items.
    const std::string folder = core::parent_path(item).value_or("");
    if (i < found->groups.size()) {
      e.heading = found->groups[i];
      e.folder = folder;
    } else {
      e.folder = !found->base_folder.empty() && core::path_key(folder) == core::path_key(found->base_folder)
                     ? folder
                     : relative_location(found->base_folder, folder);
    }
    texts.fill(e);
    out.entries.push_back(std::move(e));
  }
  out.outcome = Listed{};
}

bool addressable_server_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

void read_server(const ListingRequest& r, ListingFilter& filter, const Texts& texts, LocationRead& out,
                 uint64_t& total) {
  auto target = remote::parse_remote_target(r.location);
  if (!target) {
    out.outcome = ListFailed{{vfs::ListError::NotFound, {}}};
    return;
  }
  auto items = remote::remote_list(*target);
  if (!items) {
    // Kept for the sign-in and host-key prompts of the display.
    out.outcome = ListFailed{remember_remote_error(r.location, items.error())};
    return;
  }
  forget_remote_error(r.location);
  total = items->size();
  out.entries.reserve(items->size());
  for (remote::RemoteEntry& item : *items) {
    // A name its address can't carry (a separator of either kind, "." or
    // "..") would lead every action to another item, maybe outside this
    // folder: it is counted with the hidden items and never shown.
    if (!addressable_server_name(item.name)) {
      if (out.left_out.size() < kLeftOutNames) out.left_out.push_back(std::move(item.name));
      continue;
    }
    core::Entry facts;
    facts.name = std::move(item.name);
    facts.size = item.size;
    facts.modified = item.modified;
    facts.is_dir = item.is_dir;
    if (!filter.keeps(facts)) continue;
    std::string path = core::join_path(r.location, facts.name);
    ListedEntry e = listed(std::move(facts), std::move(path), false);
    texts.fill(e);
    out.entries.push_back(std::move(e));
  }
  out.outcome = Listed{};
}

void read_archive(const ListingRequest& r, const vfs::ArchivePathSplit& split, ListingFilter& filter,
                  const Texts& texts, LocationRead& out, uint64_t& total) {
  auto items = vfs::archive_folder_entries(split.archive, split.inner);
  if (!items) {
    out.outcome = ListFailed{items.error()};
    return;
  }
  total = items->size();
  out.entries.reserve(items->size());
  for (core::Entry& item : *items) {
    if (!filter.keeps(item)) continue;
    std::string path = core::join_path(r.location, item.name);
    ListedEntry e = listed(std::move(item), std::move(path), false);
    texts.fill(e);
    out.entries.push_back(std::move(e));
  }
  out.outcome = Listed{};
}

void read_shell(const ListingRequest& r, ListingFilter& filter, const Texts& texts, LocationRead& out,
                uint64_t& total) {
  auto items = shell::list_shell_folder(r.location);
  if (!items) {
    out.outcome = ListFailed{other(items.error().message())};
    return;
  }
  total = items->size();
  out.entries.reserve(items->size());
  for (shell::ShellEntry& item : *items) {
    core::Entry facts;
    facts.name = std::move(item.name);
    facts.size = item.size;
    facts.modified = item.modified_ms;
    facts.is_dir = item.is_folder;
    if (!filter.keeps(facts)) continue;
    ListedEntry e = listed(std::move(facts), std::move(item.path), false);
    e.type_text = !item.type_text.empty() ? std::move(item.type_text)
                                          : shell::file_type_name(core::entry_extension(e.facts), e.is_dir());
    if (!e.is_dir() && e.facts.size != 0) e.size_text = core::format_size_kb(e.facts.size);
    e.modified_text = texts.date(e.facts.modified, texts.last_modified);
    out.entries.push_back(std::move(e));
  }
  out.outcome = Listed{};
}

}  // namespace

std::string names_to_hide(const std::string& own, const std::string& always) {
  const std::string_view pref = core::trim_white(always);
  if (pref.empty()) return own;
  if (core::trim_white(own).empty()) return std::string(always);
  return own + "; " + std::string(always);
}

core::FolderFormat listing_format(const Tab& tab, const std::string& always) {
  core::FolderFormat format = tab.format;
  if (tab.show_all) {
    format.show_hidden = true;
    format.show_files.clear();
    format.hide.clear();
  } else {
    format.hide = names_to_hide(tab.format.hide, always);
  }
  return format;
}

LocationRead read_location(const ListingRequest& r) {
  LocationRead out;
  const auto days = shell::today_and_yesterday(r.started_ms);
  const Texts texts{core_time(days.today), core_time(days.yesterday), core::has_column(r.format, core::Column::Created)};
  ListingFilter filter{r.format, core::split_on_semicolons(r.format.show_files), core::split_on_semicolons(r.format.hide),
                       out.left_out};
  uint64_t total = 0;
  if (is_shell_location(r.location)) {
    read_shell(r, filter, texts, out, total);
  } else if (is_collection_location(r.location) &&
             (r.location.size() == kCollectionsRoot.size() || r.location.starts_with(kCollectionsRoot))) {
    read_collection(r, texts, out);
    total = out.entries.size();
  } else if (core::is_server_address(r.location)) {
    read_server(r, filter, texts, out, total);
  } else if (auto split = vfs::split_archive_path(r.location)) {
    read_archive(r, *split, filter, texts, out, total);
  } else {
    read_local(r, filter, texts, out, total);
  }
  if (std::holds_alternative<ListFailed>(out.outcome)) {
    out.entries.clear();
    out.left_out.clear();
    return out;
  }
  sort_entries(out.entries, r.format.sort);
  for (size_t i = 0; i < out.entries.size(); ++i) out.entries[i].position = uint32_t(i);
  out.rows = pack_listing_rows(out.entries, r.cut_keys, out.row_key);
  std::stable_sort(out.left_out.begin(), out.left_out.end(),
                   [](const std::string& a, const std::string& b) { return core::to_lower_full(a) < core::to_lower_full(b); });
  out.hidden_count = total > out.entries.size() ? total - out.entries.size() : 0;
  return out;
}

void listing_worker(ListingRequest request, void (*deliver)(ListingResult)) {
  auto com = shell::com_init_sta();
  const auto start = std::chrono::steady_clock::now();
  ListingResult result;
  {
    remote::CancelScope cancel(request.cancel);
    result.read = read_location(request);
  }
  result.elapsed = std::chrono::steady_clock::now() - start;
  result.location = std::move(request.location);
  result.select_names = std::move(request.select_names);
  result.tab_id = request.tab_id;
  result.generation = request.generation;
  result.navigation = request.navigation;
  result.window_key = request.window_key;
  (void)post_to_ui([deliver, result = std::move(result)]() mutable { deliver(std::move(result)); });
}

}  // namespace orv::app
