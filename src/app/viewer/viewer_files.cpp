/*
 * Reads a bounded piece from the start of a file and turns it into preview text or a hex dump, and
 * hands out and clears the folders that hold fetched copies. The functions taking a path share one
 * read loop and pass its bytes to the ones that work on bytes alone. Each copy gets a randomly
 * named folder of its own, so files of the same name don't meet, and discarding a copy takes both
 * file and folder away.
 */
#include "app/viewer/viewer_files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <random>

#include "app/launch/locations.h"
#include "core/path.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/whole_items.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "sys/utf16.h"
#include "sys/utf8.h"
#include "vfs/archive_list.h"

namespace orv::app {
namespace {

// Reads at most `n` bytes from the start of a file; a read error keeps what
// came before it. None when the file can't be opened.
std::optional<std::string> read_head(std::string_view path, size_t n) {
  auto file = sys::open_file(path);
  if (!file) return std::nullopt;
  std::string out;
  out.resize(n);
  size_t got = 0;
  // A single read may give fewer bytes than asked for, so it repeats until the buffer is full or a
  // read gives nothing, which is the end of the file.
  while (got < n) {
    auto r = file->read(out.data() + got, n - got);
    if (!r) {
      if (got == 0) return std::nullopt;
      break;
    }
    if (*r == 0) break;
    got += *r;
  }
  out.resize(got);
  return out;
}

std::string random_step() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(16, '0');
  uint64_t v = rng();
  for (auto& c : s) {
    c = kDigits[v & 15];
    v >>= 4;
  }
  return s;
}

// The file's name as one step that may live in a local folder.
std::string safe_leaf(std::string_view name) {
  // Both separators count, so "a\b/c.txt" leaves "c.txt". A leaf that is refused or comes back
  // empty becomes "file".
  auto cut = name.find_last_of("/\\");
  std::string leaf(cut == std::string_view::npos ? name : name.substr(cut + 1));
  auto safe = vfs::safe_entry_path(leaf);
  if (!safe || safe->empty() || safe->find('\\') != std::string::npos) return "file";
  return *safe;
}

}  // namespace

std::optional<PreviewText> preview_text_of(std::string_view bytes, size_t limit, bool more) {
  PreviewText out;
  out.truncated = more || bytes.size() > limit;
  // The cut counts bytes, so it can split the last character, which then shows as U+FFFD.
  if (bytes.size() > limit) bytes = bytes.substr(0, limit);
  if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
    auto body = bytes.substr(2);
    auto units = sys::utf16le_units({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
    out.text = sys::utf16_to_utf8_lossy(units);
    return out;
  }
  // This must follow the byte-order mark test: plain Latin text in UTF-16 has a zero in every
  // second byte and would be refused here.
  if (bytes.substr(0, kPreviewZeroScan).find('\0') != std::string_view::npos) return std::nullopt;
  out.text = sys::replace_invalid_utf8(bytes);
  return out;
}

std::optional<PreviewText> read_preview_text(std::string_view path, size_t limit) {
  // The one byte over the limit shows that the file goes on: with a limit of 4, a longer file
  // yields 5 bytes and is marked truncated.
  auto head = read_head(path, limit + 1);
  if (!head) return std::nullopt;
  return preview_text_of(*head, limit, false);
}

std::string hex_dump_of(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve((bytes.size() / 16 + 1) * 78);
  for (size_t line = 0; line * 16 < bytes.size(); ++line) {
    auto group = bytes.substr(line * 16, 16);
    size_t offset = line * 16;
    for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(offset >> shift) & 15];
    out += "  ";
    std::string hex;
    for (size_t i = 0; i < group.size(); ++i) {
      if (i) hex += ' ';
      hex += kHex[uint8_t(group[i]) >> 4];
      hex += kHex[uint8_t(group[i]) & 15];
    }
    // Sixteen bytes take 32 digits and 15 spaces, 47 characters; padding a short last line keeps
    // the printable column aligned.
    hex.resize(47, ' ');
    out += hex;
    out += "  ";
    for (char c : group) out += (uint8_t(c) >= 32 && uint8_t(c) <= 126) ? c : '.';
    out += '\n';
  }
  return out;
}

std::string hex_dump(std::string_view path, size_t limit) {
  auto head = read_head(path, limit);
  return head ? hex_dump_of(*head) : std::string();
}

sys::Result<std::string> new_preview_copy_path(std::string_view file_name) {
  auto base = preview_folder();
  if (!base) return std::unexpected(base.error());
  std::string folder = core::join_path(*base, random_step());
  if (auto made = sys::create_directory(folder); !made) return std::unexpected(made.error());
  std::string path = core::join_path(folder, safe_leaf(file_name));
  if (!core::is_same_or_inside(path, folder) || core::parent_path(path) != folder)
    return sys::fail(sys::ERROR_INVALID_NAME, std::string(file_name));
  return path;
}

void discard_preview_file(std::string_view path) {
  const std::string base = current_preview_folder();
  if (base.empty() || !core::is_same_or_inside(path, base)) return;
  (void)sys::delete_file(path);
  // The key comparison keeps the preview folder itself when the file lay directly in it.
  auto parent = core::parent_path(path);
  if (parent && core::is_same_or_inside(*parent, base) && core::path_key(*parent) != core::path_key(base))
    (void)sys::remove_directory(*parent);  // only when empty
}

}  // namespace orv::app
