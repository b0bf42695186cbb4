// Window styles and layouts in real offscreen windows over a store of their
// own: every built-in style applied to every window state, finding a style
// by name, saving styles and layouts under the naming rule, the menus' rows,
// opening a layout beside or in place of the windows open, and store writes
// that fail.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/display/display_format.h"
#include "app/pipe_commands.h"
#include "app/styles/layouts.h"
#include "app/styles/window_styles.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_commands.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using core::ViewMode;

// Each test runs real windows over an in-memory store of its own and a temporary directory holding
// the folders a and b. The helpers act as a user would: a command opens a menu, choose picks a row
// by its label, and answer fills in the prompt that follows. Results are then read back from the
// window, its face and the store. The order matters, since choose reads the labels of the popup as
// it stands, so the menu has to be opened again after each choice that closes it.
class Styles : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    // Comes after the store is swapped, so that the toolbars read next come from this test's empty
    // store and not from the one before.
    forget_customize_config();
    for (const char* f : {"a", "b"}) dir_.mkdir(f);
  }
  // The base fixture finishes first; forgetting the configuration after it keeps toolbars changed
  // here, as by a style's toolbar list, out of the next test.
  void TearDown() override {
    WindowTest::TearDown();
    forget_customize_config();
  }
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }
  // The text has to be in place before the prompt is accepted. Passing false to prompt_done
  // cancels instead. Callers check prompt_open afterwards: still open means the answer was refused
  // or could not be saved.
  static void answer(WindowState& w, const std::string& text) {
    ui::MainState* m = w.globals->main_state();
    m->set_prompt_text(QString::fromStdString(text));
    m->prompt_done(true);
  }
  static bool preview(WindowState& w) { return w.globals->preview_state()->shown(); }
  // One view mode per display, in display order, taken from its active tab only; tabs in the
  // background are not looked at.
  static std::vector<ViewMode> views(WindowState& w) {
    std::vector<ViewMode> out;
    for (size_t d = 0; d < w.displays.size(); ++d) out.push_back(display_active_tab(w, d)->format.view);
    return out;
  }
  // First column of each row. A query that fails gives an empty list, so a comparison with
  // expected rows fails instead of the test crashing. The lock is declared first and so is
  // released last, after the statement is gone.
  static std::vector<std::string> texts(const std::string& sql) {
    auto lock = store::lock_store(store::ui_store());
    auto st = lock->prepare(sql);
    if (!st) return {};
    auto rows = st->all([](store::Row& r) { return r.text(0); });
    return rows ? *rows : std::vector<std::string>{};
  }
  // A failed assertion here leaves only this helper: the test is marked as failed but goes on with
  // its next line.
  static void exec(const std::string& sql) { ASSERT_TRUE(store::lock_store(store::ui_store())->exec(sql)) << sql; }
  // Writes of that settings key fail from now on, as on a full disk.
  static void refuse_writes(const std::string& key) {
    // Two triggers, because a key's first write inserts a row and a later one may update it. The
    // name ends in a number made from the key, which lets one test refuse several keys without the
    // trigger names clashing. RAISE(ABORT) undoes the statement and hands its text on as the
    // error, which is what the tests look for in prompts and notices.
    for (const char* when : {"INSERT", "UPDATE"})
      exec(std::string("CREATE TRIGGER refuse_") + when + "_" + std::to_string(std::hash<std::string>{}(key) % 100000) +
           " BEFORE " + when + " ON settings WHEN NEW.key = '" + key +
           "' BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
  }
  static std::vector<std::string> style_names() {
    std::vector<std::string> out;
    for (const records::Style& s : stored_styles()) out.push_back(s.name);
    return out;
  }
  static std::vector<std::string> layout_names() {
    std::vector<std::string> out;
    for (const records::Layout& l : stored_layouts()) out.push_back(l.name);
    return out;
  }
  // Separators count as rows too, so the index can go straight to popup_choose. With a label that
  // occurs twice the first row is taken; -1 means there is none.
  static int row_of(WindowState& w, const std::string& label) {
    const auto labels = popup_labels(w);
    auto it = std::find(labels.begin(), labels.end(), label);
    return it == labels.end() ? -1 : int(it - labels.begin());
  }
  // A missing label fails the test and sends nothing. The row is found by its label, so tests need
  // not change when rows are added above it.
  static void choose(WindowState& w, const std::string& label) {
    const int row = row_of(w, label);
    ASSERT_GE(row, 0) << label;
    emit w.face->popup_choose(row);
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(Styles, EveryBuiltInStyleFromEveryWindowState) {
  struct From {
    const char* what;
    bool dual, vertical, tree, preview;
    ViewMode view;
  } froms[] = {
      {"one display, no tree", false, false, false, false, ViewMode::List},
      {"two side by side with the tree", true, false, true, false, ViewMode::LargeIcons},
      {"two stacked with the preview", true, true, false, true, ViewMode::Details},
  };
  for (const From& from : froms) {
    for (const records::Style& style : builtin_styles()) {
      SCOPED_TRACE(std::string(from.what) + " -> " + style.name);
      WindowRef w = open(p("a"), from.dual ? std::optional(p("b")) : std::nullopt, false);
      ASSERT_TRUE(w);
      // These commands toggle, so each runs only where the window differs from the wanted start;
      // run without the check, they would turn a state that is already right into the wrong one.
      if (w->vertical != from.vertical) toggle_vertical(*w);
      if (w->tree_shown != from.tree) toggle_tree(*w);
      if (preview(*w) != from.preview) run_command(*w, cmd::kPreview);
      for (size_t d = 0; d < w->displays.size(); ++d) set_display_view_mode(*w, d, from.view);
      // The preview is switched through a command, so the start is confirmed before the style is
      // applied; otherwise a style without a preview could pass without having hidden anything.
      ASSERT_EQ(preview(*w), from.preview);
      apply_window_style(*w, style);
      EXPECT_EQ(w->displays.size(), style.dual ? 2u : 1u);
      EXPECT_EQ(w->vertical, style.vertical);
      // The window's record and its face each hold this value, so both are checked: a style that
      // changed only one would leave the screen and the state apart.
      EXPECT_EQ(w->face->vertical(), style.vertical);
      EXPECT_EQ(w->tree_shown, style.tree);
      EXPECT_EQ(w->face->tree_shown(), style.tree);
      EXPECT_EQ(preview(*w), style.preview);
      // A style without a view keeps the one from before, also in a display it adds: starting from
      // one display in List, such a style with two displays has to end with List in both.
      for (ViewMode v : views(*w)) EXPECT_EQ(v, style.view.value_or(from.view));
      w->view->close();
      // Lets the rest of the closing that waits for the event loop run before the next round opens
      // its window.
      QCoreApplication::processEvents();
    }
  }
}

// Spaces and tabs at the ends and letter case don't count, for built-in and stored styles alike,
// and the name comes back as it is stored: " WORK\t" finds "Work". The rest has to match in full,
// so "Twö" is not "Two", and an empty text finds nothing.
TEST_F(Styles, FindStyleByTheNamingRule) {
  records::Style work;
  work.name = "Work";
  work.dual = true;
  ASSERT_TRUE(set_setting_styles("styles", {work}));
  struct Case {
    const char* typed;
    const char* found;  // null: none
  } cases[] = {
      {"  two SIDE by side ", "Two side by side"},
      {"Two stacked, with the tree", "Two stacked, with the tree"},
      {"work", "Work"},
      {" WORK\t", "Work"},
      {"Twö side by side", nullptr},
      {"nope", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto s = find_style(c.typed);
    if (c.found) {
      ASSERT_TRUE(s) << c.typed;
      EXPECT_EQ(s->name, c.found);
    } else {
      EXPECT_FALSE(s) << c.typed;
    }
  }
}

// The rows share one store and build on each other. " work " comes after "Work" and replaces it,
// so two styles remain and not three, and the new spelling is taken without its spaces. Layouts
// differ here: a save over one keeps the old spelling.
TEST_F(Styles, SavingAStyleKeepsOneOfANameFirstWithTheShownToolbars) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  struct Case {
    const char* typed;
    const char* refusal;  // null: saved
  } cases[] = {
      {"", "Type a name for the style."},
      {"   ", "Type a name for the style."},
      {"two side by side", "A style that comes with Orvanel has that name."},
      {" JUST THE FILES ", "A style that comes with Orvanel has that name."},
      {"Work", nullptr},
      {"Other", nullptr},
      {" work ", nullptr},
  };
  for (const Case& c : cases) {
    run_command(*w, cmd::kStyles, 10, 10);
    choose(*w, "Save this window's style…");
    ASSERT_TRUE(m->prompt_open()) << c.typed;
    EXPECT_EQ(m->prompt_title().toStdString(), "Save this window's style");
    answer(*w, c.typed);
    if (c.refusal) {
      EXPECT_TRUE(m->prompt_open()) << c.typed;
      EXPECT_EQ(m->prompt_error().toStdString(), c.refusal) << c.typed;
      // A refused prompt stays open, so it is cancelled before the next round opens the menu
      // again.
      m->prompt_done(false);
    } else {
      EXPECT_FALSE(m->prompt_open()) << c.typed;
    }
  }
  EXPECT_EQ(style_names(), (std::vector<std::string>{"work", "Other"}));
  const records::Style saved = stored_styles()[0];
  EXPECT_FALSE(saved.dual);
  EXPECT_EQ(saved.view, display_active_tab(*w, 0)->format.view);
  // A saved style carries an explicit list of toolbars. That is not the same as having no list,
  // which leaves the toolbars alone when the style is applied.
  EXPECT_EQ(saved.toolbars, std::optional(std::vector<std::string>{"main"}));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Saved the style work");

  // The menu: the built-in styles, then the user's, and their delete rows.
  run_command(*w, cmd::kStyles, 10, 10);
  const auto labels = popup_labels(*w);
  // Guards the fixed indices below: the user's styles start at row 6, after the built-in ones.
  ASSERT_GE(labels.size(), 11u);
  EXPECT_EQ(labels[0], "One display and the tree");
  EXPECT_EQ(labels[6], "work");
  EXPECT_EQ(labels[7], "Other");
  // Choosing this row puts a second menu in the popup, with one row per stored style; row 1 there
  // is "Delete Other".
  choose(*w, "Delete one of yours…");
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Delete work", "Delete Other"}));
  emit w->face->popup_choose(1);
  EXPECT_EQ(style_names(), std::vector<std::string>{"work"});
}

// An empty list hides every toolbar, no list changes nothing, and a list shows just those it
// names. The style without a list is applied while all are hidden: had it fallen back to a
// default, "main" would show again.
TEST_F(Styles, AStylesToolbarListShowsExactlyThoseToolbars) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  auto shown = [] {
    std::vector<std::string> out;
    for (const records::Toolbar& t : customize_config().toolbars)
      if (t.shown) out.push_back(t.id);
    return out;
  };
  ASSERT_EQ(shown(), std::vector<std::string>{"main"});
  records::Style none;
  none.name = "Bare";
  none.toolbars = std::vector<std::string>{};
  apply_window_style(*w, none);
  EXPECT_TRUE(shown().empty());
  records::Style unchanged;
  unchanged.name = "Keeps";
  apply_window_style(*w, unchanged);
  EXPECT_TRUE(shown().empty());
  records::Style main;
  main.name = "Main";
  main.toolbars = std::vector<std::string>{"main"};
  apply_window_style(*w, main);
  EXPECT_EQ(shown(), std::vector<std::string>{"main"});
}

// When the store refuses the write, the prompt stays open with the store's own message after
// "Couldn't save it: ", and no style is left behind.
TEST_F(Styles, AFailedStyleWriteKeepsThePromptOpen) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  refuse_writes("styles");
  ui::MainState* m = w->globals->main_state();
  prompt_save_style(*w);
  answer(*w, "Work");
  EXPECT_TRUE(m->prompt_open());
  EXPECT_TRUE(m->prompt_error().startsWith("Couldn't save it: ")) << m->prompt_error().toStdString();
  EXPECT_TRUE(m->prompt_error().contains("the disk is full")) << m->prompt_error().toStdString();
  EXPECT_TRUE(style_names().empty());
}

// The third argument is the layout being renamed, which doesn't clash with itself. " hOME " typed
// while renaming Desk is trimmed, matches Home in another case and is refused, with the typed
// spelling in the message. Without a rename the same kind of match is allowed, since saving over a
// layout is.
TEST_F(Styles, LayoutNameRules) {
  std::vector<records::Layout> layouts{{"Desk", {}}, {"Home", {}}};
  struct Case {
    const char* typed;
    std::optional<std::string> renamed;
    const char* refusal;  // null: taken
  } cases[] = {
      {"", std::nullopt, "Type a name for the layout."},
      {" \t", std::string("Desk"), "Type a name for the layout."},
      {"desk", std::nullopt, nullptr},  // a save over it replaces its windows
      {"Office", std::nullopt, nullptr},
      {"DESK", std::string("Desk"), nullptr},  // its own name in other capitals
      {" hOME ", std::string("Desk"), "There's a layout called hOME already."},
      {"Home2", std::string("Desk"), nullptr},
  };
  for (const Case& c : cases) {
    const auto refused = refuse_layout_name(c.typed, layouts, c.renamed);
    if (c.refusal) {
      ASSERT_TRUE(refused) << c.typed;
      EXPECT_EQ(*refused, c.refusal);
    } else {
      EXPECT_FALSE(refused) << c.typed << ": " << refused.value_or("");
    }
  }
}

// One long sequence in which each step starts from the list the last one left: Desk; Desk, Home;
// Home, Zed, Desk; Home, ZED, Desk; and at last Home, Desk. A step moved or removed changes what
// the later ones expect.
TEST_F(Styles, LayoutsAreSavedRenamedMovedDeletedAndOpened) {
  WindowRef w = open(p("a"), p("b"), false);
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  run_command(*w, cmd::kLayouts, 10, 10);
  EXPECT_EQ(popup_labels(*w),
            (std::vector<std::string>{"No layouts saved yet", "-", "Save this window as a layout…",
                                      "Opening a layout closes the windows open now", "-",
                                      "Open with this window from now on"}));
  choose(*w, "Save this window as a layout…");
  EXPECT_EQ(m->prompt_label().toStdString(),
            "A name for the layout of this window: its displays, tabs and place on the screen.");
  answer(*w, " Desk ");
  EXPECT_FALSE(m->prompt_open());
  ASSERT_EQ(layout_names(), std::vector<std::string>{"Desk"});
  ASSERT_EQ(stored_layouts()[0].windows.size(), 1u);
  EXPECT_EQ(stored_layouts()[0].windows[0].displays.size(), 2u);

  // With two windows the menu offers all of them; a save under the name in
  // other capitals replaces the windows and keeps the name.
  WindowRef second = open(p("b"), std::nullopt, false);
  ASSERT_TRUE(second);
  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Save all the windows as a layout…");
  EXPECT_EQ(m->prompt_label().toStdString(), "A name for the layout of all the windows open now.");
  answer(*w, "DESK");
  ASSERT_EQ(layout_names(), std::vector<std::string>{"Desk"});
  EXPECT_EQ(stored_layouts()[0].windows.size(), 2u);
  second->view->close();
  QCoreApplication::processEvents();

  prompt_save_layout(*w, false);
  answer(*w, "Home");
  ASSERT_EQ(layout_names(), (std::vector<std::string>{"Desk", "Home"}));

  // The edit menus' rows carry names: a layout added from elsewhere between
  // the menu and the choice changes nothing of what a row acts on.
  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Move a layout to the top…");
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Move Desk to the top", "Move Home to the top"}));
  std::vector<records::Layout> changed = stored_layouts();
  changed.insert(changed.begin(), records::Layout{"Zed", {}});
  ASSERT_TRUE(set_setting_layouts("layouts", changed));
  // Row 1 was "Move Home to the top" when the menu opened. The list is now Zed, Desk, Home, so
  // going by index would move Desk; going by name gives Home, Zed, Desk.
  emit w->face->popup_choose(1);
  EXPECT_EQ(layout_names(), (std::vector<std::string>{"Home", "Zed", "Desk"}));

  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Rename a layout…");
  choose(*w, "Rename Zed");
  EXPECT_EQ(m->prompt_text().toStdString(), "Zed");
  answer(*w, "desk");
  EXPECT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_error().toStdString(), "There's a layout called desk already.");
  // The refused prompt is still open and takes a second answer. Zed may become ZED because the
  // only match is itself, and it keeps its place in the list.
  answer(*w, "ZED");
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(layout_names(), (std::vector<std::string>{"Home", "ZED", "Desk"}));

  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Delete a layout…");
  choose(*w, "Delete ZED");
  EXPECT_EQ(layout_names(), (std::vector<std::string>{"Home", "Desk"}));

  // Opened beside the windows open now, then in their place.
  const size_t before = all_windows().size();
  EXPECT_FALSE(open_layout_by_name(*w, "nothing"));
  ASSERT_TRUE(open_layout_by_name(*w, "  home "));
  EXPECT_EQ(all_windows().size(), before + 1);
  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Opening a layout closes the windows open now");
  EXPECT_EQ(get_setting_bool("layouts.replace"), std::optional(true));
  // Holding these references keeps the old windows' records readable after they close, so their
  // keys can be looked up below.
  const std::vector<WindowRef> open_now = all_windows();
  ASSERT_TRUE(open_layout_by_name(*w, "desk"));
  EXPECT_EQ(all_windows().size(), open_now.size() + 2);  // the old ones close once the loop runs
  EXPECT_TRUE(wait_for([&] { return all_windows().size() == 2; }));
  // The count alone can't tell old windows from new: Desk holds two windows, and two are left at
  // the end. The keys show that those left are the new ones.
  for (const WindowRef& old : open_now) EXPECT_EQ(window_by_key(old->window_key), nullptr);
}

// The row for going back is offered only while a default window is stored, so the menu is opened
// anew after each change to see it come and go.
TEST_F(Styles, TheDefaultWindowIsStoredAndForgotten) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  run_command(*w, cmd::kLayouts, 10, 10);
  EXPECT_EQ(row_of(*w, "Open as last closed again"), -1);
  choose(*w, "Open with this window from now on");
  const auto stored = get_setting_session("window.default");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->displays.size(), 1u);
  EXPECT_EQ(stored->displays[0].tabs[0].path, p("a"));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Orvanel opens with this window from now on");
  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Open as last closed again");
  EXPECT_FALSE(get_setting_session("window.default"));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Orvanel opens as it was last closed");
  run_command(*w, cmd::kLayouts, 10, 10);
  EXPECT_EQ(row_of(*w, "Open as last closed again"), -1);
}

TEST_F(Styles, FailedLayoutWritesAndAnUnreadableList) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Garbage in the list: the menu reads none, and a save keeps the old text aside.
  exec("INSERT INTO settings (key, value, created_at, updated_at) VALUES ('layouts', '\"garbage\"', 0, 0)");
  run_command(*w, cmd::kLayouts, 10, 10);
  EXPECT_EQ(popup_labels(*w)[0], "No layouts saved yet");
  prompt_save_layout(*w, false);
  answer(*w, "Desk");
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(layout_names(), std::vector<std::string>{"Desk"});
  EXPECT_EQ(texts("SELECT value FROM settings WHERE key LIKE 'layouts.unreadable.%'"),
            std::vector<std::string>{"\"garbage\""});

  // By now the layouts key has a row, while layouts.replace, refused further down, has not been
  // written in this test; the triggers for both kinds of write cover the two cases.
  refuse_writes("layouts");
  prompt_save_layout(*w, false);
  answer(*w, "Home");
  EXPECT_TRUE(m->prompt_open());
  EXPECT_TRUE(m->prompt_error().startsWith("Couldn't save it: ")) << m->prompt_error().toStdString();
  m->prompt_done(false);
  refuse_writes("layouts.replace");
  run_command(*w, cmd::kLayouts, 10, 10);
  choose(*w, "Opening a layout closes the windows open now");
  // Switching this setting opens no prompt that could show the failure, so it comes as an error
  // notice.
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
  EXPECT_TRUE(w->face->notice_title().contains("the disk is full")) << w->face->notice_title().toStdString();
  EXPECT_EQ(layout_names(), std::vector<std::string>{"Desk"});
}

// The requests run in order on one window, so the expected counts carry over: two displays after
// "two SIDE by side", one again after "Just the files". The words after the first are joined into
// the name. A refused request changes nothing. The layout opens beside the window, which makes
// two, as this store has no setting to replace the open ones.
TEST_F(Styles, ThePipesStyleAndLayoutRequests) {
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  ASSERT_TRUE(set_setting_layouts("layouts", {records::Layout{"Desk", {capture_session(*w)}}}));
  struct Case {
    std::vector<std::string> words;
    bool ok;
    std::string text;
    size_t displays, windows;
  } cases[] = {
      {{"style", "nope"}, false, "There's no style called nope", 1, 1},
      {{"style", "two", "SIDE", "by", "side"}, true, "", 2, 1},
      {{"style", "Just", "the", "files"}, true, "", 1, 1},
      {{"layout", "nothing"}, false, "There's no layout called nothing", 1, 1},
      {{"layout", "desk"}, true, "", 1, 2},
  };
  for (const Case& c : cases) {
    const Reply r = handle_pipe_command(c.words);
    EXPECT_EQ(r.ok, c.ok) << c.words[1];
    EXPECT_EQ(r.text, c.text) << c.words[1];
    EXPECT_EQ(w->displays.size(), c.displays) << c.words[1];
    EXPECT_EQ(all_windows().size(), c.windows) << c.words[1];
  }
}

}  // namespace
}  // namespace orv::app
