/*
 * Checks how texts are looked up, pluralised, filled with arguments and pseudo-translated, both
 * through the language set for the whole process and through Catalog objects built for one tag.
 * The current language is shared by the tests, so those that switch it set "en" again at their
 * end. Further tests cover the lifetime of the views tr returns, the restart notice worded in a
 * language that isn't active, and key names written in a language's words and read back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "i18n/catalogs.h"
#include "i18n/keys.h"
#include "i18n/po.h"
#include "i18n/translate.h"

namespace orv::i18n {
namespace {

// The checks are folded into the child's exit code, because a failed EXPECT inside the child
// wouldn't be counted in the parent process.
TEST(Translate, EnglishBeforeAnyLanguageIsSet) {
  // In a child process, so no other test has set a language yet.
  EXPECT_EXIT(
      {
        bool ok = tr("Cancel") == "Cancel" && current_language() == "en" &&
                  translate("tip", "Cancel") == "Cancel" &&
                  translate_plural("", "{n} item", "{n} items", 0) == "{n} items";
        std::exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// set_language returns the tag that took effect. Another letter case, a hyphen for the underscore
// or a trailing space makes a tag unknown, and "en" is used instead.
TEST(Translate, TagsMatchExactly) {
  for (const char* tag : {"DE", "pt-BR", "", "de_DE", "qps "}) EXPECT_EQ(set_language(tag), "en") << tag;
  for (const Language& l : LANGUAGES) EXPECT_EQ(set_language(l.tag), l.tag);
  EXPECT_EQ(set_language("qps"), "qps");
  EXPECT_EQ(current_language(), "qps");
  set_language("en");
}

TEST(Translate, EveryLanguageRowCarriesItsCatalog) {
  for (const Language& l : LANGUAGES) {
    auto found = find_language(l.tag);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, l.name);
    if (l.tag == "en") {
      EXPECT_TRUE(found->catalog.empty());
    } else {
      // The catalog is still raw PO text, so the line end is searched as a backslash and an n.
      // Including it also keeps a tag from matching a longer one that starts the same way.
      EXPECT_NE(found->catalog.find("Language: " + std::string(l.tag) + "\\n"), std::string_view::npos) << l.tag;
    }
  }
  EXPECT_EQ(find_language("qps")->name, "Pseudo");
  EXPECT_FALSE(find_language("xx"));
}

TEST(Pseudo, TextsAsTheTestLanguageShowsThem) {
  // The number of tildes is 0.35 times the character count, rounded, and at least one: "OK" gives
  // 0.7 and so 1, and the empty text still gets 1. The placeholders {n} and {0} stay as they are,
  // but {N} and {name} are accented like other text.
  const std::pair<const char*, const char*> cases[] = {
      {"OK", "[ÖĶ ~]"},
      {"Cancel", "[Çåñçéļ ~~]"},
      {"{n} items", "[{n} îţéɱš ~~~]"},          // 9 characters: 3.15 -> 3
      {"{0} of {1}", "[{0} öƒ {1} ~~~~]"},     // 10: 3.5 -> 4 (to even)
      {"abcdefghijklmnopqrstuvwxyz", "[åƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž ~~~~~~~~~]"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "[ÅƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ ~~~~~~~~~]"},
      {"", "[ ~]"},
      {"Ärger", "[Äŕĝéŕ ~~]"},  // 5 characters, not 6 bytes: 1.75 -> 2
      {"{N} {name}", "[{Ñ} {ñåɱé} ~~~~]"},
  };
  for (auto [in, want] : cases) EXPECT_EQ(pseudo_text(in), want) << in;
}

TEST(Pseudo, CatalogCoversTheTemplate) {
  std::vector<PoEntry> tmpl = parse_po(carried_template_text());
  // The template has to hold more than its header, or the loop below would pass without checking a
  // message.
  ASSERT_GT(tmpl.size(), 1u);
  set_language("qps");
  EXPECT_EQ(tr("OK"), "[ÖĶ ~]");
  EXPECT_EQ(tr("Cancel"), "[Çåñçéļ ~~]");
  for (const PoEntry& e : tmpl) {
    if (e.id.empty()) continue;
    if (e.id_plural) {
      // Count 1 picks the singular and 2 the plural, so both forms of the pseudo entry are
      // compared with their own source text.
      EXPECT_EQ(translate_plural(e.context, e.id, *e.id_plural, 1), pseudo_text(e.id));
      EXPECT_EQ(translate_plural(e.context, e.id, *e.id_plural, 2), pseudo_text(*e.id_plural));
    } else {
      EXPECT_EQ(translate(e.context, e.id), pseudo_text(e.id));
    }
  }
  set_language("en");
}

TEST(Translate, ContextsPluralsAndForms) {
  const char* po =
      "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
      "msgctxt \"tip\"\nmsgid \"Open\"\nmsgstr \"Tipp-Öffnen\"\n\n"
      "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
      "msgid \"Old\"\nmsgstr \"Alt\"\n\nmsgid \"Old\"\nmsgstr \"Älter\"\n\n"
      "#, fuzzy\nmsgid \"Fuzzy\"\nmsgstr \"Unscharf\"\n\n"
      "msgid \"Empty\"\nmsgstr \"\"\n\n"
      "msgid \"{n} file\"\nmsgid_plural \"{n} files\"\nmsgstr[0] \"{n} Datei\"\nmsgstr[1] \"\"\n\n"
      "msgid \"{n} tab\"\nmsgid_plural \"{n} tabs\"\nmsgstr[0] \"{n} Tab(s)\"\n\n"
      "msgid \"{n} item\"\nmsgid_plural \"{n} items\"\nmsgstr[0] \"{n} Element\"\nmsgstr[1] \"{n} Elemente\"\n";
  // These results don't depend on the plural rule, so they have to be the same under three tags,
  // although the header in the text says "de". A context that has no entry gives the id back and
  // doesn't fall back to the entry without a context.
  for (const char* tag : {"de", "fr", "ja"}) {
    Catalog c(tag, po);
    EXPECT_EQ(c.translate("tip", "Open"), "Tipp-Öffnen");
    EXPECT_EQ(c.translate("", "Open"), "Öffnen");
    EXPECT_EQ(c.translate("menubar", "Open"), "Open");
    EXPECT_EQ(c.translate("", "Old"), "Älter");  // the later duplicate wins
    EXPECT_EQ(c.translate("", "Fuzzy"), "Fuzzy");
    EXPECT_EQ(c.translate("", "Empty"), "Empty");
    EXPECT_EQ(c.translate("", ""), "");  // the header is no entry
    // An entry with an empty form is left out; English rules then apply.
    EXPECT_EQ(c.translate_plural("", "{n} file", "{n} files", 0), "{n} files");
    // One form serves every count.
    for (int64_t n : {0, 1, 2, -1}) EXPECT_EQ(c.translate_plural("", "{n} tab", "{n} tabs", n), "{n} Tab(s)");
  }
  // The tag given to the constructor picks the rule. German uses the first form for exactly 1, so
  // 0 and -1 take the second; French uses the first for 0 and -1 too; Japanese has a single form.
  EXPECT_EQ(Catalog("de", po).translate_plural("", "{n} item", "{n} items", 0), "{n} Elemente");
  EXPECT_EQ(Catalog("fr", po).translate_plural("", "{n} item", "{n} items", 0), "{n} Element");
  EXPECT_EQ(Catalog("ja", po).translate_plural("", "{n} item", "{n} items", 0), "{n} Element");
  EXPECT_EQ(Catalog("de", po).translate_plural("", "{n} item", "{n} items", -1), "{n} Elemente");
  EXPECT_EQ(Catalog("fr", po).translate_plural("", "{n} item", "{n} items", -1), "{n} Element");

  struct Case {
    const char* tag;
    int64_t count;
    size_t form;
  };
  // The unknown tag "xx" follows the English rule, so 3 gives form 1.
  const Case cases[] = {{"de", 0, 1}, {"de", 1, 0}, {"de", -1, 1}, {"de", 2, 1},  {"es", 1, 0},
                        {"fr", 0, 0}, {"fr", 1, 0}, {"fr", -5, 0}, {"fr", 2, 1},  {"pt_BR", 2, 1},
                        {"ja", 0, 0}, {"ja", 5, 0}, {"zh_CN", 2, 0}, {"qps", 0, 1}, {"en", 1, 0},
                        {"xx", 3, 1}};
  for (const Case& c : cases) EXPECT_EQ(plural_form_index(c.tag, c.count), c.form) << c.tag << c.count;
}

TEST(Translate, UntranslatedPluralsFollowEnglish) {
  // No entry exists for these ids, so the English rule decides even under French, where 0 would
  // otherwise take the singular.
  for (const char* tag : {"en", "de", "fr", "ja"}) {
    set_language(tag);
    for (int64_t n : {0, 2, -1}) EXPECT_EQ(translate_plural("", "{n} zork", "{n} zorks", n), "{n} zorks");
    EXPECT_EQ(translate_plural("", "{n} zork", "{n} zorks", 1), "{n} zork");
  }
  set_language("en");
}

TEST(Catalog, Tags) {
  Catalog fr("fr");
  EXPECT_EQ(fr.tag(), "fr");
  Catalog unknown("xx");
  // An unknown tag turns into "en", and the catalog then gives each text back unchanged.
  EXPECT_EQ(unknown.tag(), "en");
  EXPECT_EQ(unknown.translate("", "Restart now"), "Restart now");
  Catalog q("qps");
  EXPECT_EQ(q.translate("", "Restart now"), pseudo_text("Restart now"));
  EXPECT_EQ(q.find("", ""), nullptr);
}

TEST(FillPlaceholders, Forms) {
  struct Case {
    const char* tmpl;
    std::vector<std::string> args;
    std::optional<int64_t> count;
    const char* want;
  };
  // Doubled braces stand for single ones, so {{0}} gives {0} and isn't filled. An index is read by
  // value: twenty digits ending in 1 still mean 1, while twenty nines don't fit and the
  // placeholder is left as written. One leading plus sign is accepted, a minus sign isn't. The
  // smallest int64_t has no positive counterpart, so it can't be printed by negating it first.
  const Case cases[] = {
      {"{1} and {0}", {"a", "b"}, {}, "b and a"},
      {"{} {} {}", {"a", "b"}, {}, "a b {}"},
      {"{{0}}", {"a"}, {}, "{0}"},
      {"{n} items", {}, -3, "-3 items"},
      {"{n} items", {}, {}, "{n} items"},
      {"{x} and {", {"a"}, {}, "{x} and {"},
      {"{+1}{0}", {"a", "b"}, {}, "ba"},
      {"{} {1} {}", {"a", "b"}, {}, "a b b"},  // {N} does not move the counter
      {"{2}", {"a"}, {}, "{2}"},
      {"{00000000000000000001}", {"a", "b"}, {}, "b"},
      {"{99999999999999999999}", {"a"}, {}, "{99999999999999999999}"},
      {"{-1} {+} {-} {1a} {++1}", {"a", "b"}, {}, "{-1} {+} {-} {1a} {++1}"},
      {"a}b }} {", {}, {}, "a}b } {"},
      {"{a{0}", {"x"}, {}, "{a{0}"},
      {"{n}", {}, INT64_MIN, "-9223372036854775808"},
      {"«{0}» – {n}", {"ü"}, 1, "«ü» – 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(fill_placeholders(c.tmpl, c.args, c.count), c.want) << c.tmpl;
}

TEST(TranslateStatic, InternsOncePerLanguage) {
  set_language("en");
  // A static array, so its address stays valid for the whole run and can be compared with the
  // pointer tr returns.
  static const char kText[] = "Restart now";
  EXPECT_EQ(tr(kText).data(), kText);  // English: the text itself

  set_language("qps");
  std::string_view seen[2];
  // Both threads ask for a text that may not be interned yet. Each writes its own element of seen,
  // which is read only after the joins.
  std::thread a([&] { seen[0] = tr(kText); });
  std::thread b([&] { seen[1] = tr(kText); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], pseudo_text(kText));
  // Equal addresses, not just equal texts, show that the two threads share one interned copy.
  EXPECT_EQ(seen[0].data(), seen[1].data());
  // Untranslated texts intern as themselves.
  set_language("de");
  static const char kOther[] = "Not a message of the program";
  // Asked twice, so that a repeated lookup also has to return the caller's own array.
  EXPECT_EQ(tr(kOther).data(), kOther);
  EXPECT_EQ(tr(kOther).data(), kOther);

  // Still valid, and unchanged, after the language changed.
  set_language("en");
  EXPECT_EQ(seen[0], pseudo_text(kText));
  EXPECT_EQ(tr(kText).data(), kText);
}

TEST(RestartNotice, WordedInTheChosenLanguageWithoutSwitching) {
  set_language("en");
  EXPECT_FALSE(restart_notice("en"));

  // A reader that would see any momentary switch of the language.
  std::atomic<bool> stop = false, switched = false;
  // Once switched is true the chain keeps it true, so a single wrong reading is still seen after
  // the join.
  std::thread watcher([&] {
    while (!stop) switched = switched || current_language() != "en" || tr("Restart now") != "Restart now";
  });
  std::optional<RestartNotice> n;
  // Repeated to give the watcher more chances to catch a short switch of the language.
  for (int i = 0; i < 20; ++i) n = restart_notice("qps");
  stop = true;
  watcher.join();
  EXPECT_FALSE(switched);
  ASSERT_TRUE(n);
  // The template is pseudo-translated before the language name goes in, so "Pseudo" itself keeps
  // its plain letters.
  EXPECT_EQ(n->message, fill_placeholders(pseudo_text("Orvanel will be in {0} after a restart"), {"Pseudo"}));
  EXPECT_EQ(n->detail, pseudo_text("Your windows and tabs come back as they are."));
  EXPECT_EQ(n->action, pseudo_text("Restart now"));

  // An unknown tag still gives a notice, worded in English, whereas the tag "en" gives none while
  // English is active.
  auto unknown = restart_notice("xx");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->message, "Orvanel will be in English after a restart");
  EXPECT_EQ(current_language(), "en");
}

}  // namespace
}  // namespace orv::i18n

namespace orv::i18n {
namespace {

// Key combinations in each language's words, as its notices write them, and
// a typed form in those words (or the stored ones) read back.
TEST(ShownKeys, EachLanguageWritesKeysInItsOwnWords) {
  struct Case {
    const char* tag;
    const char* stored;
    const char* shown;
  };
  // In "Ctrl++" the last plus is the key itself, so it has to survive both directions. In a text
  // with " / " the words on both sides are translated.
  const Case cases[] = {
      {"en", "Ctrl+Shift+Del", "Ctrl+Shift+Del"},
      {"de", "Ctrl+Shift+Del", "Strg+Umschalt+Entf"},
      {"de", "Alt+Up", "Alt+Nach oben"},
      {"de", "Ctrl+Tab / Ctrl+PageDown", "Strg+Tab / Strg+Bild ab"},
      {"de", "Ctrl++", "Strg++"},
      {"de", "F5", "F5"},
      {"fr", "Ctrl+Shift+C", "Ctrl+Maj+C"},
      {"es", "Shift+Del", "Mayús+Supr"},
      {"pt_BR", "Shift+Del", "Shift+Delete"},
      {"ja", "Shift+Del", "Shift+Delete"},
      {"ja", "Ctrl+N", "Ctrl+N"},
  };
  for (const Case& c : cases) {
    set_language(c.tag);
    EXPECT_EQ(shown_keys(c.stored), c.shown) << c.tag;
    // What is shown reads back as stored, whatever the letter case.
    if (std::string_view(c.stored).find(" / ") == std::string_view::npos) {
      EXPECT_EQ(stored_keys(c.shown), c.stored) << c.tag;
    }
  }
  set_language("de");
  // Key words are matched without regard to letter case, but a part that is no key word, such as
  // k, keeps the case it was typed in.
  EXPECT_EQ(stored_keys("strg+umschalt+k"), "Ctrl+Shift+k");
  EXPECT_EQ(stored_keys("Ctrl + Entf"), "Ctrl + Del");  // the stored words and the spaces stay
  set_language("en");
}

}  // namespace
}  // namespace orv::i18n
