// The lists of columns and of a tab's items as pure functions: the search of
// a column, the column chooser's groups, the columns menu's categories, the
// rows and cells of an exported listing, the items of the property reader,
// an item tip without its size line and the header's Location column.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "app/base/test_hooks.h"
#include "app/tab/column_lists.h"
#include "app/tab/list_builders.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "core/properties.h"

namespace orv::app {
namespace {

using core::Column;

std::vector<std::string> labels_of(const std::vector<Column>& columns) {
  std::vector<std::string> out;
  for (const Column& c : columns) out.push_back(core::column_label(c));
  return out;
}

// The chooser's rows as texts: "# heading", "[x] shown", "[ ] not shown", "(x) fixed".
std::vector<std::string> chooser_texts(const std::vector<ChooserRow>& rows) {
  // A heading shows its label alone. In other rows the brackets tell whether the row is fixed and
  // the x whether it is shown, so a fixed, shown Name reads "(x) Name".
  std::vector<std::string> out;
  for (const ChooserRow& r : rows)
    out.push_back(r.heading ? "# " + r.label : std::string(r.fixed ? "(" : "[") + (r.shown ? "x" : " ") + (r.fixed ? ")" : "]") + " " + r.label);
  return out;
}

std::vector<std::string> headings_of(const std::vector<ChooserRow>& rows) {
  std::vector<std::string> out;
  for (const ChooserRow& r : rows)
    if (r.heading) out.push_back(r.label);
  return out;
}

// Works byte by byte, so it suits ASCII words only and cannot lower a UTF-8 letter such as Ä. The
// cast is needed because std::tolower is undefined for negative char values other than EOF.
std::string lower_ascii(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The custom fields are state shared by the whole process, not by the fixture object. TearDown
// empties them after each test, and tests that expect no custom columns at their start depend on
// that.
class ColumnListsTest : public ::testing::Test {
 protected:
  void TearDown() override { core::set_custom_fields({}); }
  static void custom(const std::vector<std::string>& names) {
    // Ids are made from the position, so {"Client", "Status"} become c0 and c1. Each slot is
    // filled and of kind Text, and the tests pick the columns back by the same positions.
    std::vector<std::optional<core::CustomFieldSlot>> fields;
    for (size_t i = 0; i < names.size(); ++i)
      fields.push_back(core::CustomFieldSlot{"c" + std::to_string(i), names[i], core::MetaKind::Text});
    core::set_custom_fields(fields);
  }
};

TEST_F(ColumnListsTest, SearchKeyTrimsAndLowerCasesByTheFullMapping) {
  // The no-break space and the em space are trimmed like ASCII blanks. "İ" shows why a mapping of
  // one character to one is not enough: its lower case is an i followed by the combining dot
  // U+0307.
  struct Case {
    const char* typed;
    const char* key;
  } cases[] = {
      {"", ""}, {"   ", ""}, {"  DATE ", "date"}, {"\t Size\n", "size"}, {"\u00a0Ä\u2003", "ä"}, {"STRASSE", "strasse"},
      {"İ", "i\u0307"},
  };
  for (const Case& c : cases) EXPECT_EQ(column_search_key(c.typed), c.key) << c.typed;
}

TEST_F(ColumnListsTest, SearchColumnsByLabel) {
  custom({"Bär", "Reviewer"});
  // The pool is the basic columns followed by the custom ones, and the expected results keep that
  // order, which shows that a search filters without sorting.
  std::vector<Column> pool(basic_columns().begin(), basic_columns().end());
  for (const Column& c : core::custom_field_columns()) pool.push_back(c);
  // An empty search keeps the whole pool. "e" drops only "Bär", the one label without that letter.
  // "date  created" has two blanks inside and finds nothing, since only the ends of the typed text
  // are trimmed.
  struct Case {
    const char* search;
    std::vector<std::string> found;
  } cases[] = {
      {"", {"Name", "Date modified", "Date created", "Type", "Size", "Extension", "Attributes", "Bär", "Reviewer"}},
      {"  DATE ", {"Date modified", "Date created"}},
      {"e", {"Name", "Date modified", "Date created", "Type", "Size", "Extension", "Attributes", "Reviewer"}},
      {"ÄR", {"Bär"}},
      {"zzz", {}},
      {"date  created", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(labels_of(search_columns(pool, c.search)), c.found) << c.search;
}

TEST_F(ColumnListsTest, EveryPropertyColumnThenTheCustomFields) {
  const std::vector<Column> table = all_property_columns();
  // This count holds only while no custom fields are set, so it has to come before the call of
  // custom() below.
  ASSERT_EQ(table.size(), size_t(core::kPropertyCount));
  EXPECT_EQ(table.front(), Column::property(0));
  EXPECT_EQ(core::column_label(table.front()), "Date taken");
  // The last property is written as a literal here while the size uses the constant, so a property
  // appended to the table needs a new number in this line.
  EXPECT_EQ(table.back(), Column::property(152));
  custom({"Client", "Status"});
  const std::vector<Column> with_custom = all_property_columns();
  ASSERT_EQ(with_custom.size(), size_t(core::kPropertyCount) + 2);
  // The last two entries are the custom fields in the order they were set, after all the built-in
  // properties.
  EXPECT_EQ(labels_of({with_custom.end() - 2, with_custom.end()}), (std::vector<std::string>{"Client", "Status"}));
}

TEST_F(ColumnListsTest, ChooserGroupsWithoutSearch) {
  core::FolderFormat f = core::default_folder_format();
  const std::vector<ChooserRow> rows = column_chooser_rows(f, "");
  const std::vector<std::string> texts = chooser_texts(rows);
  // Stops the test before begin() + 8 could run past the end of a shorter list.
  ASSERT_GE(texts.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 8),
            (std::vector<std::string>{"# Basic", "(x) Name", "[x] Date modified", "[ ] Date created", "[x] Type",
                                      "[x] Size", "[ ] Extension", "[ ] Attributes"}));
  // Every category in order; no "Custom" without custom fields.
  std::vector<std::string> expected{"Basic"};
  // Without a search each category must have its heading, in the order core gives them, with
  // "Basic" in front.
  for (std::string_view c : core::property_categories()) expected.emplace_back(c);
  EXPECT_EQ(headings_of(rows), expected);
  // "Date taken" under "Camera" (and under "Pictures", its extra category);
  // each group sorted by lower-cased label; Location never offered.
  std::string group;
  std::string last;
  bool taken_in_camera = false;
  // Walks the flat list while remembering the latest heading, because a row is tied to its group
  // only by its place below that heading.
  for (const ChooserRow& r : rows) {
    if (r.heading) {
      group = r.label;
      // Each group is sorted on its own, so the comparison starts afresh. The first label is then
      // compared with an empty string, which is never greater.
      last.clear();
      continue;
    }
    EXPECT_NE(r.column, Column::Location);
    // Basic keeps a fixed order, with Name before Date modified, so the sorting check does not
    // apply to it. The Location check stands above this line in order to cover Basic too.
    if (group == "Basic") continue;
    EXPECT_LE(lower_ascii(last), lower_ascii(r.label)) << group;
    last = r.label;
    if (group == "Camera" && r.label == "Date taken") taken_in_camera = true;
  }
  EXPECT_TRUE(taken_in_camera);
}

TEST_F(ColumnListsTest, ChooserBySearch) {
  custom({"Due date", "Client"});
  core::FolderFormat f = core::default_folder_format();
  // Location is switched on so that the "location" search below proves it stays out of the chooser
  // even when the folder shows it.
  core::toggle_column(f, Column::Location);
  // Switches on "Due date", the first custom field, which is why its row is expected as "[x] Due
  // date" at the end.
  core::toggle_column(f, core::custom_field_columns()[0]);
  struct Case {
    const char* search;
    const char* word;  // every column kept holds it, every column holding it is kept
  } cases[] = {{"  DATE ", "date"}, {"size", "size"}, {"SIZE", "size"}, {"camera", "camera"}, {"due", "due"}};
  // Checks both directions: each kept label holds the word, and each property or custom column
  // holding the word is kept. The "camera" case also shows that a match on a category's heading
  // does not keep its whole group, since the labels themselves must match.
  for (const Case& c : cases) {
    const std::vector<ChooserRow> rows = column_chooser_rows(f, c.search);
    // A set is enough because a column may stand under more than one category; what counts is that
    // its label turns up at all.
    std::set<std::string> kept;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].heading) {
        // A heading keeps at least one column under it.
        ASSERT_LT(i + 1, rows.size()) << c.search;
        EXPECT_FALSE(rows[i + 1].heading) << c.search << " " << rows[i].label;
        continue;
      }
      EXPECT_NE(lower_ascii(rows[i].label).find(c.word), std::string::npos) << c.search << " " << rows[i].label;
      kept.insert(rows[i].label);
    }
    // This list holds the properties and the custom fields but not the basic columns. Those are
    // covered for the date search by the literal rows below.
    for (const Column& col : all_property_columns())
      if (lower_ascii(core::column_label(col)).find(c.word) != std::string::npos) {
        EXPECT_TRUE(kept.contains(core::column_label(col))) << c.search << " " << core::column_label(col);
      }
  }
  const std::vector<ChooserRow> date = column_chooser_rows(f, "  DATE ");
  const std::vector<std::string> texts = chooser_texts(date);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
            (std::vector<std::string>{"# Basic", "[x] Date modified", "[ ] Date created"}));
  EXPECT_EQ(texts.back(), "[x] Due date");
  EXPECT_EQ(headings_of(date).back(), "Custom");
  EXPECT_TRUE(column_chooser_rows(f, "zzz").empty());
  EXPECT_TRUE(column_chooser_rows(f, "location").empty());
  // Only the custom field's label matches, so "Basic" and every other heading must vanish.
  EXPECT_EQ(headings_of(column_chooser_rows(f, "client")), (std::vector<std::string>{"Custom"}));
}

TEST_F(ColumnListsTest, CategoryColumnsAndTheMenusCounts) {
  // Camera holds Date taken (its own) and Dimensions (an extra category).
  const std::vector<Column> camera = category_columns("Camera");
  EXPECT_NE(std::find(camera.begin(), camera.end(), Column::property(0)), camera.end());
  EXPECT_NE(std::find(camera.begin(), camera.end(), Column::property(1)), camera.end());
  // A category's columns come in property order. Sorting by label is a separate step, done by
  // sorted_by_label and checked next.
  EXPECT_TRUE(std::is_sorted(camera.begin(), camera.end(), [](const Column& a, const Column& b) { return a.index < b.index; }));
  const std::vector<std::string> sorted = labels_of(sorted_by_label(camera));
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](const std::string& a, const std::string& b) { return lower_ascii(a) < lower_ascii(b); }));
  // The typed text is trimmed and lower-cased here as well, so " TAKEN" still finds "Date taken".
  EXPECT_EQ(labels_of(category_columns_matching("Camera", " TAKEN")), (std::vector<std::string>{"Date taken"}));
  // Has to run before custom() below: "Custom" is empty only while no custom fields are set. An
  // unknown category name likewise gives an empty list.
  EXPECT_TRUE(category_columns("Custom").empty());
  EXPECT_TRUE(category_columns("Nothing of the kind").empty());

  custom({"Client", "Status"});
  core::FolderFormat f = core::default_folder_format();
  core::toggle_column(f, Column::property(0));   // Camera and Pictures
  core::toggle_column(f, Column::property(2));   // Camera
  core::toggle_column(f, core::custom_field_columns()[1]);
  const std::vector<CategoryRow> rows = column_category_rows(f);
  // Stops the test before back() could be called on an empty list.
  ASSERT_EQ(rows.size(), 11u);  // ten categories (no Programs here) and Custom
  EXPECT_EQ(rows.back().category, "Custom");
  std::map<std::string, size_t> shown;
  for (const CategoryRow& r : rows) shown[std::string(r.category)] = r.shown;
  // A column counts in each category that holds it. The three columns switched on above are
  // therefore counted four times: property 0 under Camera and Pictures, property 2 under Camera,
  // and Status under Custom.
  EXPECT_EQ(shown["Camera"], 2u);
  EXPECT_EQ(shown["Pictures"], 1u);
  EXPECT_EQ(shown["Custom"], 1u);
  EXPECT_EQ(shown["General"], 0u);
  EXPECT_EQ(labels_of(category_columns("Custom")), (std::vector<std::string>{"Client", "Status"}));
}

// The size text comes from the length of the name, so "a.txt" gets "5 KB" and "bb.jpg" gets "6
// KB". Expected cells can thus be worked out from the name alone.
ui::ListRow item(const char* name, bool selected = false) {
  ui::ListRow r;
  r.name = name;
  r.size = QString("%1 KB").arg(QString(name).size());
  r.selected = selected;
  return r;
}

TEST(ListBuilders, ModelRowsKeepOnlyItems) {
  // Headings and fillers stand among the items in a grouped view but are not items, so the visit
  // must pass over them wherever they occur.
  ui::ListRow heading;
  heading.is_heading = true;
  heading.heading = "Text files";
  ui::ListRow filler;
  filler.filler = true;
  // In "count asked again", reading row 1 lowers the count from 4 to 2. Row 1 itself is still
  // delivered, but row 2 must not be, so the count has to be asked during the walk and not just
  // once before it.
  struct Case {
    const char* what;
    std::vector<ui::ListRow> rows;
    int shrink_after;  // the model loses its last rows once this row is read (-1 never)
    int stop_at;       // the model gives no row from here (-1 never)
    std::vector<std::string> names;
  } cases[] = {
      {"grouped icons", {heading, item("a"), item("b"), filler, filler, heading, item("c"), filler}, -1, -1, {"a", "b", "c"}},
      {"empty", {}, -1, -1, {}},
      {"only headings", {heading, filler}, -1, -1, {}},
      {"count asked again", {item("a"), item("b"), item("c"), item("d")}, 1, -1, {"a", "b"}},
      {"a row not given", {item("a"), item("b"), item("c")}, -1, 1, {"a"}},
  };
  for (const Case& c : cases) {
    // Both callbacks capture this by reference: the row callback can lower it while the visit is
    // running, and the count callback then reports the new value. Each case starts with its own
    // full count.
    int count = int(c.rows.size());
    std::vector<std::string> names;
    visit_model_rows(
        [&] { return count; },
        [&](int i) -> std::optional<ui::ListRow> {
          // An empty optional stands for a row the model cannot give. With stop_at 1, rows 1 and 2
          // are both refused and only "a" arrives.
          if (c.stop_at >= 0 && i >= c.stop_at) return std::nullopt;
          if (i == c.shrink_after) count = i + 1;
          return c.rows[size_t(i)];
        },
        [&](ui::ListRow&& r) { names.push_back(r.name.toStdString()); });
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(ListBuilders, ListingLinesByColumn) {
  std::vector<ui::ListRow> rows{item("a.txt"), item("bb.jpg", true)};
  rows[0].p0 = "p-zero";
  rows[0].p15 = "p-fifteen";
  rows[0].location = "C:\\x";
  // Needed by the check with {7, 7} below. If the second place were taken, this row would show
  // "p-one" where an empty cell is expected, and the first row would lose its "p-zero".
  rows[1].p1 = "p-one";
  std::vector<uint8_t> numbers;
  // A property's place in this list chooses the row field that holds its text: 10 is at place 0
  // and reads p0, 25 is at place 15 and reads p15. 26 is at place 16, beyond the last field, so
  // its cell stays empty.
  for (uint8_t n = 10; n < 27; ++n) numbers.push_back(n);  // 17 numbers: 26 is the seventeenth
  // Cells follow the order of the requested columns, so asking for Size before Name gives {"6 KB",
  // "bb.jpg"}. Property 99 is not among the numbers and gives an empty cell, not a missing one,
  // which keeps the lines equally long.
  struct Case {
    const char* what;
    bool selected_only;
    std::vector<Column> columns;
    std::vector<std::vector<std::string>> lines;
  } cases[] = {
      {"name and size", false, {Column::Name, Column::Size}, {{"a.txt", "5 KB"}, {"bb.jpg", "6 KB"}}},
      {"selected only", true, {Column::Size, Column::Name}, {{"6 KB", "bb.jpg"}}},
      {"first and sixteenth property", false, {Column::property(10), Column::property(25)}, {{"p-zero", "p-fifteen"}, {"", ""}}},
      {"seventeenth and unknown property", false, {Column::property(26), Column::property(99)}, {{"", ""}, {"", ""}}},
      {"location", false, {Column::Location}, {{"C:\\x"}, {""}}},
      {"no columns", false, {}, {{}, {}}},
  };
  // The lines of the rows as the list export makes them.
  auto collect_listing_lines = [](const std::vector<ui::ListRow>& rows, bool selected_only,
                                  const std::vector<Column>& columns, const std::vector<uint8_t>& properties) {
    std::vector<std::vector<std::string>> lines;
    for (const ui::ListRow& r : rows)
      if (!selected_only || r.selected) lines.push_back(listing_line(r, columns, properties));
    return lines;
  };
  // With no columns each row still makes a line, an empty one, so the number of lines depends on
  // the rows and the selection only.
  for (const Case& c : cases) EXPECT_EQ(collect_listing_lines(rows, c.selected_only, c.columns, numbers), c.lines) << c.what;
  // A number given twice takes its first place.
  EXPECT_EQ(collect_listing_lines(rows, false, {Column::property(7)}, {7, 7}),
            (std::vector<std::vector<std::string>>{{"p-zero"}, {""}}));
  EXPECT_TRUE(collect_listing_lines({}, false, {Column::Name}, {}).empty());
}

// Size and time are the same for every entry, so cases differ only in name, folder flag and
// presence on disk. The location is always a path under C:\f, which the expected paths repeat.
ListedEntry entry(const char* name, bool on_disk, bool dir = false) {
  ListedEntry e;
  e.facts.name = name;
  e.facts.size = 7;
  e.facts.modified = 1000;
  e.facts.is_dir = dir;
  e.location = core::Location::parse(std::string("C:\\f\\") + name);
  e.on_disk = on_disk;
  return e;
}

TEST(ListBuilders, ListingPicturePaths) {
  // The picture window's list keeps entries not on disk, where the Part keeps
  // only those on disk: the picture window fetches a server's pictures.
  struct Case {
    const char* what;
    std::vector<ListedEntry> entries;
    std::vector<std::string> paths;
  } cases[] = {
      {"pictures among other files, in entry order",
       {entry("b.png", true), entry("a.txt", true), entry("a.JPG", true), entry("c.webp", true)},
       {"C:\\f\\b.png", "C:\\f\\a.JPG", "C:\\f\\c.webp"}},
      {"a folder named as a picture is left out", {entry("shots.png", true, true), entry("x.gif", true)},
       {"C:\\f\\x.gif"}},
      {"no extension and a name ending in a dot are not pictures; \".png\" has the extension png",
       {entry("png", true), entry("a.", true), entry(".png", true)}, {"C:\\f\\.png"}},
      {"not on disk: kept", {entry("remote.jpeg", false)}, {"C:\\f\\remote.jpeg"}},
      {"nothing listed", {}, {}},
  };
  // The extension is matched without regard to case, yet the path keeps its spelling, as "a.JPG"
  // shows. The folder flag outweighs the extension, so "shots.png" is dropped when it is a folder.
  for (const Case& c : cases) EXPECT_EQ(listing_picture_paths(c.entries), c.paths) << c.what;
}

TEST(ListBuilders, TipLinesWithoutSize) {
  // A line is dropped only when it starts with "Size: " including the blank, so "Sizes differ" and
  // a bare "Size:" both stay. A carriage return at a line's end is removed. An empty tip gives no
  // lines at all, whereas "a\n" gives a second, empty one.
  struct Case {
    const char* tip;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"photos", {"photos"}},
      {"photos\nSize: 4 KB\nModified: today", {"photos", "Modified: today"}},
      {"photos\r\nSize: 4 KB\r\nModified: today\r", {"photos", "Modified: today"}},
      {"Size: 1 KB", {}},
      {"Sizes differ\nSize:", {"Sizes differ", "Size:"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(tip_lines_without_size(c.tip), c.lines) << c.tip;
}

// The address bar's menu of the folders above: the levels from the current
// folder up, the current one (and any more asked) left out.
TEST(ListBuilders, CrumbMenuLevels) {
  // Crumbs run from the root down to the current folder, while the menu lists them the other way
  // round, nearest folder first.
  const std::vector<core::Crumb> crumbs{{"root", "R"}, {"a", "R\\a"}, {"b", "R\\a\\b"}, {"c", "R\\a\\b\\c"}};
  const auto labels = [](const std::vector<core::Crumb>& levels) {
    std::vector<std::string> out;
    for (const core::Crumb& c : levels) out.push_back(c.label);
    return out;
  };
  // The skip counts from the current folder's end: of four crumbs, 1 leaves b, a and root. A skip
  // of 4 or 9 must give an empty menu; since the sizes are unsigned, a plain 4 - 9 would wrap to a
  // huge number.
  struct Case {
    std::vector<core::Crumb> crumbs;
    size_t skip;
    std::vector<std::string> labels;
  } cases[] = {
      {crumbs, 1, {"b", "a", "root"}},
      {crumbs, 0, {"c", "b", "a", "root"}},
      {crumbs, 3, {"root"}},
      {crumbs, 4, {}},
      {crumbs, 9, {}},
      {{crumbs[0]}, 1, {}},
      {{}, 1, {}},
      {{}, 0, {}},
      // A real folder: the levels up to the file system's root.
      {location_crumbs("C:\\a\\b"), 1, {"a", "File System"}},
  };
  for (const Case& c : cases) EXPECT_EQ(labels(crumb_menu_levels(c.crumbs, c.skip)), c.labels) << c.crumbs.size() << " " << c.skip;
  // Each level keeps the location it opens.
  const std::vector<core::Crumb> levels = crumb_menu_levels(crumbs, 1);
  // Guards the indexed reads below, which check that reversing the order keeps each label with its
  // own path.
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[0].path, "R\\a\\b");
  EXPECT_EQ(levels[2].path, "R");
}

TEST(ListBuilders, HeaderColumnsWithLocation) {
  core::FolderFormat f = core::default_folder_format();
  // Sorting by Location lets the test check the heading's sort marks too. The second case keeps
  // this sort but lacks the flag, and must still get no Location heading.
  f.sort.column = Column::Location;
  f.sort.descending = true;
  struct Case {
    const char* what;
    core::FolderFormat format;
    bool with_location;
    int location_at;  // -1: none
  } cases[] = {{"sorted descending by Location", f, true, 1}, {"without the flag", f, false, -1}, {"no columns", {}, true, 0}};
  // The third case starts from a default-built format. Its columns are cleared explicitly so that
  // it has none whatever the defaults are, and the sort is copied so that the checks on the sort
  // marks hold for it as well.
  cases[2].format.columns.clear();
  cases[2].format.sort = f.sort;
  for (const Case& c : cases) {
    const std::vector<ui::HeaderColumn> heads = header_columns(c.format, c.with_location);
    // The flag adds exactly one heading to the format's own columns. It goes behind the first
    // column, at place 1, or to place 0 when there are no columns.
    ASSERT_EQ(heads.size(), c.format.columns.size() + (c.with_location ? 1 : 0)) << c.what;
    // The Location heading is found by its order key 7 and not by its label, so the label can be
    // checked on its own afterwards.
    int at = -1;
    for (size_t i = 0; i < heads.size(); ++i)
      if (heads[i].order_key == 7) at = int(i);
    EXPECT_EQ(at, c.location_at) << c.what;
    // The case without the flag has no heading to look at, and at would be an invalid index.
    if (at < 0) continue;
    EXPECT_EQ(heads[size_t(at)].label.toStdString(), "Location") << c.what;
    // A mark of 2 goes with the descending sort set above, and level 1 with Location being the
    // first sort column.
    EXPECT_EQ(heads[size_t(at)].sort_mark, 2) << c.what;
    EXPECT_EQ(heads[size_t(at)].sort_level, 1) << c.what;
    EXPECT_EQ(heads[size_t(at)].width, 220.0) << c.what;
  }
}

}  // namespace
}  // namespace orv::app
