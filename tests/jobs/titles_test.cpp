// Job titles, count texts and the undo log's names (in English and in a
// language whose catalog reorders nothing, to see translation happen).
#include <gtest/gtest.h>

#include "i18n/translate.h"
#include "jobs/events.h"
#include "jobs/job_json.h"
#include "jobs/stored_texts.h"
#include "jobs/undo.h"
#include "store/jobs.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

struct English {
  English() { i18n::set_language("en"); }
};

TEST(JobTitles, EveryKind) {
  English en;
  records::CopyOptions skip_jpg;
  skip_jpg.update = records::CopyUpdate::Skip;
  skip_jpg.only = " *.jpg ";
  records::CopyOptions newer;
  newer.update = records::CopyUpdate::Newer;
  records::CopyOptions existing_newer;
  existing_newer.update = records::CopyUpdate::ExistingNewer;
  struct Case {
    JobSpec spec;
    const char* title;
  };
  std::vector<Case> cases = {
      {spec::Copy{locs({"C:\\a.txt"}), loc("D:\\Backup")}, "Copying 1 item to Backup"},
      // A drive's root by the host path it is, never its letter.
      {spec::Copy{{}, loc("C:\\")}, "Copying 0 items to /"},
      {spec::Move{locs({"C:\\tmp\\a"}), loc("C:")}, "Moving 1 item to /"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("C:\\"), newer, false}, "Copying 1 item to /, newer ones"},
      {spec::Move{locs({"C:\\a", "C:\\b"}), loc("D:\\x")}, "Moving 2 items to x"},
      {spec::CopyWithOptions{locs({"C:\\a", "C:\\b"}), loc("D:\\Pics"), skip_jpg, true},
       "Moving 2 items to Pics, leaving what's there, only *.jpg"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("D:\\x"), newer, false}, "Copying 1 item to x, newer ones"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("D:\\x"), existing_newer, false}, "Copying 1 item to x, updating what's there"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("D:\\x"), {}, false}, "Copying 1 item to x"},
      {spec::Recycle{}, "Deleting 0 items"},
      {spec::DeleteByName{locs({"C:\\w"}), "  *.tmp; *.bak "}, "Deleting files named *.tmp; *.bak"},
      {spec::Wipe{locs({"C:\\a"})}, "Wiping 1 item"},
      {spec::Delete{locs({"C:\\a", "C:\\b", "C:\\c"})}, "Permanently deleting 3 items"},
      {spec::UndoLast{}, "Undoing"},
      {spec::UndoEntries{{7}}, "Undoing 1 action"},
      {spec::UndoEntries{{1, 2, 3}}, "Undoing 3 actions"},
      {spec::Rename{loc_pairs({{"C:\\w\\old.txt", "C:\\w\\new.txt"}})}, "Renaming old.txt"},
      {spec::Rename{}, "Renaming 0 items"},
      {spec::NewFolders{loc("C:\\w"), {"a\\b"}}, "Making a\\b"},
      {spec::NewFolders{loc("C:\\w"), {"a", "b", "c"}}, "Making 3 folders"},
      {spec::Attributes{{}, locs({"C:\\a", "C:\\b"})}, "Changing attributes of 2 items"},
      {spec::Extract{loc("C:\\in\\set.zip"), {}, loc("C:\\out")}, "Extracting set.zip"},
      {spec::Archive{locs({"C:\\a"}), loc("C:\\w\\new.7z"), std::nullopt, 2, vfs::ArchiveKind::SevenZ}, "Making new.7z"},
      {spec::Sync{{CopyEntry{loc("a"), loc("b")}}, false}, "Synchronizing 1 item"},
      {spec::ConvertPictures{locs({"C:\\p\\one.png"}), loc("C:\\o"), {}}, "Converting one.png"},
      {spec::ConvertPictures{locs({"C:\\a", "C:\\b"}), loc("C:\\o"), {}}, "Converting 2 pictures"},
      {spec::Details{locs({"C:\\p\\one.jpg"}), {}}, "Saving the details of one.jpg"},
      {spec::Details{locs({"C:\\a", "C:\\b"}), {}}, "Saving the details of 2 items"},
      {spec::Link{locs({"C:\\t\\target"}), loc("C:\\l"), vfs::LinkKind::Junction}, "Making a junction to target"},
      {spec::Link{locs({"C:\\t\\target"}), loc("C:\\l"), vfs::LinkKind::Symbolic}, "Making a symbolic link to target"},
      {spec::Link{locs({"C:\\t\\target"}), loc("C:\\l"), vfs::LinkKind::Hard}, "Making a hard link to target"},
      {spec::Link{locs({"C:\\a", "C:\\b", "C:\\c", "C:\\d"}), loc("C:\\l"), vfs::LinkKind::Hard}, "Making 4 hard links"},
  };
  for (const auto& c : cases) EXPECT_EQ(job_title(c.spec), c.title) << c.spec.index();
}

TEST(JobTitles, AServersPasswordNeverShows) {
  English en;
  struct Case {
    JobSpec spec;
    const char* title;
  };
  std::vector<Case> cases = {
      {spec::Copy{locs({"C:\\a"}), loc("ftp://me:secret@host")}, "Copying 1 item to me@host"},
      {spec::Move{locs({"C:\\a"}), loc("SFTP://me:secret@host:2222/")}, "Moving 1 item to me@host:2222"},
      {spec::CopyWithOptions{locs({"C:\\a"}), loc("ftps://me:se@cret@host"), {}, false}, "Copying 1 item to me@host"},
      {spec::Copy{locs({"C:\\a"}), loc("ftp://me:secret@host/dir")}, "Copying 1 item to dir"},
      {spec::Rename{loc_pairs({{"ftpes://me:secret@host", "ftpes://me:secret@host/x"}})}, "Renaming me@host"},
      {spec::Extract{loc("sftp://:secret@host"), {}, loc("C:\\out")}, "Extracting @host"},
  };
  for (const auto& c : cases) EXPECT_EQ(job_title(c.spec), c.title) << c.title;
}

TEST(JobTitles, CountTexts) {
  English en;
  EXPECT_EQ(items_text(0), "0 items");
  EXPECT_EQ(items_text(1), "1 item");
  EXPECT_EQ(items_text(1000), "1,000 items");  // in digit groups, as every count the user reads
  EXPECT_EQ(items_text(20000), "20,000 items");
  EXPECT_EQ(links_text(vfs::LinkKind::Symbolic, 1), "1 symbolic link");
  EXPECT_EQ(links_text(vfs::LinkKind::Junction, 2), "2 junctions");
}

TEST(JobTitles, TranslatedInTheUsersLanguage) {
  i18n::set_language("de");
  std::string title = job_title(spec::Copy{locs({"C:\\a"}), loc("D:\\Backup")});
  std::string undoing = job_title(spec::UndoLast{});
  i18n::set_language("en");
  EXPECT_NE(title, "Copying 1 item to Backup");
  EXPECT_NE(title.find("Backup"), std::string::npos);
  EXPECT_NE(undoing, "Undoing");
}

TEST(UndoNames, NameAndCountOfEachRecord) {
  English en;
  struct Case {
    const char* action;
    const char* items;
    const char* name;
  };
  std::vector<Case> cases = {
      {"copy", R"({"pairs":[["a","b"],["c","d"]]})", "Copy of 2 items"},
      // Lenient: an element that doesn't read is not counted; more than two texts still count.
      {"move", R"({"pairs":[["a","b","x"],["c"],["e",5]]})", "Move of 1 item"},
      {"sync", R"({"pairs":[["a","b"]],"recycled":[]})", "Synchronize of 1 item"},
      {"rename", R"({"pairs":[],"dirs":[]})", "Rename"},
      {"recycle",
       R"({"recycled":[{"path":"a","deleted_after":1},{"path":"b"},{"path":"c","deleted_after":1.5}]})",
       "Delete of 1 item"},
      {"zip", R"({"paths":["C:\\a.zip"]})", "New zip of 1 item"},
      {"extract", R"({"paths":["a","b",3]})", "Extract of 2 items"},
      {"convert", R"({"paths":"not a list"})", "Picture conversion"},
      {"link", R"({"links":["a","b"]})", "New link"},
      {"create_folder", R"({"dirs":["a","b"]})", "New folder"},
      {"attributes", R"({"before":[{"path":"a","attrs":1,"created":0,"modified":0}]})", "Attribute change"},
      {"label", R"({"before":[["a",null],["b","x"]]})", "Label change of 2 items"},
      {"metadata", R"({"files":[{"path":"a","before":[],"stream":null}]})", "Details change of 1 item"},
      {"copy", R"([1,2])", "Copy"},
      {"undo", R"({"pairs":[["a","b"]]})", "undo"},
      {"Copy", R"({})", "Copy"},  // an unknown action stands as it is
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe_undo_entry(c.action, json_value(c.items)), c.name) << c.action << " " << c.items;
}

TEST(StoredTexts, EveryKindAndActionIsOneTheStoreAccepts) {
  auto accepted = [](const auto& list, std::string_view t) {
    return std::find(std::begin(list), std::end(list), t) != std::end(list);
  };
  for (int k = 0; k <= static_cast<int>(JobKind::Undo); ++k)
    EXPECT_TRUE(accepted(store::JOB_KINDS, stored_job_kind(static_cast<JobKind>(k)))) << k;
  EXPECT_EQ(stored_job_kind(JobKind::Wipe), "secure_delete");
  EXPECT_EQ(stored_job_kind(JobKind::Undo), "rename");
  EXPECT_EQ(stored_job_kind(JobKind::NewFolders), "create_folder");
  EXPECT_EQ(stored_job_kind(JobKind::Details), "metadata");
  EXPECT_EQ(stored_job_kind(JobKind::ConvertPictures), "image_convert");
  for (int s = 0; s <= static_cast<int>(JobState::Aborted); ++s)
    EXPECT_TRUE(accepted(store::JOB_STATES, stored_job_state(static_cast<JobState>(s)))) << s;
  for (const char* a : store::UNDO_ACTIONS) {
    auto action = undo_action_from_text(a);
    ASSERT_TRUE(action) << a;
    EXPECT_EQ(undo_action_text(*action), a);
  }
  EXPECT_FALSE(undo_action_from_text("Copy"));
}

}  // namespace
}  // namespace orv::jobs
