// The places a location can be in, one per kind of location: each a table of
// the operations its files answer to (list, stat, read, write, make a folder,
// rename, remove, watch, measure...), of the words and names it gives itself,
// and of the questions a feature asks of it that are no operation (its
// abilities). Every place answers every operation: one it doesn't do answers
// with the typed not-here error (not_here()), so a feature calls the
// operation and handles what comes back, and asks an ability where it only
// wants to know what is meant to be done there; it never tests the location's
// kind. A job asks whether two locations are in the same place. Local folders
// and archives are filled in here; the places that need a library above this
// one (servers, shell places, collections) are put in by their owners when
// the program starts, and until then a listing there fails as unavailable and
// nothing else can be done there.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry.h"
#include "core/format_choice.h"
#include "core/location.h"
#include "core/path.h"
#include "sys/error.h"
#include "vfs/listing.h"
#include "vfs/measure.h"
#include "vfs/streams.h"
#include "vfs/watch.h"

namespace orv::sys {
class OpenFolder;
}

namespace orv::vfs {

// The location a text names, with the disk telling which paths run into an
// archive file: what every text becomes where it enters the program.
core::Location location_of(std::string text);

// What a place is meant for besides its operations: each is a question a
// feature asks (whether jobs on its items run here, whether items can be
// written into it...), never a name for one kind of place.
enum class Ability : uint16_t {
  Nearby = 1 << 0,      // its items are on this computer, reached without a network: jobs on them run
                        // here, deleted ones go to the Recycle Bin, pictures and previews are read at once
  HandOut = 1 << 1,     // its items can be handed to other programs as files: the clipboard, a drag out
  Wipe = 1 << 2,        // its files can be wiped: overwritten, then deleted
  Nested = 1 << 3,      // its folders nest by path, each below its parent (the folder tree finds them so,
                        // and a folder's format is kept by its path)
  SystemPath = 1 << 4,  // its texts are paths of this computer's files (an archive's run through its
                        // file): the system takes them as they are, in its own form
  LocalFiles = 1 << 5,  // its items are files and folders of this computer: none on a server and none
                        // of the shell's own (their meta data is read, the desktop opens them)
  Writable = 1 << 6,    // items can be written into it (copied, moved, dropped, renamed), folders made
  SystemFiles = 1 << 7,  // its items are the system's own files and folders where they are: this computer's
                         // jobs read and write them as they are (a copy with options, a conversion, links,
                         // an archive added, attributes, new folders), programs and the system's overlay
                         // icons take them so, and a locked display follows into them
  Searched = 1 << 8,    // a listing goes below its folders: Find looks in them, the folder tree and flat
                        // views list them
  References = 1 << 9,  // its items are references to files elsewhere: deleting takes them out of it (the
                        // files stay), no folder below it is visited or kept in the history
  Deletes = 1 << 10,    // its items can be deleted by the program (for good, to the Recycle Bin, or taken
                        // out of it); elsewhere the place's words say what to do instead
};

// Which folder sizes a display of the place measures: none, only those asked
// for one by one (the info tip), or every folder shown as well.
enum class FolderSizes : uint8_t { None, OnAsk, Shown };

// What a place answers for an operation it doesn't do: the code
// sys::ERROR_NOT_HERE, its text (translated) saying so in the user's words;
// `context` names what was asked.
sys::Error not_here(std::string context = {});
inline bool is_not_here(const sys::Error& e) { return e.code == sys::ERROR_NOT_HERE; }

constexpr uint16_t abilities(std::initializer_list<Ability> list) {
  uint16_t out = 0;
  for (Ability a : list) out = uint16_t(out | uint16_t(a));
  return out;
}

// How far a listing goes below its folder.
enum class ListDepth : uint8_t {
  Folder,           // the folder's own items, and the folders asked to open in place
  FoldersAndFiles,  // every item below it
  FilesOnly,        // every file below it
};

// One item of a listing.
struct PlaceItem {
  core::Entry facts;
  core::Location location;  // the item's own (its place tells what can be done with it)
  std::string folder;     // relative to the listed location; "" for its own items (see folder_is_parent)
  std::string heading;    // the item's heading in a grouped collection
  std::string type_text;  // the type the place names itself; else empty
  bool on_disk = true;          // a file-system item that opens by its path
  bool expanded_here = false;   // a folder opened in place: its items follow it
  bool place_texts = false;     // the place names its items' type: no created time, no size of 0
  // The item's folder is its location's text up to its last separator, not
  // kept in `folder` (each item of a collection has its whole folder).
  bool folder_is_parent = false;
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
// reads them over time (a server's) or has many to read (a collection's): part by part, in the listing's order,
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
  // Before the first part, from a place that knows it: the most items the
  // listing hands over.
  virtual void expect(size_t) {}
};

// Ends a place's operations that wait on others (a server's) from another
// thread: a read blocked on a silent server ends at once, and its later
// operations fail as cancelled.
class Cancel {
 public:
  virtual ~Cancel() = default;
  virtual void cancel() = 0;
};

struct ListRequest {
  const core::Location& location;
  ListFilter& filter;
  ListDepth depth = ListDepth::Folder;
  const std::set<std::string>* expanded = nullptr;  // paths of the folders open in place (case kept)
  size_t cap = 0;  // the most items of a listing below the folder; 0: no limit
  ItemStream* stream = nullptr;  // where a place that reads over time may hand its items instead
  std::shared_ptr<Cancel> cancel;  // the place's own token (Place::cancel_token), when it has one
};

struct PlaceListing {
  std::optional<ListError> error;  // the listing failed; nothing else holds then
  std::vector<PlaceItem> items;    // kept by the filter, in the order the place gives them
  bool streamed = false;           // the items went to the request's stream instead
  uint64_t total = 0;              // items the place holds, kept or not
  bool truncated = false;          // stopped at the cap
  std::optional<FreeSpace> free_space;
};

// What stat finds of an item.
struct ItemFacts {
  bool is_dir = false;   // a link to a folder is a folder (is_link tells it)
  bool is_link = false;
  uint64_t size = 0;     // 0 for a folder
  int64_t modified = 0;  // ms since 1970 UTC; 0 when unknown or before 1970
  bool operator==(const ItemFacts&) const = default;
};

// How a file is opened for writing.
struct WriteMode {
  uint64_t offset = 0;   // above 0: a file whose size is this is continued
  bool replace = false;  // an item of its name may be replaced; without it one that appears meanwhile fails
  FileStamp stamp;       // the times and permission bits the file is to keep (those the stamp knows)
  // A place that writes a new file under a hidden name beside it first
  // (a server's) writes it there; empty: one it chooses.
  std::string temp_name;
};

// What a file written from a source came to.
struct Written {
  uint64_t bytes = 0;
  bool time_lost = false;          // the place couldn't give it the modification time it was to keep
  bool mode_lost = false;          // nor the permission bits
  bool old_removed_first = false;  // the place can't replace a file in one step: the old one went once the new one was whole
};

// What a removal takes away.
enum class Removal : uint8_t {
  File,         // a file, or a link
  EmptyFolder,  // a folder with nothing in it
  Tree,         // whatever is there: a folder with everything in it (links removed, never followed)
};

// What a removal took away, for the counts and the file log of the job that
// asked: the item itself; or, when it failed midway, each item inside that
// went whole (a folder for all in it), and the item it failed at, where the
// failure was one's.
struct Removed {
  std::vector<core::Location> gone;
  std::optional<core::Location> failed_at;
};

// How a removal goes: `keep_going`, when given, is asked before each item of
// a tree (false stops it there); `removed`, when given, takes what went.
struct Removing {
  std::function<bool()> keep_going;
  Removed* removed = nullptr;
};

// What a display shows in place of the rows of an empty or failed listing;
// its texts are translated.
enum class PanelAction : uint8_t { None = 0, ClearFilter, GoUp, TryAgain, Password, LogIn };
struct Panel {
  std::string title, hint;
  PanelAction action = PanelAction::None;
  std::string action_text;
  bool operator==(const Panel&) const = default;
};

// What a place says where a feature can't do something there: message ids,
// translated where shown; empty where it has nothing of its own to say.
struct PlaceWords {
  std::string_view read_only_title, read_only_detail;  // nothing can be copied into it
  std::string_view kept_detail;                        // a move out of it leaves its items where they are
  std::string_view no_delete_title, no_delete_detail;  // nothing in it can be deleted
  std::string_view no_clipboard_title, no_clipboard_detail;  // its items can't go on the clipboard
  std::string_view no_drag_title, no_drag_detail;            // nor be dragged out
};

// Reads a location's items (any thread).
using Lister = PlaceListing (*)(const ListRequest& request);

// A place: what it is and what it does. Every operation is there once the
// place is in the table: one the place doesn't do answers with not_here()
// (a listing with ListError::NotHere, and the answers named below for those
// that have no error); the operations run on any thread and block.
struct Place {
  core::LocationKind kind{};
  uint16_t abilities = 0;
  const PlaceWords* words = nullptr;

  // ---- Reading
  // The folder's items (and those of its folders open in place).
  Lister list = nullptr;
  // Every item below a folder, to the request's cap: where the tools look and flat views come from
  // (Ability::Searched tells where there are any).
  Lister walk = nullptr;
  // What is at the location; none when nothing is.
  sys::Result<std::optional<ItemFacts>> (*stat)(const core::Location&) = nullptr;
  // The file's bytes from `offset` on, handed to the sink; the bytes handed.
  sys::Result<uint64_t> (*read_into)(const core::Location&, uint64_t offset, ByteSink& into,
                                     const Progress& progress) = nullptr;
  // The file opened for reading where it is, from `offset` on.
  sys::Result<std::unique_ptr<ByteSource>> (*open_read)(const core::Location&, uint64_t offset) = nullptr;
  // What a transfer of the file keeps besides its bytes: its times and permission bits, as far as the place knows them.
  sys::Result<FileStamp> (*stamp)(const core::Location&) = nullptr;

  // ---- Writing
  // The file opened for writing where it is (see FileWriter).
  sys::Result<std::unique_ptr<FileWriter>> (*open_write)(const core::Location&, const WriteMode&) = nullptr;
  // The same for the file `name` of a folder of this place held open (which outlives the writer), `here` its
  // location: its hidden temporary file and its naming go by name in that folder, never through a link put in
  // the folder's place.
  sys::Result<std::unique_ptr<FileWriter>> (*open_write_in)(const sys::OpenFolder& folder, std::string_view name,
                                                            const core::Location& here, const WriteMode&) = nullptr;
  // The file written from the source, with what it kept of the mode's stamp.
  sys::Result<Written> (*write_from)(const core::Location&, const WriteMode&, ByteSource& from,
                                     const Progress& progress) = nullptr;
  // A new folder (here with its missing parents; on a server one folder).
  sys::Status (*make_folder)(const core::Location&) = nullptr;
  // The item under another name of the same place; an item of that name is replaced where the place allows it.
  sys::Status (*rename)(const core::Location& from, const core::Location& to) = nullptr;
  // Whether two of its locations are reached through one account, so that its operations take them
  // together (a rename, a move within it); a place without accounts answers that any two are.
  bool (*one_account)(const core::Location& a, const core::Location& b) = nullptr;
  // The item removed for good, as `how` asks, handing back what went.
  sys::Status (*remove)(const core::Location&, Removal what, const Removing& how) = nullptr;
  // Items listed here as references to files elsewhere taken out of it (the files stay where they are).
  sys::Status (*take_out)(const core::Location& folder, const std::vector<std::string>& paths) = nullptr;

  // ---- Watching and measuring
  // `on_change` runs on a thread of the watch's own after each batch of changes (of those `kinds`) of the
  // folder's items.
  sys::Result<FolderWatch> (*watch)(const core::Location&, std::function<void()> on_change,
                                    sys::ChangeKinds kinds) = nullptr;
  // The bytes and files below a folder; ERROR_CANCELLED when `stop` was seen set.
  sys::Result<FolderMeasure> (*measure)(const core::Location&, const std::atomic<bool>& stop) = nullptr;
  // Which folder sizes a display of the location measures.
  FolderSizes (*folder_sizes)(const core::Location&) = nullptr;
  // A token that ends the place's reads of a thread that answers to it (ListRequest::cancel); null for a
  // place whose reads end by themselves.
  std::shared_ptr<Cancel> (*cancel_token)() = nullptr;
  // Tells the servers of these of its locations, each once, that the program is still there; a place
  // without servers does nothing.
  void (*keep_alive)(const std::vector<core::Location>& shown) = nullptr;

  // ---- Names and words
  // Its name as the window's and the tabs' titles show it.
  std::string (*title)(const core::Location&) = nullptr;
  // The address bar's steps.
  std::vector<core::Crumb> (*crumbs)(const core::Location&) = nullptr;
  // One level up; none at the top.
  std::optional<core::Location> (*parent)(const core::Location&) = nullptr;
  // The item of this name inside the folder, as the place names it (a name, not a path: no separators).
  core::Location (*child)(const core::Location& folder, std::string_view name) = nullptr;
  // The text the path box gives to type over.
  std::string (*address)(const core::Location&) = nullptr;
  // The location jobs take for an item listed here: the item's own, or where the place names a file of this
  // computer by its path (an archive file, an item inside one, a collection's reference), that path as the
  // jobs read paths of this computer, each name a file or folder, never a way into an archive.
  core::Location (*job_item)(const core::Location& listed) = nullptr;
  // Its items show under their headings (a place without headings: false).
  bool (*grouped)(const core::Location&) = nullptr;
  // The panels of an empty and of a failed listing.
  Panel (*empty_panel)(const core::Location&) = nullptr;
  Panel (*failed_panel)(const core::Location&, const ListError&) = nullptr;
  // The kind of folder an Automatic format sees in all of its folders; none: it looks at each folder.
  std::optional<core::AutoFormatKind> auto_format;

  bool can(Ability a) const { return (abilities & uint16_t(a)) != 0; }
  // Items can be written into it (copied, moved, dropped), folders made.
  bool writable() const { return can(Ability::Writable); }
};

// A listed item as the file or folder of this computer its text names: the
// job_item of a place whose items are named by their paths.
core::Location item_by_its_path(const core::Location& listed);

// The place of a kind, and of a location.
const Place& place_of(core::LocationKind kind);
inline const Place& place_of(const core::Location& location) { return place_of(location.kind()); }
inline bool can(const core::Location& location, Ability a) { return place_of(location).can(a); }
// The place of a location given as its text.
inline const Place& place_at(std::string text) { return place_of(location_of(std::move(text))); }

// Whether two locations are in one place: the same kind of place and, where
// the place is reached through an account (a server's), the same account.
// What goes from one to the other goes through the place's own operations
// then; else it is read at the one end and written at the other.
bool same_place(const core::Location& a, const core::Location& b);

// The file at `from` copied into a file of this computer (replacing one of
// that name with `replace`) through its place's read: the new file takes its
// name only once it is whole.
sys::Status fetch_file(const core::Location& from, std::string_view local_path, bool replace);

// The two places this library fills in itself (local_place.cpp): the
// folders of this computer's drives and shares, and the folders inside
// archive files.
Place local_place();
Place archive_place();

// Puts a place that lives above this library in the table (at start, before
// any listing runs), replacing the one of its kind.
void install_place(const Place& place);

// The table's words and panels that every place may take: the panel of an
// empty folder, and of a failed listing by the failure's kind.
Panel empty_folder_panel();
Panel failed_listing_panel(const ListError& error);

// The items of a local folder, or every item below it; the local place's reader.
PlaceListing list_local(const ListRequest& request);
// The items of a folder inside an archive; the archive place's reader.
PlaceListing list_in_archive(const ListRequest& request);

// Items named by their paths (a collection's), one per path: a file or
// folder that is there, an item inside an archive, or none for an item that
// is neither. Each archive is read once, whatever the number of its items.
std::vector<std::optional<PlaceItem>> read_items(const std::vector<std::string>& paths);
// The same for `count` paths made one at a time: `path_at(i)` gives the i-th,
// `take` gets each one's item (or none) in their order, so that no path and
// no item waits in a list of them all.
void read_items(size_t count, const std::function<std::string(size_t)>& path_at,
                const std::function<void(std::optional<PlaceItem>)>& take);

}  // namespace orv::vfs
