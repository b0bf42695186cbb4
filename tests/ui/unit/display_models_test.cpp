// The display's models: rows with the selection changed in place and their
// pictures, the stable list of displays, the item pictures, the cell roles.
#include <QAbstractItemModelTester>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>
#include "ui/details_cells.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/test_hooks.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// Each row is named by its position, "0", "1" and so on, with the other fields at their defaults.
// Two calls therefore give equal rows at equal positions, which the cases below count on:
// named_rows(6) against itself is "nothing changed", and named_rows(2) is the start of
// named_rows(4). The count must not be negative, as the cast would turn it into a huge size.
std::vector<ListRow> named_rows(int count) {
  std::vector<ListRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<size_t>(i)].name = QString::number(i);
  return rows;
}

// There are few expectations because the testers do the checking: in Fatal mode a broken model
// contract ends the process at the signal that broke it. They are attached before any data goes
// in, so they see each change from the empty state on.
TEST(ListRowModel, PassesTheModelTesterThroughResetsSelectionAndPictures) {
  DisplayRow display;
  ListRowModel* rows = display.rows_model();
  QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester columns_tester(display.columns(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  rows->set_rows(named_rows(50));
  rows->set_selected(3, true);
  // The function is asked by row number; here it picks rows 10 to 19, while row 3 was selected by
  // the line above.
  rows->update_selected([](int row) { return row >= 10 && row < 20; });
  // One picture for each of the 50 rows; the rows model shows this list under its icon role.
  display.row_count_model()->set_rows(QStringList(50, QStringLiteral("image://items/1/k")));
  display.fill({{"columns", QVariantList{QVariantMap{{"label", "Name"}, {"order_key", 0}, {"width", 340}},
                                         QVariantMap{{"label", "Size"}, {"order_key", 4}, {"width", 84}}}}});
  // Emptying the rows must leave the columns alone: the two filled in above are still counted
  // below.
  rows->set_rows({});
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_EQ(display.columns()->rowCount(), 2);
}

// A view may build its lines differently with headings, so the flag must not change under rows
// already shown. When it changes, the model is reset to empty, the flag is signalled, and a second
// reset brings the rows: flag at count 0, resets at 0 and 3 for three grouped rows. When the flag
// stays, one reset is enough.
TEST(ListRowModel, HeadingsChangeWhileTheModelIsEmptyAndOnlyWhenTheyCome) {
  ListRowModel rows;
  QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // At each change of the flag: the row count then, and every reset with its count.
  std::vector<int> flag_changes, resets;
  // The count is read inside the handler, so it is the one a listener sees at that moment and not
  // the one left at the end.
  QObject::connect(&rows, &ListRowModel::headingsChanged, [&] { flag_changes.push_back(rows.rowCount()); });
  QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { resets.push_back(rows.rowCount()); });
  std::vector<ListRow> grouped = named_rows(3);
  grouped[0].is_heading = true;
  // The steps share one model and each starts from what the step before left there, so their order
  // is part of the expected values. "no rows" gives resets {0, 0} only because the step before it
  // left a heading: the flag has to fall, and the rows that follow are none.
  struct Step {
    const char* what;
    std::function<void()> put;
    bool headings;
    std::vector<int> flag_changes, resets;
  } steps[] = {
      {"plain rows", [&] { rows.set_rows(named_rows(4)); }, false, {}, {4}},
      {"a heading comes", [&] { rows.set_rows(grouped); }, true, {0}, {0, 3}},
      {"headings stay", [&] { rows.set_packed_rows({ListRowModel::pack_row(grouped[0])}); }, true, {}, {1}},
      {"packed rows without one", [&] { rows.set_packed_rows({ListRowModel::pack_row(named_rows(1)[0])}); }, false,
       {0}, {0, 1}},
      // A row changed in place into the first heading: the rows anew, the heading among them.
      {"a row becomes one", [&] { rows.set_row(0, grouped[0]); }, true, {0}, {0, 1}},
      {"a heading row changed in place", [&] { rows.set_row(0, grouped[0]); }, true, {}, {}},
      {"no rows", [&] { rows.set_rows({}); }, false, {0}, {0, 0}},
  };
  for (Step& step : steps) {
    SCOPED_TRACE(step.what);
    // The step's own signals are compared, so those of the step before have to go first.
    flag_changes.clear();
    resets.clear();
    step.put();
    EXPECT_EQ(rows.headings(), step.headings);
    EXPECT_EQ(flag_changes, step.flag_changes);
    EXPECT_EQ(resets, step.resets);
  }
  EXPECT_EQ(rows.rowCount(), 0);
}

// Rows go in through set_rows and come back through row(), compared as whole records. A field
// added to ListRow should get a value other than its default here, or its loss in packing would go
// unnoticed.
TEST(ListRowModel, PackedRowsGiveBackEveryField) {
  ListRow full;
  full.heading = "Heading";
  // The text has a character of two UTF-8 bytes and one that takes four bytes in UTF-8 and two
  // units in a QString, so mixing up bytes, units and characters in a length would show.
  full.name = QString::fromUtf8("naïve 𝄞 name.txt");
  full.type = "Text document";
  full.size = "12 KB";
  full.modified = "2026-03-04 11:22";
  full.p0 = "first property";
  full.p15 = "last property";
  full.location = "/home/x";
  full.cloud = 3;
  full.depth = 2;
  // A negative number, to show that the sign is kept.
  full.group_count = -5;
  // The top bit is set, so the value doesn't fit a signed 32-bit int; it is read back below with
  // toUInt.
  full.label_colour = 0xFF0000FFu;
  full.cut = true;
  full.is_folder = true;
  full.selected = true;
  ListRow empty;
  ListRowModel rows;
  // An empty row between two full ones shows that texts don't run over from one row into the next.
  rows.set_rows({full, empty, full});
  EXPECT_EQ(rows.row(0), full);
  EXPECT_EQ(rows.row(1), empty);
  EXPECT_EQ(rows.row(2), full);
  EXPECT_EQ(rows.row(3), empty);  // past the end
  const QHash<int, QByteArray> roles = rows.roleNames();
  EXPECT_EQ(rows.data(rows.index(0), roles.key("p15")).toString(), "last property");
  EXPECT_EQ(rows.data(rows.index(0), roles.key("label_colour")).toUInt(), 0xFF0000FFu);
  // The extension was not set in the full row, so it reads as an empty text.
  EXPECT_EQ(rows.data(rows.index(0), roles.key("extension")).toString(), QString());
  // The new row has a shorter name and no p0, so its texts no longer have the lengths of the row
  // it replaces.
  ListRow changed = full;
  changed.name = "other";
  changed.p0.clear();
  rows.set_row(2, changed);
  EXPECT_EQ(rows.row(2), changed);
}

// The spy starts after row 2 is selected, so that first signal isn't counted.
TEST(ListRowModel, SelectionChangesAnnounceOnlyTheChangedRangesAndTheSelectedRole) {
  ListRowModel rows;
  rows.set_rows(named_rows(10));
  rows.set_selected(2, true);
  QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
  // 2 stays selected; 4..5 and 8 become selected.
  rows.update_selected([](int row) { return row == 2 || row == 4 || row == 5 || row == 8; });
  // Neighbouring changes are joined: 4 and 5 come as one signal and 8 as another. The assertion
  // stops the test here because the lines below index both signals.
  ASSERT_EQ(changed.size(), 2);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 4);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 5);
  EXPECT_EQ(changed[1][0].toModelIndex().row(), 8);
  EXPECT_EQ(changed[1][1].toModelIndex().row(), 8);
  // The third argument is the list of changed roles. With just the selected role in it, a view
  // need not read names or pictures again.
  EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{selected_role(rows)});
  EXPECT_TRUE(rows.row(5).selected);
  EXPECT_FALSE(rows.row(6).selected);
  changed.clear();
  rows.set_selected(8, true);  // no change, no signal
  rows.set_selected(99, true);  // not a row
  EXPECT_EQ(changed.size(), 0);
  // Row 8 was selected by the update above, so this is a real change and gives one signal.
  rows.set_selected(8, false);
  EXPECT_EQ(changed.size(), 1);
}

// update_packed_rows keeps the lines only if the count is the same and neither side has headings.
// It announces one span from the first differing row to the last: with 2 and 4 renamed that is 2
// to 4, the equal row 3 included, unlike selection changes, which are split into ranges.
TEST(ListRowModel, RowsOfTheSameItemsChangeInPlaceWhereTheCountAndHeadingsAllowIt) {
  auto packed = [](std::vector<ListRow> rows) {
    std::vector<ListRowModel::Packed> out;
    for (const ListRow& r : rows) out.push_back(ListRowModel::pack_row(r));
    return out;
  };
  std::vector<ListRow> renamed = named_rows(6);  // rows 2..4 show other names
  renamed[2].name = "x";
  renamed[4].name = "y";
  std::vector<ListRow> grouped = named_rows(6);
  grouped[0].is_heading = true;
  struct Case {
    const char* what;
    std::vector<ListRow> before, after;
    bool reset;
    std::vector<std::pair<int, int>> changed;  // the spans announced in place
  } cases[] = {
      {"names changed in the middle", named_rows(6), renamed, false, {{2, 4}}},
      {"nothing changed", named_rows(6), named_rows(6), false, {}},
      {"one more row", named_rows(6), named_rows(7), true, {}},
      {"one row fewer", named_rows(6), named_rows(5), true, {}},
      {"a heading comes", named_rows(6), grouped, true, {}},
      {"headings before", grouped, renamed, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListRowModel rows;
    rows.set_rows(c.before);
    // The tester and spies come after the first rows, so filling the model isn't taken for a reset
    // of the update.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    rows.update_packed_rows(packed(c.after));
    // Only whether a reset came is compared, not how many.
    EXPECT_EQ(resets.size() > 0, c.reset);
    std::vector<std::pair<int, int>> spans;
    for (const QList<QVariant>& signal : changed)
      spans.emplace_back(signal[0].toModelIndex().row(), signal[1].toModelIndex().row());
    EXPECT_EQ(spans, c.changed);
    ASSERT_EQ(rows.rowCount(), int(c.after.size()));
    for (int i = 0; i < rows.rowCount(); ++i) EXPECT_EQ(rows.row(i), c.after[size_t(i)]) << i;
    // Reads the first new row without a check, so each case needs at least one row in its after
    // list.
    EXPECT_EQ(rows.headings(), c.after[0].is_heading);
  }
}

// Another folder's rows: the rows both lists have change in place (removals
// before, additions after), so a view re-binds its lines; a reset where there
// is nothing to keep or a heading on either side.
TEST(ListRowModel, AnotherListingsRowsTakeThePlaceOfTheRowsShownWhereNoHeadingIsNear) {
  // The prefix makes the rows differ at every position, "a0" against "b0", so all the rows both
  // lists have count as changed. Cases with plain named_rows have equal rows instead.
  auto named = [](int count, const QString& prefix) {
    std::vector<ListRow> rows = named_rows(count);
    for (ListRow& r : rows) r.name = prefix + r.name;
    return rows;
  };
  std::vector<ListRow> renamed = named_rows(6);
  renamed[2].name = "x";
  renamed[4].name = "y";
  std::vector<ListRow> grouped = named(3, "b");
  grouped[0].is_heading = true;
  // From 6 rows to 2, rows 2 to 5 go first and then 0 to 1 change; from 3 to 5, rows 0 to 2 change
  // before 3 to 4 are added. The count is told last, and not at all if it stays the same. Where a
  // heading comes or goes, the model passes through empty, 3 to 0 to 3, so both reset and count
  // are told twice.
  struct Case {
    const char* what;
    std::vector<ListRow> before, after;
    std::vector<std::string> announced;  // in order
  } cases[] = {
      {"more rows", named(3, "a"), named(5, "b"), {"changed 0-2", "inserted 3-4", "count"}},
      {"fewer rows", named(6, "a"), named(2, "b"), {"removed 2-5", "changed 0-1", "count"}},
      {"as many, some the same", named_rows(6), renamed, {"changed 2-4"}},
      {"the same rows", named_rows(4), named_rows(4), {}},
      {"the same first rows and more", named_rows(2), named_rows(4), {"inserted 2-3", "count"}},
      {"from none", {}, named(2, "b"), {"reset", "count"}},
      {"to none", named(2, "a"), {}, {"reset", "count"}},
      {"a heading comes", named(3, "a"), grouped, {"reset", "count", "reset", "count"}},
      {"headings before", grouped, named(3, "a"), {"reset", "count", "reset", "count"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListRowModel rows;
    rows.set_rows(c.before);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // All signals write into one list, since separate spies couldn't show the order between them.
    std::vector<std::string> seen;
    auto span = [](const char* what, int first, int last) {
      return std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last);
    };
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { seen.push_back("reset"); });
    QObject::connect(&rows, &RecordModelBase::countChanged, [&] { seen.push_back("count"); });
    QObject::connect(&rows, &QAbstractItemModel::rowsRemoved,
                     [&](const QModelIndex&, int first, int last) { seen.push_back(span("removed", first, last)); });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { seen.push_back(span("inserted", first, last)); });
    QObject::connect(&rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
      seen.push_back(span("changed", a.row(), b.row()));
      // A view that re-binds a line reads the new row there.
      for (int i = a.row(); i <= b.row(); ++i) EXPECT_EQ(rows.row(i), c.after[size_t(i)]) << i;
    });
    rows.replace_packed_rows([&] {
      std::vector<ListRowModel::Packed> out;
      for (const ListRow& r : c.after) out.push_back(ListRowModel::pack_row(r));
      return out;
    }());
    EXPECT_EQ(seen, c.announced);
    ASSERT_EQ(rows.rowCount(), int(c.after.size()));
    for (int i = 0; i < rows.rowCount(); ++i) EXPECT_EQ(rows.row(i), c.after[size_t(i)]) << i;
    // The check for empty must come first: in "to none" there is no first row to read.
    EXPECT_EQ(rows.headings(), !c.after.empty() && c.after[0].is_heading);
  }
}

// Rows awaited: whichever way the new rows come, they end the wait, told once;
// a row changed in place (a picture, a selection) doesn't.
TEST(ListRowModel, AnyNewRowsEndTheWaitForThemAndAChangeInPlaceDoesnt) {
  auto packed = [](int count) {
    std::vector<ListRowModel::Packed> out;
    for (const ListRow& r : named_rows(count)) out.push_back(ListRowModel::pack_row(r));
    return out;
  };
  // An empty list ends the wait as well, since it is an answer too. So does the update with
  // packed(3), whose rows equal those already shown: the wait ends even where no row differs.
  struct Case {
    const char* what;
    std::function<void(ListRowModel&)> change;
    bool ends;
  } cases[] = {
      {"rows", [](ListRowModel& m) { m.set_rows(named_rows(2)); }, true},
      {"packed rows", [&](ListRowModel& m) { m.set_packed_rows(packed(5)); }, true},
      {"no rows", [](ListRowModel& m) { m.set_packed_rows({}); }, true},
      {"the same items' rows", [&](ListRowModel& m) { m.update_packed_rows(packed(3)); }, true},
      {"another listing's rows", [&](ListRowModel& m) { m.replace_packed_rows(packed(40)); }, true},
      {"one row in place", [](ListRowModel& m) { m.set_row(1, named_rows(2)[0]); }, false},
      {"the selection", [](ListRowModel& m) { m.set_selected(0, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListRowModel rows;
    rows.set_rows(named_rows(3));
    EXPECT_FALSE(rows.awaiting());
    QSignalSpy told(&rows, &ListRowModel::awaitingChanged);
    rows.set_awaiting(true);
    // Setting the same value again must be silent; the counts below rely on it.
    rows.set_awaiting(true);
    EXPECT_TRUE(rows.awaiting());
    c.change(rows);
    EXPECT_EQ(rows.awaiting(), !c.ends);
    // One signal is for the wait starting, and a second for its end where the change ends it.
    EXPECT_EQ(told.count(), c.ends ? 2 : 1);
  }
}

// The icon isn't part of the row record: the rows model takes it from the display's
// row_count_model at the same position, and passes changes there on as its own dataChanged.
TEST(ListRowModel, EachRowsPictureComesFromTheImagesModel) {
  DisplayRow display;
  ListRowModel* rows = display.rows_model();
  rows->set_rows(named_rows(3));
  const int icon = rows->roleNames().key("icon");
  EXPECT_EQ(icon, ListRowModel::kIconRole);
  EXPECT_EQ(rows->data(rows->index(1), icon).toString(), QString());
  QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
  // The position pairs a picture with its row, so rows without one hold an empty text. Setting the
  // whole list gives one signal, for the icon role alone.
  display.row_count_model()->set_rows({"", "image://items/7/b", ""});
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{ListRowModel::kIconRole});
  EXPECT_EQ(rows->data(rows->index(1), icon).toString(), "image://items/7/b");
  EXPECT_EQ(rows->data(rows->index(1), rows->roleNames().key("name")).toString(), "1");
}

// Growing and shrinking work at the end of the list, so pointers to the displays that stay, and to
// their models, remain valid across resize.
TEST(DisplayList, ResizingKeepsTheDisplaysThatStay) {
  ObjectListModel<DisplayRow> displays;
  QAbstractItemModelTester tester(&displays, QAbstractItemModelTester::FailureReportingMode::Fatal);
  displays.resize(1);
  DisplayRow* first = displays.at(0);
  ListRowModel* first_rows = first->rows_model();
  first->fill({{"view_mode", 3}, {"rows", QVariantList{QVariantMap{{"name", "a"}}}}});
  displays.resize(2);
  EXPECT_EQ(displays.at(0), first);
  EXPECT_EQ(first->rows_model(), first_rows);  // sub-models are the display's own for its life
  EXPECT_EQ(first->view_mode(), 3);
  EXPECT_EQ(first->rows_model()->row(0).name, "a");
  // The list hands out each display as a QObject pointer under Qt::UserRole, the same object that
  // at() returns.
  EXPECT_EQ(displays.data(displays.index(1), Qt::UserRole).value<QObject*>(), displays.at(1));
  displays.resize(1);
  EXPECT_EQ(displays.count(), 1);
  EXPECT_EQ(displays.at(0), first);
  // A position past the end gives null.
  EXPECT_EQ(displays.object_at(5), nullptr);
}

// A fill with the value already held is silent: the serial goes to 1, stays at 1 while view_mode
// changes, then goes to 2, which makes two signals.
TEST(DisplayList, CountersFireOncePerChange) {
  DisplayRow display;
  QSignalSpy focus(&display, &DisplayRow::focus_serialChanged);
  display.fill({{"focus_serial", 1}});
  display.fill({{"focus_serial", 1}, {"view_mode", 2}});
  display.fill({{"focus_serial", 2}});
  EXPECT_EQ(focus.size(), 2);
}

// QML caches pictures by their URL, so a new picture under the old URL could leave the old one on
// screen. The key has a space and a #, which would cut off the rest of a URL if it weren't
// escaped.
TEST(ItemPictures, EachPutGivesANewUrlForTheSameKey) {
  auto engine = new_window_engine();
  ItemPictures* pictures = item_pictures(engine.get());
  ASSERT_NE(pictures, nullptr);
  QImage red(4, 2, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const QString first = pictures->put("/home/a b#1.png", red);
  const QString second = pictures->put("/home/a b#1.png", red);
  EXPECT_NE(first, second);
  ASSERT_TRUE(first.startsWith("image://items/"));
  QSize size;
  // The id is the URL without its prefix, and requestImage reports the picture's size through the
  // pointer.
  const QImage got = pictures->requestImage(second.mid(QStringLiteral("image://items/").size()), &size, {});
  EXPECT_EQ(size, QSize(4, 2));
  EXPECT_EQ(got.pixelColor(0, 0), QColor(Qt::red));
  pictures->remove("/home/a b#1.png");
  EXPECT_TRUE(pictures->requestImage(second.mid(14), &size, {}).isNull());
}

// The id the image engine hands over is the URL's path as QUrl shows it
// (characters beyond ASCII decoded, other escapes kept): every key comes back.
TEST(ItemPictures, KeysComeBackFromTheEnginesIdForm) {
  auto engine = new_window_engine();
  ItemPictures* pictures = item_pictures(engine.get());
  ASSERT_NE(pictures, nullptr);
  // The keys hold what a URL could change: a lone percent sign, texts that look like escapes (%41
  // must not come back as A), and ? and #, which would end the path.
  const char* const keys[] = {
      "16|false|c:\\tmp\\ünïcode földer",  // beyond Latin-1 too below
      "16|false|c:\\tmp\\日本語",
      "16|false|c:\\tmp\\100% done",
      "16|false|c:\\tmp\\%41 and %2f",
      "16|false|c:\\tmp\\a?b#c&d=e",
      "16|false|c:\\tmp\\\xef\x80\xba ftp",
      "48|.txt",
  };
  for (const char* k : keys) {
    const QString key = QString::fromUtf8(k);
    QImage picture(3, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QUrl url(pictures->put(key, picture));
    // Without scheme and authority a path with a leading slash is left; mid(1) drops the slash to
    // leave the id.
    const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    QSize size;
    pictures->requestImage(id, &size, {});
    // The sides differ from each other, and the size alone shows that the id led back to this
    // picture.
    EXPECT_EQ(size, QSize(3, 5)) << k << " as " << id.toStdString();
  }
}

// Keys 1 to 7 have fixed roles, and an unlisted one such as 42 falls back to "attributes". From
// 100 on the slot picks the role, p0 to p15: key 103 with slot 3 gives "p3", while slots 16 and -1
// are out of range and give an empty name.
TEST(FileList, ColumnKeysPickTheirRowRoles) {
  struct Case {
    int key;
    int slot;
    const char* role;
  };
  const Case cases[] = {
      {1, 0, "modified"}, {2, 0, "created"},    {3, 0, "type"},  {4, 0, "size"},
      {5, 0, "extension"}, {6, 0, "attributes"}, {7, 0, "location"}, {42, 0, "attributes"},
      {100, 0, "p0"},     {103, 3, "p3"},       {114, 14, "p14"}, {115, 15, "p15"},
      {116, 16, ""},      {100, -1, ""},
  };
  FileList list;
  for (const Case& c : cases) {
    // Key and slot are put into one number for the trace: 103 and 3 show as 10303.
    SCOPED_TRACE(c.key * 100 + c.slot);
    EXPECT_EQ(details_cell_role(c.key, c.slot), QString::fromLatin1(c.role));
  }
  // The top byte is alpha and the lowest is red: 0x80 gives alpha 128 and 0xFF gives red 255. This
  // isn't the order of QRgb, which has blue lowest.
  EXPECT_EQ(list.packed_colour(0x800000FFu), QColor(255, 0, 0, 128));
}

}  // namespace
}  // namespace orv::ui
