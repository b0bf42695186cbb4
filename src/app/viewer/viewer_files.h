// The file side of the preview pane: the program's private folder for copies
// fetched from servers, the beginning of a file read as text (or refused as
// not text), the hex view of a file's first bytes, and the lower-case
// extension that picks a view.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/preview_folder.h"
#include "sys/error.h"

namespace orv::app {

inline constexpr size_t kPreviewTextLimit = 262144;   // bytes of text read
inline constexpr size_t kPreviewHexBytes = 2048;      // bytes shown in the hex view
inline constexpr size_t kPreviewZeroScan = 4096;      // bytes searched for a zero byte

struct PreviewText {
  std::string text;
  bool truncated = false;  // the file is longer than the limit
};

// At most `limit` bytes of the file as text. A file that begins with the
// UTF-16 LE byte-order mark is decoded from the units after it; any other
// file with a zero byte in its first 4,096 bytes is not text (none).
// Invalid sequences become U+FFFD. None when it can't be opened or read.
std::optional<PreviewText> read_preview_text(std::string_view path, size_t limit);

// The same for bytes already read (`more` = the file goes on after them).
std::optional<PreviewText> preview_text_of(std::string_view bytes, size_t limit, bool more);

// One line per 16 bytes: offset, the bytes in upper-case hex padded to 47
// characters, the printable bytes (others "."). Empty when unreadable.
std::string hex_dump(std::string_view path, size_t limit);
std::string hex_dump_of(std::string_view bytes);

// A new folder inside the preview folder for one fetched file, and the path
// the file takes there: the name reduced to one safe step (no separator,
// "." or ".." or device name), and the result checked to stay inside.
sys::Result<std::string> new_preview_copy_path(std::string_view file_name);

// Deletes a fetched copy and its folder when that folder lies inside the
// preview folder and is then empty; failures are ignored.
void discard_preview_file(std::string_view path);


}  // namespace orv::app
