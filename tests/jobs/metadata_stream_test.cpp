// The own-values stream: its text, the store fallback, and saving details
// that Windows' property handlers refuse.
#include "jobs/metadata_stream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "helpers.h"
#include "core/path.h"
#include "core/properties.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "store/labels.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/file_storage.h"
#include "sys/fs_walk.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

using orv::test::TempDir;

// Each row gives a text, whether it parses and how many members it then has. The refused rows mark
// the format's edges: the kind names are case-sensitive, a value has exactly one kind, a Number is
// whole and runs from 0 to 4294967295, so 4294967296 is one too many, and nothing but white space
// may follow the closing brace. A Date may be negative, and a lone \xff byte is refused because it
// isn't UTF-8.
TEST(OwnValues, ReadingTheStreamText) {
  struct Case {
    std::string text;
    bool reads;
    // Compared only for rows that parse; the 0 in refused rows is filler.
    size_t members;
  } cases[] = {
      {R"({"System.Comment":{"Text":"ok"},"System.Keywords":{"List":["red","blue"]},"System.Rating":{"Number":75}})",
       true, 3},
      {" {\n\t\"b\" : {\"Date\": -5} , \"a\":\"Empty\" } \r\n", true, 2},
      {R"({"a":{"Number":1},"a":{"Number":2}})", true, 1},
      {R"({"a":{"number":1}})", false, 0},
      {R"({"a":{"Number":3.0}})", false, 0},
      {R"({"a":{"Number":4294967296}})", false, 0},
      {R"({"a":{"Number":-1}})", false, 0},
      {R"({"a":{"Text":1}})", false, 0},
      {R"({"a":{"Text":"x","List":[]}})", false, 0},
      {R"({"a":{"Text":"x"}} x)", false, 0},
      {R"(["a"])", false, 0},
      {"{\"a\":{\"Text\":\"\xff\"}}", false, 0},
  };
  for (const auto& c : cases) {
    auto v = parse_own_values(c.text);
    EXPECT_EQ(v.has_value(), c.reads) << c.text;
    if (v) {
      EXPECT_EQ(v->size(), c.members) << c.text;
    }
  }
  // The table's count of 1 shows that a repeated key collapses, but not which value stays. The
  // last one does, here 2.
  auto dup = parse_own_values(R"({"a":{"Number":1},"a":{"Number":2}})");
  EXPECT_EQ(dup->at("a"), core::MetaValue(core::MetaNumber{2}));
}

// The values are given out of order on purpose. Key order is by byte, so the capital S of
// "System." puts those keys before "custom:8", and "custom:7" leaves no trace because its value is
// empty.
TEST(OwnValues, WrittenCompactInKeyOrderWithoutEmptyValues) {
  OwnValues v{{"System.Rating", core::MetaNumber{75}},
              {"System.Comment", core::MetaText{"ok"}},
              {"System.Keywords", core::MetaList{{"red", "blue"}}},
              {"custom:7", core::MetaEmpty{}},
              {"custom:8", core::MetaDate{1700000000000}}};
  EXPECT_EQ(own_values_text(v),
            R"({"System.Comment":{"Text":"ok"},"System.Keywords":{"List":["red","blue"]},)"
            R"("System.Rating":{"Number":75},"custom:8":{"Date":1700000000000}})");
}

TEST(OwnValues, TheStoreKeepsTheTextWhereTheStreamCantBeWritten) {
  test::StoreFile db;
  // The fallback is set for the whole process, not for this test's objects, and it reaches into
  // db.store.
  set_own_values_fallback(store_own_values_fallback(db.store));
  TempDir d;
  d.write("f.txt", "x");
  std::string f = d.win_path("f.txt");
  {
    // The fault is tied to this one path and ends with the block, so the write after it reaches
    // the real stream.
    sys::ScopedFault no_streams({"streams", f, sys::ERROR_NOT_SUPPORTED, -1});
    ASSERT_TRUE(write_own_text(f, R"({"a":{"Number":1}})"));
    EXPECT_EQ(read_own_text(f), R"({"a":{"Number":1}})");
  }
  // Once the stream takes the text, the store copy goes.
  ASSERT_TRUE(write_own_text(f, R"({"a":{"Number":2}})"));
  // Reads the stream itself, because read_own_text could also be answered from the store copy.
  EXPECT_EQ(sys::read_stream(f, kOwnValuesStream, 1000).value_or(""), R"({"a":{"Number":2}})");
  EXPECT_FALSE(store::store_get_custom_values(db.store, core::path_key(f)).value());
  // No text means removal, which reads back as nothing rather than as an empty string.
  ASSERT_TRUE(write_own_text(f, std::nullopt));
  EXPECT_EQ(read_own_text(f), std::nullopt);
  // Takes the fallback out before db goes away, and sets up the last case.
  set_own_values_fallback({});
  // Without a fallback a stream that can't be written is an error.
  sys::ScopedFault no_streams({"streams", f, sys::ERROR_NOT_SUPPORTED, -1});
  auto r = write_own_text(f, "{}");
  ASSERT_FALSE(r);
  // The error is the injected one: ERROR_NOT_SUPPORTED is code 50.
  EXPECT_EQ(r.error(), "The request is not supported. (os error 50)");
}

// Own values written and removed by an item's name in a folder held open:
// a file there takes them; a link put at the name is never followed, so the
// file it points to keeps its own.
TEST(OwnValues, WrittenByNameInAHeldFolderNeverThroughALink) {
  const std::string theirs = R"({"a":{"Number":1})";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "file");
    TempDir d;
    d.write("outside/f", "x");
    // The outside file gets its own text first, so a write or a removal that went through the link
    // would show as a change to it.
    ASSERT_TRUE(write_own_text(d.win_path("outside\\f"), theirs));
    if (link) {
      d.mkdir("w");
      std::filesystem::create_symlink(d.host_path("outside/f"), d.host_path("w/f"));
    } else {
      d.write("w/f", "x");
    }
    auto folder = sys::open_walk_folder(d.win_path("w"));
    ASSERT_TRUE(folder);
    const std::string f = d.win_path("w\\f");
    // The item carries the open folder and the bare name as well as the full path, so the link at
    // "w\f" can be told from the file it points to.
    const sys::ItemIn item{*folder, "f", f};
    const std::string mine = R"({"a":{"Number":2}})";
    // Succeeds in the file round and must be refused in the link round.
    EXPECT_EQ(write_own_text_in(item, mine).has_value(), !link);
    EXPECT_EQ(read_own_text(d.win_path("outside\\f")), theirs);
    if (!link) {
      EXPECT_EQ(sys::read_stream(f, kOwnValuesStream, 1000).value_or(""), mine);
    }
    (void)write_own_text_in(item, std::nullopt);
    // The removal's own result is ignored. What counts is that the outside text outlives it in
    // both rounds.
    EXPECT_EQ(read_own_text(d.win_path("outside\\f")), theirs);
    if (!link) {
      EXPECT_EQ(read_own_text(f), std::nullopt);
    }
  }
}

TEST(OwnValues, DetailsAFileTypeCantHoldGoBesideIt) {
  // The names in not_kept are display names, "Title" for System.Title, so the language has to be
  // fixed.
  i18n::set_language("en");
  TempDir d;
  d.write("notes.txt", "plain text");
  std::string f = d.win_path("notes.txt");
  // A plain text file has no place for either detail. The rating goes to the own-values stream,
  // while the title is dropped and reported, yet the save as a whole succeeds.
  auto saved = save_item_details(f, {{"System.Rating", core::MetaNumber{75}}, {"System.Title", core::MetaText{"T"}}});
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->before, (std::vector<DetailPair>{{"System.Rating", core::MetaEmpty{}}, {"System.Title", core::MetaEmpty{}}}));
  EXPECT_EQ(saved->not_kept, std::vector<std::string>{"Title"});
  // Nothing here means there was no stream before the save, which differs from an empty one.
  EXPECT_EQ(saved->stream_before, std::nullopt);
  EXPECT_EQ(read_own_text(f), R"({"System.Rating":{"Number":75}})");
  const auto* rating = core::meta_field_for_key("System.Rating");
  ASSERT_TRUE(rating);
  // Reading details finds the value in the stream, so a caller needn't know where it was kept.
  EXPECT_EQ(read_item_details(f, {*rating}), std::vector<core::MetaValue>{core::MetaNumber{75}});

  // Each change's before-value is its own.
  auto again = save_item_details(f, {{"System.Rating", core::MetaNumber{99}}, {"System.Comment", core::MetaText{"c"}}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->before, (std::vector<DetailPair>{{"System.Rating", core::MetaNumber{75}},
                                                     {"System.Comment", core::MetaEmpty{}}}));
  // The whole earlier text comes back, not just the values this save touched.
  EXPECT_EQ(again->stream_before, R"({"System.Rating":{"Number":75}})");

  // Clearing the last values removes the stream.
  auto cleared = save_item_details(f, {{"System.Rating", core::MetaEmpty{}}, {"System.Comment", core::MetaEmpty{}}});
  ASSERT_TRUE(cleared);
  EXPECT_EQ(read_own_text(f), std::nullopt);
}

TEST(OwnValues, AStreamThatIsNoJsonReadsAsNothingAndIsReplaced) {
  TempDir d;
  d.write("f.txt", "x");
  std::string f = d.win_path("f.txt");
  // Written straight to the stream, to get a text there that doesn't parse.
  ASSERT_TRUE(sys::write_stream(f, kOwnValuesStream, "not json"));
  EXPECT_TRUE(read_own_values(f).empty());
  auto saved = save_item_details(f, {{"System.Rating", core::MetaNumber{50}}});
  ASSERT_TRUE(saved);
  // The old text is handed back as it was, although none of it could be read as values.
  EXPECT_EQ(saved->stream_before, "not json");
  EXPECT_EQ(read_own_text(f), R"({"System.Rating":{"Number":50}})");
}

}  // namespace
}  // namespace orv::jobs
