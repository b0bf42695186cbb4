// The Hotkeys, File types and Look pages of the Customize band: their row
// builders, key texts, key clashes, colour texts and theme files as tables of
// cases, and the pages in real windows on the offscreen platform over an
// in-memory store: what each answer stores, says and applies to every window.
#include <QCoreApplication>
#include <QFontInfo>
#include <QQuickItem>
#include <QQuickView>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/key_combos.h"
#include "app/base/looks.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/customize/customize.h"
#include "app/customize/file_types_page.h"
#include "app/customize/hotkeys_page.h"
#include "app/customize/look_page.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "records/customize.h"
#include "shell/typenames.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/keys.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/theme.h"

namespace orv::app {
namespace {

using records::HotkeyScope;

// Calls the page helpers directly with literal values first, then drives the same pages in real
// windows through CustomizePagesWindow. A window test sets properties on the CustomizeState, emits
// the signal a control would send, and reads back the properties, the stored settings and
// sometimes a second window's theme. The settings store and the preferences are shared by those
// windows, so the fixture resets them around each test. Steps inside a window test build on one
// another: row indexes and stored counts depend on what the earlier steps left behind.
TEST(CustomizePages, KeyPressesBecomeTheTextsTheWindowLooksUp) {
  // One key event as Qt delivers it, with the stored key text it must become. No value means the
  // press is no key by itself, as when only Ctrl or Shift goes down.
  struct Case {
    int key;
    QString text;
    Qt::KeyboardModifiers mods;
    std::optional<std::string> expected;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier,
                              meta = Qt::MetaModifier;
  // With Ctrl held the event's text is a control character: K is the 11th letter, so Ctrl+K
  // arrives as QChar(11). The letter therefore has to come from the key code, not from the text.
  // Shift stays in the result even where the character already needs it, as in Shift+!.
  std::vector<Case> cases = {
      {Qt::Key_K, "k", {}, "K"},
      {Qt::Key_K, QString(QChar(11)), ctrl, "Ctrl+K"},
      {Qt::Key_K, QString(QChar(11)), ctrl | alt, "Ctrl+Alt+K"},
      {Qt::Key_K, "K", shift, "Shift+K"},
      {Qt::Key_K, "k", alt, "Alt+K"},
      {Qt::Key_K, "k", meta, "Win+K"},
      {Qt::Key_K, QString(QChar(11)), ctrl | alt | shift | meta, "Ctrl+Alt+Shift+Win+K"},
      {Qt::Key_Space, " ", {}, "Space"},
      {Qt::Key_Delete, "\x7f", {}, "Del"},
      {Qt::Key_Delete, "", shift, "Shift+Del"},
      {Qt::Key_Exclam, "!", shift, "Shift+!"},
      {Qt::Key_Return, "\r", alt, "Alt+Enter"},
      {Qt::Key_Escape, "\x1b", {}, "Esc"},
      // AltGr on a German layout: the character it makes, with Ctrl and Alt held.
      {Qt::Key_At, "@", ctrl | alt, "Ctrl+Alt+@"},
      {Qt::Key_Control, "", ctrl, std::nullopt},
      {Qt::Key_Shift, "", shift, std::nullopt},
  };
  // Qt numbers the function keys in a row, so Key_F1 + n - 1 gives F1 for n = 1 and F12 for n =
  // 12.
  for (int n = 1; n <= 12; ++n) cases.push_back({Qt::Key_F1 + n - 1, "", {}, "F" + std::to_string(n)});
  cases.push_back({Qt::Key_F5, "", ctrl, "Ctrl+F5"});
  for (const Case& c : cases) {
    // The text is made in two steps, as in the running page: ui::key_text reduces the Qt event to
    // the UI's own text, then key_text puts the modifier names in front.
    const QString ui_text = ui::key_text(c.key, c.text, c.mods);
    // The flags are passed as Ctrl, Shift, Alt, Win, while the written text has the order Ctrl,
    // Alt, Shift, Win. All four are bools, so swapping two arguments would still compile.
    EXPECT_EQ(key_text(ui_text, c.mods & ctrl, c.mods & shift, c.mods & alt, c.mods & meta), c.expected)
        << "key " << c.key << " text " << c.text.toStdString();
  }
}

TEST(CustomizePages, KeyClashes) {
  records::Config config;
  // Each entry is the keys, the command id and the scope. The same keys count only within their
  // own scope, so one binding is placed in the window and one in the tree.
  config.hotkeys = {{"Ctrl+Alt+K", "folder.new", HotkeyScope::Window},
                    {"Ctrl+Alt+T", "find", HotkeyScope::Tree}};
  // A question to key_conflict: may this command take these keys in this scope? The expected value
  // is the label of the command already holding them, not its id, and no value means the keys are
  // free or already belong to the asking command.
  struct Case {
    const char* keys;
    HotkeyScope scope;
    const char* command;
    std::optional<std::string> expected;
  } cases[] = {
      {"Ctrl+Alt+K", HotkeyScope::Window, "copy", "New folder"},
      {"Ctrl+Alt+K", HotkeyScope::Window, "folder.new", std::nullopt},  // its own key
      {"Ctrl+Alt+K", HotkeyScope::Tree, "copy", std::nullopt},
      {"Ctrl+C", HotkeyScope::Window, "user:x", "Copy"},
      {"Ctrl+C", HotkeyScope::Window, "copy", std::nullopt},
      {"Ctrl+C", HotkeyScope::Tree, "user:x", std::nullopt},
      {"Ctrl+C", HotkeyScope::Global, "user:x", std::nullopt},
      {"Ctrl+T", HotkeyScope::Window, "copy", "New tab"},
      {"F2", HotkeyScope::Window, "folder.new", "Rename in place"},
      {"Ctrl+L", HotkeyScope::Window, "copy", "Type a path"},
      {"Backspace", HotkeyScope::Window, "copy", "Back (or Up: Preferences > Navigation)"},
      {"F2", HotkeyScope::Viewer, "copy", std::nullopt},
      {"Ctrl+Alt+T", HotkeyScope::Tree, "copy", "Find files"},
      {"Ctrl+Alt+Q", HotkeyScope::Window, "copy", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_conflict(config, c.keys, c.scope, c.command), c.expected) << c.keys << " for " << c.command;
  // Every fixed key is written as normalize_keys writes it.
  EXPECT_EQ(fixed_keys().size(), 29u);
  for (const FixedKey& k : fixed_keys()) EXPECT_EQ(normalize_keys(k.keys), std::string(k.keys));
}

TEST(CustomizePages, HotkeyRows) {
  records::Config config;
  // The command has the id u1, and hotkeys refer to it as "user:u1", the prefix keeping it apart
  // from built-in ids such as "folder.new".
  config.commands.push_back({"u1", "Open in the editor", "pencil", "", records::Run{"gedit", "{files}"}});
  config.hotkeys = {{"Ctrl+Alt+N", "folder.new", HotkeyScope::Window},
                    {"Ctrl+Alt+M", "folder.new", HotkeyScope::Global},
                    {"Ctrl+E", "user:u1", HotkeyScope::Tree}};
  std::vector<std::string> ids;
  // The search ignores case and matches inside the label, so "NEW F" finds "New folder". ids is
  // filled alongside the rows: ids[i] is the command of rows[i].
  const auto rows = hotkey_rows(config, "NEW F", ids);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ids[0], "folder.new");
  EXPECT_EQ(rows[0].label, "New folder");
  // The built-in key comes first, then the configured ones in their stored order, whatever their
  // scope.
  EXPECT_EQ(rows[0].detail, "Ctrl+Shift+N, Ctrl+Alt+N, Ctrl+Alt+M");
  // The same ids vector is passed again on purpose: it must end up holding only "user:u1", so the
  // call replaces old contents rather than adding to them.
  const auto mine = hotkey_rows(config, "editor", ids);
  ASSERT_EQ(ids, std::vector<std::string>{"user:u1"});
  EXPECT_EQ(mine[0].detail, "Ctrl+E");
  {
    // Every command, the PowerShell rows too where pwsh is installed.
    test::TempDir bin;
    ::chmod(bin.write("pwsh", "#!/bin/sh\n").c_str(), 0755);
    // PATH is copied into a string because the pointer from getenv may not survive the setenv that
    // follows. The copy is what gets put back, so later code in the process finds its programs
    // again.
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.host().c_str(), 1);
    // An empty search lists everything: the whole built-in table plus the one command configured
    // above.
    EXPECT_EQ(hotkey_rows(config, "", ids).size(), COMMANDS.size() + 1);
    ::setenv("PATH", saved.c_str(), 1);
  }
  // Only configured keys are listed here, each with its scope in words. The built-in Ctrl+Shift+N
  // is missing because this list is for keys that can be removed.
  EXPECT_EQ(hotkey_key_rows(config, "folder.new"),
            (std::vector<ListRow>{{"Ctrl+Alt+N", "In the file list", 4, icon_by_name("grid")},
                                  {"Ctrl+Alt+M", "Anywhere on the desktop", 4, icon_by_name("grid")}}));
  // A hotkey is identified by keys and scope together. Ctrl+Alt+N exists only in the Window scope,
  // so dropping it from the Tree scope changes nothing and all three entries remain.
  drop_hotkey(config, "Ctrl+Alt+N", HotkeyScope::Tree);
  EXPECT_EQ(config.hotkeys.size(), 3u);
  drop_hotkey(config, "Ctrl+Alt+N", HotkeyScope::Window);
  EXPECT_EQ(keys_of_command(config, "folder.new"), std::vector<std::string>{"Ctrl+Alt+M"});
}

TEST(CustomizePages, TypeRowsAndGroups) {
  // jpg sits in two groups so that its row must name both, and one group has no types, to check
  // the "0 types" wording.
  const std::vector<records::TypeGroup> groups = {{"Images", {"jpg", "png"}}, {"Photos", {"jpg"}}, {"Empty", {}}};
  const std::vector<std::string> exts = {"jpeg", "jpg", "png", "txt", "xjp"};
  const std::vector<std::string> names = {"JPEG image", "JPEG image", "PNG image", "Plain text", "X file"};
  // exts and names run in parallel, names[i] describing exts[i]. The three groups come first, then
  // the five types, so .jpg, the second type, lands at row 3 + 1 = 4.
  TypeList all = type_rows(groups, exts, names, "");
  ASSERT_EQ(all.rows.size(), 8u);
  EXPECT_EQ(all.rows[0], (ListRow{"Images (group)", "2 types", 4, icon_by_name("grid")}));
  EXPECT_EQ(all.rows[1].detail, "1 type");
  EXPECT_EQ(all.rows[2].detail, "0 types");
  EXPECT_EQ(all.rows[4], (ListRow{".jpg", "JPEG image · Images, Photos", 0, icon_by_name("more")}));
  EXPECT_EQ(all.rows[5].detail, "PNG image · Images");
  // The keys are what type menus are stored under: "group:" and the name for a group, the dotted
  // extension for a type. The prefix keeps the two kinds from colliding.
  EXPECT_EQ(all.keys[0], "group:Images");
  EXPECT_EQ(all.keys[4], ".jpg");
  // Only types are counted as matching, so the result is 5 although there are 8 rows.
  EXPECT_EQ(all.matching, 5u);
  // The search is trimmed, loses its dots and is lower-cased; names match too.
  TypeList jp = type_rows(groups, exts, names, "  .JP ");
  // "  .JP " becomes "jp", which is looked for anywhere in the extension, so .xjp matches as well.
  // No group name contains it, so no group row appears.
  EXPECT_EQ(jp.keys, (std::vector<std::string>{".jpeg", ".jpg", ".xjp"}));
  TypeList by_name = type_rows(groups, exts, names, "plain");
  EXPECT_EQ(by_name.keys, std::vector<std::string>{".txt"});
  // The limit cuts the type rows only. Groups that match are still listed in full, and the
  // matching count is taken before the cut.
  TypeList limited = type_rows(groups, exts, names, "p", 2);
  EXPECT_EQ(limited.matching, 5u);  // jpeg, jpg, png, txt (Plain), xjp
  EXPECT_EQ(limited.rows.size(), 4u);  // the groups Photos and Empty, and two types

  records::Config config;
  config.type_menus = {{"group:Images", "Edit", "rename"}, {".jpg", "Copy it", "copy"}, {"group:Images", "Mine", "user:z"}};
  // A known command id is shown by its label, but user:z has no command in this config, so its raw
  // id is shown instead. The entry for .jpg is left out because rows belong to exactly one key.
  EXPECT_EQ(type_menu_rows(config, "group:Images"),
            (std::vector<ListRow>{{"Edit", "Rename with patterns", 4, icon_by_name("chevron-right")},
                                  {"Mine", "user:z", 4, icon_by_name("chevron-right")}}));
  // This config never set any groups, so dropping one first has to turn the six standard groups
  // into a stored list; without Images five remain. Both entries under "group:Images" go with it,
  // and only the .jpg entry is left.
  drop_type_group(config, "Images");
  ASSERT_TRUE(config.groups);
  EXPECT_EQ(config.groups->size(), 5u);
  EXPECT_EQ(config.type_menus.size(), 1u);
}

TEST(CustomizePages, ColourTexts) {
  // Three outcomes are told apart: a normalized "#rrggbb" in lower case, an empty text for blank
  // input, which means no colour is set, and no value for something that isn't a colour. A lone
  // "#" is refused rather than taken as blank.
  struct Case {
    const char* text;
    std::optional<std::string> expected;
  } cases[] = {
      {"9A4F00", "#9a4f00"}, {"#9a4f00", "#9a4f00"}, {" ##9A4f00 ", "#9a4f00"}, {"", ""},     {"   ", ""},
      {"12345", std::nullopt}, {"#1234567", std::nullopt}, {"blue", std::nullopt}, {"#12 456", std::nullopt},
      {"gggggg", std::nullopt}, {"#", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_colour(c.text), c.expected) << "'" << c.text << "'";
}

TEST(CustomizePages, ThemeFiles) {
  records::NamedTheme dusk{"Dusk", 2, {"#8764b8", "#141417", "", "Calibri", 110, 2}};
  const std::string text = theme_file_text(dusk);
  // The text ends at the closing brace, with no newline after it, and the exported file must keep
  // it that way.
  EXPECT_EQ(text.back(), '}');
  EXPECT_EQ(text, theme_file_text(dusk));
  // nlohmann's default object type keeps its keys sorted, so parsing and dumping again gives the
  // same bytes only if the writer already used that order and two-space indentation.
  const auto doc = nlohmann::json::parse(text);
  EXPECT_EQ(doc.dump(2), text);  // keys in byte order, two spaces
  EXPECT_EQ(doc["orvanel_theme"], 1);
  EXPECT_EQ(doc["theme"]["look"]["scale"], 110);
  // Reading back what was written gives an equal theme, so none of the fields is lost or altered
  // on the way through a file.
  EXPECT_EQ(read_theme_file(text), dusk);

  // Bytes offered as a theme file. No expected value means the whole file is refused; otherwise
  // expected holds the theme after unusable values have been replaced.
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<records::NamedTheme> expected;
  };
  // Wraps a theme object in the outer object that a theme file needs, so that a case shows only
  // the part it is about.
  auto file = [](const std::string& theme) { return R"({"orvanel_theme": 1, "theme": )" + theme + "}"; };
  std::string utf16;
  // Putting a zero byte after each character makes little-endian UTF-16, which works this simply
  // because the text is plain ASCII. The case adds the matching byte-order mark in front.
  for (char c : text) {
    utf16 += c;
    utf16 += '\0';
  }
  // Problems with the file, its outer object or the name refuse it, while bad values inside a
  // theme are repaired. Numbers are held to their range: mode 1e300 becomes 2, scale 5000 becomes
  // 140 and density -7 becomes 0. Colours that can't be read become empty, and missing values take
  // the defaults, scale 100 and density 1.
  const Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" + text, std::nullopt},
      {"UTF-16", "\xFF\xFE" + utf16, std::nullopt},
      {"not UTF-8", file(R"({"name": "D\xFFsk", "mode": 0, "look": {}})"), std::nullopt},
      {"no theme", R"({"orvanel_theme": 1})", std::nullopt},
      {"not JSON", "theme = dusk", std::nullopt},
      {"an empty name", file(R"({"name": "  ", "mode": 1, "look": {}})"), std::nullopt},
      {"a name that is no text", file(R"({"name": 5, "mode": 1, "look": {}})"), std::nullopt},
      {"huge numbers", file(R"({"name": "Big", "mode": 1e300, "look": {"scale": 5000, "density": -7, "accent": "blue"}})"),
       records::NamedTheme{"Big", 2, {"", "", "", "", 140, 0}}},
      {"colours of its own kind", file(R"({"name": " Mixed ", "look": {"accent": "9A4F00", "bg": 12, "surface": "#12345"}})"),
       records::NamedTheme{"Mixed", 0, {"#9a4f00", "", "", "", 100, 1}}},
      {"no look", file(R"({"name": "Bare", "mode": 2})"), records::NamedTheme{"Bare", 2, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_theme_file(c.bytes), c.expected) << c.what;
  // The font text alone is 1 MiB, so the file is larger than that. Its JSON is well formed and its
  // name is valid, which leaves the size as the reason for refusing it.
  EXPECT_EQ(read_theme_file(file(R"({"name": "x", "font": ")" + std::string(size_t(1) << 20, 'a') + "\"}")),
            std::nullopt);

  // A slash, a backslash, a colon and a control character each become one underscore, so a theme's
  // name can't point into another folder when it is used as a file name.
  EXPECT_EQ(theme_file_name("Dusk"), "Dusk.json");
  EXPECT_EQ(theme_file_name("a/b\\c:d\x01"), "a_b_c_d_.json");
}

TEST(CustomizePages, ThemeFileOfAThemeWithoutAFont) {
  // A theme without a font keeps "font" as an empty text; the keys come in byte order.
  const std::string value = theme_file_text({"Plain", 1, {}});
  // The order is checked level by level through the position of each quoted key: look, mode, name
  // in the theme, then neighbouring keys inside the look.
  EXPECT_LT(value.find("\"look\""), value.find("\"mode\""));
  EXPECT_LT(value.find("\"mode\""), value.find("\"name\""));
  EXPECT_LT(value.find("\"accent\""), value.find("\"bg\""));
  EXPECT_LT(value.find("\"density\""), value.find("\"font\""));
  EXPECT_NE(value.find("\"font\": \"\""), std::string::npos);
}

TEST(CustomizePages, ThemeListAndNames) {
  const std::vector<records::NamedTheme> saved = {{"Dusk", 2, {}}};
  // The one saved theme comes before the eight that come with the program, so every built-in index
  // moves up by one: Midnight, fourth of its kind, is at row 1 + 3 = 4.
  const auto rows = theme_rows(saved);
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], (ListRow{"Dusk", "yours", 4, 23}));
  EXPECT_EQ(rows[4], (ListRow{"Midnight", "comes with it", 4, 23}));
  EXPECT_EQ(theme_of_row(saved, 0)->name, "Dusk");
  EXPECT_EQ(theme_of_row(saved, 4)->look.bg, "#141417");
  // There are nine rows, so 9 is the first index past the end. -1 is what the page uses for no
  // selection, and it must give no theme instead of reading before the list.
  EXPECT_EQ(theme_of_row(saved, 9), std::nullopt);
  EXPECT_EQ(theme_of_row(saved, -1), std::nullopt);
  // The comparison ignores case but takes the whole name, so a user may still call a theme
  // "Midnight blue".
  EXPECT_TRUE(is_builtin_theme_name("MIDNIGHT"));
  EXPECT_FALSE(is_builtin_theme_name("Midnight blue"));
  std::vector<records::NamedTheme> themes = {{"dusk", 0, {}}, {"Dusk", 1, {}}, {"Dawn", 1, {}}};
  // Every spelling is dropped, not just the first one found: "dusk" and "Dusk" both go.
  drop_theme_any_case(themes, "DUSK");
  ASSERT_EQ(themes.size(), 1u);
  EXPECT_EQ(themes[0].name, "Dawn");
  const auto accents = accent_choices();
  ASSERT_EQ(accents.size(), 9u);
  EXPECT_EQ(accents[0].hex, "#9a4f00");
  EXPECT_EQ(accents[0].name, "Amber");
  EXPECT_EQ(accents[8].hex, "#4a5459");
}

// Gives each window test a known starting point and small helpers that read the page models as
// plain strings and play the part of the user.
class CustomizePagesWindow : public WindowTest {
 protected:
  // Brings the stored state to a known point before a window opens: a customization with only the
  // default toolbar, and no stored look, themes or mode.
  void SetUp() override {
    records::Config c;
    c.toolbars.push_back(default_main_toolbar());
    ASSERT_TRUE(set_setting_config("customize", c));
    // The configuration is also held in memory, so it has to be forgotten after the store is
    // written, or a window would go on using what an earlier test left.
    forget_customize_config();
    (void)store::lock_store(store::ui_store())->exec("DELETE FROM settings WHERE key IN ('look', 'themes', 'theme.mode')");
    // The preferences in memory still hold the old values after the rows are deleted, so they are
    // read again from the store.
    reload_preferences();
  }
  // The trigger is dropped here as well as in the test that creates it, because a failed ASSERT
  // leaves that test early and later writes of the look would then be refused.
  void TearDown() override {
    (void)store::lock_store(store::ui_store())->exec("DROP TRIGGER IF EXISTS refuse_look");
    (void)store::lock_store(store::ui_store())->exec("DELETE FROM settings WHERE key IN ('look', 'themes', 'theme.mode')");
    reload_preferences();
    WindowTest::TearDown();
  }
  // Reads the customization through the store and not from the page, so an expectation on it shows
  // what was really saved. Nothing stored reads as an empty config.
  static records::Config stored() { return get_setting_config("customize").value_or(records::Config{}); }
  static ui::CustomizeState* ui(WindowState& w) { return w.globals->customize_state(); }
  // A missing model, or one with another row type, gives no rows instead of a crash, so the test
  // fails at its own comparison.
  static std::vector<ui::CustomizeRow> rows(QAbstractItemModel* model) {
    auto* m = dynamic_cast<ui::RecordListModel<ui::CustomizeRow>*>(model);
    return m ? m->rows() : std::vector<ui::CustomizeRow>{};
  }
  static std::vector<std::string> labels(QAbstractItemModel* model) {
    std::vector<std::string> out;
    for (const auto& r : rows(model)) out.push_back(r.label.toStdString());
    return out;
  }
  // Finds a row by its label because indexes shift with the search and the groups. It returns -1
  // when the label isn't listed, so a test that needs the row should check for that first.
  static int row_of(QAbstractItemModel* model, const std::string& label) {
    const auto all = labels(model);
    auto it = std::find(all.begin(), all.end(), label);
    return it == all.end() ? -1 : int(it - all.begin());
  }
  // Accepts the open prompt with this text, which has to be set before the prompt is finished. A
  // refused answer leaves the prompt open with its error, so a test can simply answer again.
  static void answer(WindowState& w, const std::string& text) {
    ui::MainState* m = w.globals->main_state();
    m->set_prompt_text(QString::fromStdString(text));
    m->prompt_done(true);
  }
  // Opens the Customize band and turns to a page: 2 is Hotkeys, 3 is File types and 4 is Look.
  // Setting the page property is followed by the signal, as it would be after a click, so the page
  // fills its lists.
  static void open_page(WindowState& w, int page) {
    run_command(w, cmd::kCustomize);
    ui(w)->set_page(page);
    emit ui(w)->page_set();
  }
  static std::string s(const QString& t) { return t.toStdString(); }
  test::TempDir dir_;
};

TEST_F(CustomizePagesWindow, HotkeysAssignClashAndRemove) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 2);
  EXPECT_EQ(s(ui(*w)->hotkeys_title()), "Choose a command");
  EXPECT_EQ(s(ui(*w)->hotkey_scope_text()), "In the file list");
  ui(*w)->set_hotkeys_search("new f");
  emit ui(*w)->hotkeys_refresh();
  ASSERT_EQ(labels(ui(*w)->hotkey_rows()), std::vector<std::string>{"New folder"});
  // The index counts rows of the filtered list, not of the command table, so it has to follow the
  // refresh for the search it belongs to.
  emit ui(*w)->hotkeys_refresh_command(0);
  EXPECT_EQ(ui(*w)->hotkeys_command(), 0);
  EXPECT_EQ(s(ui(*w)->hotkeys_title()), "Keys for New folder");
  // New folder already has its built-in Ctrl+Shift+N, but this list holds only keys the user gave,
  // so it starts empty.
  EXPECT_TRUE(rows(ui(*w)->hotkeys()).empty());

  // One press of Assign. anyway says the user has already agreed to take keys that clash, and flag
  // marks a message that asks that question instead of just reporting.
  struct Step {
    const char* keys;
    bool anyway;
    const char* message;
    bool flag;
  } steps[] = {
      {"Ctrl+Alt", false, "Those aren't keys: press them in the box, or type them like Ctrl+Alt+K.", false},
      {"ctrl+alt+k", false, "Ctrl+Alt+K runs it in the file list.", false},
      {"Ctrl+Alt+K", false, "Ctrl+Alt+K already runs it.", false},
      {"F2", false, "F2 already does “Rename in place” in the file list.", true},
      {"F2", true, "F2 runs it in the file list.", false},
  };
  // The steps depend on their order. The lower-case "ctrl+alt+k" is normalized and stored, so the
  // third step finds the command already has it. F2 is first held back with a question, and the
  // same keys with anyway set are then stored.
  for (const Step& step : steps) {
    ui(*w)->set_hotkey_keys_text(step.keys);
    emit ui(*w)->hotkey_assign(step.anyway);
    EXPECT_EQ(s(ui(*w)->hotkey_message()), step.message) << step.keys;
    EXPECT_EQ(ui(*w)->hotkey_message_flag(), step.flag) << step.keys;
  }
  // A successful assignment empties the box, ready for the next keys.
  EXPECT_EQ(ui(*w)->hotkey_keys_text(), "");
  EXPECT_EQ(labels(ui(*w)->hotkeys()), (std::vector<std::string>{"Ctrl+Alt+K", "F2"}));
  EXPECT_EQ(s(rows(ui(*w)->hotkeys())[0].detail), "In the file list");
  // Five attempts leave two entries: refused keys, repeated keys and the unanswered question store
  // nothing.
  EXPECT_EQ(stored().hotkeys,
            (std::vector<records::Hotkey>{{"Ctrl+Alt+K", "folder.new", HotkeyScope::Window},
                                          {"F2", "folder.new", HotkeyScope::Window}}));
  EXPECT_EQ(s(rows(ui(*w)->hotkey_rows())[0].detail), "Ctrl+Shift+N, Ctrl+Alt+K, F2");

  // A key press in the box writes its text and takes the question away.
  ui(*w)->set_hotkey_keys_text("F2");
  emit ui(*w)->hotkey_assign(false);
  // The flags stand for Ctrl, Shift, Alt and Win, so the third one here is Alt. The event's text
  // is again the control character for K.
  emit ui(*w)->hotkey_keys_captured(ui::key_text(Qt::Key_K, QString(QChar(11)), Qt::ControlModifier | Qt::AltModifier),
                                    true, false, true, false);
  EXPECT_EQ(s(ui(*w)->hotkey_keys_text()), "Ctrl+Alt+K");
  EXPECT_EQ(s(ui(*w)->hotkey_message()), "");
  EXPECT_FALSE(ui(*w)->hotkey_message_flag());
  // A modifier pressed alone makes no key text, so what the box already holds must stay. Otherwise
  // pressing Ctrl on the way to a new combination would wipe it.
  emit ui(*w)->hotkey_keys_captured(ui::key_text(Qt::Key_Control, "", Qt::ControlModifier), true, false, false, false);
  EXPECT_EQ(s(ui(*w)->hotkey_keys_text()), "Ctrl+Alt+K");
  // Clear takes the typed keys and a message away.
  emit ui(*w)->hotkey_assign(false);
  ASSERT_NE(s(ui(*w)->hotkey_message()), "");
  emit ui(*w)->hotkey_clear();
  EXPECT_EQ(s(ui(*w)->hotkey_keys_text()), "");
  EXPECT_EQ(s(ui(*w)->hotkey_message()), "");
  EXPECT_FALSE(ui(*w)->hotkey_message_flag());

  // The same keys in the folder tree clash with nothing and live beside the file list's.
  choose_hotkey_scope(*w, HotkeyScope::Tree);
  EXPECT_EQ(s(ui(*w)->hotkey_scope_text()), "In the folder tree");
  // Ctrl+T opens a new tab in the file list and would clash there. In the tree scope it is free,
  // so it is stored without a question.
  ui(*w)->set_hotkey_keys_text("Ctrl+T");
  emit ui(*w)->hotkey_assign(false);
  EXPECT_EQ(s(ui(*w)->hotkey_message()), "Ctrl+T runs it in the folder tree.");
  EXPECT_EQ(stored().hotkeys.size(), 3u);

  // Remove takes the selected key row out of the stored customization.
  ui(*w)->set_hotkey_selected(0);
  emit ui(*w)->hotkeys_changed();
  // The selection is cleared after a removal; left at 0, a second Remove would take the row that
  // moved up into its place.
  EXPECT_EQ(ui(*w)->hotkey_selected(), -1);
  EXPECT_EQ(labels(ui(*w)->hotkeys()), (std::vector<std::string>{"F2", "Ctrl+T"}));
  EXPECT_EQ(stored().hotkeys.size(), 2u);

  // A search that hides the chosen command keeps its keys shown.
  ui(*w)->set_hotkeys_search("zip");
  emit ui(*w)->hotkeys_refresh();
  // The command row is hidden, so no list index can stand for it. The chosen command has to be
  // remembered by something other than its row, or its two keys would vanish from the page.
  EXPECT_EQ(ui(*w)->hotkeys_command(), -1);
  EXPECT_EQ(labels(ui(*w)->hotkeys()).size(), 2u);
}

TEST_F(CustomizePagesWindow, AGlobalKeyWithoutADisplaySaysItDoesNothingForNow) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 2);
  ui(*w)->set_hotkeys_search("new window");
  emit ui(*w)->hotkeys_refresh();
  ASSERT_GE(ui(*w)->hotkey_rows()->rowCount(), 1);
  emit ui(*w)->hotkeys_refresh_command(0);
  choose_hotkey_scope(*w, HotkeyScope::Global);
  // Stands in for what the desktop answers. True gives the message that the desktop takes no
  // global hotkeys, false the one that another program owns the keys. It has to be set before the
  // assignment, whose message depends on it.
  set_refused_global_hotkeys({{"Ctrl+Alt+N", true}});
  ui(*w)->set_hotkey_keys_text("Ctrl+Alt+N");
  emit ui(*w)->hotkey_assign(false);
  EXPECT_EQ(s(ui(*w)->hotkey_message()),
            "This desktop doesn't let programs take global hotkeys, so Ctrl+Alt+N does nothing for now.");
  set_refused_global_hotkeys({{"Ctrl+Alt+J", false}});
  ui(*w)->set_hotkey_keys_text("Ctrl+Alt+J");
  emit ui(*w)->hotkey_assign(false);
  EXPECT_EQ(s(ui(*w)->hotkey_message()), "Ctrl+Alt+J belongs to another program, so the desktop won't pass it on.");
  set_refused_global_hotkeys({});
  ui(*w)->set_hotkey_keys_text("Ctrl+Alt+L");
  emit ui(*w)->hotkey_assign(false);
  EXPECT_EQ(s(ui(*w)->hotkey_message()), "Ctrl+Alt+L runs it anywhere on the desktop.");
  // The refusals are set without naming a window, so they would outlast this one; they are emptied
  // for the tests that follow.
  set_refused_global_hotkeys({});
}

TEST_F(CustomizePagesWindow, FileTypesGroupsAndMenus) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 3);
  const size_t known = shell::known_type_extensions().size();
  ASSERT_GT(known, 400u);
  auto list = labels(ui(*w)->types());
  // The page shows at most 400 types, and the six groups come on top of that, which makes 406
  // rows.
  ASSERT_EQ(list.size(), 406u);
  EXPECT_EQ(list[0], "Archives (group)");
  EXPECT_EQ(list[5], "Programs (group)");
  EXPECT_EQ(s(ui(*w)->types_count_text()), "400 of " + std::to_string(known) + " types; search for the rest");
  EXPECT_EQ(s(ui(*w)->types_title()), "Choose a group or a type");

  ui(*w)->set_types_search(".JP");
  emit ui(*w)->types_refresh();
  list = labels(ui(*w)->types());
  EXPECT_NE(std::find(list.begin(), list.end(), ".jpg"), list.end());
  EXPECT_NE(std::find(list.begin(), list.end(), ".jpeg"), list.end());
  // No group name contains "jp", so each remaining row has to be a type, recognisable by its
  // leading dot.
  for (const std::string& l : list) EXPECT_TRUE(l.starts_with(".")) << l;
  // When the search leaves few enough rows to show them all, the text gives the number of known
  // types, not the number of matches.
  EXPECT_EQ(s(ui(*w)->types_count_text()), std::to_string(known) + " types the desktop knows");

  ui(*w)->set_types_search("");
  emit ui(*w)->types_refresh();
  emit ui(*w)->types_refresh_row(2);  // Images
  EXPECT_EQ(s(ui(*w)->types_title()), "The Images group");
  // The flag tells the page whether a group is chosen; for a single type it is false, as checked
  // further down.
  EXPECT_TRUE(ui(*w)->types_flag());
  EXPECT_TRUE(s(ui(*w)->group_types_text()).starts_with("jpg; jpeg; png"));
  // Commas, spaces and semicolons all separate types, and stars, dots and capitals are removed:
  // "PSD, *.ai .svg" becomes psd, ai and svg. The cleaned list is written back into the field.
  ui(*w)->set_group_types_text("PSD, *.ai .svg");
  emit ui(*w)->types_changed_save_group();
  EXPECT_EQ(s(ui(*w)->group_types_text()), "psd; ai; svg");
  EXPECT_EQ(s(ui(*w)->type_menu_text()), "Saved.");
  ASSERT_TRUE(stored().groups);
  // Until now the standard groups were in use and nothing was stored. Changing one stores all six,
  // with the new types at the place Images had.
  EXPECT_EQ(stored().groups->size(), 6u);
  EXPECT_EQ((*stored().groups)[2].exts, (std::vector<std::string>{"psd", "ai", "svg"}));

  emit ui(*w)->type_group_new();
  // Group names are compared without regard to case, so "archives" clashes with the standard
  // Archives and the prompt stays open for another name.
  answer(*w, "archives");
  EXPECT_EQ(s(w->globals->main_state()->prompt_error()), "There's a group called archives already.");
  answer(*w, "Sketches");
  EXPECT_EQ(s(ui(*w)->types_title()), "The Sketches group");
  EXPECT_EQ(stored().groups->size(), 7u);

  // An entry for the type jpg.
  ui(*w)->set_types_search("jpg");
  emit ui(*w)->types_refresh();
  // Other types can match "jpg" too, so the row is looked up by its label.
  const int jpg = row_of(ui(*w)->types(), ".jpg");
  ASSERT_GE(jpg, 0);
  emit ui(*w)->types_refresh_row(jpg);
  EXPECT_TRUE(s(ui(*w)->types_title()).starts_with(".jpg: "));
  EXPECT_FALSE(ui(*w)->types_flag());
  emit ui(*w)->menu_type_add_command(0, 0);
  // A popup entry is chosen by its position, so the position of "Copy" is worked out from the
  // labels shown.
  const auto menu = popup_labels(*w);
  const auto copy = std::find(menu.begin(), menu.end(), "Copy");
  ASSERT_NE(copy, menu.end());
  emit w->face->popup_choose(int(copy - menu.begin()));
  // Spaces alone don't count as a label; the prompt stays open, and the chosen command is kept for
  // the next answer.
  answer(*w, "  ");
  EXPECT_EQ(s(w->globals->main_state()->prompt_error()), "Type what the menu says.");
  answer(*w, "Copy the photo");
  EXPECT_EQ(labels(ui(*w)->type_menus()), std::vector<std::string>{"Copy the photo"});
  EXPECT_EQ(stored().type_menus, (std::vector<records::TypeMenu>{{".jpg", "Copy the photo", "copy"}}));
  ui(*w)->set_type_menu_selected(0);
  emit ui(*w)->types_changed_remove_menu();
  EXPECT_TRUE(stored().type_menus.empty());
  EXPECT_EQ(ui(*w)->type_menu_selected(), -1);

  // Deleting a group takes its entries with it.
  records::Config c = stored();
  c.type_menus.push_back({"group:Movies", "Play", "copy"});
  // The entry is saved past the page, so the page has to be refreshed before the group is chosen
  // and deleted.
  ASSERT_TRUE(save_customization(c));
  ui(*w)->set_types_search("");
  emit ui(*w)->types_refresh();
  emit ui(*w)->types_refresh_row(row_of(ui(*w)->types(), "Movies (group)"));
  emit ui(*w)->types_changed_delete_group();
  // Seven groups become six, and the entry stored under "group:Movies" is gone as well; left
  // behind, it would belong to nothing.
  EXPECT_EQ(stored().groups->size(), 6u);
  EXPECT_TRUE(stored().type_menus.empty());
  EXPECT_EQ(s(ui(*w)->types_title()), "Choose a group or a type");

  // The groups put back: the built-in six with their own types, Sketches gone,
  // the entries kept.
  c = stored();
  c.type_menus.push_back({".jpg", "Keep me", "copy"});
  ASSERT_TRUE(save_customization(c));
  // Sketches is chosen on purpose, so the reset takes away the very group the page is showing and
  // the title must fall back to its empty form.
  emit ui(*w)->types_refresh_row(row_of(ui(*w)->types(), "Sketches (group)"));
  EXPECT_TRUE(ui(*w)->types_groups_own());  // "Standard groups" is offered
  emit ui(*w)->types_changed_reset_groups();
  // Reset removes the stored list instead of storing a copy of the standard one, so the groups
  // come from the program again.
  EXPECT_FALSE(stored().groups);
  EXPECT_FALSE(ui(*w)->types_groups_own());
  EXPECT_EQ(stored().type_menus.size(), 1u);
  list = labels(ui(*w)->types());
  EXPECT_EQ(std::find(list.begin(), list.end(), "Sketches (group)"), list.end());
  EXPECT_EQ(s(ui(*w)->types_title()), "Choose a group or a type");
  emit ui(*w)->types_refresh_row(row_of(ui(*w)->types(), "Images (group)"));
  EXPECT_TRUE(s(ui(*w)->group_types_text()).starts_with("jpg; jpeg; png"));
}

// A group's Save that the store refuses says so, and never "Saved.".
TEST_F(CustomizePagesWindow, ARefusedGroupSaveIsAnErrorAndNotSaved) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 3);
  emit ui(*w)->types_refresh_row(2);  // Images
  ASSERT_EQ(s(ui(*w)->types_title()), "The Images group");
  // Refuses both ways of writing a row, because the save may insert a new one or update the one
  // that exists. The triggers are created only after the page is open, so the setup itself can
  // still write.
  for (const char* when : {"INSERT", "UPDATE"})
    ASSERT_TRUE(store::lock_store(store::ui_store())
                    ->exec(std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                           " ON settings BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
  ui(*w)->set_group_types_text("PSD, *.ai .svg");
  emit ui(*w)->types_changed_save_group();
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
  EXPECT_TRUE(w->face->notice_title().startsWith("Couldn't save your customization: ")) <<
      w->face->notice_title().toStdString();
  // The text beside the menu list must stay empty, since the failure is told in the window's
  // notice.
  EXPECT_EQ(s(ui(*w)->type_menu_text()), "");
  EXPECT_FALSE(stored().groups);
}

TEST_F(CustomizePagesWindow, LookAppliesToEveryWindowAndIsStored) {
  WindowRef w = open(dir_.win());
  // Nothing is ever done in this second window, so a change in its theme shows that the page
  // reached every window and not just its own.
  WindowRef other = open(dir_.win());
  ASSERT_TRUE(w && other);
  open_page(*w, 4);
  auto themes = labels(ui(*w)->themes());
  ASSERT_EQ(themes.size(), 8u);
  EXPECT_EQ(themes[3], "Midnight");
  EXPECT_EQ(s(rows(ui(*w)->themes())[3].detail), "comes with it");
  EXPECT_EQ(ui(*w)->accent_choices()->rowCount(), 9);
  EXPECT_EQ(other->globals->customize_state()->accent_choices()->rowCount(), 9);

  // Midnight with only its colours: the mode stays.
  ui(*w)->set_theme_selected(3);
  ui(*w)->set_look_take_mode(false);
  // Whether the theme's mode is taken too is read when Apply is pressed. Midnight is a dark theme,
  // so with the choice off the mode stays 0 and only the look changes.
  emit ui(*w)->look_apply();
  EXPECT_EQ(s(ui(*w)->look_status()), "Midnight applied.");
  EXPECT_EQ(get_setting_look("look")->bg, "#141417");
  EXPECT_EQ(other->globals->theme()->look_background(), QColor("#141417"));
  EXPECT_EQ(pref(kThemeMode), 0u);
  ui(*w)->set_look_take_mode(true);
  emit ui(*w)->look_apply();
  EXPECT_EQ(pref(kThemeMode), 2u);
  EXPECT_TRUE(other->globals->theme()->dark());
  EXPECT_EQ(ui(*w)->look_theme_mode(), 2);

  // Colours typed: one that isn't refuses all three.
  ui(*w)->set_look_accent_text("9A4F00");
  emit ui(*w)->look_colours_edited();
  EXPECT_EQ(get_setting_look("look")->accent, "#9a4f00");
  EXPECT_EQ(s(ui(*w)->look_accent_text()), "#9a4f00");
  ui(*w)->set_look_accent_text("#2e5aac");
  ui(*w)->set_look_surface_text("12345");
  // The accent is valid this time but the surface has only five digits. The three texts are stored
  // together or not at all, so the earlier accent stays.
  emit ui(*w)->look_colours_edited();
  EXPECT_EQ(s(ui(*w)->look_status()), "A colour is six hex digits, such as #9a4f00.");
  EXPECT_EQ(get_setting_look("look")->accent, "#9a4f00");

  // Type size and rows in every window.
  emit ui(*w)->look_scale_chosen(120);
  emit ui(*w)->look_density_chosen(2);
  // The stored scale is a percentage and the theme's is a factor: 120 becomes 1.2.
  EXPECT_DOUBLE_EQ(other->globals->theme()->scale(), 1.2);
  EXPECT_EQ(other->globals->theme()->density(), 2);
  EXPECT_EQ(get_setting_look("look")->scale, 120);
  // A scale beyond the range is held to 140 before it is stored, the same limit that theme files
  // get.
  emit ui(*w)->look_scale_chosen(5000);
  EXPECT_EQ(get_setting_look("look")->scale, 140);

  // A window opened now takes the stored look.
  WindowRef third = open(dir_.win());
  ASSERT_TRUE(third);
  EXPECT_EQ(third->globals->theme()->density(), 2);
  EXPECT_EQ(third->globals->theme()->look_accent(), QColor("#9a4f00"));

  // The standard look back, with the standard mode (the desktop's light or dark).
  emit ui(*w)->look_reset();
  // Reset stores a default look instead of deleting the row, so the value is there and equal to a
  // plain Look.
  EXPECT_EQ(get_setting_look("look"), records::Look{});
  EXPECT_EQ(ui(*w)->look_scale(), 100);
  EXPECT_EQ(ui(*w)->look_density(), 1);
  EXPECT_EQ(pref(kThemeMode), 0u);
  EXPECT_EQ(ui(*w)->look_theme_mode(), 0);
  EXPECT_EQ(third->globals->theme()->density(), 1);

  // Mode 1 is the light one: it makes the theme not dark, whatever the desktop itself prefers.
  emit ui(*w)->theme_mode_set(1);
  EXPECT_EQ(pref(kThemeMode), 1u);
  EXPECT_FALSE(other->globals->theme()->dark());
}

TEST_F(CustomizePagesWindow, TheFallbackFamiliesOfJapaneseAndChineseAreTheirCjkFaces) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // The names are lower-cased before the comparison, so the case in which Qt hands back the
  // substitute doesn't matter.
  EXPECT_EQ(QFont::substitute("Yu Gothic UI").toLower(), "noto sans cjk jp");
  EXPECT_EQ(QFont::substitute("Microsoft YaHei UI").toLower(), "noto sans cjk sc");
  // QFontInfo reports the family really matched on this machine and not the one asked for, so this
  // holds only where the Noto CJK font is installed.
  EXPECT_EQ(QFontInfo(QFont(ui::fallback_font_for_language("ja"))).family(), "Noto Sans CJK JP");
}

TEST_F(CustomizePagesWindow, ThemesSavedDeletedExportedAndImported) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 4);
  // The argument tells the actions apart: 0 saves the current look as a theme and asks for its
  // name, 1 deletes the selected theme.
  emit ui(*w)->themes_changed(0);
  answer(*w, "MIDNIGHT");
  EXPECT_EQ(s(w->globals->main_state()->prompt_error()), "That's the name of a theme that comes with Orvanel.");
  answer(*w, " ");
  EXPECT_EQ(s(w->globals->main_state()->prompt_error()), "Type a name for the theme.");
  answer(*w, "Dusk");
  ASSERT_EQ(labels(ui(*w)->themes()).front(), "Dusk");
  EXPECT_EQ(s(rows(ui(*w)->themes())[0].detail), "yours");
  emit ui(*w)->themes_changed(0);
  answer(*w, "dusk");
  // Saving as "dusk" replaces "Dusk", so there are still nine themes, and the newer spelling is
  // the one kept.
  EXPECT_EQ(labels(ui(*w)->themes()).size(), 9u);
  EXPECT_EQ(labels(ui(*w)->themes()).front(), "dusk");

  // Export, twice: the same bytes.
  ui(*w)->set_theme_selected(0);
  // The choosers answer in the program's form.
  const std::string path = dir_.host() + "/dusk.json";
  export_selected_theme_to(*w, dir_.win_path("dusk.json"));
  EXPECT_EQ(s(ui(*w)->look_status()), "Exported dusk to dusk.json");
  // Reads in binary mode so that the comparison is of exact bytes.
  auto read = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = read(path);
  export_selected_theme_to(*w, dir_.win_path("dusk.json"));
  EXPECT_EQ(read(path), first);
  EXPECT_NE(first.back(), '\n');

  // A built-in's name is imported as "(imported)", and again replaces it.
  auto write = [](const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; };
  // The name is a built-in's in another case, and the look has a scale out of range and an accent
  // that is no colour, so one file checks both the renaming and the repairs.
  write(dir_.host() + "/m.json", R"({"orvanel_theme": 1, "theme": {"name": "midnight", "mode": 2,
      "look": {"scale": 5000, "accent": "blue"}}})");
  import_theme_from(*w, dir_.win_path("m.json"));
  EXPECT_EQ(s(ui(*w)->look_status()), "Imported midnight (imported): choose it and Apply");
  import_theme_from(*w, dir_.win_path("m.json"));
  auto saved = get_setting_themes("themes").value_or(std::vector<records::NamedTheme>{});
  // Two themes are saved: dusk and the imported one. The second import replaced the first instead
  // of adding a copy.
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].name, "midnight (imported)");
  EXPECT_EQ(saved[1].look.scale, 140);
  EXPECT_EQ(saved[1].look.accent, "");
  // The rest of the file is the valid export from above, so the byte-order mark alone is what gets
  // it refused.
  write(dir_.host() + "/bad.json", "\xEF\xBB\xBF" + first);
  import_theme_from(*w, dir_.win_path("bad.json"));
  EXPECT_EQ(s(ui(*w)->look_status()), "bad.json isn't a theme file");
  // A FIFO is refused at once, never waited on.
  ASSERT_EQ(::mkfifo((dir_.host() + "/pipe.json").c_str(), 0600), 0);
  // Opening a FIFO for reading waits until something writes to it, and nothing ever does here, so
  // an import that simply opened the file would hang the window and this test.
  import_theme_from(*w, dir_.win_path("pipe.json"));
  EXPECT_EQ(s(ui(*w)->look_status()), "pipe.json isn't a theme file");

  // Delete acts on the row shown: a built-in one stays.
  ui(*w)->set_theme_selected(5);
  // With two saved themes in front, row 5 is a built-in, and deleting it only sets the message.
  emit ui(*w)->themes_changed(1);
  EXPECT_EQ(s(ui(*w)->look_status()), "Themes that come with Orvanel stay.");
  ui(*w)->set_theme_selected(0);
  emit ui(*w)->themes_changed(1);
  // As with hotkeys, the selection is cleared, so a second Delete can't take the theme that moved
  // up to row 0.
  EXPECT_EQ(ui(*w)->theme_selected(), -1);
  EXPECT_EQ(labels(ui(*w)->themes()).front(), "midnight (imported)");
}

TEST_F(CustomizePagesWindow, ARefusedLookWriteIsSaidAndTheLookStaysForTheRun) {
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  open_page(*w, 4);
  // Only the row for the look is refused; other settings can still be written. The fixture deleted
  // that row, so the save has to insert it and meets the trigger.
  ASSERT_TRUE(store::lock_store(store::ui_store())
                  ->exec("CREATE TRIGGER refuse_look BEFORE INSERT ON settings WHEN NEW.key = 'look' "
                         "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
  emit ui(*w)->look_density_chosen(0);
  EXPECT_TRUE(s(ui(*w)->look_status()).starts_with("Couldn't save the look: ")) << s(ui(*w)->look_status());
  // The new look applies even though it couldn't be saved: theme and page both show density 0
  // while the store still has no look.
  EXPECT_EQ(w->globals->theme()->density(), 0);
  EXPECT_EQ(ui(*w)->look_density(), 0);
  EXPECT_FALSE(get_setting_look("look"));
  ASSERT_TRUE(store::lock_store(store::ui_store())->exec("DROP TRIGGER refuse_look"));
  // With the trigger gone, the reset can write again. It must also clear the old error, which
  // would otherwise go on claiming a failure.
  emit ui(*w)->look_reset();
  EXPECT_EQ(s(ui(*w)->look_status()), "");
  EXPECT_EQ(get_setting_look("look"), records::Look{});
}

}  // namespace
}  // namespace orv::app
