#include "sys/fs_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "support/temp_dir.h"
#include "sys/entry_kinds.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/fs_volume.h"
#include "sys/fs_watch.h"
#include "sys/item_settings.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

// Waits for a child that checked something on its own: exit 0 when it held,
// 2 when what it needs isn't here (the test is skipped, saying `missing`).
void expect_child_held(pid_t child, const char* missing, const std::string& context = {}) {
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << missing;
  EXPECT_EQ(WEXITSTATUS(status), 0) << context;
}

Result<std::vector<FindData>> list(const std::string& pattern) {
  auto h = find_first_file_ex(pattern);
  if (!h) return std::unexpected(h.error());
  return find_next_files(*h);
}

TEST(FindFiles, PatternsAndErrors) {
  test::TempDir dir;
  dir.write("f.txt", "x");
  EXPECT_EQ(list(dir.win()).error().code, ERROR_INVALID_NAME);  // no "\*"
  EXPECT_EQ(list(dir.win_path("nope") + "\\*").error().code, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(list(dir.win_path("f.txt") + "\\*").error().code, ERROR_DIRECTORY);
  EXPECT_EQ(list("Q:\\*").error().code, ERROR_INVALID_DRIVE);
  auto root = list("\\\\?\\C:\\*");
  ASSERT_TRUE(root);
  EXPECT_TRUE(std::any_of(root->begin(), root->end(), [](const FindData& f) { return f.name == "tmp"; }));
}

// A folder big enough to be described by several threads: every record is
// its own item's, with its stored bits, its hidden dot name and its times.
TEST(FindFiles, LargeFolderIsListedWhole) {
  test::TempDir dir;
  dir.mkdir("sub");
  for (int i = 0; i < 5000; ++i) {
    std::string name = (i % 10 == 3 ? ".f" : "f") + std::to_string(i);
    dir.write(name, std::string(static_cast<size_t>(i % 7), 'x'));
    if (i % 97 == 0) {
      ASSERT_TRUE(set_file_attributes(dir.win_path(name), FILE_ATTRIBUTE_SYSTEM));
    }
  }
  ASSERT_TRUE(set_file_attributes(dir.win_path("sub"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE));
  auto before = file_info(dir.win_path("f0"));
  ASSERT_TRUE(before);
  auto items = list(dir.win() + "\\*");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 5001u);
  for (const auto& f : *items) {
    if (f.name == "sub") {
      EXPECT_EQ(f.attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE);
      continue;
    }
    bool dot = f.name.starts_with('.');
    int i = std::stoi(f.name.substr(dot ? 2 : 1));
    EXPECT_EQ(dot, i % 10 == 3) << f.name;
    EXPECT_EQ(f.size, static_cast<uint64_t>(i % 7)) << f.name;
    uint32_t want = (dot ? uint32_t{FILE_ATTRIBUTE_HIDDEN} : 0) | (i % 97 == 0 ? uint32_t{FILE_ATTRIBUTE_SYSTEM} : 0);
    EXPECT_EQ(f.attributes, want) << f.name;
    EXPECT_GT(f.created_ms, 1'600'000'000'000) << f.name;
    if (i == 0) {
      EXPECT_EQ(f.modified_ms, before->modified_ms);
      EXPECT_EQ(f.created_ms, before->created_ms);
    }
  }
}

// Empty files "f0" ... in the folder, made straight through the host.
void make_files(const test::TempDir& dir, int count) {
  for (int i = 0; i < count; ++i) {
    int fd = ::open(dir.host_path("f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << i;
    ::close(fd);
  }
}

// Whether any mapping over [start, start + bytes) asks for large pages
// (its flags in /proc/self/smaps hold "hg").
bool asks_for_large_pages(const void* start, size_t bytes) {
  const auto from = reinterpret_cast<uintptr_t>(start);
  const uintptr_t to = from + bytes;
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long lo = 0, hi = 0;
    // A mapping's first line starts with its range; the lines of its figures with a name.
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2) {
      inside = lo < to && hi > from;
    } else if (inside && line.starts_with("VmFlags:") && (" " + line + " ").find(" hg ") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A big folder's records are filled with large pages where the system has
// them, but once read the array no longer asks for them: the heap would keep
// serving small blocks from its place after it goes, each holding a whole
// 2 MiB page. 50,000 items: an array of several large pages.
TEST(FindFiles, LargeFolderListingLeavesNoLargePageRequestBehind) {
  test::TempDir dir;
  make_files(dir, 50000);
  auto items = list(dir.win() + "\\*");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 50000u);
  EXPECT_FALSE(asks_for_large_pages(items->data(), items->capacity() * sizeof(FindData)));
}

// Stored bits on `marked` items of the listing (positions in its order);
// gives the bits of each marked name.
std::map<std::string, uint32_t> mark(const test::TempDir& dir, const std::vector<FindData>& listed,
                                     const std::vector<size_t>& marked) {
  const uint32_t bits[] = {FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_PINNED,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
  std::map<std::string, uint32_t> want;
  for (size_t k = 0; k < marked.size(); ++k) {
    const std::string& name = listed.at(marked[k]).name;
    want[name] = bits[k % std::size(bits)];
    EXPECT_TRUE(set_file_attributes(dir.win_path(name), want[name])) << name;
  }
  return want;
}

// Every item of the listing has the stored bits `want` gives it, and none other.
void expect_stored(const std::vector<FindData>& items, size_t count, const std::map<std::string, uint32_t>& want) {
  ASSERT_EQ(items.size(), count);
  size_t found = 0;
  for (const auto& f : items) {
    auto it = want.find(f.name);
    EXPECT_EQ(f.attributes, it == want.end() ? 0u : it->second) << f.name;
    found += it != want.end();
  }
  EXPECT_EQ(found, want.size());
}

// The three items that carry stored bits in a folder of 100,000 plain files
// are all read, wherever they come in the listing's order: after more than a
// thousand items without, in the middle, and last; both where the items'
// lists of attribute names are asked for first and where a fault stands for
// a file system whose lists can't be trusted (each attribute read itself).
TEST(FindFiles, StoredBitsOfAFewItemsInAHugeFolderAreAllRead) {
  test::TempDir dir;
  constexpr size_t kCount = 100'000;
  make_files(dir, kCount);
  auto first = list(dir.win() + "\\*");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), kCount);
  for (const auto& f : *first) ASSERT_EQ(f.attributes, 0u) << f.name;
  auto want = mark(dir, *first, {1500, kCount / 2, kCount - 1});
  auto items = list(dir.win() + "\\*");
  ASSERT_TRUE(items);
  // The order the positions were taken in holds.
  EXPECT_EQ(items->at(1500).name, first->at(1500).name);
  EXPECT_EQ(items->back().name, first->back().name);
  expect_stored(*items, kCount, want);
  ScopedFault direct({"list_xattr_names", dir.win(), ERROR_NOT_SUPPORTED});
  auto read_each = list(dir.win() + "\\*");
  ASSERT_TRUE(read_each);
  expect_stored(*read_each, kCount, want);
}

// The change time of an item (ns), read straight from the host.
int64_t change_time_ns(const std::string& host_path) {
  struct statx sx {};
  if (::statx(AT_FDCWD, host_path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_CTIME, &sx) != 0) return -1;
  return int64_t(sx.stx_ctime.tv_sec) * 1'000'000'000 + sx.stx_ctime.tv_nsec;
}

// A folder listed again shows each item's stored bits as they are now, not
// as its last listing read them: bits set, changed and removed since, an item
// replaced by another of the same name. The clock is put ahead, so that the
// items made just now count as changed long before the listings (the change
// times of items changed in the last seconds never mark them).
TEST(FindFiles, AFolderListedAgainShowsTheStoredBitsAsTheyAreNow) {
  test::TempDir dir;
  constexpr size_t kCount = 3000;
  make_files(dir, kCount);
  ASSERT_TRUE(set_file_attributes(dir.win_path("f1"), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(set_file_attributes(dir.win_path("f2"), FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(set_file_attributes(dir.win_path("f3"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(set_file_attributes(dir.win_path("f5"), FILE_ATTRIBUTE_ARCHIVE));
  struct Shift {
    Shift() { shift_listing_clock_for_testing(3600); }
    ~Shift() { shift_listing_clock_for_testing(0); }
  } later;
  const std::map<std::string, uint32_t> at_first = {{"f1", FILE_ATTRIBUTE_HIDDEN},
                                                    {"f2", FILE_ATTRIBUTE_SYSTEM},
                                                    {"f3", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
                                                    {"f5", FILE_ATTRIBUTE_ARCHIVE}};
  auto first = list(dir.win() + "\\*");
  ASSERT_TRUE(first);
  expect_stored(*first, kCount, at_first);
  auto again = list(dir.win() + "\\*");
  ASSERT_TRUE(again);
  expect_stored(*again, kCount, at_first);
  // The changes come in a later tick of the clock than the items' last ones.
  int64_t newest = 0;
  for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) newest = std::max(newest, change_time_ns(dir.host_path(name)));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (change_time_ns(dir.write("probe")) <= newest && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(change_time_ns(dir.host_path("probe")), newest);
  ASSERT_EQ(::unlink(dir.host_path("probe").c_str()), 0);
  ASSERT_TRUE(set_file_attributes(dir.win_path("f1"), 0));
  ASSERT_TRUE(set_file_attributes(dir.win_path("f4"), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(set_file_attributes(dir.win_path("f5"), FILE_ATTRIBUTE_SYSTEM));
  ASSERT_EQ(::unlink(dir.host_path("f2").c_str()), 0);
  dir.write("f2");
  ASSERT_TRUE(set_file_attributes(dir.win_path("f2"), FILE_ATTRIBUTE_ARCHIVE));
  auto now = list(dir.win() + "\\*");
  ASSERT_TRUE(now);
  expect_stored(*now, kCount,
                {{"f2", FILE_ATTRIBUTE_ARCHIVE},
                 {"f3", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
                 {"f4", FILE_ATTRIBUTE_HIDDEN},
                 {"f5", FILE_ATTRIBUTE_SYSTEM}});
  // Where the file system's lists of names can't be trusted, each is read itself, as now.
  ScopedFault direct({"list_xattr_names", dir.win(), ERROR_NOT_SUPPORTED});
  ASSERT_TRUE(set_file_attributes(dir.win_path("f3"), 0));
  auto direct_list = list(dir.win() + "\\*");
  ASSERT_TRUE(direct_list);
  expect_stored(*direct_list, kCount,
                {{"f2", FILE_ATTRIBUTE_ARCHIVE}, {"f4", FILE_ATTRIBUTE_HIDDEN}, {"f5", FILE_ATTRIBUTE_SYSTEM}});
}

// The threads that describe a big folder's items look them up from a working
// folder of their own: the process's working folder stays where it was,
// for this thread and for the others.
TEST(FindFiles, LargeFolderLeavesTheWorkingFolderAsItWas) {
  test::TempDir dir;
  make_files(dir, 5000);
  auto cwd = [] { return std::filesystem::current_path().string(); };
  std::string before = cwd();
  ASSERT_NE(before, dir.host());
  auto items = list(dir.win() + "\\*");
  ASSERT_TRUE(items);
  EXPECT_EQ(items->size(), 5000u);
  EXPECT_EQ(cwd(), before);
  std::string seen_by_another;
  std::thread([&] { seen_by_another = cwd(); }).join();
  EXPECT_EQ(seen_by_another, before);
}

// Where a sandbox refuses a thread a working folder of its own, the threads
// look the items up from handles of their own: the listing is the same,
// stored bits and all, and the working folder stays. Run in a child, whose
// refusal filter stays its own.
TEST(FindFiles, LargeFolderIsListedWhereThreadsCantHaveTheirOwnWorkingFolder) {
  test::TempDir dir;
  constexpr size_t kCount = 5000;
  make_files(dir, kCount);
  auto first = list(dir.win() + "\\*");
  ASSERT_TRUE(first);
  auto want = mark(dir, *first, {0, 2100, kCount - 1});
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // unshare fails with EPERM; 2: no filter here, 1: a wrong listing.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<uint32_t>(EPERM) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
      ::_exit(2);
    std::string before = std::filesystem::current_path().string();
    auto items = list(dir.win() + "\\*");
    if (!items || items->size() != kCount || std::filesystem::current_path().string() != before) ::_exit(1);
    for (size_t k = 0; k < kCount; ++k) {
      const FindData& f = (*items)[k];
      auto it = want.find(f.name);
      if (f.name != (*first)[k].name || f.attributes != (it == want.end() ? 0u : it->second)) ::_exit(1);
    }
    ::_exit(0);
  }
  expect_child_held(child, "no system call filter here");
}

// Where a sandbox refuses the calls that read an item's attributes relative
// to its folder (or the kernel lacks them), the listing reads them by the
// whole path: no stored bits are lost. Run in a child, whose refusal filter
// stays its own.
TEST(FindFiles, StoredBitsAreReadWhereTheNewerCallsAreRefused) {
  test::TempDir dir;
  constexpr size_t kCount = 5000;  // enough to be described by several threads
  make_files(dir, kCount);
  auto first = list(dir.win() + "\\*");
  ASSERT_TRUE(first);
  auto want = mark(dir, *first, {0, 2100, kCount - 1});
  for (int refusal : {ENOSYS, EPERM}) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // getxattrat and listxattrat fail with `refusal`; 2: no filter here, 1: a wrong listing.
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 464, 2, 0),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 465, 1, 0),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<uint32_t>(refusal) & SECCOMP_RET_DATA)),
      };
      sock_fprog prog{static_cast<unsigned short>(std::size(filter)), filter};
      if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
        ::_exit(2);
      auto items = list(dir.win() + "\\*");
      if (!items || items->size() != kCount) ::_exit(1);
      for (const auto& f : *items) {
        auto it = want.find(f.name);
        if (f.attributes != (it == want.end() ? 0u : it->second)) ::_exit(1);
      }
      ::_exit(0);
    }
    expect_child_held(child, "no system call filter here", "refused with " + std::to_string(refusal));
  }
}

// On a file system that keeps no extended attributes the items are listed
// all the same, and a folder mounted inside it still shows its stored bits.
// Needs a mount namespace of its own (root); skipped elsewhere.
TEST(FindFiles, FileSystemWithoutExtendedAttributes) {
  test::TempDir dir;
  dir.mkdir("ram");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 2: can't set up the file systems; 1: a wrong listing.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", dir.host_path("ram").c_str(), "ramfs", 0, nullptr) != 0)
      ::_exit(2);
    for (int i = 0; i < 5000; ++i) dir.write("ram/f" + std::to_string(i), "x");
    dir.mkdir("ram/mnt");
    dir.mkdir("ram/.dot");
    if (::mount("none", dir.host_path("ram/mnt").c_str(), "tmpfs", 0, nullptr) != 0) ::_exit(2);
    if (!set_file_attributes(dir.win_path("ram\\mnt"), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM)) ::_exit(2);
    auto items = list(dir.win_path("ram") + "\\*");
    if (!items || items->size() != 5002) ::_exit(1);
    for (const auto& f : *items) {
      uint32_t want = f.name == "mnt"    ? FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM
                      : f.name == ".dot" ? FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN
                                         : 0;
      if (f.attributes != want || (f.name.starts_with('f') && f.size != 1)) ::_exit(1);
    }
    ::_exit(0);
  }
  expect_child_held(child, "no mount namespace with ramfs and tmpfs here");
}

TEST(FindFiles, LinksAreDescribedNotFollowed) {
  test::TempDir dir;
  dir.mkdir("d");
  dir.write("big.txt", std::string(100, 'b'));
  ::symlink("big.txt", dir.host_path("l").c_str());
  ::symlink("d", dir.host_path("ld").c_str());
  ::symlink((dir.host_path("d") + "/").c_str(), dir.host_path("j").c_str());
  auto l = find_first_file(dir.win_path("l"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->size, 0u);
  EXPECT_EQ(l->reparse_tag, IO_REPARSE_TAG_SYMLINK);
  EXPECT_EQ(l->attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY), FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_TRUE(find_first_file(dir.win_path("ld"))->attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(find_first_file(dir.win_path("j"))->reparse_tag, IO_REPARSE_TAG_MOUNT_POINT);
  EXPECT_EQ(find_first_file(dir.win_path("nope")).error().code, ERROR_FILE_NOT_FOUND);
}

TEST(Attributes, StoredBitsAndReadOnly) {
  test::TempDir dir;
  dir.write("f", "x");
  std::string f = dir.win_path("f");
  ASSERT_TRUE(set_file_attributes(f, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_PINNED |
                                         FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(*get_file_attributes(f), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_PINNED);
  struct stat st {};
  ::stat(dir.host_path("f").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_TRUE(set_file_attributes(f, 0));
  EXPECT_EQ(*get_file_attributes(f), 0u);
  ::stat(dir.host_path("f").c_str(), &st);
  EXPECT_TRUE(st.st_mode & 0200);
  ::symlink("f", dir.host_path("l").c_str());
  EXPECT_EQ(set_file_attributes(dir.win_path("l"), FILE_ATTRIBUTE_HIDDEN).error().code, ERROR_ACCESS_DENIED);
}

TEST(FileOps, NoReplaceCreationAndRemoval) {
  test::TempDir dir;
  dir.write("target.txt", "keep");
  dir.mkdir("d");
  ::symlink("target.txt", dir.host_path("link").c_str());
  ::symlink("d", dir.host_path("dlink").c_str());
  EXPECT_EQ(create_file(dir.win_path("link"), CreateMode::CreateNew).error().code, ERROR_FILE_EXISTS);
  EXPECT_EQ(create_file(dir.win_path("target.txt"), CreateMode::CreateNew).error().code, ERROR_FILE_EXISTS);
  EXPECT_EQ(test::read_file(dir.host_path("target.txt")), "keep");
  EXPECT_EQ(create_directory(dir.win_path("a\\b")).error().code, ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(create_directories(dir.win_path("a\\b\\c")));
  ASSERT_TRUE(create_directories(dir.win_path("a\\b\\c")));
  EXPECT_EQ(create_directories(dir.win_path("target.txt\\x")).error().code, ERROR_ALREADY_EXISTS);
  EXPECT_EQ(delete_file(dir.win_path("d")).error().code, ERROR_ACCESS_DENIED);
  EXPECT_EQ(remove_directory(dir.win_path("target.txt")).error().code, ERROR_DIRECTORY);
  EXPECT_EQ(remove_directory(dir.win_path("link")).error().code, ERROR_DIRECTORY);
  ASSERT_TRUE(remove_directory(dir.win_path("dlink")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.host_path("d")));
  ASSERT_TRUE(set_file_time(dir.win_path("target.txt"), -1500));
  EXPECT_EQ(file_info(dir.win_path("target.txt"))->modified_ms, -1500);
}

// A local folder here tells names apart by letter case and keeps each
// item's permission bits, which the listing gives (none for a link).
TEST(Volumes, FolderTraitsAndListedModes) {
  test::TempDir dir;
  dir.write("f", "x");
  ASSERT_EQ(::chmod(dir.host_path("f").c_str(), 0640), 0);
  dir.mkdir("d");
  ASSERT_EQ(::chmod(dir.host_path("d").c_str(), 0701), 0);
  ASSERT_EQ(::symlink("f", dir.host_path("ln").c_str()), 0);
  EXPECT_EQ(folder_traits(dir.win()), (FolderTraits{.folds_case = false, .keeps_modes = true}));
  EXPECT_FALSE(folder_traits(dir.win_path("missing")));
  EXPECT_FALSE(folder_traits(dir.win_path("f")));
  auto h = find_first_file_ex(dir.win() + "\\*");
  ASSERT_TRUE(h);
  auto items = find_next_files(*h);
  ASSERT_TRUE(items);
  std::map<std::string, uint32_t> modes;
  for (const auto& e : *items) modes[e.name] = e.mode;
  EXPECT_EQ(modes, (std::map<std::string, uint32_t>{{"d", 0701}, {"f", 0640}, {"ln", 0}}));
  EXPECT_EQ(find_first_file(dir.win_path("f"))->mode, 0640u);
}

TEST(Volumes, ExtentsOfTheRootDrive) {
  auto root = get_volume_path_name("C:\\tmp\\surely\\not\\there");
  ASSERT_TRUE(root);
  EXPECT_TRUE(root->starts_with("C:\\"));
  EXPECT_EQ(volume_disk_extents("\\\\.\\Q:").error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(volume_disk_extents("\\\\.\\C:\\x").error().code, ERROR_INVALID_NAME);
  auto c = volume_disk_extents("\\\\.\\C:");
  if (!c) GTEST_SKIP() << "the root has no block device here";
  ASSERT_FALSE(c->empty());
  EXPECT_GT(c->front().extent_length, 0);
}

enum class WaitResult { Changes, Stopped, Failed };

// Sleeps until changes of the handle's kinds come or `stop` is set, as the
// watching thread does for each handle: a stop wins over changes waiting.
WaitResult wait_for_changes(ChangeHandle& h, const Event& stop) {
  for (;;) {
    if (stop.wait_for(std::chrono::milliseconds(0))) return WaitResult::Stopped;
    bool keeping = false;
    const LookResult look = look_for_changes(h, keeping);
    if (look == LookResult::Changes) return WaitResult::Changes;
    if (look == LookResult::Failed) return WaitResult::Failed;
    if (keeping) {
      if (stop.wait_for(kKeptChangesWait)) return WaitResult::Stopped;
      continue;
    }
    (void)wait_for_any({&h}, stop, std::nullopt);
  }
}

TEST(Watch, StopWinsOverWaitingChanges) {
  test::TempDir dir;
  auto h = open_directory_for_changes(dir.win());
  ASSERT_TRUE(h);
  auto stop = create_event();
  ASSERT_TRUE(stop);
  dir.write("a", "");
  EXPECT_EQ(wait_for_changes(*h, *stop), WaitResult::Changes);
  dir.write("b", "");
  stop->set();
  EXPECT_TRUE(stop->wait_for(std::chrono::milliseconds(0)));
  EXPECT_EQ(wait_for_changes(*h, *stop), WaitResult::Stopped);
}

// Watched for folder names, files written, renamed and removed wake nothing;
// folders and links (a link to a file as well: its target may change) do,
// each change once.
TEST(Watch, FolderNamesPassOverFiles) {
  test::TempDir dir;
  dir.write("old link target", "");
  ASSERT_EQ(::symlink("old link target", dir.host_path("link there").c_str()), 0);
  auto h = open_directory_for_changes(dir.win(), ChangeKinds::FolderNames);
  ASSERT_TRUE(h);
  // The next wait's result once `change` has been made.
  auto after = [&](const std::function<void()>& change) {
    auto stop = create_event();
    change();
    std::jthread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop->set();
    });
    return wait_for_changes(*h, *stop);
  };
  EXPECT_EQ(after([&] {
              dir.write("f", "x");
              dir.write("f", "xy");
              ASSERT_EQ(::rename(dir.host_path("f").c_str(), dir.host_path("g").c_str()), 0);
              ASSERT_EQ(::unlink(dir.host_path("g").c_str()), 0);
            }),
            WaitResult::Stopped);
  const std::pair<const char*, std::function<void()>> folder_changes[] = {
      {"a folder made", [&] { dir.mkdir("sub"); }},
      {"a folder renamed",
       [&] { ASSERT_EQ(::rename(dir.host_path("sub").c_str(), dir.host_path("moved").c_str()), 0); }},
      {"a folder removed", [&] { ASSERT_EQ(::rmdir(dir.host_path("moved").c_str()), 0); }},
      {"a link made", [&] { ASSERT_EQ(::symlink("/", dir.host_path("root link").c_str()), 0); }},
      {"a link removed", [&] { ASSERT_EQ(::unlink(dir.host_path("root link").c_str()), 0); }},
      {"a link there before removed", [&] { ASSERT_EQ(::unlink(dir.host_path("link there").c_str()), 0); }},
  };
  for (const auto& [what, change] : folder_changes) {
    EXPECT_EQ(after(change), WaitResult::Changes) << what;
    EXPECT_EQ(after([] {}), WaitResult::Stopped) << what << " told once";
  }
}

// The next wait's result once `change` has been made: Stopped when nothing is
// told within 300 ms.
WaitResult wait_after(ChangeHandle& h, const std::function<void()>& change) {
  auto stop = create_event();
  change();
  std::jthread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop->set();
  });
  return wait_for_changes(h, *stop);
}

// Held, a watch of either kind tells nothing of what changes in the folder,
// not even once let go; the changes after that are told again, the folder
// having been renamed meanwhile or not.
TEST(Watch, HeldChangesAreNotToldAndLaterOnesAre) {
  struct Case {
    const char* what;
    ChangeKinds kinds;
    bool renamed;  // the folder itself renamed while held
  };
  for (const Case& c : {Case{"all changes", ChangeKinds::All, false}, Case{"folder names", ChangeKinds::FolderNames, false},
                        Case{"all changes, renamed", ChangeKinds::All, true},
                        Case{"folder names, renamed", ChangeKinds::FolderNames, true}}) {
    test::TempDir dir;
    dir.mkdir("w");
    dir.write("w/a", "");
    auto h = open_directory_for_changes(dir.win_path("w"), c.kinds);
    ASSERT_TRUE(h) << c.what;
    ASSERT_TRUE(hold_changes(*h, true)) << c.what;
    ASSERT_TRUE(hold_changes(*h, true)) << c.what << ": held twice";
    std::string folder = dir.host_path("w");
    EXPECT_EQ(wait_after(*h,
                         [&] {
                           for (int i = 0; i < 100; ++i)
                             ASSERT_EQ(::rename((folder + "/" + (i % 2 ? "b" : "a")).c_str(),
                                                (folder + "/" + (i % 2 ? "a" : "b")).c_str()),
                                       0);
                           dir.write("w/new", "x");
                           dir.mkdir("w/sub");
                           ASSERT_EQ(::symlink("/", (folder + "/link").c_str()), 0);
                           if (c.renamed) {
                             ASSERT_EQ(::rename(folder.c_str(), dir.host_path("moved").c_str()), 0);
                             folder = dir.host_path("moved");
                           }
                         }),
              WaitResult::Stopped)
        << c.what;
    ASSERT_TRUE(hold_changes(*h, false)) << c.what;
    EXPECT_EQ(wait_after(*h, [] {}), WaitResult::Stopped) << c.what << ": let go";
    // A link made while held and removed now is told to a folder-names watch too.
    EXPECT_EQ(wait_after(*h, [&] { ASSERT_EQ(::unlink((folder + "/link").c_str()), 0); }), WaitResult::Changes)
        << c.what;
    EXPECT_EQ(wait_after(*h, [&] { ASSERT_EQ(::mkdir((folder + "/later").c_str(), 0755), 0); }), WaitResult::Changes)
        << c.what;
  }
}

// Held with its changes kept, a watch tells nothing, and gives every change
// made meanwhile in its order, those it read while waiting and those not read
// yet; once they are taken the changes are told again. Nothing is given where
// some were lost (the folder removed), where they weren't kept, or for a
// watch of folder names.
TEST(Watch, ChangesKeptWhileHeldAreGivenInOrder) {
  test::TempDir dir;
  dir.mkdir("w");
  dir.write("w/a", "");
  dir.write("w/b", "");
  const std::string folder = dir.host_path("w");
  auto h = open_directory_for_changes(dir.win_path("w"));
  ASSERT_TRUE(h);
  ASSERT_TRUE(hold_changes(*h, true, true));
  EXPECT_EQ(wait_after(*h, [&] { ASSERT_EQ(::rename((folder + "/a").c_str(), (folder + "/x:1").c_str()), 0); }),
            WaitResult::Stopped);
  // Made after the last wait: still in the queue when taken.
  ASSERT_EQ(::rename((folder + "/b").c_str(), (folder + "/c").c_str()), 0);
  ASSERT_EQ(::mkdir((folder + "/d").c_str(), 0755), 0);
  ASSERT_EQ(::unlink((folder + "/c").c_str()), 0);
  using C = FolderChange;
  const std::vector<C> want = {{C::RenamedOldName, "a"}, {C::RenamedNewName, "x\uF03A1"},
                               {C::RenamedOldName, "b"}, {C::RenamedNewName, "c"},
                               {C::Added, "d"},          {C::Removed, "c"}};
  EXPECT_EQ(take_held_changes(*h), want);
  EXPECT_EQ(take_held_changes(*h), std::nullopt) << "taken twice";
  EXPECT_EQ(wait_after(*h, [&] { ASSERT_EQ(::mkdir((folder + "/later").c_str(), 0755), 0); }), WaitResult::Changes);
  ASSERT_TRUE(hold_changes(*h, false));

  // Held without keeping them: none.
  ASSERT_TRUE(hold_changes(*h, true));
  ASSERT_EQ(::mkdir((folder + "/e").c_str(), 0755), 0);
  EXPECT_EQ(take_held_changes(*h), std::nullopt);
  ASSERT_TRUE(hold_changes(*h, false));

  // A watch of folder names keeps none.
  auto names = open_directory_for_changes(dir.win_path("w"), ChangeKinds::FolderNames);
  ASSERT_TRUE(names);
  ASSERT_TRUE(hold_changes(*names, true, true));
  ASSERT_EQ(::mkdir((folder + "/f").c_str(), 0755), 0);
  EXPECT_EQ(take_held_changes(*names), std::nullopt);

  // The folder removed while held: what was kept is lost.
  dir.mkdir("gone");
  auto gone = open_directory_for_changes(dir.win_path("gone"));
  ASSERT_TRUE(gone);
  ASSERT_TRUE(hold_changes(*gone, true, true));
  dir.write("gone/x", "");
  ASSERT_EQ(::unlink(dir.host_path("gone/x").c_str()), 0);
  ASSERT_EQ(::rmdir(dir.host_path("gone").c_str()), 0);
  EXPECT_EQ(take_held_changes(*gone), std::nullopt);
}

// The folder deleted while held is told once let go, and ends the waits;
// another folder made at its path can't be held in its place, and the watch
// goes on.
TEST(Watch, HoldsOfAFolderGoneOrReplaced) {
  test::TempDir dir;
  dir.mkdir("gone");
  auto gone = open_directory_for_changes(dir.win_path("gone"));
  ASSERT_TRUE(gone);
  ASSERT_TRUE(hold_changes(*gone, true));
  EXPECT_EQ(wait_after(*gone, [&] { ASSERT_EQ(::rmdir(dir.host_path("gone").c_str()), 0); }), WaitResult::Stopped);
  EXPECT_EQ(hold_changes(*gone, false).error().code, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(wait_after(*gone, [] {}), WaitResult::Changes);
  EXPECT_EQ(wait_after(*gone, [] {}), WaitResult::Failed);

  dir.mkdir("first");
  auto first = open_directory_for_changes(dir.win_path("first"));
  ASSERT_TRUE(first);
  ASSERT_EQ(::rename(dir.host_path("first").c_str(), dir.host_path("elsewhere").c_str()), 0);
  dir.mkdir("first");
  EXPECT_FALSE(hold_changes(*first, true));
  EXPECT_EQ(wait_after(*first, [&] { dir.write("elsewhere/x", ""); }), WaitResult::Changes);
  EXPECT_EQ(wait_after(*first, [&] { dir.write("first/x", ""); }), WaitResult::Stopped);
}

}  // namespace
}  // namespace orv::sys

namespace orv::sys {
namespace {

TEST(FolderFacts, KindsSizesTimesAndIdentities) {
  test::TempDir dir;
  dir.write("f.txt", "12345");
  dir.mkdir("sub");
  ASSERT_EQ(::link(dir.host_path("f.txt").c_str(), dir.host_path("hard.txt").c_str()), 0);
  ASSERT_EQ(::symlink("f.txt", dir.host_path("link").c_str()), 0);
  ASSERT_TRUE(set_file_times(dir.win_path("f.txt"), std::nullopt, 1'700'000'000'000));
  auto entries = list_folder_facts(dir.win());
  ASSERT_TRUE(entries);
  std::map<std::string, FactsEntry> by_name;
  for (auto& e : *entries) by_name[e.name] = e;
  ASSERT_EQ(by_name.size(), 4u);
  EXPECT_EQ(by_name["f.txt"].kind, EntryKind::File);
  EXPECT_EQ(by_name["f.txt"].size, 5u);
  EXPECT_EQ(by_name["f.txt"].modified_ms, 1'700'000'000'000);
  EXPECT_EQ(by_name["sub"].kind, EntryKind::Folder);
  EXPECT_EQ(by_name["link"].kind, EntryKind::Link);
  EXPECT_EQ(by_name["link"].size, 0u);
  // Two names of one file have one identity, which the file's own facts give.
  EXPECT_EQ(by_name["hard.txt"].inode, by_name["f.txt"].inode);
  EXPECT_EQ(by_name["hard.txt"].device, by_name["f.txt"].device);
  auto info = file_info(dir.win_path("f.txt"), false);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->inode, by_name["f.txt"].inode);
  EXPECT_EQ(info->device, by_name["f.txt"].device);
  EXPECT_EQ(list_folder_facts(dir.win_path("nope")).error().code, ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace orv::sys
