// The Find tool's search over real folders, against GNU find.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "core/path.h"
#include "core/properties.h"
#include "core/rules.h"
#include "helpers.h"
#include "sys/clock.h"
#include "sys/paths.h"
#include "tools/find.h"
#include "tools/scans.h"

namespace orv::tools {
namespace {

using test::command_lines;
using test::shell_quote;

// Every batch of one search, the last one included.
struct Batches {
  // Kept in order of arrival, so all.back() is the closing batch with the final counts.
  std::vector<FindBatch> all;
  // Merging into a set hides a path that was reported twice; found_count below adds up the raw
  // numbers, and comparing the two shows whether there was one.
  std::set<std::string> found() const {
    std::set<std::string> out;
    for (const auto& b : all) out.insert(b.found.begin(), b.found.end());
    return out;
  }
  size_t found_count() const {
    size_t n = 0;
    for (const auto& b : all) n += b.found.size();
    return n;
  }
};

// Takes the request by value, so a test can run the same one again with another rule. The batches
// are read as soon as this returns, which relies on find_worker having sent them all by then.
Batches run(FindRequest r) {
  Batches b;
  find_worker(std::move(r), [&](FindBatch batch) { b.all.push_back(std::move(batch)); });
  return b;
}

// Fields and skip pattern must be valid here, since both results are dereferenced at once; a test
// of a bad rule calls compile_rule_now itself. Window 7 and run 3 are marks that must come back in
// the batches.
FindRequest request(const std::vector<std::string>& folders, const FindFields& fields, std::string_view skip = "") {
  FindRequest r;
  r.folders = folders;
  r.rule = *compile_rule_now(find_rule_from_fields(fields, test::kBaseMs));
  r.skip = *core::parse_skip_pattern(skip);
  r.window = 7;
  r.run = 3;
  return r;
}

// The Windows paths of GNU find's answer.
std::set<std::string> gnu_find(const std::string& args) {
  // The arguments go through a shell, so callers quote each path. The answers are turned into
  // Windows paths because that is the form the worker reports.
  std::set<std::string> out;
  for (const auto& line : command_lines("find " + args)) out.insert(*sys::to_windows(line));
  return out;
}

TEST(FindRule, OneClausePerCriterionThatIsSet) {
  auto rule_of = [](FindFields f) { return find_rule_from_fields(f, test::kBaseMs); };
  // A criterion left empty adds no clause, and a name of nothing but spaces counts as empty.
  EXPECT_TRUE(rule_of({}).clauses.empty());
  EXPECT_TRUE(rule_of({.name = "   "}).clauses.empty());
  struct Case {
    FindFields fields;
    core::ClauseField field;
    core::ClauseOp op;
    std::string value;
  };
  // Each case sets one criterion, so one clause must come out. Choices become values: date 2 turns
  // into 7 days and date 5 into 365, while a range is joined as "from - to".
  const std::vector<Case> cases = {
      {{.name = "*.png"}, core::ClauseField::Name, core::ClauseOp::Matches, "*.png"},
      {{.name = "report"}, core::ClauseField::Name, core::ClauseOp::Contains, "report"},
      // Mode 1 is a regular expression and mode 2 words, never the other way round.
      {{.name = "^IMG_\\d+", .name_mode = 1}, core::ClauseField::Name, core::ClauseOp::Regex, "^IMG_\\d+"},
      {{.name = "invoice -draft", .name_mode = 2}, core::ClauseField::Name, core::ClauseOp::Words, "invoice -draft"},
      {{.text = "hello"}, core::ClauseField::Text, core::ClauseOp::Contains, "hello"},
      {{.text = "h.llo", .text_mode = 1}, core::ClauseField::Text, core::ClauseOp::Regex, "h.llo"},
      {{.kind = 2}, core::ClauseField::Kind, core::ClauseOp::Folders, ""},
      {{.kind = 3, .groups = {"pdf; docx"}}, core::ClauseField::Extension, core::ClauseOp::Is, "pdf; docx"},
      {{.date = 2}, core::ClauseField::Modified, core::ClauseOp::WithinDays, "7"},
      {{.date = 5, .date_field = 1}, core::ClauseField::Created, core::ClauseOp::OlderThanDays, "365"},
      {{.date = 6, .date_from = "2026-01-01", .date_to = "2026-03-31"}, core::ClauseField::Modified,
       core::ClauseOp::Between, "2026-01-01 - 2026-03-31"},
      {{.size_op = 1, .size = "10 MB"}, core::ClauseField::Size, core::ClauseOp::Bigger, "10 MB"},
      {{.size_op = 4, .size = "1 KB", .size_to = "2 KB"}, core::ClauseField::Size, core::ClauseOp::Between,
       "1 KB - 2 KB"},
  };
  for (const auto& c : cases) {
    auto rule = rule_of(c.fields);
    ASSERT_EQ(rule.clauses.size(), 1u) << c.value;
    EXPECT_EQ(rule.clauses[0].field, c.field) << c.value;
    EXPECT_EQ(rule.clauses[0].op, c.op) << c.value;
    EXPECT_EQ(rule.clauses[0].value, c.value);
  }
  // size_op 5 is the range of size_op 4 turned round: the same kind of clause with not_ set.
  EXPECT_TRUE(rule_of({.size_op = 5, .size = "1 KB", .size_to = "2 KB"}).clauses[0].not_);
  // A size test without its value compiles to the user's message.
  EXPECT_FALSE(compile_rule_now(rule_of({.size_op = 1})));
}

TEST(FindRule, SeveralNamesMatchAnyOfThem) {
  auto rule = *compile_rule_now(find_rule_from_fields({.name = "*.jpg; *.JPEG; report (1)"}, test::kBaseMs));
  auto matches = [&](std::string_view name) {
    core::RuleItem item;
    item.name = name;
    // The last argument supplies a file's text on demand. A rule on names has no use for it, so it
    // returns nothing.
    return core::rule_matches(rule, item, [] { return std::optional<std::string>(); });
  };
  // Each piece of a list is a whole name: "report (1)" is that name alone.
  for (auto yes : {"a.jpg", "B.JPG", "x.jpeg", "report (1)", "REPORT (1)"}) EXPECT_TRUE(matches(yes)) << yes;
  // The brackets stand for themselves, so "report 1" fails, and the match is tied to both ends, so
  // "my report (1).txt" fails too.
  for (auto no : {"a.jpgx", "jpg", "report 1", "report (1", "my report (1).txt"}) EXPECT_FALSE(matches(no)) << no;
}

TEST(FindRule, NamesBecomeOneTestAndTheClausesComeInTheirOrder) {
  using core::ClauseField, core::ClauseOp;
  struct Case {
    std::string name;
    ClauseOp op;
    std::string value;
  };
  // A wildcard together with a ";" makes a list, which becomes one regular expression. For "a*.c ;
  // b?.h" the pieces are trimmed, "*" turns into ".*", "?" into ".", the dots are escaped, and
  // each piece gets its own ^ and $ before "|" joins them. Blank pieces disappear.
  const std::vector<Case> cases = {
      // Without a wildcard the name is looked for as typed, semicolons included.
      {"report;2024", ClauseOp::Contains, "report;2024"},
      {"  a;b;  ", ClauseOp::Contains, "a;b;"},
      {"*.txt", ClauseOp::Matches, "*.txt"},
      // A trailing ";" leaves one piece, still a list.
      {"*.txt;", ClauseOp::Regex, "^.*\\.txt$"},
      {"a*.c ; b?.h", ClauseOp::Regex, "^a.*\\.c$|^b.\\.h$"},
      {"f(1)+[x].*; *.y", ClauseOp::Regex, "^f\\(1\\)\\+\\[x\\]\\..*$|^.*\\.y$"},
      {"*.jpg; ; *.png", ClauseOp::Regex, "^.*\\.jpg$|^.*\\.png$"},
  };
  // whole_words is set for every name to show that it changes neither the operator nor the value.
  for (const auto& c : cases) {
    auto rule = find_rule_from_fields({.name = c.name, .whole_words = true}, test::kBaseMs);
    ASSERT_EQ(rule.clauses.size(), 1u) << c.name;
    EXPECT_EQ(rule.clauses[0].field, ClauseField::Name) << c.name;
    EXPECT_EQ(rule.clauses[0].op, c.op) << c.name;
    EXPECT_EQ(rule.clauses[0].value, c.value) << c.name;
    EXPECT_FALSE(rule.any);
    // Compiling proves that the escaping leaves a valid expression, which matters most for the
    // name full of brackets and a plus sign.
    EXPECT_TRUE(compile_rule_now(rule)) << c.name;
  }

  // Every criterion at once: name, kind, date, size, then text; only the
  // name and text clauses carry the flags, and "Ignore accents" goes through unchanged.
  auto rule = find_rule_from_fields({.name = "*.jpg; *.png",
                                     .text = " cafe ",
                                     .case_ = true,
                                     .accents = true,
                                     .whole_words = true,
                                     .kind = 4,
                                     .groups = {"doc; pdf", "jpg; png; gif"},
                                     .date = 2,
                                     .size_op = 1,
                                     .size = "1 KB"},
                                    test::kBaseMs);
  ASSERT_EQ(rule.clauses.size(), 5u);
  const std::vector<ClauseField> order = {ClauseField::Name, ClauseField::Extension, ClauseField::Modified,
                                          ClauseField::Size, ClauseField::Text};
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(rule.clauses[i].field, order[i]) << i;
  // Kinds from 3 on pick a group by kind - 3, so kind 4 takes groups[1], the second one.
  EXPECT_EQ(rule.clauses[1].value, "jpg; png; gif");
  // The spaces around the text are trimmed, as they are around a name.
  EXPECT_EQ(rule.clauses[4].value, "cafe");
  for (size_t i : {size_t(0), size_t(4)}) {
    EXPECT_TRUE(rule.clauses[i].case_);
    EXPECT_TRUE(rule.clauses[i].accents);
  }
  EXPECT_FALSE(rule.clauses[0].whole_words);  // a list of whole names has no words
  EXPECT_TRUE(rule.clauses[4].whole_words);
  for (size_t i : {size_t(1), size_t(2), size_t(3)}) EXPECT_FALSE(rule.clauses[i].case_ || rule.clauses[i].accents);

  // A kind past the groups adds nothing.
  EXPECT_TRUE(find_rule_from_fields({.kind = 5, .groups = {"pdf"}}, test::kBaseMs).clauses.empty());
  // Kind 3 would be the first group, but with no groups there is none to take, so the kind is
  // ignored.
  EXPECT_TRUE(find_rule_from_fields({.kind = 3}, test::kBaseMs).clauses.empty());
}

class FindTree : public ::testing::Test {
 protected:
  void SetUp() override {
    t.write("a.png", "1");
    t.write("B.PNG", "2");
    t.write("notes.txt", "hello world");
    t.write("sub/c.png", "3");
    t.write("sub/deeper/d.png", "4");
    t.write("sub/deeper/e.jpg", "5");
    t.write("node_modules/f.png", "6");
    t.write("out/g.png", "7");
    t.write("other/h.png", "8");
    t.write("dotted.png.d/i.png", "9");
    // A link to a folder is looked at but never entered.
    ASSERT_EQ(::symlink(t.host("sub").c_str(), t.host("link.png").c_str()), 0);
  }
  test::Tree t;
};

TEST_F(FindTree, TheWalkFindsWhatGnuFindFinds) {
  auto b = run(request({t.win()}, {.name = "*.png"}));
  // -mindepth 1 leaves out the root, which the worker doesn't report either, and -iname ignores
  // case as the worker does. GNU find doesn't follow links by default, so both sides list link.png
  // without entering it.
  EXPECT_EQ(b.found(), gnu_find(shell_quote(t.host()) + " -mindepth 1 -iname '*.png'"));
  EXPECT_EQ(b.found_count(), b.found().size());  // nothing twice
  const FindBatch& last = b.all.back();
  EXPECT_TRUE(last.done);
  EXPECT_EQ(last.found_count, 9u);  // the link named link.png included
  EXPECT_EQ(last.folders_looked, 7u);  // the root and six folders, not the link
  EXPECT_EQ(last.run, 3u);
  EXPECT_EQ(last.window, 7u);
  EXPECT_EQ(find_status_text(last, false), "Found 9 items in 7 folders");
}

TEST_F(FindTree, SkippedNamesAndLeftOutFoldersAreNeitherReportedNorEntered) {
  auto r = request({t.win()}, {.name = "*.png"}, "node_modules; *.d");
  // "OTHER" is written in capitals on purpose: the folder is called other, so this holds only if
  // path_key makes the two spellings equal.
  r.exclude_keys = {core::path_key(t.win("out")), core::path_key(t.win("OTHER"))};
  auto b = run(std::move(r));
  // -prune stops find from entering the matching folders, and -print applies only to the other
  // side of the -o, so the pruned folders themselves aren't listed.
  EXPECT_EQ(b.found(), gnu_find(shell_quote(t.host()) + " -mindepth 1 \\( -name node_modules -o -name '*.d' -o -path " +
                                shell_quote(t.host("out")) + " -o -path " + shell_quote(t.host("other")) +
                                " \\) -prune -o -iname '*.png' -print"));
  EXPECT_FALSE(b.found().contains(t.win("out\\g.png")));
}

TEST_F(FindTree, WithoutSubfoldersOnlyTheFoldersOwnItems) {
  auto r = request({t.win()}, {.name = "*.png"});
  r.subfolders = false;
  auto b = run(std::move(r));
  // -maxdepth 1 is find's counterpart. The link lies in the root and is still found.
  EXPECT_EQ(b.found(), gnu_find(shell_quote(t.host()) + " -mindepth 1 -maxdepth 1 -iname '*.png'"));
  EXPECT_EQ(b.all.back().folders_looked, 1u);
}

TEST_F(FindTree, FactsAndTextInsideFiles) {
  // A size test reads each item's facts; a text test its contents.
  auto big = run(request({t.win()}, {.size_op = 1, .size = "5"}));
  EXPECT_EQ(big.found(), std::set<std::string>{t.win("notes.txt")});
  // The file says "world" in small letters; text is compared without regard to case unless case_
  // is set.
  auto words = run(request({t.win()}, {.text = "WORLD"}));
  EXPECT_EQ(words.found(), std::set<std::string>{t.win("notes.txt")});
  // The folder being searched isn't an item of its own search, so sub is missing from the answer.
  auto folders = run(request({t.win("sub")}, {.kind = 2}));
  EXPECT_EQ(folders.found(), std::set<std::string>{t.win("sub\\deeper")});
}

TEST_F(FindTree, InsideArchivesTheInnerPathIsReported) {
  t.write("pack/inner/z.png", "z");
  // The cd makes the stored paths start at inner, and -a picks the zip format from the file's
  // ending. The archive lands beside pack, not in it, so it doesn't add a third match.
  ASSERT_EQ(std::system(("cd " + shell_quote(t.host("pack")) + " && bsdtar -a -cf ../pack.zip inner").c_str()), 0);
  auto r = request({t.win()}, {.name = "z.png"});
  r.archives = true;
  auto b = run(std::move(r));
  EXPECT_EQ(b.found(), (std::set<std::string>{t.win("pack\\inner\\z.png"), t.win("pack.zip\\inner\\z.png")}));
}

TEST_F(FindTree, UnreadableFoldersAreCountedAndTheSearchGoesOn) {
  auto b = run(request({t.win(), t.win("missing")}, {.name = "a.png"}));
  EXPECT_EQ(b.found(), std::set<std::string>{t.win("a.png")});
  // The missing folder is counted here and not among the folders looked in, which stay at the
  // tree's 7.
  EXPECT_EQ(b.all.back().unreadable_folders, 1u);
  EXPECT_EQ(find_status_text(b.all.back(), false), "Found 1 item in 7 folders \u00b7 1 folder couldn't be opened");
}

TEST_F(FindTree, TheIndexIsMissingHereSoItsFoldersAreSearchedDirectly) {
  auto r = request({t.win("sub"), t.win("other")}, {.name = "*.png"});
  r.use_index = true;
  auto b = run(std::move(r));
  EXPECT_EQ(b.found().size(), 3u);
  // Counts the folders that were asked for, sub and other. The folders looked in are 3, since
  // sub\deeper is entered on the way.
  EXPECT_EQ(b.all.back().direct_folders, 2u);
  EXPECT_EQ(find_status_text(b.all.back(), false),
            "Found 3 items in 3 folders \u00b7 some folders aren't in the system's search index, so searched directly");
}

TEST_F(FindTree, AStoppedSearchSendsItsLastBatch) {
  auto r = request({t.win()}, {.name = "*.png"});
  // Set before the start, so not one folder is read, yet the closing batch must still arrive: it
  // is what tells the receiver that the search is over.
  r.stop->store(true);
  auto b = run(std::move(r));
  ASSERT_EQ(b.all.size(), 1u);
  EXPECT_TRUE(b.all[0].done);
  EXPECT_EQ(find_status_text(b.all[0], true), "Nothing found");
}

TEST_F(FindTree, LookingInTheResultsReadsEachPathAgain) {
  auto r = request({}, {.name = "*.png"});
  // No folder is given; the worker goes through previous_results instead and walks nothing, hence
  // the 0 below.
  r.in_results = true;
  r.previous_results = {t.win("a.png"), t.win("notes.txt"), t.win("sub\\c.png"), t.win("gone.png")};
  auto b = run(std::move(r));
  // A path deleted since fails the filter; a name that doesn't match too.
  EXPECT_EQ(b.found(), (std::set<std::string>{t.win("a.png"), t.win("sub\\c.png")}));
  EXPECT_EQ(b.all.back().folders_looked, 0u);
}

// The index of an own property's row.
uint8_t own_property(std::string_view key) {
  // Looks the row up by key, so that the tests don't depend on the order of the table. An unknown
  // key fails the test, and the 0 returned then is there only because the function needs a value.
  for (size_t i = 0; i < core::PROPERTIES.size(); ++i)
    if (core::PROPERTIES[i].key == key) return uint8_t(i);
  ADD_FAILURE() << key;
  return 0;
}

core::CompiledRule property_rule(std::string_view key, core::ClauseOp op, std::string_view value) {
  core::Rule rule;
  rule.clauses.push_back(core::new_clause(core::ClauseField::property(own_property(key)), op, value));
  return *compile_rule_now(rule);
}

// Criteria on the program's own details read the values the columns show.
TEST_F(FindTree, OwnDetailsAreComputedForEachItem) {
  // sha256sum prints the digest as 64 hex digits followed by the file's name, so the first 64
  // characters are the digest.
  const std::string digest = command_lines("sha256sum " + shell_quote(t.host("notes.txt"))).at(0).substr(0, 64);
  auto r = request({t.win()}, {});
  r.rule = property_rule("orvek:sha256", core::ClauseOp::Is, digest);
  EXPECT_EQ(run(r).found(), std::set<std::string>{t.win("notes.txt")});
  // Folders holding more than one file directly: the files of sub\deeper,
  // never the folder link nor the tree's root.
  r.rule = property_rule("orvek:files", core::ClauseOp::More, "1");
  // deeper holds d.png and e.jpg, and 2 > 1. sub holds one file directly, c.png, and what lies in
  // its subfolder doesn't count.
  EXPECT_EQ(run(r).found(), std::set<std::string>{t.win("sub\\deeper")});
  // A name of five characters or fewer (B.PNG, a.png, c.png...) by its count.
  r.rule = property_rule("orvek:name-length", core::ClauseOp::Less, "6");
  EXPECT_EQ(run(r).found(), gnu_find(shell_quote(t.host()) + " -mindepth 1 -regextype posix-extended -regex '.*/[^/]{1,5}'"));
  // A test on the same file's own stem reads text, not a number.
  r.rule = property_rule("orvek:stem", core::ClauseOp::Is, "notes");
  EXPECT_EQ(run(r).found(), std::set<std::string>{t.win("notes.txt")});
}

// The panel's criteria over a tree with times set, against GNU find.
TEST(FindCriteria, ListsKindsDatesAndLiteralNamesFindWhatGnuFindFinds) {
  test::Tree t;
  // The real clock rather than kBaseMs, because find's -mtime counts back from the present.
  const int64_t day = 86'400'000, now = sys::now_ms();
  // Two days old is well within the 7 that date 2 stands for, and the 20 days of the next group
  // are well outside, so neither comes near the limit while the test runs.
  for (auto name : {"new.jpg", "new.PNG", "x/new2.png", "x/y/new.gif", "report;2024.txt", "report.txt", "Café.txt"})
    t.write(name, "1", now - 2 * day);
  for (auto name : {"old.jpg", "x/old.png"}) t.write(name, "1", now - 20 * day);
  ASSERT_EQ(::mkdir(t.host("recent.jpg").c_str(), 0755), 0);  // a folder, left out by "Files only"

  auto b = run(request({t.win()}, {.name = "*.jpg; *.png", .kind = 1, .date = 2}));
  EXPECT_EQ(b.found(),
            gnu_find(shell_quote(t.host()) + " -mindepth 1 -type f \\( -iname '*.jpg' -o -iname '*.png' \\) -mtime -7"));
  // new.jpg, new.PNG and x/new2.png. The number makes sure that the two answers don't agree merely
  // by both being empty.
  EXPECT_EQ(b.found().size(), 3u);

  // Without a wildcard the ";" is part of the name. Taken as a list, it would have found
  // report.txt too.
  EXPECT_EQ(run(request({t.win()}, {.name = "report;2024"})).found(), std::set<std::string>{t.win("report;2024.txt")});
  // "Ignore accents" ticked finds the accented name; without it, not.
  EXPECT_EQ(run(request({t.win()}, {.name = "cafe", .accents = true})).found(), std::set<std::string>{t.win("Café.txt")});
  EXPECT_TRUE(run(request({t.win()}, {.name = "cafe"})).found().empty());
}

TEST(FindStatus, TheLineOfEachState) {
  FindBatch b;
  // Four digits, so that the separator in 1,234 shows. Until done is set, the line speaks of
  // folders looked in instead of items found.
  b.folders_looked = 1234;
  b.found_count = 5678;
  EXPECT_EQ(find_status_text(b, false), "Looked in 1,234 folders \u00b7 5,678 found");
  b.done = true;
  EXPECT_EQ(find_status_text(b, false), "Found 5,678 items in 1,234 folders");
  b.found_count = 3;
  b.with_everything = true;
  b.direct_folders = 1;
  // The notes follow in a fixed order, the index first and the file-name index last. A single
  // direct folder is given as a number, while two are called "some folders" in the test above.
  EXPECT_EQ(find_status_text(b, true),
            "Stopped: found 3 items in 1,234 folders \u00b7 1 folder isn't in the system's search index, so searched "
            "directly \u00b7 with the file-name index");
  FindBatch none;
  none.done = true;
  none.folders_looked = 1;
  // With nothing found the folders are still counted, in the singular for one. The search stopped
  // before its start, tested above, leaves that part out.
  EXPECT_EQ(find_status_text(none, false), "Nothing found in 1 folder");
}

}  // namespace
}  // namespace orv::tools
