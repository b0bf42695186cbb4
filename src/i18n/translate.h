// Lookup of the application's messages in the user's language. The English
// text is the key; every template with placeholders is looked up first and
// then filled. Any thread may translate.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks an English text that is translated later (in a table, say) so the
// catalog check finds it; it expands to the text itself.
#define ORV_N(text) text

namespace orv::i18n {

// One offered language.
struct Language {
  std::string_view tag;      // "en", "de", ...
  std::string_view name;     // its own name, as the language list shows it
  std::string_view catalog;  // the carried catalog text; empty for English
};

// The offered languages, in the order of the language list.
extern const std::array<Language, 7> LANGUAGES;

// Makes the language of `tag` current (exact match with one of the offered
// tags or "qps"; anything else sets "en") and gives the tag set.
std::string_view set_language(std::string_view tag);

// The tag of the current language; "en" until one is set.
std::string_view current_language();

// The row of LANGUAGES for `tag`, the pseudo-language for "qps", else none.
std::optional<Language> find_language(std::string_view tag);

// The current language's translation of `message` under `context`; the message
// itself in English, without a catalog, or without an entry. Never fails.
std::string translate(std::string_view context, std::string_view message);

// As translate(), as a text that lives for the whole run. Both arguments must
// live for the whole run too.
std::string_view translate_static(std::string_view context, std::string_view message);

// translate_static() with an empty context.
std::string_view tr(std::string_view message);

// The form for `count` by the current language's plural rule; untranslated,
// the singular for 1 and the plural otherwise.
std::string translate_plural(std::string_view context, std::string_view singular,
                             std::string_view plural, int64_t count);

// "{0}", "{+1}"... -> argument of that position, "{}" -> next argument in
// order, "{n}" -> count in decimal, "{{" and "}}" -> single braces. A
// placeholder without a matching argument is copied as written.
std::string fill_placeholders(std::string_view tmpl, const std::vector<std::string>& args,
                              std::optional<int64_t> count = std::nullopt);

// A name in the quotation marks of the user's language (“a.txt” in English,
// „a.txt“ in German, « a.txt » in French).
std::string quoted(std::string_view text);

// The index of the plural form that the language of `tag` uses for `count`.
size_t plural_form_index(std::string_view tag, int64_t count);

// A language's catalog parsed on its own, apart from the process-wide one.
class Catalog {
 public:
  // English (an empty catalog) for a tag that matches no language. The
  // pseudo-language "qps" shows every text it is asked for in its form.
  explicit Catalog(std::string_view tag);
  // The catalog text `po` read for the language of `tag`.
  Catalog(std::string_view tag, std::string_view po);
  std::string_view tag() const { return tag_; }
  std::string translate(std::string_view context, std::string_view message) const;
  std::string translate_plural(std::string_view context, std::string_view singular,
                               std::string_view plural, int64_t count) const;
  // The forms of an entry, or null.
  const std::vector<std::string>* find(std::string_view context, std::string_view message) const;

  struct Map;

 private:
  std::string_view tag_;
  bool pseudo_ = false;
  std::shared_ptr<const Map> entries_;
};

// The texts of the notice that offers a restart after the language was changed
// to `chosen_tag`, worded in that language; none when it is already current.
// The process-wide language does not change.
struct RestartNotice {
  std::string message;  // "Orvanel will be in {0} after a restart", filled
  std::string detail;   // "Your windows and tabs come back as they are."
  std::string action;   // "Restart now"
};
std::optional<RestartNotice> restart_notice(std::string_view chosen_tag);

}  // namespace orv::i18n
