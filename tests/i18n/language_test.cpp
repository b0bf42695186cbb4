#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "i18n/language.h"
#include "i18n/translate.h"
#include "support/temp_dir.h"

namespace orv::i18n {
namespace {

// Sets environment variables for one test and puts them back after it.
class Env {
 public:
  void set(const char* name, const char* value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Env() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(LanguageTagOf, Names) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr-CA", "fr"},   {"en-GB", "en"},        {"pt-PT", "pt_BR"},     {"pt_BR", "pt_BR"},
      {"zh-Hans-CN", "zh_CN"}, {"zh-CN", "zh_CN"}, {"zh_SG", "zh_CN"},  {"zh-Hant-TW", nullptr},
      {"zh-TW", nullptr}, {"zh-HK", nullptr},     {"zh_MO", nullptr},     {"zh-hantx", nullptr},
      {"EN_us", "en"},   {"eng", nullptr},        {"x", nullptr},         {"it-IT", nullptr},
      {"de", "de"},      {"ja_JP", "ja"},         {"es-419", "es"},       {"C", nullptr},
      {"", nullptr},     {"-de", nullptr},
  };
  for (auto [name, want] : cases) {
    auto got = language_tag_of(name);
    if (want)
      EXPECT_EQ(got, std::optional<std::string_view>(want)) << name;
    else
      EXPECT_FALSE(got) << name << " gave " << *got;
  }
}

TEST(PreferredLanguages, FromTheEnvironment) {
  struct Case {
    const char *language, *lc_all, *lc_messages, *lang;
    std::vector<std::string> list;
    const char* tag;
  };
  const Case cases[] = {
      {"fr_CA:en_US", nullptr, nullptr, "de_DE.UTF-8", {"fr_CA", "en_US", "de_DE"}, "fr"},
      {nullptr, nullptr, nullptr, "en_GB.UTF-8", {"en_GB"}, "en"},
      {"zh_TW:zh_HK", nullptr, nullptr, "ja_JP.UTF-8@x", {"zh_TW", "zh_HK", "ja_JP"}, "ja"},
      {"", "it_IT.UTF-8", "de_DE", "fr_FR", {"it_IT"}, nullptr},  // LC_ALL wins, Italian is not offered
      {nullptr, "", "pt_PT.UTF-8", "de_DE", {"pt_PT"}, "pt_BR"},
      {nullptr, nullptr, nullptr, "C.UTF-8", {"C"}, nullptr},
      {nullptr, nullptr, nullptr, nullptr, {}, nullptr},
      {"::de::", nullptr, nullptr, nullptr, {"de"}, "de"},
  };
  for (const Case& c : cases) {
    Env env;
    env.set("LANGUAGE", c.language);
    env.set("LC_ALL", c.lc_all);
    env.set("LC_MESSAGES", c.lc_messages);
    env.set("LANG", c.lang);
    EXPECT_EQ(preferred_ui_languages(), c.list) << c.lang;
    auto tag = windows_ui_language();
    if (c.tag)
      EXPECT_EQ(tag, std::optional<std::string_view>(c.tag));
    else
      EXPECT_FALSE(tag);
  }
}

TEST(StartupLanguage, ChoiceOrder) {
  struct Case {
    const char* forced;
    std::optional<int64_t> setting;
    const char* lang;
    const char* want;
  };
  const Case cases[] = {
      {"de", 3, "ja_JP", "de"},        {"qps", {}, nullptr, "qps"},   {"DE", 3, "ja_JP", "fr"},
      {nullptr, 5, nullptr, "pt_BR"},  {nullptr, 7, nullptr, "zh_CN"}, {nullptr, 1, "de_DE", "en"},
      {nullptr, 0, "ja_JP", "ja"},     {nullptr, 8, "es_ES", "es"},   {nullptr, {}, "it_IT", "en"},
      {"", -1, nullptr, "en"},
  };
  for (const Case& c : cases) {
    Env env;
    env.set("ORVANEL_LANG", c.forced);
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", c.lang);
    EXPECT_EQ(startup_language(c.setting), c.want) << (c.forced ? c.forced : "-") << " " << c.setting.value_or(-9);
  }
}

// Locales compiled for the test with the C library's own localedef, found
// through LOCPATH.
class NumberSeparatorsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    // Compiled side by side: each takes a few seconds.
    std::string cmd = "(";
    for (const char* name : {"de_DE", "fr_FR", "de_CH"})
      cmd += std::string("localedef -c -i ") + name + " -f UTF-8 " + dir_->host() + "/" + name + ".UTF-8 & ";
    cmd += "wait) >/dev/null 2>&1";
    [[maybe_unused]] int rc = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() { delete dir_; }
  static test::TempDir* dir_;
};
test::TempDir* NumberSeparatorsTest::dir_ = nullptr;

TEST_F(NumberSeparatorsTest, FromTheLocale) {
#if defined(__SANITIZE_ADDRESS__)
  // The C library keeps a little of every locale it loads through LOCPATH.
  __lsan_disable();
#endif
  struct Case {
    const char* locale;
    char32_t thousands, decimal;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", U'.', U','},
      {"fr_FR.UTF-8", U'\u00A0', U','},  // a narrow no-break space: white space
      {"de_CH.UTF-8", U'\u2019', U'.'},
      {"C", U',', U'.'},               // no thousands separator at all
      {"xx_YY.UTF-8", U',', U'.'},     // no such locale
  };
  for (const Case& c : cases) {
    Env env;
    env.set("LOCPATH", dir_->host().c_str());
    env.set("LC_ALL", nullptr);
    env.set("LC_NUMERIC", c.locale);
    NumberSeparators s = number_separators();
    EXPECT_EQ(s.thousands, c.thousands) << c.locale;
    EXPECT_EQ(s.decimal, c.decimal) << c.locale;
  }
  // Numbers shown in the UI language: the locale's way when it is of that
  // language, else the language's own; English where nothing says otherwise.
  struct UiCase {
    const char* tag;
    const char* locale;
    char32_t thousands, decimal;
  };
  const UiCase ui_cases[] = {
      {"de", "C", U'.', U','},
      {"de", "de_DE.UTF-8", U'.', U','},
      {"de", "de_CH.UTF-8", U'\u2019', U'.'},
      {"en", "de_DE.UTF-8", U',', U'.'},
      {"fr", "C", U'\u00A0', U','},
      {"ja", "fr_FR.UTF-8", U',', U'.'},
      {"qps", "de_DE.UTF-8", U',', U'.'},
  };
  for (const UiCase& c : ui_cases) {
    Env env;
    env.set("LOCPATH", dir_->host().c_str());
    env.set("LC_ALL", nullptr);
    env.set("LANG", nullptr);
    env.set("LC_NUMERIC", c.locale);
    NumberSeparators s = ui_number_separators(c.tag);
    EXPECT_EQ(s.thousands, c.thousands) << c.tag << " " << c.locale;
    EXPECT_EQ(s.decimal, c.decimal) << c.tag << " " << c.locale;
  }
  Env env;
  env.set("LOCPATH", dir_->host().c_str());
  env.set("LC_ALL", "C");
  EXPECT_FALSE(locale_char(LocaleInfo::Thousands));
  EXPECT_EQ(locale_char(LocaleInfo::Decimal), U'.');
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

}  // namespace
}  // namespace orv::i18n

namespace orv::i18n {
namespace {

// One start after another on the same stored settings: the installer's value
// is taken over once, then the environment, the choice and the system's
// language decide as before.
TEST(InstallerLanguage, TakenOverOnceAcrossStarts) {
  struct Start {
    std::optional<std::string> registry;  // InstallLanguage; none: missing
    bool store_unreadable;                // ui.language.installer can't be read
    std::optional<int64_t> user_choice;   // the user picked this before the start
    const char* forced;                   // ORVANEL_LANG
    const char* want_language;
    std::optional<std::string> want_installer;
    std::optional<int64_t> want_choice;
  };
  const Start starts[] = {
      // The first start after installing in German, nothing stored.
      {"de", false, {}, nullptr, "de", "de", 2},
      // The user picks English: the same installer value doesn't overrule it.
      {"de", false, 1, nullptr, "en", "de", 1},
      // Reinstalled in French.
      {"fr", false, {}, nullptr, "fr", "fr", 3},
      // The environment speaks for one run and changes nothing stored; an unknown tag there is ignored.
      {"fr", false, {}, "ja", "ja", "fr", 3},
      {"fr", false, {}, "xx", "fr", "fr", 3},
      // A value that names no language is remembered but chooses nothing; tags are matched exactly.
      {"DE", false, {}, nullptr, "fr", "DE", 3},
      {"pt-BR", false, {}, nullptr, "fr", "pt-BR", 3},
      // No value at all: nothing changes.
      {{}, false, {}, nullptr, "fr", "pt-BR", 3},
      // A store that can't tell what was taken over takes the value over again.
      {"zh_CN", false, {}, nullptr, "zh_CN", "zh_CN", 7},
      {"zh_CN", false, 0, nullptr, "es", "zh_CN", 0},
      {"zh_CN", true, {}, nullptr, "zh_CN", "zh_CN", 7},
  };
  std::optional<std::string> installer;
  std::optional<int64_t> choice;
  for (const Start& s : starts) {
    Env env;
    env.set("ORVANEL_LANG", s.forced);
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", "es_ES.UTF-8");
    if (s.user_choice) choice = s.user_choice;
    const auto step = installer_takeover(s.registry, s.store_unreadable ? std::nullopt : installer);
    if (step.installer) installer = step.installer;
    if (step.choice) choice = step.choice;
    const std::string what = s.registry.value_or("-") + " " + (s.forced ? s.forced : "-");
    EXPECT_EQ(startup_language(choice), s.want_language) << what;
    EXPECT_EQ(installer, s.want_installer) << what;
    EXPECT_EQ(choice, s.want_choice) << what;
  }
}

TEST(InstallerLanguage, TheValueIsReadUpToItsEndAndAtMost31Characters) {
  const std::u16string longest(31, u'a');
  struct Case {
    std::u16string units;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {u"de", "de"},
      {std::u16string(u"de\0", 3), "de"},
      {std::u16string(u"fr\0de", 5), "fr"},
      {u"", ""},
      {longest, std::string(31, 'a')},
      {longest + u'\0', std::string(31, 'a')},
      {longest + u'a', std::nullopt},
      {u"\u65e5\u672c", "\u65e5\u672c"},
  };
  for (const Case& c : cases) EXPECT_EQ(installer_value_text(c.units), c.want) << c.units.size();
}

TEST(LanguageChoiceLabel, OwnNamesAndTheSystemsLanguage) {
  set_language("en");
  struct Case {
    int64_t choice;
    const char* lang;  // LANG
    const char* want;
  };
  const Case cases[] = {
      {1, "de_DE", "English"},
      {2, nullptr, "Deutsch"},
      {5, nullptr, "Português (Brasil)"},
      {6, nullptr, "日本語"},
      {7, nullptr, "简体中文"},
      {0, "de_DE.UTF-8", "The system's language (Deutsch)"},
      {0, "pt_PT", "The system's language (Português (Brasil))"},
      {0, "zh_CN", "The system's language (简体中文)"},
      // A language the program lacks, or none at all: English.
      {0, "it_IT", "The system's language (English)"},
      {0, nullptr, "The system's language (English)"},
      {0, "zh_TW", "The system's language (English)"},
      // Any other index reads as choice 0.
      {8, "ja_JP", "The system's language (日本語)"},
      {-1, "fr_FR", "The system's language (Français)"},
  };
  for (const Case& c : cases) {
    Env env;
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", c.lang);
    EXPECT_EQ(language_choice_label(c.choice), c.want) << c.choice << " " << (c.lang ? c.lang : "-");
  }
}

TEST(LanguageOfChoice, ChoicesAndTheSystemsLanguage) {
  struct Case {
    int64_t choice;
    const char* lang;
    const char* want;
  };
  const Case cases[] = {
      {1, "de_DE", "en"}, {3, "de_DE", "fr"}, {7, nullptr, "zh_CN"}, {0, "de_DE", "de"},
      {0, "it_IT", "en"}, {0, nullptr, "en"}, {9, "ja_JP", "ja"},
  };
  for (const Case& c : cases) {
    Env env;
    env.set("ORVANEL_LANG", "fr");  // the run's override plays no part in what a choice means
    env.set("LANGUAGE", nullptr);
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", c.lang);
    EXPECT_EQ(language_of_choice(c.choice), c.want) << c.choice;
  }
}

}  // namespace
}  // namespace orv::i18n
