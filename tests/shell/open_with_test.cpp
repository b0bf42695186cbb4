// "Open with" from the desktop's own data: .desktop files and mimeapps.list
// files in a private XDG home, the shared MIME database for the types, and a
// stand-in application that records the arguments it was started with.
#include "shell/open_with.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "desktop.h"
#include "support/desktop_session.h"
#include "i18n/translate.h"
#include "shell/context_menu.h"
#include "shell/shell_items.h"
#include "sys/desktop_apps.h"
#include "sys/desktop_entry.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

const std::string kRecorder = ORV_SOURCE_DIR "/tests/shell/data/record_args.py";

std::string desktop_file(const std::string& name, const std::string& exec, const std::string& extra) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

// The arguments the recorder wrote into `file`, once it has.
std::optional<std::vector<std::string>> recorded(const std::string& file) {
  if (!test::wait_until([&] { return std::filesystem::exists(file); })) return std::nullopt;
  return nlohmann::json::parse(test::read_file(file)).get<std::vector<std::string>>();
}

std::vector<std::string> names(const std::vector<OpenWithApp>& apps) {
  std::vector<std::string> out;
  for (const auto& a : apps) out.push_back(a.name + (a.is_default ? "*" : ""));
  return out;
}

class OpenWithTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::desktop_app();
    xdg_ = std::make_unique<test::XdgSandbox>();
    out_dir_ = xdg_->dir().host_path("out dir");
    std::filesystem::create_directories(out_dir_);
    // The recorder's output path has a blank: it stands quoted in the Exec line.
    std::string rec = "/usr/bin/python3 " + sys::quote_exec_argument(kRecorder) + " ";
    auto app = [&](const std::string& where, const std::string& content) {
      xdg_->write(where, content);
    };
    app("data/applications/aaa-other.desktop",
        desktop_file("Other Editor", rec + sys::quote_exec_argument(out_dir_ + "/other.json") + " %F",
                     "MimeType=text/plain;\n"));
    app("data/applications/org.test.Recorder.desktop",
        desktop_file("Recorder", rec + sys::quote_exec_argument(out_dir_ + "/args.json") + " %f",
                     "Name[de]=Aufzeichner\nMimeType=text/plain;\n"));
    app("data/applications/removed.desktop", desktop_file("Removed", "/bin/true %f", "MimeType=text/plain;\n"));
    app("data/applications/no-program.desktop",
        desktop_file("No Program", "/nonexistent/program %f", "MimeType=text/plain;\n"));
    app("data/applications/tried.desktop",
        desktop_file("Tried", "/bin/true %f", "TryExec=no-such-program-here\nMimeType=text/plain;\n"));
    app("data/applications/quiet.desktop", desktop_file("Quiet", "/bin/true %f", "NoDisplay=true\nMimeType=text/plain;\n"));
    // A user's Hidden entry masks the system's file of the same id.
    app("system/applications/masked.desktop", desktop_file("Masked", "/bin/true %f", "MimeType=text/plain;\n"));
    app("data/applications/masked.desktop", "[Desktop Entry]\nType=Application\nName=Masked\nHidden=true\n");
    app("system/applications/csource.desktop",
        desktop_file("C Editor", "/bin/true %f", "MimeType=text/x-csrc;\n"));
    // An id from a subfolder, associated by the system's list only.
    app("system/applications/sub/tool.desktop", desktop_file("Sub Tool", "/bin/true %U", ""));
    app("system/applications/mimeapps.list", "[Added Associations]\ntext/plain=sub-tool.desktop;\n");
    app("config/mimeapps.list",
        "# the user's choices\n[Default Applications]\ntext/plain=not-installed.desktop;org.test.Recorder.desktop;\n\n"
        "[Removed Associations]\ntext/plain=removed.desktop;\n");
    file_ = dir_.write("it's a file.txt", "hello\n");
  }
  void TearDown() override { i18n::set_language("en"); }

  std::unique_ptr<test::XdgSandbox> xdg_;
  test::TempDir dir_;
  std::string out_dir_;
  std::string file_;
};

TEST_F(OpenWithTest, TheDefaultComesFirstThenTheOtherAssociatedApplications) {
  std::string txt = dir_.win_path("it's a file.txt");
  EXPECT_EQ(item_mime_type(txt), "text/plain");
  EXPECT_EQ(names(open_with_apps({txt})), (std::vector<std::string>{"Recorder*", "Other Editor", "Sub Tool"}));
  EXPECT_EQ(default_app_for(txt)->id, "org.test.Recorder.desktop");

  // A C source file: its own application, and the default of its parent type;
  // the parent type's other applications only with the extended flag.
  std::string c = dir_.win_path("main.c");
  dir_.write("main.c", "int main(void) { return 0; }\n");
  EXPECT_EQ(item_mime_type(c), "text/x-csrc");
  EXPECT_EQ(names(open_with_apps({c})), (std::vector<std::string>{"Recorder*", "C Editor"}));
  EXPECT_EQ(names(open_with_apps({c}, true)),
            (std::vector<std::string>{"Recorder*", "C Editor", "Other Editor", "Sub Tool"}));
  // Several items: the applications that open all of them.
  EXPECT_EQ(names(open_with_apps({txt, c})), (std::vector<std::string>{"Recorder*"}));

  // Names follow the UI language.
  i18n::set_language("de");
  EXPECT_EQ(open_with_apps({txt}).front().name, "Aufzeichner");

  // Nothing associated: no entries.
  dir_.write("blob.orvaneltest", std::string("\x01\x02\x03", 3));
  EXPECT_TRUE(open_with_apps({dir_.win_path("blob.orvaneltest")}).empty());
}

TEST_F(OpenWithTest, ChoosingAnApplicationStartsItWithThePathAsOneArgument) {
  std::string txt = dir_.win_path("it's a file.txt");
  auto entries = context_menu_entries(1, false, {}, open_with_apps({txt}));
  // "Open with" follows "Open"; the verbs keep their order.
  std::vector<std::string> texts;
  for (const auto& e : entries) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Open", "Open with", "Cut", "Copy", "Delete", "Rename", "Properties"}));
  ASSERT_EQ(entries[1].submenu.size(), 3u);
  EXPECT_EQ(entries[1].submenu[0].text, "Recorder");
  auto choice = context_menu_choice(entries[1].submenu[0].id, entries, {txt});
  ASSERT_TRUE(choice) << choice.error().message();
  EXPECT_EQ(choice->kind, ContextMenuChoice::Invoked);
  auto args = recorded(out_dir_ + "/args.json");
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, std::vector<std::string>{file_});

  // %F: one start with every item.
  std::string second = dir_.write("second one.txt", "x");
  ASSERT_TRUE(open_with("aaa-other.desktop", {txt, dir_.win_path("second one.txt")}));
  args = recorded(out_dir_ + "/other.json");
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, (std::vector<std::string>{file_, second}));

  // "Open" runs the default application too.
  std::filesystem::remove(out_dir_ + "/args.json");
  ASSERT_EQ(entries[0].verb, "open");
  ASSERT_TRUE(context_menu_choice(entries[0].id, entries, {txt}));
  args = recorded(out_dir_ + "/args.json");
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, std::vector<std::string>{file_});

  EXPECT_EQ(open_with("not-installed.desktop", {txt}).error().code, sys::ERROR_FILE_NOT_FOUND);
}

// The program's own entries come first, then "Open" with "Open with" and
// its applications; one of them chosen runs with the item.
TEST_F(OpenWithTest, TheMenuShowsOpenWithAndRunsTheChosenApplication) {
  const std::vector<std::string> item = {dir_.win_path("it's a file.txt")};
  const auto entries = context_menu_entries(1, false, {"Mine"}, open_with_apps(item));
  std::vector<std::string> top, sub;
  for (const auto& e : entries) top.push_back(e.id == 0 && e.submenu.empty() ? "-" : e.text);
  EXPECT_EQ(top, (std::vector<std::string>{"Mine", "-", "Open", "Open with", "Cut", "Copy", "Delete", "Rename",
                                           "Properties"}));
  ASSERT_EQ(entries[3].text, "Open with");
  for (const auto& e : entries[3].submenu) sub.push_back(e.text);
  EXPECT_EQ(sub, (std::vector<std::string>{"Recorder", "Other Editor", "Sub Tool"}));
  auto choice = context_menu_choice(entries[3].submenu[0].id, entries, item);
  ASSERT_TRUE(choice) << choice.error().message();
  EXPECT_EQ(choice->kind, ContextMenuChoice::Invoked);
  auto args = recorded(out_dir_ + "/args.json");
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, std::vector<std::string>{file_});
}

}  // namespace
}  // namespace orv::shell

namespace orv::shell {
namespace {

// Opening with the default, and why it fails: a type without an application,
// a terminal application where no terminal is installed (nothing starts), an
// item that isn't there; and the reasons as the user reads them.
TEST_F(OpenWithTest, OpeningWithTheDefaultSaysWhyItCant) {
  xdg_->write("data/applications/term.desktop",
              desktop_file("Term", "/usr/bin/python3 " + sys::quote_exec_argument(kRecorder) + " " +
                                       sys::quote_exec_argument(out_dir_ + "/term.json") + " %f",
                           "Terminal=true\n"));
  test::ScopedEnv no_terminal("PATH", out_dir_);
  dir_.write("blob.orvaneltest", std::string("\x01\x02\x03", 3));
  struct Case {
    const char* what;
    std::string path;
    uint32_t code;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"no application for its type", dir_.win_path("blob.orvaneltest"), sys::ERROR_NO_ASSOCIATION,
       "No application is set to open "},
      {"it isn't there", dir_.win_path("gone.txt"), sys::ERROR_FILE_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto opened = open_with_default(c.path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, c.code);
    if (!c.reason.empty()) {
      EXPECT_TRUE(open_failure_text(opened.error()).starts_with(c.reason)) << open_failure_text(opened.error());
    }
  }
  // A terminal application with no terminal on the search path is refused before anything starts.
  auto app = sys::find_desktop_app("term.desktop");
  ASSERT_TRUE(app);
  auto launched = sys::launch_desktop_app(*app, {file_});
  ASSERT_FALSE(launched);
  EXPECT_EQ(open_failure_text(launched.error()), "It runs in a terminal, and no terminal program is installed.");
  EXPECT_FALSE(std::filesystem::exists(out_dir_ + "/term.json"));
  EXPECT_EQ(open_failure_text(sys::Error{sys::ERROR_FILE_NOT_FOUND, "vim"}), "The program vim isn't installed.");
  EXPECT_EQ(open_failure_text(sys::Error{sys::ERROR_ACCESS_DENIED, {}}), "Access is denied.");
}

// "Choose another app": every installed application shown in menus, by name;
// making one the default writes the user's list and the next opening uses it.
TEST_F(OpenWithTest, AnyInstalledAppCanBecomeTheDefault) {
  std::vector<std::string> listed;
  for (const auto& a : installed_apps()) listed.push_back(a.name);
  for (const char* shown : {"C Editor", "Other Editor", "Recorder", "Sub Tool"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), shown), listed.end()) << shown;
  for (const char* hidden : {"Quiet", "Masked", "No Program", "Tried"})
    EXPECT_EQ(std::find(listed.begin(), listed.end(), hidden), listed.end()) << hidden;
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  }));
  ASSERT_TRUE(make_default_app("text/plain", "aaa-other.desktop"));
  EXPECT_EQ(default_app_for(dir_.win_path("it's a file.txt")).value_or(OpenWithApp{}).id, "aaa-other.desktop");
  EXPECT_EQ(sys::user_default_entry("text/plain"), "aaa-other.desktop;");
  EXPECT_NE(test::read_file(xdg_->config_home() + "/mimeapps.list").find("[Removed Associations]"), std::string::npos);
  ASSERT_TRUE(open_with_default(dir_.win_path("it's a file.txt")));
  EXPECT_TRUE(recorded(out_dir_ + "/other.json"));
  // Nothing that would write another line or group.
  for (const char* bad : {"a.desktop\nx=y", "a.desktop;b"})
    EXPECT_FALSE(make_default_app("text/plain", bad)) << bad;
  EXPECT_FALSE(make_default_app("text/plain]\n[x", "a.desktop"));
  EXPECT_EQ(sys::user_default_entry("text/plain"), "aaa-other.desktop;");
}

}  // namespace
}  // namespace orv::shell
