// Key combinations as the UI language writes them: the stored form
// ("Ctrl+Shift+Del", the same in every language) shown with the language's
// own names of the modifiers and named keys ("Strg+Umschalt+Entf"), and a
// shown or typed form read back into the stored one.
#pragma once
#include <string>
#include <string_view>

namespace orv::i18n {

// The combination in the current language's words; alternatives written
// "A / B" are shown one by one. Characters and function keys stay as they
// are, and so does a text that isn't a combination.
std::string shown_keys(std::string_view keys);

// A combination written with the current language's names (or the stored
// ones, in any letter case) in the stored form's words; other parts as they
// are. Spaces around "+" are kept for the caller's own reading.
std::string stored_keys(std::string_view shown);

}  // namespace orv::i18n
