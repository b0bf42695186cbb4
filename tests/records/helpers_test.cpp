/*
 * Checks the helpers around stored settings: bringing a customization up to date and searching it,
 * matching type menus, turning a command's argument text into an argument list, and keeping stored
 * text that doesn't read before something is saved over it. Several tests run a table of cases in
 * a loop and print the input of a case that fails. The keep-aside tests work on an in-memory map
 * of rows that can be told to fail. The language is global to the process, so the test that
 * changes it ends by setting English again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "i18n/translate.h"
#include "records/customize.h"
#include "records/edge.h"
#include "records/keep_aside.h"
#include "support/temp_dir.h"

namespace orv::records {
namespace {

TEST(Customization, Upgrades) {
  auto bar = [](std::vector<Item> items) { return Toolbar{"main", "Main", true, std::move(items)}; };
  struct Case {
    uint32_t upgraded;
    std::vector<Item> before, after;
  };
  // The number says how far a customization has been upgraded; only later steps run. From 0, the
  // unlabelled prefs turns into the app menu, the unlabelled attributes goes, and step 3 drops
  // that app menu. From 2 just step 3 runs, so prefs and attributes stay and only app.menu goes.
  // From 3 or 7 nothing changes.
  const Case cases[] = {
      // prefs becomes the app menu, which upgrade 3 then removes; labelled buttons stay.
      {0, {Button{"prefs", {}}, Button{"attributes", {}}, Button{"attributes", "A"}, Button{"prefs", "P"}},
       {Button{"attributes", "A"}, Button{"prefs", "P"}}},
      // An app menu already there keeps prefs as it is.
      {0, {Button{"app.menu", "M"}, Button{"prefs", {}}}, {Button{"app.menu", "M"}, Button{"prefs", {}}}},
      {2, {Button{"prefs", {}}, Button{"attributes", {}}, Button{"app.menu", {}}},
       {Button{"prefs", {}}, Button{"attributes", {}}}},
      {3, {Button{"app.menu", {}}}, {Button{"app.menu", {}}}},
      {7, {Button{"app.menu", {}}}, {Button{"app.menu", {}}}},
  };
  for (const Case& c : cases) {
    Config cfg;
    cfg.toolbars = {bar(c.before)};
    cfg.upgraded = c.upgraded;
    upgrade_customization(cfg);
    EXPECT_EQ(cfg.toolbars[0].items, c.after) << c.upgraded;
    // The number only rises: 0 and 2 end at 3, while 7 stays 7. The type is spelled out because
    // std::max can't deduce one from an int and a uint32_t.
    EXPECT_EQ(cfg.upgraded, std::max<uint32_t>(3, c.upgraded));
  }
}

TEST(Customization, FindCommands) {
  Config cfg;
  cfg.commands = {{"a", "A", "", "", Builtin{"x"}}, {"b", "B", "", "", Builtin{"y"}}};
  // The same keys three times: the scope is matched first, which passes over "one", and then the
  // earlier row wins, so "two" hides "three".
  cfg.hotkeys = {{"Ctrl+K", "one", HotkeyScope::Tree}, {"Ctrl+K", "two", HotkeyScope::Window},
                 {"Ctrl+K", "three", HotkeyScope::Window}};
  EXPECT_EQ(find_user_command(cfg, "user:b")->label, "B");
  // The prefix with nothing after it asks for an empty id, which no command has yet; once one is
  // added below, the same text finds it.
  EXPECT_FALSE(find_user_command(cfg, "user:"));
  EXPECT_FALSE(find_user_command(cfg, "b"));
  EXPECT_FALSE(find_user_command(cfg, "user:c"));
  // An id is any text, the empty one included.
  cfg.commands.push_back({"", "Unnamed", "", "", Builtin{"z"}});
  EXPECT_EQ(find_user_command(cfg, "user:")->label, "Unnamed");
  EXPECT_FALSE(find_user_command(cfg, "user"));
  EXPECT_EQ(find_hotkey_command(cfg, "Ctrl+K", HotkeyScope::Window), "two");
  EXPECT_FALSE(find_hotkey_command(cfg, "Ctrl+k", HotkeyScope::Window));
  EXPECT_FALSE(find_hotkey_command(cfg, "Ctrl+K", HotkeyScope::Global));
}

TEST(Customization, TypeMenusMatchBuiltInGroupsInEveryLanguage) {
  Config builtin;
  Config own;
  // Own groups replace the built-in ones rather than add to them, so Archives matches nothing
  // under this configuration.
  own.groups = std::vector<TypeGroup>{{"Raw", {"dng", "CR2"}}};
  struct Case {
    const char* applies;
    std::vector<std::string> paths;
    bool builtin, own;
  };
  // Every path must match, so one b.txt rules the menu out, and with no paths it applies even for
  // an unknown group. A path's extension is lowered before comparing but the group's list isn't,
  // so x.dng matches Raw and x.cr2 doesn't match its "CR2". A dot in a folder's name is no
  // extension.
  const Case cases[] = {
      {"group:Archives", {"C:\\a.ZIP", "C:\\b.7z"}, true, false},
      {"group:Archives", {"C:\\a.zip", "C:\\b.txt"}, false, false},
      {"group:[Åŕçĥîṽéš ~~~]", {"C:\\a.zip"}, true, false},  // named in the test language
      {"group:Raw", {"C:\\x.dng"}, false, true},
      {"group:Raw", {"C:\\x.cr2"}, false, false},  // a listed capital never matches
      {"..pdf", {"C:\\x.PDF"}, true, true},
      {".pdf", {"C:\\x.pdf\\y"}, false, false},
      {".pdf", {"C:\\noext"}, false, false},
      {".pdf", {}, true, true},
      {"group:Nope", {}, true, true},
  };
  // The table runs in both languages because a group's name is stored as text: one saved under one
  // language must still match after a switch.
  for (const char* lang : {"en", "qps"}) {
    i18n::set_language(lang);
    for (const Case& c : cases) {
      EXPECT_EQ(type_menu_applies(c.applies, c.paths, builtin), c.builtin) << lang << " " << c.applies;
      EXPECT_EQ(type_menu_applies(c.applies, c.paths, own), c.own) << lang << " " << c.applies;
    }
  }
  i18n::set_language("qps");
  auto groups = default_type_groups(builtin);
  ASSERT_EQ(groups.size(), 6u);
  EXPECT_EQ(groups[0].name, "[Åŕçĥîṽéš ~~~]");
  EXPECT_EQ(groups[5].exts, (std::vector<std::string>{"exe", "msi", "bat", "cmd", "ps1", "com", "lnk"}));
  EXPECT_EQ(builtin_type_group_key("[Ṁûšîç ~~]"), "Music");
  EXPECT_EQ(default_type_groups(own), *own.groups);
  i18n::set_language("en");
}

TEST(Customization, CommandArgumentsAreAnArgumentVector) {
  // Names with a space, with quotes and with a placeholder in them. Each has to come out as one
  // unchanged argument, so the text is split before the paths are put in, and what was put in
  // isn't read again.
  const std::vector<std::string> paths = {"C:\\a b.txt", "C:\\x\" -evil \".txt", "C:\\{folder}.txt"};
  struct Case {
    const char* args;
    std::vector<std::string> paths;
    std::optional<std::string_view> other;
    std::vector<std::string> want;
  };
  // {files} standing alone, quoted or not, gives one argument per path; inside a longer word the
  // paths are joined by spaces into that one argument. {file} is the first path. Without a value,
  // {file} and {other} leave an empty argument instead of vanishing, so the positions of the
  // others don't shift.
  const Case cases[] = {
      {"{files}", paths, {}, paths},
      {"-o \"{folder}\" {file}", paths, {}, {"-o", "C:\\cur", "C:\\a b.txt"}},
      {"--in={file} {other}", paths, std::nullopt, {"--in=C:\\a b.txt", ""}},
      {"{other}", paths, "D:\\o", {"D:\\o"}},
      {"\"{files}\"", {"C:\\1", "C:\\2"}, {}, {"C:\\1", "C:\\2"}},
      {"list:{files}", {"C:\\1", "C:\\2"}, {}, {"list:C:\\1 C:\\2"}},
      {"{file} \\\"q\\\"  \"two words\"", {}, {}, {"", "\"q\"", "two words"}},
      {"{file}", {"C:\\{folder}.txt"}, {}, {"C:\\{folder}.txt"}},
      {"", paths, {}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fill_command_args(c.args, c.paths, "C:\\cur", c.other), c.want) << c.args;
}

// The settings rows as the store keeps them, in memory.
class Rows : public SettingRows {
 public:
  // std::less<> lets get() search by string_view without building a string first.
  std::map<std::string, std::string, std::less<>> rows;
  bool fail = false;
  sys::Expected<std::optional<std::string>, std::string> get(std::string_view key) override {
    if (fail) return std::unexpected("disk I/O error");
    auto it = rows.find(key);
    // A missing key is a success with nothing in it, kept apart from a read that failed.
    if (it == rows.end()) return std::optional<std::string>();
    return it->second;
  }
  sys::Expected<bool, std::string> insert(std::string_view key, std::string_view text) override {
    if (fail) return std::unexpected("disk I/O error");
    // emplace never overwrites: a taken key leaves the old text alone and returns false, which
    // lets the caller try another key.
    return rows.emplace(std::string(key), std::string(text)).second;
  }
};

TEST(KeepAside, UnreadableTextIsKeptOnceBeforeASave) {
  test::TempDir dir;
  std::string log_path = dir.host_path("log");
  FILE* log = std::fopen(log_path.c_str(), "w");
  Rows rows;
  rows.rows["layouts"] = R"([{"name":"A"}])";  // no windows: unreadable
  rows.rows["layouts.unreadable.5"] = "older";
  rows.rows["styles"] = "[]";
  rows.rows["themes"] = "not json";
  // The suffix starts at the number passed in. 5 is taken by the older text, so the next free one,
  // 6, is used.
  auto kept = keep_unreadable(rows, "layouts", 5, log);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, "layouts.unreadable.6");  // the older one stays
  EXPECT_EQ(rows.rows["layouts.unreadable.5"], "older");
  EXPECT_EQ(rows.rows["layouts.unreadable.6"], R"([{"name":"A"}])");
  // Text that reads and a key that isn't there both succeed with nullopt: there is nothing to
  // keep.
  EXPECT_EQ(keep_unreadable(rows, "styles", 5, log).value(), std::nullopt);
  EXPECT_EQ(keep_unreadable(rows, "missing", 5, log).value(), std::nullopt);
  EXPECT_EQ(*keep_unreadable(rows, "themes", 9, log), "themes.unreadable.9");
  EXPECT_EQ(*keep_unreadable_text(rows, "last_session", std::string_view("{\"panes\":null}"), 9, log),
            "last_session.unreadable.9");
  // Closed before reading, or the lines might still sit in the stream's buffer.
  std::fclose(log);
  std::string lines = test::read_file(log_path);
  // Three texts were kept and each wrote one line; the two calls that kept nothing wrote none.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
  EXPECT_NE(lines.find("layouts.unreadable.6"), std::string::npos);

  // A store error has to reach the caller, since taking it for "nothing to keep" would let a save
  // destroy the old text. The log may be null.
  rows.fail = true;
  EXPECT_FALSE(keep_unreadable(rows, "themes", 10, nullptr));

  struct Readable {
    const char* key;
    const char* text;
    bool reads;
  };
  // Being valid JSON isn't enough: a negative scale or a field without its parts doesn't read. A
  // key with no known format counts as readable whatever it holds.
  const Readable texts[] = {{"look", "{}", true},          {"look", "{\"scale\":-1}", false},
                            {"customize", "[]", true},     {"customize", "{\"upgraded\":1.5}", false},
                            {"window.default", "null", true}, {"window.default", "nul", false},
                            {"custom.fields", "[{}]", false}, {"other.key", "garbage", true}};
  for (const Readable& r : texts) EXPECT_EQ(stored_text_reads(r.key, r.text), r.reads) << r.key << r.text;
}

TEST(KeepAside, CustomFieldSlotsAreNeverReused) {
  Rows rows;
  EXPECT_EQ(custom_fields_for_append(rows, 1, nullptr)->size(), 0u);
  rows.rows["custom.fields"] = R"([{"id":"a","name":"A","kind":"text"}])";
  EXPECT_EQ(custom_fields_for_append(rows, 1, nullptr)->size(), 1u);

  // The second entry lacks its name: the list doesn't read, but has 3 slots.
  rows.rows["custom.fields"] = R"([{"id":"a","name":"A","kind":"text"},{"id":"b","kind":"text"},{}])";
  // A field's slot is its position in the list, so the three entries come back as three deleted
  // ones, the first included although it was well formed. A shorter list would give the new field
  // a number that was already in use.
  auto list = custom_fields_for_append(rows, 7, nullptr);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  for (const auto& f : *list) EXPECT_TRUE(f.deleted);
  EXPECT_EQ(rows.rows["custom.fields.unreadable.7"], rows.rows["custom.fields"]);
  // What the caller then stores reads, and the new field has slot 3.
  list->push_back({"new", "New", "text", false});
  std::string out;
  append_json(out, *list);
  // The deleted entries must be complete enough to read back, or the next append would find the
  // list unreadable again.
  EXPECT_TRUE(deserialize_custom_field_list(out));

  // Not even an array: the slots can't be counted, nothing may be added.
  rows.rows["custom.fields"] = R"([{"id":"a")";
  auto refused = custom_fields_for_append(rows, 8, nullptr);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "The saved custom fields can't be read, so no field can be added.");
  // The refusal comes before anything is kept aside, so no copy is made and the stored text stays
  // the only one.
  EXPECT_FALSE(rows.rows.contains("custom.fields.unreadable.8"));
}

}  // namespace
}  // namespace orv::records
