// Every place the program puts in its table answers every operation: with a
// value, with a failure of its own, or, for what it doesn't do, with the
// typed not-here error in the user's words; and the questions features ask
// of a place (its abilities) have the answers the features count on.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/location.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "sys/error.h"
#include "vfs/places.h"
#include "window_fixture.h"

namespace orv::app {
namespace {

using K = core::LocationKind;

enum class Answer { Value, NotHere, Failure };

template <class R>
Answer answer_of(const R& result) {
  if (result) return Answer::Value;
  EXPECT_FALSE(result.error().message().empty()) << "a failure says what went wrong";
  return vfs::is_not_here(result.error()) ? Answer::NotHere : Answer::Failure;
}

Answer listing_answer(const vfs::PlaceListing& listing) {
  if (!listing.error) return Answer::Value;
  return listing.error->kind == vfs::ListError::NotHere ? Answer::NotHere : Answer::Failure;
}

class EmptySource final : public vfs::ByteSource {
 public:
  sys::Expected<size_t, std::string> read(std::span<char>) override { return size_t(0); }
};

class DropSink final : public vfs::ByteSink {
 public:
  sys::Expected<void, std::string> write(std::span<const char>) override { return {}; }
  sys::Expected<void, std::string> flush() override { return {}; }
};

struct KeepEvery final : vfs::ListFilter {
  bool keeps(const core::Entry&) override { return true; }
  void leave_out(std::string) override {}
};

// What each operation of the place answers at `here` (an item that isn't there, or a folder).
std::map<std::string, Answer> answers_at(const vfs::Place& place, const core::Location& here,
                                         const core::Location& item) {
  std::map<std::string, Answer> out;
  KeepEvery filter;
  out["list"] = listing_answer(place.list(vfs::ListRequest{here, filter}));
  out["walk"] = listing_answer(place.walk(vfs::ListRequest{here, filter, vfs::ListDepth::FilesOnly, nullptr, 10}));
  out["stat"] = answer_of(place.stat(item));
  DropSink sink;
  out["read_into"] = answer_of(place.read_into(item, 0, sink, {}));
  out["open_read"] = answer_of(place.open_read(item, 0));
  out["stamp"] = answer_of(place.stamp(item));
  out["open_write"] = answer_of(place.open_write(item, vfs::WriteMode{}));  // dropped unnamed: nothing stays
  EmptySource source;
  out["write_from"] = answer_of(place.write_from(item, vfs::WriteMode{}, source, {}));
  out["make_folder"] = answer_of(place.make_folder(item));
  out["rename"] = answer_of(place.rename(item, item));
  out["remove"] = answer_of(place.remove(item, vfs::Removal::File, {}));
  out["take_out"] = answer_of(place.take_out(here, {item.text()}));
  out["watch"] = answer_of(place.watch(here, [] {}, sys::ChangeKinds::All));
  std::atomic<bool> stop{false};
  out["measure"] = answer_of(place.measure(here, stop));
  // The answers that are no failure: each is a value of its own.
  (void)place.one_account(here, item);
  (void)place.folder_sizes(here);
  (void)place.cancel_token();
  (void)place.grouped(here);
  (void)place.title(here);
  (void)place.crumbs(here);
  (void)place.parent(here);
  (void)place.child(here, "x");
  (void)place.address(here);
  (void)place.job_item(item);
  (void)place.empty_panel(here);
  (void)place.failed_panel(here, vfs::ListError{});
  EXPECT_NE(place.words, nullptr);
  return out;
}

class PlaceAnswers : public WindowTest {};

// A table over every kind of place: each operation it lacks answers not-here,
// each it does answers with a value or its own failure, and none crashes.
TEST_F(PlaceAnswers, EveryPlaceAnswersEveryOperation) {
  test::TempDir dir;
  dir.mkdir("folder");
  const std::string zip = "cd '" + dir.host() + "' && python3 -c \"import zipfile; z=zipfile.ZipFile('a.zip','w'); "
                          "z.writestr('in/x.txt', '12345'); z.close()\"";
  ASSERT_EQ(std::system(zip.c_str()), 0);
  const std::string server = "sftp://me@127.0.0.1:" + std::to_string(test::free_port());
  struct Case {
    K kind;
    std::string here, item;
    std::set<std::string> not_here;  // the operations the place doesn't do
  } cases[] = {
      {K::Local, dir.win_path("folder"), dir.win_path("folder\\missing.txt"), {"take_out"}},
      {K::Archive,
       dir.win_path("a.zip\\in"),
       dir.win_path("a.zip\\in\\missing.txt"),
       {"walk", "read_into", "open_read", "stamp", "open_write", "write_from", "make_folder", "rename", "remove",
        "take_out", "watch", "measure"}},
      {K::Server,
       server + "/data",
       server + "/data/missing.txt",
       {"walk", "open_read", "open_write", "take_out", "watch", "measure"}},
      {K::Shell,
       std::string(core::kComputerPath),
       std::string(core::kComputerPath),
       {"walk", "stat", "read_into", "open_read", "stamp", "open_write", "write_from", "make_folder", "rename",
        "remove", "take_out", "watch", "measure"}},
      {K::Collection,
       "coll://No such collection",
       "coll://No such collection",
       {"walk", "stat", "read_into", "open_read", "stamp", "open_write", "write_from", "make_folder", "rename",
        "watch", "measure"}},
  };
  std::set<K> kinds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.here);
    const core::Location here = vfs::location_of(c.here), item = vfs::location_of(c.item);
    ASSERT_EQ(here.kind(), c.kind);
    const vfs::Place& place = vfs::place_of(here);
    EXPECT_EQ(place.kind, c.kind);
    kinds.insert(c.kind);
    for (const auto& [operation, answer] : answers_at(place, here, item)) {
      if (c.not_here.contains(operation))
        EXPECT_EQ(answer, Answer::NotHere) << operation;
      else
        EXPECT_NE(answer, Answer::NotHere) << operation << " is one the place does";
    }
    // What it can't write answers so in the user's words.
    if (c.not_here.contains("make_folder")) {
      auto made = place.make_folder(item);
      ASSERT_FALSE(made);
      EXPECT_EQ(made.error().message(), "This can't be done in this place");
    }
  }
  EXPECT_EQ(kinds.size(), core::kLocationKinds) << "every kind of place is in the table";
}

// What features ask of a place instead of its kind: the places that hold each
// answer. Each is held by the places it is meant for, and the file system's
// folders answer for a share as for a drive but measure a share's sizes only
// when asked.
TEST_F(PlaceAnswers, PlacesHoldTheAnswersFeaturesAsk) {
  using A = vfs::Ability;
  const std::map<A, std::set<K>> held = {
      {A::Nearby, {K::Local, K::Archive, K::Shell, K::Collection}},
      {A::Nested, {K::Local, K::Archive, K::Server}},
      {A::Writable, {K::Local, K::Server}},
      {A::Deletes, {K::Local, K::Server, K::Collection}},
      {A::SystemFiles, {K::Local}},
      {A::Searched, {K::Local}},
      {A::References, {K::Collection}},
  };
  for (const auto& [ability, kinds] : held)
    for (size_t k = 0; k < core::kLocationKinds; ++k)
      EXPECT_EQ(vfs::place_of(K(k)).can(ability), kinds.contains(K(k))) << "ability " << int(ability) << ", kind " << k;
  for (size_t k = 0; k < core::kLocationKinds; ++k)
    EXPECT_EQ(vfs::place_of(K(k)).writable(), vfs::place_of(K(k)).can(A::Writable));

  const vfs::Place& local = vfs::place_of(K::Local);
  EXPECT_EQ(local.folder_sizes(core::Location::parse("C:\\data")), vfs::FolderSizes::Shown);
  EXPECT_EQ(local.folder_sizes(core::Location::parse("\\\\server\\share\\data")), vfs::FolderSizes::OnAsk);
  for (const char* text : {"sftp://me@127.0.0.1/data", "coll://Work", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"}) {
    const core::Location there = core::Location::parse(text);
    EXPECT_EQ(vfs::place_of(there).folder_sizes(there), vfs::FolderSizes::None) << text;
  }
  EXPECT_NE(vfs::place_of(K::Server).cancel_token(), nullptr) << "a server's reads can be ended from outside";
  EXPECT_EQ(vfs::place_of(K::Local).cancel_token(), nullptr);
}

}  // namespace
}  // namespace orv::app
