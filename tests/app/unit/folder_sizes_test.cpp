// Folder sizes go by full path (a flat view lists one name from several
// places), and the info tip's measurings queue beside the automatic
// measuring of a real folder without stopping it.
#include <QQuickView>
#include <gtest/gtest.h>

#include "app/base/prefs.h"
#include "app/display/folder_sizes.h"
#include "app/tab/status.h"
#include "core/path.h"
#include "app/unit/window_fixture.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

ListedEntry folder(const std::string& path) {
  ListedEntry e;
  e.facts.name = core::path_leaf_name(path);
  e.facts.is_dir = true;
  e.path = path;
  return e;
}

TEST(FolderSizes, OneNameFromTwoPlacesKeepsTwoSizes) {
  Tab tab;
  tab.entries = {folder("C:\\x\\a"), folder("C:\\y\\a")};
  EXPECT_EQ(folders_to_measure(tab, std::nullopt), (std::vector<std::string>{"C:\\x\\a", "C:\\y\\a"}));
  tab.folder_sizes["C:\\x\\a"] = 2048;
  EXPECT_EQ(folders_to_measure(tab, std::nullopt), (std::vector<std::string>{"C:\\y\\a"}));
  EXPECT_TRUE(folders_to_measure(tab, 0).empty());
  tab.folder_sizes["C:\\y\\a"] = 4096;
  tab_apply_folder_sizes(tab);
  EXPECT_EQ(tab.entries[0].facts.size, 2048u);
  EXPECT_EQ(tab.entries[1].facts.size, 4096u);
}

class TipSizes : public WindowTest {
 protected:
  void TearDown() override {
    set_pref_bool("sizes.auto", false);
    WindowTest::TearDown();
  }
  test::TempDir dir_;
};

// While the automatic measuring runs through 200 folders, the tip asks for
// some of them (and for one twice): every folder ends with its own size.
TEST_F(TipSizes, TipsLeaveTheAutomaticMeasuringRunning) {
  std::map<std::string, uint64_t> expected;
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d", i);
    const std::string content(size_t(100 + i * 7), 'x');
    dir_.write(std::string(name) + "/one.bin", content);
    dir_.write(std::string(name) + "/deep/two.bin", content);
    expected[name] = 2 * content.size();
  }
  set_pref_bool("sizes.auto", true);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = pane_active_tab(*w, 0);
  for (size_t i : {size_t(150), size_t(3), size_t(150), size_t(199)}) measure_tip_folder(*w, 0, i);
  ASSERT_TRUE(wait_for([&] { return tab->folder_sizes.size() == 200; }, 60000)) << tab->folder_sizes.size();
  for (const ListedEntry& e : tab->entries) EXPECT_EQ(e.facts.size, expected[e.name()]) << e.name();
}

}  // namespace
}  // namespace orv::app
