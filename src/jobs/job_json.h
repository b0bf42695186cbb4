// The JSON forms of what jobs keep in the store: the JobSpec of a job row and
// the items of an undo record, and the values inside them (path lists and
// pairs, attribute states and changes, detail values, recycled items).
// Writers give compact JSON; readers are strict: a pair is exactly two
// values, a detail value exactly one known member, numbers whole and in
// range. Member order carries no meaning.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/location.h"
#include "core/meta.h"
#include "jobs/spec.h"
#include "records/codec.h"
#include "shell/fileops.h"
#include "store/labels.h"
#include "vfs/archive_kind.h"
#include "vfs/links.h"

namespace orv::jobs {

// An item's attributes and times before a change, kept for undo.
struct AttrState {
  std::string path;
  uint32_t attrs = 0;    // Windows attribute bits
  int64_t created = 0;   // ms since 1970; 0 for a time before 1970
  int64_t modified = 0;

  bool operator==(const AttrState&) const = default;
};

// A property's canonical name ("System.Rating") and its value.
using DetailPair = std::pair<std::string, core::MetaValue>;

// An item's details before a details change.
struct DetailsBefore {
  std::string path;
  std::vector<DetailPair> before;
  std::optional<std::string> stream;  // its own-values text, none when it had none

  bool operator==(const DetailsBefore&) const = default;
};

// ---- Job specs, by stored kind ----

// "recycle", "secure_delete", "delete" (remote only for a delete on a server).
struct SpecPaths {
  std::vector<core::Location> paths;
  std::optional<bool> remote;
  bool operator==(const SpecPaths&) const = default;
};
struct SpecRename {
  std::vector<LocationPair> pairs;
  bool operator==(const SpecRename&) const = default;
};
// A rename on a server keeps only the number of pairs.
struct SpecRemoteRename {
  uint64_t pairs = 0;
  bool remote = true;
  bool operator==(const SpecRemoteRename&) const = default;
};
struct SpecAttributes {
  std::vector<std::string> paths;
  AttrChange change;
  bool operator==(const SpecAttributes&) const = default;
};
struct SpecMetadata {
  std::vector<std::string> paths;
  std::vector<DetailPair> changes;
  bool operator==(const SpecMetadata&) const = default;
};
struct SpecCreateFolder {
  core::Location base;
  std::vector<std::string> paths;  // the new names
  std::optional<bool> remote;
  bool operator==(const SpecCreateFolder&) const = default;
};
// "copy", "move", "image_convert".
struct SpecCopy {
  std::vector<core::Location> sources;
  core::Location dest;
  bool operator==(const SpecCopy&) const = default;
};
struct SpecSync {
  uint64_t ops = 0;
  bool operator==(const SpecSync&) const = default;
};
struct SpecExtract {
  std::string archive;
  std::vector<std::string> items;
  std::string dest;
  bool operator==(const SpecExtract&) const = default;
};
// The password itself is never stored, only whether there was one.
struct SpecArchive {
  std::vector<std::string> sources;
  std::string dest;
  vfs::ArchiveKind format = vfs::ArchiveKind::Zip;
  bool password = false;
  bool operator==(const SpecArchive&) const = default;
};
struct SpecLink {
  std::vector<std::string> sources;
  std::string dest;
  vfs::LinkKind kind = vfs::LinkKind::Symbolic;
  bool operator==(const SpecLink&) const = default;
};
// An undo job's row: the record it undoes.
struct SpecUndo {
  int64_t undo = 0;
  bool operator==(const SpecUndo&) const = default;
};

// ---- Undo items, by action ----

struct UndoPairs {  // "copy", "move"
  std::vector<PathPair> pairs;
  bool operator==(const UndoPairs&) const = default;
};
struct UndoRename {
  std::vector<PathPair> pairs;  // in the order they were done
  std::vector<std::string> dirs;  // folders made for them, in the order made
  bool operator==(const UndoRename&) const = default;
};
struct UndoDirs {  // "create_folder"
  std::vector<std::string> dirs;
  bool operator==(const UndoDirs&) const = default;
};
struct UndoLinks {
  std::vector<std::string> links;
  bool operator==(const UndoLinks&) const = default;
};
struct UndoRecycle {
  std::vector<shell::RecycledItem> recycled;
  bool operator==(const UndoRecycle&) const;
};
// An item a job made, as it was when the job ended: undo takes it away only
// while it is still that item.
struct MadeItem {
  std::string path;
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;      // files only
  int64_t modified = 0;   // files only; ms since 1970
  bool folder = false;
  // A folder whose items are each recorded in the same record (as made items
  // of their own): its undo takes back only those, and keeps what came since.
  std::optional<bool> inside;
  // A file's or link's change time (ctime, ns since 1970), so that any change
  // since counts, also one that put its size and time back; none in records
  // from before it was kept (not checked then).
  std::optional<int64_t> changed;
  bool operator==(const MadeItem&) const = default;
};
// An item named in a job's record before the job makes or changes it, so
// that the next start can tell what a job cut off by the end of the program
// did: `path` is the item made or changed, `source` what it comes from (a
// copy's source, a rename's old path, a partial file beside it), `flag` what
// the job does there where it isn't a plain copy ("replace", "aside",
// "download", "recycle", "rename", "folder", "link", "hard", "extract",
// "zip", "convert"), and a rename keeps its item's device and inode.
// Written as the array [source, path, flag, device, inode] without the
// values at their defaults at its end.
struct UndoIntent {
  std::string source;
  std::string path;
  std::string flag;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const UndoIntent&) const = default;
};
// An item made outside of a job ("create_folder" with the item's paths and what it is).
struct UndoNewItem {
  std::vector<std::string> dirs;
  std::vector<std::string> paths;
  std::vector<MadeItem> made;
  bool operator==(const UndoNewItem&) const = default;
};
// What a job's record holds from its start: the folder the job works in,
// who that folder was as the job started (its device and inode, links
// followed; none in a record of an older version, or where it couldn't be
// read), and whether it is a server transfer's (which only names its
// downloads).
struct UndoOpened {
  std::optional<std::string> dest;
  std::optional<bool> remote;
  std::optional<uint64_t> dest_device;
  std::optional<uint64_t> dest_inode;
  bool operator==(const UndoOpened&) const = default;
};
// The record of a copy or a move, and what the next start found that a cut-off
// one made: each member only where it holds something (a record that holds
// nothing has its empty `pairs`).
struct UndoCopy {
  std::optional<std::vector<PathPair>> pairs;     // (source, where it went): what it made or moved
  std::optional<std::vector<std::string>> dirs;   // folders it made whose items it recorded one by one
  std::optional<std::vector<MadeItem>> made;      // what each item it made was as it ended
  std::optional<std::vector<PathPair>> copies;    // a move's copies whose sources stayed
  std::optional<std::vector<std::string>> replaced;  // the items it replaced, which can't come back
  std::optional<std::vector<PathPair>> aside;     // (former, new name) of the items it renamed out of its way
  std::optional<std::vector<std::string>> changed;  // items a later job replaced (the store adds them)
  std::optional<std::string> dest;                // the folder it worked in
  bool operator==(const UndoCopy&) const = default;
};
struct UndoSync {
  std::vector<PathPair> pairs;
  std::vector<shell::RecycledItem> recycled;
  std::optional<std::vector<MadeItem>> made;  // where recorded: what each copy was
  std::optional<std::vector<std::string>> replaced;  // where it replaced items: their paths
  std::optional<std::vector<std::string>> changed;   // items a later job replaced (the store adds them)
  bool operator==(const UndoSync&) const;
};
struct UndoPaths {  // "zip" (the archive alone), "extract", "convert"
  std::vector<std::string> paths;
  std::optional<std::vector<MadeItem>> made;  // where recorded (extraction): what each path was
  std::optional<std::vector<std::string>> changed;  // items a later job replaced (the store adds them)
  bool operator==(const UndoPaths&) const = default;
};
struct UndoAttributes {
  std::vector<AttrState> before;
  bool operator==(const UndoAttributes&) const = default;
};
struct UndoMetadata {
  std::vector<DetailsBefore> files;
  bool operator==(const UndoMetadata&) const = default;
};
struct UndoLabel {  // (path, former label id or none)
  std::vector<store::LabelChange> before;
  bool operator==(const UndoLabel&) const = default;
};

// Attribute undo records are kept for this many changed items at most.
inline constexpr size_t kMaxAttributeUndoStates = 20000;

// The text of SpecCopy{sources, dest}, written without a copy of the sources
// (a selection may hold a great many).
std::string spec_copy_json(const std::vector<core::Location>& sources, const core::Location& dest);
// The same of the paths a local copy works on.
std::string spec_copy_json(const std::vector<std::string>& sources, const std::string& dest);
// The text of SpecRename{pairs}, written without a copy of the pairs.
std::string spec_rename_json(const std::vector<LocationPair>& pairs);
// The undo record of a rename, written while its pairs are done: each pair in
// its order goes to `pairs_text`, and the record is made of those and of the
// folders made for them; the text is that of to_json(UndoRename).
void append_undo_rename_pair(std::string& pairs_text, std::string_view from, std::string_view to);
std::string undo_rename_json(std::string_view pairs_text, const std::vector<std::string>& dirs);

// The parsed value of a text the writers above made (null for anything else),
// in the shape the store takes.
nlohmann::json json_value(std::string_view text);

// One member of stored undo items read in its form; empty when the items are
// no object, the member is missing or it does not read (nothing to undo for it).
template <class T>
T undo_member(const nlohmann::json& items, std::string_view key);

// The lenient element readers of the undo log's names: a pair is an array
// whose first two values are texts (more are ignored); a recycled item an
// object with a text `path` and a whole `deleted_after` in the signed 64-bit range.
std::optional<PathPair> parse_path_pair(const nlohmann::json& element);
std::optional<shell::RecycledItem> parse_recycled_item(const nlohmann::json& element);

}  // namespace orv::jobs

namespace orv::records {

// [first, second]: an array of exactly two values.
template <class A, class B>
struct Codec<std::pair<A, B>> {
  static void write(std::string& out, const std::pair<A, B>& v) {
    out.push_back('[');
    Codec<A>::write(out, v.first);
    out.push_back(',');
    Codec<B>::write(out, v.second);
    out.push_back(']');
  }
  static bool read(JsonReader& r, std::pair<A, B>& v) {
    bool done = false;
    if (!r.begin_array() || !r.next_element(done)) return false;
    if (done) return r.fail(ReadErrorKind::ShortArray, "0");
    if (!Codec<A>::read(r, v.first) || !r.next_element(done)) return false;
    if (done) return r.fail(ReadErrorKind::ShortArray, "1");
    if (!Codec<B>::read(r, v.second) || !r.next_element(done)) return false;
    return done || r.fail(ReadErrorKind::SurplusValues);
  }
};

// "Empty", or an object with one member named after the variant.
template <>
struct Codec<core::MetaValue> {
  static void write(std::string& out, const core::MetaValue& v);
  static bool read(JsonReader& r, core::MetaValue& v);
};

template <>
struct EnumNames<vfs::LinkKind> {
  static constexpr std::array<std::string_view, 3> names = {"Symbolic", "Hard", "Junction"};
};
template <>
struct EnumNames<vfs::ArchiveKind> {
  static constexpr std::array<std::string_view, 8> names = {"Zip", "SevenZ", "Tar", "TarGz",
                                                             "TarBz2", "Gz", "Bz2", "Rar"};
};

template <>
struct Record<jobs::AttrChange> {
  static constexpr auto fields = std::tuple{
      field("set", &jobs::AttrChange::set, Missing::Required),
      field("clear", &jobs::AttrChange::clear, Missing::Required),
      field("created", &jobs::AttrChange::created, Missing::Required),
      field("modified", &jobs::AttrChange::modified, Missing::Required),
      field("recursive", &jobs::AttrChange::recursive, Missing::Required)};
};
// Also read from the array [path, attrs, created, modified].
template <>
struct Record<jobs::AttrState> {
  static constexpr auto fields = std::tuple{field("path", &jobs::AttrState::path, Missing::Required),
                                            field("attrs", &jobs::AttrState::attrs, Missing::Required),
                                            field("created", &jobs::AttrState::created, Missing::Required),
                                            field("modified", &jobs::AttrState::modified, Missing::Required)};
};
template <>
struct Record<jobs::DetailsBefore> {
  static constexpr auto fields = std::tuple{field("path", &jobs::DetailsBefore::path, Missing::Required),
                                            field("before", &jobs::DetailsBefore::before, Missing::Required),
                                            field("stream", &jobs::DetailsBefore::stream, Missing::Required)};
};
template <>
struct Record<shell::RecycledItem> {
  static constexpr auto fields =
      std::tuple{field("path", &shell::RecycledItem::former_path, Missing::Required),
                 field("deleted_after", &shell::RecycledItem::recycled_ms, Missing::Required)};
};

// A location is kept as its text, and read again from it.
template <>
struct Codec<core::Location> {
  static void write(std::string& out, const core::Location& v) { write_string(out, v.text()); }
  static bool read(JsonReader& r, core::Location& v) {
    std::string text;
    if (!r.read_string(text)) return false;
    v = core::Location::parse(std::move(text));
    return true;
  }
};

template <>
struct Record<jobs::SpecPaths> {
  static constexpr auto fields =
      std::tuple{field("paths", &jobs::SpecPaths::paths, Missing::Required),
                 field("remote", &jobs::SpecPaths::remote, Missing::Default, /*omit_when_absent=*/true)};
};
template <>
struct Record<jobs::SpecRename> {
  static constexpr auto fields = std::tuple{field("pairs", &jobs::SpecRename::pairs, Missing::Required)};
};
template <>
struct Record<jobs::SpecRemoteRename> {
  static constexpr auto fields = std::tuple{field("pairs", &jobs::SpecRemoteRename::pairs, Missing::Required),
                                            field("remote", &jobs::SpecRemoteRename::remote, Missing::Required)};
};
template <>
struct Record<jobs::SpecAttributes> {
  static constexpr auto fields = std::tuple{field("paths", &jobs::SpecAttributes::paths, Missing::Required),
                                            field("change", &jobs::SpecAttributes::change, Missing::Required)};
};
template <>
struct Record<jobs::SpecMetadata> {
  static constexpr auto fields = std::tuple{field("paths", &jobs::SpecMetadata::paths, Missing::Required),
                                            field("changes", &jobs::SpecMetadata::changes, Missing::Required)};
};
template <>
struct Record<jobs::SpecCreateFolder> {
  static constexpr auto fields =
      std::tuple{field("base", &jobs::SpecCreateFolder::base, Missing::Required),
                 field("paths", &jobs::SpecCreateFolder::paths, Missing::Required),
                 field("remote", &jobs::SpecCreateFolder::remote, Missing::Default, /*omit_when_absent=*/true)};
};
template <>
struct Record<jobs::SpecCopy> {
  static constexpr auto fields = std::tuple{field("sources", &jobs::SpecCopy::sources, Missing::Required),
                                            field("dest", &jobs::SpecCopy::dest, Missing::Required)};
};
template <>
struct Record<jobs::SpecSync> {
  static constexpr auto fields = std::tuple{field("ops", &jobs::SpecSync::ops, Missing::Required)};
};
template <>
struct Record<jobs::SpecExtract> {
  static constexpr auto fields = std::tuple{field("archive", &jobs::SpecExtract::archive, Missing::Required),
                                            field("items", &jobs::SpecExtract::items, Missing::Required),
                                            field("dest", &jobs::SpecExtract::dest, Missing::Required)};
};
template <>
struct Record<jobs::SpecArchive> {
  static constexpr auto fields = std::tuple{field("sources", &jobs::SpecArchive::sources, Missing::Required),
                                            field("dest", &jobs::SpecArchive::dest, Missing::Required),
                                            field("format", &jobs::SpecArchive::format, Missing::Required),
                                            field("password", &jobs::SpecArchive::password, Missing::Required)};
};
template <>
struct Record<jobs::SpecLink> {
  static constexpr auto fields = std::tuple{field("sources", &jobs::SpecLink::sources, Missing::Required),
                                            field("dest", &jobs::SpecLink::dest, Missing::Required),
                                            field("kind", &jobs::SpecLink::kind, Missing::Required)};
};
template <>
struct Record<jobs::SpecUndo> {
  static constexpr auto fields = std::tuple{field("undo", &jobs::SpecUndo::undo, Missing::Required)};
};

template <>
struct Record<jobs::UndoPairs> {
  static constexpr auto fields = std::tuple{field("pairs", &jobs::UndoPairs::pairs, Missing::Required)};
};
template <>
struct Record<jobs::UndoRename> {
  static constexpr auto fields = std::tuple{field("pairs", &jobs::UndoRename::pairs, Missing::Required),
                                            field("dirs", &jobs::UndoRename::dirs, Missing::Required)};
};
template <>
struct Record<jobs::UndoDirs> {
  static constexpr auto fields = std::tuple{field("dirs", &jobs::UndoDirs::dirs, Missing::Required)};
};
template <>
struct Record<jobs::UndoNewItem> {
  static constexpr auto fields = std::tuple{field("dirs", &jobs::UndoNewItem::dirs, Missing::Required),
                                            field("paths", &jobs::UndoNewItem::paths, Missing::Required),
                                            field("made", &jobs::UndoNewItem::made, Missing::Required)};
};
template <>
struct Record<jobs::UndoLinks> {
  static constexpr auto fields = std::tuple{field("links", &jobs::UndoLinks::links, Missing::Required)};
};
template <>
struct Record<jobs::UndoRecycle> {
  static constexpr auto fields = std::tuple{field("recycled", &jobs::UndoRecycle::recycled, Missing::Required)};
};
template <>
struct Record<jobs::MadeItem> {
  static constexpr auto fields = std::tuple{field("path", &jobs::MadeItem::path, Missing::Required),
                                            field("device", &jobs::MadeItem::device, Missing::Required),
                                            field("inode", &jobs::MadeItem::inode, Missing::Required),
                                            field("size", &jobs::MadeItem::size, Missing::Required),
                                            field("modified", &jobs::MadeItem::modified, Missing::Required),
                                            field("folder", &jobs::MadeItem::folder, Missing::Required),
                                            field("inside", &jobs::MadeItem::inside, Missing::Default,
                                                  /*omit_when_absent=*/true),
                                            field("changed", &jobs::MadeItem::changed, Missing::Default,
                                                  /*omit_when_absent=*/true)};
};
// Read from the array form (as written) or an object.
template <>
struct Record<jobs::UndoIntent> {
  static constexpr auto fields = std::tuple{field("source", &jobs::UndoIntent::source, Missing::Required),
                                            field("path", &jobs::UndoIntent::path, Missing::Required),
                                            field("flag", &jobs::UndoIntent::flag),
                                            field("device", &jobs::UndoIntent::device),
                                            field("inode", &jobs::UndoIntent::inode)};
};
template <>
struct Codec<jobs::UndoIntent> {
  static void write(std::string& out, const jobs::UndoIntent& v);
  static bool read(JsonReader& r, jobs::UndoIntent& v) { return RecordCodec<jobs::UndoIntent>::read(r, v); }
};
template <>
struct Record<jobs::UndoOpened> {
  static constexpr auto fields =
      std::tuple{field("dest", &jobs::UndoOpened::dest, Missing::Default, /*omit_when_absent=*/true),
                 field("remote", &jobs::UndoOpened::remote, Missing::Default, /*omit_when_absent=*/true),
                 field("dest_device", &jobs::UndoOpened::dest_device, Missing::Default, /*omit_when_absent=*/true),
                 field("dest_inode", &jobs::UndoOpened::dest_inode, Missing::Default, /*omit_when_absent=*/true)};
};
template <>
struct Record<jobs::UndoCopy> {
  static constexpr auto fields =
      std::tuple{field("pairs", &jobs::UndoCopy::pairs, Missing::Default, true),
                 field("dirs", &jobs::UndoCopy::dirs, Missing::Default, true),
                 field("made", &jobs::UndoCopy::made, Missing::Default, true),
                 field("copies", &jobs::UndoCopy::copies, Missing::Default, true),
                 field("replaced", &jobs::UndoCopy::replaced, Missing::Default, true),
                 field("aside", &jobs::UndoCopy::aside, Missing::Default, true),
                 field("changed", &jobs::UndoCopy::changed, Missing::Default, true),
                 field("dest", &jobs::UndoCopy::dest, Missing::Default, true)};
};
template <>
struct Record<jobs::UndoSync> {
  static constexpr auto fields =
      std::tuple{field("pairs", &jobs::UndoSync::pairs, Missing::Required),
                 field("recycled", &jobs::UndoSync::recycled, Missing::Required),
                 field("made", &jobs::UndoSync::made, Missing::Default, /*omit_when_absent=*/true),
                 field("replaced", &jobs::UndoSync::replaced, Missing::Default, /*omit_when_absent=*/true),
                 field("changed", &jobs::UndoSync::changed, Missing::Default, /*omit_when_absent=*/true)};
};
template <>
struct Record<jobs::UndoPaths> {
  static constexpr auto fields =
      std::tuple{field("paths", &jobs::UndoPaths::paths, Missing::Required),
                 field("made", &jobs::UndoPaths::made, Missing::Default, /*omit_when_absent=*/true),
                 field("changed", &jobs::UndoPaths::changed, Missing::Default, /*omit_when_absent=*/true)};
};
template <>
struct Record<jobs::UndoAttributes> {
  static constexpr auto fields = std::tuple{field("before", &jobs::UndoAttributes::before, Missing::Required)};
};
template <>
struct Record<jobs::UndoMetadata> {
  static constexpr auto fields = std::tuple{field("files", &jobs::UndoMetadata::files, Missing::Required)};
};
template <>
struct Record<jobs::UndoLabel> {
  static constexpr auto fields = std::tuple{field("before", &jobs::UndoLabel::before, Missing::Required)};
};

}  // namespace orv::records

namespace orv::jobs {

template <class T>
T undo_member(const nlohmann::json& items, std::string_view key) {
  if (!items.is_object()) return T{};
  auto it = items.find(key);
  if (it == items.end()) return T{};
  std::string text;
  try {
    text = it->dump();
  } catch (const nlohmann::json::exception&) {
    return T{};
  }
  return records::from_json<T>(text).value_or(T{});
}

// A stored record read through its table, member by member: a member that is
// missing or doesn't read is left at its default and the others still read
// (records written by earlier versions, and those their jobs' parts built).
template <records::HasRecord T>
T undo_record(const nlohmann::json& items) {
  T out = records::record_defaults<T>();
  std::apply(
      [&](const auto&... f) {
        ((out.*(f.member) = undo_member<std::remove_cvref_t<decltype(out.*(f.member))>>(items, f.key)), ...);
      },
      records::Record<T>::fields);
  return out;
}

// The members of a record that are there, each with its JSON text: the parts
// a job adds to its stored record as it goes.
template <records::HasRecord T>
std::vector<std::pair<std::string, std::string>> record_parts(const T& v) {
  std::vector<std::pair<std::string, std::string>> out;
  std::apply(
      [&](const auto&... f) {
        auto one = [&](const auto& fd) {
          const auto& m = v.*(fd.member);
          if (fd.omit_when_absent && records::detail::absent(m)) return;
          out.emplace_back(std::string(fd.key), records::to_json(m));
        };
        (one(f), ...);
      },
      records::Record<T>::fields);
  return out;
}

// The values of a member that may be absent; none when it is.
template <class T>
const std::vector<T>& items_of(const std::optional<std::vector<T>>& member) {
  static const std::vector<T> none;
  return member ? *member : none;
}

}  // namespace orv::jobs
