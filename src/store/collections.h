// The collections known during a run: the user's own (kept in the store) and
// the two built-in ones ("coll://Find results", "coll://Duplicates", in
// memory only), and their place in the table of places. A collection is
// reached by "coll://" and its name; "coll://" alone lists them all. Every operation takes the registry's lock only while
// it works and hands out copies, or snapshots that share the items; the store is never called under it. A
// change of a stored collection goes to the store first and is kept only
// when the store took it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/location.h"
#include "store/store.h"
#include "sys/expected.h"

namespace orv::store {

struct Collection {
  std::string name;                 // shown; empty for one only appended to
  std::vector<std::string> items;   // full paths, in the order added
  std::vector<std::string> groups;  // a heading per item, or empty
  bool stored = false;              // a user collection kept in the store
};

struct CollectionSummary {
  std::string path;  // "coll://" and the name
  std::string name;
  size_t count = 0;
  bool stored = false;
};

using core::kCollectionsRoot;
inline constexpr std::string_view kFindResults = "coll://Find results";
inline constexpr std::string_view kDuplicates = "coll://Duplicates";

// Paths one after another, as a collection keeps its items: the part of
// each up to its last separator (its folder) once for a run of paths in the
// same folder, and the rest (its name) end to end with the others' in one
// buffer; not a block of the heap for each path. A path reads back exactly
// as it was given.
class PathList {
 public:
  PathList() = default;
  explicit PathList(const std::vector<std::string>& paths);
  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // The path at `index`, made anew.
  std::string operator[](size_t index) const;
  void push_back(std::string_view path);
  void append(const std::vector<std::string>& paths);
  std::vector<std::string> to_vector() const;
  bool operator==(const std::vector<std::string>& paths) const;
  // The room of its buffers, in bytes.
  size_t bytes() const;

 private:
  // One word a path: 64 Mi runs of folders, 256 GiB of names.
  struct Slot {
    uint64_t folder : 26;    // into folders_
    uint64_t name_end : 38;  // its name ends here in names_
  };
  std::vector<std::string> folders_;  // each with its separator at the end, or empty
  std::string names_;
  std::vector<Slot> slots_;
  static_assert(sizeof(Slot) == 8);
};

// A collection's items and headings as the registry holds them, shared
// without a copy: a later change of the collection leaves them as they are.
struct CollectionSnapshot {
  std::shared_ptr<const PathList> items;
  std::shared_ptr<const std::vector<std::string>> groups;  // a heading per item, or empty
};

std::string collection_title(std::string_view path);
std::optional<Collection> find_collection(std::string_view path);
std::optional<CollectionSnapshot> collection_snapshot(std::string_view path);
// A collection shown grouped by its headings (the duplicates).
bool collection_flag(std::string_view path);
// The named collections, by name in natural order.
std::vector<CollectionSummary> collections_sorted();

// A user collection of the typed name (trimmed): its path, or the message
// that refuses the name (the name check, a built-in name, the store's error).
sys::Expected<std::string, std::string> create_collection(std::string_view typed_name);
// Appends the paths not there yet (by path key); the number added, or the
// store's error (then nothing is added).
sys::Expected<size_t, std::string> add_to_collection(std::string_view path, const std::vector<std::string>& paths);
// Appends every path (search results, batch by batch), making the entry when needed.
void append_to_collection(std::string_view path, const std::vector<std::string>& paths);
// Registers (or replaces) a built-in collection with no items.
void register_collection(std::string_view path);
// Registers (or replaces) a built-in collection of items with their headings.
void register_grouped_collection(std::string_view path, const std::vector<std::pair<std::string, std::string>>& pairs);
// Takes the paths out (by path key); the store's error keeps them.
sys::Expected<void, std::string> remove_from_collection(std::string_view path, const std::vector<std::string>& paths);
// Removes the collection; the store's error keeps it.
sys::Expected<void, std::string> delete_collection(std::string_view path);

// Start-up: registers the stored collections, then keeps the store for the
// write-throughs.
void load_collections(const Store& store);
// Reads the stored collections again (after jobs that moved their items).
void reload_collections();
// Puts the collections' place in the table of places: their listing, taking
// items out of one, deleting one, their names and panels.
void install_collection_place();

}  // namespace orv::store
