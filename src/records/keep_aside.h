// Nothing stored is lost to a save: where the text of a setting no longer
// reads as its record and a save would write over it, the text is first kept
// under "<key>.unreadable.<ms>", with one line on standard error.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/properties.h"
#include "sys/expected.h"

namespace orv::records {

// The settings rows the rule needs; the store implements it over its table.
class SettingRows {
 public:
  virtual ~SettingRows() = default;
  // The stored text of a key; none when the key has no row.
  virtual sys::Expected<std::optional<std::string>, std::string> get(std::string_view key) = 0;
  // Adds a row; false when the key has one already (it is left as it is).
  virtual sys::Expected<bool, std::string> insert(std::string_view key, std::string_view text) = 0;
};

// Whether a stored text reads as the record of its place: the settings
// layouts, styles, themes, look, customize, custom.fields and window.default,
// and "last_session" for the last session's row. Any other key: true.
bool stored_text_reads(std::string_view key, std::string_view text);

// Before a save over `key` whose stored text is `stored` (none: nothing is
// there): when that text does not read, keeps it under a new key
// "<key>.unreadable.<ms>" and prints one line on `log`. Gives the key it was
// kept under, or none when nothing needed keeping. A failure means the text
// could not be kept, and the save must not go ahead.
sys::Expected<std::optional<std::string>, std::string> keep_unreadable_text(
    SettingRows& rows, std::string_view key, std::optional<std::string_view> stored, int64_t now_ms,
    std::FILE* log = stderr);

// The same for the text that `rows` holds under `key`.
sys::Expected<std::optional<std::string>, std::string> keep_unreadable(SettingRows& rows, std::string_view key,
                                                                       int64_t now_ms, std::FILE* log = stderr);

// The list that a new custom field is appended to. When the stored list does
// not read, its text is kept aside first and its slots are carried over as
// deleted fields, so the new field takes no slot that an old one had (saved
// columns name fields by slot). Refused, with a message for the user, when
// the old text can't be kept or its slots can't be counted.
sys::Expected<std::vector<core::CustomField>, std::string> custom_fields_for_append(SettingRows& rows,
                                                                                   int64_t now_ms,
                                                                                   std::FILE* log = stderr);

}  // namespace orv::records
