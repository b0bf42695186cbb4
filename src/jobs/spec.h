// The request for one job, as the UI hands it to the engine: one variant per
// kind of work, with the values the kind's code reads.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/location.h"
#include "records/options.h"
#include "shell/propstore.h"
#include "sys/fs_list.h"
#include "vfs/archive_kind.h"
#include "vfs/links.h"

namespace orv::jobs {

// (from, to): an item's two paths.
using PathPair = std::pair<std::string, std::string>;
// (old, new): an item's location before a rename and after it.
using LocationPair = std::pair<core::Location, core::Location>;

// What an attribute job changes. A bit in both masks ends up on.
struct AttrChange {
  uint32_t set = 0;
  uint32_t clear = 0;
  std::optional<int64_t> created;   // ms since 1970; none leaves the time
  std::optional<int64_t> modified;
  bool recursive = false;           // also everything inside chosen folders

  bool operator==(const AttrChange&) const = default;
};

// An item as the folder comparison saw it. A synchronisation checks it again
// before it overwrites or deletes, so that what changed since is not lost.
struct SeenItem {
  uint64_t size = 0;     // 0 for a folder
  int64_t modified = 0;  // last write, ms since 1970
  bool is_folder = false;
  bool operator==(const SeenItem&) const = default;
};

// How a comparison sees a listed item: a folder only when it is a real one
// (a link to a folder, and a junction, count as items of their own).
SeenItem seen_item(const sys::FindData& listed);

// One operation a synchronisation carries out.
struct CopyEntry {
  core::Location source;
  core::Location target;
  // What the comparison saw at the target; none: nothing was there. Anything
  // else found there now is asked about as a conflict, never overwritten.
  std::optional<SeenItem> target_seen;
  bool operator==(const CopyEntry&) const = default;
};
struct DeleteEntry {  // to the Recycle Bin
  core::Location path;
  SeenItem seen;  // an item that no longer looks like this is left where it is
  bool operator==(const DeleteEntry&) const = default;
};
using SyncOp = std::variant<CopyEntry, DeleteEntry>;

// 0 stored, 1 to 3 deflate at levels 1, 6 and 9.
using ArchiveLevel = uint8_t;

// The locations the texts name, each read once where it enters a job (a
// pasted list, a drop, a stored row).
std::vector<core::Location> locations_of(const std::vector<std::string>& texts);
// The texts of locations, as the file log and the stored rows keep them.
std::vector<std::string> texts_of(const std::vector<core::Location>& locations);
// The same for pairs of texts and of locations.
std::vector<LocationPair> location_pairs_of(const std::vector<PathPair>& texts);
std::vector<PathPair> texts_of(const std::vector<LocationPair>& pairs);

namespace spec {

// The items of a copy or a move and the folder they go to. Every request
// holds locations: a text is read as one where it enters (a pasted list, a
// drop, a tab's folder), never again on its way to the job.
struct Copy {
  std::vector<core::Location> sources;
  core::Location dest;  // folder
};
struct Move {
  std::vector<core::Location> sources;
  core::Location dest;
};
struct CopyWithOptions {
  std::vector<core::Location> sources;
  core::Location dest;
  records::CopyOptions options;
  bool is_move = false;
};
// The items sent to the Recycle Bin (deleted for good where there is none).
struct Recycle {
  std::vector<core::Location> paths;
};
struct DeleteByName {
  std::vector<core::Location> folders;
  std::string names;  // the name patterns
};
struct Wipe {
  std::vector<core::Location> paths;
};
// The items deleted for good.
struct Delete {
  std::vector<core::Location> paths;
};
struct UndoLast {};
struct UndoEntries {
  std::vector<int64_t> ids;
};
// Items renamed: each pair's old location and its new one.
struct Rename {
  std::vector<LocationPair> pairs;
};
struct NewFolders {
  core::Location base;
  std::vector<std::string> names;  // relative, may hold backslashes
};
struct Attributes {
  AttrChange change;
  std::vector<core::Location> paths;
};
struct Extract {
  core::Location archive;
  std::vector<std::string> items;  // inner paths; empty: everything
  core::Location dest;
};
struct Archive {
  std::vector<core::Location> sources;
  core::Location dest;  // the archive's path
  std::optional<std::string> password;
  ArchiveLevel level = 2;
  vfs::ArchiveKind format = vfs::ArchiveKind::Zip;
};
struct Sync {
  std::vector<SyncOp> ops;
  bool delete_first = false;
};
struct ConvertPictures {
  std::vector<core::Location> sources;
  core::Location dest;
  records::ConvertOptions options;
};
struct Details {
  std::vector<core::Location> paths;
  std::vector<shell::PropertyEdit> changes;
};
struct Link {
  std::vector<core::Location> sources;
  core::Location dest;  // the folder the links are made in
  vfs::LinkKind kind = vfs::LinkKind::Symbolic;
};

}  // namespace spec

using JobSpec = std::variant<spec::Copy, spec::Move, spec::CopyWithOptions, spec::Recycle, spec::DeleteByName,
                             spec::Wipe, spec::Delete, spec::UndoLast, spec::UndoEntries, spec::Rename,
                             spec::NewFolders, spec::Attributes, spec::Extract, spec::Archive, spec::Sync,
                             spec::ConvertPictures, spec::Details, spec::Link>;

inline bool is_undo_job(const JobSpec& s) {
  return std::holds_alternative<spec::UndoLast>(s) || std::holds_alternative<spec::UndoEntries>(s);
}

}  // namespace orv::jobs
