/*
 * Settles window attributes, checks typed text and looks up folders in the trees. Paths are
 * compared by core::path_key on both sides, not by their raw text.
 */
#include "records/window.h"

#include "core/path.h"
#include "core/unicode.h"
#include "sys/environment.h"

namespace orv::records {

WindowAttributes window_attributes_hook(WindowAttributes a) {
  a.own_drop_registration = false;
  a.transparent = sys::env_is_set("ORVANEL_MICA");
  return a;
}

bool is_printable_key_text(std::string_view text) {
  for (size_t p = 0; p < text.size();) {
    // utf8_next moves `p` on; the loop has no other step.
    char32_t c = core::utf8_next(text, p);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xE000 && c <= 0xF8FF)) return false;
  }
  return true;
}

bool tree_contains_path(TreeRows tree, std::string_view path) {
  if (tree.empty()) return false;
  std::string key = core::path_key(path);
  for (const std::string& row : tree)
    if (core::path_key(row) == key) return true;
  return false;
}

std::optional<std::string> next_tree_folder(const std::vector<std::string>& list, size_t& pos, TreeRows first,
                                            std::optional<TreeRows> second) {
  while (pos < list.size()) {
    // `pos` moves before the tests, so a returned text is consumed too. With {"::x", "/a", "/b"}
    // and a tree holding only "/b", the first call returns "/b" and leaves `pos` at 3; the next
    // gives nullopt.
    const std::string& t = list[pos++];
    // Tested before the look-up, since tree rows may be ids and a group could match its own row.
    if (t.starts_with("::") || t == "group:favorites" || t == "group:recent" || t == "group:ftp" ||
        t.starts_with("group:ftp:"))
      continue;
    if (tree_contains_path(first, t) || (second && tree_contains_path(*second, t))) return t;
  }
  return std::nullopt;
}

}  // namespace orv::records
