// The Customize band: the edits of the customization as pure functions
// (drops, moves, the lists' rows), and the band in a real window on the
// offscreen platform over an in-memory store: what each edit stores, the
// prompts' refusals, the user-command editor, a store that refuses the
// write, and a customization naming a command this version doesn't know.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/notices.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/customize/customize.h"
#include "app/toolbar/toolbars.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "records/customize.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using records::Button;
using records::Item;
using records::Menu;
using records::Separator;
using records::Space;

// The label stays unset (nullopt), which is not the same as an empty one: the item menu's test
// below stores an empty label and compares it as a value of its own.
Item button(const std::string& id) { return Button{id, std::nullopt}; }

// Flattens a toolbar to one string per item so that whole orders compare in one line: a button
// gives its command id, a menu button "menu:" and its label, a separator "|" and a room "_". A
// menu's own commands are left out, so a drop into a menu doesn't show here and has to be checked
// on the Menu itself.
std::vector<std::string> names(const records::Toolbar& t) {
  std::vector<std::string> out;
  for (const Item& item : t.items) {
    if (const auto* b = std::get_if<Button>(&item))
      out.push_back(b->command);
    else if (const auto* m = std::get_if<Menu>(&item))
      out.push_back("menu:" + m->label);
    else
      out.push_back(std::holds_alternative<Separator>(item) ? "|" : "_");
  }
  return out;
}

// Two shown toolbars: "a" with six plain buttons, where a shift by one place is easy to read off,
// and "b" with a menu button in the middle that already holds "find", for drops into a menu and
// for the duplicate there.
records::Config two_bars() {
  records::Config c;
  c.toolbars.push_back({"a", "A", true, {button("a0"), button("a1"), button("a2"), button("a3"), button("a4"),
                                         button("a5")}});
  c.toolbars.push_back({"b", "B", true, {button("b0"), Menu{"M", "chevron-down", {"find"}}, button("b2")}});
  return c;
}

// Describes a drag of an item already on a toolbar. Besides the two indexes it takes copies of the
// toolbar's id and of the item, which let the drop notice that the indexes no longer point at what
// was picked up. `bar` and `position` must exist in `c`, since nothing checks them here.
DragSource from_bar(const records::Config& c, size_t bar, size_t position, bool editor = false) {
  DragSource s;
  s.toolbar = bar;
  s.position = position;
  s.toolbar_id = c.toolbars[bar].id;
  s.item = c.toolbars[bar].items[position];
  s.from_editor = editor;
  return s;
}

// A drag out of the list of commands: no toolbar, position or item is set, so a drop has nothing
// to take away and can only add.
DragSource command(const std::string& id) {
  DragSource s;
  s.command = id;
  return s;
}

// Each case drops one source on a fresh pair of toolbars and compares both of them in full, so an
// item lost or doubled on the toolbar that wasn't the target is caught too. The place reads as
// toolbar, slot, and whether the drop goes into the menu button at that slot. No slot means the
// end, and no toolbar means the drop fell outside them.
TEST(CustomizeEdits, Drops) {
  struct Case {
    const char* what;
    std::function<DragSource(const records::Config&)> source;
    DropPlace place;
    bool ctrl;
    bool changed;
    std::vector<std::string> a, b;
  };
  const std::vector<std::string> a = {"a0", "a1", "a2", "a3", "a4", "a5"};
  const std::vector<std::string> b = {"b0", "menu:M", "b2"};
  // Slots are counted before the dragged item is taken out. Moving a2 from 2 to slot 5 first
  // leaves a0 a1 a3 a4 a5, where the old slot 5 is now 4, so a2 lands between a4 and a5. With Ctrl
  // nothing is taken out and the copy goes in at 5 itself. Moving to an earlier slot, 4 to 1,
  // needs no such correction.
  const std::vector<Case> cases = {
      {"third item onto slot 5: position 4", [](auto& c) { return from_bar(c, 0, 2); }, {0, 5, false}, false, true,
       {"a0", "a1", "a3", "a4", "a2", "a5"}, b},
      {"with Ctrl a copy at 5", [](auto& c) { return from_bar(c, 0, 2); }, {0, 5, false}, true, true,
       {"a0", "a1", "a2", "a3", "a4", "a2", "a5"}, b},
      {"later item earlier", [](auto& c) { return from_bar(c, 0, 4); }, {0, 1, false}, false, true,
       {"a0", "a4", "a1", "a2", "a3", "a5"}, b},
      {"onto its own gap", [](auto& c) { return from_bar(c, 0, 2); }, {0, 3, false}, false, false, a, b},
      {"to the end", [](auto& c) { return from_bar(c, 0, 0); }, {0, std::nullopt, false}, false, true,
       {"a1", "a2", "a3", "a4", "a5", "a0"}, b},
      {"onto another toolbar", [](auto& c) { return from_bar(c, 0, 1); }, {1, 0, false}, false, true,
       {"a0", "a2", "a3", "a4", "a5"}, {"a1", "b0", "menu:M", "b2"}},
      {"into a menu button", [](auto& c) { return from_bar(c, 0, 1); }, {1, 1, true}, false, true,
       {"a0", "a2", "a3", "a4", "a5"}, b},
      {"a menu already holding it", [](auto&) { return command("find"); }, {1, 1, true}, false, false, a, b},
      {"a command into a menu", [](auto&) { return command("copy"); }, {1, 1, true}, false, true, a, b},
      {"a command before a slot", [](auto&) { return command("copy"); }, {1, 2, false}, false, true, a,
       {"b0", "menu:M", "copy", "b2"}},
      {"off the toolbars: removed", [](auto& c) { return from_bar(c, 1, 0); }, {}, false, true, a,
       {"menu:M", "b2"}},
      {"off the toolbars with Ctrl: kept", [](auto& c) { return from_bar(c, 1, 0); }, {}, true, false, a, b},
      {"from the editor's list off the toolbars: kept", [](auto& c) { return from_bar(c, 1, 0, true); }, {}, false,
       false, a, b},
      {"a command off the toolbars", [](auto&) { return command("copy"); }, {}, false, false, a, b},
      {"a menu button is no command of a menu", [](auto& c) { return from_bar(c, 1, 1); }, {1, 1, true}, false, false,
       a, b},
  };
  for (const Case& k : cases) {
    records::Config c = two_bars();
    // Taken before the drop, because the drop edits the same configuration that the source's
    // indexes refer to.
    const DragSource source = k.source(c);
    // The return value has to agree with the contents: a drop that leaves everything as it was,
    // such as item 2 dropped on slot 3, the gap right after it, reports false.
    EXPECT_EQ(drop_on_toolbar(c, source, k.place, k.ctrl), k.changed) << k.what;
    EXPECT_EQ(names(c.toolbars[0]), k.a) << k.what;
    EXPECT_EQ(names(c.toolbars[1]), k.b) << k.what;
  }
  // The menu's commands after the drops into it.
  records::Config c = two_bars();
  ASSERT_TRUE(drop_on_toolbar(c, command("copy"), {1, 1, true}, false));
  // The same command a second time is refused, so a menu holds it once and the list below ends at
  // two entries.
  EXPECT_FALSE(drop_on_toolbar(c, command("copy"), {1, 1, true}, false));
  EXPECT_EQ(std::get<Menu>(c.toolbars[1].items[1]).commands, (std::vector<std::string>{"find", "copy"}));
}

// Item lists are compared by value, with kind and order both counting. A room and a separator are
// different items even though neither carries any data.
TEST(CustomizeEdits, OnlyTheSameItemsMakeTheDefaultToolbar) {
  const auto base = default_main_toolbar().items;
  // Applies an edit to a copy, so `base` stays as the reference for every case.
  auto with = [&](auto change) {
    auto items = base;
    change(items);
    return items;
  };
  struct Case {
    const char* what;
    std::vector<Item> items;
    bool is_default;
  } cases[] = {
      {"as it comes", base, true},
      {"one room more", with([](auto& v) { v.push_back(Space{}); }), false},
      {"one room less", with([](auto& v) { std::erase_if(v, [](const Item& i) { return std::holds_alternative<Space>(i); }); }),
       false},
      {"a separator for a room",
       with([](auto& v) { std::replace(v.begin(), v.end(), Item{Space{}}, Item{Separator{}}); }), false},
      {"a button moved", with([](auto& v) { std::swap(v[0], v[1]); }), false},
  };
  // The cases rest on the default toolbar's contents: it must hold at least one room, or taking
  // the rooms out and replacing them would change nothing, and its first two items must differ, or
  // swapping them would give the default again.
  for (const Case& c : cases) EXPECT_EQ(c.items == base, c.is_default) << c.what;
}

// The drag is picked up once, from item a2, and the configuration then changes under it in four
// ways. The drop must return false and leave the edited configuration equal to what it was just
// before.
TEST(CustomizeEdits, ADropFromAChangedSourceChangesNothing) {
  records::Config c = two_bars();
  const DragSource source = from_bar(c, 0, 2);
  struct Change {
    const char* what;
    std::function<void(records::Config&)> edit;
  };
  // Each edit defeats a different check. With "a" deleted, index 0 is toolbar "b" and its position
  // 2 still exists, so a range check alone would pass and take b2. With only the id changed, the
  // item still matches. With the first item erased, position 2 holds a3 instead of a2. With the
  // items cleared, the position is out of range.
  const std::vector<Change> changes = {
      {"its toolbar deleted", [](records::Config& x) { x.toolbars.erase(x.toolbars.begin()); }},
      {"another toolbar in its place", [](records::Config& x) { x.toolbars[0].id = "other"; }},
      {"another item in its place", [](records::Config& x) { x.toolbars[0].items.erase(x.toolbars[0].items.begin()); }},
      {"its toolbar emptied", [](records::Config& x) { x.toolbars[0].items.clear(); }},
  };
  for (const Change& change : changes) {
    // Every change starts from the same untouched `c`, so the source matches until that one edit
    // is made.
    records::Config edited = c;
    change.edit(edited);
    const records::Config before = edited;
    EXPECT_FALSE(drop_on_toolbar(edited, source, {1, 0, false}, false)) << change.what;
    EXPECT_EQ(edited, before) << change.what;
  }
}

// A move returns the item's new position for the selection to follow. At either end it returns the
// position unchanged, while a position outside the toolbar, -1 or 3 of three items, gives -1 and
// changes nothing.
TEST(CustomizeEdits, MovesAndInsertsAtBothEnds) {
  struct Case {
    int position, step, expected;
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {0, -1, 0, {"x", "y", "z"}}, {0, 1, 1, {"y", "x", "z"}}, {2, 1, 2, {"x", "y", "z"}},
      {2, -1, 1, {"x", "z", "y"}}, {-1, 1, -1, {"x", "y", "z"}}, {3, -1, -1, {"x", "y", "z"}},
  };
  for (const Case& k : cases) {
    records::Toolbar t{"t", "T", true, {button("x"), button("y"), button("z")}};
    EXPECT_EQ(move_toolbar_item(t, k.position, k.step), k.expected) << k.position << " " << k.step;
    EXPECT_EQ(names(t), k.after) << k.position << " " << k.step;
  }
  records::Toolbar t{"t", "T", true, {button("x")}};
  // An insert goes after the given position and returns where the new item landed. With -1,
  // nothing chosen, it goes to the end, so on a toolbar holding only "x" the result is 1.
  EXPECT_EQ(insert_toolbar_item(t, -1, Separator{}), 1u);
  EXPECT_EQ(insert_toolbar_item(t, 1, Separator{}), 2u);  // the selection follows: a second one after it
  EXPECT_EQ(insert_toolbar_item(t, 0, Space{}), 1u);
  // A position past the end is taken as the end. By then the toolbar holds x, a room and two
  // separators, so "y" lands at 4.
  EXPECT_EQ(insert_toolbar_item(t, 40, button("y")), 4u);
  EXPECT_EQ(names(t), (std::vector<std::string>{"x", "_", "|", "|", "y"}));
}

// PATH holds only `folder` while it lives.
class OnlyOnPath {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // not outlive a change of the variable. The null check is needed since a std::string can't be
  // built from a null pointer.
  explicit OnlyOnPath(const std::string& folder) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    ::setenv("PATH", folder.c_str(), 1);
  }
  // The environment belongs to the whole process, so the old value has to come back before any
  // other test runs. A destructor does this also when an ASSERT leaves the test early.
  ~OnlyOnPath() { ::setenv("PATH", saved_.c_str(), 1); }

 private:
  std::string saved_;
};

// The PowerShell rows are offered where pwsh is installed, and left out of
// every list of commands where it isn't; the terminal rows are always there.
TEST(CustomizeEdits, PowerShellRowsOnlyWithPowerShell) {
  const records::Config c;
  std::vector<std::string> ids;
  // One folder gets an executable file named "pwsh" and the other stays empty. The file is never
  // run; the mode 0755 set below is what makes it count as a program on the path.
  test::TempDir with, without;
  ::chmod(with.write("pwsh", "#!/bin/sh\n").c_str(), 0755);
  // Both answers are wanted within one process, first with pwsh and then without it, so an answer
  // remembered from the first round would fail the second.
  for (bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "pwsh installed" : "no pwsh");
    OnlyOnPath path(installed ? with.host() : without.host());
    EXPECT_EQ(command_offered(cmd::kTerminalPs), installed);
    EXPECT_EQ(command_offered(cmd::kTerminalPsAdmin), installed);
    EXPECT_TRUE(command_offered(cmd::kTerminalCmd));
    EXPECT_TRUE(command_offered(cmd::kTerminalCmdAdmin));
    // The commands list and the hotkey list are built by separate functions, and both have to
    // leave the rows out. `ids` is a scratch output here and isn't read.
    for (const auto& rows : {command_list_rows(c, "", ids), hotkey_rows(c, "", ids)}) {
      std::vector<std::string> labels;
      for (const auto& r : rows) labels.push_back(r.label);
      EXPECT_EQ(std::ranges::count(labels, "PowerShell here"), installed ? 1 : 0);
      EXPECT_EQ(std::ranges::count(labels, "Terminal here"), 1);
    }
    // Found by "terminal", both of them.
    EXPECT_EQ(command_list_rows(c, "terminal", ids).size(), 2u);
  }
}

TEST(CustomizeEdits, ListRows) {
  test::TempDir bin;
  ::chmod(bin.write("pwsh", "#!/bin/sh\n").c_str(), 0755);
  // With pwsh on the path no row is held back, and the count against the whole of COMMANDS further
  // down depends on that.
  OnlyOnPath path(bin.host());
  records::Config c;
  // The icon name, the program path and the kind of action are chosen for the row checks at the
  // end: a known icon with a Windows path to a program, then an unknown icon with a built-in
  // command.
  c.commands.push_back({"u1", "My Copy tool", "bulb", "", records::Run{"C:\\usr\\bin\\gimp", "{files}"}});
  c.commands.push_back({"u2", "Other", "nosuch", "", records::Builtin{"refresh"}});
  std::vector<std::string> ids;
  // The search ignores case: "COPY" finds "Copy special" and "My Copy tool". The user's own
  // commands come after the built-in ones.
  const auto rows = command_list_rows(c, "COPY", ids);
  std::vector<std::string> labels;
  for (const auto& r : rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Copy special", "Copy to the other display", "Copy", "My Copy tool"}));
  // `ids` is filled in step with the rows, one id for each, which is how a chosen row is turned
  // back into a command. A user command's id carries the prefix "user:".
  EXPECT_EQ(ids.back(), "user:u1");
  EXPECT_EQ(rows.back().detail, "yours");
  // An empty search keeps everything: the whole command table and the two user commands.
  EXPECT_EQ(command_list_rows(c, "", ids).size(), COMMANDS.size() + 2);

  struct Case {
    Item item;
    ListRow row;
  };
  // The row's third value tells the kinds apart: 0 for a button, 1 for a menu button, 2 for a
  // separator, 3 for a room. An icon name that isn't known gives 17, for a menu button as for a
  // user command. A button whose command isn't known still gets a row, labelled with its id, so
  // that it can be seen and removed.
  const std::vector<Case> cases = {
      {Separator{}, {"Separator", "", 2, 0}},
      {Space{}, {"Room", "", 3, 0}},
      {Menu{"Tools", "chevron-down", {"find", "copy"}}, {"Menu: Tools", "2 commands", 1, 6}},
      {Menu{"One", "nosuch", {"find"}}, {"Menu: One", "1 command", 1, 17}},
      {Button{"user:u1", std::string("Go")}, {"My Copy tool", "shows “Go”", 0, 37}},
      {button("later.command"), {"later.command", "", 0, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(toolbar_item_row(c, k.item), k.row) << k.row.label;
  EXPECT_EQ(user_command_row(c, c.commands[0]), (ListRow{"My Copy tool", "gimp", 0, 37}));
  EXPECT_EQ(user_command_row(c, c.commands[1]), (ListRow{"Other", "Refresh", 0, 17}));
}

// Two user commands are used in the same places, and only one is deleted, so each place is checked
// both for losing "abc" and for keeping "keep".
TEST(CustomizeEdits, DeletingAUserCommandTakesEverythingNamingIt) {
  records::Config c;
  c.commands = {{"abc", "A", "more", "", records::Builtin{"refresh"}},
                {"keep", "K", "more", "", records::Builtin{"refresh"}}};
  c.toolbars.push_back(
      {"t", "T", true, {button("user:abc"), Menu{"M", "more", {"user:abc", "find", "user:keep"}}, button("user:keep")}});
  c.hotkeys = {{"Ctrl+K", "user:abc", records::HotkeyScope::Global}, {"Ctrl+J", "user:keep", {}}};
  c.type_menus = {{".txt", "A it", "user:abc"}, {".txt", "K it", "user:keep"}};
  // The function takes the bare id, while the toolbars, hotkeys and type menus name the command as
  // "user:abc". Matching the bare id against them would leave every reference behind.
  drop_user_command(c, "abc");
  ASSERT_EQ(c.commands.size(), 1u);
  EXPECT_EQ(c.commands[0].id, "keep");
  // The menu button stays although one of its commands went; only the entry inside it is dropped.
  EXPECT_EQ(names(c.toolbars[0]), (std::vector<std::string>{"menu:M", "user:keep"}));
  EXPECT_EQ(std::get<Menu>(c.toolbars[0].items[0]).commands, (std::vector<std::string>{"find", "user:keep"}));
  ASSERT_EQ(c.hotkeys.size(), 1u);
  EXPECT_EQ(c.hotkeys[0].command, "user:keep");
  ASSERT_EQ(c.type_menus.size(), 1u);
  EXPECT_EQ(c.type_menus[0].label, "K it");
}

TEST(CustomizeEdits, StylesAndShownToolbars) {
  std::vector<records::Style> styles(3);
  styles[0].name = "Work";
  styles[1].name = "work";
  styles[2].name = "Home";
  auto left = [&] {
    std::vector<std::string> out;
    for (const auto& s : styles) out.push_back(s.name);
    return out;
  };
  // Names are matched with their case, so "work" goes and "Work" stays.
  remove_style_by_name(styles, "work");
  EXPECT_EQ(left(), (std::vector<std::string>{"Work", "Home"}));
  records::Config c;
  // Two of the toolbars share the label "A", so what is returned has to be positions among all the
  // toolbars. The hidden one is skipped but still counted, giving 0 and 2.
  c.toolbars = {{"a", "A", true, {}}, {"b", "B", false, {}}, {"c", "A", true, {}}};
  EXPECT_EQ(shown_toolbar_positions(c), (std::vector<size_t>{0, 2}));
  records::Toolbar t{"t", "T", true, {button("nosuch"), button("copy"), button("user"), Separator{}, button("user:x")}};
  // Unknown commands are passed over and their positions left as gaps, so a slot in the window can
  // be traced back to the stored item: slot 1 here is stored item 3. "user" without its colon is
  // unknown, while "user:x" passes by its prefix, since the function gets only the toolbar and no
  // list of user commands.
  EXPECT_EQ(shown_item_positions(t), (std::vector<size_t>{1, 3, 4}));
}

// Gives each test a stored customization holding just the default main toolbar, and helpers that
// reach the window at different depths: the stored setting, the models behind the lists, and the
// visual items.
class CustomizeWindow : public WindowTest {
 protected:
  // Stored before any window is opened, so the first window already reads it. The tests index
  // `stored().toolbars[0]` without a check and rely on this.
  void SetUp() override {
    records::Config c;
    c.toolbars.push_back(default_main_toolbar());
    set_stored(c);
  }
  // The triggers live in the store and not in the test, so one left behind would refuse the writes
  // of the tests that follow. They are dropped here so that a test that stops at an ASSERT is
  // covered too, and IF EXISTS is there because only one test creates them.
  void TearDown() override {
    (void)store::lock_store(store::ui_store())->exec("DROP TRIGGER IF EXISTS refuse_customize");
    (void)store::lock_store(store::ui_store())->exec("DROP TRIGGER IF EXISTS refuse_customize_new");
    WindowTest::TearDown();
  }
  // Puts a customization in place behind the band's back. The order matters: after the write, the
  // copy kept in memory is forgotten, and only then do the open windows refresh, or they would
  // show the old one again. A failing ASSERT leaves this function only, and the test goes on.
  static void set_stored(const records::Config& c) {
    ASSERT_TRUE(set_setting_config("customize", c));
    forget_customize_config();
    for (const WindowRef& w : all_windows()) show_customize_commands(*w);
  }
  // Reads the setting itself and not the copy the program works with, so a change that never
  // reached the store can be told from one that did. With nothing stored it gives an empty
  // configuration.
  static records::Config stored() { return get_setting_config("customize").value_or(records::Config{}); }
  static ui::CustomizeState* ui(WindowState& w) { return w.globals->customize_state(); }
  template <class Row>
  static std::vector<Row> rows(QAbstractItemModel* model) {
    // A model of another row type, or a null one, gives an empty list, so the caller's size check
    // fails instead of the cast being dereferenced.
    auto* m = dynamic_cast<ui::RecordListModel<Row>*>(model);
    return m ? m->rows() : std::vector<Row>{};
  }
  static std::vector<std::string> labels(QAbstractItemModel* model) {
    std::vector<std::string> out;
    for (const auto& r : rows<ui::CustomizeRow>(model)) out.push_back(r.label.toStdString());
    return out;
  }
  // Answers the open prompt as if it were typed and accepted. A refused answer leaves the prompt
  // open with its error, so a second call answers the same prompt.
  static void answer(WindowState& w, const std::string& text) {
    ui::MainState* m = w.globals->main_state();
    m->set_prompt_text(QString::fromStdString(text));
    m->prompt_done(true);
  }
  // An item by its name through the visual tree (list rows and loaded pages included).
  static QQuickItem* visual(WindowState& w, const char* name) {
    // A std::function, because the walk calls itself and a plain lambda has no name inside its own
    // body. The search goes depth first, the first match wins, and null means the item doesn't
    // exist now, which tests use to see that a page has been unloaded.
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* item) -> QQuickItem* {
      if (item->objectName() == QLatin1String(name)) return item;
      for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = walk(child)) return found;
      return nullptr;
    };
    return walk(w.view->contentItem());
  }
  // `bar` counts the rows the window shows, so hidden toolbars are not counted. A row that doesn't
  // exist gives -1, which keeps it apart from a toolbar that is shown empty, 0.
  static int window_items(WindowState& w, int bar) {
    auto toolbars = rows<ui::ToolbarRowData>(w.face->command_rows());
    if (size_t(bar) >= toolbars.size()) return -1;
    return toolbars[size_t(bar)].items->rowCount();
  }
  test::TempDir dir_;
};

TEST_F(CustomizeWindow, OpensOnTheToolbarsPageAndCloses) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_TRUE(command_available(cmd::kCustomize));
  run_command(*w, cmd::kCustomize);
  ASSERT_TRUE(ui(*w)->open());
  EXPECT_EQ(ui(*w)->page(), 0);
  EXPECT_EQ(ui(*w)->toolbar_selected(), 0);
  EXPECT_EQ(ui(*w)->toolbar_position(), -1);
  // The default main toolbar has 23 items, and the counts in the tests below (24, 25) start from
  // this number.
  EXPECT_EQ(labels(ui(*w)->toolbar_items()).size(), 23u);
  ASSERT_TRUE(wait_for([&] { return visual(*w, "toolbarEditor") != nullptr; }));
  QQuickItem* band = visual(*w, "customizePanel");
  ASSERT_TRUE(band);
  EXPECT_EQ(band->height(), 330);
  auto enabled = [&](const char* name) {
    QQuickItem* item = visual(*w, name);
    return item && item->isEnabled();
  };
  // With no item chosen (position -1) there is nothing to move or remove, and with just the
  // default toolbar Delete is off as well.
  EXPECT_FALSE(enabled("toolbarDelete"));
  EXPECT_FALSE(enabled("itemEarlier"));
  EXPECT_FALSE(enabled("itemLater"));
  EXPECT_FALSE(enabled("itemRemove"));
  // Position 3 has neighbours on both sides, so both directions are possible.
  ui(*w)->set_toolbar_position(3);
  EXPECT_TRUE(enabled("itemEarlier") && enabled("itemLater") && enabled("itemRemove"));
  // At the window's narrowest, "Done" stays inside the card and the page scrolls sideways.
  w->view->rootObject()->setWidth(720);
  QQuickItem* done = visual(*w, "customizeDone");
  QQuickItem* card = visual(*w, "customizeCard");
  ASSERT_TRUE(done && card);
  EXPECT_TRUE(wait_for([&] { return card->width() == 720 - 16; }));
  // The right edge of "Done" is mapped into the card's own coordinates, since the two items have
  // different parents. With a card of 704 it may reach 692 at most.
  EXPECT_LE(done->mapToItem(card, QPointF(done->width(), 0)).x(), card->width() - 12);
  QQuickItem* editor = visual(*w, "toolbarEditor");
  // The editor is wider than the 680 left inside the card, so the page has to scroll to show it
  // all instead of squeezing it.
  EXPECT_GT(editor->width(), card->width() - 24);
  emit ui(*w)->close();
  EXPECT_FALSE(ui(*w)->open());
  EXPECT_TRUE(wait_for([&] { return visual(*w, "toolbarEditor") == nullptr; }));
}

// Both windows are open on the same customization. Edits go through the first one, and the second
// is read to see that its toolbars and its editor follow.
TEST_F(CustomizeWindow, EachEditIsStoredAndShownInEveryWindow) {
  WindowRef w = open(dir_.win());
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  run_command(*w, cmd::kCustomize);
  run_command(*other, cmd::kCustomize);
  emit ui(*w)->toolbar_insert_separator();
  emit ui(*w)->toolbar_insert_separator();
  // With nothing chosen the first separator goes to the end, at 23, and becomes the chosen item;
  // the second goes after it, at 24. If the selection didn't follow, the position would not be 24.
  EXPECT_EQ(ui(*w)->toolbar_position(), 24);
  EXPECT_EQ(stored().toolbars[0].items.size(), 25u);
  EXPECT_EQ(window_items(*w, 0), 25);
  EXPECT_EQ(window_items(*other, 0), 25);
  EXPECT_EQ(labels(ui(*other)->toolbar_items()).size(), 25u);
  // Earlier at the start stays put; the selection follows a move.
  ui(*w)->set_toolbar_position(0);
  emit ui(*w)->toolbar_item_move(-1);
  EXPECT_EQ(ui(*w)->toolbar_position(), 0);
  emit ui(*w)->toolbar_item_move(1);
  EXPECT_EQ(ui(*w)->toolbar_position(), 1);
  EXPECT_EQ(std::get<Button>(stored().toolbars[0].items[1]).command, "tree");
  emit ui(*w)->toolbar_reset();
  EXPECT_EQ(stored().toolbars[0].items, default_main_toolbar().items);
  // A new toolbar: refused without a name, chosen once made, shown empty.
  emit ui(*w)->toolbar_new();
  // Blanks alone count as no name, and the prompt stays open for the next answer.
  answer(*w, "  ");
  EXPECT_EQ(w->globals->main_state()->prompt_error().toStdString(), "Type a name for the toolbar.");
  answer(*w, "Main");
  ASSERT_EQ(stored().toolbars.size(), 2u);
  EXPECT_EQ(stored().toolbars[1].name, "Main");
  EXPECT_EQ(ui(*w)->toolbar_selected(), 1);
  // Zero and not -1: the other window shows the new toolbar, though it has no items yet.
  EXPECT_EQ(window_items(*other, 1), 0);
  // Commands go after the chosen item, whichever was chosen before.
  std::vector<std::string> ids;
  const auto list = command_list_rows(customize_config(), "", ids);
  // The list is selected by row, so the row of "copy" is looked up through the ids, which run in
  // step with the rows of the unfiltered list.
  const int copy = int(std::find(ids.begin(), ids.end(), "copy") - ids.begin());
  ui(*w)->set_list_selected(copy);
  emit ui(*w)->toolbar_insert_command();
  // No position is set between the two inserts: the menu button follows "copy" because that insert
  // made it the chosen item.
  emit ui(*w)->menu_button_new();
  answer(*w, "");
  EXPECT_EQ(w->globals->main_state()->prompt_error().toStdString(), "Type what the button says.");
  answer(*w, "Tools");
  EXPECT_EQ(names(stored().toolbars[1]), (std::vector<std::string>{"copy", "menu:Tools"}));
  // Another window's delete doesn't move this window's choice elsewhere.
  emit ui(*other)->commands_refresh_toolbar(1);
  // The other window has this same toolbar chosen when it is deleted. Its index 1 would then point
  // past the one toolbar left, so both windows must fall back to 0.
  emit ui(*w)->toolbar_delete();
  EXPECT_EQ(stored().toolbars.size(), 1u);
  EXPECT_EQ(ui(*w)->toolbar_selected(), 0);
  EXPECT_EQ(ui(*other)->toolbar_selected(), 0);
  // Unticking hides the toolbar everywhere without choosing it.
  emit ui(*w)->toolbar_new();
  answer(*w, "Work");
  // Making "Work" also chose it, so the first toolbar is chosen again before the toggle; otherwise
  // a toggle that wrongly chose the toolbar would not be noticed.
  emit ui(*w)->commands_refresh_toolbar(0);
  emit ui(*w)->toolbar_shown_toggle(1);
  EXPECT_FALSE(stored().toolbars[1].shown);
  EXPECT_EQ(ui(*w)->toolbar_selected(), 0);
  EXPECT_EQ(rows<ui::ToolbarRowData>(other->face->command_rows()).size(), 1u);
}

// What the window shows and what is stored differ on purpose. The stored toolbars are main, Hidden
// and Work, so Work is stored at 2 but is the window's row 1. Its first button has an unknown
// command and isn't drawn, so "find" is slot 0 in the window and item 1 in the store.
TEST_F(CustomizeWindow, DropsLandWhereTheWindowsToolbarsSay) {
  records::Config c;
  c.toolbars.push_back(default_main_toolbar());
  c.toolbars.push_back({"hidden", "Hidden", false, {button("copy")}});
  c.toolbars.push_back({"work", "Work", true, {button("later.command"), button("find"), button("copy")}});
  set_stored(c);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kCustomize);
  // The window shows Work as its second row, without the unknown button.
  EXPECT_EQ(window_items(*w, 1), 2);
  // Sets what the window reports while the mouse moves, then ends the drag. A row of -1 means the
  // pointer is over no toolbar, and a slot of -1 on a toolbar means its end.
  auto drop_at = [&](int row, int slot, bool menu, bool ctrl) {
    ui(*w)->set_drop_toolbar(row);
    ui(*w)->set_drag_target(slot);
    ui(*w)->set_drag_into_menu(menu);
    drop_dragged(*w, ctrl);
  };
  // The window's second item of Work ("copy") onto its first slot ("find").
  ui(*w)->set_dragging(true);
  // Row 1, slot 1 must resolve to stored toolbar 2, item 2. Dropped on slot 0, "copy" goes before
  // "find" at stored position 1 and so after the unknown button. With the window's numbers used
  // directly, the hidden toolbar would be hit.
  start_item_drag(*w, 1, 1);
  drop_at(1, 0, false, false);
  EXPECT_FALSE(ui(*w)->dragging());
  EXPECT_EQ(ui(*w)->drop_toolbar(), -1);
  EXPECT_EQ(names(stored().toolbars[2]), (std::vector<std::string>{"later.command", "copy", "find"}));
  // A command released over no toolbar changes nothing; dropped at the end it goes last.
  start_command_drag(*w, 0);
  drop_at(-1, -1, false, false);
  EXPECT_EQ(stored().toolbars[2].items.size(), 3u);
  start_command_drag(*w, 0);
  // The row has to be dragged anew: the release above ended that drag.
  drop_at(1, -1, false, false);
  EXPECT_EQ(names(stored().toolbars[2]).back(), std::string(COMMANDS[0].id));
  // A button dragged off the toolbars goes; with Ctrl it stays; the unknown one survives it all.
  start_item_drag(*w, 1, 0);
  drop_at(-1, -1, false, false);
  EXPECT_EQ(names(stored().toolbars[2]), (std::vector<std::string>{"later.command", "find", std::string(COMMANDS[0].id)}));
  start_item_drag(*w, 1, 0);
  drop_at(-1, -1, false, true);
  EXPECT_EQ(stored().toolbars[2].items.size(), 3u);
  // The editor shows every stored item one for one, the unknown one by its id.
  emit ui(*w)->commands_refresh_toolbar(2);
  // The editor counts stored positions, toolbar 2 here against row 1 for the window, and leaves
  // nothing out.
  EXPECT_EQ(labels(ui(*w)->toolbar_items())[0], "later.command");
  // A drag whose source changed meanwhile (another edit) changes nothing.
  start_item_drag(*w, -1, 1);
  // The row of -1 in the drag above stands for the editor's own list, so item 1, "find", is picked
  // up there. A separator is then inserted after item 0 and takes position 1, which means the drag
  // no longer matches what is there.
  ui(*w)->set_toolbar_position(0);
  emit ui(*w)->toolbar_insert_separator();
  // Taken after the separator was stored, so the comparison is only about the drop.
  const records::Config before = stored();
  drop_at(0, 0, false, false);
  EXPECT_EQ(stored(), before);
  // Hiding and showing it from View › Toolbars keeps the unknown button.
  for (int i = 0; i < 2; ++i) {
    show_toolbars_menu(*w, 10, 10);
    ASSERT_EQ(popup_labels(*w)[2], "Work");
    emit w->face->popup_choose(2);
    // The first choice hides the toolbar and the second shows it again, so `shown` is false for i
    // = 0 and true for i = 1.
    EXPECT_EQ(stored().toolbars[2].shown, i == 1);
  }
  EXPECT_EQ(std::get<Button>(stored().toolbars[2].items[0]).command, "later.command");
  // Done ends a drag that is under way.
  ui(*w)->set_dragging(true);
  start_command_drag(*w, 0);
  emit ui(*w)->close();
  EXPECT_FALSE(ui(*w)->dragging());
  // After Done there is no drag left to finish, so a late drop on a valid place adds nothing.
  drop_at(1, 0, false, false);
  EXPECT_EQ(stored().toolbars[2].items.size(), before.toolbars[2].items.size());
}

// Real presses and moves on the window: 5 px start nothing, 7 px start a
// drag, and a drag whose rows another window's edit replaced still ends on
// the release, once, where the window's toolbars say.
TEST_F(CustomizeWindow, DragsStartPastSixPixelsAndEndOnTheRelease) {
  WindowRef w = open(dir_.win());
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  run_command(*w, cmd::kCustomize);
  run_command(*other, cmd::kCustomize);
  QQuickItem* list = nullptr;
  // Waits for a height as well as for the item, because a list not yet laid out would give a press
  // position that hits no row.
  ASSERT_TRUE(wait_for([&] { return (list = visual(*w, "commandsList")) != nullptr && list->height() > 40; }));
  // 40 px in and 13 px down lies inside the first row, which is why the drag label is compared
  // with COMMANDS[0].
  const QPoint row = list->mapToScene(QPointF(40, 1 + 12)).toPoint();
  QWindow* window = w->view.get();
  // Mouse events through the window's own event handling (QTest's need a QApplication).
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // A move carries no button of its own, only the ones held down; press and release name the
    // left button. On the release the held buttons are already empty.
    QMouseEvent e(type, QPointF(at), QPointF(at), window->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &e);
  };
  // Moves in two steps with the button held, 2 then 5 px or 3 then 7, so the threshold is seen to
  // count from the press and not from the last move. `before_release` runs while the button is
  // still down, the only moment when a drag can be observed.
  auto press_move_release = [&](int dx, const std::function<void()>& before_release) {
    send(QEvent::MouseButtonPress, row, Qt::LeftButton);
    send(QEvent::MouseMove, row + QPoint(dx / 2, 0), Qt::LeftButton);
    send(QEvent::MouseMove, row + QPoint(dx, 0), Qt::LeftButton);
    before_release();
    send(QEvent::MouseButtonRelease, row + QPoint(dx, 0), Qt::NoButton);
    QCoreApplication::processEvents();
  };
  const records::Config before = stored();
  press_move_release(5, [&] { EXPECT_FALSE(ui(*w)->dragging()); });
  EXPECT_FALSE(ui(*w)->dragging());
  press_move_release(7, [&] {
    EXPECT_TRUE(ui(*w)->dragging());
    EXPECT_EQ(ui(*w)->drag_label().toStdString(), std::string(COMMANDS[0].menu_text));
    // Another window's edit refills this window's lists under the drag.
    emit ui(*other)->toolbar_insert_room();
  });
  EXPECT_FALSE(ui(*w)->dragging());
  // Released over the band: the room from the other window is the only change.
  EXPECT_EQ(stored().toolbars[0].items.size(), before.toolbars[0].items.size() + 1);
}

// Each toolbar item's part (a button, a menu button, a separator's line; a
// room has none) sits in its slot, and while Customize is open each slot has
// its edit area over it, which takes real presses: a move past 6 px drags the
// item, named as the band names it. Closing Customize takes the areas away.
TEST_F(CustomizeWindow, EveryToolbarItemHasItsPartAndItsEditAreaWhileCustomizeIsOpen) {
  records::Config c;
  // One item of each kind, with buttons at both ends, so slots 0 to 4 cover all the kinds. The
  // buttons have labels of their own, which makes the text on each part known.
  c.toolbars.push_back({"mixed", "Mixed", true, {Button{"up", "Up"}, Menu{"M", "chevron-down", {"find"}}, Separator{},
                                                 Space{}, Button{"back", "Back"}}});
  set_stored(c);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  // The name holds the toolbar's row and the item's position. The temporary byte array lives until
  // the whole call is over, so the pointer stays valid for the search. Items are looked up anew
  // each time, not kept, as the rows may be rebuilt in between.
  auto slot = [&](int i) { return visual(*w, QStringLiteral("toolbarSlot0_%1").arg(i).toUtf8().constData()); };
  ASSERT_TRUE(wait_for([&] { return slot(4) != nullptr; }));
  // The edit area sits two levels below its slot, so the search goes through the children of each
  // child. Null means the slot has no area now.
  auto edit_of = [&](QQuickItem* s) -> QQuickItem* {
    for (QQuickItem* child : s->childItems())
      for (QQuickItem* inner : child->childItems())
        if (inner->objectName() == QLatin1String("toolbarSlotEdit")) return inner;
    return nullptr;
  };
  // Which slots have a part, and what it says (a button its label, the line nothing).
  const std::tuple<int, bool, const char*> parts[] = {{0, true, "Up"}, {1, true, "M"}, {2, true, ""}, {3, false, ""},
                                                      {4, true, "Back"}};
  for (const auto& [i, has_part, label] : parts) {
    QQuickItem* s = slot(i);
    ASSERT_TRUE(s) << i;
    auto* part = s->property("part").value<QQuickItem*>();
    EXPECT_EQ(part != nullptr, has_part) << i;
    // The room at slot 3 has no part, and the remaining checks are about the part.
    if (!part) continue;
    EXPECT_EQ(part->parentItem(), s) << i;
    EXPECT_TRUE(part->isVisible()) << i;
    EXPECT_EQ(part->property("label").toString().toStdString(), std::string(label)) << i;
    EXPECT_GT(s->width(), 0) << i;
    EXPECT_FALSE(edit_of(s)) << i;
  }
  run_command(*w, cmd::kCustomize);
  ASSERT_TRUE(ui(*w)->open());
  for (int i = 0; i < 5; ++i) {
    QQuickItem* s = slot(i);
    QQuickItem* edit = edit_of(s);
    // Checked for all five slots, the room among them: without an area it could not be picked up,
    // as it has no part of its own.
    ASSERT_TRUE(edit) << i;
    EXPECT_TRUE(edit->isVisible()) << i;
    // The area's rectangle is mapped into the slot's coordinates and must cover it exactly, so no
    // edge of a slot lets a press through to the button below.
    const QRectF over = edit->mapRectToItem(s, QRectF(0, 0, edit->width(), edit->height()));
    EXPECT_EQ(over, QRectF(0, 0, s->width(), s->height())) << i;
  }
  // A real press on the menu button's edit area, moved 7 px: the menu button is dragged.
  ASSERT_TRUE(wait_for([&] { return root->width() > 400; }));
  QWindow* window = w->view.get();
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(at), window->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &e);
  };
  QQuickItem* menu = slot(1);
  const QPoint at = menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2)).toPoint();
  send(QEvent::MouseButtonPress, at, Qt::LeftButton);
  // Three pixels are below the threshold, so nothing is dragged yet; the next move makes it seven
  // from the press.
  send(QEvent::MouseMove, at + QPoint(3, 0), Qt::LeftButton);
  EXPECT_FALSE(ui(*w)->dragging());
  send(QEvent::MouseMove, at + QPoint(7, 0), Qt::LeftButton);
  EXPECT_TRUE(ui(*w)->dragging());
  EXPECT_EQ(ui(*w)->drag_label().toStdString(), "M");
  send(QEvent::MouseButtonRelease, at + QPoint(7, 0), Qt::NoButton);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ui(*w)->dragging());
  emit ui(*w)->close();
  ASSERT_FALSE(ui(*w)->open());
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(wait_for([&] {
      QQuickItem* s = slot(i);
      // A slot that is gone counts as cleared too, since the row may be under rebuilding when it
      // is looked up.
      return !s || edit_of(s) == nullptr;
    })) << i;
}

TEST_F(CustomizeWindow, UserCommandEditor) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kCustomize);
  ui::CustomizeState* s = ui(*w);
  emit s->command_details_new();
  EXPECT_TRUE(s->user_command_chosen());
  // Kind 1 runs a program and kind 0 a built-in command. A new command starts as kind 1 with
  // "{files}" as its arguments.
  EXPECT_EQ(s->command_action_kind(), 1);
  EXPECT_EQ(s->command_arguments().toStdString(), "{files}");
  struct Case {
    const char* label;
    const char* program;
    int kind;
    const char* message;
  };
  // The label is needed for both kinds, the program only for kind 1. Each refusal must give its
  // own message and store nothing.
  const std::vector<Case> refused = {{"   ", "gimp", 1, "Type a label for the command."},
                                     {"Edit", "  ", 1, "Choose the program it runs."},
                                     {"", "", 0, "Type a label for the command."}};
  for (const Case& k : refused) {
    s->set_command_label(k.label);
    s->set_command_program(k.program);
    s->set_command_action_kind(k.kind);
    emit s->command_save();
    EXPECT_EQ(s->command_message().toStdString(), k.message) << k.label << "/" << k.program;
    EXPECT_TRUE(stored().commands.empty());
  }
  // The blanks around the label and the arguments are there to be trimmed, as the stored values
  // show.
  s->set_command_label(" Edit it ");
  s->set_command_action_kind(1);
  s->set_command_program("C:\\usr\\bin\\gimp");
  s->set_command_arguments("  {file} ");
  emit s->command_save();
  emit s->command_save();  // a second save keeps the one command
  ASSERT_EQ(stored().commands.size(), 1u);
  // A copy, because the id is compared after later saves and is used to build references to the
  // command.
  const records::UserCommand saved = stored().commands[0];
  EXPECT_EQ(saved.label, "Edit it");
  EXPECT_EQ(saved.action, (records::Action{records::Run{"C:\\usr\\bin\\gimp", "{file}"}}));
  EXPECT_EQ(s->command_message().toStdString(), "");
  EXPECT_EQ(s->user_command_selected(), 0);
  auto user_rows = rows<ui::CustomizeRow>(s->user_commands());
  ASSERT_EQ(user_rows.size(), 1u);
  EXPECT_EQ(user_rows[0].detail.toStdString(), "gimp");
  auto list = rows<ui::CustomizeRow>(s->list_rows());
  EXPECT_EQ(list.back().label.toStdString(), "Edit it");
  EXPECT_EQ(list.back().detail.toStdString(), "yours");
  // Switching to a command keeps the typed program; saving runs "refresh".
  s->set_command_action_kind(0);
  EXPECT_EQ(s->command_program().toStdString(), "C:\\usr\\bin\\gimp");
  emit s->command_save();
  // No built-in command was chosen after the switch, so "refresh" is what gets stored.
  EXPECT_EQ(stored().commands[0].action, (records::Action{records::Builtin{"refresh"}}));
  // Toolbars, menus and hotkeys name the command by its id, so a save that made a new one would
  // cut them all off.
  EXPECT_EQ(stored().commands[0].id, saved.id);
  // Put on a toolbar, a menu button and a hotkey, then deleted: all of it goes.
  records::Config c = stored();
  c.toolbars[0].items.push_back(button("user:" + saved.id));
  c.toolbars[0].items.push_back(Menu{"M", "more", {"user:" + saved.id}});
  c.hotkeys.push_back({"Ctrl+Alt+K", "user:" + saved.id, records::HotkeyScope::Window});
  set_stored(c);
  emit s->command_details(0);
  emit s->user_command_delete();
  const records::Config after = stored();
  EXPECT_TRUE(after.commands.empty());
  EXPECT_TRUE(after.hotkeys.empty());
  // The button put in before the menu button is gone, which leaves "menu:M" last. The menu button
  // itself stays, now with no commands.
  EXPECT_EQ(names(after.toolbars[0]).back(), "menu:M");
  EXPECT_TRUE(std::get<Menu>(after.toolbars[0].items.back()).commands.empty());
  EXPECT_FALSE(s->user_command_chosen());
}

TEST_F(CustomizeWindow, ARefusedWriteIsSaidAndTheChangeStaysForTheRun) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kCustomize);
  // Makes the store refuse the write with an error of its own. The WHEN clause limits this to the
  // customization, so other settings can still be saved.
  ASSERT_TRUE(store::lock_store(store::ui_store())
                  ->exec("CREATE TRIGGER refuse_customize BEFORE UPDATE ON settings WHEN NEW.key = 'customize' "
                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
  // The second trigger covers a write made as an INSERT, so the refusal doesn't depend on how the
  // setting is written.
  ASSERT_TRUE(store::lock_store(store::ui_store())
                  ->exec("CREATE TRIGGER refuse_customize_new BEFORE INSERT ON settings WHEN NEW.key = 'customize' "
                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
  emit ui(*w)->toolbar_insert_separator();
  EXPECT_TRUE(w->face->notice_open());
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
  // Only the start is compared; the rest of the title is the reason and comes from the failed
  // write.
  EXPECT_TRUE(w->face->notice_title().startsWith("Couldn't save your customization: ")) <<
      w->face->notice_title().toStdString();
  EXPECT_EQ(window_items(*w, 0), 24);
  // The three counts show the split: the window and the working copy have 24 items with the new
  // separator, while the store still has 23.
  EXPECT_EQ(customize_config().toolbars[0].items.size(), 24u);
  EXPECT_EQ(stored().toolbars[0].items.size(), 23u);
}

TEST_F(CustomizeWindow, TheToolbarItemMenuHasItsEditRowsWhileCustomizeIsOpen) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kCustomize);
  emit w->face->show_toolbar_item_menu(0, 0, 10, 10);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Change what it says…", "-", "Separator before it",
                                                         "Room before it", "Remove"}));
  emit w->face->popup_choose(0);
  answer(*w, "");
  // An empty answer is accepted here, unlike for a new toolbar or menu button, and is stored as an
  // empty label, not as none.
  EXPECT_EQ(std::get<Button>(stored().toolbars[0].items[0]).label, std::optional<std::string>(""));
  emit w->face->show_toolbar_item_menu(0, 1, 10, 10);
  emit w->face->popup_choose(2);  // Separator before it
  // The separator takes position 1 and the button that was there moves on to 2.
  EXPECT_TRUE(std::holds_alternative<Separator>(stored().toolbars[0].items[1]));
  // The item at 1 is now the separator. Its menu has fewer rows above Remove than a button's, so
  // row 2, which inserted the separator, now takes it away.
  emit w->face->show_toolbar_item_menu(0, 1, 10, 10);
  emit w->face->popup_choose(2);  // Remove: the separator goes again
  // What is left differs from the default toolbar only in the first button's empty label, so the
  // insert and the removal cancelled out.
  EXPECT_EQ(stored().toolbars[0].items, [] {
    auto items = default_main_toolbar().items;
    std::get<Button>(items[0]).label = "";
    return items;
  }());
}

}  // namespace
}  // namespace orv::app
