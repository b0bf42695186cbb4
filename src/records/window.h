// Small helpers of the windows: attributes at creation, type-ahead key text
// and the folders of a job that the folder trees show.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::records {

// The attributes of a top-level window that the program settles.
struct WindowAttributes {
  bool own_drop_registration = true;  // the windowing layer's own drop target
  bool transparent = false;
};

// No drop registration of the windowing layer; transparent when ORVANEL_MICA
// is present in the environment (any value, even empty).
WindowAttributes window_attributes_hook(WindowAttributes a);

// True unless a character lies below U+0020, in U+007F..U+009F or in the
// private-use range U+E000..U+F8FF; true for the empty text.
bool is_printable_key_text(std::string_view text);

// A folder tree as the rows' path texts (or ids), in order.
using TreeRows = std::span<const std::string>;

// Whether a row's path key equals the path key of `path`.
bool tree_contains_path(TreeRows tree, std::string_view path);

// The next text of `list` from `pos` on (which moves past every text looked
// at) that names a folder of the first tree or of the second one when the
// window has it; group rows and shell places are skipped.
std::optional<std::string> next_tree_folder(const std::vector<std::string>& list, size_t& pos, TreeRows first,
                                            std::optional<TreeRows> second);

}  // namespace orv::records
