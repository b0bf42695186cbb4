#include "sys/host_names.h"

#include "sys/paths.h"
#include "sys/random_source.h"

#include <array>

#include "sys/utf8.h"

namespace orv::sys {
namespace {

constexpr char32_t kBase = 0xF000;

// The bytes that have a private-use code of their own.
constexpr std::array<bool, 256> kMappedByte = [] {
  std::array<bool, 256> m{};
  for (int b = 1; b < 32; ++b) m[b] = true;
  for (unsigned char c : std::string_view("\\:*?\"<>|")) m[c] = true;
  for (int b = 0x80; b < 0x100; ++b) m[b] = true;
  return m;
}();

// A code point that stands for a byte.
bool is_mapped_code(char32_t c) { return c >= kBase && c < kBase + 0x100 && kMappedByte[c - kBase]; }

// The codes that stand for a byte in archive entries: a backslash, and the
// bytes that are not UTF-8 (the other characters are stored as they are).
bool is_archive_code(char32_t c) { return c == kBase + '\\' || (c >= kBase + 0x80 && c < kBase + 0x100); }

// Which bytes a form maps: all that a Windows path can't hold, or only what an
// archive entry can't (a backslash; with Unicode only, the stray bytes too).
enum class Form { Windows, Archive, ArchiveUnicode };

bool byte_kept(unsigned char b, Form form) {
  if (form == Form::Windows) return !kMappedByte[b];
  return b != '\\';  // archives hold every ASCII byte but the separators
}

void append_code(std::string& out, unsigned char b) { append_utf8(out, kBase + b); }

std::string map_from_host(std::string_view host, Form form) {
  std::string out;
  out.reserve(host.size() + 8);
  for (size_t i = 0; i < host.size();) {
    auto b = static_cast<unsigned char>(host[i]);
    if (b < 0x80) {
      if (byte_kept(b, form)) out.push_back(static_cast<char>(b));
      else append_code(out, b);
      ++i;
      continue;
    }
    size_t n = utf8_sequence_length(host, i);
    if (n == 0) {
      if (form == Form::Archive) out.push_back(static_cast<char>(b));
      else append_code(out, b);
      ++i;
      continue;
    }
    size_t pos = i;
    char32_t c = *next_utf8(host, pos);
    if (form == Form::Windows ? is_mapped_code(c) : is_archive_code(c)) {
      for (size_t k = 0; k < n; ++k) append_code(out, static_cast<unsigned char>(host[i + k]));
    } else {
      out.append(host.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

// U+F000-U+F0FF start with EF 80-83.
bool may_hold_mapped_code(std::string_view s) {
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) == 0xEF && (static_cast<unsigned char>(s[i + 1]) & 0xFC) == 0x80) return true;
  return false;
}

bool host_name_is_plain(std::string_view host) {
  bool high = false;
  for (unsigned char b : host) {
    if (b >= 0x80) high = true;
    else if (kMappedByte[b]) return false;
  }
  if (!high) return true;
  if (!is_valid_utf8(host)) return false;
  if (!may_hold_mapped_code(host)) return true;
  for (size_t i = 0; i < host.size();)
    if (is_mapped_code(*next_utf8(host, i))) return false;
  return true;
}

std::string name_from_host(std::string_view host) {
  if (host_name_is_plain(host)) return std::string(host);
  return map_from_host(host, Form::Windows);
}

std::string archive_name_from_host(std::string_view host, bool unicode_only) {
  return map_from_host(host, unicode_only ? Form::ArchiveUnicode : Form::Archive);
}

namespace {

std::string codes_to_bytes(std::string_view name, bool (*stands_for_byte)(char32_t)) {
  if (!may_hold_mapped_code(name)) return std::string(name);
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    size_t n = utf8_sequence_length(name, i);
    if (n == 3) {
      size_t pos = i;
      char32_t c = *next_utf8(name, pos);
      if (stands_for_byte(c)) {
        out.push_back(static_cast<char>(c - kBase));
        i += n;
        continue;
      }
    }
    size_t take = n == 0 ? 1 : n;
    out.append(name.substr(i, take));
    i += take;
  }
  return out;
}

}  // namespace

std::string name_to_host(std::string_view name) { return codes_to_bytes(name, is_mapped_code); }

std::string archive_name_to_host(std::string_view stored) { return codes_to_bytes(stored, is_archive_code); }

std::string host_temp_name(std::string_view host_name, std::string_view tag) {
  const std::string suffix = ".orv-" + std::string(tag) + "-" + random_hex(6);
  size_t room = kHostNameMax > suffix.size() + 1 ? kHostNameMax - suffix.size() - 1 : 0;
  return "." + std::string(host_name.substr(0, room)) + std::string(suffix);
}

std::string temp_name_beside(std::string_view name, std::string_view tag) {
  return name_from_host(host_temp_name(name_to_host(name), tag));
}

std::string carried_from_typed(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char ch : typed) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80 && kMappedByte[b] && b != '\\' && b != '*' && b != '?')
      append_code(out, b);
    else
      out.push_back(ch);
  }
  return out;
}

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_letter_or_digit(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

// Where a drive path starts in a text: a letter, ":\", not inside a word
// or after a separator (a server's path).
bool drive_path_at(std::string_view text, size_t i) {
  if (i + 2 >= text.size() || !is_ascii_letter(text[i]) || text[i + 1] != ':' || text[i + 2] != '\\') return false;
  return i == 0 || (!is_ascii_letter_or_digit(text[i - 1]) && text[i - 1] != '/' && text[i - 1] != '\\');
}

// Where it ends: at the first character a carried path can't hold (a line
// break, a colon, a wildcard, a quote mark "), where the next one starts, or
// at the text's end. What
// follows the path within that stretch holds no separator, so it is shown
// the same either way.
size_t drive_path_end(std::string_view text, size_t start) {
  for (size_t i = start + 3; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x80 && kMappedByte[b] && b != '\\') || drive_path_at(text, i)) return i;
  }
  return text.size();
}

std::string shown_plain(std::string_view text) {
  if (!may_hold_mapped_code(text) && is_valid_utf8(text)) return std::string(text);
  return replace_invalid_utf8(name_to_host(text));
}

}  // namespace

bool display_may_differ(std::string_view text) {
  return may_hold_mapped_code(text) || text.find(":\\") != std::string_view::npos;
}

std::string carried_name_from_typed(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char ch : typed) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80 && kMappedByte[b])
      append_code(out, b);
    else
      out.push_back(ch);
  }
  return out;
}

std::string display_name(std::string_view text) {
  if (text.find(":\\") == std::string_view::npos) return shown_plain(text);
  std::string out;
  size_t done = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!drive_path_at(text, i)) continue;
    const size_t end = drive_path_end(text, i);
    auto host = to_host(text.substr(i, end - i));
    if (!host) continue;
    out += shown_plain(text.substr(done, i - done));
    out += replace_invalid_utf8(*host);
    done = end;
    i = end - 1;
  }
  out += shown_plain(text.substr(done));
  return out;
}

}  // namespace orv::sys
