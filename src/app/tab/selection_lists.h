// Short lists derived from a tab's entries: the rows to redraw after
// the selection changed, the selected entries, paths and names, and the
// items one command may act on (folders to open, files to start, pictures,
// archives). Each walks its source once, in order, and keeps that order;
// none fails: an item whose attributes can't be read simply doesn't pass.
// UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tab/tab.h"
#include "records/session.h"
#include "ui/records_gen.h"

namespace orv::app {

// The indexes first .. last - 1 at which `before` and `current` differ; an
// index past the end of `before` counts as changed.
std::vector<size_t> changed_selection_rows(const std::vector<bool>& before, const std::vector<bool>& current,
                                           size_t first, size_t last);

// The names of the selected entries among first .. last - 1 (bounded by both lists).
std::vector<std::string> collect_selected_names(const std::vector<ListedEntry>& entries,
                                                const std::vector<bool>& flags, size_t first, size_t last);

// Archives browse as folders ("zip.browse"; off when it isn't a yes/no value).
bool zip_browse_on();
// The entry opens inside the program: a folder, or an archive on disk while
// archives browse as folders (`browse`).
bool opens_as_folder(const ListedEntry& e, bool browse);
// The entries that open inside the program: folders, and archives on disk
// while archives browse as folders. Their paths.
std::vector<std::string> folders_to_open(const std::vector<const ListedEntry*>& entries);
// The entries that open with their own program, at most `limit` of them.
std::vector<std::string> files_to_start(const std::vector<const ListedEntry*>& entries, size_t limit);

// Tests of the item menu (paths compared byte for byte).
std::vector<std::string> folder_paths_among(const std::vector<ListedEntry>& entries,
                                            const std::vector<std::string>& paths);
std::vector<std::string> picture_paths_among(const std::vector<std::string>& paths);
// Real folders now: the folder bit and no link (a link or junction to a
// folder doesn't count).
std::vector<std::string> real_folder_paths_among(const std::vector<std::string>& paths);
// Archive files now: an archive suffix, existing, no folder, no link.
std::vector<const std::string*> archive_file_paths_among(const std::vector<std::string>& paths);

// "jpg" for "C:\a\Photo.JPG"; empty for a name without an extension.
std::string lowercase_extension(std::string_view path);

// A picture the program decodes itself, by its extension.
bool is_picture_file(std::string_view path);
// The tab's first picture, else its first file (the demonstration scenes' pick).
std::optional<size_t> first_picture_else_file(const Tab& tab);

}  // namespace orv::app
