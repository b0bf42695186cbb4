// Lookup of the application's messages in the user's language. The English
// text is the key; every template with placeholders is looked up first and
// then filled.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks an English text that is translated later (in a table, say) so the
// catalog check finds it; it expands to the text itself.
#define ORV_N(text) text

namespace orv::i18n {

// The current language's translation of `message` under `context`; the message
// itself in English, without a catalog, or without an entry. Never fails.
std::string translate(std::string_view context, std::string_view message);

// As translate(), as a text that lives for the whole run.
std::string_view translate_static(std::string_view context, std::string_view message);

// translate_static() with an empty context.
std::string_view tr(std::string_view message);

// The form for `count` by the current language's plural rule; untranslated,
// the singular for 1 and the plural otherwise.
std::string translate_plural(std::string_view context, std::string_view singular,
                             std::string_view plural, int64_t count);

// "{0}", "{1}"... -> argument of that position, "{}" -> next argument in order,
// "{n}" -> count in plain decimal, "{{" and "}}" -> single braces. A
// placeholder without a matching argument is copied as written.
std::string fill_placeholders(std::string_view tmpl, const std::vector<std::string>& args,
                              std::optional<int64_t> count = std::nullopt);

}  // namespace orv::i18n
