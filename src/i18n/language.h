// The user's preferred languages and number separators, as the system gives
// them: on this platform from the environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) and the C library's locale data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::i18n {

// The user's preferred UI languages in order ("fr_CA", "en_US", ...), without
// codeset or modifier; empty when the environment names none.
std::vector<std::string> preferred_ui_languages();

// The offered tag for one language name ("en-GB" -> "en", "pt_PT" -> "pt_BR",
// "zh-Hant-TW" -> none), or none.
std::optional<std::string_view> language_tag_of(std::string_view name);

// A normalised name (lower case, "-") that names traditional Chinese.
bool is_traditional_chinese(std::string_view normalised);


// The offered tag of the first preferred language that maps to one, or none.
std::optional<std::string_view> windows_ui_language();

// Locale texts of which one character is asked (the numbers are the system's).
enum class LocaleInfo : uint32_t { Decimal = 14, Thousands = 15 };

// The first character of the user's locale text of `type` (white space becomes
// U+00A0), or none.
std::optional<char32_t> locale_char(LocaleInfo type);

struct NumberSeparators {
  char32_t thousands = U',';
  char32_t decimal = U'.';
};
// The locale's separators; ',' and '.' where it gives none.
NumberSeparators number_separators();
// The separators numbers are shown with in the UI language `tag`: the
// user's numeric locale's (LC_ALL, LC_NUMERIC, LANG) when it is of that
// language ("de_CH" for German), else the language's own ("3.000" in German,
// "3,000" in English and the pseudo-language).
NumberSeparators ui_number_separators(std::string_view tag);

// The language a start uses: ORVANEL_LANG when it names a known language,
// else the setting ui.language (1 "en" ... 7 "zh_CN"), else the system's
// language, else "en".
std::string_view startup_language(std::optional<int64_t> ui_language_setting);

// The choice of the setting ui.language that names the language of `tag`
// (1 "en" ... 7 "zh_CN"); none for a tag that isn't offered.
std::optional<int64_t> language_choice_of(std::string_view tag);

// The language a choice of ui.language means: 1 to 7 their language, any
// other the system's language when it is offered, else "en".
std::string_view language_of_choice(int64_t choice);

// The text the installer left (REG_SZ data as UTF-16 units): up to the first
// NUL, at most 31 characters; none when longer.
std::optional<std::string> installer_value_text(std::u16string_view units);

// What a start takes over of the installer's language: a value that differs
// from the one last taken over is stored as the new one (`installer`), and
// when it names an offered language its choice becomes ui.language.
struct InstallerTakeover {
  std::optional<std::string> installer;  // to store as ui.language.installer
  std::optional<int64_t> choice;         // to store as ui.language
};
// `stored` is none when the setting is missing or couldn't be read.
InstallerTakeover installer_takeover(const std::optional<std::string>& registry_value,
                                     const std::optional<std::string>& stored);

// The label of a choice of ui.language: the language's own name for 1 to 7,
// else "The system's language ({0})" in the current language, with the own name
// of the system's language when it is offered, else "English".
std::string language_choice_label(int64_t choice);

}  // namespace orv::i18n
