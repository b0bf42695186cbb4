// Conflict questions on real files: what each answer does, the standing
// answer, and a job that waits in waiting_user for the dialog.
#include "jobs/conflict.h"

#include <gtest/gtest.h>

#include "core/path.h"
#include "helpers.h"
#include "jobs/engine.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/test_hooks.h"
#include "sys/fs_file.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

using namespace copy_action;

// Turns an action into a short word for comparison. No action means the question has to be put to
// the user, shown as "ask". A new name is reduced to its last part, so a test that cares about the
// folder has to look at the path itself.
std::string describe(const std::optional<CopyAction>& a) {
  if (!a) return "ask";
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Overwrite>) return "overwrite";
        if constexpr (std::is_same_v<T, Skip>) return "skip";
        if constexpr (std::is_same_v<T, Stop>) return "stop";
        if constexpr (std::is_same_v<T, NewName>) return "to " + core::path_leaf_name(x.path);
      },
      *a);
}

// The parameters pair size and time for each side, but Conflict takes both sizes first and then
// both times, so the order changes here. The paths are only names; the choices tested with them
// need no files.
Conflict timed(uint64_t src_size, int64_t src_ms, uint64_t dst_size, int64_t dst_ms) {
  return Conflict{"C:\\in\\a.txt", "C:\\out\\a.txt", "a (2).txt", src_size, dst_size, src_ms, dst_ms, false, false};
}

TEST(ConflictAnswers, ChoicesWithoutFiles) {
  using C = ConflictChoice;
  struct Case {
    C choice;
    Conflict conflict;
    // True when the answer was given earlier for the rest of the conflicts, false when it answers
    // this very question.
    bool standing;
    std::string action;
  };
  // For a standing SkipIdentical the times are compared by two-second slots, not by their
  // distance. 10000 and 11999 both fall in slot 5 and count as identical, 12000 falls in slot 6
  // and asks. 2000 and 1999 are one millisecond apart but lie in slots 1 and 0, so they ask as
  // well.
  std::vector<Case> cases = {
      {C::Replace, timed(1, 0, 1, 0), false, "overwrite"},
      {C::Replace, timed(1, 0, 1, 0), true, "overwrite"},
      {C::Resume, timed(1, 0, 1, 0), false, "overwrite"},  // a local copy has nothing to resume
      {C::Skip, timed(1, 0, 1, 0), true, "skip"},
      {C::Stop, timed(1, 0, 1, 0), true, "stop"},
      {C::KeepNewer, timed(1, 5000, 1, 5000), false, "skip"},  // equal times skip
      {C::KeepNewer, timed(1, 5001, 1, 5000), true, "overwrite"},
      {C::KeepNewer, timed(1, 4999, 1, 5000), false, "skip"},
      // Answered now, SkipIdentical skips whatever the items are.
      {C::SkipIdentical, timed(1, 0, 2, 99999), false, "skip"},
      // Standing: the same size written in the same two seconds counts as identical.
      {C::SkipIdentical, timed(7, 10000, 7, 11999), true, "skip"},
      {C::SkipIdentical, timed(7, 10000, 7, 12000), true, "ask"},
      {C::SkipIdentical, timed(7, 3999, 7, 2000), true, "skip"},
      {C::SkipIdentical, timed(7, 2000, 7, 1999), true, "ask"},
      {C::SkipIdentical, timed(7, 10000, 8, 10000), true, "ask"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describe(resolve_conflict_answer(c.choice, std::nullopt, c.conflict, c.standing)), c.action)
        << static_cast<int>(c.choice) << " standing " << c.standing;
}

TEST(ConflictAnswers, KeepBothAndRenameExistingOnRealFiles) {
  orv::test::TempDir dir;
  dir.write("out/report.txt", "old");
  dir.write("out/report (2).txt", "older");
  dir.write("in/report.txt", "new");
  std::string dst = dir.win_path("out/report.txt");
  Conflict c = describe_conflict(dir.win_path("in/report.txt"), dst);
  // "report (2).txt" is already taken, so the next free number is suggested.
  EXPECT_EQ(c.suggested_name, "report (3).txt");

  auto keep_both = [&](std::optional<std::string> name, bool standing) {
    return describe(resolve_conflict_answer(ConflictChoice::KeepBoth, name, c, standing));
  };
  // White space around a typed name is removed. A name of nothing but spaces counts as no name,
  // and the suggested one is used.
  EXPECT_EQ(keep_both(" report-old.txt ", false), "to report-old.txt");
  EXPECT_EQ(keep_both("   ", false), "to report (3).txt");
  EXPECT_EQ(keep_both(std::nullopt, false), "to report (3).txt");
  EXPECT_EQ(keep_both("typed once.txt", true), "to report (3).txt");  // standing: a free name each time
  // A typed name that would leave the destination folder is no answer: the question comes again.
  for (const char* escape : {"..\\x.txt", "../x.txt", "sub\\x.txt", "..", ".", "C:x.txt", "a\tb"})
    EXPECT_EQ(keep_both(escape, false), "ask") << escape;
  auto same_name = resolve_conflict_answer(ConflictChoice::KeepBoth, "REPORT.TXT", c, false);
  // describe would show only the last part, so the full path is compared here to prove that the
  // copy stays in the destination folder.
  EXPECT_EQ(std::get<NewName>(*same_name).path, dir.win_path("out/REPORT.TXT"));  // the copy engine skips it

  // The existing item moves aside to the free name; the new one takes its place.
  auto renamed = resolve_conflict_answer(ConflictChoice::RenameExisting, std::nullopt, c, false);
  // The answer is a new name equal to the original destination, because that place is free by now.
  EXPECT_EQ(describe(renamed), "to report.txt");
  // The rename was done by resolve_conflict_answer itself, before any copying, so the old content
  // is already under the free name.
  EXPECT_FALSE(item_exists(dst));
  EXPECT_EQ(orv::test::read_file(dir.host_path("out/report (3).txt")), "old");
  // Nothing left to rename: the item is skipped.
  EXPECT_EQ(describe(resolve_conflict_answer(ConflictChoice::RenameExisting, std::nullopt, c, false)), "skip");
}

TEST(ConflictAnswers, TheQuestionDescribesBothItems) {
  orv::test::TempDir dir;
  dir.write("a.txt", "12345");
  dir.write("folder/x", "123");
  dir.write("folder/sub/y", "4567");
  // The time has a part below one second, so a value cut to whole seconds would fail the
  // comparison below.
  ASSERT_TRUE(sys::set_file_time(dir.win_path("a.txt"), 1'700'000'000'123));
  Conflict c = describe_conflict(dir.win_path("folder"), dir.win_path("a.txt"));
  // The folder holds 3 bytes in x and 4 in sub/y, so the sum shows that subfolders are counted.
  EXPECT_EQ(c.source_size, 7u);  // a folder: the bytes inside it
  EXPECT_TRUE(c.source_is_folder);
  EXPECT_EQ(c.destination_size, 5u);
  EXPECT_EQ(c.destination_modified, 1'700'000'000'123);
  // The suggestion is built from the destination's name, not from the name of the source folder.
  EXPECT_EQ(c.suggested_name, "a (2).txt");
  EXPECT_FALSE(c.can_resume);
  // An unreadable side is still described, with zeros.
  Conflict gone = describe_conflict(dir.win_path("missing"), dir.win_path("a.txt"));
  EXPECT_EQ(gone.source_size, 0u);
  EXPECT_EQ(gone.source_modified, 0);
  EXPECT_FALSE(gone.source_is_folder);
}

// A copy-like job that asks about three conflicts and logs what it was told.
struct AskingJob {
  test::StoreFile db;
  std::shared_ptr<test::Recorder> events = std::make_shared<test::Recorder>();
  // Shared with the runner, which keeps its own pointer to the list, so the test can read here
  // what the job logged.
  std::shared_ptr<std::vector<std::string>> actions = std::make_shared<std::vector<std::string>>();
  std::vector<std::pair<std::string, std::string>> conflicts;
  // Declared last, so it is destroyed first, while the store and the recorder it was created with
  // still exist.
  JobEngine engine;

  AskingJob() {
    db.dir.write("in/same.txt", "same");
    db.dir.write("out/same.txt", "same");
    db.dir.write("in/other.txt", "longer text");
    db.dir.write("out/other.txt", "x");
    // The first pair is listed twice, so that a standing answer meets an equal conflict again
    // before a different one comes.
    for (const char* f : {"same.txt", "same.txt", "other.txt"})
      conflicts.emplace_back(db.dir.win_path(std::string("in/") + f), db.dir.win_path(std::string("out/") + f));
    // The times differ by one second but lie in the same two-second slot. The pair same.txt
    // therefore counts as identical with its 4 bytes on each side, while other.txt has 11 bytes
    // against 1 and doesn't.
    for (const auto& [s, d] : conflicts) {
      (void)sys::set_file_time(s, 1'700'000'000'000);
      (void)sys::set_file_time(d, 1'700'000'001'000);
    }
    // The captures are copies, so the runner doesn't reach back into this object. It copies no
    // files; it only asks about each pair and logs the action.
    auto runner = [actions = actions, conflicts = conflicts](JobContext& ctx, JobSpec& spec) -> JobOutcome {
      ctx.insert_row(JobKind::Copy, *job_spec_json(spec));
      ctx.set_state(JobState::Running);
      // Lives as long as one run of the job and is handed to each question, so an answer given for
      // the rest can reach the later conflicts.
      std::optional<StandingAnswer> standing;
      for (const auto& [s, d] : conflicts) {
        CopyAction a = ask_conflict(ctx, standing, s, d);
        actions->push_back(describe(a));
        // A stop ends the run at once, and the remaining conflicts are neither asked about nor
        // logged.
        if (std::holds_alternative<Stop>(a)) {
          ctx.set_state(JobState::Aborted);
          return JobFailed{"stopped", {}};
        }
      }
      ctx.set_state(JobState::Done);
      return JobDone{"done", {}, {}};
    };
    engine = JobEngine::create(db.store, test::Recorder::sink_of(events), {}, EngineOptions{nullptr, runner});
  }
  // Reads the stored row and not the events, so it shows what was really written to the database.
  std::string state(const std::string& id) const {
    return test::scalar(db.store, "SELECT state FROM jobs WHERE id = '" + id + "'");
  }
  size_t questions() const {
    size_t n = 0;
    for (const auto& e : events->entries()) n += std::holds_alternative<event::Conflict>(e.event);
    return n;
  }
  bool wait_questions(size_t n) const {
    return events->wait([&](const auto& all) {
      size_t k = 0;
      for (const auto& e : all) k += std::holds_alternative<event::Conflict>(e.event);
      // At least n, not exactly n, because further questions may have arrived by the time the list
      // is looked at.
      return k >= n;
    });
  }
};

TEST(ConflictQuestions, AJobWaitsInWaitingUserAndGoesOnWithTheAnswer) {
  AskingJob t;
  // The spec names a single source, but the runner walks its own three conflicts whatever the spec
  // says.
  std::string id = enqueue_job(t.engine, spec::Copy{locs({t.conflicts[0].first}), loc(t.db.dir.win_path("out"))});
  ASSERT_TRUE(t.wait_questions(1));
  // The job is blocked on its question, so the conflict is still the last event recorded.
  auto q = std::get<event::Conflict>(t.events->entries().back().event);
  EXPECT_EQ(q.id, id);
  EXPECT_EQ(q.conflict.source, t.conflicts[0].first);
  EXPECT_EQ(q.conflict.destination, t.conflicts[0].second);
  EXPECT_EQ(q.conflict.source_size, 4u);
  EXPECT_EQ(q.conflict.destination_modified, 1'700'000'001'000);
  EXPECT_EQ(q.conflict.suggested_name, "same (2).txt");
  // Polled, so the test doesn't depend on whether the event or the stored state comes first.
  ASSERT_TRUE(test::eventually([&] { return t.state(id) == "waiting_user"; }));

  // A reply of the other kind doesn't end the wait.
  answer_job_elevation(t.engine, id, true);
  // Skip identical items for the rest: the second conflict (the same file
  // again) passes without a question, the third (other sizes) asks.
  answer_job(t.engine, id, reply::Answer{ConflictChoice::SkipIdentical, std::nullopt, true});
  ASSERT_TRUE(t.wait_questions(2));
  ASSERT_TRUE(test::eventually([&] { return t.state(id) == "waiting_user"; }));
  // Replace is given for this conflict alone, which is the third, so the log ends with "overwrite"
  // after two skips.
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(*t.actions, (std::vector<std::string>{"skip", "skip", "overwrite"}));
  EXPECT_EQ(t.questions(), 2u);
  EXPECT_EQ(t.state(id), "done");
  EXPECT_EQ(t.events->kinds_of(id),
            (std::vector<std::string>{"Started", "Conflict", "Conflict", "Finished"}));
}

TEST(ConflictQuestions, StoppingAJobThatWaitsForAnAnswer) {
  AskingJob t;
  std::string id = enqueue_job(t.engine, spec::Copy{locs({t.conflicts[0].first}), loc(t.db.dir.win_path("out"))});
  ASSERT_TRUE(t.wait_questions(1));
  // Cancelling has to wake the waiting question, which then returns a stop. One logged action
  // shows that the other two conflicts weren't reached.
  cancel_job(t.engine, id);
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(*t.actions, std::vector<std::string>{"stop"});
  EXPECT_EQ(t.state(id), "aborted");
}

TEST(ConflictQuestions, AStandingAnswerIsReplacedOnlyByAnotherForTheRest) {
  AskingJob t;
  std::string id = enqueue_job(t.engine, spec::Copy{locs({t.conflicts[0].first}), loc(t.db.dir.win_path("out"))});
  ASSERT_TRUE(t.wait_questions(1));
  // The last argument makes the answer stand for the rest, so the two later conflicts are
  // overwritten without an event.
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(*t.actions, (std::vector<std::string>{"overwrite", "overwrite", "overwrite"}));
  EXPECT_EQ(t.questions(), 1u);
}

}  // namespace
}  // namespace orv::jobs
