/*
 * Walks a tab's entries, or a list of paths, front to back and gathers what passes one test into a
 * new list. The tests are shared so that the lists agree: opens_as_folder divides entries between
 * folders_to_open and files_to_start, and is_picture_file serves both picture functions. Most
 * tests use what the listing already holds, while real_folder_paths_among and
 * archive_file_paths_among read attributes again through own_info, so their answer holds for the
 * moment of the call. The tab itself is not changed.
 */
#include "app/tab/selection_lists.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/base/test_hooks.h"
#include "core/path.h"
#include "app/base/prefs.h"
#include "app/tab/rows.h"
#include "sys/files.h"
#include "vfs/archive_kind.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// Attributes of the item itself (a link is not followed), or none.
std::optional<sys::FileInfo> own_info(const std::string& path) {
  auto info = sys::file_info(path, false);
  if (!info) return std::nullopt;
  return *info;
}

// Every link this platform has (symbolic links, mount points) is a name
// surrogate: it stands for another item.
bool is_name_surrogate(const sys::FileInfo& info) {
  return info.is_link || (info.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Caps an end index to both lists: last 10 with 8 entries and 5 flags gives 5. A `first` at or
// past the result makes the caller's loop run zero times.
size_t bounded(size_t last, const std::vector<ListedEntry>& entries, const std::vector<bool>& flags) {
  return std::min({last, entries.size(), flags.size()});
}

}  // namespace

void tab_item_rows(const Tab& tab, size_t first, size_t last, const std::vector<uint8_t>& property_numbers,
                   std::vector<ui::ListRow>& out) {
  const auto& sel = tab.selection.selected;
  // The range is cut to the entries, not to the selection: an entry past the selection's end still
  // gets its row, drawn as unselected.
  for (size_t i = first; i < last && i < tab.entries.size(); ++i)
    out.push_back(entry_to_row(tab.entries[i], tab.cut_keys, i < sel.size() && sel[i], property_numbers));
}

std::vector<size_t> changed_selection_rows(const std::vector<bool>& before, const std::vector<bool>& current,
                                           size_t first, size_t last) {
  std::vector<size_t> changed;
  // before {1,0} and current {1,1,0} over 0 .. 3 give 1 (differs) and 2 (new). Indexes past the
  // end of `current` are not reported, even if `before` had them.
  for (size_t i = first; i < last && i < current.size(); ++i)
    if (i >= before.size() || before[i] != current[i]) changed.push_back(i);
  return changed;
}

std::vector<std::string> collect_selected_names(const std::vector<ListedEntry>& entries,
                                                const std::vector<bool>& flags, size_t first, size_t last) {
  std::vector<std::string> out;
  for (size_t i = first, end = bounded(last, entries, flags); i < end; ++i)
    if (flags[i]) out.push_back(entries[i].name());
  return out;
}

bool zip_browse_on() {
  if (auto stored = cached_pref_value(kZipBrowse.key); stored && stored->is_boolean()) return stored->get<bool>();
  // pref_bool falls back on the table's default, and counts a row that
  // isn't yes/no (or is missing) as off.
  return pref(kZipBrowse);
}

bool opens_as_folder(const ListedEntry& e, bool browse) {
  // A folder passes whatever `browse` and on_disk say; an archive suffix counts only together with
  // both.
  return e.is_dir() || (e.on_disk && browse && vfs::is_archive_path(e.location.text()));
}

std::vector<std::string> folders_to_open(const std::vector<const ListedEntry*>& entries) {
  // Read once, so that one call judges all its entries by the same setting.
  const bool browse = zip_browse_on();
  std::vector<std::string> out;
  for (const ListedEntry* e : entries)
    if (opens_as_folder(*e, browse)) out.push_back(e->location.text());
  return out;
}

std::vector<std::string> files_to_start(const std::vector<const ListedEntry*>& entries, size_t limit) {
  const bool browse = zip_browse_on();
  std::vector<std::string> out;
  for (const ListedEntry* e : entries) {
    // Tested before adding, so a limit of 0 gives an empty list. Skipped entries use up none of
    // it: limit 2 over a folder, a.txt, b.txt, c.txt gives a.txt and b.txt.
    if (out.size() >= limit) break;
    if (e->on_disk && !opens_as_folder(*e, browse)) out.push_back(e->location.text());
  }
  return out;
}

std::vector<std::string> folder_paths_among(const std::vector<ListedEntry>& entries,
                                            const std::vector<std::string>& paths) {
  // The result follows the order of `entries`, not of `paths`; a path given twice counts once, and
  // one that is not listed drops out.
  const std::unordered_set<std::string> wanted(paths.begin(), paths.end());
  std::vector<std::string> out;
  for (const ListedEntry& e : entries)
    if (e.is_dir() && wanted.contains(e.location.text())) out.push_back(e.location.text());
  return out;
}

std::vector<std::string> picture_paths_among(const std::vector<std::string>& paths) {
  // Pictures inside an archive are left out by the inner path. The extension is tested first, so
  // other files never need their location worked out.
  std::vector<std::string> out;
  for (const std::string& p : paths)
    if (is_picture_file(p) && vfs::location_of(p).inner_path().empty()) out.push_back(p);
  return out;
}

std::vector<std::string> real_folder_paths_among(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const std::string& p : paths) {
    const auto info = own_info(p);
    if (info && (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) != 0 && !is_name_surrogate(*info))
      out.push_back(p);
  }
  return out;
}

std::vector<const std::string*> archive_file_paths_among(const std::vector<std::string>& paths) {
  // The pointers refer to the strings in `paths`, so they hold only while the caller keeps that
  // vector alive and unchanged.
  std::vector<const std::string*> out;
  for (const std::string& p : paths) {
    if (!vfs::is_archive_path(p)) continue;
    const auto info = own_info(p);
    if (info && (info->attributes & sys::FILE_ATTRIBUTE_DIRECTORY) == 0 && !info->is_dir && !is_name_surrogate(*info))
      out.push_back(&p);
  }
  return out;
}

std::string lowercase_extension(std::string_view path) {
  // Cut to the leaf first, so that a dot in a folder's name is not taken for the extension's:
  // "C:\a.b\readme" gives "".
  std::string leaf = core::path_leaf_name(path);
  auto dot = leaf.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = leaf.substr(dot + 1);
  if (leaf.find_first_not_of('.') == std::string::npos) return {};
  // Only A to Z change ('J' is 74, plus 32 is 'j'); other bytes stay, whatever the locale.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
  return ext;
}

bool is_picture_file(std::string_view path) {
  // Compared exactly, so entries must be lower case and without a dot. Keep the array size equal
  // to the number of entries: a spare slot would be an empty text and match every name without an
  // extension.
  static constexpr std::array<std::string_view, 14> kPictures = {
      "jpg", "png", "bmp", "gif", "tif", "ico", "dib", "jxr", "jpeg", "jfif", "tiff", "heic", "heif", "webp"};
  std::string ext = lowercase_extension(path);
  return std::find(kPictures.begin(), kPictures.end(), ext) != kPictures.end();
}

std::optional<size_t> first_picture_else_file(const Tab& tab) {
  // The whole list is searched for a picture before any other file is accepted: a.txt, b.png gives
  // 1, not 0. A tab with only folders gives none.
  for (size_t i = 0; i < tab.entries.size(); ++i)
    if (!tab.entries[i].is_dir() && is_picture_file(tab.entries[i].location.text())) return i;
  for (size_t i = 0; i < tab.entries.size(); ++i)
    if (!tab.entries[i].is_dir()) return i;
  return std::nullopt;
}

}  // namespace orv::app
