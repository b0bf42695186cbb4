/*
 * Checks writing, reading and temporary files against real files in a temporary folder. A sink
 * gathers its bytes in a private file beside the target, and only commit puts them under the
 * target's name; destroying it without commit removes them. A source reads from a given offset and
 * reports at the end whether the file changed on the way. A transfer temp file hands out both a
 * sink and a source for one file, which goes away with its owner.
 */
#include "vfs/local_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory iterator gives names in no set order and the tests compare them by
// position.
std::vector<std::string> folder_names(const std::string& host) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(host)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LocalFileSink, ReplacesOnlyWhenComplete) {
  test::TempDir dir;
  dir.write("f.txt", "old contents");
  auto sink = LocalFileSink::create(dir.win_path("f.txt"), true);
  ASSERT_TRUE(sink) << sink.error();
  ASSERT_TRUE((*sink)->write(std::string_view("new")));
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "old contents") << "untouched until commit";
  auto names = folder_names(dir.host());
  // The target and the sink's own file. The mode check takes names[0] for the sink's file, which
  // holds only while that name sorts before "f.txt".
  ASSERT_EQ(names.size(), 2u);
  struct stat st{};
  ::stat((dir.host() + "/" + names[0]).c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << names[0];
  ASSERT_TRUE((*sink)->commit());
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "new");
  EXPECT_EQ(folder_names(dir.host()), std::vector<std::string>{"f.txt"});

  // Dropped without commit: nothing stays behind.
  {
    auto dropped = LocalFileSink::create(dir.win_path("g.txt"), false);
    ASSERT_TRUE(dropped);
    ASSERT_TRUE((*dropped)->write(std::string_view("partial")));
  }
  EXPECT_EQ(folder_names(dir.host()), std::vector<std::string>{"f.txt"});

  // Without replace, a name taken meanwhile is not overwritten.
  auto keep = LocalFileSink::create(dir.win_path("f.txt"), false);
  ASSERT_TRUE(keep);
  // The name was already taken when the sink was created, and create still succeeded: the clash is
  // decided at commit, so its result has to be checked.
  EXPECT_FALSE((*keep)->commit());
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "new");
}

// The umask as the process has it, read without changing it.
mode_t current_umask() {
  // Stays 0 when no such line is found, which makes the caller skip its test. umask() itself can
  // only be read by setting it, which would disturb the other threads. The digits are octal:
  // "0022" gives 18, that is 022.
  mode_t m = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:")) m = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return m;
}

// The umask belongs to the whole process. If commit cleared it even briefly to set a file's mode,
// folders and files made by other threads at that moment would come out with permissions the mask
// should have removed.
TEST(LocalFileSink, CommitsLeaveTheUmaskOfOtherThreadsAlone) {
  mode_t mask = current_umask();
  if (!(mask & 002)) GTEST_SKIP() << "the umask lets everyone write anyway";
  // In memory where the host has it: each commit flushes its file, and on a
  // busy disk the 1,500 flushes alone took minutes.
  test::TempDir dir(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
  fs::create_directories(dir.host_path("made"));
  std::atomic<bool> done{false};
  // Downloads commit one after another while other threads make folders and files.
  std::thread downloads([&] {
    for (int i = 0; i < 1500; ++i) {
      // Fifty names in turn, so each is written 30 times and most commits replace an existing
      // file.
      auto sink = LocalFileSink::create(dir.win_path("d" + std::to_string(i % 50)), true);
      if (sink && (*sink)->write(std::string_view("x"))) (void)(*sink)->commit();
    }
    done = true;
  });
  std::vector<std::thread> makers;
  for (int t = 0; t < 3; ++t)
    makers.emplace_back([&, t] {
      // Bounded, so that a fast build doesn't fill the disk with millions of entries.
      for (int i = 0; !done && i < 25000; ++i) {
        // Thread and counter together make the name unique, so the makers never collide. They ask
        // for the full 0777 and 0666, leaving the umask as the one thing that takes bits away.
        std::string base = dir.host_path("made/" + std::to_string(t) + "-" + std::to_string(i));
        ::mkdir(base.c_str(), 0777);
        int fd = ::open((base + ".f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) ::close(fd);
      }
    });
  // The makers run until done is set after the last commit. All threads must be joined before the
  // count, and before the locals they hold by reference go away.
  downloads.join();
  for (auto& m : makers) m.join();
  size_t writable = 0, seen = 0;
  for (auto& e : fs::directory_iterator(dir.host_path("made"))) {
    struct stat st{};
    ::lstat(e.path().c_str(), &st);
    ++seen;
    // Any bit the mask should have removed counts: with 022, a mode of 0775 leaves 020, while 0755
    // leaves nothing.
    if (st.st_mode & mask & 0777) ++writable;
  }
  EXPECT_GT(seen, 0u);
  EXPECT_EQ(writable, 0u) << "of " << seen;
  struct stat st{};
  ::stat(dir.host_path("d0").c_str(), &st);
  // A committed file has the mode of an ordinary new file, 0644 under a mask of 022, and not the
  // 0600 it had while being written.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST(LocalFileSink, ResumesOnlyAtTheFilesEnd) {
  test::TempDir dir;
  dir.write("part", "12345");
  // The offset must equal the file's length. The file has 5 bytes, so 4 is refused, since going on
  // from there would overwrite the last byte or leave it doubled.
  auto wrong = LocalFileSink::resume(dir.win_path("part"), 4);
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find("can't be continued"), std::string::npos);
  EXPECT_FALSE(LocalFileSink::resume(dir.win_path("absent"), 3)) << "a missing file can't be resumed";
  auto ok = LocalFileSink::resume(dir.win_path("part"), 5);
  ASSERT_TRUE(ok);
  ASSERT_TRUE((*ok)->write(std::string_view("678")));
  ASSERT_TRUE((*ok)->commit());
  EXPECT_EQ(test::read_file(dir.host_path("part")), "12345678");

  // The rule names the folder, yet it has to catch the opening of a file inside it. It stays in
  // force to the end of the test, so it comes last.
  sys::ScopedFault denied({"open", dir.win(), sys::ERROR_ACCESS_DENIED});
  auto refused = LocalFileSink::create(dir.win_path("x"), true);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Access is denied. (os error 5)");
}

TEST(LocalFileSource, ReadsFromTheOffset) {
  test::TempDir dir;
  dir.write("s", "abcdef");
  auto src = LocalFileSource::open(dir.win_path("s"), 2);
  ASSERT_TRUE(src);
  char buf[16];
  auto n = (*src)->read(buf);
  ASSERT_TRUE(n);
  EXPECT_EQ(std::string(buf, *n), "cdef");
  // Zero bytes is the plain end of the file, not an error.
  EXPECT_EQ((*src)->read(buf).value(), 0u);
  EXPECT_FALSE(LocalFileSource::open(dir.win_path("none"), 0));
}

// A file sent from this PC that changes while it is read (truncated,
// appended to, or rewritten at its size): its end is a failure, not a
// whole file; one left alone ends plainly.
TEST(LocalFileSource, AFileThatChangesWhileItIsReadFailsAtItsEnd) {
  enum class Change { None, Truncate, Append, Rewrite };
  for (Change change : {Change::None, Change::Truncate, Change::Append, Change::Rewrite}) {
    SCOPED_TRACE(int(change));
    test::TempDir dir;
    // Ten buffers long: the first read comes before the change, so the source is already open and
    // has more to read when the file is altered.
    const std::string file = dir.write("s", std::string(1000, 'a'));
    auto src = LocalFileSource::open(dir.win_path("s"), 0);
    ASSERT_TRUE(src);
    char buf[100];
    ASSERT_EQ((*src)->read(buf).value(), 100u);
    switch (change) {
      case Change::None: break;
      case Change::Truncate: std::filesystem::resize_file(file, 200); break;
      case Change::Append: std::ofstream(file, std::ios::binary | std::ios::app) << "more"; break;
      case Change::Rewrite: {
        // Adding std::ios::in keeps the file from being emptied on opening, so it is overwritten
        // in place and its size stays 1000.
        std::ofstream(file, std::ios::binary | std::ios::in) << std::string(1000, 'c');
        // Size can't give this change away, so the modification time is set far back. Without
        // that, a rewrite within one tick of the file system's clock might leave the time as it
        // was. The access time is left alone.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
        break;
      }
    }
    // Starts at 1 only to enter the loop, which ends at zero bytes or at the first failure.
    sys::Expected<size_t, std::string> n = 1;
    while (n && *n > 0) n = (*src)->read(buf);
    if (change == Change::None) {
      EXPECT_TRUE(n);
    } else {
      ASSERT_FALSE(n);
      EXPECT_EQ(n.error(), "The file changed while it was being read.");
    }
  }
}

TEST(TransferTempFile, IsPrivateAndGoesAway) {
  std::string host;
  {
    auto t = TransferTempFile::create();
    ASSERT_TRUE(t) << t.error();
    // The file now belongs to "moved". The emptied object lives on until the end of the block, and
    // its destructor must not touch the file.
    auto moved = std::move(*t);
    host = sys::to_host(moved.windows_path()).value();
    // "orvek-transfer-" and a version 7 UUID: 8-4-4-4-12 lower-case hex, "7" and a variant of 8, 9, a or b.
    std::string name = fs::path(host).filename().string();
    ASSERT_TRUE(name.starts_with("orvek-transfer-")) << name;
    std::string uuid = name.substr(15);
    ASSERT_EQ(uuid.size(), 36u) << name;
    for (size_t i = 0; i < uuid.size(); ++i) {
      // With groups of 8-4-4-4-12, the dashes fall at 8, 13, 18 and 23.
      bool dash = i == 8 || i == 13 || i == 18 || i == 23;
      EXPECT_TRUE(dash ? uuid[i] == '-' : std::isxdigit(static_cast<unsigned char>(uuid[i])) && !std::isupper(uuid[i]))
          << name;
    }
    // Positions 14 and 19 come right after the second and third dashes: the version digit and the
    // variant digit.
    EXPECT_EQ(uuid[14], '7') << name;
    EXPECT_NE(std::string_view("89ab").find(uuid[19]), std::string_view::npos) << name;
    struct stat st{};
    ASSERT_EQ(::stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The sink is neither committed nor closed before the source reads, so written bytes must be
    // visible in the file as soon as write returns.
    auto sink = moved.sink();
    ASSERT_TRUE(sink->write(std::string_view("through")));
    auto src = moved.source();
    ASSERT_TRUE(src);
    char buf[16];
    EXPECT_EQ(std::string(buf, (*src)->read(buf).value()), "through");
  }
  EXPECT_FALSE(fs::exists(host));
}

}  // namespace
}  // namespace orv::vfs
