/*
 * Checks how desktop entries are read and started, from the text of a file to the arguments a
 * program gets. The tests follow that path: a key file is parsed and its values unescaped, an Exec
 * line is split into argument vectors with its field codes filled from an ExecContext and a list
 * of files, and one entry is really launched. Two layers of escaping meet here, that of key values
 * and that of Exec quoting, and they have to be undone in that order. Apart from the launch, the
 * tests work on texts in memory.
 */
#include "sys/desktop_entry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"
#include "sys/desktop_apps.h"

namespace orv::sys {
namespace {

using Argvs = std::vector<std::vector<std::string>>;

// The group "Desktop Entry" comes twice and is read as one: its second part replaces Name but
// leaves the translations and the other keys of the first part in force.
TEST(KeyFile, GroupsKeysLocalesAndLists) {
  auto kf = KeyFile::parse(
      "# comment\n"
      "[Desktop Entry]\r\n"
      "Name = Editor\n"
      "Name[de]=Bearbeiter\n"
      "Name[de_CH]=Bearbeiter CH\n"
      "Name[sr@latin]=Urednik\n"
      "Comment=two\\slines\\nhere \\\\ done\n"
      "MimeType=text/plain;text/x-a\\;b;;\n"
      "Terminal=true\n"
      "NoDisplay=maybe\n"
      "bad key=x\n"
      "no equals sign\n"
      "[Other]\n"
      "Name=Other\n"
      "[Desktop Entry]\n"
      "Name=Editor 2\n");
  EXPECT_EQ(kf.string("Desktop Entry", "Name"), "Editor 2");  // the last value of a key given twice
  // The lookup goes from the exact locale to the wider one: there is no Name[de_DE], so Name[de]
  // answers. The encoding after the dot plays no part.
  EXPECT_EQ(kf.localized("Desktop Entry", "Name", "de_DE.UTF-8"), "Bearbeiter");
  EXPECT_EQ(kf.localized("Desktop Entry", "Name", "de_CH"), "Bearbeiter CH");
  EXPECT_EQ(kf.localized("Desktop Entry", "Name", "sr_RS@latin"), "Urednik");
  EXPECT_EQ(kf.localized("Desktop Entry", "Name", "fr_FR"), "Editor 2");
  EXPECT_EQ(kf.localized("Desktop Entry", "Name", ""), "Editor 2");
  EXPECT_EQ(kf.string("Desktop Entry", "Comment"), "two lines\nhere \\ done");
  // An escaped semicolon belongs to its item, and the empty item between the last two semicolons
  // is dropped, so two items remain.
  EXPECT_EQ(kf.list("Desktop Entry", "MimeType"), (std::vector<std::string>{"text/plain", "text/x-a;b"}));
  EXPECT_TRUE(kf.boolean("Desktop Entry", "Terminal", false));
  EXPECT_FALSE(kf.boolean("Desktop Entry", "NoDisplay", false));
  EXPECT_FALSE(kf.raw("Desktop Entry", "bad key"));
  EXPECT_EQ(kf.string("Other", "Name"), "Other");
  EXPECT_TRUE(kf.has_group("Desktop Entry"));
  EXPECT_TRUE(kf.has_group("Other"));
  EXPECT_EQ(unescape_key_value(escape_key_value(" a\\b\tc\nd")), " a\\b\tc\nd");
}

// %f and %u take one file, so two files mean two vectors, that is two starts; %F and %U put the
// files into one vector. A filled value stays one argument even with blanks in it, as "My App"
// does for %c.
TEST(Exec, FieldCodesBecomeArgumentVectors) {
  ExecContext ctx{"My App", "my-icon", "/usr/share/applications/my.desktop"};
  const std::vector<std::string> one = {"/home/u/a b.txt"};
  const std::vector<std::string> two = {"/home/u/a b.txt", "/tmp/c"};
  struct Case {
    std::string exec;
    std::vector<std::string> files;
    Argvs want;
  };
  const Case cases[] = {
      {"app %f", one, {{"app", "/home/u/a b.txt"}}},
      {"app %f", two, {{"app", "/home/u/a b.txt"}, {"app", "/tmp/c"}}},
      {"app %F", two, {{"app", "/home/u/a b.txt", "/tmp/c"}}},
      {"app %U", two, {{"app", "file:///home/u/a%20b.txt", "file:///tmp/c"}}},
      {"app %u", one, {{"app", "file:///home/u/a%20b.txt"}}},
      {"app %F", {}, {{"app"}}},
      {"app %f", {}, {{"app"}}},
      // No file code: the file is appended, one start per file.
      {"app --new", two, {{"app", "--new", "/home/u/a b.txt"}, {"app", "--new", "/tmp/c"}}},
      {"app %i %c %k %%", {}, {{"app", "--icon", "my-icon", "My App", "/usr/share/applications/my.desktop", "%"}}},
      {"app --file=%f", one, {{"app", "--file=/home/u/a b.txt"}}},
      // Deprecated codes go.
      {"app %d %D %n %N %v %m %f", one, {{"app", "/home/u/a b.txt"}}},
      // Quoting: blanks, escapes inside double quotes, single quotes, a backslash outside.
      {"\"/opt/my app/run\" \"a \\\"b\\\" \\$HOME \\\\ \\`x\\`\" 'c d' e\\ f %f", one,
       {{"/opt/my app/run", "a \"b\" $HOME \\ `x`", "c d", "e f", "/home/u/a b.txt"}}},
      // A file code inside quotes is never filled: the name can't reach a script.
      {"sh -c \"cat %f\" sh %f", one, {{"sh", "-c", "cat ", "sh", "/home/u/a b.txt"}}},
      {"\"\" x", {}, {{"", "x"}}},
  };
  for (const auto& c : cases) {
    auto got = exec_argument_vectors(c.exec, ctx, c.files);
    // This row is known by its text, and its `want` is not compared: an empty first argument names
    // no program, so the whole line is refused.
    if (c.exec == "\"\" x") {
      EXPECT_FALSE(got) << c.exec;  // no program
      continue;
    }
    ASSERT_TRUE(got) << c.exec;
    EXPECT_EQ(*got, c.want) << c.exec;
  }
  // A quote left open and a line of blanks alone are errors, not an empty list of vectors.
  EXPECT_EQ(exec_argument_vectors("app \"open", ctx, {}).error().code, ERROR_INVALID_DATA);
  EXPECT_EQ(exec_argument_vectors("   ", ctx, {}).error().code, ERROR_INVALID_DATA);
}

TEST(Exec, QuotedArgumentsReadBackUnchanged) {
  for (std::string arg :
       {"plain", "/a b/c", "it's", "say \"hi\"", "$HOME", "back\\slash", "`cmd`", "", "100%", "50%off %f"}) {
    // Arguments such as "100%" and "50%off %f" hold what looks like field codes, so quoting has to
    // protect the percent sign as well as blanks and quotes.
    std::string exec = quote_exec_argument("/bin/prog") + " " + quote_exec_argument(arg);
    // Written into a desktop file, the value's own escapes come on top.
    std::string stored = escape_key_value(exec);
    // Undone in the reverse order of writing: first the value's escapes, then the Exec quoting.
    auto got = exec_argument_vectors(unescape_key_value(stored), {}, {});
    ASSERT_TRUE(got) << arg;
    EXPECT_EQ(got->front(), (std::vector<std::string>{"/bin/prog", arg})) << arg;
  }
}

TEST(FileUri, EscapedAsTheDesktopLibrariesDo) {
  EXPECT_EQ(file_uri("/home/u/a b.txt"), "file:///home/u/a%20b.txt");
  EXPECT_EQ(file_uri("/x/!$&'()*+,-.:=@_~"), "file:///x/!$&'()*+,-.:=@_~");
  EXPECT_EQ(file_uri("/x/#%;<>?[\\]^`{|}\""), "file:///x/%23%25%3B%3C%3E%3F%5B%5C%5D%5E%60%7B%7C%7D%22");
  // Escaping goes byte by byte: the two bytes of one UTF-8 letter become %C3%A9, and \xFF, which
  // is no valid UTF-8, still becomes %FF.
  EXPECT_EQ(file_uri("/x/\xC3\xA9\xFF\n"), "file:///x/%C3%A9%FF%0A");
}

TEST(LaunchDesktopApp, EveryNameStaysOneArgument) {
  test::TempDir dir;
  std::string out = dir.host_path("args.txt");
  // The arguments as a list, written by a program that no shell stands
  // between; under a name of its own first, so that the file is whole once it
  // shows.
  DesktopApp app;
  app.id = "printf.desktop";
  // The Python code stands in double quotes and uses only single quotes itself, so it needs no
  // escapes. sys.argv[1] is the output path and the rest are the files that %F puts in.
  app.exec =
      "/usr/bin/python3 -c \"import os, sys; open(sys.argv[1] + '.part', 'w').write(repr(sys.argv[2:])); "
      "os.replace(sys.argv[1] + '.part', sys.argv[1])\" " +
      quote_exec_argument(out) + " %F";
  std::vector<std::string> files = {dir.write("say \"hi\" $(touch pwned) `x` ; 'q'.txt"),
                                    dir.write("back\\slash\nnewline.txt")};
  ASSERT_TRUE(launch_desktop_app(app, files));
  // The program runs on its own after the launch, so its file is awaited, for at least 60 seconds
  // (6000 waits of 10 ms) before giving up.
  for (int i = 0; i < 6000 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "['" + dir.host() + "/say \"hi\" $(touch pwned) `x` ; \\'q\\'.txt', '" + dir.host() +
                           "/back\\\\slash\\nnewline.txt']");
  EXPECT_FALSE(std::filesystem::exists(dir.host_path("pwned")));
}

}  // namespace
}  // namespace orv::sys
