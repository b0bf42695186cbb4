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

// The non-empty texts of a buffer of NUL-terminated UTF-16 texts, unpaired
// surrogates as U+FFFD.
std::vector<std::string> split_multi_string(std::u16string_view buffer);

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

// The language a start uses: ORVANEL_LANG when it names a known language,
// else the setting ui.language (1 "en" ... 7 "zh_CN"), else the system's
// language, else "en".
std::string_view startup_language(std::optional<int64_t> ui_language_setting);

}  // namespace orv::i18n
