/*
 * Holds a table with one place per kind of location, and does the listing of local folders and of
 * folders inside archives. A place is a set of functions: whatever its owner leaves unset gets a
 * default before the place enters the table, so a caller can call those functions without testing
 * them first. The built-in places go in when the table is first used, and other owners replace
 * slots later. Callers look up a place by a location's kind and call through it. The listings and
 * the reading of single items share one way of making an item from its facts and its location.
 */
#include "vfs/places.h"

#include <array>
#include <map>

#include "core/path.h"
#include "i18n/translate.h"
#include "sys/fs_list.h"
#include "sys/host_names.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/links.h"
#include "vfs/local_files.h"

namespace orv::vfs {
namespace {

using K = core::LocationKind;

std::string tr(std::string_view text) { return std::string(i18n::tr(text)); }

// The default listing, so a kind whose owner has put nothing in reports Unavailable, which the
// default failure panel shows as a location that isn't available.
PlaceListing not_installed(const ListRequest&) {
  PlaceListing out;
  out.error = ListError{ListError::Unavailable, {}};
  return out;
}

// The names and panels a place gets where it has none of its own: its text
// read as a path.
std::string text_title(const core::Location& here) {
  // A path with no last part, as a root may be, is titled with its whole text.
  const std::string leaf = core::path_leaf_name(here.text());
  return sys::display_name(leaf.empty() ? here.text() : leaf);
}

std::vector<core::Crumb> text_crumbs(const core::Location& here) {
  std::vector<core::Crumb> crumbs = core::path_crumbs(here.text());
  // Only the label is made fit to show; the rest of the crumb stays as path_crumbs made it.
  for (core::Crumb& c : crumbs) c.label = sys::display_name(c.label);
  return crumbs;
}

// None where parent_path finds nothing above, which is the top of the place.
std::optional<core::Location> text_parent(const core::Location& here) {
  auto up = core::parent_path(here.text());
  if (!up) return std::nullopt;
  return core::Location::parse(std::move(*up));
}

// A name joined to the folder's path; the item is read as a path of the
// same place (an archive-like name stays a file: nothing asks the disk).
core::Location text_child(const core::Location& folder, std::string_view name) {
  return core::Location::parse(core::join_path(folder.text(), name));
}

std::string text_address(const core::Location& here) { return here.text(); }
core::Location listed_as_it_is(const core::Location& listed) { return listed; }

Panel empty_panel_of(const core::Location&) { return empty_folder_panel(); }

Panel failed_panel_of(const core::Location&, const ListError& error) { return failed_listing_panel(error); }

// Places keep a pointer to this, so it has to last as long as the program does.
constexpr PlaceWords kNoWords{};

// The answers of a place to the operations it doesn't do.
std::unexpected<sys::Error> refused(const core::Location& here) { return std::unexpected(not_here(here.text())); }

// A listing carries its error inside itself instead of in a Result, so the refusal is rewritten as
// a ListError with the same text.
PlaceListing walk_not_here(const ListRequest& r) {
  PlaceListing out;
  out.error = ListError{ListError::NotHere, not_here(r.location.text()).text};
  return out;
}
sys::Result<std::optional<ItemFacts>> stat_not_here(const core::Location& here) { return refused(here); }
sys::Result<uint64_t> read_into_not_here(const core::Location& here, uint64_t, ByteSink&, const Progress&) {
  return refused(here);
}
sys::Result<std::unique_ptr<ByteSource>> open_read_not_here(const core::Location& here, uint64_t) { return refused(here); }
sys::Result<FileStamp> stamp_not_here(const core::Location& here) { return refused(here); }
sys::Result<std::unique_ptr<FileWriter>> open_write_not_here(const core::Location& here, const WriteMode&) {
  return refused(here);
}
sys::Result<std::unique_ptr<FileWriter>> open_write_in_not_here(const sys::OpenFolder&, std::string_view,
                                                                const core::Location& here, const WriteMode&) {
  return refused(here);
}
sys::Result<Written> write_from_not_here(const core::Location& here, const WriteMode&, ByteSource&, const Progress&) {
  return refused(here);
}
sys::Status make_folder_not_here(const core::Location& here) { return refused(here); }
// The refusal names the item to be renamed, not the new name.
sys::Status rename_not_here(const core::Location& from, const core::Location&) { return refused(from); }
// The default for one_account: a place that doesn't tell accounts apart counts any two of its
// locations as one place.
bool any_two_are(const core::Location&, const core::Location&) { return true; }
sys::Status remove_not_here(const core::Location& here, Removal, const Removing&) { return refused(here); }
sys::Status take_out_not_here(const core::Location& folder, const std::vector<std::string>&) { return refused(folder); }
sys::Result<FolderWatch> watch_not_here(const core::Location& here, std::function<void()>, sys::ChangeKinds) {
  return refused(here);
}
sys::Result<FolderMeasure> measure_not_here(const core::Location& here, const std::atomic<bool>&) {
  return refused(here);
}
FolderSizes no_folder_sizes(const core::Location&) { return FolderSizes::None; }
// Callers of cancel_token must be ready for null, which is what a place without one gives.
std::shared_ptr<Cancel> no_cancel_token() { return nullptr; }
void no_keep_alive(const std::vector<core::Location>&) {}
bool not_grouped(const core::Location&) { return false; }

// Fills only what is empty, so a place's own functions stay and a second call changes nothing. A
// function added to Place needs its default here too, or calling it on a place that lacks it
// throws or crashes.
void fill_defaults(Place& place) {
  if (!place.words) place.words = &kNoWords;
  if (!place.list) place.list = &not_installed;
  if (!place.walk) place.walk = &walk_not_here;
  if (!place.stat) place.stat = &stat_not_here;
  if (!place.read_into) place.read_into = &read_into_not_here;
  if (!place.open_read) place.open_read = &open_read_not_here;
  if (!place.stamp) place.stamp = &stamp_not_here;
  if (!place.open_write) place.open_write = &open_write_not_here;
  if (!place.open_write_in) place.open_write_in = &open_write_in_not_here;
  if (!place.write_from) place.write_from = &write_from_not_here;
  if (!place.make_folder) place.make_folder = &make_folder_not_here;
  if (!place.rename) place.rename = &rename_not_here;
  if (!place.one_account) place.one_account = &any_two_are;
  if (!place.remove) place.remove = &remove_not_here;
  if (!place.take_out) place.take_out = &take_out_not_here;
  if (!place.watch) place.watch = &watch_not_here;
  if (!place.measure) place.measure = &measure_not_here;
  if (!place.folder_sizes) place.folder_sizes = &no_folder_sizes;
  if (!place.cancel_token) place.cancel_token = &no_cancel_token;
  if (!place.keep_alive) place.keep_alive = &no_keep_alive;
  if (!place.grouped) place.grouped = &not_grouped;
  if (!place.title) place.title = &text_title;
  if (!place.crumbs) place.crumbs = &text_crumbs;
  if (!place.parent) place.parent = &text_parent;
  if (!place.child) place.child = &text_child;
  if (!place.address) place.address = &text_address;
  if (!place.job_item) place.job_item = &listed_as_it_is;
  if (!place.empty_panel) place.empty_panel = &empty_panel_of;
  if (!place.failed_panel) place.failed_panel = &failed_panel_of;
}

Place not_installed_place(K kind) {
  Place place;
  place.kind = kind;
  fill_defaults(place);
  return place;
}

using Table = std::array<Place, core::kLocationKinds>;

// Relies on the kinds being numbered from 0 without gaps, as the index is cast straight to a kind.
// The first loop gives every slot a callable place; the second overwrites the two that this
// library fills in.
Table make_table() {
  Table table;
  for (size_t k = 0; k < table.size(); ++k) table[k] = not_installed_place(K(k));
  // Taken by value because the elements of the braced list are const and the defaults must be
  // written into the place.
  for (Place place : {local_place(), archive_place()}) {
    fill_defaults(place);
    table[size_t(place.kind)] = place;
  }
  return table;
}

// The places by kind; those above this library are put in by their owners.
Table& table() {
  // Made on first use, so an owner may install a place while other static objects are still being
  // set up, whatever their order.
  static Table places = make_table();
  return places;
}

// The kind of location of an item listed in a local folder: an archive file
// opens as an archive, anything else is a local path.
K local_item_kind(const core::Entry& item) { return !item.is_dir && archive_kind(item.name) ? K::Archive : K::Local; }

PlaceItem item_of(core::Entry facts, core::Location location, bool on_disk) {
  PlaceItem out;
  out.facts = std::move(facts);
  out.location = std::move(location);
  out.on_disk = on_disk;
  return out;
}

// Any local folder: the items listed in one are made alike.
const core::Location& a_local_folder() {
  static const core::Location folder;
  return folder;
}

}  // namespace

// The context says which location was asked for; the translated text is the sentence that
// walk_not_here hands on.
sys::Error not_here(std::string context) {
  return sys::Error{sys::ERROR_NOT_HERE, std::move(context), tr("This can't be done in this place")};
}

// Gives parse find_archive_span, which item_by_its_path and text_child leave out, so the same text
// can come out as another kind of location here than there.
core::Location location_of(std::string text) { return core::Location::parse(std::move(text), &find_archive_span); }

core::Location item_by_its_path(const core::Location& listed) { return core::Location::parse(listed.text()); }

// The kind is not checked against the table's size. The reference is to the slot itself, so one
// that is kept shows the new place after install_place.
const Place& place_of(core::LocationKind kind) { return table()[size_t(kind)]; }

// Replaces the slot whole, with no merging: a function left unset here gets the default, not the
// one the former place had. The argument is const, so a copy is filled in.
void install_place(const Place& place) {
  Place filled = place;
  fill_defaults(filled);
  table()[size_t(place.kind)] = filled;
}

// The kinds are compared first, so one_account is only asked about two locations of its own kind.
bool same_place(const core::Location& a, const core::Location& b) {
  if (a.kind() != b.kind()) return false;
  return place_of(a).one_account(a, b);
}

// Creates the local file, reads the source into it from offset 0, then commits. A failed read
// returns before the commit and keeps its own error; failures of the sink come as text only, so
// they are wrapped in ERROR_GEN_FAILURE.
sys::Status fetch_file(const core::Location& from, std::string_view local_path, bool replace) {
  const Place& place = place_of(from);
  auto sink = LocalFileSink::create(local_path, replace);
  if (!sink) return std::unexpected(sys::Error{sys::ERROR_GEN_FAILURE, {}, std::move(sink.error())});
  if (auto read = place.read_into(from, 0, **sink, {}); !read) return std::unexpected(read.error());
  if (auto named = (*sink)->commit(); !named) return std::unexpected(sys::Error{sys::ERROR_GEN_FAILURE, {}, std::move(named.error())});
  return {};
}

Panel empty_folder_panel() {
  return Panel{tr("This folder is empty"), tr("Drop files here, or paste with Ctrl+V."), PanelAction::None, {}};
}

// Chooses the words and the button by error.kind alone; any text the error carries is not shown.
Panel failed_listing_panel(const ListError& error) {
  const std::string try_again = tr("Try again");
  switch (error.kind) {
    case ListError::NotFound:
      return Panel{tr("This folder doesn't exist"), tr("It may have been moved, renamed or deleted."), PanelAction::GoUp,
                   tr("Go up")};
    case ListError::AccessDenied:
      return Panel{tr("You don't have access to this folder"), tr("The system needs administrator permission to open it."),
                   PanelAction::TryAgain, try_again};
    case ListError::Unavailable:
      return Panel{tr("This location isn't available"), tr("The network or drive may be disconnected."),
                   PanelAction::TryAgain, try_again};
    case ListError::Password:
      return Panel{tr("This archive is protected with a password"), tr("Type its password to see what's inside."),
                   PanelAction::Password, tr("Enter the password")};
    case ListError::Other:
    // These share the general panel below. They are named instead of using a default label, so a
    // compiler that checks switches can point out a new kind that was forgotten.
    case ListError::NotHere: break;
  }
  return Panel{tr("This folder couldn't be read"), tr("Something went wrong while reading it."), PanelAction::TryAgain,
               try_again};
}

// Walks with a stack of its own instead of recursion. A folder's items are added together and its
// subfolders come after them, the last one pushed first: if a folder holds a and b and both are
// walked, the order is a, b, the contents of b, then the contents of a. Callers that want a tree
// must put it together from folder and depth.
PlaceListing list_local(const ListRequest& r) {
  PlaceListing out;
  struct Pending {
    // The relative path starts below the listed folder and is empty for that folder itself.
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
      // Only the folder asked for can fail the listing; one below it that can't be read is passed
      // over and the walk goes on.
      if (first) {
        out.error = items.error();
        out.items.clear();
        return out;
      }
      continue;
    }
    first = false;
    // Counted before the filter, so the total can be larger than the number of items given back.
    out.total += items->size();
    out.items.reserve(out.items.size() + items->size());
    for (core::Entry& item : *items) {
      // Comes before the walk is decided, so a folder the filter drops is not entered and nothing
      // below it is listed.
      if (!r.filter.keeps(item)) continue;
      std::string path = core::join_path(folder.path, item.name);
      bool walk = false;
      if (item.is_dir) {
        // A plain listing enters only the folders named in r.expanded, which may be null. The
        // match is on the joined path, so the set must hold paths spelled as join_path spells
        // them.
        if (r.depth == ListDepth::Folder)
          walk = r.expanded && !r.expanded->empty() && r.expanded->contains(path);
        else
          walk = true;
        // The link itself is still listed. Walking it could lead back to a folder above and list
        // the same items again and again. The link is read last, so only folders about to be
        // entered cost that call.
        if (walk && read_link_spec(path)) walk = false;  // links and junctions are never walked
        // The depth is kept in 8 bits: a folder at 254 puts its subfolders at 255, and there the
        // walk stops, since 255 + 1 would wrap to 0. The path and name are copied here because
        // both are moved from further down.
        if (walk && folder.depth < 255)
          stack.push_back(Pending{path, folder.relative.empty() ? item.name : core::join_path(folder.relative, item.name),
                                  uint8_t(folder.depth + 1)});
      }
      // Must stay after the push above: folders are left out of a files-only listing, but the
      // files inside them are still wanted.
      if (r.depth == ListDepth::FilesOnly && item.is_dir) continue;
      // Worked out before the next statement moves the item away, as it needs the name and is_dir.
      const K kind = local_item_kind(item);
      PlaceItem e = item_of(std::move(item), r.location.item(std::move(path), kind), true);
      e.folder = folder.relative;
      // Deeper listings are flat, so their items have depth 0 and only the relative folder tells
      // where they lie.
      e.depth = r.depth == ListDepth::Folder ? folder.depth : 0;
      e.expanded_here = r.depth == ListDepth::Folder && walk;
      out.items.push_back(std::move(e));
      // Only a listing below the folder stops at the cap; a folder shows every item it holds.
      if (r.depth != ListDepth::Folder && r.cap != 0 && out.items.size() >= r.cap) {
        // With a cap of 500, the 500th item ends the listing: clearing the stack stops the outer
        // loop and the break stops this folder's.
        out.truncated = true;
        stack.clear();
        break;
      }
    }
  }
  // The running total also counted folders and filtered items. With 10 entries, 3 of them folders
  // and 2 files filtered out, it goes from 10 to 5.
  if (r.depth == ListDepth::FilesOnly) out.total = out.items.size();
  out.free_space = free_space(location);
  return out;
}

// Lists one level only: the depth, the expanded folders and the cap of the request are not looked
// at. As in list_local, the total is taken before the filter.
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
    // Whatever lies in an archive gets the Archive kind, plain files and folders too, and is
    // marked as not on disk.
    out.items.push_back(item_of(std::move(item), r.location.item(std::move(path), K::Archive), false));
  }
  return out;
}

// Calls take exactly once per index, in order, with nullopt for a path found neither on disk nor
// in an archive, so results line up with the paths. The disk is asked first, so an archive is
// opened only for paths that aren't there.
void read_items(size_t count, const std::function<std::string(size_t)>& path_at,
                const std::function<void(std::optional<PlaceItem>)>& take) {
  // Each archive's table is read once per listing, whatever the members in it.
  std::map<std::string, std::vector<ArchiveEntry>> archive_tables;
  // A member's location is read from the archive file found, not looked for again.
  core::Location member;
  // Gives the facts back and leaves the location in member, which is good only when facts were
  // returned and only until the next call.
  auto archive_member = [&](const std::string& item) -> std::optional<core::Entry> {
    auto split = split_archive_path(item);
    // With no inner path the text names the archive file itself, which the disk lookup has already
    // failed to find.
    if (!split || split->inner.empty()) return std::nullopt;
    // Built in two steps, the archive file first and then the item within it, with the item's full
    // path as its text.
    member = a_local_folder().item(split->archive, K::Archive).item(item, K::Archive);
    auto [table, fresh] = archive_tables.try_emplace(core::path_key(split->archive));
    // An archive that can't be read leaves an empty table behind, so its other members are
    // reported missing without trying it again. For 200 members of one archive, list_archive runs
    // once.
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
  for (size_t i = 0; i < count; ++i) {
    std::string item = path_at(i);
    if (auto data = sys::find_first_file(item)) {
      core::Entry facts;
      facts.name = core::path_leaf_name(item);
      fill_entry(facts, *data);
      // Needs the name and is_dir filled in above, and must come before the facts are moved.
      const K kind = local_item_kind(facts);
      take(item_of(std::move(facts), a_local_folder().item(std::move(item), kind), true));
    } else if (auto inside = archive_member(item)) {
      take(item_of(std::move(*inside), std::move(member), false));
    } else {
      take(std::nullopt);
    }
  }
}

// Keeps one slot per path, empty where nothing was found, so out[i] always belongs to paths[i].
std::vector<std::optional<PlaceItem>> read_items(const std::vector<std::string>& paths) {
  std::vector<std::optional<PlaceItem>> out;
  out.reserve(paths.size());
  read_items(
      paths.size(), [&](size_t i) { return paths[i]; },
      [&](std::optional<PlaceItem> item) { out.push_back(std::move(item)); });
  return out;
}

}  // namespace orv::vfs
