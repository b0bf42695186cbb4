// The rows a tab shows: headings and fillers of groups in every view, the
// row of an entry and the entry of a row, moving by grid lines, label
// colours and the property cells of a row.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/base/labels.h"
#include "app/tab/rows.h"
#include "app/tab/status.h"
#include "app/tab/tab_view.h"
#include "core/format.h"
#include "core/path.h"
#include "ui/display_models.h"

namespace orv::app {
namespace {

ListedEntry named(const std::string& name) {
  ListedEntry e;
  e.facts.name = name;
  e.location = core::Location::parse("C:\\x\\" + name);
  return e;
}

// A tab whose shown entries fall into groups of the given sizes (a size of 0
// is a collapsed group).
std::unique_ptr<Tab> grouped(const std::vector<size_t>& sizes, core::ViewMode view, uint32_t per_line) {
  auto made = std::make_unique<Tab>();
  Tab& tab = *made;
  tab.format = core::default_folder_format();
  tab.format.view = view;
  tab.items_per_row = per_line;
  size_t next = 0;
  for (size_t g = 0; g < sizes.size(); ++g) {
    tab.groups.push_back(EntryGroup{"G" + std::to_string(g), next, sizes[g] ? sizes[g] : 4, sizes[g] == 0});
    for (size_t i = 0; i < sizes[g]; ++i) tab.entries.push_back(named("e" + std::to_string(next + i)));
    next += sizes[g];
  }
  tab.selection.selected.assign(tab.entries.size(), false);
  return made;
}

std::string shape(Tab& tab) {
  ui::ListRowModel model;
  model.set_packed_rows(build_tab_rows(tab));
  std::string out;
  for (int i = 0; i < model.rowCount(); ++i) {
    const ui::ListRow r = model.row(i);
    out += r.is_heading ? (r.collapsed ? 'C' : 'H') : r.filler ? '.' : 'e';
  }
  return out;
}

TEST(Rows, GroupsMakeWholeLines) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;
    core::ViewMode view;
    uint32_t per_line;
    const char* shape;
  };
  const Case cases[] = {
      {"details", {2, 0, 5}, core::ViewMode::Details, 4, "HeeCHeeeee"},
      {"large icons", {5}, core::ViewMode::LargeIcons, 4, "H...eeeee..."},
      {"a full line needs no fillers", {4, 1}, core::ViewMode::Thumbnails, 4, "H...eeeeH...e..."},
      {"icons with no count reported", {2}, core::ViewMode::SmallIcons, 0, "Hee"},
  };
  for (const Case& c : cases) {
    const auto tab = grouped(c.sizes, c.view, c.per_line);
    EXPECT_EQ(shape(*tab), c.shape) << c.what;
    EXPECT_EQ(tab_cell_count(*tab), std::string(c.shape).size()) << c.what;
  }
}

TEST(Rows, EntryRowAndBackAgain) {
  // Groups of 5 and 3 with 4 cells per line: the first takes 12 cells, the
  // second heading 4 more; entry 6 is the second of the second group.
  const auto icons = grouped({5, 3}, core::ViewMode::LargeIcons, 4);
  EXPECT_EQ(entry_row(*icons, 6), 17u);
  const auto details = grouped({5, 3}, core::ViewMode::Details, 4);
  EXPECT_EQ(entry_row(*details, 6), 8u);
  for (const Tab* tab : {icons.get(), details.get()}) {
    for (size_t i = 0; i < tab->entries.size(); ++i) EXPECT_EQ(row_item_index(*tab, *entry_row(*tab, i)), i);
    EXPECT_FALSE(entry_row(*tab, tab->entries.size()));
    EXPECT_FALSE(row_item_index(*tab, 0));  // a heading
  }
  EXPECT_FALSE(row_item_index(*icons, 9));  // a filler
  Tab plain;
  plain.entries = {named("a"), named("b")};
  EXPECT_EQ(entry_row(plain, 1), 1u);
  EXPECT_EQ(row_item_index(plain, 1), 1u);
  EXPECT_FALSE(row_item_index(plain, 2));
}

TEST(Rows, TheEntryAtEachCellPosition) {
  struct Case {
    const char* what;
    std::vector<size_t> sizes;
    core::ViewMode view;
    uint32_t per_line;
    std::vector<std::optional<size_t>> entries;  // by position, then none past the end
  };
  const std::optional<size_t> none;
  const Case cases[] = {
      {"details, groups of 3 and 2", {3, 2}, core::ViewMode::Details, 4, {none, 0, 1, 2, none, 3, 4}},
      {"icons, 4 a line, one group of 5", {5}, core::ViewMode::LargeIcons, 4,
       {none, none, none, none, 0, 1, 2, 3, 4, none, none, none}},
      {"a collapsed group takes its heading only", {2, 0, 1}, core::ViewMode::Details, 1, {none, 0, 1, none, none, 2}},
      {"no groups", {}, core::ViewMode::Details, 1, {}},
  };
  for (const Case& c : cases) {
    const auto tab = grouped(c.sizes, c.view, c.per_line);
    for (size_t p = 0; p < c.entries.size(); ++p) EXPECT_EQ(row_item_index(*tab, p), c.entries[p]) << c.what << " " << p;
    EXPECT_FALSE(row_item_index(*tab, c.entries.size())) << c.what;
    EXPECT_FALSE(row_item_index(*tab, c.entries.size() + 100)) << c.what;
    if (!c.sizes.empty()) {
      EXPECT_EQ(tab_cell_count(*tab), c.entries.size()) << c.what;
    }
  }
}

TEST(Rows, MovingByGridLines) {
  Tab plain;
  for (int i = 0; i < 10; ++i) plain.entries.push_back(named(std::to_string(i)));
  EXPECT_EQ(item_rows_away(plain, 0, -1), 0u);
  EXPECT_EQ(item_rows_away(plain, 9, 10), 9u);
  EXPECT_EQ(item_rows_away(plain, 4, 3), 7u);
  EXPECT_EQ(item_rows_away(Tab{}, 0, 1), 0u);

  // A grid of 4: groups of 8 and 2. From column 3 of the first group's last
  // full line down into the short line takes that line's last entry.
  const auto grid = grouped({8, 2}, core::ViewMode::Thumbnails, 4);
  EXPECT_EQ(item_rows_away(*grid, 7, 1), 9u);
  EXPECT_EQ(item_rows_away(*grid, 3, 1), 7u);
  EXPECT_EQ(item_rows_away(*grid, 9, -1), 5u);
  EXPECT_EQ(item_rows_away(*grid, 1, -1), 0u);
  EXPECT_EQ(item_rows_away(*grid, 1, 10), 9u);
}

TEST(Rows, LabelColours) {
  struct Case {
    const char* text;
    uint32_t packed;
  };
  for (const Case& c : {Case{"#1e90ff", 0xffff901eu}, Case{"1e90ff", 0xffff901eu}, Case{"##1E90FF", 0xffff901eu},
                        Case{"#fff", 0}, Case{"#1e90ffa", 0}, Case{"#1e90fg", 0}, Case{"", 0}})
    EXPECT_EQ(packed_label_colour(c.text), c.packed) << c.text;
}

TEST(Rows, SixteenPropertyCellsAtMost) {
  core::FolderFormat format = core::default_folder_format();
  ListedEntry e = named("a.txt");
  std::vector<uint8_t> numbers;
  for (uint8_t p = 0; p < 18; ++p) {
    numbers.push_back(p);
    e.properties.emplace_back("v" + std::to_string(p), "");
  }
  const ui::ListRow row = entry_to_row(e, {core::path_key(e.location.text())}, true, numbers);
  EXPECT_EQ(row.p0, QStringLiteral("v0"));
  EXPECT_EQ(row.p15, QStringLiteral("v15"));
  EXPECT_TRUE(row.cut);
  EXPECT_TRUE(row.selected);
  EXPECT_EQ(row.name, QStringLiteral("a.txt"));
  EXPECT_EQ(row.extension.toStdString(), core::entry_extension(e.facts));
}

// The rows that entries keep between views: after every change of the
// filter, the sort, a folder's size, the property columns and the cut marks
// the model's rows are the rows made afresh from the entries, in the order
// the view asks for.
// Rows show a name and its folder as the host has them: the carried codes
// as their characters, a byte that isn't UTF-8 as U+FFFD; packed rows and
// single rows alike.
TEST(Rows, NamesShowAsTheHostHasThem) {
  struct Case {
    const char* name;
    const char* folder;
    const char* shown_name;
    const char* shown_folder;
  } cases[] = {
      // The folder is this machine's path.
      {"plain.txt", "C:\\x", "plain.txt", "/x"},
      {"ftp\uF03A", "C:\\x", "ftp:", "/x"},
      {"bad\uF0FF.txt", "C:\\x", "bad\uFFFD.txt", "/x"},
      {"line\uF00Abreak", "C:\\12\uF03A30", "line\nbreak", "/12:30"},
      {"a\uF03Cb\uF03E", "C:\\x", "a<b>", "/x"},
      {"日本\uF02A", "C:\\ü", "日本*", "/ü"},
      {"s.txt", "sftp://h/x", "s.txt", "sftp://h/x"},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    ListedEntry e = named(c.name);
    e.folder = c.folder;
    tab.entries.push_back(std::move(e));
    tab.selection.selected.assign(1, false);
    ui::ListRowModel model;
    model.set_packed_rows(build_tab_rows(tab));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.row(0).name.toStdString(), c.shown_name) << c.name;
    EXPECT_EQ(model.row(0).location.toStdString(), c.shown_folder) << c.name;
    const ui::ListRow single = entry_to_row(tab.entries[0], {}, false, {});
    EXPECT_EQ(single.name.toStdString(), c.shown_name) << c.name;
    EXPECT_EQ(single.location.toStdString(), c.shown_folder) << c.name;
  }
}

// A row's texts read as each field does alone, whatever bytes they hold: a
// sequence that is no UTF-8, one cut at a field's end (not continued by the
// next field's bytes), characters of four bytes and of three; rows made one
// after another on one thread, long ones and short, each with its own texts.
TEST(Rows, EveryTextOfARowReadsAsItsFieldAlone) {
  struct Case {
    std::string name, type, modified, size;
  } cases[] = {
      {"plain.txt", "Text Document", "1/3/2027 11:52 AM", "1 KB"},
      {"n.txt", "ab\xE6\x97", "\x97\x9Cx", "\xFF" "1 KB"},
      {"n.txt", "type", "x", "\xC3"},
      {"bad.txt", "x\xC0\x80y", "\xED\xA0\x80", "9 KB"},
      {"\xF0\x9F\x98\x80.txt", "\xF0\x9F\x98", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "2 KB"},
      {"日本語のファイル名前.txt", "テキスト文書テキスト文書", "二〇二七年一月三日", "一"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    ListedEntry e = named(c.name);
    e.type_text = c.type;
    e.modified_text = c.modified;
    e.size_text = c.size;
    tab.entries.push_back(std::move(e));
    tab.selection.selected.assign(1, false);
    ui::ListRowModel model;
    model.set_packed_rows(build_tab_rows(tab));
    ASSERT_EQ(model.rowCount(), 1);
    const ui::ListRow single = entry_to_row(tab.entries[0], {}, false, {});
    EXPECT_EQ(model.row(0), single) << c.name << " " << c.type;
    EXPECT_EQ(single.type, QString::fromUtf8(c.type.data(), qsizetype(c.type.size()))) << c.type;
    EXPECT_EQ(single.modified, QString::fromUtf8(c.modified.data(), qsizetype(c.modified.size()))) << c.modified;
  }
}

// A collection's rows show each item's folder, but the rows of one folder
// hold its text once between them, wherever the folder's items are in the
// list; each row's own text holds the rest, and every field reads as before.
TEST(Rows, TheRowsOfOneFolderHoldItsTextOnce) {
  Tab tab;
  tab.format = core::default_folder_format();
  const char* paths[] = {"C:\\one\\a.png", "C:\\two\\b.png", "C:\\one\\c.png", "C:\\one\\d.png",
                         "C:\\two\\e.png"};
  for (const char* path : paths) {
    ListedEntry e;
    e.location = core::Location::parse(path);
    e.facts.name = std::string(path).substr(std::string(path).find_last_of('\\') + 1);
    e.folder_is_parent = true;
    e.size_text = "1 KB";
    tab.entries.push_back(std::move(e));
  }
  tab.selection.selected.assign(tab.entries.size(), false);
  const std::vector<PackedRow> rows = build_tab_rows(tab);
  ui::ListRowModel model;
  model.set_packed_rows(rows);
  ASSERT_EQ(model.rowCount(), 5);
  const int location = Qt::UserRole + ui::ListRow::staticMetaObject.indexOfProperty("location");
  std::vector<QString> shown;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(model.row(i), entry_to_row(tab.entries[size_t(i)], {}, false, {})) << paths[i];
    shown.push_back(model.data(model.index(i), location).toString());
    EXPECT_EQ(shown.back(), i == 1 || i == 4 ? "/two" : "/one") << paths[i];
    EXPECT_FALSE(rows[size_t(i)].texts.contains(shown.back().toUtf8())) << paths[i];
  }
  // One text for each folder: its rows' cells read the same characters in memory.
  EXPECT_EQ(shown[0].constData(), shown[2].constData());
  EXPECT_EQ(shown[0].constData(), shown[3].constData());
  EXPECT_EQ(shown[1].constData(), shown[4].constData());
  EXPECT_NE(shown[0].constData(), shown[1].constData());
}

// The filter bar's chips count what the filter text lets through: shown,
// hidden by a switch or in a collapsed group; an invalid text counts all.
TEST(Rows, KindCountsFollowTheFilterText) {
  struct Case {
    const char* text;
    bool regex;
    const char* folders;
    const char* files;
  } cases[] = {
      {"", false, "Folders 2", "Files 4"},
      {"*.jpg", false, "Folders 0", "Files 2"},
      {"a", false, "Folders 1", "Files 2"},
      {"\\.txt$", true, "Folders 0", "Files 2"},
      {"(a", true, "Folders 2", "Files 4"},
  };
  for (const Case& c : cases) {
    core::FilterOptions options;
    options.regex = c.regex;
    set_quick_filter_options(options);
    Tab tab;
    tab.format = core::default_folder_format();
    for (const char* name : {"a.txt", "b.txt", "c.jpg", "a.jpg", "dir", "adir"}) {
      ListedEntry e = named(name);
      e.facts.is_dir = std::string_view(name).ends_with("dir");
      tab.entries.push_back(std::move(e));
    }
    tab.quick_filter.text = c.text;
    tab.quick_filter.hide_files = true;  // a switch keeps its count
    apply_tab_view(tab, true);
    const auto [folders, files] = tab_kind_counts(tab);
    EXPECT_EQ(folders, c.folders) << c.text;
    EXPECT_EQ(files, c.files) << c.text;
  }
  set_quick_filter_options({});
}

// A job's renames in a tab's folder: the rows take them in place, sorted
// again with the job's new items selected, only where the folder's watch
// kept those renames and nothing else and the rows show nothing more that a
// rename changes; anywhere else nothing changes (the folder is read).
TEST(Rows, RenamesAreTakenInPlaceOnlyWhereTheWatchSawThemAlone) {
  using C = sys::FolderChange;
  using Renames = std::vector<std::pair<std::string, std::string>>;
  const Renames job = {{"b.jpg", "x2.jpg"}, {"c.jpg", "x1.jpg"}};
  const std::vector<C> seen = {{C::RenamedOldName, "b.jpg"}, {C::RenamedNewName, "x2.jpg"},
                               {C::RenamedOldName, "c.jpg"}, {C::RenamedNewName, "x1.jpg"}};
  auto with = [&](std::vector<C> more) {
    std::vector<C> all = seen;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  struct Case {
    const char* what;
    std::optional<std::vector<C>> kept;
    Renames renames;
    bool created_column = false;
    bool taken;
  };
  const Case cases[] = {
      {"the renames alone", seen, job, false, true},
      {"seen in another order", std::vector<C>(seen.rbegin(), seen.rend()), job, false, true},
      {"nothing kept", std::nullopt, job, false, false},
      {"an item added meanwhile", with({{C::Added, "n.txt"}}), job, false, false},
      {"an item changed meanwhile", with({{C::Modified, "a.txt"}}), job, false, false},
      {"one rename not seen", std::vector<C>(seen.begin(), seen.begin() + 2), job, false, false},
      {"another rename seen", with({{C::RenamedOldName, "a.txt"}, {C::RenamedNewName, "q.txt"}}), job, false, false},
      {"a folder renamed", std::vector<C>{{C::RenamedOldName, "dir"}, {C::RenamedNewName, "zdir"}},
       Renames{{"dir", "zdir"}}, false, false},
      {"another extension", std::vector<C>{{C::RenamedOldName, "b.jpg"}, {C::RenamedNewName, "b.png"}},
       Renames{{"b.jpg", "b.png"}}, false, false},
      {"a dot name", std::vector<C>{{C::RenamedOldName, "b.jpg"}, {C::RenamedNewName, ".b.jpg"}},
       Renames{{"b.jpg", ".b.jpg"}}, false, false},
      {"a name not listed", std::vector<C>{{C::RenamedOldName, "q.jpg"}, {C::RenamedNewName, "r.jpg"}},
       Renames{{"q.jpg", "r.jpg"}}, false, false},
      {"a Created column", seen, job, true, false},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    if (c.created_column) tab.format.columns.push_back({core::Column{core::ColumnKind::Created}, 100});
    for (const char* name : {"dir", "a.txt", "b.jpg", "c.jpg", "m.txt", "y.txt"}) {
      ListedEntry e = named(name);
      e.facts.is_dir = std::string_view(name) == "dir";
      tab.entries.push_back(std::move(e));
    }
    tab.loaded = true;
    apply_tab_view(tab, true);
    tab.selection.selected = {false, true, false, true, false, false};  // a.txt and c.jpg
    tab.kept_changes = c.kept;
    const std::vector<std::string> before = [&] {
      std::vector<std::string> out;
      for (const ListedEntry& e : tab.entries) out.push_back(e.location.text());
      return out;
    }();
    std::vector<std::string> select;
    for (const auto& [from, to] : c.renames) select.push_back(to);
    EXPECT_EQ(tab_take_renames(tab, c.renames, select), c.taken) << c.what;
    EXPECT_FALSE(tab.kept_changes) << c.what << ": the kept changes are taken";
    std::string shown, selected;
    for (size_t i = 0; i < tab.entries.size(); ++i) {
      shown += tab.entries[i].location.text() + " ";
      if (tab.selection.selected.at(i)) selected += tab.entries[i].name() + " ";
    }
    if (c.taken) {
      EXPECT_EQ(shown, "C:\\x\\dir C:\\x\\a.txt C:\\x\\m.txt C:\\x\\x1.jpg C:\\x\\x2.jpg C:\\x\\y.txt ") << c.what;
      EXPECT_EQ(selected, "x1.jpg x2.jpg ") << c.what;
      ASSERT_TRUE(tab.selection.focus) << c.what;
      EXPECT_EQ(tab.entries[*tab.selection.focus].name(), "x1.jpg") << c.what;
    } else {
      std::string unchanged;
      for (const std::string& p : before) unchanged += p + " ";
      EXPECT_EQ(shown, unchanged) << c.what;
      EXPECT_EQ(selected, "a.txt c.jpg ") << c.what;
    }
  }
}

// The job's new items selected after renames taken in place: by their exact
// names; where a name isn't there as told, every row of that name in any
// letter case, as a read selects.
TEST(Rows, RenamedRowsAreSelectedByTheirExactNamesFirst) {
  using C = sys::FolderChange;
  const std::vector<std::pair<std::string, std::string>> job = {{"b.jpg", "x2.jpg"}, {"c.jpg", "x1.jpg"}};
  struct Case {
    const char* what;
    std::vector<std::string> select;
    const char* selected;  // sorted
    bool two_x2 = false;   // rows of two folders, both named "x2.jpg"
  };
  const Case cases[] = {
      {"every name as it is", {"x2.jpg", "x1.jpg"}, "x1.jpg x2.jpg "},
      {"a name told in another case", {"X2.JPG", "x1.jpg"}, "X1.jpg x1.jpg x2.jpg "},
      {"one name on two rows, another told in another case", {"x2.jpg", "X1.JPG"}, "X1.jpg x1.jpg x2.jpg x2.jpg ",
       true},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    for (const char* name : {"a.txt", "b.jpg", "c.jpg", "X1.jpg", "y.txt"}) tab.entries.push_back(named(name));
    if (c.two_x2) tab.entries.push_back(named("x2.jpg"));
    tab.loaded = true;
    apply_tab_view(tab, true);
    tab.kept_changes = std::vector<C>{{C::RenamedOldName, "b.jpg"}, {C::RenamedNewName, "x2.jpg"},
                                      {C::RenamedOldName, "c.jpg"}, {C::RenamedNewName, "x1.jpg"}};
    ASSERT_TRUE(tab_take_renames(tab, job, c.select)) << c.what;
    std::vector<std::string> names;
    std::optional<size_t> first;
    for (size_t i = 0; i < tab.entries.size(); ++i)
      if (tab.selection.selected.at(i)) {
        names.push_back(tab.entries[i].name());
        if (!first) first = i;
      }
    std::sort(names.begin(), names.end());
    std::string selected;
    for (const std::string& n : names) selected += n + " ";
    EXPECT_EQ(selected, c.selected) << c.what;
    EXPECT_EQ(tab.selection.focus, first) << c.what;
  }
}

// Renames taken in place find each old name's row whatever order the job
// tells them in, renaming nothing when one isn't listed.
TEST(Rows, RenamesTakenInPlaceFindTheirRowsInAnyOrder) {
  using C = sys::FolderChange;
  using Renames = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    Renames renames;
    const char* shown;  // "" where nothing is taken
  };
  const Case cases[] = {
      {"in the rows' order, one left between", {{"b.jpg", "x3.jpg"}, {"d.jpg", "x1.jpg"}},
       "a.txt c.jpg m.txt x1.jpg x3.jpg "},
      {"against the rows' order", {{"d.jpg", "x1.jpg"}, {"b.jpg", "x3.jpg"}}, "a.txt c.jpg m.txt x1.jpg x3.jpg "},
      {"in order, then one before", {{"c.jpg", "x2.jpg"}, {"d.jpg", "x1.jpg"}, {"b.jpg", "x3.jpg"}},
       "a.txt m.txt x1.jpg x2.jpg x3.jpg "},
      {"the last one not listed", {{"b.jpg", "x3.jpg"}, {"q.jpg", "x1.jpg"}}, ""},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    for (const char* name : {"a.txt", "b.jpg", "c.jpg", "d.jpg", "m.txt"}) tab.entries.push_back(named(name));
    tab.loaded = true;
    apply_tab_view(tab, true);
    std::vector<C> seen;
    std::vector<std::string> select;
    for (const auto& [from, to] : c.renames) {
      seen.push_back({C::RenamedOldName, from});
      seen.push_back({C::RenamedNewName, to});
      select.push_back(to);
    }
    tab.kept_changes = seen;
    const bool taken = *c.shown != '\0';
    ASSERT_EQ(tab_take_renames(tab, c.renames, select), taken) << c.what;
    std::string shown, selected;
    for (size_t i = 0; i < tab.entries.size(); ++i) {
      shown += tab.entries[i].name() + " ";
      EXPECT_EQ(tab.entries[i].location.text(), "C:\\x\\" + tab.entries[i].name()) << c.what;
      if (tab.selection.selected.at(i)) selected += tab.entries[i].name() + " ";
    }
    EXPECT_EQ(shown, taken ? c.shown : "a.txt b.jpg c.jpg d.jpg m.txt ") << c.what;
    if (!taken) continue;
    std::string wanted;
    for (const char* n : {"x1.jpg", "x2.jpg", "x3.jpg"})
      if (std::find(select.begin(), select.end(), n) != select.end()) wanted += std::string(n) + " ";
    EXPECT_EQ(selected, wanted) << c.what;
    ASSERT_TRUE(tab.selection.focus) << c.what;
    EXPECT_EQ(tab.entries[*tab.selection.focus].name(), "x1.jpg") << c.what;
  }
}

// Sorting again or filtering keeps the selection and the focus on their own
// entries, where rows of several folders share a name.
TEST(Rows, SelectionAndFocusStayWithTheirEntriesWhereNamesRepeat) {
  struct Case {
    const char* what;
    bool by_size;        // sorted again by size, largest first
    const char* filter;  // the quick filter's text
  };
  const Case cases[] = {
      {"sorted again", true, ""},
      {"filtered", false, "READ"},
      {"sorted again and filtered", true, "READ"},
  };
  for (const Case& c : cases) {
    Tab tab;
    tab.format = core::default_folder_format();
    tab.flat_view = FlatView::FoldersAndFiles;
    uint64_t size = 1;
    for (const char* folder : {"a", "b", "c"})
      for (const char* name : {"README", "notes.txt"}) {
        ListedEntry e = named(std::string(folder) + "\\" + name);
        e.facts.name = name;
        e.folder = folder;
        e.facts.size = size++;
        tab.entries.push_back(std::move(e));
      }
    tab.loaded = true;
    apply_tab_view(tab, true);
    auto at = [&](const std::string& path) {
      for (size_t i = 0; i < tab.entries.size(); ++i)
        if (tab.entries[i].location.text() == path) return i;
      return tab.entries.size();
    };
    // b's README selected and focused, with c's notes.
    tab.selection.selected.assign(tab.entries.size(), false);
    tab.selection.selected.at(at("C:\\x\\b\\README")) = true;
    tab.selection.selected.at(at("C:\\x\\c\\notes.txt")) = true;
    tab.selection.focus = at("C:\\x\\b\\README");
    if (c.by_size) {
      tab.format.sort.column = core::Column{core::ColumnKind::Size};
      tab.format.sort.descending = true;
    }
    tab.quick_filter.text = c.filter;
    apply_tab_view(tab, c.by_size);
    std::string selected;
    for (size_t i = 0; i < tab.entries.size(); ++i)
      if (tab.selection.selected.at(i)) selected += tab.entries[i].location.text() + " ";
    EXPECT_EQ(selected, *c.filter ? "C:\\x\\b\\README " : "C:\\x\\c\\notes.txt C:\\x\\b\\README ") << c.what;
    ASSERT_TRUE(tab.selection.focus) << c.what;
    EXPECT_EQ(tab.entries.at(*tab.selection.focus).location.text(), "C:\\x\\b\\README") << c.what;
  }
}

TEST(Rows, KeptRowsFollowEveryChange) {
  Tab tab;
  tab.format = core::default_folder_format();
  const std::vector<std::pair<std::string, uint64_t>> items{
      {"ab.txt", 5}, {"b.txt", 9}, {"ca.txt", 1}, {"dab.txt", 7}, {"e.txt", 3}, {"fa.txt", 9}, {"g", 0}};
  for (const auto& [name, size] : items) {
    ListedEntry e = named(name);
    e.facts.size = size;
    e.facts.is_dir = name == "g";
    if (!e.is_dir()) e.size_text = core::format_size_kb(size);
    e.properties = {{"P-" + name, ""}};
    tab.entries.push_back(std::move(e));
  }
  ui::ListRowModel model;
  tab.rows_model = &model;
  apply_tab_view(tab, true);

  auto shown = [&] {
    std::string out;
    for (const ListedEntry& e : tab.entries) out += e.name() + " ";
    return out;
  };
  auto rows_are_fresh = [&](const std::string& when) {
    ASSERT_EQ(size_t(model.rowCount()), tab.entries.size()) << when;
    const std::vector<uint8_t> props = core::property_column_indexes(tab.format);
    for (size_t i = 0; i < tab.entries.size(); ++i) {
      const bool selected = tab.selection.selected[i];
      EXPECT_EQ(model.row(int(i)), entry_to_row(tab.entries[i], tab.cut_keys, selected, props))
          << when << ": row " << i << " " << tab.entries[i].name();
    }
  };
  rows_are_fresh("first view");
  EXPECT_EQ(shown(), "g ab.txt b.txt ca.txt dab.txt e.txt fa.txt ");

  struct Step {
    const char* filter;
    std::optional<bool> size_descending;  // sorted again by size
    const char* shown;
  };
  const Step steps[] = {
      {"a", {}, "ab.txt ca.txt dab.txt fa.txt "},
      {"ab", {}, "ab.txt dab.txt "},                 // fewer
      {"b", {}, "ab.txt b.txt dab.txt "},            // some go, some come
      {"", {}, "g ab.txt b.txt ca.txt dab.txt e.txt fa.txt "},  // all back
      {"", true, "g fa.txt b.txt dab.txt ab.txt e.txt ca.txt "},  // equal sizes: names reversed too
      {"a", false, "ca.txt ab.txt dab.txt fa.txt "},
      {"", {}, "g ca.txt e.txt ab.txt dab.txt b.txt fa.txt "},
  };
  for (const Step& s : steps) {
    tab.quick_filter.text = s.filter;
    if (s.size_descending) {
      tab.format.sort.column = core::Column::Size;
      tab.format.sort.descending = *s.size_descending;
    }
    apply_tab_view(tab, bool(s.size_descending));
    std::string what = std::string("filter \"") + s.filter + "\"";
    EXPECT_EQ(shown(), s.shown) << what;
    rows_are_fresh(what);
  }

  // A folder measured while the filter hides it shows its size when it comes back.
  tab.quick_filter.text = "txt";
  apply_tab_view(tab, false);
  tab.folder_sizes["C:\\x\\g"] = 4096;
  tab_apply_folder_sizes(tab);
  tab.quick_filter.text.clear();
  apply_tab_view(tab, false);
  EXPECT_EQ(model.row(0).size.toStdString(), core::format_size_kb(4096));
  rows_are_fresh("measured while hidden");

  // A property column shown, cut marks, a selection kept by name.
  tab.format.columns.push_back(core::ColumnSpec{core::Column::property(0), 80});
  tab.cut_keys.insert(core::path_key(tab.entries[2].location.text()));
  tab.selection.selected[3] = true;
  apply_tab_view(tab, false);
  EXPECT_EQ(model.row(1).p0.toStdString(), "P-" + tab.entries[1].name());
  EXPECT_TRUE(model.row(2).cut);
  EXPECT_TRUE(model.row(3).selected);
  rows_are_fresh("property column, cut and selected");
  tab.format.columns.pop_back();
  tab.cut_keys.clear();
  tab_rebuild_rows(tab);
  rows_are_fresh("property column gone, nothing cut");
  tab.rows_model = nullptr;
}

}  // namespace
}  // namespace orv::app
