#include "core/name.h"

#include <array>

#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

constexpr std::array<std::string_view, 22> kReservedNames = {
    "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
    "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9",
};

bool is_forbidden(char32_t c) {
  if (c < 0x20) return true;
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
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
      if (c < 0x20)
        list.append(i18n::tr("control characters"));
      else
        utf8_append(list, c);
    }
    return filled(ORV_N("A name can't contain {0}"), std::move(list));
  }

  if (name == "." || name == "..") return std::string(i18n::tr("That name is reserved"));

  if (name.back() == '.' || name.back() == ' ')
    return std::string(i18n::tr("A name can't end with a dot or a space"));

  std::string_view stem = trim_white_end(name.substr(0, name.find('.')));
  std::string lower = to_lower_full(stem);
  for (std::string_view reserved : kReservedNames)
    if (lower == reserved) return filled(ORV_N("Windows reserves the name {0}"), to_upper_full(stem));
  return std::nullopt;
}

std::optional<std::string> check_name_with_folders(std::string_view name) {
  if (name.find('\\') == std::string_view::npos) return check_item_name(name);
  size_t pos = 0;
  while (true) {
    size_t end = name.find('\\', pos);
    std::string_view step = name.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (auto message = check_item_name(step)) {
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
