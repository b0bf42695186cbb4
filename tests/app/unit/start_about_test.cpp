// "Start here" and "About Orvanel" in a real window on the offscreen platform:
// which setup the page marks, what each answer does to the toolbars, the
// displays and `start.asked`, the page's card in narrow and low windows, and
// what the about box shows.
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include "app/about/about_box.h"
#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/version.h"
#include "app/start/start_page.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Returns a copy from the configuration in use, or nothing when no toolbar has the id "main". A
// copy taken before a save does not follow it, so the tests call this again after each answer.
std::optional<records::Toolbar> stored_main_toolbar() {
  for (const records::Toolbar& t : customize_config().toolbars)
    if (t.id == "main") return t;
  return std::nullopt;
}

TEST(StartChoice, TheToolbarAndTheDisplaysTellTheSetup) {
  // The order matters as well as the keys: "|" and "_" take a place in the list like the buttons
  // do, and the index 7 used below counts them.
  EXPECT_EQ(toolbar_keys(simple_main_toolbar()),
            (std::vector<std::string>{"folder.new", "rename", "|", "view", "filter", "find", "_", "palette"}));
  EXPECT_EQ(default_main_toolbar().items.size(), 23u);
  records::Toolbar more = simple_main_toolbar();
  more.items.emplace_back(records::Button{"tree", std::nullopt});
  records::Toolbar relabelled = simple_main_toolbar();
  // std::get throws unless the first item is a Button, so this relies on "folder.new" staying in
  // front.
  std::get<records::Button>(relabelled.items[0]).label = "My folder";  // the same key
  records::Toolbar with_menu = simple_main_toolbar();
  // Index 7 is "palette". The menu takes the same id, so the expected 0 shows that the kind of
  // item counts and not just its id.
  with_menu.items[7] = records::Menu{"palette", "", {}};
  struct Case {
    const char* what;
    std::optional<records::Toolbar> main;
    size_t displays;
    int choice;
  };
  // A setup is marked only when toolbar and display count agree: simple with 1 gives 1, full with
  // 2 gives 2. A mixed pair, such as simple with 2, gives 0, as do a changed and an absent
  // toolbar.
  const Case cases[] = {
      {"simple, one display", simple_main_toolbar(), 1, 1},
      {"simple, two displays", simple_main_toolbar(), 2, 0},
      {"full, two displays", default_main_toolbar(), 2, 2},
      {"full, one display", default_main_toolbar(), 1, 0},
      {"a button added", more, 1, 0},
      {"a relabelled button", relabelled, 1, 1},
      {"a menu in place of a button", with_menu, 1, 0},
      {"no main toolbar", std::nullopt, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(current_start_choice(c.main, c.displays), c.choice) << c.what;
}

// Each test starts with the question unanswered and the full main toolbar stored, then opens its
// own window, since the number of folders passed to open decides the number of displays.
class StartPageTest : public WindowTest {
 protected:
  void SetUp() override {
    (void)set_setting_text("start.asked", "");
    ::unsetenv("ORVANEL_SKIP_START");
    records::Config c;
    c.toolbars.push_back(default_main_toolbar());
    ASSERT_TRUE(save_customization(c));
  }
  // The customization is stored outside the window and would outlast this test, so it is emptied
  // once the base class has finished.
  void TearDown() override {
    WindowTest::TearDown();
    forget_customize_config();
    (void)set_setting_config("customize", records::Config{});
    forget_customize_config();
  }
  static ui::StartState* page(WindowState& w) { return w.globals->start_state(); }
  // As a member it lives until after TearDown, so the folder object outlasts the steps that end
  // the test.
  test::TempDir dir_;
};

TEST_F(StartPageTest, SimpleOrTwoFoldersSetTheToolbarAndTheDisplays) {
  // Two displays together with the full toolbar from SetUp make the page open on choice 2.
  WindowRef w = open(dir_.win(), dir_.win());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->displays.size(), 2u);
  maybe_show_start_page(*w, false);
  ASSERT_TRUE(page(*w)->open());
  EXPECT_EQ(page(*w)->choice(), 2);
  // The page exists, and the "Simple" card has the keyboard.
  QQuickItem* simple = nullptr;
  // The item may not exist yet when the state says open, so this polls. The focus is asked for
  // only after the item was found.
  ASSERT_TRUE(wait_for([&] { return (simple = find_item(*w, "simpleCard")) && simple->hasActiveFocus(); }));

  page(*w)->accept(1);
  EXPECT_FALSE(page(*w)->open());
  EXPECT_EQ(get_setting_bool("start.asked"), true);
  EXPECT_EQ(w->displays.size(), 1u);
  ASSERT_TRUE(stored_main_toolbar());
  EXPECT_EQ(toolbar_keys(*stored_main_toolbar()), toolbar_keys(simple_main_toolbar()));
  // The setting itself is read here, besides the configuration in use. SetUp stored a single
  // toolbar, so the main one is at index 0.
  EXPECT_EQ(toolbar_keys(get_setting_config("customize")->toolbars[0]), toolbar_keys(simple_main_toolbar()));

  // The command opens the page although "start.asked" is already true; that record holds back only
  // the question at start.
  run_command(*w, cmd::kWelcome);
  EXPECT_TRUE(page(*w)->open());
  EXPECT_EQ(page(*w)->choice(), 1);
  page(*w)->accept(2);
  EXPECT_EQ(w->displays.size(), 2u);
  EXPECT_EQ(toolbar_keys(*stored_main_toolbar()), toolbar_keys(default_main_toolbar()));

  // Close only records the question.
  (void)set_setting_text("start.asked", "");
  // With the record cleared just before, the true value read below can only come from accept(0).
  run_command(*w, cmd::kWelcome);
  page(*w)->accept(0);
  EXPECT_FALSE(page(*w)->open());
  EXPECT_EQ(get_setting_bool("start.asked"), true);
  EXPECT_EQ(w->displays.size(), 2u);
  EXPECT_EQ(toolbar_keys(*stored_main_toolbar()), toolbar_keys(default_main_toolbar()));

  // A button added to the main toolbar: neither setup is marked.
  records::Config c = stored_customization();
  // The full toolbar grows from 23 items to 24. There are still two displays, so the toolbar alone
  // turns choice 2 into 0.
  c.toolbars[0].items.emplace_back(records::Button{"tree", std::nullopt});
  ASSERT_TRUE(save_customization(c));
  run_command(*w, cmd::kWelcome);
  EXPECT_EQ(page(*w)->choice(), 0);
  page(*w)->accept(0);
}

TEST_F(StartPageTest, TheOtherToolbarsAndFieldsOfTheMainOneStay) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  records::Config c;
  records::Toolbar mine;
  mine.id = "mine";
  mine.name = "Mine";
  mine.shown = true;
  mine.items.emplace_back(records::Button{"refresh", std::nullopt});
  c.toolbars.push_back(mine);
  // This replaces the configuration from SetUp, so no toolbar with the id "main" is left.
  ASSERT_TRUE(save_customization(c));
  // No main toolbar: the chosen one comes first.
  run_command(*w, cmd::kWelcome);
  page(*w)->accept(1);
  auto stored = get_setting_config("customize");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->toolbars.size(), 2u);
  EXPECT_EQ(stored->toolbars[0].id, "main");
  // The whole record is compared, so a change to the name, the shown state or the items of "mine"
  // would fail here.
  EXPECT_EQ(stored->toolbars[1], mine);
  // A main toolbar renamed and hidden keeps its name and its state.
  stored->toolbars[0].name = "Mine too";
  stored->toolbars[0].shown = false;
  ASSERT_TRUE(save_customization(*stored));
  run_command(*w, cmd::kWelcome);
  page(*w)->accept(2);
  // The earlier value is a copy from before accept(2) and must be read again to see the new items.
  stored = get_setting_config("customize");
  EXPECT_EQ(stored->toolbars[0].name, "Mine too");
  EXPECT_FALSE(stored->toolbars[0].shown);
  EXPECT_EQ(toolbar_keys(stored->toolbars[0]), toolbar_keys(default_main_toolbar()));
  EXPECT_EQ(w->displays.size(), 2u);
}

// The steps build on each other through "start.asked": the first call records it, and that record
// is what keeps the second call from opening the page.
TEST_F(StartPageTest, OnlyANewDatabaseIsAsked) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // A last session: recorded, not asked.
  maybe_show_start_page(*w, true);
  EXPECT_FALSE(page(*w)->open());
  EXPECT_EQ(get_setting_bool("start.asked"), true);
  // Asked once: never again at start.
  maybe_show_start_page(*w, false);
  EXPECT_FALSE(page(*w)->open());
  // ORVANEL_SKIP_START, even empty: nothing, and nothing recorded.
  (void)set_setting_text("start.asked", "");
  ::setenv("ORVANEL_SKIP_START", "", 1);
  // Both kinds of start are tried with the record cleared, so only the variable can be what keeps
  // the page closed.
  maybe_show_start_page(*w, true);
  maybe_show_start_page(*w, false);
  EXPECT_FALSE(page(*w)->open());
  // Cleared text reads as no value at all, which differs from a stored false.
  EXPECT_FALSE(get_setting_bool("start.asked").has_value());
  ::unsetenv("ORVANEL_SKIP_START");
}

TEST_F(StartPageTest, TheCardKeepsOffTheWindowsEdges) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kWelcome);
  QQuickItem* card = nullptr;
  ASSERT_TRUE(wait_for([&] { return (card = find_item(*w, "startCard")) != nullptr; }));
  // The sizes are set on the card's parent, so the window itself need not be resized.
  QQuickItem* page_item = card->parentItem();
  QQuickItem* band = find_item(*w, "startBand");
  ASSERT_TRUE(band);
  struct Case {
    double width, height;
  };
  // 632 is the narrowest width that still gives the full 600, with x at 16; 500 gives 468, also at
  // 16, and 1360 gives 600 at 380. The low case must stay last, because the checks after the loop
  // read its geometry.
  for (const Case& c : {Case{1360, 840}, Case{500, 900}, Case{632, 900}, Case{900, 300}}) {
    page_item->setWidth(c.width);
    page_item->setHeight(c.height);
    // Lets queued layout work run before the geometry is read.
    QCoreApplication::processEvents();
    const double want_w = std::min(c.width - 32, 600.0);
    EXPECT_EQ(card->width(), want_w) << c.width;
    EXPECT_EQ(card->x(), (c.width - want_w) / 2) << c.width;
    EXPECT_GE(card->y(), 16) << c.height;
    EXPECT_LE(card->height(), c.height - 32) << c.height;
    // The band is whole at the card's bottom.
    EXPECT_EQ(band->height(), 64);
    // In the low case the card is 268 high, so the band has to start at 204.
    EXPECT_EQ(band->y() + band->height(), card->height()) << c.height;
  }
  // Too low for the card: H - 32 high at y 16.
  EXPECT_EQ(card->height(), 300 - 32);
  EXPECT_EQ(card->y(), 16);
  page(*w)->accept(0);
}

TEST_F(StartPageTest, TheAboutBoxTellsVersionYearAndSettings) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  CommandState s;
  command_state(*w, cmd::kAbout, s);
  EXPECT_TRUE(s.enabled);
  run_command(*w, cmd::kAbout);
  ui::AboutState* a = w->globals->about_state();
  ASSERT_TRUE(a->open());
  EXPECT_EQ(a->version_text().toStdString(),
            "Version " + std::string(program_version()) + " (build " + std::string(build_id()) + ")");
  EXPECT_EQ(a->year_text(), QString::number(QDate::currentDate().year()));
  EXPECT_EQ(a->settings_location().toStdString(), "memory, for this run only");
  // qVersion() names the Qt library loaded at run time, which can differ from the one compiled
  // against.
  EXPECT_EQ(a->toolkit_version(), QString::fromLatin1(qVersion()));
  QQuickItem* card = nullptr;
  ASSERT_TRUE(wait_for([&] { return (card = find_item(*w, "aboutCard")) != nullptr; }));
  EXPECT_EQ(card->width(), 460);
  // The update panel opened meanwhile lies above the box.
  run_command(*w, cmd::kUpdates);
  QQuickItem* panel = nullptr;
  ASSERT_TRUE(wait_for([&] { return (panel = find_item(*w, "updateCard")) != nullptr; }));
  EXPECT_EQ(panel->width(), 440);
  QQuickItem* about_host = find_item(*w, "aboutHost");
  QQuickItem* update_host = find_item(*w, "updateHost");
  ASSERT_TRUE(about_host && update_host);
  // In the dialogs' layer, the update panel's place comes after the box's.
  QQuickItem* layer = find_item(*w, "hostedDialogs");
  // The walk below compares parents with this pointer; were it null, the walk would stop at the
  // topmost item and then use the null layer.
  ASSERT_NE(layer, nullptr);
  // Climbs from the host to its ancestor directly under the layer, as only siblings have
  // comparable places. A host outside the layer ends as null and gives -1.
  auto place = [&](QQuickItem* host) {
    while (host && host->parentItem() != layer) host = host->parentItem();
    return layer->childItems().indexOf(host);
  };
  // Without this check, a box missing from the layer would pass the next line, since -1 is less
  // than any real place.
  EXPECT_GE(place(about_host), 0);
  EXPECT_LT(place(about_host), place(update_host));
  // Closing the upper panel must leave the box beneath it open.
  w->globals->update_state()->close();
  EXPECT_FALSE(w->globals->update_state()->open());
  EXPECT_TRUE(a->open());
  a->close();
  EXPECT_FALSE(a->open());
}

}  // namespace
}  // namespace orv::app
