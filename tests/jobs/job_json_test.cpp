/*
 * Pins the JSON texts that job specs and undo records are kept as, from single values up to what
 * the store hands back. Texts go through from_json and to_json and must come back byte for byte,
 * and other shapes must be refused. The undo log is read by two further routes: undo_member and
 * undo_record take a parsed document member by member, while parse_path_pair and
 * parse_recycled_item take one element. The last tests build the spec text of each request kind
 * and send a spec and an undo entry through a real database file.
 */
#include "jobs/job_json.h"

#include <gtest/gtest.h>

#include "helpers.h"
#include "jobs/runner.h"
#include "jobs/test_hooks.h"
#include "records/codec.h"
#include "store/jobs.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

using records::from_json;
using records::to_json;

// Reads the text as T and writes it again: the same bytes come back.
template <class T>
::testing::AssertionResult round_trips(const std::string& text) {
  // The comparison is on bytes, so a text passed here has to be in the writer's own form: no
  // spaces, members in the written order, optional members left out where the writer leaves them
  // out. A text that reads but is spelled otherwise fails and shows what was written instead.
  auto v = from_json<T>(text);
  if (!v) return ::testing::AssertionFailure() << "doesn't read: " << v.error().message();
  std::string again = to_json(*v);
  if (again != text) return ::testing::AssertionFailure() << "wrote " << again;
  return ::testing::AssertionSuccess();
}

TEST(JobJson, EveryFormRoundTripsByteForByte) {
  // Values.
  EXPECT_TRUE(round_trips<PathPair>(R"(["C:\\a.txt","D:\\b \"x\".txt"])"));
  // The bit masks reach up to 4294967295, the largest unsigned 32-bit value. A date that isn't
  // given is written as null, not left out.
  EXPECT_TRUE(round_trips<AttrChange>(R"({"set":1,"clear":4294967295,"created":null,"modified":null,"recursive":false})"));
  EXPECT_TRUE(round_trips<AttrChange>(R"({"set":0,"clear":0,"created":-5000,"modified":1700000000000,"recursive":true})"));
  // 9223372036854775807 is the largest signed 64-bit value. A reader that went through a double
  // would round it up by one, and the bytes would differ.
  EXPECT_TRUE(round_trips<AttrState>(R"({"path":"C:\\x","attrs":33,"created":0,"modified":9223372036854775807})"));
  for (const char* meta : {R"("Empty")", R"({"Text":"über"})", R"({"List":["a","b"]})", R"({"List":[]})",
                           R"({"Number":4294967295})", R"({"Date":-1})"})
    EXPECT_TRUE(round_trips<core::MetaValue>(meta)) << meta;
  EXPECT_TRUE(round_trips<DetailPair>(R"(["System.Rating",{"Number":75}])"));
  EXPECT_TRUE(round_trips<DetailsBefore>(
      R"({"path":"C:\\p.jpg","before":[["System.Title","Empty"],["System.Keywords",{"List":["x"]}]],"stream":null})"));
  // The stream member is a text that itself holds JSON, so its inner quotes come back escaped; it
  // isn't read as a nested object.
  EXPECT_TRUE(round_trips<DetailsBefore>(R"({"path":"C:\\p.jpg","before":[],"stream":"{\"custom:1\":{\"Text\":\"a\"}}"})"));
  EXPECT_TRUE(round_trips<shell::RecycledItem>(R"({"path":"C:\\gone.txt","deleted_after":1700000000123})"));
  EXPECT_TRUE(round_trips<store::LabelChange>(R"(["C:\\a","lbl-1"])"));
  EXPECT_TRUE(round_trips<store::LabelChange>(R"(["C:\\a",null])"));

  // Specs, by kind.
  EXPECT_TRUE(round_trips<SpecPaths>(R"({"paths":["C:\\a","C:\\b"]})"));
  // The remote member is written when true and left out otherwise: the line above has no such
  // member and must come back without one.
  EXPECT_TRUE(round_trips<SpecPaths>(R"({"paths":["ftp://h/a"],"remote":true})"));
  EXPECT_TRUE(round_trips<SpecRename>(R"({"pairs":[["C:\\a","C:\\b"]]})"));
  // The remote form keeps a number of pairs where SpecRename keeps the pairs themselves, so one
  // member name has two shapes and needs two types.
  EXPECT_TRUE(round_trips<SpecRemoteRename>(R"({"pairs":3,"remote":true})"));
  EXPECT_TRUE(round_trips<SpecAttributes>(
      R"({"paths":["C:\\a"],"change":{"set":2,"clear":1,"created":null,"modified":5,"recursive":true}})"));
  EXPECT_TRUE(round_trips<SpecMetadata>(R"({"paths":["C:\\a"],"changes":[["System.Comment",{"Text":"hi"}]]})"));
  EXPECT_TRUE(round_trips<SpecCreateFolder>(R"({"base":"C:\\w","paths":["a","b\\c"]})"));
  EXPECT_TRUE(round_trips<SpecCreateFolder>(R"({"base":"sftp://h/w","paths":["a"],"remote":true})"));
  EXPECT_TRUE(round_trips<SpecCopy>(R"({"sources":["C:\\a"],"dest":"D:\\"})"));
  // A copy's or move's spec is written straight from its sources, as SpecCopy writes it.
  for (const SpecCopy& c : {SpecCopy{{}, core::Location::parse("D:\\")},
                            SpecCopy{locations_of({"C:\\a", "C:\\\"q\".txt", "C:\\\u00e9\n\x01"}),
                                     core::Location::parse("D:\\x y")}})
    EXPECT_EQ(spec_copy_json(c.sources, c.dest), records::to_json(c));
  // A rename's spec too, from its pairs.
  for (const SpecRename& r :
       {SpecRename{}, SpecRename{location_pairs_of({{"C:\\a", "C:\\b"}})},
        SpecRename{location_pairs_of({{"C:\\\"q\".txt", "C:\\\u00e9\n\x01"}, {"C:\\sub\\x", "C:\\sub\\y"}})}})
    EXPECT_EQ(spec_rename_json(r.pairs), records::to_json(r));
  EXPECT_TRUE(round_trips<SpecSync>(R"({"ops":12})"));
  EXPECT_TRUE(round_trips<SpecExtract>(R"({"archive":"C:\\a.zip","items":["x/y"],"dest":"C:\\out"})"));
  EXPECT_TRUE(round_trips<SpecArchive>(R"({"sources":["C:\\a"],"dest":"C:\\a.7z","format":"SevenZ","password":true})"));
  EXPECT_TRUE(round_trips<SpecLink>(R"({"sources":["C:\\a"],"dest":"C:\\l","kind":"Junction"})"));
  EXPECT_TRUE(round_trips<SpecUndo>(R"({"undo":42})"));

  // Undo items, by action.
  EXPECT_TRUE(round_trips<UndoPairs>(R"({"pairs":[["C:\\a","D:\\a"]]})"));
  EXPECT_TRUE(round_trips<UndoRename>(R"({"pairs":[["C:\\a","C:\\sub\\a"]],"dirs":["C:\\sub"]})"));
  // A rename's record written pair by pair is the record's own text.
  for (const UndoRename& u : {UndoRename{{{"C:\\a", "C:\\b"}}, {}},
                              UndoRename{{{"C:\\a", "C:\\sub\\\"a\"\n"}, {"C:\\\u00e9\x01", "C:\\sub\\\u00e9"}},
                                         {"C:\\sub", "C:\\sub\\x"}}}) {
    // The pairs text grows across the calls, and undo_rename_json puts it into the record with the
    // folders. The first record has one pair and no folders, the second has two of both, so the
    // joining of pairs and an empty folder list are covered.
    std::string pairs;
    for (const auto& [from, to] : u.pairs) append_undo_rename_pair(pairs, from, to);
    EXPECT_EQ(undo_rename_json(pairs, u.dirs), to_json(u));
  }
  // A copy's or move's record, in the forms its job has always written: the
  // members that hold something in this order, then its folder; one that
  // holds nothing names its empty pairs.
  EXPECT_TRUE(round_trips<UndoCopy>(R"({"pairs":[],"dest":"D:\\"})"));
  EXPECT_TRUE(round_trips<UndoCopy>(R"({"copies":[["C:\\a","D:\\a"]],"dest":"D:\\"})"));
  EXPECT_TRUE(round_trips<UndoCopy>(
      R"({"pairs":[["C:\\a","D:\\a"]],"dirs":["D:\\n"],"made":[{"path":"D:\\a","device":1,"inode":2,"size":3,)"
      R"("modified":4,"folder":false}],"copies":[["C:\\b","D:\\b"]],"replaced":["D:\\c"],)"
      R"("aside":[["D:\\d","D:\\d 2"]],"dest":"D:\\"})"));
  EXPECT_TRUE(round_trips<UndoDirs>(R"({"dirs":["C:\\n"]})"));
  EXPECT_TRUE(round_trips<UndoLinks>(R"({"links":["C:\\l"]})"));
  EXPECT_TRUE(round_trips<UndoRecycle>(R"({"recycled":[{"path":"C:\\a","deleted_after":1}]})"));
  // An empty recycled list is written as [] here, while made is left out when there is none. This
  // case and the next differ in that member, and both must come back unchanged.
  EXPECT_TRUE(round_trips<UndoSync>(R"({"pairs":[["C:\\s","D:\\t"]],"recycled":[]})"));
  EXPECT_TRUE(round_trips<UndoSync>(R"({"pairs":[["C:\\s","D:\\t"]],"recycled":[],"made":[{"path":"D:\\t",)"
                                    R"("device":1,"inode":2,"size":3,"modified":4,"folder":false}]})"));
  EXPECT_TRUE(round_trips<UndoPaths>(R"({"paths":["C:\\a.zip"]})"));
  EXPECT_TRUE(round_trips<UndoAttributes>(R"({"before":[{"path":"C:\\a","attrs":1,"created":2,"modified":3}]})"));
  EXPECT_TRUE(round_trips<UndoMetadata>(R"({"files":[{"path":"C:\\a","before":[],"stream":null}]})"));
  EXPECT_TRUE(round_trips<UndoLabel>(R"({"before":[["C:\\a",null],["C:\\b","x"]]})"));
}

TEST(JobJson, StrictReadersRefuseOtherShapes) {
  struct Case {
    const char* what;
    bool reads;
  };
  // These lambdas keep just whether a text read, so the tables below can list accepted and refused
  // texts side by side.
  auto pair = [](const char* t) { return from_json<PathPair>(t).has_value(); };
  auto meta = [](const char* t) { return from_json<core::MetaValue>(t).has_value(); };
  auto state = [](const char* t) { return from_json<AttrState>(t).has_value(); };

  // A pair is an array of exactly two strings: one or three elements are refused, and so is an
  // object with the positions as names.
  for (auto [text, reads] : std::vector<std::pair<const char*, bool>>{
           {R"(["a","b"])", true}, {R"(["a"])", false}, {R"(["a","b","c"])", false}, {R"(["a",5])", false},
           {R"({"0":"a","1":"b"})", false}})
    EXPECT_EQ(pair(text), reads) << text;

  // A value without content is the bare string Empty; the others are an object with one member. So
  // "Text" alone is refused for lacking its value, and an object around Empty for having one.
  // 4294967296 is one more than 32 bits can hold and is refused, not wrapped to 0.
  for (auto [text, reads] : std::vector<std::pair<const char*, bool>>{
           {R"({"Number":3})", true},
           {R"({"Number":3.0})", false},         // a fraction
           {R"({"number":3})", false},           // the name's case differs
           {R"({"Number":4294967296})", false},  // beyond 32 bits
           {R"({"Number":-1})", false},
           {R"({"Text":"a","List":[]})", false},  // one member only
           {R"({"Empty":null})", false},
           {R"("Text")", false},
           {R"({"Date":1.5})", false},
           {R"({"List":["a",1]})", false},
           {R"({})", false}})
    EXPECT_EQ(meta(text), reads) << text;

  // Objects are matched by name, in any order, but each of the four members must be there once.
  // The array form goes by position (path, attrs, created, modified) and must have exactly four
  // elements. 9223372036854775808 is one above the signed 64-bit maximum.
  for (auto [text, reads] : std::vector<std::pair<const char*, bool>>{
           {R"({"path":"p","attrs":1,"created":0,"modified":0})", true},
           {R"({"modified":0,"created":0,"attrs":1,"path":"p","extra":[1,{"x":2}]})", true},  // other members skipped
           {R"({"path":"p","attrs":1,"created":0})", false},                                // one missing
           {R"({"path":"p","attrs":1,"attrs":1,"created":0,"modified":0})", false},         // one twice
           {R"({"path":"p","attrs":4294967296,"created":0,"modified":0})", false},
           {R"({"path":"p","attrs":1,"created":0.5,"modified":0})", false},
           {R"({"path":"p","attrs":1,"created":9223372036854775808,"modified":0})", false},
           {R"(["p",1,0,0])", true},
           {R"(["p",1,0])", false},
           {R"(["p",1,0,0,0])", false}})
    EXPECT_EQ(state(text), reads) << text;

  // The array form reads as the object form.
  EXPECT_EQ(from_json<AttrState>(R"(["C:\\a",1,0,0])").value(),
            from_json<AttrState>(R"({"path":"C:\\a","attrs":1,"created":0,"modified":0})").value());
}

TEST(JobJson, UndoMembersReadAsAWholeOrNotAtAll) {
  // A member that doesn't read gives nothing to do for that member alone:
  // a pair of three texts makes no partial rename.
  auto items = json_value(R"({"pairs":[["C:\\a","C:\\b"],["C:\\c","C:\\d","C:\\e"]],"dirs":["C:\\n"]})");
  // The first pair is well formed, but the second has three texts, so the whole list comes back
  // empty. The folders beside it still read.
  EXPECT_TRUE(undo_member<std::vector<PathPair>>(items, "pairs").empty());
  EXPECT_EQ(undo_member<std::vector<std::string>>(items, "dirs"), std::vector<std::string>{"C:\\n"});
  // A missing member, a document that is an array and a null document all give the same empty
  // list, so a caller needs no check of its own before asking.
  EXPECT_TRUE(undo_member<std::vector<std::string>>(items, "links").empty());
  EXPECT_TRUE(undo_member<std::vector<std::string>>(json_value("[1]"), "dirs").empty());
  EXPECT_TRUE(undo_member<std::vector<std::string>>(nlohmann::json(), "dirs").empty());
  // Whole numbers only, also after the store's parser had them.
  auto metadata = json_value(R"({"files":[{"path":"C:\\a","before":[["System.Rating",{"Number":3.0}]],"stream":null}]})");
  // 3.0 is still a floating-point number after parsing, so the Number is refused, and with it the
  // whole files list.
  EXPECT_TRUE(undo_member<std::vector<DetailsBefore>>(metadata, "files").empty());
  auto states = json_value(R"({"before":[["C:\\a",1,0,0]]})");
  EXPECT_EQ(undo_member<std::vector<AttrState>>(states, "before"), (std::vector<AttrState>{{"C:\\a", 1, 0, 0}}));
}

TEST(JobJson, AStoredRecordReadsThroughItsTableMemberByMember) {
  // As the store keeps it: parts added member by member, another job's
  // "changed", the engine's own members; one member that doesn't read
  // leaves the others.
  auto items = json_value(R"({"pairs":[["C:\\a","D:\\a"]],"dirs":["D:\\n"],"copies":[["C:\\b"]],)"
                          R"("changed":["D:\\a"],"cut":[1],"dest":"D:\\"})");
  const UndoCopy read = undo_record<UndoCopy>(items);
  EXPECT_EQ(read.pairs, (std::vector<PathPair>{{"C:\\a", "D:\\a"}}));
  EXPECT_EQ(read.dirs, std::vector<std::string>{"D:\\n"});
  // A member that doesn't read (a pair of one text here) is left without a value, just like one
  // that isn't there, as made below. Neither turns into an empty list.
  EXPECT_FALSE(read.copies);
  EXPECT_FALSE(read.made);
  EXPECT_EQ(read.changed, std::vector<std::string>{"D:\\a"});
  EXPECT_EQ(read.dest, "D:\\");
  // A document that isn't an object has no members to read and gives a record equal to a default
  // one.
  EXPECT_EQ(undo_record<UndoCopy>(json_value("[1]")), UndoCopy{});

  // A job's parts are its record's members that are there, each reading back as itself.
  const UndoCopy part{.pairs = std::vector<PathPair>{{"C:\\a", "D:\\a"}}, .replaced = std::vector<std::string>{"D:\\r"}};
  // The part sets pairs and replaced and nothing else, so two parts come out; the unset dest adds
  // none. Each holds the member's name and, apart from it, the JSON text of its value.
  const auto parts = record_parts(part);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], (std::pair<std::string, std::string>{"pairs", R"([["C:\\a","D:\\a"]])"}));
  EXPECT_EQ(parts[1], (std::pair<std::string, std::string>{"replaced", R"(["D:\\r"])"}));
  // The parts are put back under their keys as members of one object. Reading that must give the
  // same record again, which ties record_parts and undo_record to the same member names.
  nlohmann::json joined = nlohmann::json::object();
  for (const auto& [key, text] : parts) joined[key] = json_value(text);
  EXPECT_EQ(undo_record<UndoCopy>(joined), part);
}

TEST(JobJson, LenientElementReadersOfTheUndoLog) {
  // The strict reader refuses three texts; this one takes the first two and drops the rest. It
  // still needs two strings at the front, so a single text, a number in second place or a bare
  // string gives nothing.
  EXPECT_EQ(parse_path_pair(json_value(R"(["a","b","c"])")), (PathPair{"a", "b"}));
  EXPECT_FALSE(parse_path_pair(json_value(R"(["a"])")));
  EXPECT_FALSE(parse_path_pair(json_value(R"(["a",5])")));
  EXPECT_FALSE(parse_path_pair(json_value(R"("a")")));
  // A negative time reads, and so does the largest signed 64-bit value; one more than that, a
  // fraction or a missing member gives no item.
  for (auto [text, reads] : std::vector<std::pair<const char*, bool>>{
           {R"({"path":"a","deleted_after":-7})", true},
           {R"({"path":"a","deleted_after":9223372036854775807})", true},
           {R"({"path":"a","deleted_after":9223372036854775808})", false},
           {R"({"path":"a","deleted_after":1.5})", false},
           {R"({"path":"a"})", false},
           {R"({"path":1,"deleted_after":1})", false}})
    EXPECT_EQ(parse_recycled_item(json_value(text)).has_value(), reads) << text;
}

TEST(JobJson, SpecOfEachRequest) {
  // The options are set to show that they don't reach the spec: CopyWithOptions below gives the
  // same text as Move, with no trace of the filter.
  records::CopyOptions opts;
  opts.only = "*.jpg";
  shell::PropertyEdit rating{"System.Rating", core::MetaNumber{75}};
  // No expected text means that the request keeps no spec at all, as for DeleteByName, UndoLast
  // and UndoEntries.
  struct Case {
    JobSpec spec;
    std::optional<std::string> json;
  };
  // Sync keeps a count instead of its entries: one copy and one delete make "ops" 2.
  std::vector<Case> cases = {
      {spec::Copy{locs({"C:\\a", "C:\\b"}), loc("D:\\x")}, R"({"sources":["C:\\a","C:\\b"],"dest":"D:\\x"})"},
      {spec::Move{locs({"C:\\a"}), loc("D:\\x")}, R"({"sources":["C:\\a"],"dest":"D:\\x"})"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("D:\\x"), opts, true}, R"({"sources":["C:\\a"],"dest":"D:\\x"})"},
      {spec::Recycle{locs({"C:\\a"})}, R"({"paths":["C:\\a"]})"},
      {spec::DeleteByName{locs({"C:\\w"}), "*.tmp"}, std::nullopt},
      {spec::Wipe{locs({"C:\\a"})}, R"({"paths":["C:\\a"]})"},
      {spec::Delete{locs({"C:\\a"})}, R"({"paths":["C:\\a"]})"},
      {spec::UndoLast{}, std::nullopt},
      {spec::UndoEntries{{1, 2}}, std::nullopt},
      {spec::Rename{loc_pairs({{"C:\\a", "C:\\b"}})}, R"({"pairs":[["C:\\a","C:\\b"]]})"},
      {spec::NewFolders{loc("C:\\w"), {"a", "b\\c"}}, R"({"base":"C:\\w","paths":["a","b\\c"]})"},
      {spec::Attributes{{1, 2, std::nullopt, std::nullopt, true}, locs({"C:\\a"})},
       R"({"paths":["C:\\a"],"change":{"set":1,"clear":2,"created":null,"modified":null,"recursive":true}})"},
      {spec::Extract{loc("C:\\a.zip"), {"x"}, loc("C:\\o")}, R"({"archive":"C:\\a.zip","items":["x"],"dest":"C:\\o"})"},
      // The password itself is never kept.
      {spec::Archive{locs({"C:\\a"}), loc("C:\\a.zip"), "secret", 3, vfs::ArchiveKind::Zip},
       R"({"sources":["C:\\a"],"dest":"C:\\a.zip","format":"Zip","password":true})"},
      {spec::Sync{{CopyEntry{loc("C:\\s"), loc("D:\\t")}, DeleteEntry{loc("D:\\u")}}, true}, R"({"ops":2})"},
      {spec::ConvertPictures{locs({"C:\\p.png"}), loc("C:\\o"), {}}, R"({"sources":["C:\\p.png"],"dest":"C:\\o"})"},
      {spec::Details{locs({"C:\\a"}), {rating}}, R"({"paths":["C:\\a"],"changes":[["System.Rating",{"Number":75}]]})"},
      {spec::Link{locs({"C:\\a"}), loc("C:\\l"), vfs::LinkKind::Hard}, R"({"sources":["C:\\a"],"dest":"C:\\l","kind":"Hard"})"},
  };
  // The count is tied to the variant, so a new request kind fails here until a case is added. Keep
  // one case per kind, since just the numbers are compared.
  ASSERT_EQ(cases.size(), std::variant_size_v<JobSpec>);
  for (const auto& c : cases) EXPECT_EQ(job_spec_json(c.spec), c.json) << c.spec.index();
}

// Through the store: what is kept is the same value, in a form that stores
// again to the same bytes.
TEST(JobJson, StoredSpecsAndUndoItemsKeepTheirForm) {
  test::StoreFile db;
  // The context is filled by hand, without an engine. The id has to be set before insert_row and
  // push_undo, as the rows are looked up by it afterwards.
  JobContext ctx;
  ctx.store = db.store;
  ctx.id = "job-1";
  ctx.queue_key = "other";
  ctx.control = std::make_shared<JobControl>();
  std::string spec = R"({"paths":["C:\\a"],"change":{"set":1,"clear":2,"created":null,"modified":7,"recursive":false}})";
  ctx.insert_row(JobKind::Attributes, spec);
  // The store may keep the spec in a spelling of its own, so the first check is on the value read
  // back, not on the text sent in.
  std::string stored = test::scalar(db.store, "SELECT settings FROM job_settings WHERE job_id = 'job-1'");
  auto read = from_json<SpecAttributes>(stored);
  ASSERT_TRUE(read) << stored;
  EXPECT_EQ(*read, from_json<SpecAttributes>(spec).value());
  ctx.id = "job-2";
  // Writing the value that was read makes a second row, whose stored text must equal the first:
  // another trip through the store changes nothing more.
  ctx.insert_row(JobKind::Attributes, to_json(*read));
  EXPECT_EQ(test::scalar(db.store, "SELECT settings FROM job_settings WHERE job_id = 'job-2'"), stored);
  EXPECT_EQ(test::scalar(db.store, "SELECT kind FROM jobs WHERE id = 'job-2'"), "attributes");

  std::string items = R"({"before":[{"path":"C:\\ü","attrs":33,"created":1,"modified":2}]})";
  // The context's id is job-2 by now, so the undo entry belongs to the second job.
  ctx.push_undo(UndoAction::Attributes, items);
  auto entry = store::store_last_done_undo(db.store).value().value();
  EXPECT_EQ(entry.action, "attributes");
  EXPECT_EQ(entry.job_id, "job-2");
  // The entry's items are already parsed, so undo_member reads them directly. The ü checks that
  // text beyond ASCII survives the trip.
  auto states = undo_member<std::vector<AttrState>>(entry.items, "before");
  EXPECT_EQ(states, (std::vector<AttrState>{{"C:\\ü", 33, 1, 2}}));
}

}  // namespace
}  // namespace orv::jobs
