// The places a location can be in, one per kind of location, each with what
// it can do and the functions that do it; features ask a location's place
// instead of testing its kind. Local folders and archives are read here; the
// readers that need a library above this one (shell places, servers,
// collections) are put in by their owners when the program starts, and
// until then a listing there fails as unavailable.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/entry.h"
#include "core/location.h"
#include "vfs/listing.h"

namespace orv::vfs {

// The location a text names, with the disk telling which paths run into an
// archive file: what every text becomes where it enters the program.
core::Location location_of(std::string text);

// What a place can do.
enum class Ability : uint16_t {
  List = 1 << 0,           // its folders can be listed
  ReadFile = 1 << 1,       // a file's bytes can be read where it is (shown, opened, hashed)
  Write = 1 << 2,          // items can be copied, moved or dropped into it and folders made
  Rename = 1 << 3,         // an item can be renamed in place
  Delete = 1 << 4,         // items can be deleted
  Search = 1 << 5,         // the find, compare and duplicate tools can look in it
  Watch = 1 << 6,          // it tells when its items change
  Measure = 1 << 7,        // the sizes of its folders can be measured
  OnDisk = 1 << 8,         // its folders are the system's own: other programs open them (a terminal,
                           // new files of a type, templates) and the batch rename works on its items
  Nearby = 1 << 9,         // its items are on this computer, reached without a network: jobs on them run
                           // here, deleted ones go to the Recycle Bin, pictures and previews are read at once
  HandOut = 1 << 10,       // its items can be handed to other programs as files: the clipboard, a drag out
  Wipe = 1 << 11,          // its files can be wiped: overwritten, then deleted
  Nested = 1 << 12,        // its folders nest by path, each below its parent (the folder tree finds them so,
                           // and a folder's format is kept by its path)
  FromAnywhere = 1 << 13,  // its items come from any folders: each shows where it is, and a change
                           // to items anywhere may touch it
  SystemPath = 1 << 14,    // its texts are paths of this computer's files (an archive's run through its
                           // file): the system takes them as they are, in its own form
  LocalFiles = 1 << 15,    // its items are files and folders of this computer: none on a server and none
                           // of the shell's own (their meta data is read, the desktop opens them)
};

// How far a listing goes below its folder.
enum class ListDepth : uint8_t {
  Folder,           // the folder's own items, and the folders asked to open in place
  FoldersAndFiles,  // every item below it
  FilesOnly,        // every file below it
};

// One item of a listing.
struct PlaceItem {
  core::Entry facts;
  std::string path;
  std::string folder;     // relative to the listed location; "" for its own items
  std::string heading;    // the item's heading in a grouped collection
  std::string type_text;  // the type the place names itself; else empty
  core::LocationKind kind = core::LocationKind::Local;  // the kind of location the item's path is
  bool on_disk = true;          // a file-system item that opens by its path
  bool expanded_here = false;   // a folder opened in place: its items follow it
  bool place_texts = false;     // the place names its items' type: no created time, no size of 0
  uint8_t depth = 0;            // level below the listed folder, for folders opened in place
};

// Decides what a listing keeps (the format's hidden items, shown types and
// names to hide), and hears of the items left out.
class ListFilter {
 public:
  virtual ~ListFilter() = default;
  // True to keep the item; an item not kept counts as left out.
  virtual bool keeps(const core::Entry& item) = 0;
  // An item the place itself leaves out (a name its paths can't carry).
  virtual void leave_out(std::string name) = 0;
};

// Takes a listing's items while the place still reads them, for a place that
// reads them over time (a server's): part by part, in the listing's order,
// kept by the filter, on a thread of the place's own (the caller's where none
// can be had). The filter hears of the items it doesn't keep on that thread
// too, meanwhile.
class ItemStream {
 public:
  virtual ~ItemStream() = default;
  // The listing starts over: the items taken so far, and what the filter
  // heard of so far, are to be forgotten.
  virtual void restart() = 0;
  // Takes the part's items (moving from them).
  virtual void take(std::span<PlaceItem> items) = 0;
};

struct ListRequest {
  const core::Location& location;
  ListFilter& filter;
  ListDepth depth = ListDepth::Folder;
  const std::set<std::string>* expanded = nullptr;  // paths of the folders open in place (case kept)
  size_t cap = 0;  // the most items of a listing below the folder; 0: no limit
  ItemStream* stream = nullptr;  // where a place that reads over time may hand its items instead
};

struct PlaceListing {
  std::optional<ListError> error;  // the listing failed; nothing else holds then
  std::vector<PlaceItem> items;    // kept by the filter, in the order the place gives them
  bool streamed = false;           // the items went to the request's stream instead
  uint64_t total = 0;              // items the place holds, kept or not
  bool truncated = false;          // stopped at the cap
  std::optional<FreeSpace> free_space;
};

// Reads a location's items (any thread).
using Lister = PlaceListing (*)(const ListRequest& request);

struct Place {
  core::LocationKind kind = core::LocationKind::Local;
  uint16_t abilities = 0;
  Lister list = nullptr;

  bool can(Ability a) const { return (abilities & uint16_t(a)) != 0; }
};

// The place of a kind, and of a location.
const Place& place_of(core::LocationKind kind);
inline const Place& place_of(const core::Location& location) { return place_of(location.kind()); }
inline bool can(const core::Location& location, Ability a) { return place_of(location).can(a); }
// The place of a location given as its text.
inline const Place& place_at(std::string text) { return place_of(location_of(std::move(text))); }

// Puts the reader of a place that lives above this library in the table
// (at start, before any listing runs).
void install_lister(core::LocationKind kind, Lister list);

// The items of a local folder, or every item below it; the local place's reader.
PlaceListing list_local(const ListRequest& request);
// The items of a folder inside an archive; the archive place's reader.
PlaceListing list_in_archive(const ListRequest& request);

// Items named by their paths (a collection's), one per path: a file or
// folder that is there, an item inside an archive, or none for an item that
// is neither. Each archive is read once, whatever the number of its items.
std::vector<std::optional<PlaceItem>> read_items(const std::vector<std::string>& paths);

}  // namespace orv::vfs
