/*
 * Checks whether a stored text still reads as its record and, when it doesn't, copies it to a
 * spare row before a save can write over it. keep_unreadable fetches the row and passes it to
 * keep_unreadable_text, which asks stored_text_reads and inserts the copy;
 * custom_fields_for_append does the same once its own read has failed. The row under the original
 * key isn't changed here, so a caller has to run this step before its save and stop on an error.
 */
#include "records/keep_aside.h"

#include "i18n/translate.h"
#include "records/customize.h"
#include "records/edge.h"
#include "records/look.h"
#include "records/session.h"
#include "sys/expected.h"

namespace orv::records {
namespace {

constexpr std::string_view kCustomFields = "custom.fields";

// The number of values of a well-formed JSON array, else none.
std::optional<size_t> array_length(std::string_view text) {
  // Counts elements without reading them as records: [{"a":1},7] gives 2, whatever the elements
  // hold.
  JsonReader r(text);
  if (!r.begin_array()) return std::nullopt;
  size_t n = 0;
  while (true) {
    bool done;
    if (!r.next_element(done)) return std::nullopt;
    if (done) break;
    // The element has to be read over before next_element() is called again.
    if (!r.skip_value()) return std::nullopt;
    ++n;
  }
  if (!r.finish()) return std::nullopt;
  return n;
}

}  // namespace

bool stored_text_reads(std::string_view key, std::string_view text) {
  if (key == "layouts") return deserialize_layout_list(text).has_value();
  if (key == "styles") return deserialize_style_list(text).has_value();
  if (key == "themes") return deserialize_theme_list(text).has_value();
  if (key == "look") return deserialize_look(text).has_value();
  if (key == "customize") return deserialize_config(text).has_value();
  if (key == kCustomFields) return deserialize_custom_field_list(text).has_value();
  if (key == "window.default") return deserialize_optional_session(text).has_value();
  if (key == "last_session") return deserialize_session(text).has_value();
  // A key with no line above counts as readable, so its text is never kept aside.
  return true;
}

sys::Expected<std::optional<std::string>, std::string> keep_unreadable_text(
    SettingRows& rows, std::string_view key, std::optional<std::string_view> stored, int64_t now_ms,
    std::FILE* log) {
  if (!stored || stored_text_reads(key, *stored)) return std::optional<std::string>();
  // The next free key from the time on: an earlier kept text is never replaced.
  for (int64_t ms = now_ms; ms < now_ms + 1000; ++ms) {
    // With key "look" and now_ms 5000 this tries look.unreadable.5000, then 5001 and so on up to
    // 5999.
    std::string aside = std::string(key) + ".unreadable." + std::to_string(ms);
    auto added = rows.insert(aside, *stored);
    if (!added) return std::unexpected(added.error());
    if (!*added) continue;
    if (log)
      std::fprintf(log, "orvanel: the stored value of %.*s couldn't be read; it was kept as %s\n",
                   static_cast<int>(key.size()), key.data(), aside.c_str());
    return aside;
  }
  return std::unexpected(std::string("no free key to keep ") + std::string(key) + " aside");
}

sys::Expected<std::optional<std::string>, std::string> keep_unreadable(SettingRows& rows, std::string_view key,
                                                                       int64_t now_ms, std::FILE* log) {
  auto stored = rows.get(key);
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return std::optional<std::string>();
  return keep_unreadable_text(rows, key, std::string_view(**stored), now_ms, log);
}

sys::Expected<std::vector<core::CustomField>, std::string> custom_fields_for_append(SettingRows& rows,
                                                                                   int64_t now_ms,
                                                                                   std::FILE* log) {
  auto stored = rows.get(kCustomFields);
  if (!stored) return std::unexpected(stored.error());
  if (!*stored) return std::vector<core::CustomField>();
  if (auto list = deserialize_custom_field_list(**stored)) return *list;
  // Counted before anything is kept, so a refusal here adds no row.
  auto slots = array_length(**stored);
  if (!slots)
    return std::unexpected(
        i18n::translate("", "The saved custom fields can't be read, so no field can be added."));
  auto kept = keep_unreadable_text(rows, kCustomFields, std::string_view(**stored), now_ms, log);
  if (!kept) return std::unexpected(kept.error());
  std::vector<core::CustomField> out;
  // Two old slots at now_ms 5000 become unreadable-5000-0 and unreadable-5000-1, and the next
  // field appended gets index 2.
  for (size_t i = 0; i < *slots; ++i)
    out.push_back({"unreadable-" + std::to_string(now_ms) + "-" + std::to_string(i), "", "text", true});
  return out;
}

}  // namespace orv::records
