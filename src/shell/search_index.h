// The system search index behind find. This desktop has no such index, so the
// searches answer that it isn't available and the probe answers false; the
// query text is still built as the index's SQL dialect wants it.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/find_index.h"

namespace orv::shell {

// "file:" and the folder with forward slashes, trailing backslashes removed.
std::string search_scope_url(std::string_view folder);

// SELECT System.ItemPathDisplay FROM SystemIndex WHERE (SCOPE|DIRECTORY=...
// OR ...) [AND System.FileName LIKE '...'] [AND CONTAINS(*, '"..."')]; every
// quoted text has its single quotes doubled.
std::string windows_search_sql(const std::vector<std::string>& folders, bool include_subfolders,
                               std::string_view name_text, std::string_view content_text);

// Whether the index holds anything below the folder: false here.
bool windows_index_covers(std::string_view folder);

// Runs the query; the message when the index can't be used (always, here).
std::optional<std::string> windows_search(std::string_view query, const std::atomic<bool>& cancel,
                                          FindIndexContext& ctx);

}  // namespace orv::shell
