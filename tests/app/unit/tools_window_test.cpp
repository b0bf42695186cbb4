// The tool band in a real window on the offscreen platform: Find's results as
// a collection tab of the display, a compared row opening its folders with the
// item selected, the duplicates' copies selected in their tab and moved to the
// Recycle Bin after the question, with real folders and real jobs.
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "store/collections.h"
#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/tab/status.h"
#include "app/tools/tools.h"
#include "app/tools/tools_window.h"
#include "app/display/navigation.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "tools/find.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class ToolsWindow : public WindowTest {
 protected:
  void SetUp() override {
    data_.mkdir("xdg");
    ::setenv("XDG_DATA_HOME", data_.host_path("xdg").c_str(), 1);
  }

  // The names the display's active tab lists, sorted.
  static std::set<std::string> shown(WindowState& w, size_t display) {
    std::set<std::string> out;
    for (const ListedEntry& e : display_active_tab(w, display)->entries) out.insert(e.location.text());
    return out;
  }

  // Chooses the row of the item menu on `name` that reads `label`.
  static bool choose_item_menu_row(WindowState& w, const std::string& name, const std::string& label) {
    TabRef tab = display_active_tab(w, 0);
    tab_select_names(*tab, {name});
    std::optional<size_t> entry;
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name) entry = i;
    if (!entry) return false;
    auto row = entry_row(*tab, *entry);
    if (!row) return false;
    emit w.face->open_item_menu(0, int(*row), 40, 60);
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    if (!rows || !w.face->popup_menu_open()) return false;
    for (size_t i = 0; i < rows->rows().size(); ++i)
      if (!rows->rows()[i].separator && rows->rows()[i].label.toStdString() == label) {
        emit w.face->popup_choose(int(i));
        return true;
      }
    return false;
  }

  test::TempDir dir_, data_;
};

TEST_F(ToolsWindow, ToolCommandsOpenTheBandAtTheirHeightsAndTheItemMenuReachesTheArchives) {
  dir_.write("report.txt", "quarterly");
  dir_.mkdir("photos");
  dir_.mkdir("pack/photos");
  dir_.write("pack/photos/one.jpg", "x");
  ASSERT_EQ(std::system(("tar -czf " + dir_.host_path("photos.tar.gz") + " -C " + dir_.host_path("pack") + " photos")
                            .c_str()),
            0);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  auto band = [&]() -> QQuickItem* {
    return w->view->rootObject()->findChild<QQuickItem*>(QStringLiteral("toolPanelColumn"));
  };
  struct Case {
    const char* id;
    int kind;
    double height;
  };
  for (const Case& c : {Case{"sync", 1, 360}, Case{"find", 0, 300}, Case{"duplicates", 2, 200}}) {
    SCOPED_TRACE(c.id);
    run_command(*w, c.id);
    EXPECT_TRUE(t->panel_open());
    EXPECT_EQ(t->panel_kind(), c.kind);
    ASSERT_TRUE(wait_for([&] { return band() && band()->height() == c.height; }));
  }
  // The shown tool's own command closes the band.
  run_command(*w, cmd::kDuplicates);
  EXPECT_FALSE(t->panel_open());

  // The zip command on report.txt proposes report.zip.
  ui::ArchiveState* a = w->globals->archive_state();
  tab_select_names(*display_active_tab(*w, 0), {"report.txt"});
  run_command(*w, cmd::kZip);
  ASSERT_TRUE(a->open());
  EXPECT_EQ(a->archive_name(), QStringLiteral("report.zip"));
  emit a->accept(false);
  EXPECT_FALSE(a->open());
  // So does the item menu's "Add to an archive…".
  ASSERT_TRUE(choose_item_menu_row(*w, "report.txt", "Add to an archive…"));
  ASSERT_TRUE(a->open());
  EXPECT_EQ(a->archive_name(), QStringLiteral("report.zip"));
  emit a->accept(false);

  // "Extract here" on photos.tar.gz beside a folder photos makes photos (2).
  ASSERT_TRUE(choose_item_menu_row(*w, "photos.tar.gz", "Extract here"));
  ASSERT_TRUE(wait_for([&] { return fs::exists(dir_.host_path("photos (2)/photos/one.jpg")) ||
                                    fs::exists(dir_.host_path("photos (2)/one.jpg")); }));
  EXPECT_TRUE(fs::is_empty(dir_.host_path("photos")));
}

// "Add to a zip" makes a zip, also once a 7z was made: by the menu bar's File
// menu and by the toolbar's button (the command of that name); the item
// menu's "Add to an archive…" starts on the kind made last.
TEST_F(ToolsWindow, AddToAZipMakesAZipWhateverWasMadeBefore) {
  dir_.write("Names.txt", "names");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ArchiveState* a = w->globals->archive_state();
  auto choose = [&](const std::string& label) {
    const std::vector<std::string> rows = popup_labels(*w);
    const auto at = std::find(rows.begin(), rows.end(), label);
    if (!w->face->popup_menu_open() || at == rows.end()) return false;
    emit w->face->popup_choose(int(at - rows.begin()));
    return true;
  };
  auto starts_with = [](const std::string& path, std::string_view magic) {
    std::ifstream f(path, std::ios::binary);
    std::string head(magic.size(), '\0');
    f.read(head.data(), std::streamsize(head.size()));
    return head == magic;
  };
  // A 7z, made from the item menu.
  ASSERT_TRUE(choose_item_menu_row(*w, "Names.txt", "Add to an archive…"));
  ASSERT_TRUE(a->open());
  emit a->format_menu(0, 0);
  ASSERT_TRUE(choose("7z (.7z)"));
  EXPECT_EQ(a->archive_name(), QStringLiteral("Names.7z"));
  emit a->accept(true);
  ASSERT_TRUE(wait_for([&] { return starts_with(dir_.host_path("Names.7z"), "7z\xBC\xAF\x27\x1C"); }));

  struct Route {
    const char* what;
    std::function<void()> run;
    const char* made;
  };
  const Route routes[] = {
      {"File › Add to a zip",
       [&] {
         emit w->face->open_menubar_menu(0, 8, 28);
         ASSERT_TRUE(choose("Add to a zip"));
       },
       "Names.zip"},
      {"the toolbar's Add to a zip", [&] { run_command(*w, cmd::kZip); }, "Names (2).zip"},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.what);
    tab_select_names(*display_active_tab(*w, 0), {"Names.txt"});
    r.run();
    ASSERT_TRUE(a->open());
    EXPECT_EQ(a->format_name(), QStringLiteral("Zip"));
    EXPECT_EQ(a->archive_name().left(5), QStringLiteral("Names"));
    EXPECT_TRUE(a->archive_name().endsWith(QStringLiteral(".zip"))) << a->archive_name().toStdString();
    if (a->archive_name() != QString::fromUtf8(r.made)) a->set_archive_name(QString::fromUtf8(r.made));
    emit a->accept(true);
    ASSERT_TRUE(wait_for([&] { return starts_with(dir_.host_path(r.made), "PK\x03\x04"); })) << r.made;
  }
  // The kind chosen last stays the item menu's.
  ASSERT_TRUE(choose_item_menu_row(*w, "Names.txt", "Add to an archive…"));
  ASSERT_TRUE(a->open());
  EXPECT_EQ(a->format_name(), QStringLiteral("7z"));
  EXPECT_TRUE(a->archive_name().endsWith(QStringLiteral(".7z"))) << a->archive_name().toStdString();
  emit a->accept(false);
}

TEST_F(ToolsWindow, FindResultsOpenAsACollectionTabAfterTheActiveOne) {
  dir_.write("a.png", "x");
  dir_.write("notes.txt", "x");
  dir_.mkdir("sub");
  dir_.write("sub/b.png", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  // Ctrl+F in the list opens Find on the shown folder; Ctrl+Shift+S switches to Synchronize.
  ASSERT_TRUE(w->face->key_pressed(0, QStringLiteral("S"), true, true, false));
  EXPECT_TRUE(t->panel_open());
  EXPECT_EQ(t->panel_kind(), 1);
  ASSERT_TRUE(w->face->key_pressed(0, QStringLiteral("F"), true, false, false));
  EXPECT_EQ(t->panel_kind(), 0);
  EXPECT_EQ(t->find_folder().toStdString(), dir_.host());
  t->set_find_name(QStringLiteral("*.png"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  Display& disp = w->displays[0];
  ASSERT_EQ(disp.tabs.size(), 2u);
  EXPECT_EQ(disp.active, 1u);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), store::kFindResults);
  const std::set<std::string> want = {dir_.win_path("a.png"), dir_.win_path("sub\\b.png")};
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0) == want; })) << shown(*w, 0).size();
  EXPECT_EQ(t->find_status().toStdString().substr(0, 13), "Found 2 items");

  // Searching again reuses that tab; the folder tab stays where it was.
  disp.active = 0;
  t->set_find_name(QStringLiteral("*.txt"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  EXPECT_EQ(disp.tabs.size(), 2u);
  EXPECT_EQ(disp.active, 1u);
  EXPECT_EQ(disp.tabs[0]->location.text(), dir_.win());
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0) == std::set<std::string>{dir_.win_path("notes.txt")}; }));

  // Closing the band hands the keyboard back and keeps the results.
  emit t->find_stop();
  open_find_tool(*w, 0);
  EXPECT_FALSE(t->panel_open());
  EXPECT_EQ(store::find_collection(store::kFindResults)->items.size(), 1u);
}

// The results a window shows are held once, by their collection: the
// search's record hands them over as they come and keeps only their count;
// "Only in the results" still looks in every one of them.
TEST_F(ToolsWindow, ResultsShownAreHeldByTheirCollectionAloneAndSearchedAgainWhole) {
  for (int i = 0; i < 400; ++i) dir_.write("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + (i % 2 ? ".png" : ".txt"), "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 0);
  t->set_find_name(QStringLiteral("f*"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 400; })) << shown(*w, 0).size();
  const auto record = results_record(store::kFindResults);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->items.empty()) << record->items.size();
  EXPECT_EQ(results_count(store::kFindResults), 400u);
  EXPECT_EQ(store::find_collection(store::kFindResults)->items.size(), 400u);

  // Only in the results: the search goes through every result handed over.
  t->set_find_extra_option(true);
  t->set_find_name(QStringLiteral("*.png"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 200; })) << shown(*w, 0).size();
  for (const auto& p : shown(*w, 0)) EXPECT_TRUE(p.ends_with(".png")) << p;
}

// A growing collection's read that the window waits for goes with its tab
// or its window closed before the read lands: the read is dropped then, so
// nothing else would let it go.
TEST_F(ToolsWindow, ACollectionReadWaitedForGoesWithItsTabOrWindowClosedMidRead) {
  dir_.write("a.png", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 0);
  t->set_find_name(QStringLiteral("*.png"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 1 && collection_reads_for_testing() == 0; }));
  ASSERT_EQ(w->displays[0].tabs.size(), 2u);
  auto controller = tools_controller(w->window_key);
  ASSERT_TRUE(controller);
  // A batch more of the same run: the results tab reads its collection again.
  auto grow = [&](const std::string& name) {
    dir_.write(name, "x");
    const auto record = results_record(store::kFindResults);
    ASSERT_TRUE(record);
    tools::FindBatch batch;
    batch.found = {dir_.win_path(name)};
    batch.run = record->run;
    batch.window = record->window;
    controller->show_find_batch(std::move(batch));
  };

  grow("b.png");
  ASSERT_EQ(collection_reads_for_testing(), 1u);
  close_tab(*w, 0, 1);
  EXPECT_EQ(collection_reads_for_testing(), 0u);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));

  open_location(*w, 0, std::string(store::kFindResults), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 2 && collection_reads_for_testing() == 0; }));
  grow("c.png");
  ASSERT_EQ(collection_reads_for_testing(), 1u);
  w->view->close();
  ASSERT_TRUE(wait_for([&] { return all_windows().empty(); }));
  EXPECT_EQ(collection_reads_for_testing(), 0u);
}

// A growing collection's next read waits for the listing its last read
// replaced to be freed: never the listing being freed, the one shown and the
// one read again held at once.
TEST_F(ToolsWindow, ACollectionsNextReadWaitsForTheListingItReplacedToBeFreed) {
  for (int i = 0; i < 2100; ++i) dir_.write("d" + std::to_string(i / 100) + "/f" + std::to_string(i) + ".png", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 0);
  t->set_find_name(QStringLiteral("*.png"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 2100 && collection_reads_for_testing() == 0; }));
  auto controller = tools_controller(w->window_key);
  ASSERT_TRUE(controller);
  auto grow = [&](const std::string& name) {
    dir_.write(name, "x");
    const auto record = results_record(store::kFindResults);
    ASSERT_TRUE(record);
    tools::FindBatch batch;
    batch.found = {dir_.win_path(name)};
    batch.run = record->run;
    batch.window = record->window;
    controller->show_find_batch(std::move(batch));
  };
  struct Release {
    ~Release() { hold_retired_entries_for_testing(false); }
  } release;
  hold_retired_entries_for_testing(true);
  grow("g1.png");
  const TabRef tab = display_active_tab(*w, 0);
  const uint64_t first = tab->generation;
  grow("g2.png");  // while the first read runs: one read more after it
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() >= 2101; }));
  EXPECT_EQ(tab->generation, first);
  EXPECT_EQ(collection_reads_for_testing(), 1u);
  hold_retired_entries_for_testing(false);
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 2102 && collection_reads_for_testing() == 0; }));
  EXPECT_GT(tab->generation, first);
}

// Shown in a collection, the results take its place: no tab is added.
TEST_F(ToolsWindow, FindResultsTakeTheActiveCollectionTabsPlace) {
  dir_.write("a.png", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 0);
  ASSERT_TRUE(t->panel_open());
  open_location(*w, 0, "coll://", HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  t->set_find_folder(QString::fromStdString(dir_.host()));
  t->set_find_name(QStringLiteral("*.png"));
  emit t->find_start();
  ASSERT_TRUE(wait_for([&] { return !t->find_running(); }));
  Display& disp = w->displays[0];
  EXPECT_EQ(disp.tabs.size(), 1u);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), store::kFindResults);
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0) == std::set<std::string>{dir_.win_path("a.png")}; }));
}

TEST_F(ToolsWindow, ACompareRowOpensItsFolderInBothDisplaysWithTheItemSelected) {
  dir_.mkdir("l/deep");
  dir_.mkdir("r/deep");
  dir_.write("l/deep/only-left.txt", "x");
  WindowRef w = open(dir_.win_path("l"), dir_.win_path("r"));
  ASSERT_TRUE(w);
  ASSERT_EQ(w->displays.size(), 2u);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 1);
  emit t->sync_fill_folders();  // "Use the two displays"
  EXPECT_EQ(t->sync_left().toStdString(), dir_.host_path("l"));
  EXPECT_EQ(t->sync_right().toStdString(), dir_.host_path("r"));
  emit t->sync_compare();
  ASSERT_TRUE(wait_for([&] { return t->sync_stage() == 2; }));
  auto c = tools_controller(w->window_key);
  ASSERT_TRUE(c);
  size_t row = c->sync().view.size();
  for (size_t i = 0; i < c->sync().view.size(); ++i)
    if (c->sync().rows[c->sync().view[i]].path == "deep\\only-left.txt") row = i;
  ASSERT_LT(row, c->sync().view.size());
  emit t->sync_open_row(int(row));
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && display_active_tab(*w, 1)->loaded; }));
  TabRef left = display_active_tab(*w, 0);
  EXPECT_EQ(left->location.text(), dir_.win_path("l\\deep"));
  ASSERT_TRUE(wait_for([&] { return tab_selected_paths(*left).size() == 1; }));
  EXPECT_EQ(tab_selected_paths(*left).front(), dir_.win_path("l\\deep\\only-left.txt"));
  // The other display opens the same folder of the right side, where the item is missing.
  EXPECT_EQ(display_active_tab(*w, 1)->location.text(), dir_.win_path("r\\deep"));
  EXPECT_TRUE(tab_selected_paths(*display_active_tab(*w, 1)).empty());
}

TEST_F(ToolsWindow, DuplicateCopiesAreSelectedInTheirTabAndRecycledAfterTheQuestion) {
  for (const char* f : {"a/one.bin", "b/one.bin", "c/one.bin"}) {
    dir_.mkdir(fs::path(f).parent_path().string());
    dir_.write(f, "same contents");
  }
  dir_.write("other.bin", "same contentz");
  // A link to a copy is never one of the set.
  ASSERT_EQ(::symlink(dir_.host_path("a/one.bin").c_str(), dir_.host_path("link.bin").c_str()), 0);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::ToolsState* t = w->globals->tools_state();
  open_find_tool(*w, 2);
  emit t->dupes_this_folder();
  EXPECT_EQ(t->dupes_folder().toStdString(), dir_.host());
  emit t->dupes_start();
  ASSERT_TRUE(wait_for([&] { return !t->dupes_busy() && display_active_tab(*w, 0)->location.text() == store::kDuplicates; }));
  const std::set<std::string> set = {dir_.win_path("a\\one.bin"), dir_.win_path("b\\one.bin"),
                                     dir_.win_path("c\\one.bin")};
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0) == set; })) << shown(*w, 0).size();

  auto c = tools_controller(w->window_key);
  ASSERT_TRUE(c);
  c->select_duplicate_copies(core::KeepRule::Newest);
  const auto chosen = tab_selected_paths(*display_active_tab(*w, 0));
  ASSERT_EQ(chosen.size(), 2u);
  // Nothing goes before the question is answered.
  emit t->dupes_delete();
  ui::MainState* m = w->globals->main_state();
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title(), QStringLiteral("Move 2 items to the Recycle Bin?"));
  for (const auto& p : chosen) EXPECT_TRUE(fs::exists(*sys::to_host(p))) << p;
  emit m->prompt_done(true);
  EXPECT_FALSE(m->prompt_open());
  for (const auto& p : chosen) ASSERT_TRUE(wait_for([&] { return !fs::exists(*sys::to_host(p)); })) << p;
  EXPECT_TRUE(fs::exists(data_.host_path("xdg/Trash/files")));
  // The tab lists what is left: one file of the set.
  ASSERT_TRUE(wait_for([&] { return shown(*w, 0).size() == 1; }));
  EXPECT_TRUE(set.contains(*shown(*w, 0).begin()));
}

}  // namespace
}  // namespace orv::app
