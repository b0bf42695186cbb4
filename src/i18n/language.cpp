/*
 * Works out the UI language and the number separators from the environment, the setting
 * ui.language and the C library's locale data. Locale names go from preferred_ui_languages through
 * language_tag_of, which maps them to offered tags; windows_ui_language takes the first that maps,
 * and its callers fall back to "en". A choice number is a position in LANGUAGES plus one, so the
 * order of that table is part of what a stored setting means.
 */
#include "i18n/language.h"

#include <algorithm>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

#include "i18n/text.h"
#include "i18n/translate.h"
#include "sys/environment.h"
#include "sys/utf16.h"

namespace orv::i18n {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string env(const char* name) { return sys::env_value(name).value_or(std::string()); }

// "de_DE.UTF-8@euro" -> "de_DE".
std::string_view bare_locale_name(std::string_view n) {
  return n.substr(0, n.find_first_of(".@"));
}

}  // namespace

std::vector<std::string> preferred_ui_languages() {
  std::vector<std::string> out;
  auto add = [&](std::string_view n) {
    n = bare_locale_name(n);
    if (!n.empty()) out.emplace_back(n);
  };
  // Kept in a string of its own because `list` is a view into it.
  const std::string languages = env("LANGUAGE");
  std::string_view list = languages;
  while (!list.empty()) {
    size_t colon = list.find(':');
    add(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  // The first variable with a value decides, in the order in which POSIX lets them override each
  // other. Its name comes after those of LANGUAGE, as the last resort.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string v = env(name);
    if (v.empty()) continue;
    add(v);
    break;
  }
  return out;
}

bool is_traditional_chinese(std::string_view n) {
  for (std::string_view mark : {"-hant", "-tw", "-hk", "-mo"})
    if (n.find(mark) != std::string_view::npos) return true;
  return false;
}

std::optional<std::string_view> language_tag_of(std::string_view name) {
  std::string n(name);
  for (char& c : n) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = '-';
  }
  std::string_view primary = std::string_view(n).substr(0, n.find('-'));
  // Names such as "C" and "POSIX" end here without a tag.
  if (primary.size() != 2) return std::nullopt;
  if (primary == "zh") {
    // None rather than "zh_CN", so that the user's next preferred language gets its turn.
    if (is_traditional_chinese(n)) return std::nullopt;
    return "zh_CN";
  }
  if (primary == "pt") return "pt_BR";
  // Returns the literal and not `primary`, which points into the local string `n` and would
  // dangle.
  for (std::string_view tag : {"en", "de", "fr", "es", "ja"})
    if (primary == tag) return tag;
  return std::nullopt;
}

std::optional<std::string_view> windows_ui_language() {
  for (const std::string& name : preferred_ui_languages())
    if (auto tag = language_tag_of(name)) return tag;
  return std::nullopt;
}

std::optional<char32_t> locale_char(LocaleInfo type) {
  // The user's numeric locale as the environment names it; none when the
  // system has no data for it.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return std::nullopt;
  // Copied before freelocale, because the returned text may belong to the locale object.
  std::string text = nl_langinfo_l(type == LocaleInfo::Thousands ? THOUSEP : RADIXCHAR, loc);
  freelocale(loc);
  // The "C" locale has no thousands separator, for example; number_separators then puts in ','.
  if (text.empty()) return std::nullopt;
  size_t p = 0;
  char32_t c = detail::next_char(text, p);
  return detail::is_white(c) ? U'\u00A0' : c;
}

NumberSeparators number_separators() {
  NumberSeparators s;
  s.thousands = locale_char(LocaleInfo::Thousands).value_or(U',');
  s.decimal = locale_char(LocaleInfo::Decimal).value_or(U'.');
  return s;
}

NumberSeparators ui_number_separators(std::string_view tag) {
  std::string numeric;
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (!(numeric = env(name)).empty()) break;
  // For the tag "de", LC_NUMERIC=de_CH gives the Swiss locale's separators, while en_US doesn't
  // match and leads to the fixed '.' and ',' below. With none of the variables set, the empty name
  // has no tag and the fixed ones apply too.
  if (const auto of = language_tag_of(bare_locale_name(numeric)); of && *of == tag) return number_separators();
  if (tag == "de" || tag == "es" || tag == "pt_BR") return {U'.', U','};
  if (tag == "fr") return {U'\u00A0', U','};
  return {};
}

std::string_view startup_language(std::optional<int64_t> setting) {
  const std::string forced = env("ORVANEL_LANG");
  // find_language also knows the pseudo-language, which has no choice number, so the variable can
  // start it. An empty value names no language and falls through to the setting.
  if (auto lang = find_language(forced)) return lang->tag;
  if (setting && *setting >= 1 && *setting <= static_cast<int64_t>(LANGUAGES.size()))
    return LANGUAGES[*setting - 1].tag;
  return windows_ui_language().value_or("en");
}

std::optional<int64_t> language_choice_of(std::string_view tag) {
  for (size_t i = 0; i < LANGUAGES.size(); ++i)
    if (LANGUAGES[i].tag == tag) return static_cast<int64_t>(i + 1);
  return std::nullopt;
}

std::string_view language_of_choice(int64_t choice) {
  if (choice >= 1 && choice <= static_cast<int64_t>(LANGUAGES.size())) return LANGUAGES[size_t(choice - 1)].tag;
  return windows_ui_language().value_or("en");
}

std::optional<std::string> installer_value_text(std::u16string_view units) {
  if (auto nul = units.find(u'\0'); nul != std::u16string_view::npos) units = units.substr(0, nul);
  // Counted after the cut and in UTF-16 units: 31 units followed by a NUL pass, 32 give none.
  if (units.size() > 31) return std::nullopt;
  return sys::utf16_to_utf8_lossy(units);
}

InstallerTakeover installer_takeover(const std::optional<std::string>& registry_value,
                                     const std::optional<std::string>& stored) {
  InstallerTakeover step;
  // A missing `stored` differs from any value, so the first value found is taken over. `installer`
  // is set even when the value names no offered language; once that is stored, the same value
  // changes nothing at the next start.
  if (!registry_value || registry_value == stored) return step;
  step.installer = *registry_value;
  step.choice = language_choice_of(*registry_value);
  return step;
}

std::string language_choice_label(int64_t choice) {
  if (choice >= 1 && choice <= static_cast<int64_t>(LANGUAGES.size()))
    return std::string(LANGUAGES[size_t(choice - 1)].name);
  // Uses the same fallback as language_of_choice, so the label names the language that the choice
  // really gives.
  const auto system = find_language(windows_ui_language().value_or("en"));
  return fill_placeholders(translate("", "The system's language ({0})"),
                           {std::string(system ? system->name : std::string_view("English"))});
}

}  // namespace orv::i18n
