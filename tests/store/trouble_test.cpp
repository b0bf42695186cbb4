// A store whose file can't take writes any more: a disk that fills up while
// the store is open, the store's folder renamed away. The store says so at
// once, keeps the time of a job whose record couldn't be written, and never
// makes a new database in the missing one's place.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "store/jobs.h"
#include "support/private_mount.h"
#include "support/temp_dir.h"
#include "sys/host_files.h"

namespace orv::store {
namespace {

// What the listener was told, in order.
struct Told {
  std::mutex mutex;
  std::vector<StoreTrouble> troubles;
  std::vector<StoreTrouble> taken() {
    std::lock_guard hold(mutex);
    return troubles;
  }
};

class Listening {
 public:
  explicit Listening(Told& told) {
    set_store_trouble_listener([&told](StoreTrouble t) {
      std::lock_guard hold(told.mutex);
      told.troubles.push_back(t);
    });
  }
  ~Listening() { set_store_trouble_listener(nullptr); }
};

std::string text_of(StoreTrouble t) {
  switch (t) {
    case StoreTrouble::none: return "none";
    case StoreTrouble::full: return "full";
    case StoreTrouble::read_only: return "read_only";
    case StoreTrouble::gone: return "gone";
    case StoreTrouble::failing: return "failing";
  }
  return "?";
}

std::string texts_of(const std::vector<StoreTrouble>& list) {
  std::string out;
  for (auto t : list) out += (out.empty() ? "" : ",") + text_of(t);
  return out;
}

// A copy's start with its record, as the job runner writes it.
StoreResult<int64_t> start_copy(const Store& store, const std::string& id, const std::string& dest) {
  return store_start_job(store, {.id = id,
                                 .kind = "copy",
                                 .queue_key = "disk:1",
                                 .settings_json = nlohmann::json{{"dest", dest}}.dump(),
                                 .state = "running",
                                 .undo_action = "copy",
                                 .undo_items = nlohmann::json{{"dest", dest}}.dump()});
}

// Fills the file system of `folder` with a file until a write is refused.
bool fill(const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  const std::string block(64 * 1024, 'x');
  for (int i = 0; i < 1000; ++i) {
    out.write(block.data(), std::streamsize(block.size()));
    out.flush();
    if (!out) return true;
  }
  return false;
}

TEST(StoreTrouble, ADiskThatFillsUpIsToldAtOnceAndAJobsLostRecordIsNoted) {
  orv::test::TempDir dir;
  dir.mkdir("ram");
  const std::string folder = dir.host_path("ram");
  auto problem = orv::test::on_private_tmpfs(folder, [&]() -> std::string {
    std::ostringstream out;
    Told told;
    Listening listening(told);
    auto opened = open_store(folder + "/orvanel.db");
    if (!opened) return "open: " + opened.error().text();
    Store store = *opened;
    auto first = start_copy(store, "job-1", "C:\\work");
    if (!first || !*first) return "first copy's start";
    if (!store_close_undo(store, *first, nlohmann::json{{"dest", "C:\\work"}, {"pairs", {{"C:\\a", "C:\\work\\a"}}}}.dump()))
      return "first copy's record";
    if (store_trouble(store) != StoreTrouble::none || store_unrecorded_since(store)) return "trouble before the disk filled";
    if (!fill(folder + "/filler")) return "the tmpfs never filled";
    // The next job's record finds no room: said at once, and the job noted.
    auto second = start_copy(store, "job-2", "C:\\other");
    if (second) return "the second copy's record was written on a full disk";
    out << text_of(store_trouble(store)) << ";" << texts_of(told.taken()) << ";"
        << (store_unrecorded_since(store) ? "noted" : "not noted") << ";";
    // Still full when asked again; taking writes once there is room.
    out << text_of(probe_store(store)) << ";";
    std::remove((folder + "/filler").c_str());
    out << text_of(probe_store(store)) << ";" << text_of(store_trouble(store));
    return out.str();
  }, "size=4m");
  if (!problem) GTEST_SKIP() << "no mount namespace with a tmpfs here (the test isn't root)";
  EXPECT_EQ(*problem, "full;full;noted;full;none;none");
}

// The disk that holds the database turned read-only while the store has
// its file open, as a file system does after an error (ext4 with
// errors=remount-ro, its error brought on by the "abort" remount; a plain
// read-only remount is refused while files are open for writing): the next
// record's write is refused, said at once as read-only, and the job noted;
// asked again it is still read-only.
TEST(StoreTrouble, ADiskThatTurnsReadOnlyWhileOpenIsToldAtOnce) {
  orv::test::TempDir dir;
  dir.mkdir("data");
  const std::string folder = dir.host_path("data");
  const std::string image = dir.host_path("disk.img");
  const std::string made = "truncate -s 8M " + image + " && mkfs.ext4 -q -F " + image + " >/dev/null 2>&1";
  if (std::system(made.c_str()) != 0) GTEST_SKIP() << "no mkfs.ext4 here to make a disk of the test's own";
  std::string skipped;
  auto problem = orv::test::in_private_mounts([&]() -> std::string {
    if (std::system(("mount -o loop,errors=remount-ro " + image + " " + folder + " 2>/dev/null").c_str()) != 0)
      return "skip: no loop device here to mount the test's disk";
    std::ostringstream out;
    {
      Told told;
      Listening listening(told);
      auto opened = open_store(folder + "/orvanel.db");
      if (!opened) return "open: " + opened.error().text();
      Store store = *opened;
      auto first = start_copy(store, "job-1", "C:\\work");
      if (!first || !*first) return "first copy's start";
      if (store_trouble(store) != StoreTrouble::none || store_unrecorded_since(store)) return "trouble before";
      if (std::system(("mount -o remount,abort " + folder).c_str()) != 0) return "the disk didn't turn read-only";
      auto second = start_copy(store, "job-2", "C:\\other");
      if (second) return "the second copy's record was written on a read-only disk";
      out << text_of(store_trouble(store)) << ";" << texts_of(told.taken()) << ";"
          << (store_unrecorded_since(store) ? "noted" : "not noted") << ";" << text_of(probe_store(store));
    }
    orv::test::unbind(folder);
    return out.str();
  });
  if (!problem) GTEST_SKIP() << "no mount namespace here (the test isn't root)";
  if (problem->starts_with("skip: ")) GTEST_SKIP() << problem->substr(6);
  EXPECT_EQ(*problem, "read_only;read_only;noted;read_only");
}

TEST(StoreTrouble, AJobWithoutARecordFailingLeavesNoMark) {
  orv::test::TempDir dir;
  auto opened = open_store(dir.host_path("orvanel.db"));
  ASSERT_TRUE(opened);
  // A row that is there already: the start fails, but no record was lost.
  ASSERT_TRUE(store_insert_job_record(*opened, "job-1", "delete", "disk:1", "{}"));
  EXPECT_FALSE(store_insert_job_record(*opened, "job-1", "delete", "disk:1", "{}"));
  EXPECT_FALSE(store_unrecorded_since(*opened));
  EXPECT_EQ(store_trouble(*opened), StoreTrouble::none);
  // A record's start that fails is noted.
  ASSERT_TRUE(start_copy(*opened, "job-2", "C:\\work"));
  EXPECT_FALSE(start_copy(*opened, "job-2", "C:\\work"));
  EXPECT_TRUE(store_unrecorded_since(*opened));
  EXPECT_EQ(store_trouble(*opened), StoreTrouble::none);
}

TEST(StoreTrouble, AFolderRenamedAwayIsToldAndNoNewDatabaseIsMadeInItsPlace) {
  orv::test::TempDir dir;
  dir.mkdir("data");
  const std::string db = dir.host_path("data/orvanel.db");
  Told told;
  Listening listening(told);
  auto opened = open_store(db);
  ASSERT_TRUE(opened);
  Store store = *opened;
  ASSERT_TRUE(open_store_again(store)) << "a second connection while the file is in place";
  ASSERT_EQ(std::rename(dir.host_path("data").c_str(), dir.host_path("moved").c_str()), 0);
  // Any use of the store finds its file gone.
  (void)store_list_undo_entries(store, 10);
  EXPECT_EQ(store_trouble(store), StoreTrouble::gone);
  EXPECT_EQ(texts_of(told.taken()), "gone");
  EXPECT_EQ(probe_store(store), StoreTrouble::gone);
  // A second connection isn't opened on a database made anew at the old path.
  EXPECT_FALSE(open_store_again(store));
  EXPECT_FALSE(sys::host_item_exists(dir.host_path("data")));
  // Something else at the old path is no better.
  dir.mkdir("data");
  ASSERT_TRUE(open_store(db));
  EXPECT_FALSE(open_store_again(store));
  EXPECT_EQ(probe_store(store), StoreTrouble::gone);
  // The folder back: the store takes writes again.
  ASSERT_EQ(std::remove(db.c_str()), 0);
  for (const char* suffix : {"-wal", "-shm"}) (void)std::remove((db + suffix).c_str());
  ASSERT_EQ(std::remove(dir.host_path("data").c_str()), 0);
  ASSERT_EQ(std::rename(dir.host_path("moved").c_str(), dir.host_path("data").c_str()), 0);
  EXPECT_EQ(probe_store(store), StoreTrouble::none);
  EXPECT_TRUE(open_store_again(store));
}

}  // namespace
}  // namespace orv::store
