/*
 * Checks which names an item may be given and how a free one is found when the wanted name is
 * taken. In the tables std::nullopt means accepted, and a string is the exact message expected.
 * The free-name tests put a callback in place of the disk: it says whether a name exists, and can
 * count the questions or fail, so the search can be followed without files.
 */
#include "core/name.h"

#include <gtest/gtest.h>

#include <set>

namespace orv::core {
namespace {

constexpr const char* kEmpty = "The name is empty";
constexpr const char* kReserved = "That name is reserved";
constexpr const char* kTooLong = "The name is too long";
constexpr const char* kEmptyStep = "A folder name between backslashes is empty";

// A new name is refused only where this file system can't hold it: "/",
// NUL, "." and "..", more than 255 bytes. What a Windows path can't hold
// (: * ? " < > | \\, control characters, a trailing dot or space, CON...) is
// a name here.
TEST(ItemName, Check) {
  const std::string longest(255, 'x'), too_long(256, 'x');
  // 85 characters of three bytes: 255 bytes; one more is too long.
  std::string wide;
  for (int i = 0; i < 85; ++i) wide += "\u20AC";
  // 255 carried codes each stand for one byte on the disk.
  std::string carried;
  // U+F03A takes three bytes in UTF-8, so this string holds 765 bytes and still has to pass; a
  // limit on the string's own size would refuse it.
  for (int i = 0; i < 255; ++i) carried += "\uF03A";
  struct Case {
    std::string name;
    std::optional<std::string> message;
  } cases[] = {
      {"", kEmpty},
      {"   ", kEmpty},
      {"\t", kEmpty},
      {"\u00a0\u3000", kEmpty},
      {"what? a:b*c.txt", std::nullopt},
      {"a:b*c", std::nullopt},
      {"<a|b>\"?\\", std::nullopt},
      {"a\tb", std::nullopt},
      {"a/b", "A name can't contain /"},
      {"/a/b/", "A name can't contain /"},
      {std::string("a\0b", 3), "A name can't contain control characters"},
      {".", kReserved},
      {"..", kReserved},
      {"...", std::nullopt},
      {"trailing dot.", std::nullopt},
      {"a ", std::nullopt},
      {" a", std::nullopt},
      {"CON", std::nullopt},
      {"nul.tar.gz", std::nullopt},
      {longest, std::nullopt},
      {too_long, kTooLong},
      {wide, std::nullopt},
      {wide + "x", kTooLong},
      {carried, std::nullopt},
      {carried + "x", kTooLong},
      {"Straße ünïcode.txt", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(check_item_name(c.name), c.message) << c.name;
}

TEST(ItemName, ForbiddenChars) {
  struct Case {
    std::string text;
    // Neighbouring repeats give one entry. The NUL row passes its length because a plain literal
    // would end at the first NUL.
    std::vector<char32_t> chars;
  } cases[] = {
      {"plain name", {}},
      {"a:b*c:d", {}},
      {"a//b", {U'/'}},
      {"a/b/c", {U'/'}},  // the letter between is not kept: the two are neighbours
      {std::string("\0\0", 2), {U'\0'}},
  };
  for (const auto& c : cases) EXPECT_EQ(forbidden_name_chars(c.text), c.chars) << c.text;
}

// Stricter than check_item_name: "a:b" and a tab are accepted there but are not plain steps, while
// "CON" and a trailing dot pass both.
TEST(ItemName, PlainSteps) {
  for (const char* name : {"a.txt", "CON", "trailing.", "New Text Document"}) EXPECT_TRUE(is_plain_step(name)) << name;
  for (const char* name : {"", "..", "a\\b", "a/b", "a:b", "a*", "q?", "\"x\"", "<>", "a|b", "a\tb"})
    EXPECT_FALSE(is_plain_step(name)) << name;
}

// The name is split at backslashes and each step is checked alone. An empty step has its own
// message; a step of spaces gets the ordinary one, and so does a name that is empty as a whole.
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
      {"a\\con\\b", std::nullopt},
      {"a\\  \\b", kEmpty},
      {"a.\\b", std::nullopt},
      {"a\\b:c", std::nullopt},
      {"a\\b/c", "A name can't contain /"},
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

// The number goes before the last extension and starts at 2. A folder, or a name whose only dot
// comes first, has no extension. A number already there is kept as text: "report (2).pdf" gives
// "report (2) (2).pdf".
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
    // The plain name and "(2)" are taken and the question about "(3)" fails: the search has to
    // stop there and pass the error on, not take the name as free.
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
  // One question for the plain name and one for each number from 2 to kFreeNameMaxTries + 1.
  EXPECT_EQ(queries, kFreeNameMaxTries + 1);

  // The last number tried still counts.
  std::string last = "a (" + std::to_string(kFreeNameMaxTries + 1) + ").txt";
  auto r2 = free_name("a.txt", false, [&](std::string_view n) -> sys::Result<bool> { return n != last; });
  ASSERT_TRUE(r2);
  EXPECT_EQ(*r2, last);
}

}  // namespace
}  // namespace orv::core
