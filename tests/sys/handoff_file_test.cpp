// The hand-off folder an elevated run finds for the user who asked, as root
// with that user's id: each step below the user's home and the runtime
// folders' parent is the user's own real folder, and nothing is made or
// given away through a link or a folder of another.
#include "sys/handoff_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kUser = 65534;

struct Owned {
  uid_t uid = 0;
  mode_t mode = 0;
};

std::optional<Owned> owned(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return Owned{st.st_uid, st.st_mode & 07777};
}

// A sandbox of the places: run/ and a root folder of root's, tmp/ open to
// all, and the user's home with .cache and .local/share.
struct Places {
  test::TempDir dir;
  HandoffPlaces places{dir.host_path("run"), dir.host_path("tmp"), dir.host_path("home")};
  std::string rootdir = dir.host_path("roots");

  Places() {
    ::chmod(dir.host().c_str(), 0755);
    for (const char* f : {"run", "roots"}) make(f, 0, 0755);
    make("tmp", 0, 01777);
    make("home", kUser, 0700);
    make("home/.cache", kUser, 0700);
    make("home/.local", kUser, 0755);
    make("home/.local/share", kUser, 0700);
  }
  void make(const std::string& rel, uid_t uid, mode_t mode) const {
    const std::string p = dir.host_path(rel);
    ::mkdir(p.c_str(), mode);
    EXPECT_EQ(::chmod(p.c_str(), mode), 0) << rel;
    EXPECT_EQ(::chown(p.c_str(), uid, 0), 0) << rel;
  }
  void link(const std::string& rel, const std::string& target) const {
    fs::remove_all(dir.host_path(rel));
    ASSERT_EQ(::symlink(target.c_str(), dir.host_path(rel).c_str()), 0);
    ASSERT_EQ(::lchown(dir.host_path(rel).c_str(), kUser, 0), 0);
  }
};

TEST(HandoffFolder, EachStepIsTheUsersOwnAndNothingIsMadeThroughALink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act for another user";
  const std::string id = std::to_string(kUser);
  // The shared temporary folder's place taken by a file: the home's are tried.
  const auto tmp_taken = [&](Places& p) { p.dir.write("tmp/orvanel-msg-" + id, "taken"); };
  struct Case {
    const char* what;
    std::function<void(Places&)> set_up;
    std::string found;  // relative to the sandbox; empty: none
    std::vector<std::string> said;  // in the error's text when none
  } cases[] = {
      {"the runtime folder", [&](Places& p) { p.make("run/" + id, kUser, 0700); }, "run/" + id + "/orvanel-msg"},
      {"no runtime folder: the shared temporary one", [](Places&) {}, "tmp/orvanel-msg-" + id},
      {"a runtime folder of another user", [&](Places& p) { p.make("run/" + id, 0, 0700); }, "tmp/orvanel-msg-" + id},
      {"the first one unusable: the cache folder", tmp_taken, "home/.cache/orvanel-msg"},
      {"the cache a link to root's folder: the data folder",
       [&](Places& p) {
         tmp_taken(p);
         p.link("home/.cache", p.rootdir);
       },
       "home/.local/share/orvanel-msg"},
      {"the cache and the data folder links to root's",
       [&](Places& p) {
         tmp_taken(p);
         p.link("home/.cache", p.rootdir);
         p.link("home/.local", p.rootdir);
       },
       "",
       {"home/.cache is a link", "home/.local is a link"}},
      {"the folder itself a link to root's",
       [&](Places& p) {
         tmp_taken(p);
         p.link("home/.cache/orvanel-msg", p.rootdir);
         p.link("home/.local/share/orvanel-msg", p.rootdir);
       },
       "",
       {"home/.cache/orvanel-msg is a link", "home/.local/share/orvanel-msg is a link"}},
      {"a cache of root's and one open to all",
       [&](Places& p) {
         tmp_taken(p);
         p.make("home/.cache", 0, 0755);
         p.make("home/.local/share", kUser, 0777);
       },
       "",
       {"home/.cache belongs to another user", "home/.local/share can be written by other users"}},
      {"a folder of the user's open to others",
       [&](Places& p) {
         tmp_taken(p);
         p.make("home/.cache/orvanel-msg", kUser, 0755);
       },
       "home/.local/share/orvanel-msg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Places p;
    c.set_up(p);
    auto folder = private_folder_of_user(kUser, p.places);
    if (c.found.empty()) {
      ASSERT_FALSE(folder);
      for (const std::string& said : c.said)
        EXPECT_NE(folder.error().text.find(p.dir.host_path(said)), std::string::npos) << folder.error().text;
    } else {
      ASSERT_TRUE(folder) << folder.error().text;
      EXPECT_EQ(folder->path, p.dir.host_path(c.found));
      const auto made = owned(folder->path);
      ASSERT_TRUE(made);
      EXPECT_EQ(made->uid, kUser);
      EXPECT_EQ(made->mode, 0700u);
      // The file goes where the folder was found, the user's.
      ASSERT_TRUE(write_file_for_user(*folder, "note.txt", kUser, "hi"));
      EXPECT_EQ(owned(folder->path + "/note.txt")->uid, kUser);
      EXPECT_EQ(read_private_file(*folder, "note.txt", kUser, true), "hi");
    }
    // Root's folder got nothing, and is root's.
    EXPECT_TRUE(fs::is_empty(p.rootdir));
    EXPECT_EQ(owned(p.rootdir)->uid, 0u);
    EXPECT_EQ(owned(p.rootdir)->mode, 0755u);
  }
}

}  // namespace
}  // namespace orv::sys
