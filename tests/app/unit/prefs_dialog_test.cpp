// The Preferences dialog and the command palette: their builders as tables
// (what a search shows and where it moves the page, the marks of staged
// values against the stored ones, the palette's ranking), and both in real
// windows on the offscreen platform over an in-memory store: what Cancel,
// Apply and OK store, two windows saving in turn, a store that refuses the
// write, the theme preview, the resets, and the palette's candidates and
// runs.
#include <QCoreApplication>
#include <QQuickView>
#include <set>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/pref_rows.h"
#include "app/base/prefs.h"
#include "app/display/navigation.h"
#include "app/preferences/palette.h"
#include "app/preferences/palette_rank.h"
#include "app/preferences/prefs_dialog.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "store/places.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

std::vector<std::string> keys_of(const std::vector<size_t>& rows) {
  std::vector<std::string> out;
  for (size_t i : rows) out.emplace_back(preferences()[i].key);
  return out;
}

std::vector<std::string> hit_sections(std::string_view search) {
  std::vector<std::string> out;
  for (const PrefSectionData& s : pref_section_rows(search))
    if (s.hit) out.push_back(s.title);
  return out;
}

TEST(PrefPages, WhatASearchShowsAndWhereItMovesThePage) {
  struct Case {
    uint32_t page;
    const char* search;
    uint32_t moved_to;
    std::vector<std::string> shown;  // on the page moved to
    std::vector<std::string> hits;
  };
  const std::vector<Case> cases = {
      // Bars with "tab": only the tab bar; its page and the top page above it
      // are hits, and Startup's "folders and tabs" with General.
      // (Find's "database" holds "tab" too.)
      {13, "tab", 13, {"bar.tabs"}, {"General", "Startup", "Tools", "Find", "Navigation", "Bars"}},
      // On General the same search keeps the page: Startup's row matches.
      {0, "tab", 0, {"startup.restore"}, {"General", "Startup", "Tools", "Find", "Navigation", "Bars"}},
      // General holds nothing of "zip": the page moves to the first row's
      // section. The kept settings of the other platform's tools (Peek's
      // description names zips too) are no hit and no page.
      {0, "zip", 8, {"zip.browse", "zip.level"}, {"Files and folders", "Zip files"}},
      // A top page keeps itself when a sub-page matches.
      {6, "zip", 6, {"zip.browse", "zip.level"}, {"Files and folders", "Zip files"}},
      // On a page with a match the page stays, though the table's first match is elsewhere.
      {14, "overlays", 14, {"icons.overlays"}, {"Navigation", "Items"}},
      {0, "PowerToys", 0, {}, {}},
      {10, "Microsoft", 10, {}, {}},
      {10, "Windows", 10, {}, {}},
      // Nothing matches: the page stays, nothing is a hit.
      {13, "zzz", 13, {}, {}},
      // Blanks are no search: every row of the page, no hits.
      {13, "  ", 13, {"bar.favorites", "bar.tabs", "bar.address", "bar.drives"}, {}},
      // Upper case and spaces around the text; a choice's text isn't searched.
      {3, "  THEME ", 3, {"theme.mode"}, {"Appearance", "Colors"}},
      {3, "dark", 3, {}, {}},
      // A top page without a search takes its sub-pages' rows, in table order.
      {3, "", 3, {"theme.mode", "jobs.bar", "ftp.connections", "ftp.keepalive", "ftp.keepalive.every"}, {}},
      {10, "", 10, {"find.subfolders", "find.everything"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.search) + " on " + std::to_string(c.page));
    const uint32_t page = page_for_search(c.page, c.search);
    EXPECT_EQ(page, c.moved_to);
    EXPECT_EQ(keys_of(page_preferences(page, c.search)), c.shown);
    EXPECT_EQ(hit_sections(c.search), c.hits);
  }
}

TEST(PrefPages, AResetTakesTheWholePageWhateverTheSearch) {
  EXPECT_EQ(keys_of(page_reset_rows(3)),
            (std::vector<std::string>{"theme.mode", "jobs.bar", "ftp.connections", "ftp.keepalive",
                                      "ftp.keepalive.every"}));
  EXPECT_EQ(keys_of(page_reset_rows(6)),
            (std::vector<std::string>{"confirm.recycle", "confirm.each", "zip.browse", "zip.level", "rename.select"}));
  EXPECT_EQ(keys_of(page_reset_rows(1)).size(), 5u);
  EXPECT_FALSE(pref_belongs_under(13, 10));  // Bars isn't under Tools
  EXPECT_FALSE(pref_belongs_under(1, 3));    // nor Startup under Appearance
  EXPECT_TRUE(pref_belongs_under(14, 12));
  EXPECT_TRUE(page_reset_rows(15).empty());  // the kept settings are on no page
}

TEST(PrefRows, HeadingsAndValuesOnATopPageAndASubPage) {
  const PrefValues values = pref_default_values();
  const auto on_top = pref_rows(page_preferences(3, ""), values, values, "", 3);
  ASSERT_EQ(on_top.size(), 5u);
  EXPECT_EQ(on_top[0].heading, "Colors \u00B7 Theme");
  EXPECT_EQ(on_top[0].value_text, "Follow the desktop");
  EXPECT_EQ(on_top[0].kind, 1);
  const auto on_sub = pref_rows(page_preferences(4, ""), values, values, "", 4);
  ASSERT_EQ(on_sub.size(), 1u);
  EXPECT_EQ(on_sub[0].heading, "Theme");
  // A search marks only the rows it matches, and only while it isn't blank.
  const auto bars = pref_rows(page_preferences(13, ""), values, values, "tab", 13);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[1].label, "Show the tab bar");
  EXPECT_TRUE(bars[1].hit);
  EXPECT_FALSE(bars[0].hit);
  for (const PrefRowData& r : pref_rows(page_preferences(13, ""), values, values, "   ", 13)) EXPECT_FALSE(r.hit);
}

// A staged value against the value in force and the default, kind by kind.
TEST(PrefRows, TheMarksOfAStagedValue) {
  struct Case {
    const char* what;
    const char* key;
    nlohmann::json working;
    nlohmann::json in_force;  // null: the default
    bool edited, not_default, ticked;
    std::string value_text;
  };
  const std::vector<Case> cases = {
      {"untouched default", "bar.tabs", true, nullptr, false, false, true, ""},
      {"unticked", "bar.tabs", false, nullptr, true, true, false, ""},
      {"put back to a stored off", "bar.tabs", true, false, true, false, true, ""},
      {"a choice stored as 3.0 is no edit", "zip.level", 3, 3.0, false, true, false, "Smallest"},
      {"a choice past its choices shows nothing", "zip.level", 9, 9, false, true, false, ""},
      {"a negative choice is no index", "zip.level", -1, nullptr, true, true, false, ""},
      {"a typed text", "hide.always", "*.tmp", nullptr, true, true, false, "*.tmp"},
      {"a text typed back to what is stored", "hide.always", "x", "x", false, true, false, "x"},
      {"the default text again", "hide.always", "", "x", true, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PrefDef* p = find_pref(c.key);
    ASSERT_TRUE(p);
    const size_t index = size_t(p - preferences().data());
    PrefValues working = pref_default_values(), in_force = pref_default_values();
    working[c.key] = c.working;
    if (!c.in_force.is_null()) in_force[c.key] = c.in_force;
    const auto rows = pref_rows({index}, working, in_force, "", p->section);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].edited, c.edited);
    EXPECT_EQ(rows[0].not_default, c.not_default);
    EXPECT_EQ(rows[0].ticked, c.ticked);
    EXPECT_EQ(rows[0].value_text, c.value_text);
    EXPECT_EQ(pref_values_differ(working, in_force), c.edited);
  }
}

TEST(PaletteRank, RanksTiesAndTheCut) {
  struct Case {
    const char* query;
    const char* title;
    const char* extra;
    std::optional<uint32_t> rank;
  };
  const std::vector<Case> cases = {
      {"new fo", "New folder", "", 0},
      {"new fo", "Make a new folder", "", 1},
      {"older", "New folder", "", 2},
      {"new", "New tab", "", 0},
      {"NEW", "Open a new window", "", 1},
      {"tab", "Show the tab bar", "", 1},
      {"trash", "Delete", "move to the trash", 3},
      {"dele", "Delete", "move to the trash", 0},
      {"delete trash", "Delete", "move to the trash", 3},
      {"bin trash", "Delete", "move to the trash", std::nullopt},
      {"   ", "New folder", "", std::nullopt},
      {"", "New folder", "", std::nullopt},
      // Words are runs of letters and digits, non-ASCII ones too.
      {"ü", "Größe über alles", "", 1},
      {"ber", "Größe über alles", "", 2},
      {"ÉCRAN", "Plein écran", "", 1},
      {"2", "Tab 2", "", 1},
      {"b", "a-b", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " / " + c.title);
    EXPECT_EQ(palette_rank(palette_query(c.query), palette_entry_text(c.title, c.extra)), c.rank);
  }
  // Equal ranks keep the list's order; at most 12 come back.
  std::vector<PaletteEntryText> entries;
  for (int i = 0; i < 30; ++i) entries.push_back(palette_entry_text("item " + std::to_string(i), ""));
  entries.push_back(palette_entry_text("Item first", ""));
  const auto found = palette_matches(palette_query("item"), entries);
  ASSERT_EQ(found.size(), 12u);
  EXPECT_EQ(found[0], 0u);
  EXPECT_EQ(found[11], 11u);
  const auto some = palette_matches(palette_query("tem"), {palette_entry_text("a", "tem"), palette_entry_text("Item", ""),
                                                          palette_entry_text("tem", "")});
  EXPECT_EQ(some, (std::vector<size_t>{2, 1, 0}));
}

class PrefsWindow : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    store::set_ui_store(store_);
    reload_preferences();
    dir_.write("a.tmp", "x");
    dir_.write("b.txt", "x");
  }
  void TearDown() override {
    WindowTest::TearDown();
    (void)store::lock_store(store::ui_store())->exec("DROP TRIGGER IF EXISTS refuse_zip");
    reload_preferences();
  }
  static ui::PrefsState* ui(WindowState& w) { return w.globals->prefs_state(); }
  static ui::PaletteState* palette(WindowState& w) { return w.globals->palette_state(); }
  template <class Row>
  static std::vector<Row> rows_of(QAbstractItemModel* model) {
    auto* m = dynamic_cast<ui::RecordListModel<Row>*>(model);
    return m ? m->rows() : std::vector<Row>{};
  }
  static std::vector<ui::PrefRow> pref_rows_of(WindowState& w) { return rows_of<ui::PrefRow>(ui(w)->rows()); }
  static int row_labelled(WindowState& w, const std::string& label) {
    const auto rows = pref_rows_of(w);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label.toStdString() == label) return int(i);
    return -1;
  }
  static std::optional<std::string> stored(const char* key) {
    auto v = store::store_get_setting_json(store::ui_store(), key);
    return v && *v ? std::optional<std::string>(**v) : std::nullopt;
  }
  static std::vector<std::string> listed(WindowState& w) {
    std::vector<std::string> out;
    for (const ListedEntry& e : display_active_tab(w, 0)->entries) out.push_back(e.name());
    return out;
  }
  static std::vector<std::string> palette_titles(WindowState& w) {
    std::vector<std::string> out;
    for (const ui::PaletteRow& r : rows_of<ui::PaletteRow>(palette(w)->rows())) out.push_back(r.title.toStdString());
    return out;
  }
  static int palette_row(WindowState& w, const std::string& title) {
    const auto titles = palette_titles(w);
    for (size_t i = 0; i < titles.size(); ++i)
      if (titles[i] == title) return int(i);
    return -1;
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(PrefsWindow, OpensOnGeneralAndStagesUntilApplyOrOk) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kPrefs);
  ASSERT_TRUE(ui(*w)->shown_flag());
  EXPECT_EQ(ui(*w)->section(), 0);
  EXPECT_EQ(ui(*w)->section_title().toStdString(), "General");
  EXPECT_FALSE(ui(*w)->saved_flag());
  EXPECT_EQ(ui(*w)->message().toStdString(), "");
  EXPECT_EQ(rows_of<ui::PrefSectionRow>(ui(*w)->sections()).size(), 15u);  // the kept PowerToys page left out
  auto rows = pref_rows_of(*w);
  ASSERT_EQ(rows.size(), 6u);  // Startup's five and Language's one
  EXPECT_EQ(rows[0].heading.toStdString(), "Startup \u00B7 When Orvanel starts");

  emit ui(*w)->refresh(13);
  const int tabs = row_labelled(*w, "Show the tab bar");
  ASSERT_GE(tabs, 0);
  emit ui(*w)->toggle(tabs, false);
  EXPECT_TRUE(ui(*w)->saved_flag());
  EXPECT_TRUE(pref_rows_of(*w)[size_t(tabs)].edited);
  EXPECT_TRUE(pref_rows_of(*w)[size_t(tabs)].not_default);
  emit ui(*w)->toggle(tabs, true);
  EXPECT_FALSE(ui(*w)->saved_flag());
  EXPECT_FALSE(pref_rows_of(*w)[size_t(tabs)].edited);
  // Rows out of range do nothing.
  emit ui(*w)->toggle(-1, false);
  emit ui(*w)->toggle(99, false);
  emit ui(*w)->reset_one(99);
  EXPECT_FALSE(ui(*w)->saved_flag());

  // Cancel stores nothing.
  emit ui(*w)->toggle(tabs, false);
  emit ui(*w)->save(0);
  EXPECT_FALSE(ui(*w)->shown_flag());
  EXPECT_EQ(stored("bar.tabs"), std::nullopt);
  EXPECT_TRUE(w->globals->main_state()->tab_bar_shown());

  // OK stores the change and the bar follows.
  run_command(*w, cmd::kPrefs);
  EXPECT_FALSE(ui(*w)->saved_flag());  // a fresh working copy
  emit ui(*w)->refresh(13);
  emit ui(*w)->toggle(row_labelled(*w, "Show the tab bar"), false);
  emit ui(*w)->save(1);
  EXPECT_FALSE(ui(*w)->shown_flag());
  EXPECT_EQ(stored("bar.tabs"), "false");
  EXPECT_FALSE(w->globals->main_state()->tab_bar_shown());
  // Only what changed was written.
  EXPECT_EQ(stored("bar.address"), std::nullopt);
}

TEST_F(PrefsWindow, ATextEditKeepsThePageAndHidesNamesAfterOk) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return listed(*w).size() == 2; }));
  run_command(*w, cmd::kPrefs);
  emit ui(*w)->refresh(14);
  const int hide = row_labelled(*w, "Hide these names in every folder");
  ASSERT_GE(hide, 0);
  emit ui(*w)->edit(hide, "*.tmp");
  EXPECT_TRUE(ui(*w)->saved_flag());
  // The page isn't filled again: its row still shows the text it had.
  EXPECT_EQ(pref_rows_of(*w)[size_t(hide)].value_text.toStdString(), "");
  emit ui(*w)->edit(hide, "");
  EXPECT_FALSE(ui(*w)->saved_flag());
  emit ui(*w)->edit(hide, "*.tmp");
  emit ui(*w)->save(1);
  EXPECT_EQ(stored("hide.always"), "\"*.tmp\"");
  EXPECT_TRUE(wait_for([&] { return listed(*w) == std::vector<std::string>{"b.txt"}; }));
}

TEST_F(PrefsWindow, TwoWindowsSaveInTurnAndBothChangesStay) {
  WindowRef a = open(dir_.win());
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(a && b);
  run_command(*a, cmd::kPrefs);
  run_command(*b, cmd::kPrefs);
  emit ui(*a)->refresh(13);
  emit ui(*a)->toggle(row_labelled(*a, "Show the tab bar"), false);
  emit ui(*a)->save(2);
  EXPECT_EQ(ui(*a)->message().toStdString(), "Saved.");
  EXPECT_FALSE(ui(*a)->saved_flag());
  EXPECT_FALSE(b->globals->main_state()->tab_bar_shown());
  emit ui(*b)->refresh(8);
  const int level = row_labelled(*b, "Compression");
  ASSERT_GE(level, 0);
  emit ui(*b)->choices_menu(level, 10, 10);
  ASSERT_TRUE(b->face->popup_menu_open());
  EXPECT_EQ(popup_labels(*b), (std::vector<std::string>{"None (fastest)", "Fast", "Normal", "Smallest"}));
  emit b->face->popup_choose(3);
  ASSERT_TRUE(wait_for([&] { return ui(*b)->saved_flag(); }));
  emit ui(*b)->save(2);
  EXPECT_EQ(stored("bar.tabs"), "false");
  EXPECT_EQ(stored("zip.level"), "3");
  EXPECT_FALSE(b->globals->main_state()->tab_bar_shown());
}

TEST_F(PrefsWindow, ARefusedWriteStoresNoneOfTheEditsAndOkKeepsTheDialog) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(store::lock_store(store::ui_store())
                  ->exec("CREATE TRIGGER refuse_zip BEFORE INSERT ON settings WHEN NEW.key = 'zip.level' "
                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
  run_command(*w, cmd::kPrefs);
  emit ui(*w)->refresh(13);
  emit ui(*w)->toggle(row_labelled(*w, "Show the tab bar"), false);
  emit ui(*w)->refresh(8);
  emit ui(*w)->choices_menu(row_labelled(*w, "Compression"), 10, 10);
  emit w->face->popup_choose(0);
  ASSERT_TRUE(wait_for([&] { return pref_rows_of(*w)[1].value_text == "None (fastest)"; }));
  emit ui(*w)->save(1);
  EXPECT_TRUE(ui(*w)->shown_flag());
  EXPECT_TRUE(ui(*w)->saved_flag());
  EXPECT_EQ(ui(*w)->message().toStdString(), "Couldn't save your preferences: the disk is full")
      << ui(*w)->message().toStdString();
  EXPECT_EQ(stored("bar.tabs"), std::nullopt);
  EXPECT_EQ(stored("zip.level"), std::nullopt);
  EXPECT_TRUE(w->globals->main_state()->tab_bar_shown());
}

TEST_F(PrefsWindow, TheThemePreviewReachesEveryWindowAndCancelPutsItBack) {
  WindowRef a = open(dir_.win());
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(a && b);
  run_command(*a, cmd::kPrefs);
  emit ui(*a)->refresh(4);
  emit ui(*a)->choices_menu(0, 10, 10);
  emit a->face->popup_choose(2);
  ASSERT_TRUE(wait_for([&] { return b->face->theme_mode() == 2; }));
  EXPECT_TRUE(a->globals->theme()->dark());
  EXPECT_TRUE(b->globals->theme()->dark());
  emit ui(*a)->save(0);
  EXPECT_EQ(a->face->theme_mode(), 0);
  EXPECT_EQ(b->face->theme_mode(), 0);
  EXPECT_EQ(stored("theme.mode"), std::nullopt);

  // OK keeps it; the window holding a preview that closes gives the stored mode back.
  run_command(*a, cmd::kPrefs);
  emit ui(*a)->refresh(4);
  emit ui(*a)->choices_menu(0, 10, 10);
  emit a->face->popup_choose(2);
  ASSERT_TRUE(wait_for([&] { return b->face->theme_mode() == 2; }));
  emit ui(*a)->save(1);
  EXPECT_EQ(stored("theme.mode"), "2");
  EXPECT_EQ(b->face->theme_mode(), 2);

  run_command(*a, cmd::kPrefs);
  emit ui(*a)->refresh(4);
  emit ui(*a)->choices_menu(0, 10, 10);
  emit a->face->popup_choose(1);
  ASSERT_TRUE(wait_for([&] { return b->face->theme_mode() == 1; }));
  a->view->close();
  ASSERT_TRUE(wait_for([&] { return all_windows().size() == 1; }));
  EXPECT_EQ(b->face->theme_mode(), 2);
}

TEST_F(PrefsWindow, ResetsStageDefaultsWithTheirMessages) {
  ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), "theme.mode", 2));
  ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), "jobs.bar", false));
  ASSERT_TRUE(store::store_set_setting_value(store::ui_store(), "bar.tabs", false));
  reload_preferences();
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kPrefs);
  emit ui(*w)->refresh(3);
  emit ui(*w)->search_changed("servers");  // a search doesn't narrow the reset
  emit ui(*w)->reset_page();
  EXPECT_EQ(ui(*w)->message().toStdString(), "Appearance is back to how it came. Apply or OK keeps it.");
  EXPECT_EQ(w->face->theme_mode(), 0);
  EXPECT_TRUE(ui(*w)->saved_flag());
  emit ui(*w)->search_changed("");
  const auto rows = pref_rows_of(*w);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].edited);   // theme.mode back to its default, not yet stored
  EXPECT_FALSE(rows[0].not_default);
  EXPECT_TRUE(rows[1].ticked);   // jobs.bar
  emit ui(*w)->refresh(13);
  EXPECT_FALSE(pref_rows_of(*w)[1].ticked);  // Bars kept its stored value
  emit ui(*w)->reset_one(1);
  EXPECT_EQ(ui(*w)->message().toStdString(), "Show the tab bar is back to how it came. Apply or OK keeps it.");
  EXPECT_TRUE(pref_rows_of(*w)[1].ticked);
  emit ui(*w)->reset_all();
  EXPECT_EQ(ui(*w)->message().toStdString(), "Every option is back to how it came. Apply or OK keeps it.");
  emit ui(*w)->save(0);
  EXPECT_EQ(stored("theme.mode"), "2");
  EXPECT_EQ(stored("jobs.bar"), "false");
  EXPECT_EQ(w->face->theme_mode(), 2);
}

TEST_F(PrefsWindow, APaletteFindsRunsAndListsAFavoriteOnce) {
  const std::string fav = dir_.win();
  ASSERT_TRUE(store::store_add_favorite(store::ui_store(), std::nullopt, "Work", fav));
  ASSERT_TRUE(store::store_record_folder_visit(store::ui_store(), core::path_key(fav), fav));
  WindowRef w = open(dir_.win(), dir_.win());
  ASSERT_TRUE(w);
  w->vertical = true;
  const auto candidates = palette_candidates(*w);
  size_t favorites = 0, folders = 0;
  bool top = false;
  for (const PaletteCandidate& c : candidates) {
    EXPECT_NE(c.id, "palette");
    if (c.id == fav && c.kind == "Favorite") ++favorites;
    if (c.id == fav && c.kind == "Folder") ++folders;
    if (c.target == PaletteTarget::Tab && c.detail.starts_with("Top display \u00B7 ")) top = true;
  }
  EXPECT_EQ(favorites, 1u);
  EXPECT_EQ(folders, 0u);
  EXPECT_TRUE(top);

  run_command(*w, cmd::kPalette);
  ASSERT_TRUE(palette(*w)->open());
  EXPECT_EQ(palette(*w)->message().toStdString(),
            "Commands, settings, folders and open tabs. Up and Down move, Enter runs it, Esc closes.");
  emit palette(*w)->query_changed("new");
  const auto titles = palette_titles(*w);
  ASSERT_GE(titles.size(), 3u);
  // The three titles that begin with it come first, in the table's order.
  EXPECT_EQ((std::set<std::string>(titles.begin(), titles.begin() + 3)),
            (std::set<std::string>{"New folder", "New tab", "New window"}));
  emit palette(*w)->query_changed("new fo");
  EXPECT_EQ(palette_titles(*w).front(), "New folder");
  emit palette(*w)->query_changed("  qqq ");
  EXPECT_EQ(palette(*w)->message().toStdString(), "Nothing matches \u201Cqqq\u201D.");
  emit palette(*w)->run(0);  // no rows: nothing, the palette stays
  EXPECT_TRUE(palette(*w)->open());

  // A setting opens Preferences on its page with its label as the search.
  emit palette(*w)->query_changed("show the tab bar");
  const int setting = palette_row(*w, "Show the tab bar");
  ASSERT_GE(setting, 0);
  EXPECT_EQ(rows_of<ui::PaletteRow>(palette(*w)->rows())[size_t(setting)].detail.toStdString(),
            "Preferences \u203A Navigation \u203A Bars");
  emit palette(*w)->run(setting);
  EXPECT_FALSE(palette(*w)->open());
  ASSERT_TRUE(ui(*w)->shown_flag());
  EXPECT_EQ(ui(*w)->section(), 13);
  EXPECT_EQ(ui(*w)->detail().toStdString(), "Show the tab bar");
  emit ui(*w)->save(0);

  // A command runs; a tab closed while the palette is open runs nothing.
  const size_t before = all_windows().size();
  run_command(*w, cmd::kPalette);
  emit palette(*w)->query_changed("new window");
  emit palette(*w)->run(0);
  EXPECT_EQ(all_windows().size(), before + 1);
  EXPECT_FALSE(palette(*w)->open());
}

// A command runs at the top middle of the window, where a menu it opens
// shows; a tab is run by its identity, so one closed meanwhile runs nothing.
TEST_F(PrefsWindow, APaletteCommandRunsAtTheTopMiddleAndAClosedTabRunsNothing) {
  dir_.mkdir("sub");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  w->view->resize(1360, 840);
  ASSERT_TRUE(wait_for([&] { return w->view->width() == 1360; }));
  double x = -1, y = -1;
  add_command(*w, cmd::kRefresh, [&](WindowState&, const CommandCall& call) {
    x = call.x;
    y = call.y;
  });
  run_command(*w, cmd::kPalette);
  emit palette(*w)->query_changed("refresh");
  ASSERT_EQ(palette_titles(*w).front(), "Refresh");
  emit palette(*w)->run(0);
  EXPECT_EQ(x, 560);
  EXPECT_EQ(y, 96);

  const std::string first = display_active_tab(*w, 0)->location.text();
  open_tab_at(*w, 0, dir_.win_path("sub"), false);
  ASSERT_EQ(w->displays[0].tabs.size(), 2u);
  run_command(*w, cmd::kPalette);
  emit palette(*w)->query_changed("sub");
  const int tab = palette_row(*w, "sub");
  ASSERT_GE(tab, 0);
  EXPECT_EQ(rows_of<ui::PaletteRow>(palette(*w)->rows())[size_t(tab)].kind.toStdString(), "Tab");
  close_tab(*w, 0, 1);
  emit palette(*w)->run(tab);
  EXPECT_FALSE(palette(*w)->open());
  EXPECT_EQ(w->displays[0].active, 0u);
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), first);
}

}  // namespace
}  // namespace orv::app
