// A style is looked up by name among the user's saved styles first and only
// then among the built-in ones, so a saved style that has a built-in one's
// name (saved in another language, or by an older copy) is the one the pipe's
// "style" request applies.
#include <gtest/gtest.h>

#include "app/base/settings.h"
#include "app/pipe_commands.h"
#include "app/styles/window_styles.h"
#include "app/unit/window_fixture.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

class SavedStyleLookup : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }
  store::Store store_;
  test::TempDir dir_;
};

TEST_F(SavedStyleLookup, TheUsersStyleWinsOverABuiltInOfItsName) {
  // The built-in "Two side by side" has two displays and no tree; the saved
  // one of that name (in other letter case) one display with the tree.
  records::Style mine;
  mine.name = "two side BY side";
  mine.dual = false;
  mine.tree = true;
  mine.view = core::ViewMode::Thumbnails;
  records::Style other;
  other.name = "Mine";
  other.dual = true;
  struct Case {
    std::vector<records::Style> saved;
    const char* typed;
    const char* found;  // null: none
    bool dual;
  } cases[] = {
      {{}, "  Two SIDE by side ", "Two side by side", true},
      {{other}, "two side by side", "Two side by side", true},
      {{other, mine}, "  Two SIDE by side ", "two side BY side", false},
      {{mine, other}, "mine", "Mine", true},
      {{mine}, "Just the files", "Just the files", false},
      {{mine}, "Two side by", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(set_setting_styles("styles", c.saved));
    const auto s = find_style(c.typed);
    if (!c.found) {
      EXPECT_FALSE(s);
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, c.found);
    EXPECT_EQ(s->dual, c.dual);
  }

  // The pipe's request applies the saved one to the window.
  ASSERT_TRUE(set_setting_styles("styles", {mine}));
  WindowRef w = open(dir_.win(), std::nullopt, false);
  ASSERT_TRUE(w);
  const Reply r = handle_pipe_command({"style", "Two", "side", "by", "side"});
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_EQ(w->displays.size(), 1u);
  EXPECT_TRUE(w->tree_shown);
  EXPECT_EQ(display_active_tab(*w, 0)->format.view, core::ViewMode::Thumbnails);
}

}  // namespace
}  // namespace orv::app
