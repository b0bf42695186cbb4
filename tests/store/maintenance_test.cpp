/*
 * Drives backup, restore, start-up, the instance lock, pruning and database copying on real files
 * in a temporary folder, and checks the results through the store and through the sqlite3 tool. A
 * restore has two steps: stage_restore checks a backup and puts it beside the open database, and
 * apply_pending_restore, once the store is closed and the lock is sole, sets the current files
 * aside and moves the staged one in. A marker file tells a later start that a swap was cut short.
 * open_store_at_start joins the swap to the opening and brings the earlier database back if the
 * restored one doesn't open. Injected rename faults stop these moves at chosen steps, and forked
 * processes play the other holders of the lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "store/jobs.h"
#include "store/maintenance.h"
#include "store/migrations.h"
#include "store/test_hooks.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

namespace fs = std::filesystem;
using test::scalar;
using test::sqlite_cli;

// symlink_status doesn't follow links, so a link whose target is gone still counts as something
// left in the folder.
bool exists(const std::string& p) { return fs::exists(fs::symlink_status(p)); }

// Key and value are pasted into the SQL between single quotes, so neither may hold one. A JSON
// string brings its own double quotes, as in "\"dark\"".
void put_setting(const Store& s, const std::string& key, const std::string& json) {
  test::exec(s, "INSERT OR REPLACE INTO settings VALUES ('" + key + "', '" + json + "', 1, 1)");
}

// Reads with the sqlite3 tool and not through the store, so it works as well on backups, staged
// files and databases set aside.
std::string setting(const std::string& host_db, const std::string& key) {
  return sqlite_cli(host_db, "SELECT value FROM settings WHERE key = '" + key + "';");
}

// The refusal repeats the path just as the caller gave it, in host or Windows form, so tests pass
// the same spelling here.
std::string not_a_backup(const std::string& path) { return path + " isn't a Orvanel backup."; }

// Another process that holds a lock (flock: LOCK_SH or LOCK_EX) on a file
// until released.
class LockHolder {
 public:
  // The child writes a byte to the first pipe once it has the lock, and the constructor waits for
  // that byte, so a test goes on with the lock already taken. The second pipe then keeps the child
  // waiting until release().
  LockHolder(const std::string& file, int how) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(done_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // The child opens the file itself, since a flock belongs to the open file and not to its
      // name. O_CREAT is needed because the lock file may not be there yet.
      int fd = ::open(file.c_str(), O_RDWR | O_CREAT, 0600);
      if (fd < 0 || ::flock(fd, how) != 0) _exit(1);
      char c = 1;
      if (::write(ready[1], &c, 1) != 1) _exit(1);
      (void)::read(done_[0], &c, 1);
      // Ending the process closes the descriptor and with it drops the lock. _exit skips the exit
      // handlers and buffered output the child has inherited from the test program.
      _exit(0);
    }
    char c;
    holds_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LockHolder() { release(); }
  bool holds() const { return holds_; }
  pid_t pid() const { return pid_; }
  // Lets go and waits for the process: its exit code.
  int release() {
    // The first release sets pid_ to 0, so the destructor after an explicit call does nothing and
    // the child is waited for once.
    if (pid_ <= 0) return -1;
    char c = 1;
    (void)!::write(done_[1], &c, 1);
    int status = 0;
    ::waitpid(std::exchange(pid_, 0), &status, 0);
    ::close(done_[0]);
    ::close(done_[1]);
    // 0 means the child got the lock and ended when told to; a child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int done_[2] = {-1, -1};
  // Above 0 only while there is a child to let go: -1 before the fork or when it fails, 0 after
  // release().
  pid_t pid_ = -1;
  bool holds_ = false;
};

TEST(Backup, BackupStageApplyRoundTrip) {
  test::StoreFile f;
  put_setting(f.store, "look", "\"dark\"");
  // Written under its Windows path and read below under its host path: both name the same file.
  std::string backup = f.dir.win_path("saved.orvekbackup");
  ASSERT_TRUE(backup_to(f.store, backup));
  EXPECT_EQ(setting(f.dir.host_path("saved.orvekbackup"), "look"), "\"dark\"");
  EXPECT_EQ(sqlite_cli(f.dir.host_path("saved.orvekbackup"), "PRAGMA user_version;"), "42");

  // Changed after the backup, so the two databases differ from here on: "dark" is the backup,
  // "light" the running store.
  put_setting(f.store, "look", "\"light\"");
  auto staged = stage_restore(f.store, backup);
  ASSERT_TRUE(staged) << staged.error();
  EXPECT_EQ(*staged, f.dir.win_path("orvanel.db.restore"));
  // The running store is untouched by staging.
  EXPECT_EQ(scalar(f.store, "SELECT value FROM settings WHERE key = 'look'"), "\"light\"");
  // Assigning an empty Store drops the fixture's hold on the database, which has to be closed
  // before its files are moved.
  f.store = Store();

  auto lock = InstanceLock::acquire(f.host).value();
  ASSERT_TRUE(lock.sole());
  // The result has two layers: an error if the swap failed, and otherwise a bool that says whether
  // a staged restore was there to apply.
  auto applied = apply_pending_restore(f.host, lock);
  ASSERT_TRUE(applied);
  EXPECT_TRUE(*applied);
  EXPECT_FALSE(exists(f.host + ".restore"));
  EXPECT_FALSE(exists(f.host + ".restore-applying"));
  // The replaced database isn't deleted but kept under this name, still with its last setting.
  EXPECT_EQ(setting(f.host + ".before-restore", "look"), "\"light\"");
  auto reopened = open_store(f.host).value();
  EXPECT_EQ(scalar(reopened, "SELECT value FROM settings WHERE key = 'look'"), "\"dark\"");
}

TEST(Backup, AFailedBackupKeepsTheEarlierFile) {
  test::StoreFile f;
  std::string dest = f.dir.host_path("out/saved.orvekbackup");
  f.dir.write("out/saved.orvekbackup", "earlier backup");
  {
    // Makes the renaming in the destination folder fail, at the point where the new backup would
    // take the earlier file's place.
    sys::ScopedFault fault({"rename", f.dir.win_path("out")});
    auto r = backup_to(f.store, dest);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, StoreError::Kind::io);
  }
  EXPECT_EQ(orv::test::read_file(dest), "earlier backup");
  // One entry in the folder means that the failed attempt has also cleared away its unfinished
  // file.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.host_path("out")), fs::directory_iterator()), 1);
  // A destination that can't be written at all fails the same way.
  EXPECT_FALSE(backup_to(f.store, f.dir.host_path("missing/folder/x.orvekbackup")));
  ASSERT_TRUE(backup_to(f.store, dest));
  EXPECT_EQ(sqlite_cli(dest, "PRAGMA user_version;"), "42");
}

TEST(Backup, TheDatabaseAndItsCompanionsAreNoDestination) {
  test::StoreFile f;
  put_setting(f.store, "look", "\"dark\"");
  ASSERT_TRUE(exists(f.host + "-wal"));
  // A hard link is the same file under an unrelated name, which comparing paths can't find.
  fs::create_hard_link(f.host, f.dir.host_path("linked.db"));
  // The same files by host path, by Windows path, in another letter case, through a hard link and
  // through a path with "..".
  const std::string same[] = {f.host, f.host + "-wal", f.host + "-shm", f.dir.win_path("orvanel.db"),
                              f.dir.win_path("ORVANEL.DB-WAL"), f.dir.host_path("linked.db"),
                              f.dir.host_path("sub/../orvanel.db")};
  // "sub/.." leads back to the folder only if sub exists, so it has to be made before the loop.
  fs::create_directories(f.dir.host_path("sub"));
  for (const auto& dest : same) {
    auto r = backup_to(f.store, dest);
    ASSERT_FALSE(r) << dest;
    EXPECT_EQ(r.error().text(), "The backup can't be written over the database it is made from; choose another file.")
        << dest;
  }
  // The store goes on working and still opens afterwards.
  for (int i = 0; i < 50; ++i) put_setting(f.store, "k" + std::to_string(i), "\"" + std::string(2000, 'x') + "\"");
  EXPECT_EQ(scalar(f.store, "PRAGMA quick_check"), "ok");
  f.store = Store();
  auto reopened = open_store(f.host);
  ASSERT_TRUE(reopened) << reopened.error().text();
  EXPECT_EQ(scalar(*reopened, "SELECT value FROM settings WHERE key = 'look'"), "\"dark\"");
}

// Rows still in the write-ahead log, a store with a file and one in memory:
// the backup holds them, is one file in the rollback journal's form (as the
// sqlite3 tool opens it, read-only, without making anything beside it) and
// leaves nothing else in its folder.
TEST(Backup, ABackupIsOneSoundFileWithEveryRowTheLogHolds) {
  test::StoreFile f;
  auto memory = open_store_in_memory();
  ASSERT_TRUE(memory);
  struct Case {
    const char* name;
    const Store* store;
  };
  // The store in memory has neither a file nor a log, so a backup made by copying files could pass
  // the first case but not this one.
  for (const Case& c : {Case{"file", &f.store}, Case{"memory", &*memory}}) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 300; ++i)
      put_setting(*c.store, "k" + std::to_string(i), "\"" + std::string(500, char('a' + i % 26)) + "\"");
    put_setting(*c.store, "look", std::string("\"") + c.name + "\"");
    if (c.store == &f.store) {
      // 300 values of some 500 bytes make about 150 KB, so a log above 100,000 bytes shows that
      // the rows are still in it. Without this the test could pass on a backup that ignores the
      // log.
      ASSERT_GT(fs::file_size(f.host + "-wal"), 100'000u);  // not folded in yet
    }
    // Each case gets its own folder, so that the listing at the end holds only this backup.
    const std::string folder = f.dir.host_path(std::string("out-") + c.name);
    fs::create_directories(folder);
    const std::string dest = folder + "/saved.orvekbackup";
    ASSERT_TRUE(backup_to(*c.store, dest));
    EXPECT_EQ(setting(dest, "look"), std::string("\"") + c.name + "\"");
    EXPECT_EQ(sqlite_cli(dest, "SELECT count(*) FROM settings WHERE key GLOB 'k*';"), "300");
    EXPECT_EQ(sqlite_cli(dest, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(sqlite_cli(dest, "PRAGMA user_version;"), std::to_string(kSchemaVersion));
    // Write-ahead-log mode is recorded in the database file itself, so a plain copy of a live
    // store would answer "wal" here.
    EXPECT_EQ(sqlite_cli(dest, "PRAGMA journal_mode;"), "delete");
    // Listed after the tool has read the backup, so companion files made by those reads would be
    // caught too.
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(folder)) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"saved.orvekbackup"});
  }
}

TEST(Restore, RefusesWhatIsNoBackup) {
  test::StoreFile f;
  std::string text = f.dir.write("notes.txt", "just text\n");
  // A sound SQLite file that has a settings table but not the rest of the schema.
  std::string no_favorites = f.dir.host_path("settings-only.db");
  sqlite_cli(no_favorites, "CREATE TABLE settings (key TEXT);");
  // A real backup with additions the program never makes.
  std::string good = f.dir.host_path("good.orvekbackup");
  ASSERT_TRUE(backup_to(f.store, good));
  // Each text changes its own copy of the good backup. The one that replaces
  // rename_history_keep_10 keeps the trigger's name and changes its body, so comparing names alone
  // would let it through.
  std::string extras[] = {
      "CREATE TRIGGER t AFTER INSERT ON settings BEGIN DELETE FROM favorites; END;",
      "CREATE VIEW v AS SELECT * FROM settings;",
      "CREATE TABLE extra (x);",
      "DROP TRIGGER rename_history_keep_10; CREATE TRIGGER rename_history_keep_10 AFTER INSERT ON rename_history "
      "BEGIN DELETE FROM favorites; END;",
      "CREATE INDEX more ON settings (value);",
      // version 0 with tables: the migrations could never run on it
      "PRAGMA user_version = 0;",
  };
  std::vector<std::string> paths = {text, f.dir.host_path("missing.orvekbackup"), no_favorites};
  for (size_t i = 0; i < std::size(extras); ++i) {
    std::string p = f.dir.host_path("hostile" + std::to_string(i) + ".orvekbackup");
    fs::copy_file(good, p);
    ASSERT_EQ(sqlite_cli(p, extras[i]), "") << extras[i];
    paths.push_back(p);
  }
  // A damaged file: the first page of the tips overwritten.
  std::string damaged = f.dir.host_path("damaged.orvekbackup");
  fs::copy_file(good, damaged);
  {
    // The page number is looked up because it depends on how the tables were laid out. The schema
    // can still be read after the damage, so the check has to look at the tables' contents as
    // well.
    int page = std::stoi(sqlite_cli(damaged, "SELECT rootpage FROM sqlite_schema WHERE name = 'tips';"));
    int size = std::stoi(sqlite_cli(damaged, "PRAGMA page_size;"));
    std::fstream io(damaged, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so page 5 of 4096 bytes starts at 4 * 4096 = 16384.
    io.seekp(static_cast<std::streamoff>(page - 1) * size);
    io << std::string(64, '\x5a');
  }
  paths.push_back(damaged);
  // Each refusal must also leave nothing staged, or the next start would apply the refused file.
  for (const auto& p : paths) {
    auto r = stage_restore(f.store, p);
    ASSERT_FALSE(r) << p;
    EXPECT_EQ(r.error(), not_a_backup(p));
    EXPECT_FALSE(exists(f.host + ".restore")) << p;
  }
  auto win = stage_restore(f.store, f.dir.win_path("notes.txt"));
  ASSERT_FALSE(win);
  EXPECT_EQ(win.error(), not_a_backup(f.dir.win_path("notes.txt")));
}

// A chosen file is only read: a damaged database in write-ahead-log mode
// (the start of a live one) is refused with nothing written beside it.
TEST(Restore, ADamagedDatabaseIsReadWithNothingWrittenBesideIt) {
  test::StoreFile f;
  // 400 values of some 400 bytes make the database larger than the 100,000 bytes cut from it
  // below.
  for (int i = 0; i < 400; ++i) put_setting(f.store, "test.fill" + std::to_string(i), "\"" + std::string(400, 'f') + "\"");
  // Folds the log into the database file; otherwise most rows would sit in the log and the piece
  // copied below might be too short.
  test::exec(f.store, "PRAGMA wal_checkpoint(TRUNCATE)");
  const std::string cut = f.dir.host_path("picked/t3.orvekbackup");
  fs::create_directories(fs::path(cut).parent_path());
  {
    std::ifstream whole(f.host, std::ios::binary);
    // Takes the first 100,000 bytes: the header survives, with its mode and its page count, but
    // the pages it counts on are missing.
    std::string head(100000, '\0');
    whole.read(head.data(), std::streamsize(head.size()));
    // Keeps what was really read, in case the database is smaller than the buffer; the check that
    // follows then guards against a piece too short to mean anything.
    head.resize(size_t(whole.gcount()));
    ASSERT_GT(head.size(), 4096u);
    std::ofstream(cut, std::ios::binary) << head;
  }
  auto r = stage_restore(f.store, cut);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), not_a_backup(cut));
  // Opening a database in this mode normally makes a log and an index beside it, so one single
  // name here shows that the file was only read.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(fs::path(cut).parent_path())) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{"t3.orvekbackup"});
  EXPECT_FALSE(exists(f.host + ".restore"));
}

TEST(Restore, NewerBackupAndInMemoryStoreAreRefused) {
  test::StoreFile f;
  std::string newer = f.dir.host_path("newer.orvekbackup");
  ASSERT_TRUE(backup_to(f.store, newer));
  // One above the current 42. The rest of the file is a sound backup, so the version alone
  // decides, and it gets words of its own instead of the general refusal.
  sqlite_cli(newer, "PRAGMA user_version = 43;");
  auto r = stage_restore(f.store, newer);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "That backup is from a newer Orvanel. Update this one first.");
  EXPECT_FALSE(exists(f.host + ".restore"));

  auto memory = open_store_in_memory().value();
  // The same newer file gives a different message here: a store in memory is refused before the
  // backup's version matters.
  auto m = stage_restore(memory, newer);
  ASSERT_FALSE(m);
  EXPECT_EQ(m.error(), "This run keeps its settings in memory; there's nothing to restore into.");
}

TEST(Restore, ABackupWhoseVersionItsSchemaCantProveIsRefused) {
  test::StoreFile f;
  // A backup of this version labelled as the one before: their tables are
  // alike, but the migrations would run again on it.
  std::string relabelled = f.dir.host_path("relabelled.orvekbackup");
  ASSERT_TRUE(backup_to(f.store, relabelled));
  // The label becomes 41 on tables of version 42. This gets the general refusal, as the file is
  // neither newer nor a true older one.
  sqlite_cli(relabelled, "PRAGMA user_version = " + std::to_string(kSchemaVersion - 1) + ";");
  auto r = stage_restore(f.store, relabelled);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), not_a_backup(relabelled));
  EXPECT_FALSE(exists(f.host + ".restore"));
}

TEST(Restore, OldVersionIsStagedAndMigratedAtNextStart) {
  test::StoreFile f;
  std::string old = f.dir.host_path("v5.orvekbackup");
  // Made at version 5, so its schema really is that of its label, unlike the relabelled backup
  // above.
  test::make_database_at(old, 5);
  sqlite_cli(old, "INSERT INTO settings VALUES ('look', '\"old\"', 1, 1);");
  ASSERT_TRUE(stage_restore(f.store, old));
  // Staging again replaces the staged file.
  std::string second = f.dir.host_path("second.orvekbackup");
  test::make_database_at(second, 5);
  sqlite_cli(second, "INSERT INTO settings VALUES ('look', '\"second\"', 1, 1);");
  ASSERT_TRUE(stage_restore(f.store, second));
  EXPECT_EQ(setting(f.host + ".restore", "look"), "\"second\"");
  // A finished staging leaves no work file behind.
  EXPECT_FALSE(exists(f.host + ".restore.partial"));
  f.store = Store();

  auto lock = InstanceLock::acquire(f.host).value();
  ASSERT_EQ(apply_pending_restore(f.host, lock), true);
  auto s = open_store(f.host).value();
  // Staging accepts the old version as it is; the opening after the swap takes it from 5 to 42.
  EXPECT_EQ(scalar(s, "PRAGMA user_version"), "42");
  EXPECT_EQ(scalar(s, "SELECT value FROM settings WHERE key = 'look'"), "\"second\"");
}

// Files of a database with its log and index, for the swap tests.
void make_files(const orv::test::TempDir& dir, const std::string& tag, bool with_log) {
  // Plain text is enough, because the swap moves these files without opening them. The tag shows
  // later which set a file came from: "current" also gives "current-wal" and "current-shm".
  dir.write("orvanel.db", tag);
  if (with_log) {
    dir.write("orvanel.db-wal", tag + "-wal");
    dir.write("orvanel.db-shm", tag + "-shm");
  }
}

std::string read(const orv::test::TempDir& dir, const std::string& name) {
  return exists(dir.host_path(name)) ? orv::test::read_file(dir.host_path(name)) : "<none>";
}

TEST(Restore, ApplyMovesWhatExistsAndNothingWithoutAStagedFile) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  auto lock = InstanceLock::acquire(db).value();

  make_files(dir, "current", true);
  dir.write("orvanel.db.before-restore", "kept earlier");
  // false is no error: nothing was staged, and the kept set of an earlier restore must not be
  // touched for that.
  EXPECT_EQ(apply_pending_restore(db, lock), false);
  EXPECT_EQ(read(dir, "orvanel.db"), "current");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "kept earlier");

  dir.write("orvanel.db.restore", "staged");
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "current");
  // The suffix comes after the new name because SQLite looks for a log at the database's name plus
  // "-wal". Set aside like this, the kept database still opens with its last rows.
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-wal"), "current-wal");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-shm"), "current-shm");
  // An old log left here would be taken for the log of the restored database.
  EXPECT_EQ(read(dir, "orvanel.db-wal"), "<none>");

  // Without a log beside the database only the database moves, and the
  // earlier kept log (which belongs to another database) goes.
  dir.write("orvanel.db.restore", "staged again");
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged again");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-wal"), "<none>");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-shm"), "<none>");
}

TEST(Restore, WithoutADatabaseTheEarlierKeptSetStays) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  auto lock = InstanceLock::acquire(db).value();
  dir.write("orvanel.db.before-restore", "kept earlier");
  dir.write("orvanel.db.before-restore-wal", "kept earlier-wal");
  dir.write("orvanel.db.restore", "staged");
  // There is no current database to set aside, so nothing replaces the kept one, which may be the
  // only copy of earlier settings.
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "kept earlier");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-wal"), "kept earlier-wal");
}

// A database with its log and index, a kept set of an earlier restore and a
// staged restore, with this instance alone on it.
struct SwapTest : ::testing::Test {
  // Members are made before this body runs, so the lock is already held when the files are
  // written.
  SwapTest() {
    make_files(dir, "current", true);
    dir.write("orvanel.db.before-restore", "kept earlier");
    dir.write("orvanel.db.restore", "staged");
  }
  // Declared first because the path and the lock are made from it, and so removed last, after the
  // lock has let go.
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  InstanceLock lock = InstanceLock::acquire(db).value();
};

TEST_F(SwapTest, RenameFailingHalfWayIsRolledBack) {
  {
    // The database is moved before its log, so failing on the log stops the swap with one file
    // already aside.
    sys::ScopedFault fault({"rename", dir.win_path("orvanel.db-wal"), sys::ERROR_ACCESS_DENIED, 1});
    auto r = apply_pending_restore(db, lock);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, sys::ERROR_ACCESS_DENIED);
  }
  // Back as it was: the database in place, the restore still staged.
  EXPECT_EQ(read(dir, "orvanel.db"), "current");
  EXPECT_EQ(read(dir, "orvanel.db-wal"), "current-wal");
  EXPECT_EQ(read(dir, "orvanel.db.restore"), "staged");
  // A complete rollback takes the marker away as well; it stays only when the files are left
  // between two states, as in the next tests.
  EXPECT_FALSE(exists(db + ".restore-applying"));
  // The next start completes it.
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "current");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-wal"), "current-wal");
}

TEST_F(SwapTest, SwapThatCannotBeRolledBackIsFinishedLaterWithoutLosingTheKeptSet) {
  {
    sys::ScopedFault wal({"rename", dir.win_path("orvanel.db-wal"), sys::ERROR_ACCESS_DENIED, 1});
    // The second fault hits the way back: the database, already set aside, can't return to its own
    // name.
    sys::ScopedFault back({"rename", dir.win_path("orvanel.db.before-restore"), sys::ERROR_ACCESS_DENIED, 1});
    ASSERT_FALSE(apply_pending_restore(db, lock));
  }
  // Half-applied: the database is aside, its log not yet.
  EXPECT_EQ(read(dir, "orvanel.db"), "<none>");
  // The earlier kept file has been replaced, so this is now the one copy of the current database.
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "current");
  // Start-up must not make a fresh empty database in its place.
  auto refused = open_store(db);
  ASSERT_FALSE(refused);
  EXPECT_FALSE(exists(db));
  // The retry completes the same restore and keeps what was moved aside.
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "current");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-wal"), "current-wal");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore-shm"), "current-shm");
  EXPECT_FALSE(exists(db + ".restore-applying"));
}

TEST(Restore, AFinalRenameThatFailsKeepsTheMarkerAndNoDatabaseIsMade) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  auto lock = InstanceLock::acquire(db).value();
  // Without a database to set aside, the swap comes down to the staged file's own rename, which is
  // the one made to fail.
  dir.write("orvanel.db.before-restore", "kept earlier");
  dir.write("orvanel.db.restore", "staged");
  {
    sys::ScopedFault fault({"rename", dir.win_path("orvanel.db.restore"), sys::ERROR_ACCESS_DENIED, 1});
    ASSERT_FALSE(apply_pending_restore(db, lock));
  }
  // The marker has to outlive the failure, since it tells the next start that this swap isn't
  // finished.
  EXPECT_TRUE(exists(db + ".restore-applying"));
  auto refused = open_store(db);
  ASSERT_FALSE(refused);
  EXPECT_FALSE(exists(db));
  // The next start completes it, and the kept set is still the earlier one.
  EXPECT_EQ(apply_pending_restore(db, lock), true);
  EXPECT_EQ(read(dir, "orvanel.db"), "staged");
  EXPECT_EQ(read(dir, "orvanel.db.before-restore"), "kept earlier");
  EXPECT_FALSE(exists(db + ".restore-applying"));
}

TEST(Restore, NoNewDatabaseIsMadeWhileARestoreOrTheDatabaseFromBeforeItWaits) {
  // Either file alone is enough to refuse, even without a marker: an empty new database would hide
  // settings that can still be brought back.
  for (const char* waiting : {"orvanel.db.restore", "orvanel.db.before-restore"}) {
    orv::test::TempDir dir;
    std::string db = dir.host_path("orvanel.db");
    dir.write(waiting, "waiting");
    auto refused = open_store(db);
    ASSERT_FALSE(refused) << waiting;
    EXPECT_FALSE(exists(db)) << waiting;
    EXPECT_EQ(read(dir, waiting), "waiting");
  }
}

// A store whose setting "look" is "light", with a backup of it staged whose
// setting is "dark"; `spoil` then runs on the staged file. The store is closed.
struct StagedStore {
  // Saves "dark", then sets "light", so the setting read after a start tells which database won.
  // The checks are EXPECT because gtest's ASSERT can't be used in a constructor.
  explicit StagedStore(const std::string& spoil = {}) {
    put_setting(f.store, "look", "\"dark\"");
    std::string backup = f.dir.host_path("saved.orvekbackup");
    EXPECT_TRUE(backup_to(f.store, backup));
    put_setting(f.store, "look", "\"light\"");
    EXPECT_TRUE(stage_restore(f.store, backup));
    // Runs after stage_restore has done its checks, so the staged file can be in a state that
    // staging would have refused.
    if (!spoil.empty()) sqlite_cli(f.host + ".restore", spoil);
    f.store = Store();
  }
  test::StoreFile f;
};

TEST(StartUp, ARestoredDatabaseThatOpensIsReported) {
  StagedStore t;
  auto lock = InstanceLock::acquire(t.f.host).value();
  auto started = open_store_at_start(t.f.host, lock);
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_EQ(scalar(started->store, "SELECT value FROM settings WHERE key = 'look'"), "\"dark\"");
  ASSERT_TRUE(started->notice);
  EXPECT_EQ(started->notice->title, "Restored from your backup");
  EXPECT_EQ(started->notice->detail,
            "Your settings from before are kept beside the database, as orvanel.db.before-restore.");
  // Nothing to report at the next start.
  started->store = Store();
  auto again = open_store_at_start(t.f.host, lock);
  ASSERT_TRUE(again);
  // The database from before is still beside this one, so the notice must hang on a restore
  // applied at this start and not on that file being there.
  EXPECT_FALSE(again->notice);
}

TEST(StartUp, ARestoredDatabaseThatDoesntOpenGivesWayToTheOneFromBefore) {
  // Labelled one version back after the checks: the last migration fails on it.
  StagedStore t("PRAGMA user_version = " + std::to_string(kSchemaVersion - 1) + ";");
  auto lock = InstanceLock::acquire(t.f.host).value();
  // One call goes through it all: the swap, the opening that fails, the restored file set aside
  // and the earlier database moved back and opened.
  auto started = open_store_at_start(t.f.host, lock);
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_EQ(scalar(started->store, "SELECT value FROM settings WHERE key = 'look'"), "\"light\"");
  ASSERT_TRUE(started->notice);
  EXPECT_EQ(started->notice->title, "Couldn't restore your backup");
  // The middle of the text is the opening's own error, so only the words around it are compared.
  EXPECT_TRUE(started->notice->detail.starts_with("The backup's settings didn't open (")) << started->notice->detail;
  EXPECT_TRUE(started->notice->detail.ends_with("), so your settings from before are back.")) << started->notice->detail;
  EXPECT_FALSE(exists(t.f.host + ".before-restore"));
  EXPECT_FALSE(exists(t.f.host + ".restore"));
  EXPECT_FALSE(exists(t.f.host + ".restore-applying"));
  // The backup that didn't open is kept under another name, which no later start takes for a
  // staged restore.
  EXPECT_TRUE(exists(t.f.host + ".restore-failed"));
}

TEST(StartUp, AGiveWayThatStoppedHalfWayIsFinishedAtTheNextStart) {
  StagedStore t("PRAGMA user_version = " + std::to_string(kSchemaVersion - 1) + ";");
  auto lock = InstanceLock::acquire(t.f.host).value();
  {
    // The fault lets the restored file be moved out but stops the earlier database from coming
    // back, so no database is left under the real name.
    sys::ScopedFault fault({"rename", t.f.dir.win_path("orvanel.db.before-restore"), sys::ERROR_ACCESS_DENIED, 1});
    EXPECT_FALSE(open_store_at_start(t.f.host, lock));
  }
  EXPECT_FALSE(exists(t.f.host));
  EXPECT_FALSE(open_store(t.f.host));  // no fresh database in its place
  EXPECT_FALSE(exists(t.f.host));
  auto started = open_store_at_start(t.f.host, lock);
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_EQ(scalar(started->store, "SELECT value FROM settings WHERE key = 'look'"), "\"light\"");
  ASSERT_TRUE(started->notice);
  // The second start still reports the failed restore, although the first one returned only an
  // error.
  EXPECT_EQ(started->notice->title, "Couldn't restore your backup");
}

TEST(InstanceLockTest, AnotherInstanceInThisProcessIsNotSole) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  auto first = InstanceLock::acquire(db).value();
  EXPECT_TRUE(first.sole());
  // Gives up the exclusive hold, so the second instance can come in beside the first instead of
  // being kept waiting.
  first.share();
  auto second = InstanceLock::acquire(db, 200).value();
  EXPECT_FALSE(second.sole());
}

TEST(InstanceLockTest, SecondProcessHoldingTheLockStopsStartUpMaintenance) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  {
    auto s = open_store(db).value();
    ASSERT_TRUE(store_insert_job(s, "job-1", "copy", "disk:0", nlohmann::json::object()));
    // Left as "running", just as the job of an instance at work would look to a second one.
    ASSERT_TRUE(store_update_job(s, "job-1", "running", 0, 0, std::nullopt));
  }
  dir.write("orvanel.db.restore", "staged");
  // Another running instance: a shared hold on the lock file.
  LockHolder other(db + ".lock", LOCK_SH);
  ASSERT_TRUE(other.holds());
  {
    auto lock = InstanceLock::acquire(db).value();
    EXPECT_FALSE(lock.sole());
    // Not being alone is no failure: the call says that nothing was applied, and the staged file
    // waits for a later start.
    EXPECT_EQ(apply_pending_restore(db, lock), false);
    EXPECT_TRUE(exists(db + ".restore"));
    auto s = open_store(db).value();
    // The running job may belong to the other process, so it must not be closed while that one
    // holds the lock.
    EXPECT_EQ(store_abort_interrupted_jobs(s, lock), 0);
    EXPECT_EQ(scalar(s, "SELECT state FROM jobs"), "running");
  }
  // Exit code 0 confirms that the child held its lock all through the block above, until it was
  // told to go.
  EXPECT_EQ(other.release(), 0);
  // Alone now: this start does the maintenance.
  auto lock = InstanceLock::acquire(db).value();
  EXPECT_TRUE(lock.sole());
  auto s = open_store(db).value();
  EXPECT_EQ(store_abort_interrupted_jobs(s, lock), 1);
}

// A program that holds the lock file and never lets go (no start of ours)
// ends the wait, and the words name the file and the holder.
TEST(InstanceLockTest, AProgramHoldingTheLockEndsTheWaitAndIsNamed) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  // An exclusive hold, unlike the shared one above, keeps this instance from getting in at all.
  LockHolder holder(db + ".lock", LOCK_EX);
  ASSERT_TRUE(holder.holds());
  const auto begun = std::chrono::steady_clock::now();
  auto lock = InstanceLock::acquire(db, 15000, 300);
  const auto waited = std::chrono::steady_clock::now() - begun;
  // Made before release(), because the holder can be named only while it is still running.
  const std::string words = lock ? std::string() : start_failure_text(db, lock.error());  // while it holds on
  // Kept here since release() resets the holder's pid.
  const pid_t child = holder.pid();
  EXPECT_EQ(holder.release(), 0);
  ASSERT_FALSE(lock);
  // Ten seconds leaves room for a slow machine and still shows that the shorter of the two waits
  // given ended it.
  EXPECT_LT(waited, std::chrono::seconds(10));
  EXPECT_EQ(lock.error().code, sys::ERROR_LOCK_VIOLATION);
  // The child was forked and runs no other program, so the name to expect is the test program's
  // own.
  const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
  EXPECT_EQ(words, db + ".lock is locked by " + self + " (process " + std::to_string(child) +
                       "), so Orvanel can't open the database.");
}

// What the start can't use is refused before anything is written to it, in
// words that name the file.
TEST(StartFailure, WhatCantBeUsedIsRefusedUntouched) {
  orv::test::TempDir dir;
  const std::string folder = dir.host_path("folder.db");
  dir.mkdir("folder.db");
  // As long as a usual database page but without SQLite's header.
  const std::string garbage = dir.write("garbage.db", std::string(4096, 'x'));
  const std::string foreign = dir.host_path("notes.db");
  // A sound database of another program, which opens without trouble and has to be told apart by
  // its contents.
  sqlite_cli(foreign, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');");
  // A database the program may not write opens read-only.
  const std::string ours = dir.host_path("orvanel.db");
  ASSERT_TRUE(open_store(ours));
  // SQLite's URI form opens the database read-only, which works even where the user running the
  // tests could write any file.
  const std::string read_only = "file:" + ours + "?mode=ro";
  const std::pair<std::string, std::string> cases[] = {
      {folder, folder + " is not an Orvanel database"},
      {garbage, garbage + " is not an Orvanel database"},
      {foreign, foreign + " is not an Orvanel database"},
      {read_only, read_only + " is read-only: Orvanel needs to write it."},
  };
  for (const auto& [path, words] : cases) {
    auto opened = open_store(path);
    ASSERT_FALSE(opened) << path;
    EXPECT_EQ(start_failure_text(path, opened.error()), words);
  }
  // Only its own table, journal mode "delete" and version 0: neither the switch to write-ahead
  // logging nor a migration has touched it.
  EXPECT_EQ(sqlite_cli(foreign, "SELECT name FROM sqlite_schema; PRAGMA journal_mode; PRAGMA user_version;"),
            "notes\ndelete\n0");
  EXPECT_EQ(orv::test::read_file(garbage), std::string(4096, 'x'));
}

// The words for the failures that can't be made here for real.
TEST(StartFailure, Words) {
  const std::string db = "C:\\data\\orvanel.db";
  // Builds an error with the system's errno beside SQLite's code, as the code alone can't decide:
  // SQLITE_IOERR is a full disk with ENOSPC and a plain failure with EIO.
  auto sqlite = [](int code, int system_errno) {
    StoreError e{StoreError::Kind::sqlite, code, code, "disk I/O error"};
    e.system_errno = system_errno;
    return e;
  };
  const std::pair<StoreError, std::string> store_cases[] = {
      {sqlite(SQLITE_CANTOPEN, EROFS), db + " is read-only: Orvanel needs to write it."},
      {sqlite(SQLITE_FULL, 0), db + " can't be written: the disk is full."},
      {sqlite(SQLITE_IOERR, ENOSPC), db + " can't be written: the disk is full."},
      {sqlite(SQLITE_IOERR, EIO), "Couldn't open " + db + ": disk I/O error"},
      {StoreError{StoreError::Kind::io, 0, 0, "Access is denied. (os error 5)"},
       "Couldn't open " + db + ": Access is denied. (os error 5)"},
  };
  for (const auto& [e, words] : store_cases) EXPECT_EQ(start_failure_text(db, e), words);
  // A lock error names the file it happened on. The words keep that name for a full disk or denied
  // access, but speak of the database itself when the place is write-protected.
  const std::pair<sys::Error, std::string> lock_cases[] = {
      {sys::Error{sys::ERROR_WRITE_PROTECT, db + ".start-lock"}, db + " is read-only: Orvanel needs to write it."},
      {sys::Error{sys::ERROR_DISK_FULL, db + ".lock"}, db + ".lock can't be written: the disk is full."},
      {sys::Error{sys::ERROR_ACCESS_DENIED, db + ".lock"}, "Couldn't open " + db + ".lock: Access is denied."},
  };
  for (const auto& [e, words] : lock_cases) EXPECT_EQ(start_failure_text(db, e), words);
}

TEST(StartUp, AbortsUnfinishedJobs) {
  orv::test::TempDir dir;
  std::string db = dir.host_path("orvanel.db");
  auto lock = InstanceLock::acquire(db).value();
  auto s = open_store(db).value();
  const std::pair<const char*, const char*> jobs[] = {
      {"a", "running"}, {"b", "running"}, {"c", "waiting_user"}, {"d", "done"}, {"e", "failed"}, {"f", "queued"}};
  for (auto [id, state] : jobs) {
    ASSERT_TRUE(store_insert_job(s, id, "copy", "q", nlohmann::json::object()));
    // An inserted job is queued already, so "f" needs no update and keeps no error text.
    if (std::string(state) != "queued") {
      // Every job updated here gets "boom": the finished ones must keep it, while in the
      // unfinished ones "interrupted" takes its place.
      ASSERT_TRUE(store_update_job(s, id, state, 0, 0, "boom"));
    }
  }
  ASSERT_TRUE(store_insert_job_record(s, "g", "move", "q", R"({"sources":["C:\\a"],"dest":"C:\\to"})"));
  ASSERT_TRUE(store_update_job(s, "g", "running", 0, 0, std::nullopt));
  // The undo entry a cut-off job was writing holds what it finished, as far
  // as it was written: it is kept with its parts, done; a finished one stays.
  int64_t pending = store_open_undo(s, "g", "move", R"({"pairs":[]})").value();
  UndoPart part{pending, "pairs", R"([["x","y"]])"};
  // Writes the log row together with the undo part, so the entry has a finished step although its
  // job never ended.
  ASSERT_TRUE(store_add_file_log_rows(s, {FileLogEntry{"g", "move", "x", "y", "ok", std::nullopt}}, &part));
  int64_t done = store_push_undo(s, "d", "copy", nlohmann::json::object()).value();
  std::vector<InterruptedJob> closed;
  // The five are a, b, c, f and g: running, waiting and queued jobs all count as cut off, done and
  // failed ones don't.
  EXPECT_EQ(store_abort_interrupted_jobs(s, lock, &closed), 5);
  // The last column is 1 where both times are equal, which shows that closing a job sets its
  // finishing time and its update time alike.
  EXPECT_EQ(sqlite_cli(db, "SELECT id, state, coalesce(error, ''), finished_at = updated_at FROM jobs ORDER BY id;"),
            "a|aborted|interrupted|1\nb|aborted|interrupted|1\nc|aborted|interrupted|1\n"
            "d|done|boom|1\ne|failed|boom|1\nf|aborted|interrupted|1\ng|aborted|interrupted|1");
  EXPECT_EQ(sqlite_cli(db, "SELECT group_concat(id || ':' || state) FROM (SELECT * FROM undo_entries ORDER BY id); "
                           "SELECT count(*) FROM undo_parts;"),
            std::to_string(pending) + ":done," + std::to_string(done) + ":done\n1");
  auto kept = store_done_undo_entry(s, pending).value();
  ASSERT_TRUE(kept);
  // The entry began with an empty list and its one part is still a row of its own; reading the
  // entry joins them.
  EXPECT_EQ(kept->items, nlohmann::json::parse(R"({"pairs":[["x","y"]]})"));
  // The jobs closed, oldest first: each with its destination, and whether it left a record.
  std::vector<InterruptedJob> want;
  for (const char* id : {"a", "b", "c", "f"}) want.push_back({id, "copy", std::nullopt, false});
  want.push_back({"g", "move", "C:\\to", true});
  EXPECT_EQ(closed, want);
}

TEST(StartUp, PruneHistory) {
  // Time stands still at day 100 while this is in scope, so every age below is exact.
  ScopedClock clock(&test::test_clock);
  const int64_t day = 86'400'000;
  test::g_test_now = 100 * day;
  test::StoreFile file;
  auto& s = file.store;
  {
    // One transaction for all 1,500 rows spares a commit for each. The block ends the lock before
    // the store is used again.
    auto lock = lock_store(s);
    auto tx = Transaction::begin(lock.conn()).value();
    // 1,500 rows, three per time, so ties are broken by id.
    for (int i = 0; i < 1500; ++i)
      ASSERT_TRUE(lock->run("INSERT INTO file_log (action, path, result, created_at) VALUES ('copy', 'p', 'ok', ?1)",
                            int64_t{i / 3}));
    ASSERT_TRUE(tx.commit());
  }
  // Days 69 and 71 lie on either side of day 70, 30 days before the clock's day 100. The queued
  // job is as old as the one that goes, but it isn't finished.
  test::exec(s,
             "INSERT INTO jobs (id, kind, state, queue_key, finished_at, created_at, updated_at) VALUES "
             "('old', 'copy', 'done', 'q', 69 * 86400000, 1, 1), "
             "('recent', 'copy', 'done', 'q', 71 * 86400000, 1, 1);"
             "INSERT INTO jobs (id, kind, state, queue_key, created_at, updated_at) VALUES "
             "('waiting', 'copy', 'queued', 'q', 69 * 86400000, 1);"
             "INSERT INTO job_settings VALUES ('old', '{}'), ('recent', '{}'), ('waiting', '{}');"
             "INSERT INTO undo_entries (id, job_id, action, items, state, created_at, updated_at) VALUES "
             "(1, 'old', 'copy', '[]', 'done', 69 * 86400000, 1), (2, NULL, 'copy', '[]', 'done', 71 * 86400000, 1), "
             "(3, NULL, 'copy', '[]', 'undone', 10, 1);");
  ASSERT_TRUE(prune_history(s, 1000));
  // Of 1,500 rows the last 1,000 stay, ids 501 to 1500. Ids 499, 500 and 501 share the time 166,
  // so the cut runs through a tie and the lower ids go first.
  EXPECT_EQ(scalar(s, "SELECT count(*) || ':' || min(id) || ':' || max(id) FROM file_log"), "1000:501:1500");
  EXPECT_EQ(scalar(s, "SELECT group_concat(id) FROM (SELECT id FROM jobs ORDER BY id)"), "recent,waiting");
  EXPECT_EQ(scalar(s, "SELECT group_concat(job_id) FROM (SELECT job_id FROM job_settings ORDER BY job_id)"),
            "recent,waiting");
  // Entry 1 expires and loses its job id, as the job is gone. Entry 3 is far older but already
  // undone, so its state stays.
  EXPECT_EQ(scalar(s, "SELECT group_concat(id || state || coalesce(job_id, '-')) FROM undo_entries"),
            "1expired-,2done-,3undone-");
  EXPECT_EQ(scalar(s, "SELECT updated_at FROM undo_entries WHERE id = 1"), std::to_string(100 * day));
}

TEST(StartUp, PruneBefore1970KeepsEverythingOld) {
  ScopedClock clock(&test::test_clock);
  // 30 days before this is -2592000001, and the entry's time of -100 lies after it. A limit held
  // at 0 would wrongly expire the entry.
  test::g_test_now = -1;
  test::StoreFile file;
  auto& s = file.store;
  test::exec(s, "INSERT INTO undo_entries (action, items, created_at, updated_at) VALUES ('copy', '[]', -100, 1)");
  ASSERT_TRUE(prune_history(s, 1000));
  EXPECT_EQ(scalar(s, "SELECT state FROM undo_entries"), "done");
}

TEST(CopyDatabase, CopiesOnceAndRefusesAnExistingDatabase) {
  orv::test::TempDir dir;
  std::string former = dir.host_path("former/orvanel.db");
  {
    auto s = open_store(former).value();
    put_setting(s, "look", "\"former\"");
  }
  std::string dest = dir.host_path("orvanel.db");
  EXPECT_FALSE(copy_database(dir.host_path("none.db"), dest));
  // A missing source must not leave an empty database behind, which the next start would take for
  // the real one.
  EXPECT_FALSE(exists(dest));
  ASSERT_TRUE(copy_database(former, dest));
  EXPECT_EQ(setting(dest, "look"), "\"former\"");
  // A database already at the destination is refused even when it came from the same source, so a
  // repeated copy can't overwrite newer settings.
  auto again = copy_database(former, dest);
  EXPECT_FALSE(again);
}

}  // namespace
}  // namespace orv::store
