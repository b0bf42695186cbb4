#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/json_text.h"
#include "store/sqlite.h"

namespace orv::store {
namespace {

// SQLite's own judgement of a text, on a connection of its own.
class JsonValid {
 public:
  JsonValid() : c_(Connection::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).value()) {}
  bool operator()(std::string_view text) {
    auto st = c_.prepare("SELECT json_valid(?1)");
    EXPECT_TRUE(st && st->bind_all(text));
    auto r = st->first([](Row& row) { return row.i64(0); });
    return r && r->value_or(0) == 1;
  }

 private:
  Connection c_;
};

// What the store takes as JSON without SQLite's check, SQLite takes as well;
// what it doesn't take is left to SQLite (so the cases it refuses and SQLite
// takes only cost the check).
TEST(JsonText, WhatItTakesSqliteTakes) {
  JsonValid sqlite;
  const std::pair<const char*, bool> cases[] = {
      {R"([["C:\\a","C:\\to\\a"]])", true},
      {R"({"pairs":[],"dirs":[]})", true},
      {R"([{"from":"C:\\x","to":"C:\\y","kind":"rename","device":2049,"inode":18446744073709551615}])", true},
      {R"( {"a" : [ 1 , -0.5e+10 , 2E-3 , true , false , null , "\"\\\/\b\f\n\r\t\u00e9\uD83D" ] } )", true},
      {"\"\xc3\xa9 \xe2\x98\x83\"", true},
      {"0", true},
      {"[]", true},
      {"{}", true},
      {"", false},
      {" ", false},
      {"[", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"{\"a\"}", false},
      {"{1:2}", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[-]", false},
      {"[+1]", false},
      {"[1e]", false},
      {"[0x1]", false},
      {"[1 2]", false},
      {"[1] [2]", false},
      {"[true1]", false},
      {"[nul]", false},
      {"[\"a\tb\"]", false},
      {R"(["\x"])", false},
      {R"(["\u12"])", false},
      {R"(["\U0041"])", false},
      {"[\"open]", false},
      {"[\f1]", false},
      {"[1,\v2]", false},
  };
  for (const auto& [text, json] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(is_json_text(text), json);
    EXPECT_EQ(sqlite(text), json);
  }
  // Nested deep: taken within its limit, left to SQLite beyond it.
  for (size_t depth : {999, 1000, 1001, 1999, 2000, 2001}) {
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(is_json_text(text), depth <= 1000) << depth;
    if (is_json_text(text)) {
      EXPECT_TRUE(sqlite(text)) << depth;
    }
  }
  // Every text a byte away from a record's (a byte changed, dropped or put in):
  // none taken here that SQLite refuses.
  const std::string record = R"({"pairs":[["C:\\a b","C:\\\"c\""]],"n":[-1.5e3,0,true,null],"d":{"k":"\u00e9"}})";
  ASSERT_TRUE(is_json_text(record));
  const std::string bytes = " \"\\,:[]{}0-.e+atun\t/";
  size_t taken = 0;
  for (size_t i = 0; i <= record.size(); ++i) {
    std::vector<std::string> near;
    if (i < record.size()) near.push_back(record.substr(0, i) + record.substr(i + 1));
    for (char b : bytes) {
      near.push_back(record.substr(0, i) + b + record.substr(i));
      if (i < record.size()) near.push_back(record.substr(0, i) + b + record.substr(i + 1));
    }
    for (const std::string& text : near)
      if (is_json_text(text)) {
        ++taken;
        EXPECT_TRUE(sqlite(text)) << text;
      }
  }
  EXPECT_GT(taken, 0u);
}

}  // namespace
}  // namespace orv::store
