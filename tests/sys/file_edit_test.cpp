// Changing a file's bytes through a copy, on real folders: the copy keeps
// what goes with the file and takes its name only when whole, and only over
// the file it was made from.
#include "sys/file_edit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "sys/fs_walk.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> edited_folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string note_attribute_of(const std::string& host) {
  char value[64] = {};
  const ssize_t n = ::getxattr(host.c_str(), "user.note", value, sizeof value);
  return n < 0 ? std::string() : std::string(value, size_t(n));
}

uint64_t edited_inode_of(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
}

// Writes `text` over the whole of the file.
void put_whole_text(File& file, const std::string& text) {
  ASSERT_TRUE(file.seek(0, SEEK_SET));
  ASSERT_TRUE(file.write_all(text.data(), text.size()));
  ASSERT_TRUE(file.truncate(text.size()));
}

TEST(FileEdit, TheChangedCopyTakesTheNameWithWhatGoesWithTheFileOnlyOverTheFileItCameFrom) {
  // Big enough that the copy's data is written in several steps.
  const std::string before(3 << 20, 'o'), after = "the new bytes";
  struct Case {
    const char* name;
    bool second_name = false;                      // the file has a hard link "b" too
    bool commit = true;
    std::function<void(const test::TempDir&)> meanwhile;  // another process, after the copy is made
    uint32_t error = 0;                            // commit's failure
    std::string left;                              // what "a" holds at the end
  };
  const Case cases[] = {
      {"changed through a copy", false, true, nullptr, 0, after},
      {"a file of two names, changed in place", true, true, nullptr, 0, after},
      {"dropped without a commit", false, false, nullptr, 0, before},
      {"written meanwhile", false, true,
       [](const test::TempDir& d) { std::ofstream(d.host_path("w/a"), std::ios::app) << "more"; },
       ERROR_SOURCE_CHANGED, before + "more"},
      {"replaced meanwhile", false, true,
       [](const test::TempDir& d) { fs::rename(d.write("w/other", "theirs"), d.host_path("w/a")); },
       ERROR_SOURCE_CHANGED, "theirs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string a = dir.write("w/a", before);
    ASSERT_EQ(::setxattr(a.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(::chmod(a.c_str(), 0640), 0);
    if (c.second_name) fs::create_hard_link(a, dir.host_path("w/b"));
    const uint64_t inode = edited_inode_of(a);
    auto folder = open_walk_folder(dir.win_path("w"));
    ASSERT_TRUE(folder);
    {
      auto edit = begin_file_edit_in({*folder, "a", dir.win_path("w/a")});
      ASSERT_TRUE(edit) << edit.error().message();
      auto target = edit->target();
      ASSERT_TRUE(target);
      put_whole_text(**target, after);
      // Until the commit the file is as it was (a change in place aside).
      if (!c.second_name) {
        EXPECT_EQ(test::read_file(a), before);
      }
      if (c.meanwhile) c.meanwhile(dir);
      if (c.commit) {
        auto done = edit->commit();
        EXPECT_EQ(done ? 0u : done.error().code, c.error);
      }
    }
    EXPECT_EQ(test::read_file(a), c.left);
    // No copy is left beside.
    const std::vector<std::string> names = c.second_name ? std::vector<std::string>{"a", "b"} : std::vector<std::string>{"a"};
    EXPECT_EQ(edited_folder_names(dir.host_path("w")), names);
    if (c.second_name) {
      EXPECT_EQ(test::read_file(dir.host_path("w/b")), after);
    }
    if (c.left == after) {
      EXPECT_EQ(note_attribute_of(a), "kept");
      EXPECT_EQ(fs::status(a).permissions(), fs::perms(0640));
      EXPECT_EQ(edited_inode_of(a) == inode, c.second_name);
    }
  }
}

// The copy tells its bytes as it is made (a file of holes with islands of
// data: a step each), and a stop drops it: the file stays as it was and
// nothing is left beside it.
TEST(FileEdit, TheCopyTellsItsBytesAndAStopDropsIt) {
  constexpr uint64_t kSize = uint64_t(24) << 20, kIsland = 4096;
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "whole");
    test::TempDir dir;
    dir.mkdir("w");
    const bool clones = test::folder_clones(dir.host_path("w"));
    const std::string a = dir.host_path("w/a"), island(kIsland, 'i');
    {
      std::ofstream out(a, std::ios::binary);
      for (uint64_t at = 0; at < kSize; at += uint64_t(4) << 20) {
        out.seekp(std::streamoff(at));
        out << island;
      }
      out.seekp(std::streamoff(kSize - kIsland));
      out << island;
    }
    const std::string before = test::read_file(a);
    auto folder = open_walk_folder(dir.win_path("w"));
    ASSERT_TRUE(folder);
    {
      auto edit = begin_file_edit_in({*folder, "a", dir.win_path("w/a")});
      ASSERT_TRUE(edit);
      EXPECT_EQ(edit->size(), kSize);
      std::vector<uint64_t> told;
      auto target = edit->target([&](uint64_t copied) {
        told.push_back(copied);
        return !stop || copied == 0;
      });
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.front(), 0u);
      EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
      if (stop) {
        ASSERT_FALSE(target);
        EXPECT_EQ(target.error().code, ERROR_OPERATION_ABORTED);
        EXPECT_EQ(told.size(), 2u);
      } else {
        ASSERT_TRUE(target) << target.error().message();
        EXPECT_EQ(told.back(), kSize);
        if (!clones) {
          EXPECT_GE(std::count_if(told.begin(), told.end(), [&](uint64_t n) { return n > 0 && n < kSize; }), 2);
        }
        put_whole_text(**target, "changed");
        EXPECT_TRUE(edit->commit());
      }
    }
    EXPECT_EQ(test::read_file(a), stop ? before : "changed");
    EXPECT_EQ(edited_folder_names(dir.host_path("w")), std::vector<std::string>{"a"});
  }
}

TEST(FileEdit, OnlyARegularFileReachedByItsNameIsOpened) {
  test::TempDir dir;
  dir.write("w/a", "bytes");
  dir.mkdir("w/folder");
  fs::create_symlink(dir.host_path("w/a"), dir.host_path("w/link"));
  ASSERT_EQ(::mkfifo(dir.host_path("w/pipe").c_str(), 0600), 0);
  auto folder = open_walk_folder(dir.win_path("w"));
  ASSERT_TRUE(folder);
  const std::pair<const char*, uint32_t> cases[] = {
      {"link", ERROR_CANT_RESOLVE_FILENAME},
      {"folder", ERROR_ACCESS_DENIED},
      {"pipe", ERROR_ACCESS_DENIED},
      {"missing", ERROR_FILE_NOT_FOUND},
  };
  for (auto [name, code] : cases) {
    auto edit = begin_file_edit_in({*folder, name, dir.win_path(std::string("w/") + name)});
    ASSERT_FALSE(edit) << name;
    EXPECT_EQ(edit.error().code, code) << name;
  }
  EXPECT_EQ(test::read_file(dir.host_path("w/a")), "bytes");
}

}  // namespace
}  // namespace orv::sys
