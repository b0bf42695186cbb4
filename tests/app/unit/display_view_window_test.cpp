// A display's filter bar, sorting and zoom in a real window on the
// offscreen platform, over real folders: filter texts and options, the
// folder and file switches, the patterns kept in "filter.recent", the
// options in "filter.options", the Types menu, heading clicks, the zoom
// ladder, and the least work a format change needs.
#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/display/display_format.h"
#include "app/window/popup_menu.h"
#include "app/display/quick_filter.h"
#include "app/display/selection_callbacks.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/filter.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "support/signal_receivers.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The items under `item` on screen, at any depth.
void items_under(QQuickItem* item, std::vector<QQuickItem*>& out) {
  // Depth first: each child goes in before its own children, and `item` itself is left out.
  // childItems() follows the visual parents, so the rows a view makes are found even where no
  // QObject parent leads to them. Hidden items are listed too: a caller that counts what shows has
  // to test isVisible().
  for (QQuickItem* child : item->childItems()) {
    out.push_back(child);
    items_under(child, out);
  }
}
std::vector<QQuickItem*> items_under(QQuickItem* item) {
  std::vector<QQuickItem*> out;
  items_under(item, out);
  return out;
}

// The delegate model a view makes its rows through, as its rows know it (the
// attached object a row has of its kind); none while it shows none.
QObject* delegate_model_of(QQuickItem* view) {
  // The attached object of a QML type is reached through that type's attach function, which is
  // looked up from an instance. So a DelegateModel is built from two lines of QML in the view's
  // own engine, asked for its function and dropped when this returns.
  QQmlComponent kind(qmlEngine(view));
  kind.setData("import QtQml.Models\nDelegateModel {}", QUrl());
  std::unique_ptr<QObject> sample(kind.create());
  if (!sample) return nullptr;
  const auto attach = qmlAttachedPropertiesFunction(sample.get(), sample->metaObject());
  auto* content = view->property("contentItem").value<QQuickItem*>();
  // The rows are children of the view's content item; without a content item the list is empty and
  // the result null. The last argument of the lookup makes an attached object where a child has
  // none, so its `model` has to be tested before it counts as found.
  for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>{}) {
    if (QObject* attached = qmlAttachedPropertiesObject(row, attach, true)) {
      if (auto* model = attached->property("model").value<QObject*>()) return model;
    }
  }
  return nullptr;
}

class DisplayView : public WindowTest {
 protected:
  // The filter options are held for no single window, so a test would inherit those of the one
  // before: they go back to the defaults here and again in TearDown. The store in memory gives
  // each test its own settings, with no "filter.recent" in them yet.
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    set_quick_filter_options({});
  }
  void TearDown() override {
    WindowTest::TearDown();
    set_quick_filter_options({});
  }
  static ui::DisplayRow* row(WindowState& w) { return w.displays_model->at(0); }
  // Read from the rows the display shows and not from the tab's entries, so a comparison covers
  // the filter, the sorting and the folders' place before the files at once.
  static std::vector<std::string> names(WindowState& w) {
    std::vector<std::string> out;
    ui::ListRowModel* rows = row(w)->rows_model();
    for (int i = 0; i < rows->rowCount(); ++i) out.push_back(rows->row(i).name.toStdString());
    return out;
  }
  // Separators keep their place as "--", so an index in this list is also the index into the
  // actions of shown_popup(). No rows, or rows of another model type, give an empty list.
  static std::vector<std::string> menu_labels(WindowState& w) {
    std::vector<std::string> out;
    auto* model = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    if (!model) return out;
    for (const ui::MenuRow& r : model->rows()) out.push_back(r.separator ? "--" : r.label.toStdString());
    return out;
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(DisplayView, FilterTextsAndOptions) {
  for (const char* f : {"a.txt", "b.TXT", "Café.md", "notes a b.doc", "x"}) dir_.write(f, "x");
  dir_.mkdir("sub.txt");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  struct Case {
    const char* text;
    core::FilterOptions options;
    std::vector<std::string> shown;
    bool error;
  };
  // The options stand in the order of the options menu: regular expression, any of the words, the
  // whole name, ignore accents. Plain "cafe" finds nothing because é differs from e, and finds
  // Café.md with the fourth option. "b" as a whole name finds nothing, though three names hold a b
  // in some case.
  const Case cases[] = {
      {"*.txt", {}, {"sub.txt", "a.txt", "b.TXT"}, false},
      {"*.txt; *.md", {}, {"sub.txt", "a.txt", "b.TXT", "Café.md"}, false},
      {"a", {}, {"a.txt", "Café.md", "notes a b.doc"}, false},
      {"cafe", {}, {}, false},
      {"cafe", {false, false, false, true}, {"Café.md"}, false},
      {"a.txt", {false, false, true, false}, {"a.txt"}, false},
      {"b", {false, false, true, false}, {}, false},
      {"\\.txt$", {true, false, false, false}, {"sub.txt", "a.txt", "b.TXT"}, false},
      {"(a", {true, false, false, false}, {"sub.txt", "a.txt", "b.TXT", "Café.md", "notes a b.doc", "x"}, true},
      {"md doc", {false, true, false, false}, {"Café.md", "notes a b.doc"}, false},
      {"", {}, {"sub.txt", "a.txt", "b.TXT", "Café.md", "notes a b.doc", "x"}, false},
  };
  // One window runs through all the cases, so each also checks that the text and options before it
  // leave nothing behind. The names are read without a wait: the filter has to be applied when
  // set_filter_text returns. The 6 below is the whole folder, five files and one folder.
  for (const Case& c : cases) {
    set_quick_filter_options(c.options);
    set_filter_text(*w, 0, c.text);
    EXPECT_EQ(names(*w), c.shown) << c.text;
    EXPECT_EQ(!row(*w)->filter_error().isEmpty(), c.error) << c.text;
    // An expression that doesn't build filters nothing and doesn't tint.
    EXPECT_EQ(row(*w)->filter_active(), c.shown.size() != 6 && !c.error) << c.text;
  }
}

TEST_F(DisplayView, FolderAndFileSwitchesAndTheBar) {
  dir_.write("a.txt", "x");
  dir_.write("b.jpg", "x");
  dir_.mkdir("d");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  show_filter_bar(*w, 0);
  EXPECT_TRUE(row(*w)->filter_shown());
  EXPECT_EQ(row(*w)->folders_text(), QStringLiteral("Folders 1"));
  EXPECT_EQ(row(*w)->files_text(), QStringLiteral("Files 2"));
  EXPECT_FALSE(row(*w)->filter_active());
  // The last argument picks the switch: false hides or shows the folders, true the files. With
  // both off the list is empty although no filter text is set, and the panel still blames the
  // filter.
  toggle_filter_kind(*w, 0, false);
  EXPECT_EQ(names(*w), (std::vector<std::string>{"a.txt", "b.jpg"}));
  EXPECT_TRUE(row(*w)->hide_folders());
  EXPECT_TRUE(row(*w)->filter_active());
  toggle_filter_kind(*w, 0, true);
  EXPECT_TRUE(names(*w).empty());
  EXPECT_EQ(row(*w)->panel_title(), QStringLiteral("No items match the filter"));
  // The counts stay while the switches hide things.
  EXPECT_EQ(row(*w)->folders_text(), QStringLiteral("Folders 1"));
  // The text is set while both switches are off, so one clear_filter has to undo three things: the
  // text, the switches and the open bar. All three items come back only if none is left over.
  set_filter_text(*w, 0, "*.jpg");
  clear_filter(*w, 0);
  EXPECT_FALSE(row(*w)->filter_shown());
  EXPECT_EQ(names(*w), (std::vector<std::string>{"d", "a.txt", "b.jpg"}));
  EXPECT_EQ(row(*w)->listing_state(), 0);
  // The text was kept when the filter was cleared.
  EXPECT_EQ(get_setting_strings("filter.recent"), (std::vector<std::string>{"*.jpg"}));
  // The panel's button of a filter that hides everything clears it.
  show_filter_bar(*w, 0);
  set_filter_text(*w, 0, "nothing-matches");
  EXPECT_EQ(row(*w)->listing_state(), 2);
  w->face->panel_action(0);
  EXPECT_FALSE(row(*w)->filter_shown());
  EXPECT_EQ(names(*w).size(), 3u);
}

TEST_F(DisplayView, RecentPatterns) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto recent = [] { return get_setting_strings("filter.recent").value_or(std::vector<std::string>{}); };
  struct Step {
    const char* text;
    std::vector<std::string> after;
  };
  // Each step goes on from the list the step before left, newest first. Blanks around the text are
  // cut, and both * and ? make it a pattern worth keeping. A pattern used again moves to the front
  // in its new spelling: "*.A" replaces "*.a" and passes "*.b".
  const Step steps[] = {
      {"plain", {}},
      {"*.a", {"*.a"}},
      {" *.b ", {"*.b", "*.a"}},
      {"*.A", {"*.A", "*.b"}},  // its lower-case twin goes
      {"*.A", {"*.A", "*.b"}},
      {"photo", {"*.A", "*.b"}},  // no wildcard: not kept
      {" a?c ", {"a?c", "*.A", "*.b"}},
  };
  for (const Step& s : steps) {
    set_filter_text(*w, 0, s.text);
    remember_filter_pattern(*w, 0);
    EXPECT_EQ(recent(), s.after) << s.text;
  }
  // Three patterns are kept by now and thirteen more come in, "*.0" to "*.12". The list holds
  // twelve, so the three and "*.0" fall off the end, which leaves "*.12" first and "*.1" last.
  for (int i = 0; i < 13; ++i) {
    set_filter_text(*w, 0, "*." + std::to_string(i));
    remember_filter_pattern(*w, 0);
  }
  const auto list = recent();
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list.front(), "*.12");
  EXPECT_EQ(list.back(), "*.1");
  // The history menu: the patterns, then "Forget these patterns".
  open_filter_history_menu(*w, 0, 0, 0);
  const auto labels = menu_labels(*w);
  // Twelve patterns at 0 to 11, one row between, and the forgetting row at 13. The action is then
  // called by that same index, without a click.
  ASSERT_EQ(labels.size(), 14u);
  EXPECT_EQ(labels[0], "*.12");
  EXPECT_EQ(labels[13], "Forget these patterns");
  shown_popup(*w)->actions[13](*w);
  EXPECT_TRUE(recent().empty());
}

TEST_F(DisplayView, OptionsAreStoredAndFilterEveryWindow) {
  dir_.write("(a).txt", "x");
  dir_.write("b.txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  set_filter_text(*w, 0, "(a");
  EXPECT_EQ(names(*w), (std::vector<std::string>{"(a).txt"}));
  open_filter_options_menu(*w, 0, 0);
  EXPECT_EQ(menu_labels(*w), (std::vector<std::string>{"Regular expression", "Any of the words", "The whole name",
                                                       "Ignore accents (cafe finds Café)"}));
  // Flipping an option filters the display again with the text it has: "(a" found one item as
  // plain text and shows both as an expression that doesn't build. No text is set anew in between.
  shown_popup(*w)->actions[0](*w);
  EXPECT_TRUE(quick_filter_options().regex);
  EXPECT_EQ(get_setting_filter_options("filter.options"), (core::FilterOptions{true, false, false, false}));
  EXPECT_EQ(names(*w).size(), 2u);  // "(a" isn't an expression that builds: nothing is filtered
  EXPECT_EQ(row(*w)->filter_error(), QStringLiteral("That isn't a regular expression that works"));
  // The number is the row in the options menu. Option 3 is turned on beside the regular expression
  // turned on above, so the stored value has to hold both.
  flip_filter_option(3);
  EXPECT_EQ(get_setting_filter_options("filter.options"), (core::FilterOptions{true, false, false, true}));
}

TEST_F(DisplayView, TypesMenu) {
  // 40 kinds: kind k has k + 1 files (so the most frequent are the last).
  for (int k = 0; k < 40; ++k)
    for (int i = 0; i <= k % 5; ++i) dir_.write("f" + std::to_string(k) + "_" + std::to_string(i) + ".k" + std::to_string(k), "");
  // Kind k got k % 5 + 1 files, so each count from 1 to 5 belongs to eight of the 40 kinds. Five
  // files have k4, k9, k14, k19, k24, k29, k34 and k39.
  dir_.write("noext", "");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_types_menu(*w, 0, 0, 0);
  const auto labels = menu_labels(*w);
  // The 40 kinds are cut to 30 rows, the most frequent first. Equal counts go by bytes, where '1'
  // sorts before '4': so .k14 leads the eight and .k4 comes after .k39.
  ASSERT_EQ(labels.size(), 30u);
  // Eight kinds have five files; among them the extensions in byte order.
  EXPECT_NE(labels[0].find("(5)"), std::string::npos) << labels[0];
  EXPECT_NE(labels[7].find("(5)"), std::string::npos) << labels[7];
  EXPECT_NE(labels[8].find("(4)"), std::string::npos) << labels[8];
  auto* model = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->rows()[0].shortcut, QStringLiteral(".k14"));
  // Choosing a kind filters by it; the text holds only kind patterns.
  set_filter_text(*w, 0, "word; *.K4");
  // The menu was opened before the text was set, so the action has to read the text when it runs.
  // "word" is dropped as no kind pattern, "*.K4" is kept in lower case, and the chosen .k14 is
  // added at the end.
  shown_popup(*w)->actions[0](*w);
  EXPECT_EQ(display_active_tab(*w, 0)->quick_filter.text, "*.k4; *.k14");
  open_types_menu(*w, 0, 0, 0);
  EXPECT_EQ(menu_labels(*w).back(), "Every kind");
}

TEST_F(DisplayView, TypesMenuCountsKindsInLowerCase) {
  dir_.write("a.txt", "");
  dir_.write("b.TXT", "");
  dir_.write("c", "");
  dir_.mkdir("d.txt");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_types_menu(*w, 0, 0, 0);
  const auto labels = menu_labels(*w);
  // The one row stands for a.txt and b.TXT together. The file without an extension gets no row,
  // and the folder d.txt doesn't raise the count to 3.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_NE(labels[0].find("(2)"), std::string::npos) << labels[0];
  auto* model = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->rows()[0].shortcut, QStringLiteral(".txt"));
}

TEST_F(DisplayView, TypesMenuOfFilesWithoutExtensions) {
  dir_.write("README", "");
  dir_.write(".hidden", "");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_types_menu(*w, 0, 0, 0);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("No files here"));
}

TEST_F(DisplayView, TypesMenuOfFoldersOnly) {
  dir_.mkdir("a");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_types_menu(*w, 0, 0, 0);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_EQ(w->face->notice_title(), QStringLiteral("No files here"));
}

TEST_F(DisplayView, HeadingClicksSort) {
  dir_.write("small", "1");
  dir_.write("large", std::string(5000, 'x'));
  dir_.write("middle", std::string(300, 'x'));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const uint32_t size_key = core::column_order_key(core::Column::Size);
  const uint32_t name_key = core::column_order_key(core::Column::Name);
  // The last argument says whether the column is added to the sort or replaces it. The first click
  // on Size puts the largest first and the second turns the order round. Name added after that
  // becomes level 2 and leaves Size at level 1; level 0 means the column takes no part.
  sort_display_by_column(*w, 0, size_key, false);
  EXPECT_EQ(names(*w), (std::vector<std::string>{"large", "middle", "small"}));
  sort_display_by_column(*w, 0, size_key, false);
  EXPECT_EQ(names(*w), (std::vector<std::string>{"small", "middle", "large"}));
  sort_display_by_column(*w, 0, name_key, true);
  const auto columns = row(*w)->columns_model()->rows();
  int name_level = 0, size_level = 0;
  for (const ui::HeaderColumn& c : columns) {
    if (c.order_key == int(name_key)) name_level = c.sort_level;
    if (c.order_key == int(size_key)) size_level = c.sort_level;
  }
  EXPECT_EQ(size_level, 1);
  EXPECT_EQ(name_level, 2);
  EXPECT_TRUE(display_active_tab(*w, 0)->format_set_in_tab);
}

TEST_F(DisplayView, ZoomLadderAndThumbnails) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto view = [&] { return display_active_tab(*w, 0)->format.view; };
  auto thumbs = [&] { return display_active_tab(*w, 0)->format.thumb_size; };
  // Details is the lowest rung, so a step down stays there. Two steps up reach the small icons,
  // then come tiles, large icons and thumbnails, which start at 128. From there steps change the
  // size: twenty of them stop at 512.
  zoom_pane_view(*w, 0, -1);
  EXPECT_EQ(view(), core::ViewMode::Details);
  zoom_pane_view(*w, 0, 2);
  EXPECT_EQ(view(), core::ViewMode::SmallIcons);
  zoom_pane_view(*w, 0, 1);
  EXPECT_EQ(view(), core::ViewMode::Tiles);
  zoom_pane_view(*w, 0, 1);
  EXPECT_EQ(view(), core::ViewMode::LargeIcons);
  zoom_pane_view(*w, 0, 1);
  EXPECT_EQ(view(), core::ViewMode::Thumbnails);
  EXPECT_EQ(thumbs(), 128u);
  zoom_pane_view(*w, 0, 20);
  EXPECT_EQ(thumbs(), 512u);
  set_pane_thumb_size(*w, 0, 100.4);
  EXPECT_EQ(thumbs(), 100u);
  EXPECT_EQ(row(*w)->thumb_size(), 100.0);
  // Going down, a step takes 32 off: 100 gives 68. The next would give 36 and stops at 64, the
  // smallest size, and only the step after that leaves the thumbnails for the large icons.
  zoom_pane_view(*w, 0, -1);
  EXPECT_EQ(thumbs(), 68u);
  zoom_pane_view(*w, 0, -1);
  EXPECT_EQ(thumbs(), 64u);
  zoom_pane_view(*w, 0, -1);
  EXPECT_EQ(view(), core::ViewMode::LargeIcons);
  set_pane_thumb_size(*w, 0, 9999);
  EXPECT_EQ(thumbs(), 512u);
}

TEST_F(DisplayView, TheLeastWorkAFormatChangeNeeds) {
  dir_.write("a", "");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  const core::FolderFormat base = tab->format;
  struct Case {
    const char* what;
    std::function<void(core::FolderFormat&)> change;
    FormatWork work;
  };
  const Case cases[] = {
      {"nothing", [](core::FolderFormat&) {}, FormatWork::None},
      {"hidden items", [](core::FolderFormat& f) { f.show_hidden = !f.show_hidden; }, FormatWork::ReRead},
      {"the sort", [](core::FolderFormat& f) { f.sort.descending = !f.sort.descending; }, FormatWork::ReView},
      {"details to list", [](core::FolderFormat& f) { f.view = core::ViewMode::List; }, FormatWork::Recount},
      {"thumbnails in one class", [](core::FolderFormat& f) { f.view = core::ViewMode::Details; f.thumb_size = 100; },
       FormatWork::Refresh},
      {"created shown", [](core::FolderFormat& f) { core::toggle_column(f, core::Column::Created); }, FormatWork::ReRead},
  };
  for (const Case& c : cases) {
    // A case that reads the folder again leaves the tab loading, so the next waits for it. The
    // format is then put back by hand, without applying it, so that each case is compared with
    // `base` and not with the case before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loaded; }, 20000));
    tab->format = base;
    tab->format_set_in_tab = false;
    core::FolderFormat next = base;
    c.change(next);
    EXPECT_EQ(apply_display_format(*w, 0, core::normalize_folder_format(next), true), c.work) << c.what;
    EXPECT_EQ(tab->format_set_in_tab, c.work != FormatWork::None) << c.what;
  }
}

// Switching the view back and forth leaves each view's delegate model with
// the one connection the view needs for a change of its delegate, not one
// more for every switch; and that change still shows (the headings of a
// grouping and the plain lines after it).
TEST_F(DisplayView, ViewSwitchesLeaveNoConnectionsBehind) {
  for (int i = 0; i < 6; ++i) dir_.write("file " + std::to_string(i) + (i % 2 ? ".txt" : ".md"), "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  struct Shown {
    core::ViewMode mode;
    const char* view;
    const char* item;
  };
  const Shown shown[] = {
      {core::ViewMode::Details, "details_view", "details_line"},
      {core::ViewMode::List, "list_view", "list_slot"},
      {core::ViewMode::SmallIcons, "icon_view", "icon_cell"},
      {core::ViewMode::Thumbnails, "icon_view", "icon_cell"},
  };
  // The view is looked up after each switch, as the item found before may be gone. Without one the
  // && stops before `named` runs, which would walk a null item. The wait is for a first row:
  // delegate_model_of finds nothing while the view has none.
  auto show = [&](const Shown& s) {
    set_display_view_mode(*w, 0, s.mode);
    QQuickItem* view = nullptr;
    for (QQuickItem* item : items_under(w->view->contentItem()))
      if (item->objectName() == s.view) view = item;
    auto named = [&] {
      for (QQuickItem* item : items_under(view))
        if (item->objectName() == s.item) return true;
      return false;
    };
    return view && wait_for(named) ? view : nullptr;
  };
  for (int round = 0; round < 12; ++round) {
    // A QPointer turns null when its object is deleted, so a new model that happens to get the old
    // address can't pass as the same one. SmallIcons comes just before Thumbnails in `shown`,
    // which makes `before` the model of the same icon view.
    QPointer<QObject> before;
    for (const Shown& s : shown) {
      SCOPED_TRACE(std::string(s.view) + " in round " + std::to_string(round));
      QQuickItem* view = show(s);
      ASSERT_TRUE(view);
      QObject* model = delegate_model_of(view);
      ASSERT_TRUE(model);
      EXPECT_EQ(test::SignalReceivers::of(model, SIGNAL(delegateChanged())), 1);
      // From one icon view to another the rows stay as they are.
      if (s.mode == core::ViewMode::Thumbnails) {
        EXPECT_EQ(model, before.data());
      }
      before = model;
    }
  }
  QQuickItem* details = show(shown[0]);
  ASSERT_TRUE(details);
  auto headings = [&] {
    int n = 0;
    // The class name of a type written in QML can carry a generated ending, so only its start is
    // compared. The six files are of two types, .md and .txt, hence two headings once they are
    // grouped.
    for (QQuickItem* item : items_under(details))
      n += item->isVisible() && std::string_view(item->metaObject()->className()).starts_with("GroupHeading");
    return n;
  };
  core::FolderFormat grouped = display_active_tab(*w, 0)->format;
  grouped.group_by = core::GroupBy::Type;
  apply_display_format(*w, 0, core::normalize_folder_format(grouped), true);
  EXPECT_TRUE(wait_for([&] { return headings() == 2; })) << headings();
  grouped.group_by.reset();
  apply_display_format(*w, 0, core::normalize_folder_format(grouped), true);
  EXPECT_TRUE(wait_for([&] { return headings() == 0; })) << headings();
  EXPECT_EQ(test::SignalReceivers::of(delegate_model_of(details), SIGNAL(delegateChanged())), 1);
}

}  // namespace
}  // namespace orv::app
