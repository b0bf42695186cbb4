#include "core/shared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace orv::core {
namespace {

TEST(SharedText, CopiesHoldOneTextThatOutlivesItsMaker) {
  SharedText copy;
  {
    const std::string long_text(300, 'x');
    SharedText made(long_text);
    copy = made;
    EXPECT_TRUE(copy.same(made));
    EXPECT_EQ(copy.view().data(), made.view().data());
  }
  EXPECT_EQ(copy.view(), std::string(300, 'x'));
  SharedText moved = std::move(copy);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty
  EXPECT_EQ(moved.size(), 300u);
  moved = moved;  // NOLINT: assigned to itself, it keeps its text
  EXPECT_EQ(moved.size(), 300u);
}

TEST(SharedText, ReadsAsTheTextItWasMadeOf) {
  struct Case {
    std::string text;
  } cases[] = {{""}, {"a"}, {"2027-01-03 12:34"}, {std::string("with\0nul", 8)}, {"Fichier texte · ü"}};
  for (const Case& c : cases) {
    const SharedText t(c.text);
    EXPECT_EQ(t.view(), c.text);
    EXPECT_EQ(t.size(), c.text.size());
    EXPECT_EQ(t.empty(), c.text.empty());
    EXPECT_EQ(t.str(), c.text);
    EXPECT_EQ(std::string(t.begin(), t.end()), c.text);
    // Texts made apart are equal by their characters.
    EXPECT_EQ(t, SharedText(c.text));
    EXPECT_FALSE(t == SharedText(c.text + "!"));
  }
  SharedText t("x");
  t.clear();
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.view(), "");
}

// Holders made and dropped on several threads at once leave the text whole
// and free it once (the sanitizers tell a race or a leak).
TEST(SharedText, HoldersOnManyThreads) {
  const SharedText text("a type name shared by many items");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&text] {
      std::vector<SharedText> held;
      for (int i = 0; i < 2000; ++i) held.push_back(text);
      for (const SharedText& h : held) ASSERT_TRUE(h.same(text));
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(text.view(), "a type name shared by many items");
}

}  // namespace
}  // namespace orv::core
