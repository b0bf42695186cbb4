// Copying one file on real folders: the copy is out of sight until it is
// whole, and takes its name never over an item that came meanwhile.
#include "sys/file_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/private_mount.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/fs_walk.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileCopy, ANewCopyIsOutOfSightUntilWholeAndNeverTakesANameFromAnother) {
  const std::string data(3 << 20, 'd');
  struct Case {
    const char* what;
    bool other_takes_the_name;  // another program makes the target while the data is copied
    bool stop;                  // the progress answers false
    std::optional<ErrorCode> fails;
    const char* target_holds;   // nullptr: no target
  };
  const Case cases[] = {
      {"a plain copy", false, false, std::nullopt, "copy"},
      {"a name taken meanwhile", true, false, ERROR_FILE_EXISTS, "theirs"},
      {"a stop", false, true, ERROR_OPERATION_ABORTED, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.write("src.bin", data);
    const std::string target = dir.host_path("copy.bin");
    std::vector<std::vector<std::string>> seen;  // the folder's names at each progress call
    auto progress = [&](uint64_t) {
      seen.push_back(names_in(dir.host()));
      if (c.other_takes_the_name) std::ofstream(target) << "theirs";
      return !c.stop;
    };
    auto done = copy_file(dir.win_path("src.bin"), dir.win_path("copy.bin"), CopyFileFlags{}, progress);
    ASSERT_FALSE(seen.empty());
    // While the data goes, nothing of the copy shows in the folder.
    for (const auto& names : seen) EXPECT_EQ(names, std::vector<std::string>{"src.bin"});
    if (c.fails) {
      ASSERT_FALSE(done);
      EXPECT_EQ(done.error().code, *c.fails) << done.error().message();
    } else {
      ASSERT_TRUE(done) << done.error().message();
    }
    if (!c.target_holds) {
      EXPECT_EQ(names_in(dir.host()), std::vector<std::string>{"src.bin"});
      continue;
    }
    EXPECT_EQ(names_in(dir.host()), (std::vector<std::string>{"copy.bin", "src.bin"}));
    const std::string want = std::string(c.target_holds) == "copy" ? data : c.target_holds;
    EXPECT_TRUE(test::read_file(target) == want);
  }
}

TEST(FileCopy, AnUnseenFileShowsOnlyWhenPublishedAndNeverOverAnother) {
  struct Case {
    const char* what;
    bool there_before;   // an item has the name before the file is started
    bool taken_meanwhile;  // another program makes it while the data is written
    bool publish;
    std::optional<ErrorCode> fails;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"published", false, false, true, std::nullopt, {"new.txt"}},
      {"dropped unpublished", false, false, false, std::nullopt, {}},
      {"a name taken meanwhile", false, true, true, ERROR_FILE_EXISTS, {"new.txt"}},
      {"a name taken before", true, false, true, ERROR_FILE_EXISTS, {"new.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string target = dir.host_path("new.txt");
    if (c.there_before) std::ofstream(target) << "theirs";
    std::optional<Status> published;
    {
      auto made = create_unseen_file(dir.win_path("new.txt"));
      if (c.there_before) {
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error().code, ERROR_FILE_EXISTS);
      } else {
        ASSERT_TRUE(made) << made.error().message();
        ASSERT_TRUE(made->file().write_all("ours", 4));
        EXPECT_TRUE(names_in(dir.host()).empty());  // out of sight while written
        if (c.taken_meanwhile) std::ofstream(target) << "theirs";
        if (c.publish) published = made->publish();
      }
    }
    EXPECT_EQ(names_in(dir.host()), c.after);
    if (c.fails && published) {
      ASSERT_FALSE(*published);
      EXPECT_EQ(published->error().code, *c.fails);
    } else if (published) {
      EXPECT_TRUE(*published) << published->error().message();
    }
    if (!c.after.empty()) {
      std::ifstream in(target);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, c.taken_meanwhile || c.there_before ? "theirs" : "ours");
    }
  }
}

// A FIFO is made as a FIFO with its bits, never opened: never over an item
// without replace, over it (from beside it) with replace.
TEST(FileCopy, AFifoIsMadeAsAFifoNeverOpened) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.host_path("pipe").c_str(), 0604), 0);
  dir.write("taken", "kept");
  const auto is_fifo = [&](const std::string& name) {
    struct stat st {};
    return ::lstat(dir.host_path(name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode) && (st.st_mode & 07777) == 0604;
  };
  EXPECT_TRUE(is_special_file(dir.win_path("pipe")));
  EXPECT_FALSE(is_special_file(dir.win_path("taken")));
  ASSERT_TRUE(copy_file(dir.win_path("pipe"), dir.win_path("new"), {}, nullptr));
  EXPECT_TRUE(is_fifo("new"));
  EXPECT_EQ(copy_file(dir.win_path("pipe"), dir.win_path("taken"), {}, nullptr).error().code, ERROR_FILE_EXISTS);
  EXPECT_EQ(test::read_file(dir.host_path("taken")), "kept");
  ASSERT_TRUE(copy_file(dir.win_path("pipe"), dir.win_path("taken"), {.fail_if_exists = false}, nullptr));
  EXPECT_TRUE(is_fifo("taken"));
  EXPECT_EQ(names_in(dir.host()), (std::vector<std::string>{"new", "pipe", "taken"}));
}

// A copy between two open folders, begun on one thread and finished on
// another: nothing shows in the target folder until it is finished (the
// file with its bytes, bits and time), a FIFO is made only then, a copy
// dropped unfinished leaves nothing, and a name taken meanwhile is never
// taken from its item.
TEST(FileCopy, ACopyBegunBetweenOpenFoldersShowsOnlyOnceFinished) {
  struct Case {
    const char* what;
    bool fifo;
    bool finish;
    bool taken_meanwhile;
    std::optional<ErrorCode> fails;
  };
  const Case cases[] = {
      {"a file", false, true, false, std::nullopt},
      {"a FIFO", true, true, false, std::nullopt},
      {"dropped unfinished", false, false, false, std::nullopt},
      {"a name taken meanwhile", false, true, true, ERROR_FILE_EXISTS},
      {"a FIFO's name taken meanwhile", true, true, true, ERROR_FILE_EXISTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.mkdir("src");
    dir.mkdir("out");
    const std::string source = dir.host_path("src/item");
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(source.c_str(), 0604), 0);
    } else {
      dir.write("src/item", "data of the item");
      ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    }
    const struct timespec times[2] = {{1000000000, 5}, {1200000000, 7}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    auto from = open_walk_folder(dir.win_path("src"));
    auto to = open_walk_folder(dir.win_path("out"));
    ASSERT_TRUE(from && to);
    std::optional<Status> finished;
    {
      auto begun = begin_copy_between({*from, "item", dir.win_path("src\\item")}, *to, "copy",
                                      dir.win_path("out\\copy"), {});
      ASSERT_TRUE(begun) << begun.error().message();
      EXPECT_EQ(begun->special(), c.fifo);
      EXPECT_TRUE(names_in(dir.host_path("out")).empty());
      if (c.taken_meanwhile) dir.write("out/copy", "theirs");
      if (c.finish) std::thread([&] { finished = begun->finish(nullptr); }).join();
    }
    const std::string copy = dir.host_path("out/copy");
    if (!c.finish) {
      EXPECT_TRUE(names_in(dir.host_path("out")).empty());
      continue;
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(names_in(dir.host_path("out")), std::vector<std::string>{"copy"});
    if (c.fails) {
      ASSERT_FALSE(*finished);
      EXPECT_EQ(finished->error().code, *c.fails);
      EXPECT_EQ(test::read_file(copy), "theirs");
      continue;
    }
    ASSERT_TRUE(*finished) << finished->error().message();
    struct stat st {};
    ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
    EXPECT_EQ(S_ISFIFO(st.st_mode), c.fifo);
    EXPECT_EQ(st.st_mode & 07777, c.fifo ? 0604u : 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 7);
    if (!c.fifo) {
      EXPECT_EQ(test::read_file(copy), "data of the item");
    }
  }
}

constexpr uint64_t kSparseSize = uint64_t(64) << 20;

// A 64 MiB file holding 4 KiB at its start and 4 KiB in its middle, the rest
// holes; false where the file system keeps no holes.
bool make_sparse(const std::string& host) {
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string head(4096, 'h'), middle(4096, 'm');
  bool ok = ::pwrite(fd, head.data(), head.size(), 0) == ssize_t(head.size()) &&
            ::pwrite(fd, middle.data(), middle.size(), off_t(kSparseSize / 2)) == ssize_t(middle.size()) &&
            ::ftruncate(fd, off_t(kSparseSize)) == 0;
  ::close(fd);
  struct stat st {};
  return ok && ::stat(host.c_str(), &st) == 0 && uint64_t(st.st_blocks) * 512 < (uint64_t(1) << 20);
}

// Copies a sparse file and tells what is wrong with the copy: empty when it
// has the source's bytes and size, takes about as little room, and the
// progress reached the size.
std::string sparse_copy_problem(const std::string& source_host, const std::string& target_host) {
  uint64_t last = 0;
  auto done = copy_file(*to_windows(source_host), *to_windows(target_host), CopyFileFlags{}, [&](uint64_t n) {
    last = n;
    return true;
  });
  if (!done) return "copy failed: " + done.error().message();
  struct stat st {};
  if (::stat(target_host.c_str(), &st) != 0) return "no copy";
  if (uint64_t(st.st_size) != kSparseSize) return "size " + std::to_string(st.st_size);
  if (uint64_t(st.st_blocks) * 512 > (uint64_t(1) << 20)) return "takes " + std::to_string(st.st_blocks * 512) + " bytes";
  if (last != kSparseSize) return "progress ended at " + std::to_string(last);
  if (test::read_file(target_host) != test::read_file(source_host)) return "other bytes";
  return {};
}

TEST(FileCopy, ASparseFileIsCopiedWithItsHoles) {
  test::TempDir dir;
  if (!make_sparse(dir.host_path("disk.img"))) GTEST_SKIP() << "this file system keeps no holes";
  EXPECT_EQ(sparse_copy_problem(dir.host_path("disk.img"), dir.host_path("copy.img")), "");
}

// On a tmpfs, and from it to another file system. Needs a mount namespace of
// its own (root); skipped elsewhere.
TEST(FileCopy, ASparseFileKeepsItsHolesOnATmpfsAndAcrossFileSystems) {
  test::TempDir dir;
  dir.mkdir("ram");
  auto problem = test::on_private_tmpfs(dir.host_path("ram"), [&]() -> std::string {
    if (!make_sparse(dir.host_path("ram/disk.img"))) return "no holes on the tmpfs";
    std::string problem = sparse_copy_problem(dir.host_path("ram/disk.img"), dir.host_path("ram/copy.img"));
    return problem.empty() ? sparse_copy_problem(dir.host_path("ram/disk.img"), dir.host_path("out.img")) : problem;
  });
  if (!problem) GTEST_SKIP() << "no mount namespace with a tmpfs here";
  EXPECT_EQ(*problem, "");
}

TEST(FileCopy, AFolderHeldToFlushWritesItsFileSystemOrTellsWhyNot) {
  struct Case {
    const char* what;
    const char* path;                      // in the temporary folder
    std::optional<ErrorCode> open_fails;
    std::optional<ErrorCode> flush_fails;  // injected
  };
  const Case cases[] = {
      {"a folder", "out", std::nullopt, std::nullopt},
      {"a folder whose disk refuses", "out", std::nullopt, ERROR_WRITE_FAULT},
      {"no such folder", "gone", ERROR_FILE_NOT_FOUND, std::nullopt},
      {"a file", "file", ERROR_PATH_NOT_FOUND, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.write("out/copied", "written before the flush");
    dir.write("file", "not a folder");
    auto held = open_folder_to_flush(dir.win_path(c.path));
    if (c.open_fails) {
      ASSERT_FALSE(held);
      EXPECT_EQ(held.error().code, *c.open_fails) << held.error().message();
      continue;
    }
    ASSERT_TRUE(held) << held.error().message();
    std::optional<ScopedFault> refuse;
    if (c.flush_fails) refuse.emplace(FaultRule{"flush", dir.win_path(c.path), *c.flush_fails, 1});
    auto flushed = flush_volume_of(*held, dir.win_path(c.path));
    if (c.flush_fails) {
      ASSERT_FALSE(flushed);
      EXPECT_EQ(flushed.error().code, *c.flush_fails);
      EXPECT_EQ(flushed.error().context, dir.win_path(c.path));
    } else {
      EXPECT_TRUE(flushed) << flushed.error().message();
    }
    // The fault was one call's: the next flush goes through.
    EXPECT_TRUE(flush_volume_of(*held, dir.win_path(c.path)));
  }
}

TEST(FileCopy, DataWrittenAheadOfTheFinishIsToldByItAndStaysUnseenTillThen) {
  struct Case {
    const char* what;
    const char* fault;                 // injected on the source while the data is written
    bool changed_after;                // the source grows between the data and the finish
    std::optional<ErrorCode> fails;
  };
  const Case cases[] = {
      {"a plain copy", nullptr, false, std::nullopt},
      {"its data refused", "copy_data", false, ERROR_WRITE_FAULT},
      {"refused between steps", "copy_step", false, ERROR_WRITE_FAULT},
      {"its source changed after its data", nullptr, true, ERROR_SOURCE_CHANGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.write("src/item", "data of the item");
    dir.mkdir("out");
    auto from = open_walk_folder(dir.win_path("src"));
    auto to = open_walk_folder(dir.win_path("out"));
    ASSERT_TRUE(from && to);
    auto begun = begin_copy_between({*from, "item", dir.win_path("src\\item")}, *to, "copy",
                                    dir.win_path("out\\copy"), {});
    ASSERT_TRUE(begun) << begun.error().message();
    {
      std::optional<ScopedFault> refuse;
      if (c.fault) refuse.emplace(FaultRule{c.fault, dir.win_path("src\\item"), ERROR_WRITE_FAULT, -1});
      begun->copy_data_now(nullptr);
    }
    EXPECT_TRUE(names_in(dir.host_path("out")).empty());
    if (c.changed_after) dir.write("src/item", "data of the item, and more");
    // The finish, on another thread, neither writes the data again nor forgets how it went.
    std::optional<Status> finished;
    std::thread([&] { finished = begun->finish(nullptr); }).join();
    ASSERT_TRUE(finished);
    if (c.fails) {
      ASSERT_FALSE(*finished);
      EXPECT_EQ(finished->error().code, *c.fails);
      EXPECT_TRUE(names_in(dir.host_path("out")).empty());
      continue;
    }
    EXPECT_TRUE(*finished) << finished->error().message();
    std::ifstream in(dir.host_path("out/copy"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "data of the item");
  }
}

}  // namespace
}  // namespace orv::sys
