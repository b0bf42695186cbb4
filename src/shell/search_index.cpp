#include "shell/search_index.h"

#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::shell {
namespace {

std::string escape_sql(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

}  // namespace

std::string search_scope_url(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  std::string out = "file:";
  for (char c : folder) out += c == '\\' ? '/' : c;
  return out;
}

std::string windows_search_sql(const std::vector<std::string>& folders, bool include_subfolders,
                               std::string_view name_text, std::string_view content_text) {
  std::string sql = "SELECT System.ItemPathDisplay FROM SystemIndex WHERE (";
  for (size_t i = 0; i < folders.size(); ++i) {
    if (i > 0) sql += " OR ";
    sql += include_subfolders ? "SCOPE='" : "DIRECTORY='";
    sql += escape_sql(search_scope_url(folders[i]));
    sql += "'";
  }
  sql += ")";
  std::string name(core::trim_white(name_text));
  if (!name.empty()) {
    std::string like;
    if (name.find_first_of("*?") != std::string::npos) {
      for (char c : name) like += c == '*' ? '%' : c == '?' ? '_' : c;
    } else {
      like = "%" + name + "%";
    }
    sql += " AND System.FileName LIKE '" + escape_sql(like) + "'";
  }
  std::string content;
  for (char c : core::trim_white(content_text))
    if (c != '"') content += c;
  if (!core::trim_white(content).empty()) sql += " AND CONTAINS(*, '\"" + escape_sql(content) + "\"')";
  return sql;
}

bool windows_index_covers(std::string_view) { return false; }

std::optional<std::string> windows_search(std::string_view, const std::atomic<bool>&, FindIndexContext&) {
  // The index provider gives no data source on this desktop.
  return std::string(i18n::tr("The system's search index isn't available"));
}

}  // namespace orv::shell
