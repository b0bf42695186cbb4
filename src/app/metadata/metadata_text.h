// What the program can tell about one item, in groups of label and value
// ("File", "Custom properties", "Item properties"), that group list as
// text, and the texts of the selection that Copy special puts on the
// clipboard. Gathering touches the disk: callers run it on a worker.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::app {

struct MetaLine {
  std::string label, value;
  bool operator==(const MetaLine&) const = default;
};

struct MetaGroupLines {
  std::string name;
  std::vector<MetaLine> lines;
  bool operator==(const MetaGroupLines&) const = default;
};

// The item's groups: "File" always (an unreadable item keeps its name and
// full path), "Custom properties" while the user has custom fields, "Windows
// properties" when the item has any (sorted by lower-cased label).
std::vector<MetaGroupLines> metadata_lines(const std::string& path);

// "[group]", "label: value" lines, an empty line; every line ends in CR LF.
std::string metadata_text(const std::vector<MetaGroupLines>& groups);

// The letters ACEHIRS of the attribute bits, in that order; empty for none.
std::string metadata_attribute_letters(uint32_t attributes);

// The name without its last extension (a dot first keeps the whole name).
std::string name_without_extension(std::string_view name);

// Copy special's kinds, in the menu's order.
enum class CopyKind : int {
  Files = 0,
  FullPaths = 1,
  Names = 2,
  NamesWithoutExtension = 3,
  Folders = 4,
  Columns = 5,
  TextContents = 6,
  Properties = 7,
};

// The text Copy special puts on the clipboard for the items, and how many of
// them it holds (Text Contents stops adding at `text_limit` bytes in all).
struct CopiedText {
  std::string text;
  size_t items_in = 0;
  bool cut_short = false;
};
inline constexpr uint64_t kCopyTextLimit = uint64_t(64) << 20;

// Kinds 1 to 4, 6 and 7; `shown` is a name as the window shows it,
// `path_text` a path as the programs it is pasted into read it (Full paths
// and the folders they're in), `read_text` a file's text (none: left out).
CopiedText copy_special_text(CopyKind kind, const std::vector<std::string>& paths,
                             const std::function<std::string(std::string_view)>& shown,
                             const std::function<std::string(std::string_view)>& path_text,
                             const std::function<std::optional<std::string>(const std::string&)>& read_text,
                             uint64_t text_limit = kCopyTextLimit);
// The same with paths written as names are.
CopiedText copy_special_text(CopyKind kind, const std::vector<std::string>& paths,
                             const std::function<std::string(std::string_view)>& shown,
                             const std::function<std::optional<std::string>(const std::string&)>& read_text,
                             uint64_t text_limit = kCopyTextLimit);

}  // namespace orv::app
