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

TEST(SplitMultiString, Texts) {
  std::u16string buf = u"en-US";
  buf += u'\0';
  buf += u"fr-FR";
  buf += u'\0';
  buf += u'\0';
  buf += u"a";
  buf += char16_t(0xD800);  // unpaired
  buf += u"\U0001F600";
  buf += u'\0';
  EXPECT_EQ(split_multi_string(buf), (std::vector<std::string>{"en-US", "fr-FR", "a\uFFFD\U0001F600"}));
  EXPECT_TRUE(split_multi_string(std::u16string(3, u'\0')).empty());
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
