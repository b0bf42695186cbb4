// Commands by id in a real window on the offscreen platform: the command
// table and its texts, key-combination texts, the menu bar's letters and
// menus, the keys of a file list, the toolbars and their fit, and user
// commands started with their arguments filled in.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/key_combos.h"
#include "app/base/test_hooks.h"
#include "app/pipe_commands.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/toolbar/menu_bar.h"
#include "app/display/display_format.h"
#include "app/tab/rows.h"
#include "app/toolbar/toolbars.h"
#include "app/window/window.h"
#include "app/display/window_keys.h"
#include "app/window/window_list.h"
#include "i18n/translate.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

QString ch(char16_t c) { return QString(QChar(c)); }

// An item by its name among the visual children (the items a repeater makes
// have no object parent to search).
QQuickItem* visual_item(QQuickItem* from, const QString& name) {
  if (!from) return nullptr;
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = visual_item(child, name)) return found;
  return nullptr;
}

const QString kDown = ch(0xF701), kUp = ch(0xF700), kEnd = ch(0xF72B), kRight = ch(0xF703), kLeft = ch(0xF702);
const QString kF5 = ch(0xF708), kF6 = ch(0xF709), kF8 = ch(0xF70B), kF10 = ch(0xF70D), kEnter = ch(u'\n');

TEST(CommandTable, RowsIdsAndTexts) {
  std::set<std::string_view> ids;
  for (const CommandDef& d : COMMANDS) {
    EXPECT_TRUE(ids.insert(d.id).second) << d.id;
    EXPECT_FALSE(d.menu_text.empty()) << d.id;
    EXPECT_FALSE(d.description.empty()) << d.id;
  }
  EXPECT_EQ(COMMANDS[0].id, "tree");
  EXPECT_EQ(COMMANDS[62].id, "palette");
  EXPECT_EQ(find_command("tab"), nullptr);        // no prefix match
  EXPECT_EQ(find_command("Tree"), nullptr);       // case counts
  EXPECT_EQ(find_command(cmd::kCopyOther)->shortcut, "Ctrl+Shift+C");
  EXPECT_EQ(command_tooltip(*find_command(cmd::kCopyOther)),
            "Copy the selection to the other display. Right-click for options (Ctrl+Shift+C)");
  EXPECT_EQ(command_tooltip(*find_command(cmd::kZip)), "Add the selection to a new zip");

  EXPECT_EQ(menu_entry_text(cmd::kPrefs), "Preferences");  // what the dialog it opens is called
  EXPECT_EQ(menu_entry_text(cmd::kView), "View and sorting");
  EXPECT_EQ(menu_entry_text(""), "");
  EXPECT_EQ(menu_icon(cmd::kAppMenu), std::nullopt);
  EXPECT_EQ(menu_icon(cmd::kDelete), std::optional<int>(46));
  EXPECT_EQ(menu_icon(cmd::kTree), std::optional<int>(28));
  EXPECT_EQ(menu_icon("@language"), std::optional<int>(64));
  EXPECT_EQ(icon_by_name("plus"), 12);
  EXPECT_EQ(icon_by_name("Plus"), 17);
  EXPECT_EQ(icon_by_name(""), 17);

  records::Config c;
  c.commands.push_back({"mine", "My tool", "gear", "", records::Builtin{"tree"}});
  EXPECT_EQ(command_menu_text(c, cmd::kCopyOther), "Copy to the other display");
  EXPECT_EQ(command_menu_text(c, "user:mine"), "My tool");
  EXPECT_EQ(command_menu_text(c, "nothing.here"), "nothing.here");
  EXPECT_TRUE(command_exists(c, "user:mine"));
  EXPECT_FALSE(command_exists(c, "user:"));
  EXPECT_FALSE(command_exists(c, "bogus"));
}

// A command is named by its constant: a string literal doesn't build where a
// command is registered, run or asked for its state; ids read at run time
// (hotkeys, toolbars, the pipe) still do.
template <class Id>
concept RunsById = requires(WindowState& w, Id id, CommandState& s) {
  run_command(w, id);
  command_state(w, id, s);
  has_command(w, id);
  add_command(w, id, CommandRun{});
};
static_assert(RunsById<std::string_view> && RunsById<const std::string&>);
static_assert(!RunsById<const char (&)[5]> && !RunsById<const char (&)[11]>);

TEST(CommandTable, EveryIdIsOneConstantWithItsStoredText) {
  // The texts are what hotkeys and toolbars are stored with.
  const std::pair<std::string_view, std::string_view> ids[] = {
      {cmd::kTree, "tree"}, {cmd::kDual, "dual"}, {cmd::kLayoutFlip, "layout.flip"}, {cmd::kNavLock, "nav.lock"},
      {cmd::kStyles, "styles"}, {cmd::kLayouts, "layouts"}, {cmd::kFtp, "ftp"},
      {cmd::kPreviewBottom, "preview.bottom"}, {cmd::kCopySpecial, "copy.special"}, {cmd::kFtpLog, "ftp.log"},
      {cmd::kTerminalCmd, "terminal.cmd"}, {cmd::kTerminalPs, "terminal.ps"},
      {cmd::kTerminalCmdAdmin, "terminal.cmd.admin"}, {cmd::kTerminalPsAdmin, "terminal.ps.admin"},
      {cmd::kCustomProps, "custom.props"}, {cmd::kAdmin, "admin"}, {cmd::kUpdates, "updates"}, {cmd::kAbout, "about"},
      {cmd::kAppMenu, "app.menu"}, {cmd::kCopyOther, "copy.other"}, {cmd::kMoveOther, "move.other"},
      {cmd::kFolderNew, "folder.new"}, {cmd::kRename, "rename"}, {cmd::kAttributes, "attributes"},
      {cmd::kWindowNew, "window.new"}, {cmd::kView, "view"}, {cmd::kFilter, "filter"}, {cmd::kFind, "find"},
      {cmd::kSync, "sync"}, {cmd::kDuplicates, "duplicates"}, {cmd::kPrefs, "prefs"}, {cmd::kPreview, "preview"},
      {cmd::kPeek, "peek"}, {cmd::kBack, "back"}, {cmd::kForward, "forward"}, {cmd::kUp, "up"}, {cmd::kGoto, "goto"},
      {cmd::kRefresh, "refresh"}, {cmd::kTabNew, "tab.new"}, {cmd::kTabClose, "tab.close"},
      {cmd::kSelectAll, "select.all"}, {cmd::kSelectPattern, "select.pattern"}, {cmd::kSelectInvert, "select.invert"},
      {cmd::kCopy, "copy"}, {cmd::kCut, "cut"}, {cmd::kPaste, "paste"}, {cmd::kDelete, "delete"},
      {cmd::kWipe, "wipe"}, {cmd::kUndo, "undo"}, {cmd::kProperties, "properties"}, {cmd::kMetadata, "metadata"},
      {cmd::kZip, "zip"}, {cmd::kConvert, "convert"}, {cmd::kLog, "log"}, {cmd::kCollections, "collections"},
      {cmd::kTheme, "theme"}, {cmd::kCustomize, "customize"}, {cmd::kSearchBox, "search.box"},
      {cmd::kShowEverything, "show.everything"}, {cmd::kHidden, "hidden"}, {cmd::kWelcome, "welcome"},
      {cmd::kTip, "tip"}, {cmd::kPalette, "palette"}, {cmd::kExtractTo, "extract.to"},
      {cmd::kExtractArchive, "extract.archive"}, {cmd::kArchiveAdd, "archive.add"},
      {cmd::kArchivePassword, "archive.password"}, {cmd::kUndoMenu, "undo.menu"},
      {cmd::kRenameInline, "rename.inline"}, {cmd::kRenameFolder, "rename.folder"}, {cmd::kNewMenu, "new.menu"},
      {cmd::kTreePerDisplay, "tree.per_display"}, {cmd::kDeletePermanent, "delete.permanent"},
      {cmd::kWipeItems, "wipe.items"}, {cmd::kPathEdit, "path.edit"}, {cmd::kDeleteItems, "delete.items"},
      {cmd::kDeleteFiles, "delete.files"}, {cmd::kOpenFiles, "open.files"}, {cmd::kFilterEdit, "filter.edit"},
      {cmd::kSelectFilter, "select.filter"}, {cmd::kFindRule, "find.rule"}, {cmd::kSyncRule, "sync.rule"},
      {cmd::kFormatDialog, "format.dialog"}, {cmd::kCopyOptions, "copy.options"}, {cmd::kListExport, "list.export"},
      {cmd::kFavoriteAdd, "favorite.add"}, {cmd::kTreeFavorites, "tree.favorites"}, {cmd::kFindName, "find.name"},
      {cmd::kSiteAdd, "site.add"}, {cmd::kSiteFolderNew, "site.folder.new"},
      {cmd::kSiteFolderRename, "site.folder.rename"}, {cmd::kCustomNew, "custom.new"},
      {cmd::kLanguageChanged, "language.changed"}, {cmd::kLookReset, "look.reset"},
      {cmd::kSiteFolderDelete, "site.folder.delete"}, {cmd::kSiteEdit, "site.edit"},
      {cmd::kSiteDelete, "site.delete"}, {cmd::kItemMenuPath, "item.menu.path"}, {cmd::kFolderSizes, "folder.sizes"},
      {cmd::kListCopyCsv, "list.copy.csv"}, {cmd::kTabSwitcher, "tab.switcher"},
      {cmd::kTabSwitcherBack, "tab.switcher.back"}, {cmd::kLabelMenu, "label.menu"},
      {cmd::kCollectionAdd, "collection.add"}, {cmd::kLinkMenu, "link.menu"}, {cmd::kCloudKeep, "cloud.keep"},
  };
  std::set<std::string_view> seen;
  for (const auto& [constant, text] : ids) {
    EXPECT_EQ(constant, text);
    EXPECT_TRUE(seen.insert(constant).second) << constant;
  }
  // Every id of the table and every internal one is among them, each once.
  std::set<std::string_view> named;
  for (const CommandDef& d : COMMANDS) EXPECT_TRUE(named.insert(d.id).second) << d.id;
  for (std::string_view id : internal_commands()) EXPECT_TRUE(named.insert(id).second) << id;
  EXPECT_EQ(named, seen);
}

TEST(CommandTable, CustomizationGetsTheMainToolbarAndDropsUnknownButtons) {
  const records::Config fresh = prepared_customization(std::nullopt);
  ASSERT_EQ(fresh.toolbars.size(), 1u);
  EXPECT_EQ(fresh.toolbars[0].id, "main");
  EXPECT_EQ(fresh.toolbars[0].items.size(), 23u);
  EXPECT_EQ(fresh.upgraded, 3u);

  records::Config stored;
  records::Toolbar t{"mine", "Mine", true, {}};
  t.items = {records::Button{"tree", std::nullopt}, records::Button{"gone.away", std::nullopt},
             records::Button{"user:x", std::nullopt}, records::Separator{},
             records::Button{"prefs", std::nullopt}};
  stored.toolbars.push_back(t);
  const records::Config ready = prepared_customization(stored);
  ASSERT_EQ(ready.toolbars.size(), 1u);  // no Main toolbar added to a customization that has one
  const auto& items = ready.toolbars[0].items;
  ASSERT_EQ(items.size(), 3u);  // unknown command dropped, prefs upgraded away
  EXPECT_EQ(std::get<records::Button>(items[0]).command, "tree");
  EXPECT_EQ(std::get<records::Button>(items[1]).command, "user:x");
}

TEST(KeyCombos, TextsOfKeyPresses) {
  struct Case {
    QString key;
    bool ctrl, shift, alt;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"k", true, false, true, "Ctrl+Alt+K"},
      {"!", false, true, false, "Shift+!"},
      {kEnter, false, false, true, "Alt+Enter"},
      {"", true, false, false, std::nullopt},            // Ctrl alone
      {ch(0x7F), false, true, false, "Shift+Del"},
      {kF5, false, false, false, "F5"},
      {ch(0xF710), false, false, false, std::nullopt},  // F12 is named, F13 isn't
      {ch(0xF70F), false, false, false, "F12"},
      {" ", true, false, false, "Ctrl+Space"},
      {QString::fromUtf8("ß"), false, false, false, "SS"},
      {QString::fromUtf8("ä"), true, true, false, "Ctrl+Shift+Ä"},
      {ch(0x01), true, false, false, std::nullopt},     // a control character
      {kDown, false, true, false, "Shift+Down"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_text(c.key, c.ctrl, c.shift, c.alt), c.text) << c.key.toStdString();
  EXPECT_EQ(key_text("k", true, true, true, true), std::optional<std::string>("Ctrl+Alt+Shift+Win+K"));
}

TEST(KeyCombos, TypedTextsInTheOneForm) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {" control + shift + del ", "Ctrl+Shift+Del"},
      {"shift+ctrl+c", "Ctrl+Shift+C"},
      {"Ctrl++", std::nullopt},
      {"a", "A"},
      {"Hyper+A", std::nullopt},
      {"pagedown", "PageDown"},
      {"F13", std::nullopt},
      {"Ctrl+Shift+1 to 6", std::nullopt},
      {"alt+alt+f4", "Alt+F4"},
      {"", std::nullopt},
  };
  for (const auto& [text, form] : cases) EXPECT_EQ(normalize_keys(text), form) << text;
}

TEST(MenuBar, AccessLetters) {
  auto letters = [](std::vector<QString> titles) {
    std::string out;
    for (const QString& l : access_letters(titles)) out += l.toStdString();
    return out;
  };
  EXPECT_EQ(letters({"File", "Edit", "View", "Go", "Tools", "Help"}), "fevgth");
  EXPECT_EQ(letters({QString::fromUtf8("ファイル(F)"), QString::fromUtf8("編集(E)")}), "fe");
  EXPECT_EQ(letters({"Datei", "Darstellung", "Dd"}), "dad");  // the next free letter, else the first
  EXPECT_EQ(letters({"", "1x"}), " x");
  struct Case {
    std::vector<QString> titles;
    const char* letters;
  } cases[] = {
      {{"Edit", "Extras"}, "ex"},                                    // the same first letter: the next one free
      {{"Edit", "Extras", "Ee"}, "exe"},                             // no letter left: its first
      {{"File", QString::fromUtf8("Fichier(F)")}, "ff"},             // a letter in parentheses is taken anyway
      {{"Tools", "Tt(X)"}, "tx"},
      {{"Gehe (zu) (X)"}, "g"},                                      // only the first parenthesis is read
      {{"Help", "Hx (ab) (H)"}, "hx"},
      {{QString::fromUtf8("Édition"), QString::fromUtf8("édit")}, "éd"},  // compared in lower case
  };
  for (const Case& c : cases) EXPECT_EQ(letters(c.titles), c.letters) << c.letters;
}

class Commands : public WindowTest {
 protected:
  void SetUp() override { forget_customize_config(); }
  // The suite shares one store: a stored customization is emptied (which
  // reads as the default one) so that it doesn't reach the next test.
  void TearDown() override {
    WindowTest::TearDown();
    EXPECT_TRUE(set_setting_config("customize", records::Config{}));
    forget_customize_config();
  }
  static std::vector<std::string> selected(WindowState& w) {
    TabRef tab = display_active_tab(w, w.active_display);
    std::vector<std::string> names;
    for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
      if (tab->selection.selected[i]) names.push_back(tab->entries[i].name());
    return names;
  }
  static bool key(WindowState& w, const QString& k, bool ctrl = false, bool shift = false, bool alt = false) {
    return w.face->key_pressed(int(w.active_display), k, ctrl, shift, alt);
  }
  static std::vector<ui::ToolbarEntry> toolbar(WindowState& w, int row = 0) {
    auto* rows = dynamic_cast<ui::RecordListModel<ui::ToolbarRowData>*>(w.face->command_rows());
    if (!rows || row >= rows->count()) return {};
    auto* items = dynamic_cast<ui::RecordListModel<ui::ToolbarEntry>*>(rows->rows()[size_t(row)].items);
    return items ? items->rows() : std::vector<ui::ToolbarEntry>{};
  }
  static std::vector<std::string> popup_labels(WindowState& w) {
    std::vector<std::string> out;
    auto* m = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    for (const ui::MenuRow& r : m ? m->rows() : std::vector<ui::MenuRow>{})
      out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  }
  static const ui::MenuRow* popup_row(WindowState& w, const std::string& label) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    if (!m) return nullptr;
    for (const ui::MenuRow& r : m->rows())
      if (r.label.toStdString() == label) return &r;
    return nullptr;
  }
  static int popup_index(WindowState& w, const std::string& label) {
    const auto labels = popup_labels(w);
    auto it = std::find(labels.begin(), labels.end(), label);
    return it == labels.end() ? -1 : int(it - labels.begin());
  }

  test::TempDir dir_;
};

// Properties shows the program's own card of the selection, also where no
// file manager answers (no session bus here); with nothing selected it is
// disabled.
TEST_F(Commands, PropertiesOfTheSelection) {
  dir_.write("a.txt", "a");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  CommandState s;
  command_state(*w, cmd::kProperties, s);
  EXPECT_FALSE(s.enabled);
  run_command(*w, cmd::kProperties);
  EXPECT_FALSE(w->face->notice_open());
  run_command(*w, cmd::kSelectAll);
  s = {};
  command_state(*w, cmd::kProperties, s);
  EXPECT_TRUE(s.enabled);
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  run_command(*w, cmd::kProperties);
  EXPECT_FALSE(w->face->notice_open());
  EXPECT_TRUE(w->face->properties_open());
  EXPECT_EQ(w->face->properties_title().toStdString(), "Properties of \u201ca.txt\u201d");
  emit w->face->properties_close();
  EXPECT_FALSE(w->face->properties_open());
}

TEST_F(Commands, PipeRunsCommandsByIdAndNamesUnknownOnes) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_EQ(handle_pipe_command({"run", "bogus"}),
            (Reply{false, "There's no command bogus. Customize › Commands lists them."}));
  EXPECT_EQ(handle_pipe_command({"run", "Tree"}).ok, false);  // ids are compared with their case
  const bool tree = w->tree_shown;
  EXPECT_EQ(handle_pipe_command({"run", "tree"}), (Reply{true, ""}));
  EXPECT_EQ(w->tree_shown, !tree);
  EXPECT_EQ(w->face->tree_shown(), !tree);
  // A command that isn't in the program yet answers ok and does nothing.
  EXPECT_EQ(handle_pipe_command({"run", "terminal.cmd.admin"}), (Reply{true, ""}));
}

// Every command the program has runs through a handler that a feature of a
// real window registered. The ids features use among themselves are no rows
// of the command table, which Customize, the toolbar editor and the command
// palette list: a stored toolbar button of one is dropped like an unknown
// command, and the pipe refuses them as it refuses unknown ids.
TEST_F(Commands, EveryCommandHasItsHandlerAndInternalIdsStayInside) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  for (const CommandDef& def : COMMANDS) {
    if (command_available(def.id)) {
      EXPECT_TRUE(has_command(*w, def.id)) << def.id;
    }
  }
  ASSERT_FALSE(internal_commands().empty());
  records::Toolbar bar{"mine", "Mine", true, {records::Button{"tree", std::nullopt}}};
  for (std::string_view id : internal_commands()) {
    const std::string name(id);
    EXPECT_TRUE(has_command(*w, id)) << name;
    EXPECT_EQ(find_command(id), nullptr) << name;
    EXPECT_FALSE(command_available(id)) << name;
    EXPECT_EQ(handle_pipe_command({"run", name}),
              (Reply{false, "There's no command " + name + ". Customize › Commands lists them."}));
    bar.items.push_back(records::Button{name, std::nullopt});
  }
  records::Config stored;
  stored.toolbars.push_back(bar);
  const records::Config ready = prepared_customization(stored);
  ASSERT_EQ(ready.toolbars.size(), 1u);
  ASSERT_EQ(ready.toolbars[0].items.size(), 1u);
  EXPECT_EQ(std::get<records::Button>(ready.toolbars[0].items[0]).command, "tree");
}

TEST_F(Commands, DualFlipThemeAndStates) {
  dir_.write("a.txt", "a");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->displays.size(), 1u);
  CommandState flip;
  command_state(*w, cmd::kLayoutFlip, flip);
  EXPECT_FALSE(flip.enabled);  // one display
  EXPECT_EQ(flip.icon, 25);
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 2u);
  EXPECT_TRUE(w->face->dual());
  EXPECT_EQ(display_active_tab(*w, 1)->location.text(), dir_.win());
  CommandState dual;
  command_state(*w, cmd::kDual, dual);
  EXPECT_TRUE(dual.checkable && dual.checked);
  run_command(*w, cmd::kLayoutFlip);
  EXPECT_TRUE(w->vertical && w->face->vertical());
  flip = {};
  command_state(*w, cmd::kLayoutFlip, flip);
  EXPECT_TRUE(flip.enabled);
  EXPECT_EQ(flip.icon, 26);
  EXPECT_EQ(flip.tooltip, "Stacked; put the displays side by side (Ctrl+F6)");
  // The second display keeps its tab while hidden.
  const uint64_t second_tab = display_active_tab(*w, 1)->id;
  run_command(*w, cmd::kDual);
  EXPECT_EQ(w->displays.size(), 1u);
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 2u);
  EXPECT_EQ(display_active_tab(*w, 1)->id, second_tab);

  // Light or dark: every window follows and the mode is stored.
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(other);
  const bool dark = w->globals->theme()->dark();
  run_command(*w, cmd::kTheme);
  EXPECT_EQ(pref(kThemeMode), dark ? 1u : 2u);
  EXPECT_EQ(w->globals->theme()->dark(), !dark);
  EXPECT_EQ(other->globals->theme()->dark(), !dark);
  EXPECT_EQ(other->face->theme_mode(), dark ? 1 : 2);
  run_command(*other, cmd::kTheme);
  EXPECT_EQ(pref(kThemeMode), dark ? 2u : 1u);
  EXPECT_EQ(w->globals->theme()->dark(), dark);

  EXPECT_EQ(all_windows().size(), 2u);
  // Window styles and Layouts open their menus.
  for (const char* id : {"styles", "layouts"}) {
    CommandState s;
    command_state(*w, id, s);
    EXPECT_TRUE(s.enabled) << id;
    run_command(*w, id, 10, 10);
    EXPECT_TRUE(w->face->popup_menu_open()) << id;
  }
}

// The commands whose operations come later show disabled, in a toolbar and
// in the menu bar, and running them, by id, key or menu row, changes nothing.
TEST_F(Commands, CommandsOfLaterWorkAreDisabledAndDoNothing) {
  dir_.write("a.txt", "a");
  dir_.write("b.txt", "b");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // Every command of the table has its operation now: none is held back.
  const std::set<std::string> later = {};
  std::set<std::string> disabled;
  for (const CommandDef& def : COMMANDS)
    if (!command_available(def.id)) disabled.insert(std::string(def.id));
  EXPECT_EQ(disabled, later);

  run_command(*w, cmd::kSelectAll);
  const ui::MainState* main = w->globals->main_state();
  // What a command could change: menus, prompts, notices, windows, displays, the selection, the folder.
  auto fingerprint = [&] {
    std::ostringstream out;
    out << w->face->popup_menu_open() << main->prompt_open() << w->face->notice_open() << all_windows().size()
        << w->displays.size() << w->tree_shown << w->vertical << w->face->dual()
        << display_active_tab(*w, 0)->location.text() << int(display_active_tab(*w, 0)->format.view);
    for (const std::string& n : selected(*w)) out << '|' << n;
    return out.str();
  };
  const std::string before = fingerprint();
  for (const std::string& id : later) {
    CommandState s;
    command_state(*w, id, s);
    EXPECT_FALSE(s.enabled) << id;
    run_command(*w, id);
    EXPECT_EQ(handle_pipe_command({"run", id}), (Reply{true, ""})) << id;
    QCoreApplication::processEvents();
    EXPECT_EQ(fingerprint(), before) << id;
  }
  // Their keys: Ctrl+E, Space; their menu bar rows are dimmed.
  key(*w, "e", true);
  key(*w, " ");
  QCoreApplication::processEvents();
  EXPECT_EQ(fingerprint(), before);
  for (size_t m = 0; m < menu_bar_menus().size(); ++m) {
    show_menubar_menu(*w, int(m), 10, 30);
    for (const std::string_view id : menu_bar_menus()[m].entries) {
      if (!later.contains(std::string(id))) continue;
      const ui::MenuRow* row = popup_row(*w, menu_entry_text(id));
      ASSERT_NE(row, nullptr) << id;
      EXPECT_TRUE(row->disabled) << id;
    }
  }
}

TEST_F(Commands, TheMainToolbarShowsItsButtonsWithTheirStates) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const auto items = toolbar(*w);
  ASSERT_EQ(items.size(), 23u);
  EXPECT_EQ(items[0].label.toStdString(), "Tree");
  EXPECT_EQ(items[0].tooltip.toStdString(), "Show the folder tree (F8)");
  EXPECT_TRUE(items[0].checkable);
  EXPECT_EQ(items[0].checked, w->tree_shown);
  EXPECT_EQ(items[4].kind, 2);   // separator
  EXPECT_EQ(items[5].label.toStdString(), "Copy to other");
  EXPECT_EQ(items[5].tooltip.toStdString(),
            "Copy the selection to the other display. Right-click for options (Ctrl+Shift+C)");
  EXPECT_TRUE(items[5].always_labelled);
  EXPECT_FALSE(items[5].enabled);  // one display
  EXPECT_EQ(items[16].label.toStdString(), "Details");  // view shows the active tab's view mode
  EXPECT_TRUE(items[16].has_menu);
  set_display_view_mode(*w, 0, core::ViewMode::Thumbnails);
  EXPECT_EQ(toolbar(*w)[16].label.toStdString(), "Thumbnails");
  EXPECT_EQ(w->face->view_mode_name().toStdString(), "Thumbnails");
  set_display_view_mode(*w, 0, core::ViewMode::Details);
  EXPECT_EQ(items[21].kind, 3);  // room
  EXPECT_TRUE(items[22].enabled);  // palette
  // A press runs the command; the states follow.
  emit w->face->press_toolbar_item(0, 1, 10, 80);
  ASSERT_EQ(w->displays.size(), 2u);
  EXPECT_TRUE(toolbar(*w)[1].checked);
  EXPECT_TRUE(toolbar(*w)[5].enabled);
  emit w->face->press_toolbar_item(3, 0, 0, 0);  // no such toolbar
  emit w->face->press_toolbar_item(0, 99, 0, 0);
}

// A toolbar's shown button follows its item's changes: its label (and the
// width it takes) and its checked state.
TEST_F(Commands, AToolbarButtonFollowsItsItem) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return visual_item(root, QStringLiteral("toolbarSlot0_22")) != nullptr; }, 5000));
  auto slot = [&](int i) { return visual_item(root, QStringLiteral("toolbarSlot0_%1").arg(i)); };
  auto button = [&](int i) { return slot(i)->property("part").value<QQuickItem*>(); };
  ASSERT_NE(button(16), nullptr);
  ASSERT_NE(button(1), nullptr);
  EXPECT_EQ(button(16)->property("label").toString().toStdString(), "Details");
  EXPECT_TRUE(button(16)->property("menu_arrow").toBool());
  EXPECT_EQ(button(1)->property("tooltip").toString(), toolbar(*w)[1].tooltip);
  EXPECT_TRUE(button(1)->property("checkable").toBool());
  EXPECT_FALSE(button(1)->property("checked").toBool());
  const double details_width = slot(16)->width();
  set_display_view_mode(*w, 0, core::ViewMode::Thumbnails);
  EXPECT_EQ(button(16)->property("label").toString().toStdString(), "Thumbnails");
  EXPECT_GT(slot(16)->width(), details_width);
  set_display_view_mode(*w, 0, core::ViewMode::Details);
  EXPECT_EQ(button(16)->property("label").toString().toStdString(), "Details");
  EXPECT_EQ(slot(16)->width(), details_width);
  // A dimmed button (Copy to other, with one display) takes presses while
  // Customize is open, and is dimmed again after it closes.
  ui::CustomizeState* customize = w->globals->customize_state();
  ASSERT_FALSE(button(5)->isEnabled());
  run_command(*w, cmd::kCustomize);
  ASSERT_TRUE(customize->open());
  EXPECT_TRUE(button(5)->isEnabled());
  emit customize->close();
  ASSERT_FALSE(customize->open());
  EXPECT_FALSE(button(5)->isEnabled());
  emit w->face->press_toolbar_item(0, 1, 10, 80);
  ASSERT_EQ(w->displays.size(), 2u);
  EXPECT_TRUE(button(1)->property("checked").toBool());
  EXPECT_TRUE(button(5)->isEnabled());
}

// A right click on a toolbar button asks for that item's menu, also on a
// dimmed button, which takes no pointer itself; elsewhere on the row it asks
// for the toolbars' menu.
TEST_F(Commands, ARightClickOnAToolbarItemAsksForItsMenu) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return visual_item(root, QStringLiteral("toolbarSlot0_22")) != nullptr; }, 5000));
  ASSERT_FALSE(toolbar(*w)[5].enabled);  // Copy to other, with one display
  ASSERT_TRUE(toolbar(*w)[0].enabled);   // Tree
  QWindow* window = w->view.get();
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(at), window->mapToGlobal(QPointF(at)), Qt::RightButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(window, &e);
  };
  struct Case {
    const char* what;
    int slot;  // the slot clicked, or -1 for the row's free end
    int item;  // the item whose menu is asked for, -1 for the toolbars'
  };
  const Case cases[] = {
      {"an enabled button", 0, 0},
      {"a dimmed button", 5, 5},
      {"the row past its items", -1, -1},
  };
  for (const Case& c : cases) {
    QSignalSpy asked(w->face, &ui::MainWindow::show_toolbar_item_menu);
    QPoint at;
    if (c.slot >= 0) {
      QQuickItem* slot = visual_item(root, QStringLiteral("toolbarSlot0_%1").arg(c.slot));
      ASSERT_NE(slot, nullptr) << c.what;
      at = slot->mapToScene(QPointF(slot->width() / 2, slot->height() / 2)).toPoint();
    } else {
      QQuickItem* row = visual_item(root, QStringLiteral("toolbarRow0"));
      ASSERT_NE(row, nullptr);
      QQuickItem* last = visual_item(root, QStringLiteral("toolbarSlot0_22"));
      ASSERT_NE(last, nullptr);
      // Left of the last item, in the room before it.
      at = last->mapToScene(QPointF(-40, last->height() / 2)).toPoint();
    }
    send(QEvent::MouseButtonPress, at, Qt::RightButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked.size(), 1) << c.what;
    EXPECT_EQ(asked[0][0].toInt(), 0) << c.what;
    EXPECT_EQ(asked[0][1].toInt(), c.item) << c.what;
    emit w->face->close_popup_menu(false);
    QCoreApplication::processEvents();
  }
}

TEST_F(Commands, AStoredCustomizationShowsItsToolbarsAndMenus) {
  records::Config c;
  c.toolbars.push_back({"a", "First", true,
                        {records::Button{"user:rec", std::nullopt}, records::Button{"tree", std::string("")},
                         records::Menu{"Sets", "grid", {"tree", "user:rec", "nope"}}}});
  c.toolbars.push_back({"b", "Hidden one", false, {records::Button{"dual", std::nullopt}}});
  c.commands.push_back({"rec", "Record", "bulb", "", records::Builtin{"user:rec"}});
  ASSERT_TRUE(set_setting_config("customize", c));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  const auto items = toolbar(*w);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].label.toStdString(), "Record");
  EXPECT_EQ(items[0].tooltip.toStdString(), "Record");
  EXPECT_EQ(items[0].icon, 37);
  EXPECT_EQ(items[1].label.toStdString(), "");  // its own empty label: the icon alone
  EXPECT_EQ(items[2].kind, 1);
  EXPECT_EQ(items[2].tooltip.toStdString(), "Sets: a menu");
  EXPECT_EQ(toolbar(*w, 1).size(), 0u);  // only shown toolbars are rows

  // A user command whose action names another user command does nothing.
  const bool tree = w->tree_shown;
  run_command(*w, std::string_view("user:rec"));  // a user command: an id read at run time
  EXPECT_EQ(w->tree_shown, tree);

  emit w->face->press_toolbar_item(0, 2, 5, 90);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Folder tree", "Record", "nope"}));
  emit w->face->popup_choose(0);
  EXPECT_EQ(w->tree_shown, !tree);
  EXPECT_FALSE(w->face->popup_menu_open());

  // The Toolbars menu lists every toolbar, the bars and Customize.
  emit w->face->show_toolbar_item_menu(-1, -1, 20, 60);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"First", "Hidden one", "Favorites bar",
                                                        "Drives on the favorites bar", "Tab bar", "Address bar", "-",
                                                        "Customize…"}));
  emit w->face->popup_choose(1);  // shows the second toolbar
  EXPECT_EQ(toolbar(*w, 1).size(), 1u);
  EXPECT_EQ(get_setting_config("customize")->toolbars[1].shown, true);
}

// Only the shown toolbars become rows; the UI names a row by its place among them.
TEST_F(Commands, ShownToolbarsAreNamedByTheirPlaceAmongTheShown) {
  records::Config c;
  c.toolbars.push_back({"a", "A", false, {records::Button{"dual", std::nullopt}}});
  c.toolbars.push_back({"b", "B", true, {records::Button{"layout.flip", std::nullopt}, records::Space{}}});
  c.toolbars.push_back({"c", "C", false, {records::Button{"dual", std::nullopt}}});
  c.toolbars.push_back({"d", "D", true, {records::Button{"tree", std::nullopt}}});
  ASSERT_TRUE(set_setting_config("customize", c));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto* rows = dynamic_cast<ui::RecordListModel<ui::ToolbarRowData>*>(w->face->command_rows());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->count(), 2);
  EXPECT_EQ(rows->rows()[0].name, QStringLiteral("B"));
  EXPECT_EQ(rows->rows()[1].name, QStringLiteral("D"));
  EXPECT_EQ(toolbar(*w, 0).size(), 2u);
  ASSERT_EQ(toolbar(*w, 1).size(), 1u);
  // Row 1 is the fourth toolbar: its first button is the folder tree's.
  const bool tree = w->tree_shown;
  const bool dual = w->displays.size() > 1;
  emit w->face->press_toolbar_item(1, 0, 5, 90);
  EXPECT_EQ(w->tree_shown, !tree);
  emit w->face->press_toolbar_item(2, 0, 5, 90);  // no third row: nothing runs
  emit w->face->press_toolbar_item(1, 1, 5, 90);
  EXPECT_EQ(w->tree_shown, !tree);
  EXPECT_EQ(w->displays.size() > 1, dual);
}

TEST_F(Commands, KeysOfAFileList) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) dir_.write(name, name);
  fs::create_directory(dir_.host_path("sub"));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_EQ(tab->entries.size(), 5u);
  EXPECT_EQ(tab->entries[0].name(), "sub");

  struct Step {
    QString key;
    bool ctrl, shift;
    std::vector<std::string> selected;
  };
  const Step steps[] = {
      {kDown, false, false, {"sub"}},  // no cursor yet: the first entry
      {kDown, false, false, {"a.txt"}},
      {kDown, false, true, {"a.txt", "b.txt"}},
      {kDown, false, true, {"a.txt", "b.txt", "c.txt"}},
      {kUp, false, true, {"a.txt", "b.txt"}},
      {kEnd, false, false, {"d.txt"}},
      {kUp, true, false, {"d.txt"}},  // Ctrl moves the cursor only
      {" ", true, false, {"c.txt", "d.txt"}},  // Ctrl+Space toggles the cursor's item
      {ch(0x1B), false, false, {}},
      {"a", true, false, {"sub", "a.txt", "b.txt", "c.txt", "d.txt"}},
  };
  for (const Step& s : steps) {
    key(*w, s.key, s.ctrl, s.shift);
    EXPECT_EQ(selected(*w), s.selected) << s.key.toStdString() << (s.ctrl ? " ctrl" : "") << (s.shift ? " shift" : "");
  }
  EXPECT_TRUE(key(*w, "i", true));  // Ctrl+I inverts
  EXPECT_EQ(selected(*w), std::vector<std::string>{});

  // Enter opens the folder under the cursor; Alt+Up goes back up.
  key(*w, kUp, false, false);
  move_cursor(*w, 0, 0, false, false);
  EXPECT_TRUE(key(*w, kEnter));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win() + "\\sub");
  EXPECT_TRUE(key(*w, kUp, false, false, true));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win());
  ASSERT_TRUE(QTest::qWaitFor([&] { return display_active_tab(*w, 0)->loaded; }, 20000));

  // F8, F6, Ctrl+F6 and Ctrl+Shift+2 (whether the digit or its symbol comes).
  const bool tree = w->tree_shown;
  EXPECT_TRUE(key(*w, kF8));
  EXPECT_EQ(w->tree_shown, !tree);
  EXPECT_TRUE(key(*w, kF6));
  EXPECT_EQ(w->displays.size(), 2u);
  EXPECT_TRUE(key(*w, kF6, true));
  EXPECT_TRUE(w->vertical);
  EXPECT_TRUE(key(*w, "@", true, true));
  EXPECT_EQ(display_active_tab(*w, w->active_display)->format.view, core::ViewMode::List);
  EXPECT_TRUE(key(*w, "6", true, true));
  EXPECT_EQ(display_active_tab(*w, w->active_display)->format.view, core::ViewMode::Thumbnails);
  {
    struct ViewKey {
      const char* key;
      std::optional<core::ViewMode> view;  // none: the view stays
    } view_keys[] = {
        {"!", core::ViewMode::Details}, {"7", std::nullopt},   {"&", std::nullopt},
        {"12", std::nullopt},           {"", std::nullopt},    {"^", core::ViewMode::Thumbnails},
        {"3", core::ViewMode::SmallIcons}, {"$", core::ViewMode::LargeIcons}, {"%", core::ViewMode::Tiles},
    };
    for (const ViewKey& v : view_keys) {
      const core::ViewMode before = display_active_tab(*w, w->active_display)->format.view;
      key(*w, QString::fromUtf8(v.key), true, true);
      EXPECT_EQ(display_active_tab(*w, w->active_display)->format.view, v.view.value_or(before)) << "\"" << v.key << "\"";
    }
  }
  // Tab moves to the other display; without the tree it goes on to the toolbars, then the
  // favourites bar, and from the bar's last control back to the first display.
  if (w->tree_shown) key(*w, kF8);
  const size_t before = w->active_display;
  EXPECT_TRUE(key(*w, "\t"));
  EXPECT_NE(w->active_display, before);
  const bool toolbars = w->face->command_rows() && w->face->command_rows()->rowCount() > 0;
  const int serial = w->face->bar_focus_serial();
  EXPECT_TRUE(key(*w, "\t"));
  if (toolbars) {
    EXPECT_EQ(w->face->bar_focus_serial(), serial + 1);
    EXPECT_EQ(w->face->bar_focus_target(), 0);
    EXPECT_FALSE(w->face->bar_focus_last());
    emit w->face->bar_tab_out(0, false);
  }
  if (w->face->favorites_bar_shown()) {
    EXPECT_EQ(w->face->bar_focus_target(), 1);
    emit w->face->bar_tab_out(1, false);
  }
  EXPECT_EQ(w->active_display, before);
  // Shift+Tab from the first display goes back into the last bar, at its last control.
  const int back = w->face->bar_focus_serial();
  EXPECT_TRUE(key(*w, "\t", false, true));
  if (toolbars || w->face->favorites_bar_shown()) {
    EXPECT_EQ(w->face->bar_focus_serial(), back + 1);
    EXPECT_TRUE(w->face->bar_focus_last());
  }
  // Keys no table has are not taken.
  EXPECT_FALSE(key(*w, "m", true));
  EXPECT_FALSE(key(*w, "q", true));
}

TEST_F(Commands, MenuBarKeysAndMenus) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto* titles = dynamic_cast<ui::TextListModel*>(w->face->menu_titles());
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->rows(), (QStringList{"File", "Edit", "View", "Go", "Tools", "Help"}));
  auto* letters = dynamic_cast<ui::TextListModel*>(w->face->menu_access_letters());
  EXPECT_EQ(letters->rows(), (QStringList{"F", "E", "V", "G", "T", "H"}));

  // Alt pressed and released alone focuses File; again leaves the menu bar.
  key(*w, "", false, false, true);
  emit w->face->toggle_menubar_after_alt();
  EXPECT_EQ(w->face->menu_bar_focus(), 0);
  EXPECT_TRUE(key(*w, kLeft));
  EXPECT_EQ(w->face->menu_bar_focus(), 5);
  EXPECT_TRUE(key(*w, kRight));
  EXPECT_EQ(w->face->menu_bar_focus(), 0);
  key(*w, "", false, false, true);
  emit w->face->toggle_menubar_after_alt();
  EXPECT_EQ(w->face->menu_bar_focus(), -1);
  // Alt with another key between doesn't toggle.
  key(*w, "", false, false, true);
  key(*w, kLeft, false, false, true);
  emit w->face->toggle_menubar_after_alt();
  EXPECT_EQ(w->face->menu_bar_focus(), -1);

  // F10 and Alt+letter ask the UI for a menu, which opens it at its title.
  const int serial = w->face->menu_open_request_serial();
  EXPECT_TRUE(key(*w, kF10));
  EXPECT_EQ(w->face->menu_open_request(), 0);
  EXPECT_EQ(w->face->menu_open_request_serial(), serial + 1);
  EXPECT_TRUE(key(*w, "v", false, false, true));
  EXPECT_EQ(w->face->menu_open_request(), 2);
  EXPECT_FALSE(key(*w, "v", true, false, true));  // Ctrl+Alt+V isn't the menu bar's
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->face->open_menu() == 2; }, 5000));  // the title answered
  EXPECT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(w->face->completion_row(), 0);  // from the keyboard: the first row lit
  const ui::MenuRow* tree = popup_row(*w, "Folder tree");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->shortcut.toStdString(), "F8");
  EXPECT_EQ(tree->checked, w->tree_shown);
  EXPECT_TRUE(popup_row(*w, "Side by side or stacked")->disabled);  // one display
  EXPECT_TRUE(popup_row(*w, "View and sorting")->submenu);
  EXPECT_TRUE(popup_row(*w, "View and sorting")->shortcut.isEmpty());
  EXPECT_FALSE(popup_row(*w, "Light or dark")->disabled);

  // Stepping to the next menu; choosing New window opens a second window.
  emit w->face->step_menubar_menu(-2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->face->open_menu() == 0; }, 5000));
  EXPECT_EQ(popup_labels(*w).front(), "New");
  // One step back from File opens Help; one on from Help opens File again.
  emit w->face->step_menubar_menu(-1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->face->open_menu() == 5; }, 5000));
  emit w->face->step_menubar_menu(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->face->open_menu() == 0; }, 5000));
  EXPECT_EQ(popup_labels(*w).front(), "New");
  const int row = popup_index(*w, "New window");
  ASSERT_GE(row, 0);
  emit w->face->popup_choose(row);
  EXPECT_EQ(all_windows().size(), 2u);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_EQ(w->face->open_menu(), -1);

  // Hovering another title while a menu is open switches to it; the click that follows keeps it.
  emit w->face->open_menubar_menu(1, 60, 28);
  EXPECT_EQ(w->face->open_menu(), 1);
  EXPECT_EQ(popup_labels(*w).front(), "Undo");
  emit w->face->show_menubar_menu(5, 200, 28);
  EXPECT_EQ(w->face->open_menu(), 5);
  emit w->face->open_menubar_menu(5, 200, 28);
  EXPECT_TRUE(w->face->popup_menu_open());
  emit w->face->open_menubar_menu(5, 200, 28);  // a second click closes it
  EXPECT_FALSE(w->face->popup_menu_open());
}

// Narrowing the window drops the labels in two stages, then hides the last
// items behind "More buttons", whose menu lists exactly the hidden items.
TEST_F(Commands, ToolbarFitsTheWindowByLevels) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  auto row = [&] { return visual_item(w->view->rootObject(), QStringLiteral("toolbarRow0")); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return row() != nullptr; }, 5000));
  // The rows lay out before a frame is drawn: let two frames pass.
  auto settle = [&] {
    for (int i = 0; i < 2; ++i) {
      bool drawn = false;
      auto c = QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
      w->view->update();
      EXPECT_TRUE(QTest::qWaitFor([&] { return drawn; }, 5000)) << "no frame was drawn";
      QObject::disconnect(c);
    }
  };
  settle();
  const double full = row()->property("needed_full").toDouble();
  const double some = row()->property("needed_some").toDouble();
  const double none = row()->property("needed_none").toDouble();
  // Labels take room: each level is narrower, and a room adds nothing.
  EXPECT_GT(full, some);
  EXPECT_GT(some, none);
  EXPECT_GT(none, 23 * 4 + 16);
  struct Width {
    double width;
    int level;
    bool overflow;
  };
  const Width widths[] = {{full, 0, false}, {full - 1, 1, false}, {some, 1, false}, {some - 1, 2, false},
                          {none, 2, false}, {none - 1, 2, true},  {full + 200, 0, false}};
  for (const Width& c : widths) {
    w->view->rootObject()->setWidth(c.width);
    settle();
    EXPECT_EQ(row()->property("fit_level").toInt(), c.level) << c.width;
    EXPECT_EQ(row()->property("overflow").toBool(), c.overflow) << c.width;
  }
  // At 500 px the last items go behind More buttons, and are reported.
  w->view->rootObject()->setWidth(500);
  settle();
  ASSERT_TRUE(row()->property("overflow").toBool());
  std::vector<int> hidden;
  for (const auto& [bar, item] : overflow_items(*w)) {
    EXPECT_EQ(bar, 0);
    hidden.push_back(item);
  }
  ASSERT_FALSE(hidden.empty());
  // Exactly the items whose right end passes the row's width less 48 px go,
  // their buttons hidden; the others stay shown, at each width as the window
  // narrows and widens again.
  for (const double width : {500.0, 700.0, 420.0, 500.0}) {
    w->view->rootObject()->setWidth(width);
    settle();
    std::set<int> reported;
    for (const auto& [bar, item] : overflow_items(*w)) reported.insert(item);
    for (int i = 0; i < 23; ++i) {
      QQuickItem* slot = visual_item(w->view->rootObject(), QStringLiteral("toolbarSlot0_%1").arg(i));
      ASSERT_TRUE(slot) << i;
      const bool passes =
          row()->property("overflow").toBool() && 8 + slot->x() + slot->width() > row()->width() - 48;
      EXPECT_EQ(slot->property("overflowing").toBool(), passes) << width << " " << i;
      EXPECT_EQ(reported.count(i) == 1, passes) << width << " " << i;
      if (auto* part = slot->property("part").value<QQuickItem*>()) {
        EXPECT_EQ(part->isVisible(), !passes) << i;
      }
    }
  }
  EXPECT_EQ(hidden.back(), 22);  // the last item first of all
  for (size_t i = 1; i < hidden.size(); ++i) EXPECT_EQ(hidden[i], hidden[i - 1] + 1);
  emit w->face->show_toolbar_menu(0, 400, 80);
  std::vector<std::string> expected;
  const records::Config config = customize_config();
  for (int item : hidden) {
    const auto& it = config.toolbars[0].items[size_t(item)];
    if (const auto* b = std::get_if<records::Button>(&it)) expected.push_back(command_menu_text(config, b->command));
  }
  EXPECT_EQ(popup_labels(*w), expected);
  emit w->face->close_popup_menu(false);
  // Wide again: nothing is hidden.
  w->view->rootObject()->setWidth(1360);
  settle();
  EXPECT_TRUE(overflow_items(*w).empty());
}

// The widths the toolbar needs follow its items as they change in place and
// the theme's text size: after each change, in a wide row the room takes what
// the items leave, to the row's end; at the width the row needs with every
// label the labels show (each slot as wide as its button, on the whole
// pixel) and the room takes nothing; a pixel less drops labels.
// While Customize is open the room keeps 24 px even where the items leave it
// nothing.
TEST_F(Commands, ToolbarFitFollowsItsItemsAndTheTextSize) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  auto row = [&] { return visual_item(root, QStringLiteral("toolbarRow0")); };
  auto slot = [&](int i) { return visual_item(root, QStringLiteral("toolbarSlot0_%1").arg(i)); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return slot(22) != nullptr; }, 5000));
  auto settle = [&] {
    for (int i = 0; i < 2; ++i) {
      bool drawn = false;
      auto c = QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
      w->view->update();
      EXPECT_TRUE(QTest::qWaitFor([&] { return drawn; }, 5000)) << "no frame was drawn";
      QObject::disconnect(c);
    }
  };
  int room = -1;
  for (int i = 0; i < 23; ++i)
    if (slot(i)->property("kind").toInt() == 3) room = i;
  ASSERT_GE(room, 0);
  ui::Theme* theme = w->globals->theme();
  ui::CustomizeState* customize = w->globals->customize_state();
  const struct {
    const char* what;
    std::function<void()> change;
    int grows;  // how the width needed with every label changes: wider (1), narrower (-1), the same (0)
  } steps[] = {
      {"as shown", [] {}, 0},
      {"a longer label", [&] { set_display_view_mode(*w, 0, core::ViewMode::Thumbnails); }, 1},
      {"larger text", [&] { theme->set_scale(1.25); }, 1},
      {"the shorter label again", [&] { set_display_view_mode(*w, 0, core::ViewMode::Details); }, -1},
      {"the text size back", [&] { theme->set_scale(1.0); }, -1},
      {"Customize open", [&] { run_command(*w, cmd::kCustomize); }, 0},
      {"Customize closed", [&] { emit customize->close(); }, 0},
  };
  double before = 0;
  root->setWidth(2400);
  for (const auto& s : steps) {
    // Each change in a row as wide as before.
    s.change();
    settle();
    const double full = row()->property("needed_full").toDouble();
    if (before > 0) {
      EXPECT_EQ(full > before ? 1 : full < before ? -1 : 0, s.grows) << s.what << ": " << before << " to " << full;
    }
    before = full;
    // Wider than that: the room takes what the items leave, to the row's end.
    EXPECT_EQ(8 + slot(22)->x() + slot(22)->width(), 2400 - 8) << s.what;
    root->setWidth(full);
    settle();
    EXPECT_EQ(row()->property("fit_level").toInt(), 0) << s.what;
    for (int i = 0; i < 23; ++i) {
      QQuickItem* part = slot(i)->property("part").value<QQuickItem*>();
      if (!part || slot(i)->property("kind").toInt() == 2) continue;
      EXPECT_FALSE(part->property("compact").toBool()) << s.what << " " << i;
      EXPECT_EQ(slot(i)->width(), std::ceil(part->implicitWidth())) << s.what << " " << i;
    }
    EXPECT_EQ(slot(room)->width(), customize->open() ? 24 : 0) << s.what;
    root->setWidth(full - 1);
    settle();
    EXPECT_EQ(row()->property("fit_level").toInt(), 1) << s.what;
    root->setWidth(2400);
    settle();
  }
}

// A toolbar's items sit from the left, 4 px apart, on whole pixels, at every
// width the window takes; a room takes the width the items leave, so the
// items after it end at the right edge, and none (nor a gap) in a window too
// narrow for the items.
TEST_F(Commands, ToolbarItemsKeepTheirPlacesFromTheLeft) {
  records::Config c;
  const records::Item back = records::Button{"back", std::nullopt};
  const records::Item up = records::Button{"up", std::nullopt};
  const records::Item line = records::Separator{};
  const records::Item room = records::Space{};
  c.toolbars.push_back({"plain", "Plain", true, {back, up, line, back, up}});
  c.toolbars.push_back({"roomy", "Roomy", true, {back, room, up}});
  set_customize_config(c);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  auto slot = [&](int bar, int item) {
    return visual_item(root, QStringLiteral("toolbarSlot%1_%2").arg(bar).arg(item));
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return slot(1, 2) != nullptr; }, 5000));
  auto settle = [&] {
    for (int i = 0; i < 2; ++i) {
      bool drawn = false;
      auto conn = QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
      w->view->update();
      EXPECT_TRUE(QTest::qWaitFor([&] { return drawn; }, 5000)) << "no frame was drawn";
      QObject::disconnect(conn);
    }
  };
  std::vector<double> first_places;
  for (double width : {1360.0, 900.0, 1200.0}) {
    root->setWidth(width);
    settle();
    std::vector<double> places;
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(slot(0, i));
      places.push_back(slot(0, i)->x());
      EXPECT_EQ(places[i], std::round(places[i])) << width << " " << i;
      if (i > 0) {
        EXPECT_EQ(places[i], places[i - 1] + slot(0, i - 1)->width() + 4) << width << " " << i;
      }
    }
    EXPECT_EQ(places[0], 0) << width;
    if (first_places.empty()) first_places = places;
    EXPECT_EQ(places, first_places) << width;
    // The room: the last item ends 8 px in from the window's right edge.
    QQuickItem* last = slot(1, 2);
    EXPECT_EQ(slot(1, 0)->x(), 0) << width;
    EXPECT_EQ(8 + last->x() + last->width(), width - 8) << width;
    EXPECT_GT(slot(1, 1)->width(), width - 200) << width;
  }
  root->setWidth(60);
  settle();
  // The room of no width takes no gap either.
  EXPECT_EQ(slot(1, 1)->width(), 0);
  EXPECT_EQ(slot(1, 2)->x(), slot(1, 0)->width() + 4);
}

// A user command with {file} on a file whose name holds quotes and braces
// passes exactly that name as one argument, without a shell.
TEST_F(Commands, UserCommandGetsOneArgumentPerPath) {
  const std::string name = "a \"b\" {folder}.txt";
  dir_.write(name, "x");
  dir_.write("other.txt", "y");
  const std::string script = dir_.host_path("record.sh");
  records::Config c;
  c.commands.push_back({"rec", "Record", "bulb", "", records::Run{"  " + script + " ", "{file} {folder}"}});
  set_customize_config(c);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  TabRef tab = display_active_tab(*w, 0);
  // Its quotes can't be in a Windows name: the list shows stand-ins, the program gets the name itself.
  for (size_t i = 0; i < tab->entries.size(); ++i)
    if (tab->entries[i].name().find("{folder}") != std::string::npos) move_cursor(*w, 0, i, false, false);
  ASSERT_EQ(selected(*w).size(), 1u);

  const UserLaunch launch = user_command_launch(*w, std::get<records::Run>(c.commands[0].action));
  EXPECT_EQ(launch.program, script);
  EXPECT_EQ(launch.args, (std::vector<std::string>{dir_.host_path(name), dir_.host()}));
  EXPECT_EQ(launch.working_folder, std::optional<std::string>(dir_.host()));

  // Starting it for real, and without a shell, is the script test's (test_commands.py).
}

}  // namespace
}  // namespace orv::app
