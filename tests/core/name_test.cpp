#include "core/name.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::core {
namespace {

constexpr const char* kEmpty = "The name is empty";
constexpr const char* kReserved = "That name is reserved";
constexpr const char* kEndDot = "A name can't end with a dot or a space";
constexpr const char* kEmptyStep = "A folder name between backslashes is empty";

TEST(ItemName, Check) {
  struct Case {
    std::string name;
    std::optional<std::string> message;
  } cases[] = {
      {"", kEmpty},
      {"   ", kEmpty},
      {"\t", kEmpty},  // white space wins over the control-character rule
      {"\u00a0\u3000", kEmpty},
      {"a:b*c", "A name can't contain : *"},
      {"a::b", "A name can't contain :"},
      {"a:b:c", "A name can't contain :"},
      {"a:b*c:d", "A name can't contain : * :"},
      {"a\tb", "A name can't contain control characters"},
      {"a\x1f:\x01", "A name can't contain control characters : control characters"},
      {"<a|b>\"?/\\", "A name can't contain < | > \" ? / \\"},
      {"a:b.", "A name can't contain :"},
      {".", kReserved},
      {"..", kReserved},
      {"...", kEndDot},
      {"a.", kEndDot},
      {"a ", kEndDot},
      {" a", std::nullopt},
      {"a\u00a0", std::nullopt},  // only U+0020 counts as a trailing space
      {"a\x7f", std::nullopt},
      {"CON", "Windows reserves the name CON"},
      {"con.txt", "Windows reserves the name CON"},
      {"Con .txt", "Windows reserves the name CON"},
      {"nul.tar.gz", "Windows reserves the name NUL"},
      {"Lpt9.log", "Windows reserves the name LPT9"},
      {"nul .txt", "Windows reserves the name NUL"},
      {"aux\u3000.c", "Windows reserves the name AUX"},
      {" con.txt", std::nullopt},
      {"con1.txt", std::nullopt},
      {"COM0", std::nullopt},
      {"com10", std::nullopt},
      {"CONIN$", std::nullopt},
      {"xcon", std::nullopt},
      {"Straße ünïcode.txt", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(check_item_name(c.name), c.message) << c.name;
}

TEST(ItemName, ForbiddenChars) {
  struct Case {
    std::string text;
    std::vector<char32_t> chars;
  } cases[] = {
      {"plain name", {}},
      {"a:b*c:d", {U':', U'*', U':'}},
      {"a::b", {U':'}},
      {"a:b:c", {U':'}},  // the letter between is not kept, so the two colons are neighbours
      {"\t\n\t", {U'\t', U'\n', U'\t'}},
      {"é|é|", {U'|'}},
  };
  for (const auto& c : cases) EXPECT_EQ(forbidden_name_chars(c.text), c.chars) << c.text;
}

TEST(ItemName, CheckWithFolders) {
  struct Case {
    std::string name;
    std::optional<std::string> message;
  } cases[] = {
      {"a\\b\\c.txt", std::nullopt},
      {"c.txt", std::nullopt},
      {"a\\\\b", kEmptyStep},
      {"\\a", kEmptyStep},
      {"a\\", kEmptyStep},
      {"a\\con\\b", "Windows reserves the name CON"},
      {"a\\  \\b", kEmpty},
      {"a.\\b", kEndDot},
      {"a\\b:c", "A name can't contain :"},
      {"", kEmpty},
  };
  for (const auto& c : cases) EXPECT_EQ(check_name_with_folders(c.name), c.message) << c.name;
}

NameExistsFn taken_in(std::set<std::string> names, int* queries = nullptr) {
  return [names = std::move(names), queries](std::string_view n) -> sys::Result<bool> {
    if (queries) ++*queries;
    return names.contains(std::string(n));
  };
}

TEST(FreeName, NumbersTheStem) {
  struct Case {
    std::string name;
    bool folder;
    std::set<std::string> taken;
    std::string result;
  } cases[] = {
      {"x", false, {}, "x"},
      {"report.pdf", false, {"report.pdf", "report (2).pdf"}, "report (3).pdf"},
      {"a.tar.gz", false, {"a.tar.gz"}, "a.tar (2).gz"},
      {".profile", false, {".profile"}, ".profile (2)"},
      {"My.Data", true, {"My.Data"}, "My.Data (2)"},
      {"name.", false, {"name."}, "name (2)."},
      {"report (2).pdf", false, {"report (2).pdf"}, "report (2) (2).pdf"},
      {"Ärger.TXT", false, {"Ärger.TXT", "Ärger (2).TXT"}, "Ärger (3).TXT"},
  };
  for (const auto& c : cases) {
    auto r = free_name(c.name, c.folder, taken_in(c.taken));
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(*r, c.result) << c.name;
  }
}

TEST(FreeName, FailedQueryIsNotFree) {
  int calls = 0;
  auto r = free_name("a.txt", false, [&](std::string_view n) -> sys::Result<bool> {
    if (++calls == 3) return sys::fail(sys::ERROR_ACCESS_DENIED);
    return true;
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_ACCESS_DENIED);
  EXPECT_EQ(calls, 3);
}

TEST(FreeName, GivesUpAfterTheCap) {
  int queries = 0;
  auto always = [&](std::string_view) -> sys::Result<bool> { return ++queries > 0; };
  auto r = free_name("a.txt", false, always);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_CANNOT_MAKE);
  EXPECT_EQ(queries, kFreeNameMaxTries + 1);

  // The last number tried still counts.
  std::string last = "a (" + std::to_string(kFreeNameMaxTries + 1) + ").txt";
  auto r2 = free_name("a.txt", false, [&](std::string_view n) -> sys::Result<bool> { return n != last; });
  ASSERT_TRUE(r2);
  EXPECT_EQ(*r2, last);
}

}  // namespace
}  // namespace orv::core
