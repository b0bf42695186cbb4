// JSON form of the synchronisation options and presets and the find presets.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/rules.h"
#include "core/sync.h"
#include "records/codec.h"
#include "records/rules.h"

namespace orv::records {

// A named synchronisation preset.
struct SyncSettings {
  std::string left;
  std::string right;
  core::SyncOptions options;
  core::Rule rule;  // only files that pass it are compared

  bool operator==(const SyncSettings&) const = default;
};

// A named find preset: everything the find panel holds, unchecked.
struct FindSettings {
  std::string name;
  std::string folder;  // ";" between folders
  uint64_t kind = 0;   // 0 files and folders, 1 files, 2 folders, 3 + n: type group n
  uint64_t date = 0;
  uint64_t size_op = 0;
  std::string size;
  std::string text;
  std::string skip;
  bool subfolders = false;
  bool advanced = false;  // match `rule` instead of the simple fields
  bool index = false;     // let the search index answer for the folders it covers
  core::Rule rule;
  uint64_t name_mode = 0;
  uint64_t text_mode = 0;
  bool case_ = false;
  bool accents = false;
  bool whole_words = false;
  uint64_t date_field = 0;  // 0 modified, 1 created
  std::string date_from;
  std::string date_to;
  std::string size_to;
  std::string exclude;
  bool archives = false;

  bool operator==(const FindSettings&) const = default;
};

template <>
struct EnumNames<core::SyncDirection> {
  static constexpr std::array<std::string_view, 2> names = {"LeftToRight", "Both"};
};
template <>
struct EnumNames<core::SyncMethod> {
  static constexpr std::array<std::string_view, 4> names = {"SizeAndDate", "Date", "Size", "Contents"};
};

template <>
struct Record<core::SyncOptions> {
  using S = core::SyncOptions;
  static constexpr auto fields = std::tuple{
      field("direction", &S::direction),         field("method", &S::method),
      field("subfolders", &S::subfolders),       field("delete_orphans", &S::delete_orphans),
      field("ignore_hour", &S::ignore_hour),     field("ignore_seconds", &S::ignore_seconds),
      field("delete_first", &S::delete_first),   field("skip", &S::skip)};
};
template <>
struct Record<SyncSettings> {
  static constexpr auto fields = std::tuple{
      field("left", &SyncSettings::left), field("right", &SyncSettings::right),
      field("options", &SyncSettings::options), field("rule", &SyncSettings::rule)};
};
template <>
struct Record<FindSettings> {
  using F = FindSettings;
  static constexpr auto fields = std::tuple{
      field("name", &F::name),           field("folder", &F::folder),       field("kind", &F::kind),
      field("date", &F::date),           field("size_op", &F::size_op),     field("size", &F::size),
      field("text", &F::text),           field("skip", &F::skip),           field("subfolders", &F::subfolders),
      field("advanced", &F::advanced),   field("index", &F::index),         field("rule", &F::rule),
      field("name_mode", &F::name_mode), field("text_mode", &F::text_mode), field("case", &F::case_),
      field("accents", &F::accents),     field("whole_words", &F::whole_words),
      field("date_field", &F::date_field), field("date_from", &F::date_from), field("date_to", &F::date_to),
      field("size_to", &F::size_to),     field("exclude", &F::exclude),     field("archives", &F::archives)};
};

void serialize_sync_settings(std::string& out, const SyncSettings& s);
ReadResult<SyncSettings> deserialize_sync_settings(std::string_view text);
void serialize_find_settings(std::string& out, const FindSettings& s);
ReadResult<FindSettings> deserialize_find_settings(std::string_view text);

// The folders the search index covers and the others, each in input order.
// `is_indexed` asks the index about one folder (false when it can't answer).
struct IndexedSplit {
  std::vector<std::string> covered;
  std::vector<std::string> others;
};
IndexedSplit split_indexed_folders(const std::vector<std::string>& folders,
                                   const std::function<bool(std::string_view)>& is_indexed);

}  // namespace orv::records
