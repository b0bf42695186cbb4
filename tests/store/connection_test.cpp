#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <functional>
#include <future>

#include "records/session.h"
#include "store/formats.h"
#include "store/labels.h"
#include "store/migrations.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "store/test_hooks.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;

TEST(Ids, AreVersion7AndIncreaseWithinTheProcess) {
  std::string prev = new_id();
  std::set<std::string> seen;
  for (int i = 0; i < 20000; ++i) {
    std::string id = new_id();
    ASSERT_EQ(id.size(), 36u);
    ASSERT_TRUE(id[8] == '-' && id[13] == '-' && id[18] == '-' && id[23] == '-') << id;
    ASSERT_EQ(id[14], '7') << id;
    ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
    ASSERT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos) << id;
    ASSERT_LT(prev, id);
    prev = id;
  }
}

TEST(Ids, StillIncreaseWhenTheClockStandsOrGoesBack) {
  ScopedClock clock(&test::test_clock);
  test::g_test_now = 1'700'000'000'000;
  std::string a = new_id(), b = new_id();
  EXPECT_EQ(a.substr(0, 13), b.substr(0, 13));  // same millisecond
  EXPECT_LT(a, b);
  test::g_test_now -= 3'600'000;  // an hour back
  std::string c = new_id();
  EXPECT_LT(b, c);
}

TEST(Ids, NowIsZeroBefore1970) {
  ScopedClock clock(&test::test_clock);
  test::g_test_now = -5000;
  EXPECT_EQ(now_ms(), 0);
  test::g_test_now = 1234;
  EXPECT_EQ(now_ms(), 1234);
}

TEST(Connection, NumberedParametersOnlyAndEveryOneBound) {
  test::StoreFile file;
  auto& s = file.store;
  auto lock = lock_store(s);
  for (const char* sql : {"SELECT ?", "SELECT :a", "SELECT @a", "SELECT $a", "SELECT ?2", "SELECT ?1, ?3"}) {
    auto st = lock->prepare(sql);
    ASSERT_FALSE(st) << sql;
    EXPECT_EQ(st.error().kind, StoreError::Kind::parameter) << sql;
  }
  auto st = lock->prepare("SELECT ?1, ?2");
  ASSERT_TRUE(st);
  ASSERT_TRUE(st->bind(1, int64_t{1}));
  auto unbound = st->step();
  ASSERT_FALSE(unbound);
  EXPECT_EQ(unbound.error().kind, StoreError::Kind::parameter);
  auto extra = st->bind(3, int64_t{1});
  ASSERT_FALSE(extra);
  EXPECT_EQ(extra.error().kind, StoreError::Kind::parameter);
}

TEST(Connection, TextMustBeUtf8WithoutNul) {
  test::StoreFile file;
  auto& s = file.store;
  auto lock = lock_store(s);
  const std::string bad[] = {"a\xff", std::string("a\0b", 3), "\xc0\x80", "\xed\xa0\x80", "\xe2\x82"};
  for (const auto& text : bad) {
    auto r = lock->run("INSERT INTO settings VALUES ('k', json_quote(?1), 1, 1)", text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, StoreError::Kind::invalid_text);
  }
  EXPECT_TRUE(lock->run("INSERT INTO settings VALUES ('k', json_quote(?1), 1, 1)", std::string("\xc3\xa9\xf0\x9f\x98\x80")));
  // Empty text is text, not NULL, however the empty view was made.
  ASSERT_TRUE(lock->run("INSERT INTO settings VALUES (?1, '1', 1, 1)", std::string_view()));
  EXPECT_EQ(test::dump(lock.conn(), "SELECT typeof(key) || ':' || length(key) FROM settings WHERE value = '1'"), "text:0");
}

TEST(Connection, CleanTextIsJudgedTheSameAtEveryPlaceInALongText) {
  // Long ASCII runs are read eight bytes at a time: a fault or a character of
  // several bytes at each offset, across the end of a stride, is still seen.
  const std::string bad[] = {std::string(1, '\0'), "\xff", "\x80", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82"};
  const std::string good[] = {"\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"};
  for (size_t before = 0; before <= 17; ++before) {
    for (size_t after : {size_t(0), size_t(1), size_t(9)}) {
      const std::string head(before, 'a'), tail(after, 'z');
      EXPECT_TRUE(is_clean_text(head + tail)) << before << " " << after;
      for (const auto& b : bad) EXPECT_FALSE(is_clean_text(head + b + tail)) << before << " " << after;
      for (const auto& g : good) EXPECT_TRUE(is_clean_text(head + g + tail)) << before << " " << after;
    }
  }
}

TEST(Connection, ColumnsReportTypeAndIndexMismatch) {
  test::StoreFile file;
  auto& s = file.store;
  auto lock = lock_store(s);
  auto st = lock->prepare("SELECT 'abc', NULL");
  ASSERT_TRUE(st);
  auto wrong_type = st->first([](Row& r) { return r.i64(0); });
  ASSERT_FALSE(wrong_type);
  EXPECT_EQ(wrong_type.error().kind, StoreError::Kind::column_type);
  st->reset();
  auto null_text = st->first([](Row& r) { return r.text(1); });
  ASSERT_FALSE(null_text);
  EXPECT_EQ(null_text.error().kind, StoreError::Kind::column_type);
  st->reset();
  auto out_of_range = st->first([](Row& r) { return r.text(2); });
  ASSERT_FALSE(out_of_range);
  EXPECT_EQ(out_of_range.error().kind, StoreError::Kind::column_index);
  auto rows = lock->run("SELECT 1");
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error().kind, StoreError::Kind::returned_rows);
}

TEST(Connection, SqliteFailuresCarryCodesAndMessage) {
  test::StoreFile file;
  auto& s = file.store;
  auto lock = lock_store(s);
  auto r = lock->run("INSERT INTO settings VALUES ('k', 'not json', 1, 1)");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, StoreError::Kind::sqlite);
  EXPECT_EQ(r.error().code, SQLITE_CONSTRAINT);
  EXPECT_EQ(r.error().extended_code, SQLITE_CONSTRAINT_CHECK);
  EXPECT_NE(r.error().text().find("CHECK constraint failed"), std::string::npos) << r.error().text();
}

TEST(Store, OpenCreatesFoldersAndGivesItsPath) {
  orv::test::TempDir dir;
  auto s = open_store(dir.win_path("a\\b\\orvanel.db"));
  ASSERT_TRUE(s) << s.error().text();
  EXPECT_EQ(db_path(*s), dir.win_path("a\\b\\orvanel.db"));
  EXPECT_EQ(db_host_path(*s), dir.host_path("a/b/orvanel.db"));
  // A copy shares the one connection.
  Store copy = *s;
  test::exec(copy, "INSERT INTO settings VALUES ('k', '1', 1, 1)");
  EXPECT_EQ(scalar(*s, "SELECT value FROM settings"), "1");
}

TEST(Store, InMemoryStoreIsMigratedAndHasNoPath) {
  auto s = open_store_in_memory();
  ASSERT_TRUE(s) << s.error().text();
  EXPECT_EQ(scalar(*s, "PRAGMA user_version"), "42");
  EXPECT_EQ(db_path(*s), std::nullopt);
  EXPECT_EQ(db_host_path(*s), std::nullopt);
}

TEST(Store, OpenFailureIsReturned) {
  orv::test::TempDir dir;
  dir.mkdir("folder.db");
  auto s = open_store(dir.host_path("folder.db"));
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().kind, StoreError::Kind::sqlite);
  EXPECT_EQ(s.error().code, SQLITE_CANTOPEN);
  // A network path has no local file here.
  auto unc = open_store("\\\\server\\share\\orvanel.db");
  ASSERT_FALSE(unc);
  EXPECT_EQ(unc.error().kind, StoreError::Kind::conversion);
}

TEST(Store, LockRollsBackATransactionLeftOpenByAFault) {
  test::StoreFile file;
  auto& s = file.store;
  std::thread worker([&] {
    try {
      auto lock = lock_store(s);
      ASSERT_TRUE(lock->exec("BEGIN; INSERT INTO settings VALUES ('half', '1', 1, 1);"));
      throw std::runtime_error("fault in the middle of an operation");
    } catch (const std::runtime_error&) {
    }
  });
  worker.join();
  // Later operations on another thread work, and see nothing of the abandoned one.
  {
    auto lock = lock_store(s);
    EXPECT_FALSE(lock->in_transaction());
  }
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM settings"), "0");
  test::exec(s, "INSERT INTO settings VALUES ('k', '1', 1, 1)");
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM settings"), "1");
}

// The program has a connection to the store on each thread that writes. A write
// that reads first must wait while another connection writes, as a plain
// write does, and then succeed: it must not fail at once with "database is
// locked" (the session not saved at a window's close, a label or job record lost).
TEST(Store, AWriteThatReadsFirstWaitsForAnotherConnectionsWrite) {
  test::StoreFile file;
  auto other = open_store(file.host);
  ASSERT_TRUE(other) << other.error().message;
  records::Session session;
  session.displays.push_back({{{"C:\\Holiday", false, std::nullopt}}, 0});
  const std::pair<const char*, std::function<StoreStatus()>> writes[] = {
      {"a transaction that reads, then writes",
       [&]() -> StoreStatus {
         auto lock = lock_store(file.store);
         auto tx = Transaction::begin(lock.conn());
         if (!tx) return std::unexpected(tx.error());
         if (auto st = lock->prepare("SELECT count(*) FROM settings"); !st) return std::unexpected(st.error());
         else if (auto n = st->first([](Row& r) { return r.i64(0); }); !n) return std::unexpected(n.error());
         if (auto s = lock->exec("INSERT INTO settings VALUES ('mine', '1', 1, 1)"); !s) return s;
         return tx->commit();
       }},
      {"the last session", [&] { return store_save_last_session(file.store, session); }},
      {"a collection", [&] { return store_add_to_collection(file.store, "Trip", {"C:\\Holiday\\a.jpg"}); }},
  };
  ASSERT_TRUE(store_create_collection(file.store, "Trip"));
  int round = 0;
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    std::promise<void> holding;
    std::thread writer([&] {
      auto lock = lock_store(*other);
      ASSERT_TRUE(lock->exec("BEGIN IMMEDIATE; INSERT INTO settings VALUES ('theirs" + std::to_string(round) +
                             "', '1', 1, 1);"));
      holding.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(lock->exec("COMMIT"));
    });
    holding.get_future().wait();
    // The store's first read starts while the other connection holds the write lock.
    (void)scalar(file.store, "SELECT count(*) FROM layouts");
    auto done = write();
    writer.join();
    EXPECT_TRUE(done) << (done ? "" : done.error().message);
    ++round;
  }
  EXPECT_EQ(scalar(file.store, "SELECT count(*) FROM settings WHERE key LIKE 'theirs%' OR key = 'mine'"), "4");
}

// A write-ahead log that commits filled moves into the database file by a
// thread of the store's, not inside the commit that filled it (someone waits
// for that one): once the commits pause, or at once when they keep coming
// until the log holds four times as much; else when the store closes.
TEST(Store, AFullLogMovesIntoTheFileOnceCommitsPauseNotInTheCommitThatFilledIt) {
  constexpr int64_t kHour = 3'600'000;
  struct Case {
    const char* what;
    int64_t quiet_ms;  // the pause that counts as quiet
    int commits;       // of about 1,100 pages each
    bool moved_open;   // moved while the store is open (else by its close)
  } cases[] = {
      {"one commit, then a pause", 20, 1, true},
      {"one commit, no pause long enough", kHour, 1, false},
      {"commits that never pause long enough", kHour, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedLogQuiet quiet(c.quiet_ms);
    orv::test::TempDir dir;
    const std::string host = dir.host_path("orvanel.db");
    test::make_database_at(host, kSchemaVersion);
    std::optional<Store> store;
    if (auto opened = open_store(host)) store = std::move(*opened);
    ASSERT_TRUE(store);
    test::exec(*store, "CREATE TABLE filler (b BLOB)");
    const auto before = std::filesystem::file_size(host);
    const auto moved = [&] { return std::filesystem::file_size(host) >= before + uintmax_t(c.commits) * 1100 * 3000; };
    for (int i = 0; i < c.commits; ++i) {
      test::exec(*store,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1100) "
                 "INSERT INTO filler SELECT randomblob(3000) FROM n");
      // Nothing moved yet where no pause can have counted and the log is below four times the bound.
      if (c.quiet_ms == kHour && i < 3) {
        EXPECT_EQ(std::filesystem::file_size(host), before) << "commit " << i;
      }
    }
    if (c.moved_open) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!moved() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(moved());
    }
    store.reset();
    EXPECT_TRUE(moved());
    auto again = open_store(host);
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_EQ(scalar(*again, "SELECT count(*) FROM filler"), std::to_string(c.commits * 1100));
  }
}

TEST(Store, UiStoreIsPerThread) {
  test::StoreFile file;
  auto& s = file.store;
  set_ui_store(s);
  test::exec(ui_store(), "INSERT INTO settings VALUES ('k', '1', 1, 1)");
  EXPECT_EQ(scalar(s, "SELECT count(*) FROM settings"), "1");
  EXPECT_DEATH(
      {
        std::thread t([] { (void)ui_store(); });
        t.join();
      },
      "store initialised");
}

}  // namespace
}  // namespace orv::store
