/*
 * Checks item names against the rules of the file system and searches for a free numbered name.
 * check_item_name is the core: is_plain_step and check_name_with_folders call it and add
 * conditions of their own, while it draws on forbidden_name_chars and host_bytes. No state is kept
 * between calls, and whether a name is taken is learned only through the callback given to
 * free_name.
 */
#include "core/name.h"

#include <array>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

// What a name on this file system can't hold: its separator and NUL.
bool is_forbidden(char32_t c) { return c == '/' || c == 0; }

// The longest name in bytes of the host's form.
constexpr size_t kNameMaxBytes = 255;

// The bytes the name takes on the disk: a private-use code that stands for a
// byte (a character a Windows path can't hold, or a byte that isn't UTF-8)
// is that one byte.
size_t host_bytes(std::string_view name) {
  size_t bytes = 0, pos = 0;
  while (pos < name.size()) {
    const size_t start = pos;
    const char32_t c = utf8_next(name, pos);
    // U+F03A carries ':' and counts as one byte although its UTF-8 form has three. U+F041 would
    // carry 'A', which a Windows path can hold, so it isn't mapped and counts as three.
    const bool mapped = c >= 0xF001 && c <= 0xF0FF &&
                        (c < 0xF020 || c >= 0xF080 || std::u32string_view(U"\\:*?\"<>|").find(char32_t(c - 0xF000)) !=
                                                           std::u32string_view::npos);
    bytes += mapped ? 1 : pos - start;
  }
  return bytes;
}

std::string filled(std::string_view tmpl, std::string arg) {
  return i18n::fill_placeholders(i18n::translate("", tmpl), {std::move(arg)});
}

}  // namespace

std::vector<char32_t> forbidden_name_chars(std::string_view text) {
  std::vector<char32_t> out;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = utf8_next(text, pos);
    if (is_forbidden(c) && (out.empty() || out.back() != c)) out.push_back(c);
  }
  return out;
}

std::optional<std::string> check_item_name(std::string_view name) {
  if (trim_white(name).empty()) return std::string(i18n::tr("The name is empty"));

  std::vector<char32_t> bad = forbidden_name_chars(name);
  if (!bad.empty()) {
    std::string list;
    for (char32_t c : bad) {
      if (!list.empty()) list.push_back(' ');
      // NUL has no visible form, so the message names it in words.
      if (c == 0)
        list.append(i18n::tr("control characters"));
      else
        utf8_append(list, c);
    }
    return filled(ORV_N("A name can't contain {0}"), std::move(list));
  }

  if (name == "." || name == "..") return std::string(i18n::tr("That name is reserved"));
  // Counted in host bytes: 255 carried colons pass, although they fill 765 bytes of UTF-8.
  if (host_bytes(name) > kNameMaxBytes) return std::string(i18n::tr("The name is too long"));
  return std::nullopt;
}

bool is_plain_step(std::string_view name) {
  // A message means a broken rule, hence false.
  if (check_item_name(name)) return false;
  for (unsigned char c : name)
    if (c < 0x20 || std::string_view("\\:*?\"<>|").find(char(c)) != std::string_view::npos) return false;
  return true;
}

std::optional<std::string> check_name_with_folders(std::string_view name) {
  if (name.find('\\') == std::string_view::npos) return check_item_name(name);
  size_t pos = 0;
  while (true) {
    size_t end = name.find('\\', pos);
    std::string_view step = name.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (auto message = check_item_name(step)) {
      // A trailing backslash leaves an empty last step, so "a\" gets this message too. A step of
      // blanks isn't empty() and keeps the message of check_item_name.
      if (step.empty()) return std::string(i18n::tr("A folder name between backslashes is empty"));
      return message;
    }
    if (end == std::string_view::npos) return std::nullopt;
    pos = end + 1;
  }
}

sys::Result<std::string> free_name(std::string_view name, bool is_folder,
                                   const NameExistsFn& exists) {
  auto taken = exists(name);
  if (!taken) return std::unexpected(taken.error());
  if (!*taken) return std::string(name);

  std::string_view stem = name, ext;
  size_t dot = name.rfind('.');
  // The last dot divides the name: "a.tar.gz" becomes "a.tar (2).gz", while ".profile" has its dot
  // at 0 and becomes ".profile (2)".
  if (!is_folder && dot != std::string_view::npos && dot > 0) {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
  for (int n = 2; n < kFreeNameMaxTries + 2; ++n) {
    std::string candidate(stem);
    candidate.append(" (").append(std::to_string(n)).append(")").append(ext);
    taken = exists(candidate);
    if (!taken) return std::unexpected(taken.error());
    if (!*taken) return candidate;
  }
  return sys::fail(sys::ERROR_CANNOT_MAKE, std::string(name));
}

}  // namespace orv::core
