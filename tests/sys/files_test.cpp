#include "sys/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/fs_file.h"
#include "sys/fs_walk.h"
#include "sys/held_tree.h"
#include "sys/host_files.h"
#include "sys/item_settings.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

TEST(Errors, MessagesAndCodes) {
  EXPECT_EQ(system_message(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.");
  EXPECT_EQ(system_message(ERROR_ACCESS_DENIED), "Access is denied.");
  EXPECT_EQ(system_message(ERROR_ALREADY_EXISTS), "Cannot create a file when that file already exists.");
  EXPECT_EQ(system_message(999999), "");
  EXPECT_EQ(io_error_text(Error{ERROR_ACCESS_DENIED}), "Access is denied. (os error 5)");
  EXPECT_EQ(from_errno(ENOENT), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(from_errno(EEXIST), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(from_errno(ENOTEMPTY), ERROR_DIR_NOT_EMPTY);
}

TEST(Files, InfoOfRealItems) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  dir.write(".hidden", "");
  dir.mkdir("sub");
  ::symlink("a.txt", dir.host_path("link").c_str());

  auto a = file_info(dir.win_path("a.txt"));
  ASSERT_TRUE(a) << a.error().message();
  EXPECT_EQ(a->size, 5u);
  EXPECT_FALSE(a->is_dir);
  EXPECT_GT(a->modified_ms, 1'600'000'000'000);

  EXPECT_TRUE(file_info(dir.win_path("sub"))->is_dir);
  EXPECT_TRUE(file_info(dir.win_path(".hidden"))->attributes & FILE_ATTRIBUTE_HIDDEN);
  auto link = file_info(dir.win_path("link"), false);
  EXPECT_TRUE(link->is_link);
  EXPECT_TRUE(link->attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_FALSE(file_info(dir.win_path("link"), true)->is_link);

  ::chmod(dir.host_path("a.txt").c_str(), 0444);
  EXPECT_TRUE(file_info(dir.win_path("a.txt"))->attributes & FILE_ATTRIBUTE_READONLY);

  auto missing = file_info(dir.win_path("nope"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(path_exists(dir.win_path("nope")));
  EXPECT_TRUE(path_exists(dir.win_path("a.txt")));
}

// An item of an open folder, read and changed by its name there: the bits
// that live beside it are written and removed, the write bits taken and
// given back, and a link put in the file's place after the read is never
// followed to its target. The first thing that differs, or "".
std::string attributes_by_name_in(const test::TempDir& dir) {
  dir.write("a.txt", "a");
  dir.write("target.txt", "t");
  dir.mkdir("sub");
  ::symlink("sub", dir.host_path("folder link").c_str());
  ::chmod(dir.host_path("a.txt").c_str(), 0640);
  ::chmod(dir.host_path("target.txt").c_str(), 0644);
  auto folder = open_walk_folder(dir.win());
  if (!folder) return "the folder doesn't open: " + folder.error().message();
  const std::string path = dir.win_path("a.txt");
  const ItemIn a{*folder, "a.txt", path};
  auto mode_of = [&](const char* name) {
    struct stat st {};
    return ::lstat(dir.host_path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  auto stored_of = [&](const char* name) {
    char buf[32] = {};
    ssize_t n = ::lgetxattr(dir.host_path(name).c_str(), kAttributeXattr, buf, sizeof buf - 1);
    return n < 0 ? std::string() : std::string(buf, size_t(n));
  };
  const uint32_t bits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;

  auto info = file_info_in(a);
  if (!info || info->attributes != 0 || info->size != 1 || info->inode != file_info(path)->inode)
    return "a.txt as read first";
  if (!set_file_attributes_in(a, bits, *info)) return "a.txt not changed";
  if (mode_of("a.txt") != 0440u || stored_of("a.txt") != "0x22") return "a.txt changed wrong";
  info = file_info_in(a);
  if (!info || info->attributes != bits || get_file_attributes(path).value_or(0) != bits) return "a.txt read back";
  if (!set_file_attributes_in(a, FILE_ATTRIBUTE_NORMAL, *info)) return "a.txt not cleared";
  if (mode_of("a.txt") != 0640u || !stored_of("a.txt").empty()) return "a.txt cleared wrong";

  // The links themselves: a link to a folder carries the folder bit, and takes no stored bits.
  const std::string link_path = dir.win_path("folder link");
  const ItemIn link_in{*folder, "folder link", link_path};
  auto link = file_info_in(link_in);
  if (!link || !link->is_link || link->attributes != (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    return "the link as read";
  auto refused = set_file_attributes_in(link_in, FILE_ATTRIBUTE_HIDDEN, *link);
  if (refused || refused.error().code != ERROR_ACCESS_DENIED) return "stored bits on a link";

  // A.txt read, then swapped for a link to another file: the change fails and the target keeps its mode.
  info = file_info_in(a);
  if (!info) return "a.txt read again";
  if (::unlink(dir.host_path("a.txt").c_str()) != 0 || ::symlink("target.txt", dir.host_path("a.txt").c_str()) != 0)
    return "a.txt not swapped";
  if (set_file_attributes_in(a, FILE_ATTRIBUTE_READONLY, *info)) return "the swapped link taken";
  if (mode_of("target.txt") != 0644u) return "the link's target changed";

  auto gone = file_info_in(ItemIn{*folder, "gone.txt", dir.win_path("gone.txt")});
  if (gone || gone.error().code != ERROR_FILE_NOT_FOUND || gone.error().context != dir.win_path("gone.txt"))
    return "a missing item";
  return "";
}

TEST(Files, AttributesByNameInAnOpenFolder) {
  test::TempDir dir;
  EXPECT_EQ(attributes_by_name_in(dir), "");
}

// Compression and encryption of an item by its name in an open folder: a
// file takes the compression flag and gives it up; a link there is never
// followed to its target; a missing name and an injected fault fail naming
// the item's path; encrypting is refused, decrypting is no change.
TEST(Files, CompressionAndEncryptionByNameInAnOpenFolder) {
  test::TempDir dir;
  dir.write("probe.txt", "p");
  if (!set_compression(dir.win_path("probe.txt"), true))
    GTEST_SKIP() << "the temporary folder's file system keeps no compression flag (tmpfs, for one)";
  dir.write("a.txt", "a");
  dir.write("target.txt", "t");
  ASSERT_EQ(::symlink("target.txt", dir.host_path("link").c_str()), 0);
  auto folder = open_walk_folder(dir.win());
  ASSERT_TRUE(folder) << folder.error().message();
  auto compressed = [&](const char* name) {
    const int fd = ::open(dir.host_path(name).c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    const bool got = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return got && (flags & FS_COMPR_FL);
  };
  enum Step { Compress, Uncompress, Encrypt, Decrypt };
  struct Case {
    const char* name;
    Step step;
    uint32_t code;  // 0: done
    bool a_compressed, target_compressed;
    const char* fault = nullptr;  // an injected fault of this operation
  };
  const Case cases[] = {
      {"a.txt", Compress, 0, true, false},
      {"a.txt", Uncompress, 0, false, false},
      {"link", Compress, ERROR_CANT_RESOLVE_FILENAME, false, false},
      {"gone.txt", Compress, ERROR_FILE_NOT_FOUND, false, false},
      {"a.txt", Compress, ERROR_ACCESS_DENIED, false, false, "compress"},
      {"a.txt", Decrypt, 0, false, false},
      {"link", Decrypt, 0, false, false},
      {"a.txt", Encrypt, ERROR_NOT_SUPPORTED, false, false},
      {"gone.txt", Decrypt, ERROR_FILE_NOT_FOUND, false, false},
      {"a.txt", Decrypt, ERROR_ACCESS_DENIED, false, false, "encrypt"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.win_path(c.name);
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.step)));
    std::optional<ScopedFault> fault;
    if (c.fault) fault.emplace(FaultRule{c.fault, path});
    const ItemIn item{*folder, c.name, path};
    const Status s = c.step == Compress     ? set_compression_in(item, true)
                     : c.step == Uncompress ? set_compression_in(item, false)
                                            : set_encryption_in(item, c.step == Encrypt);
    EXPECT_EQ(s ? 0u : s.error().code, c.code);
    EXPECT_EQ(s ? path : s.error().context, path);
    EXPECT_EQ(compressed("a.txt"), c.a_compressed);
    EXPECT_EQ(compressed("target.txt"), c.target_compressed);
  }
}

// The identity of an item by its name in an open folder is the one
// file_info gives by its path: a file, a folder, a link itself (not its
// target); a missing item and a "stat" fault fail naming the item's path.
TEST(Files, OwnIdentityByNameInAnOpenFolder) {
  test::TempDir dir;
  dir.write("f.txt", "f");
  dir.mkdir("sub");
  ASSERT_EQ(::symlink("f.txt", dir.host_path("ln").c_str()), 0);
  auto folder = open_walk_folder(dir.win());
  ASSERT_TRUE(folder);
  for (const char* name : {"f.txt", "sub", "ln"}) {
    SCOPED_TRACE(name);
    const std::string path = dir.win_path(name);
    auto id = own_identity_in(ItemIn{*folder, name, path});
    auto info = file_info(path, /*follow_links=*/false);
    ASSERT_TRUE(id && info);
    EXPECT_EQ(id->device, info->device);
    EXPECT_EQ(id->inode, info->inode);
  }
  EXPECT_NE(own_identity_in(ItemIn{*folder, "ln", dir.win_path("ln")})->inode, file_info(dir.win_path("f.txt"))->inode);
  auto gone = own_identity_in(ItemIn{*folder, "gone", dir.win_path("gone")});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(gone.error().context, dir.win_path("gone"));
  ScopedFault fault({"stat", dir.win_path("f.txt"), ERROR_ACCESS_DENIED, 1});
  auto refused = own_identity_in(ItemIn{*folder, "f.txt", dir.win_path("f.txt")});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ERROR_ACCESS_DENIED);
}

// An item of an open folder read without the bits kept beside it: what its
// mode, name and times say is what file_info_in gives, the stored bits are
// left out (0); a link to a folder still carries the folder bit; a missing
// item and a "stat" fault fail naming the item's path.
TEST(Files, ModeInfoByNameInAnOpenFolderLeavesTheStoredBitsOut) {
  test::TempDir dir;
  dir.write("f.txt", "abc");
  dir.write(".dot", "d");
  dir.mkdir("sub");
  ASSERT_EQ(::symlink("sub", dir.host_path("ln").c_str()), 0);
  ASSERT_EQ(::chmod(dir.host_path("f.txt").c_str(), 0444), 0);
  ASSERT_TRUE(set_file_attributes(dir.win_path("f.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  auto folder = open_walk_folder(dir.win());
  ASSERT_TRUE(folder);
  struct Case {
    const char* name;
    uint32_t attributes;  // as mode_info_in gives them
  };
  for (const Case& c : {Case{"f.txt", FILE_ATTRIBUTE_READONLY}, Case{".dot", FILE_ATTRIBUTE_HIDDEN},
                        Case{"sub", FILE_ATTRIBUTE_DIRECTORY},
                        Case{"ln", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.win_path(c.name);
    const ItemIn item{*folder, c.name, path};
    auto light = mode_info_in(item);
    auto full = file_info_in(item);
    ASSERT_TRUE(light && full);
    EXPECT_EQ(light->attributes, c.attributes);
    EXPECT_EQ(light->attributes, full->attributes & ~full->stored);
    EXPECT_EQ(light->stored, 0u);
    EXPECT_EQ(light->mode, full->mode);
    EXPECT_EQ(light->size, full->size);
    EXPECT_EQ(light->inode, full->inode);
    EXPECT_EQ(light->modified_ms, full->modified_ms);
    EXPECT_EQ(light->created_ms, full->created_ms);
    EXPECT_EQ(light->is_link, full->is_link);
  }
  const std::string gone_path = dir.win_path("gone"), file_path = dir.win_path("f.txt");
  auto gone = mode_info_in(ItemIn{*folder, "gone", gone_path});
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(gone.error().context, gone_path);
  ScopedFault fault({"stat", file_path, ERROR_ACCESS_DENIED, 1});
  auto refused = mode_info_in(ItemIn{*folder, "f.txt", file_path});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, ERROR_ACCESS_DENIED);
}

// Where a sandbox refuses the calls relative to a folder that change an
// item's attributes and mode without following a link (or the kernel lacks
// them), the older forms do the same. Run in a child, whose refusal filter
// stays its own.
TEST(Files, AttributesByNameWhereTheNewerCallsAreRefused) {
  for (int refusal : {ENOSYS, EPERM}) {
    test::TempDir dir;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // fchmodat2, setxattrat, getxattrat and removexattrat fail with `refusal`.
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 452, 4, 0),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 463, 3, 0),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 464, 2, 0),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 466, 1, 0),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<uint32_t>(refusal) & SECCOMP_RET_DATA)),
      };
      sock_fprog prog{static_cast<unsigned short>(std::size(filter)), filter};
      if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
        ::_exit(2);
      const std::string fault = attributes_by_name_in(dir);
      if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
      ::_exit(fault.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no system call filter here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused with " << refusal;
  }
}

// Only files are opened for reading: a folder, a named pipe without a writer
// (which would wait forever) and a device fail at once as access denied.
TEST(Files, OpenForReadingTakesOnlyFiles) {
  test::TempDir dir;
  dir.write("a.txt", "hello");
  dir.mkdir("sub");
  ASSERT_EQ(::mkfifo(dir.host_path("pipe").c_str(), 0600), 0);
  auto file = open_file(dir.win_path("a.txt"));
  ASSERT_TRUE(file);
  char buf[8] = {};
  EXPECT_EQ(file->read(buf, sizeof buf).value_or(0), 5u);
  for (const std::string& path : {dir.win_path("sub"), dir.win_path("pipe"), std::string("C:\\dev\\null")}) {
    auto refused = open_file(path);
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().code, ERROR_ACCESS_DENIED) << path;
  }
  EXPECT_EQ(open_file(dir.win_path("missing")).error().code, ERROR_FILE_NOT_FOUND);
  // The same by host path.
  auto by_host = open_regular_host_file(dir.host_path("a.txt"));
  ASSERT_TRUE(by_host);
  EXPECT_EQ(by_host->read(buf, sizeof buf).value_or(0), 5u);
  for (const std::string& path : {dir.host_path("sub"), dir.host_path("pipe"), std::string("/dev/null")}) {
    auto refused = open_regular_host_file(path);
    ASSERT_FALSE(refused) << path;
    EXPECT_EQ(refused.error().code, ERROR_ACCESS_DENIED) << path;
  }
  EXPECT_EQ(open_regular_host_file(dir.host_path("missing")).error().code, ERROR_FILE_NOT_FOUND);
  {
    ScopedFault f({"open", dir.win_path("a.txt"), ERROR_SHARING_VIOLATION});
    EXPECT_EQ(open_regular_host_file(dir.host_path("a.txt")).error().code, ERROR_SHARING_VIOLATION);
  }
}

TEST(Faults, InjectedFailuresMatchWholeStepsAndCount) {
  test::TempDir dir;
  dir.write("x/a.txt", "1");
  dir.write("xy/b.txt", "1");
  {
    ScopedFault f({"stat", dir.win_path("x"), ERROR_NOT_READY, 2});
    EXPECT_EQ(file_info(dir.win_path("x\\a.txt")).error().code, ERROR_NOT_READY);
    EXPECT_TRUE(file_info(dir.win_path("xy\\b.txt")));  // not inside "x"
    EXPECT_EQ(file_info(dir.win_path("X")).error().code, ERROR_NOT_READY);  // case-insensitive
    EXPECT_TRUE(file_info(dir.win_path("x\\a.txt")));   // used up
  }
  {
    ScopedFault f({"*", "", ERROR_ACCESS_DENIED});
    EXPECT_FALSE(path_exists(dir.win_path("x\\a.txt")));
  }
  EXPECT_TRUE(path_exists(dir.win_path("x\\a.txt")));
}

// A skip count lets the first matching calls through and fails the next
// ones, so a test can fail each call of a walk in turn.
TEST(Faults, ASkipCountFailsTheNthMatchingCall) {
  test::TempDir dir;
  dir.write("x/a.txt", "1");
  struct Case {
    int skip, times;
    std::vector<bool> fails;  // of six calls in a row
  } cases[] = {
      {0, 1, {true, false, false, false, false, false}},
      {2, 1, {false, false, true, false, false, false}},
      {3, -1, {false, false, false, true, true, true}},
      {1, 2, {false, true, true, false, false, false}},
  };
  for (const auto& c : cases) {
    FaultRule rule{"stat", dir.win_path("x"), ERROR_NOT_READY, c.times};
    rule.skip = c.skip;
    ScopedFault f(rule);
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(file_info(dir.win_path("xy")).error().code != ERROR_NOT_READY);  // no match: not counted
      seen.push_back(!file_info(dir.win_path("x\\a.txt")));
    }
    EXPECT_EQ(seen, c.fails) << "skip " << c.skip << ", times " << c.times;
  }
}

// Folders held for a job over many folders keep the process's descriptors
// bounded: past the bound the folders go by their paths, and a held one
// still goes through its tree.
TEST(HeldFolders, AJobOverManyFoldersHoldsABoundedNumberOpen) {
  test::TempDir d;
  std::vector<std::string> folders;
  for (int i = 0; i < 1500; ++i) {
    const std::string name = "f" + std::to_string(10000 + i);
    std::filesystem::create_directory(d.host() + "/" + name + "/");
    folders.push_back(d.win_path(name + "\\inner"));
  }
  auto open_now = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto before = open_now();
  HeldTrees held(folders);
  EXPECT_LE(open_now() - before, long(HeldTrees::kMostRoots) + 2);
  auto first = held.enter(d.win_path("f10000\\inner"));
  ASSERT_TRUE(first && *first);
  EXPECT_FALSE(held.enter(d.win_path("f11499\\inner")));
  EXPECT_TRUE(std::filesystem::is_directory(d.host() + "/f10000/inner"));
}

}  // namespace
}  // namespace orv::sys
