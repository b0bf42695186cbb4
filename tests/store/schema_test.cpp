#include <gtest/gtest.h>

#include "store/migrations.h"
#include "store/store.h"
#include "test_util.h"

namespace orv::store {
namespace {

using test::scalar;
using test::sqlite_cli;

TEST(Schema, NewFileComesOutAtVersion40InWal) {
  test::StoreFile f;
  EXPECT_EQ(scalar(f.store, "PRAGMA user_version"), "40");
  // An independent reader sees what the store wrote.
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA user_version;"), "40");
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA journal_mode;"), "wal");
  EXPECT_EQ(sqlite_cli(f.host, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%';"), "23");
  EXPECT_EQ(sqlite_cli(f.host, "SELECT count(*), min(id), max(id), count(DISTINCT added_in) FROM tips;"), "65|1|65|1");
  EXPECT_EQ(sqlite_cli(f.host, "SELECT text FROM tips WHERE id IN (33, 34, 48) ORDER BY id;"),
            "File > New makes a folder, a text document or any kind of file Windows offers, named for you to type over.\n"
            "Every toolbar command is in the menu bar too, with its keys: File, Edit, View, Go, Tools and Help.\n"
            "Make custom properties (Tools > Custom properties): a client, a status, hours. Fill them in on the Details tab "
            "of the preview pane (Alt+P); show them as columns, under Custom; find files by them.");
  EXPECT_EQ(sqlite_cli(f.host, "SELECT text FROM tips WHERE id = 59;"),
            "In Quick peek (Space), Page Up and Page Down show the previous and next file, the arrow keys scroll, and + "
            "and \u2212 zoom a picture.");
  EXPECT_EQ(sqlite_cli(f.host, "PRAGMA integrity_check; PRAGMA foreign_key_check;"), "ok");
}

TEST(Schema, InMemoryStoreHasNoPath) {
  auto s = open_store_in_memory();
  ASSERT_TRUE(s);
  EXPECT_FALSE(db_path(*s));
  EXPECT_EQ(scalar(*s, "PRAGMA user_version"), "40");
}

}  // namespace
}  // namespace orv::store
