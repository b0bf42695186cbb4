#include "vfs/places.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/path.h"
#include "core/unicode.h"
#include "sys/fs_list.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/links.h"

namespace orv::vfs {
namespace {

using K = core::LocationKind;

constexpr uint16_t abilities(std::initializer_list<Ability> list) {
  uint16_t out = 0;
  for (Ability a : list) out = uint16_t(out | uint16_t(a));
  return out;
}

PlaceListing not_installed(const ListRequest&) {
  PlaceListing out;
  out.error = ListError{ListError::Unavailable, {}};
  return out;
}

// What each place can do; the readers of the places above this library are
// put in by their owners.
std::array<Place, 5> g_places{{
    {K::Local,
     abilities({Ability::List, Ability::ReadFile, Ability::Write, Ability::Rename, Ability::Delete, Ability::Search,
                Ability::Watch, Ability::Measure, Ability::OnDisk, Ability::Nearby, Ability::HandOut, Ability::Wipe,
                Ability::Nested, Ability::SystemPath, Ability::LocalFiles}),
     &list_local},
    // Its files are read by extracting them; nothing is written into an archive in place.
    {K::Archive, abilities({Ability::List, Ability::Nearby, Ability::Nested, Ability::SystemPath, Ability::LocalFiles}),
     &list_in_archive},
    // Files are read by fetching them; items are written, renamed and removed on the server.
    {K::Server,
     abilities({Ability::List, Ability::ReadFile, Ability::Write, Ability::Rename, Ability::Delete, Ability::Nested}),
     &not_installed},
    // Its items are the shell's own: the drives of This PC, the Recycle Bin's items.
    {K::Shell, abilities({Ability::List, Ability::Nearby, Ability::HandOut}), &not_installed},
    // Its items are files of this computer wherever they are.
    {K::Collection,
     abilities(
         {Ability::List, Ability::Nearby, Ability::HandOut, Ability::Wipe, Ability::FromAnywhere, Ability::LocalFiles}),
     &not_installed},
}};

// The kind of location of an item listed in a local folder: an archive file
// opens as an archive, anything else is a local path.
K local_item_kind(const core::Entry& item) {
  return !item.is_dir && archive_kind(item.name) ? K::Archive : K::Local;
}

PlaceItem item_of(core::Entry facts, std::string path, K kind, bool on_disk) {
  PlaceItem out;
  out.facts = std::move(facts);
  out.path = std::move(path);
  out.kind = kind;
  out.on_disk = on_disk;
  return out;
}

}  // namespace

core::Location location_of(std::string text) { return core::Location::parse(std::move(text), &find_archive_span); }

const Place& place_of(core::LocationKind kind) { return g_places[size_t(kind)]; }

void install_lister(core::LocationKind kind, Lister list) { g_places[size_t(kind)].list = list; }

PlaceListing list_local(const ListRequest& r) {
  PlaceListing out;
  struct Pending {
    std::string path, relative;
    uint8_t depth;
  };
  const std::string& location = r.location.text();
  std::vector<Pending> stack{{location, "", 0}};
  bool first = true;
  while (!stack.empty()) {
    Pending folder = std::move(stack.back());
    stack.pop_back();
    auto items = list_folder(folder.path);
    if (!items) {
      if (first) {
        out.error = items.error();
        out.items.clear();
        return out;
      }
      continue;
    }
    first = false;
    out.total += items->size();
    out.items.reserve(out.items.size() + items->size());
    for (core::Entry& item : *items) {
      if (!r.filter.keeps(item)) continue;
      std::string path = core::join_path(folder.path, item.name);
      bool walk = false;
      if (item.is_dir) {
        if (r.depth == ListDepth::Folder)
          walk = r.expanded && !r.expanded->empty() && r.expanded->contains(path);
        else
          walk = true;
        if (walk && read_link_spec(path)) walk = false;  // links and junctions are never walked
        if (walk && folder.depth < 255)
          stack.push_back(Pending{path, folder.relative.empty() ? item.name : core::join_path(folder.relative, item.name),
                                  uint8_t(folder.depth + 1)});
      }
      if (r.depth == ListDepth::FilesOnly && item.is_dir) continue;
      const K kind = local_item_kind(item);
      PlaceItem e = item_of(std::move(item), std::move(path), kind, true);
      e.folder = folder.relative;
      e.depth = r.depth == ListDepth::Folder ? folder.depth : 0;
      e.expanded_here = r.depth == ListDepth::Folder && walk;
      out.items.push_back(std::move(e));
      // Only a listing below the folder stops at the cap; a folder shows every item it holds.
      if (r.depth != ListDepth::Folder && r.cap != 0 && out.items.size() >= r.cap) {
        out.truncated = true;
        stack.clear();
        break;
      }
    }
  }
  if (r.depth == ListDepth::FilesOnly) out.total = out.items.size();
  out.free_space = free_space(location);
  return out;
}

PlaceListing list_in_archive(const ListRequest& r) {
  PlaceListing out;
  auto items = archive_folder_entries(r.location.archive_file(), r.location.inner_path());
  if (!items) {
    out.error = items.error();
    return out;
  }
  out.total = items->size();
  out.items.reserve(items->size());
  for (core::Entry& item : *items) {
    if (!r.filter.keeps(item)) continue;
    std::string path = core::join_path(r.location.text(), item.name);
    out.items.push_back(item_of(std::move(item), std::move(path), K::Archive, false));
  }
  return out;
}

std::vector<std::optional<PlaceItem>> read_items(const std::vector<std::string>& paths) {
  std::vector<std::optional<PlaceItem>> out;
  out.reserve(paths.size());
  // Each archive's table is read once per listing, whatever the members in it.
  std::map<std::string, std::vector<ArchiveEntry>> archive_tables;
  auto archive_member = [&](const std::string& item) -> std::optional<core::Entry> {
    auto split = split_archive_path(item);
    if (!split || split->inner.empty()) return std::nullopt;
    auto [table, fresh] = archive_tables.try_emplace(core::path_key(split->archive));
    if (fresh) table->second = list_archive(split->archive).value_or(std::vector<ArchiveEntry>{});
    const ArchiveEntry* a = find_listed_entry(table->second, split->inner);
    if (!a) return std::nullopt;
    core::Entry facts;
    facts.name = core::path_leaf_name(item);
    facts.is_dir = a->is_dir;
    facts.size = a->is_dir ? 0 : a->size;
    facts.modified = a->modified;
    return facts;
  };
  for (const std::string& item : paths) {
    if (auto data = sys::find_first_file(item)) {
      core::Entry facts;
      facts.name = core::path_leaf_name(item);
      fill_entry(facts, *data);
      const K kind = local_item_kind(facts);
      out.push_back(item_of(std::move(facts), item, kind, true));
    } else if (auto inside = archive_member(item)) {
      out.push_back(item_of(std::move(*inside), item, K::Archive, false));
    } else {
      out.emplace_back();
    }
  }
  return out;
}

}  // namespace orv::vfs
