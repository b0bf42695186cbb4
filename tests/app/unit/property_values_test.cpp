// Property cells of a real folder: the program's own details read on a worker
// (digests equal to an independent SHA-256, sizes in KB rounded up), posted by
// full path, and a tab sorted by a property put in order once they are in.
#include <algorithm>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/display/property_values.h"
#include "app/tab/tab_view.h"
#include "app/unit/window_fixture.h"
#include "core/group.h"
#include "core/format.h"
#include "core/properties.h"
#include "shell/local_time.h"
#include "support/temp_dir.h"
#include "tools/test_hooks.h"

namespace orv::app {
namespace {

// The index in core::PROPERTIES is how a property is named to item_property_text, in a column and
// in an entry's cells. An unknown key fails the test but still returns 0, so results after that
// failure belong to the first property and mean nothing. The cast holds only for indexes up to
// 255.
uint8_t own(std::string_view key) {
  for (size_t i = 0; i < core::PROPERTIES.size(); ++i)
    if (core::PROPERTIES[i].key == key) return uint8_t(i);
  ADD_FAILURE() << key;
  return 0;
}

// Gives lower-case hex, the form the cells are compared in. A file that doesn't open fails the
// test without ending it, and the digest returned is then that of no bytes.
std::string sha256_of(const std::string& host) {
  QFile f(QString::fromStdString(host));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

TEST(PropertyValues, OwnValuesOfARealFile) {
  test::TempDir dir;
  // 1025 is one byte more than 1 KB, so rounding up must give 2 KB. The name has two dots to show
  // that the stem loses only the last extension; it is 6 + 1 + 5 + 1 + 3 = 16 characters long.
  const std::string path = dir.write("Report.final.txt", std::string(1025, 'r'));
  // Polled by the longer reads; it stays 0 here so that they run to their end.
  std::atomic<uint8_t> stop{0};
  struct Case {
    std::string_view key;
    std::string shown;
  } cases[] = {
      {"orvek:kb", "2 KB"},       {"orvek:bytes", "1,025 bytes"},    {"orvek:stem", "Report.final"},
      {"orvek:name-length", "16"}, {"orvek:short-name", "Report.final.txt"},
  };
  // The result is a pair: the text shown in the cell, then the key it sorts by.
  for (const Case& c : cases)
    EXPECT_EQ(item_property_text(dir.win_path("Report.final.txt"), false, 1025, own(c.key), stop).first, c.shown) << c.key;
  EXPECT_EQ(item_property_text(dir.win_path("Report.final.txt"), false, 1025, own("orvek:sha256"), stop).first,
            sha256_of(path));
  // Sizes in MB with two decimals at most, trailing zeros dropped.
  const std::pair<uint64_t, std::string> mbs[] = {
      {1'572'864, "1.5 MB"}, {1'048'576, "1 MB"}, {1025, "0 MB"}, {5'347'738, "5.1 MB"}, {0, "0 MB"}};
  // The size is the caller's argument, not read from the file, so one file serves for all these
  // sizes. 5,347,738 / 1,048,576 is 5.10 with two decimals and loses its last zero; 1025 bytes
  // round to 0.00 and show as 0 MB.
  for (const auto& [bytes, text] : mbs)
    EXPECT_EQ(item_property_text(dir.win_path("Report.final.txt"), false, bytes, own("orvek:mb"), stop).first, text)
        << bytes;
  // Lengths count characters, not bytes.
  dir.write("Café ☕.txt", "c");
  // In UTF-8 the é takes 2 bytes and the cup 3, so a count of bytes would give 13 here.
  EXPECT_EQ(item_property_text(dir.win_path("Café ☕.txt"), false, 1, own("orvek:name-length"), stop).first, "10");
  // A folder has no digest and no size in KB.
  dir.mkdir("sub");
  EXPECT_EQ(item_property_text(dir.win_path("sub"), true, 0, own("orvek:sha256"), stop).first, "");
  EXPECT_EQ(item_property_text(dir.win_path("sub"), true, 0, own("orvek:kb"), stop).first, "");
}

TEST(PropertyValues, TextForms) {
  // Trailing zeros go only after a decimal point: 3.00 becomes 3, but 120 with no decimals must
  // keep its zero. 0.004 rounds to 0.00 and ends as a plain 0.
  struct Dec {
    double x;
    int decimals;
    std::string text;
  } decs[] = {{2.5, 2, "2.5"}, {3.0, 2, "3"}, {1.0 / 3, 2, "0.33"}, {2.0 / 3, 1, "0.7"}, {120.0, 0, "120"},
              {0.004, 2, "0"}};
  for (const Dec& d : decs) EXPECT_EQ(decimal_text(d.x, d.decimals), d.text) << d.x;
  // Sides are reduced by their common divisor, 1920 and 1080 by 120 to 16:9. Where the terms stay
  // too large the ratio is given to 1: 32:31 is kept, 33:31 becomes 1.06:1, and 1000 by 333 rounds
  // to 3:1. Sides are cut to whole numbers first, so 1.9 by 1 is 1:1, and two zeros must not lead
  // to a division.
  struct Ratio {
    double w, h;
    std::string text;
  } ratios[] = {{1920, 1080, "16:9"}, {2592, 1944, "4:3"}, {1000, 333, "3:1"}, {3000, 2001, "1.5:1"},
                {100, 50, "2:1"},     {32, 31, "32:31"},   {33, 31, "1.06:1"}, {0, 0, "0:0"},  {1.9, 1, "1:1"}};
  for (const Ratio& r : ratios) EXPECT_EQ(aspect_ratio_text(r.w, r.h), r.text) << r.w << "x" << r.h;
  constexpr int64_t s = 1000, min = 60 * s, hour = 60 * min, day = 24 * hour;
  // Units are counted in full, never rounded up: one millisecond short of an hour is 59 minutes. A
  // month is 30 days and a year 365, so 364 days give 12 months (364 / 30 = 12.1) and the next day
  // gives 1 year. A time in the future counts as just now.
  struct Age {
    int64_t ms;
    std::string text;
  } ages[] = {{-5 * s, "Just now"},  {59 * s, "Just now"},   {60 * s, "1 minute"},      {hour - 1, "59 minutes"},
              {2 * hour, "2 hours"}, {day, "1 day"},         {29 * day, "29 days"},     {30 * day, "1 month"},
              {364 * day, "12 months"}, {365 * day, "1 year"}, {400 * day, "1 year"}, {800 * day, "2 years"}};
  for (const Age& a : ages) EXPECT_EQ(age_text(a.ms), a.text) << a.ms;
}

TEST(PropertyValues, AgeDatesAndTimesOfARealFile) {
  test::TempDir dir;
  const std::string host = dir.write("old.txt", "x");
  const int64_t modified = 1'700'000'000'000;  // whole seconds
  // The file clock may count from another epoch than the system clock, so the age is measured on
  // the system clock and taken off the file clock's present. The two clocks are read at slightly
  // different moments, so the stored time can be off by a fraction of a second.
  std::filesystem::last_write_time(host, std::filesystem::file_time_type::clock::now() -
                                             (std::chrono::system_clock::now() -
                                              std::chrono::system_clock::time_point(std::chrono::milliseconds(modified))));
  std::atomic<uint8_t> stop{0};
  const std::string path = dir.win_path("old.txt");
  // A fixed present makes the age exact, here 30 days and so the first value shown as a month. The
  // LL matters: 30 × 86,400,000 is 2,592,000,000, more than a 32-bit int holds.
  tools::set_property_clock([&] { return modified + 30LL * 86'400'000; });
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:age"), stop).first, "1 month");
  tools::set_property_clock([&] { return modified + 59'000; });
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:age"), stop).first, "Just now");
  // The clock is set outside this test's own objects, so it is cleared before anything later asks
  // for an age.
  tools::set_property_clock({});
  // No modified time, no age nor modified date.
  EXPECT_EQ(item_property_text(path, false, 1, 0, own("orvek:age"), stop).first, "");
  EXPECT_EQ(item_property_text(path, false, 1, 0, own("orvek:modified-date"), stop).first, "");
  // The expected texts go through the same local time conversion, so the test holds in any time
  // zone. Months count from 1, hence the minus one in the lookup below.
  const shell::LocalDateTime t = shell::local_date_time(modified);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:modified-date"), stop).first,
            std::to_string(t.day) + " " + months[t.month - 1] + " " + std::to_string(t.year));
  char hm[8];
  std::snprintf(hm, sizeof hm, "%02d:%02d", t.hour, t.minute);
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:modified-time"), stop).first, hm);
  // The access time as the file system keeps it (set here with the modified one).
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:accessed-date"), stop).first.empty(), false);
  struct stat st {};
  ASSERT_EQ(::stat(host.c_str(), &st), 0);
  // stat gives seconds while the conversion takes milliseconds. The fraction lost doesn't matter,
  // as only hour and minute are compared.
  const shell::LocalDateTime a = shell::local_date_time(int64_t(st.st_atime) * 1000);
  std::snprintf(hm, sizeof hm, "%02d:%02d", a.hour, a.minute);
  EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:accessed-time"), stop).first, hm);
  // Size on disk: the whole blocks the file takes.
  const uint64_t blocks = uint64_t(st.st_blocks) * 512;
  // st_blocks counts units of 512 bytes, so 8 of them are 4,096 bytes even for this file of one
  // byte. Some file systems report no blocks for a small or just written file; there is then
  // nothing to compare with.
  if (blocks > 0) {
    EXPECT_EQ(item_property_text(path, false, 1, modified, own("orvek:disk-size"), stop).first,
              core::format_size_kb(blocks));
  }
  EXPECT_EQ(item_property_text(dir.win_path(""), true, 0, modified, own("orvek:disk-size"), stop).first, "");
}

TEST(PropertyValues, FolderCountsNeverEnterLinks) {
  test::TempDir dir;
  dir.write("top/a.txt", "a");
  dir.write("top/sub/b.txt", "b");
  dir.write("top/sub/deep/c.txt", "c");
  dir.write("elsewhere/x1", "1");
  dir.write("elsewhere/x2", "2");
  // Counts as one file of top although it points to a folder. If the walk entered it, x1 and x2
  // would raise the totals.
  std::filesystem::create_directory_symlink(dir.host_path("elsewhere"), dir.host_path("top/link-to-folder"));
  // Leads back to the folder being counted, so a walk that followed links would come round to
  // itself again and again.
  std::filesystem::create_directory_symlink(dir.host_path("top"), dir.host_path("top/sub/loop"));
  std::atomic<uint8_t> stop{0};
  const std::string top = dir.win_path("top");
  struct Case {
    std::string_view key;
    std::string text;
  } cases[] = {
      {"orvek:files", "2"},       // a.txt and the link
      {"orvek:folders", "1"},     // sub
      {"orvek:items", "3"},
      {"orvek:files-total", "5"},  // a.txt, the link, b.txt, the loop link, c.txt
      {"orvek:folders-total", "2"},  // sub and deep
  };
  for (const Case& c : cases) EXPECT_EQ(item_property_text(top, true, 0, 0, own(c.key), stop).first, c.text) << c.key;
  // Files have no counts; a missing folder has none; a stopped walk gives none.
  EXPECT_EQ(item_property_text(dir.win_path("top/a.txt"), false, 1, 0, own("orvek:files"), stop).first, "");
  // The folder flag is only the caller's word. A folder that can't be opened must give an empty
  // cell, not a 0 that would look like a real count.
  EXPECT_EQ(item_property_text(dir.win_path("gone"), true, 0, 0, own("orvek:files-total"), stop).first, "");
  // Already set before the call, so the walk must end early; a partial number would pass for the
  // whole.
  std::atomic<uint8_t> stopped{1};
  EXPECT_EQ(item_property_text(top, true, 0, 0, own("orvek:files-total"), stopped).first, "");
}

TEST(PropertyValues, PictureSides) {
  test::TempDir dir;
  QImage wide(100, 50, QImage::Format_RGB32);
  wide.fill(Qt::darkGreen);
  ASSERT_TRUE(wide.save(QString::fromStdString(dir.host_path("wide.png"))));
  ASSERT_TRUE(wide.save(QString::fromStdString(dir.host_path("wide.jpg")), "JPG"));
  QImage big(3000, 2000, QImage::Format_RGB32);
  big.fill(Qt::gray);
  ASSERT_TRUE(big.save(QString::fromStdString(dir.host_path("big.jpg")), "JPG", 50));
  dir.write("notes.txt", "no picture");
  std::atomic<uint8_t> stop{0};
  // Print sizes in centimetres come from the pixels, not from the rounded inches: 400 pixels at
  // 300 dpi are 1.33 in, shown as 1.3, and 3.39 cm, shown as 3.4, where 1.3 in would give 3.3.
  // Megapixels have one decimal at most, so 100 × 50 is 0 MP and 600 × 400 is 0.2 MP.
  struct Case {
    std::string name;
    std::string_view key;
    std::string text;
  } cases[] = {
      {"wide.png", "orvek:aspect", "2:1"},   {"wide.png", "orvek:megapixels", "0 MP"},
      {"big.jpg", "orvek:aspect", "3:2"},    {"big.jpg", "orvek:megapixels", "6 MP"},
      {"notes.txt", "orvek:aspect", ""},     {"notes.txt", "orvek:megapixels", ""},
      {"notes.txt", "orvek:coordinates", ""}, {"big.jpg", "orvek:coordinates", ""},
      // Qt writes 96 dpi into the JFIF header.
      {"wide.jpg", "orvek:print-size", "1 × 0.5 in (2.6 × 1.3 cm)"},
      {"camera.jpg", "orvek:print-size", "2 × 1.3 in (5.1 × 3.4 cm)"},
      {"camera.jpg", "orvek:coordinates", "48; 51; 23.76 S, 2; 21; 7.92 W"},
      {"camera.jpg", "orvek:megapixels", "0.2 MP"},
      {"wide.png", "orvek:print-size", ""},  {"notes.txt", "orvek:print-size", ""},
  };
  // A camera's picture: 600 × 400 at 300 dpi with a GPS position (ImageMagick, then exiftool).
  const std::string camera = dir.host_path("camera.jpg");
  // The table above holds only names, so the picture may be made after it, but it must exist
  // before the loop reads it. Both tools have to be installed; a failing command ends the test
  // here.
  ASSERT_EQ(std::system(("convert -size 600x400 xc:gray '" + camera + "'").c_str()), 0);
  // EXIF stores the angles without a sign, so south and west are given by the Ref tags. 48.8566
  // degrees are 48 degrees and 51.396 minutes, and 0.396 minutes are 23.76 seconds, the text
  // expected above.
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -IFD0:XResolution=300 -IFD0:YResolution=300 -IFD0:ResolutionUnit=inches "
                         "-GPSLatitude=48.8566 -GPSLatitudeRef=S -GPSLongitude=2.3522 -GPSLongitudeRef=W '" +
                         camera + "'")
                            .c_str()),
            0);
  for (const Case& c : cases)
    EXPECT_EQ(item_property_text(dir.win_path(c.name), false, 1, 0, own(c.key), stop).first, c.text)
        << c.name << " " << c.key;
}

// The columns every item has a value in (its path, folder and owner; a
// link's target), and a picture's dimensions, as the meta data viewer shows them.
TEST(PropertyValues, FactsOfEveryItemAndAPicturesDimensions) {
  test::TempDir dir;
  dir.mkdir("in");
  QImage png(640, 480, QImage::Format_RGB32);
  png.fill(Qt::darkGreen);
  ASSERT_TRUE(png.save(QString::fromStdString(dir.host_path("in/shot.png"))));
  QImage jpeg(1200, 800, QImage::Format_RGB32);
  jpeg.fill(Qt::gray);
  ASSERT_TRUE(jpeg.save(QString::fromStdString(dir.host_path("in/photo.jpg")), "JPG"));
  dir.write("in/notes.txt", "words");
  // A relative target, to show that the column gives the link's text as stored and not the full
  // path it resolves to.
  ASSERT_EQ(::symlink("notes.txt", dir.host_path("in/link.txt").c_str()), 0);
  std::atomic<uint8_t> stop{0};
  const std::string in = dir.win_path("in");
  // New files belong to the effective user. The record is static storage that a later lookup may
  // overwrite; the table copies the name into a string before any owner is read.
  const passwd* me = ::getpwuid(::geteuid());
  ASSERT_TRUE(me);
  struct Case {
    std::string name;
    std::string_view key;
    std::string text;
  } cases[] = {
      {"shot.png", "System.Image.Dimensions", "640 \u00D7 480"},
      {"photo.jpg", "System.Image.Dimensions", "1200 \u00D7 800"},
      {"shot.png", "System.Image.HorizontalSize", "640 pixels"},
      {"notes.txt", "System.Image.Dimensions", ""},
      // The paths as this machine names them.
      {"notes.txt", "System.ItemPathDisplay", dir.host_path("in/notes.txt")},
      {"notes.txt", "System.ItemFolderPathDisplay", dir.host_path("in")},
      {"notes.txt", "System.ItemFolderNameDisplay", "in"},
      {"notes.txt", "System.FileOwner", me->pw_name},
      {"link.txt", "System.Link.TargetParsingPath", "notes.txt"},
      {"notes.txt", "System.Link.TargetParsingPath", ""},
  };
  for (const Case& c : cases) {
    const std::string path = in + "\\" + c.name;
    auto [shown, key] = item_property_text(path, false, 1, 0, own(c.key), stop);
    EXPECT_EQ(shown, c.text) << c.name << " " << c.key;
  }
  // Dimensions sort by the number of pixels.
  const auto small = item_property_text(in + "\\shot.png", false, 1, 0, own("System.Image.Dimensions"), stop).second;
  const auto large = item_property_text(in + "\\photo.jpg", false, 1, 0, own("System.Image.Dimensions"), stop).second;
  // 640 × 480 is 307,200 pixels and 1200 × 800 is 960,000. Compared as shown text the order would
  // be reversed, as "1200" comes before "640".
  EXPECT_LT(small, large);
}

// Tests that let a real window fill its cells. The files must be written before the window opens
// on the folder, and the wanted digests are looked up by name because rows may move.
class PropertyCells : public WindowTest {
 protected:
  // 150 files named `prefix`1000.txt on, each of its own content; their digests by name.
  std::map<std::string, std::string> files(const std::string& prefix, const std::string& content) {
    std::map<std::string, std::string> digests;
    for (int i = 0; i < 150; ++i) {
      // Starting at 1000 keeps all numbers at four digits, so the names have the same order as
      // text and as numbers.
      const std::string name = prefix + std::to_string(1000 + i) + ".txt";
      // The number at the end makes every content, and so every digest, different; a cell given to
      // the wrong file can't match by chance.
      digests[name] = sha256_of(dir_.write(name, content + std::to_string(i)));
    }
    return digests;
  }
  // An entry's cells may not reach up to this column before its value is posted, so the size is
  // checked before the index is used. An empty text counts as not yet read, so this suits only
  // properties that have a value for every entry; an empty list counts as filled.
  static bool filled(const Tab& tab, uint8_t column) {
    for (const ListedEntry& e : tab.entries)
      if (e.properties.size() <= column || e.properties[column].first.empty()) return false;
    return true;
  }
  test::TempDir dir_;
};

TEST_F(PropertyCells, DigestsFillInAndTheSortFollows) {
  std::map<std::string, std::string> digests = files("f", "content ");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  const uint8_t sha = own("orvek:sha256");
  tab->format.columns.push_back(core::ColumnSpec{core::Column::property(sha), 120});
  // Only the format is changed and nothing is sorted here: the digests aren't known yet, so the
  // order can follow only after the values are in.
  tab->format.sort.column = core::Column::property(sha);
  tab->format.sort.descending = false;
  // Chosen before the reading starts, so the later sort has a focus and a selection to carry
  // along.
  select(*w, {"f1042.txt"});
  start_property_values(*w, *tab);
  ASSERT_TRUE(wait_for([&] { return filled(*tab, sha); }, 60000));
  for (const ListedEntry& e : tab->entries) EXPECT_EQ(e.properties[sha].first, digests[e.name()]) << e.name();
  // Sorted by the digest (in the list's natural order) once the last batch is in, the selection kept.
  ASSERT_TRUE(wait_for([&] {
    // Waited for apart from the cells, since the last cell may be in before the rows are in order.
    // Comparing each neighbour is enough, and equal ones pass. The natural order takes runs of
    // digits as numbers, so a digest starting with 9a comes before one starting with 10a; a plain
    // string comparison would disagree.
    for (size_t i = 1; i < tab->entries.size(); ++i)
      if (core::natural_cmp(tab->entries[i - 1].properties[sha].first, tab->entries[i].properties[sha].first) > 0)
        return false;
    return true;
  }));
  ASSERT_TRUE(tab->selection.focus);
  // The focus is a row number, so it has to be moved with its entry: after the sort it must still
  // lead to the same name, and that row must still be selected.
  EXPECT_EQ(tab->entries[*tab->selection.focus].name(), "f1042.txt");
  EXPECT_TRUE(tab->selection.selected[*tab->selection.focus]);
}

// The entries reordered while their values are read: each still gets its own.
TEST_F(PropertyCells, EntriesThatMovedMeanwhileGetTheirOwnCells) {
  std::map<std::string, std::string> digests = files("g", "other ");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  const uint8_t sha = own("orvek:sha256");
  tab->format.columns.push_back(core::ColumnSpec{core::Column::property(sha), 120});
  start_property_values(*w, *tab);
  // Done before the wait below, while values are still to be posted. The first of the 150 entries
  // moves to row 149, so a value stored by the row it was asked for would land on another file.
  std::reverse(tab->entries.begin(), tab->entries.end());
  ASSERT_TRUE(wait_for([&] { return filled(*tab, sha); }, 60000));
  // Looked up by the entry's name, so each digest must have followed its file to the new row.
  for (const ListedEntry& e : tab->entries) EXPECT_EQ(e.properties[sha].first, digests[e.name()]) << e.name();
}

}  // namespace
}  // namespace orv::app
