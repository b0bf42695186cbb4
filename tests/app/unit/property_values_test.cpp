// Property cells of a real folder: the program's own details read on a worker
// (digests equal to an independent SHA-256, sizes in KB rounded up), posted by
// full path, and a tab sorted by a property put in order once they are in.
#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

#include "app/display/property_values.h"
#include "app/tab/tab_view.h"
#include "app/unit/window_fixture.h"
#include "core/group.h"
#include "core/properties.h"
#include "support/temp_dir.h"

namespace orv::app {
namespace {

uint8_t own(std::string_view key) {
  for (size_t i = 0; i < core::PROPERTIES.size(); ++i)
    if (core::PROPERTIES[i].key == key) return uint8_t(i);
  ADD_FAILURE() << key;
  return 0;
}

std::string sha256_of(const std::string& host) {
  QFile f(QString::fromStdString(host));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

TEST(PropertyValues, OwnValuesOfARealFile) {
  test::TempDir dir;
  const std::string path = dir.write("Report.final.txt", std::string(1025, 'r'));
  std::atomic<uint8_t> stop{0};
  struct Case {
    std::string_view key;
    std::string shown;
  } cases[] = {
      {"orvek:kb", "2 KB"},       {"orvek:bytes", "1,025"},          {"orvek:stem", "Report.final"},
      {"orvek:name-length", "16"}, {"orvek:short-name", "Report.final.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(item_property_text(dir.win_path("Report.final.txt"), false, 1025, own(c.key), stop).first, c.shown) << c.key;
  EXPECT_EQ(item_property_text(dir.win_path("Report.final.txt"), false, 1025, own("orvek:sha256"), stop).first,
            sha256_of(path));
  // A folder has no digest and no size in KB.
  dir.mkdir("sub");
  EXPECT_EQ(item_property_text(dir.win_path("sub"), true, 0, own("orvek:sha256"), stop).first, "");
  EXPECT_EQ(item_property_text(dir.win_path("sub"), true, 0, own("orvek:kb"), stop).first, "");
}

class PropertyCells : public WindowTest {
 protected:
  test::TempDir dir_;
};

TEST_F(PropertyCells, DigestsFillInAndTheSortFollows) {
  std::map<std::string, std::string> digests;
  for (int i = 0; i < 150; ++i) {
    const std::string name = "f" + std::to_string(1000 + i) + ".txt";
    digests[name] = sha256_of(dir_.write(name, "content " + std::to_string(i)));
  }
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = pane_active_tab(*w, 0);
  const uint8_t sha = own("orvek:sha256");
  tab->format.columns.push_back(core::ColumnSpec{core::Column::property(sha), 120});
  tab->format.sort.column = core::Column::property(sha);
  tab->format.sort.descending = false;
  select(*w, {"f1042.txt"});
  start_property_values(*w, *tab);
  auto filled = [&] {
    for (const ListedEntry& e : tab->entries)
      if (e.properties.size() <= sha || e.properties[sha].first.empty()) return false;
    return true;
  };
  ASSERT_TRUE(wait_for(filled, 60000));
  for (const ListedEntry& e : tab->entries) EXPECT_EQ(e.properties[sha].first, digests[e.name()]) << e.name();
  // Sorted by the digest (in the list's natural order) once the last batch is in, the selection kept.
  ASSERT_TRUE(wait_for([&] {
    for (size_t i = 1; i < tab->entries.size(); ++i)
      if (core::natural_cmp(tab->entries[i - 1].properties[sha].first, tab->entries[i].properties[sha].first) > 0)
        return false;
    return true;
  }));
  ASSERT_TRUE(tab->selection.focus);
  EXPECT_EQ(tab->entries[*tab->selection.focus].name(), "f1042.txt");
  EXPECT_TRUE(tab->selection.selected[*tab->selection.focus]);
}

}  // namespace
}  // namespace orv::app
