// Which places the tools take from the displays, and the folder lists typed
// into their fields.
#include <gtest/gtest.h>

#include "helpers.h"
#include "tools/places.h"

namespace orv::tools {
namespace {

TEST(ToolPlaces, TypedFoldersAreMadeRegular) {
  struct Case {
    std::string typed;
    std::optional<std::string> place;
  };
  // Only the drive letter changes case: c:/data/sub becomes C:\data\sub. A bare drive gains its
  // root's backslash, a path without a drive lands on C:, and a remote address keeps its last
  // slash. Relative and empty texts name no place.
  const std::vector<Case> cases = {
      {"C:\\Data\\", "C:\\Data"},  {"c:/data/sub", "C:\\data\\sub"}, {"d:", "D:\\"},
      {"C:\\", "C:\\"},            {"  C:\\A  ", "C:\\A"},            {"\\\\srv\\share\\", "\\\\srv\\share"},
      {"/tmp", "C:\\tmp"},         {"ftp://host/dir/", "ftp://host/dir/"},
      {"relative\\dir", std::nullopt}, {"C:relative", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_folder_text(c.typed), c.place) << c.typed;
}

TEST(ToolPlaces, OnlyFoldersOfTheFileSystemArePlain) {
  test::Tree t;
  t.dir.mkdir("folder");
  t.write("a.zip", "not really a zip");
  EXPECT_TRUE(is_plain_place(t.win("folder")));
  // The archive really exists on disk, so existing isn't enough: the place must be a folder. The
  // collection prefix counts in either letter case.
  for (const std::string& p : {t.win("a.zip"), t.win("a.zip\\inner"), std::string("::{645FF040-5081}"),
                               std::string("coll://Find results"), std::string("COLL://x"),
                               std::string("sftp://host/dir"), std::string()})
    EXPECT_FALSE(is_plain_place(p)) << p;
}

TEST(ToolPlaces, FolderFieldsListTheirFolders) {
  // Blank parts between semicolons are passed over and don't end the list, unlike a part that
  // names no place.
  EXPECT_EQ(resolve_folder_input("C:\\A; ;  C:\\B;", normalize_folder_text),
            (std::vector<std::string>{"C:\\A", "C:\\B"}));
  // The list ends before a part that names no place.
  EXPECT_EQ(resolve_folder_input("C:\\A; nowhere; C:\\B", normalize_folder_text), std::vector<std::string>{"C:\\A"});
  ::setenv("ORV_TOOLS_TEST_DIR", "C:\\Env", 1);
  // Without the variable's value this text would be a relative path, which names no place and
  // would give an empty list.
  EXPECT_EQ(resolve_folder_input("%ORV_TOOLS_TEST_DIR%\\x", normalize_folder_text),
            std::vector<std::string>{"C:\\Env\\x"});
}

TEST(ToolPlaces, AddingTheOtherDisplaysFolder) {
  test::Tree t;
  t.dir.mkdir("b");
  const std::string b = t.win("b");
  struct Case {
    std::string list;
    std::string folder;
    std::optional<std::string> result;
  };
  // No value means the list stays as it is. Otherwise trailing blanks and semicolons go before the
  // folder is joined on with one "; ", so "C:\a ; ;  " doesn't gain empty parts, and a blank list
  // becomes the folder alone.
  const std::vector<Case> cases = {
      {"C:\\a;", b, "C:\\a; " + b},
      {"C:\\a ; ;  ", b, "C:\\a; " + b},
      {"", b, b},
      {"   ", b, b},
      {"C:\\a; " + b, b, std::nullopt},              // already listed
      {"C:\\a; " + b + "\\", b, std::nullopt},       // the same place spelled otherwise
      {"C:\\a", "coll://Duplicates", std::nullopt},  // no plain folder
      {"C:\\a", "ftp://host/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(add_folder_to_list(c.list, c.folder), c.result) << c.list << " + " << c.folder;
  // Upper and lower case name one place.
  EXPECT_EQ(add_folder_to_list("c:\\A", "C:\\a"), std::nullopt);
}

}  // namespace
}  // namespace orv::tools
