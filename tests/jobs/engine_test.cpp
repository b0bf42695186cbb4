// Queues, workers and the control of jobs, over a real store file.
#include "jobs/engine.h"

#include <gtest/gtest.h>

#include "i18n/translate.h"
#include "scripted.h"
#include "store/maintenance.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"
#include "vfs/listing.h"

namespace orv::jobs {
namespace {

using test::named;
using test::ScriptedEngine;

TEST(JobEngine, OneKeyRunsItsJobsOneAfterAnotherOnOneWorker) {
  i18n::set_language("en");
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string a2 = enqueue_job(t.engine, named("a2"));
  std::string a3 = enqueue_job(t.engine, named("a3"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  // Later jobs' gates open first: they still wait for the one before them.
  t.script->open("a3");
  t.script->open("a2");
  t.script->open("a1");
  ASSERT_TRUE(t.events->wait_finished(a3));
  EXPECT_EQ(t.script->log(),
            (std::vector<std::string>{"start a1", "end a1", "start a2", "end a2", "start a3", "end a3"}));
  EXPECT_EQ(t.script->thread_of("a1"), t.script->thread_of("a2"));
  EXPECT_EQ(t.script->thread_of("a1"), t.script->thread_of("a3"));
  for (const auto& id : {a1, a2, a3}) {
    EXPECT_EQ(t.events->thread_of(id), "ks-jobs a");
    EXPECT_EQ(t.events->kinds_of(id), (std::vector<std::string>{"Started", "Finished"}));
    EXPECT_EQ(t.row(id, "state || ' ' || queue_key || ' ' || kind || ' ' || files_done"), "done a delete 1");
  }
  auto fin = t.events->finished(a2).value();
  EXPECT_EQ(fin.title, "Permanently deleting 1 item");
  EXPECT_EQ(fin.text, "Done a2");
  EXPECT_FALSE(fin.failed);
  EXPECT_EQ(fin.refresh, std::vector<std::string>{"C:\\w"});
  EXPECT_EQ(fin.select, std::vector<std::string>{"a2"});
}

TEST(JobEngine, DifferentKeysRunSideBySide) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string b1 = enqueue_job(t.engine, named("b1"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  ASSERT_TRUE(t.script->wait_log("start b1"));  // while a1 still waits at its gate
  t.script->open("b1");
  ASSERT_TRUE(t.events->wait_finished(b1));
  EXPECT_FALSE(t.events->finished(a1));
  EXPECT_NE(t.script->thread_of("a1"), t.script->thread_of("b1"));
  EXPECT_EQ(t.events->thread_of(b1), "ks-jobs b");
  t.script->open("a1");
  ASSERT_TRUE(t.events->wait_finished(a1));
}

TEST(JobEngine, AWorkerEndsWithItsQueueAndALaterJobStartsAnother) {
  ScriptedEngine t;
  t.script->open("a1");
  t.script->open("a2");
  std::string a1 = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.events->wait_finished(a1));
  ASSERT_TRUE(t.idle());  // the worker found its queue empty and gave the key up
  std::string a2 = enqueue_job(t.engine, named("a2"));
  ASSERT_TRUE(t.events->wait_finished(a2));
  EXPECT_EQ(t.events->thread_of(a2), "ks-jobs a");

  // A job appended while the worker runs the last one is run by that worker.
  std::string a3 = enqueue_job(t.engine, named("a3"));
  ASSERT_TRUE(t.script->wait_log("start a3"));
  std::string a4 = enqueue_job(t.engine, named("a4"));
  t.script->open("a4");
  t.script->open("a3");
  ASSERT_TRUE(t.events->wait_finished(a4));
  EXPECT_EQ(t.script->thread_of("a3"), t.script->thread_of("a4"));
}

TEST(JobEngine, StartNowRunsAWaitingJobAtOnceOnItsOwnThread) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string a2 = enqueue_job(t.engine, named("a2"));
  std::string a3 = enqueue_job(t.engine, named("a3"));
  std::string a4 = enqueue_job(t.engine, named("a4"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  ASSERT_TRUE(start_job_now(t.engine, a3));
  ASSERT_TRUE(t.script->wait_log("start a3"));  // beside a1, which still runs
  EXPECT_EQ(t.events->thread_of(a3), "ks-jobs now");
  EXPECT_FALSE(start_job_now(t.engine, a1));  // running
  EXPECT_FALSE(start_job_now(t.engine, "no-such-job"));
  t.script->open("a3");
  ASSERT_TRUE(t.events->wait_finished(a3));
  EXPECT_EQ(t.row(a3, "queue_key"), "a");  // it keeps its own key
  EXPECT_FALSE(start_job_now(t.engine, a3));  // finished
  for (const char* n : {"a1", "a2", "a4"}) t.script->open(n);
  ASSERT_TRUE(t.events->wait_finished(a4));
  auto log = t.script->log();
  auto at = [&](const std::string& l) { return std::find(log.begin(), log.end(), l) - log.begin(); };
  EXPECT_LT(at("end a1"), at("start a2"));
  EXPECT_LT(at("end a2"), at("start a4"));
}

TEST(JobEngine, WaitingJobsMoveWithinTheirQueue) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  std::string a2 = enqueue_job(t.engine, named("a2"));
  std::string a3 = enqueue_job(t.engine, named("a3"));
  std::string a4 = enqueue_job(t.engine, named("a4"));
  EXPECT_TRUE(move_queued_job(t.engine, a4, -5));  // to the front: a4 a2 a3
  EXPECT_FALSE(move_queued_job(t.engine, a3, 1));  // already last
  EXPECT_FALSE(move_queued_job(t.engine, a4, -1));  // already first
  EXPECT_FALSE(move_queued_job(t.engine, a1, 1));  // running, not waiting
  EXPECT_FALSE(move_queued_job(t.engine, "no-such-job", 1));
  EXPECT_TRUE(move_queued_job(t.engine, a2, 1));  // a4 a3 a2
  EXPECT_FALSE(move_queued_job(t.engine, a2, INT32_MAX));
  for (const char* n : {"a1", "a2", "a3", "a4"}) t.script->open(n);
  ASSERT_TRUE(t.events->wait_finished(a2));
  EXPECT_EQ(t.script->log(), (std::vector<std::string>{"start a1", "end a1", "start a4", "end a4", "start a3",
                                                        "end a3", "start a2", "end a2"}));
}

TEST(JobEngine, CancellingAWaitingJobTakesItOutWithNoRow) {
  i18n::set_language("en");
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string a2 = enqueue_job(t.engine, named("a2"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  cancel_job(t.engine, a2);
  auto fin = t.events->finished(a2);  // at once, on the calling thread
  ASSERT_TRUE(fin);
  EXPECT_TRUE(fin->failed);
  EXPECT_FALSE(fin->undoable);
  EXPECT_EQ(fin->text, "Cancelled before it started");
  EXPECT_EQ(fin->title, "Permanently deleting 1 item");
  EXPECT_TRUE(fin->refresh.empty() && fin->select.empty());
  cancel_job(t.engine, "no-such-job");  // nothing happens
  t.script->open("a1");
  t.script->open("a2");
  ASSERT_TRUE(t.events->wait_finished(a1));
  ASSERT_TRUE(t.idle());
  EXPECT_EQ(t.events->kinds_of(a2), std::vector<std::string>{"Finished"});
  EXPECT_EQ(t.row(a2, "count(*) || ''"), "0");
  EXPECT_EQ(test::scalar(t.db.store, "SELECT count(*) || '' FROM file_log"), "0");
  EXPECT_EQ(t.events->entries().size(), 3u);  // a1's two and a2's one: cancelling nothing sent nothing
}

TEST(JobEngine, StopPauseAndAnswersReachOnlyRunningJobs) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  cancel_job(t.engine, a1);
  cancel_job(t.engine, a1);  // twice: the job still ends once
  ASSERT_TRUE(t.events->wait_finished(a1));
  ASSERT_TRUE(t.idle());
  EXPECT_EQ(t.events->kinds_of(a1), (std::vector<std::string>{"Started", "Finished"}));
  EXPECT_EQ(t.row(a1, "state"), "aborted");
  auto fin = t.events->finished(a1).value();
  EXPECT_TRUE(fin.failed);
  EXPECT_TRUE(fin.select.empty());
  EXPECT_EQ(fin.refresh, std::vector<std::string>{"C:\\stopped"});
  // After its end nothing reaches it, and nothing breaks.
  answer_job(t.engine, a1, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
  set_job_paused(t.engine, a1, true);
  cancel_job(t.engine, a1);
  EXPECT_EQ(t.events->kinds_of(a1).size(), 2u);
}

TEST(JobEngine, APausedJobHoldsAtItsNextItemUntilResumedOrStopped) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string b1 = enqueue_job(t.engine, named("b1"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  ASSERT_TRUE(t.script->wait_log("start b1"));
  set_job_paused(t.engine, a1, false);  // not paused: no effect
  set_job_paused(t.engine, a1, true);
  set_job_paused(t.engine, b1, true);
  t.script->open("a1");
  t.script->open("b1");
  EXPECT_FALSE(t.script->wait_log_for("end a1", 200));  // held at its item
  EXPECT_EQ(t.row(a1, "state"), "running");              // a pause is never stored
  set_job_paused(t.engine, a1, false);
  ASSERT_TRUE(t.events->wait_finished(a1));
  EXPECT_EQ(t.row(a1, "state || files_done"), "done1");

  cancel_job(t.engine, b1);  // paused, then stopped: it leaves its wait and stops
  ASSERT_TRUE(t.events->wait_finished(b1));
  EXPECT_EQ(t.row(b1, "state || files_done"), "aborted0");
}

TEST(JobEngine, AJobQueuedPausedHoldsFromItsStart) {
  ScriptedEngine t;
  // Opened before it starts: without the pause it would end at once.
  t.script->open("p1");
  std::string p1 = enqueue_job(t.engine, named("p1"), /*paused=*/true);
  ASSERT_TRUE(t.script->wait_log("start p1"));
  EXPECT_FALSE(t.script->wait_log_for("end p1", 300));
  EXPECT_EQ(t.row(p1, "state"), "running");
  set_job_paused(t.engine, p1, false);
  ASSERT_TRUE(t.events->wait_finished(p1));
  EXPECT_EQ(t.row(p1, "state || files_done"), "done1");
}

TEST(JobEngine, TheLastHandleGoingStopsItsJobsAndWaitsForThem) {
  test::StoreFile db;
  auto events = std::make_shared<test::Recorder>();
  auto script = std::make_shared<test::Script>();
  std::optional<JobEngine> engine = JobEngine::create(db.store, test::Recorder::sink_of(events), test::Script::key_of,
                                                      EngineOptions{nullptr, test::Script::runner_of(script)});
  std::string a1 = enqueue_job(*engine, named("a1"));  // at its gate
  std::string a2 = enqueue_job(*engine, named("a2"));  // waiting behind it
  std::string b1 = enqueue_job(*engine, named("b1"), /*paused=*/true);
  ASSERT_TRUE(script->wait_log("start a1"));
  ASSERT_TRUE(script->wait_log("start b1"));
  std::shared_ptr<EngineState> state = engine->state;
  {
    JobEngine copy = *engine;
    engine.reset();
    EXPECT_FALSE(script->wait_log_for("end a1", 100));  // a copy still holds the engine
  }
  // The last handle is gone: the running jobs were stopped and have ended,
  // the waiting one never starts, and no thread of the engine is left.
  for (const auto& id : {a1, b1}) {
    ASSERT_TRUE(events->finished(id)) << id;
    EXPECT_TRUE(events->finished(id)->failed);
  }
  EXPECT_EQ(test::scalar(db.store, "SELECT group_concat(state) FROM jobs"), "aborted,aborted");
  EXPECT_FALSE(events->finished(a2));
  EXPECT_FALSE(script->wait_log_for("start a2", 100));
  std::lock_guard lock(state->threads_lock);
  EXPECT_EQ(state->threads, 0u);
}

// A job that throws, or whose worker ends without its outcome on the row
// (it wrote none, or the store refused it), ends failed, never "running"
// for ever, and its worker goes on.
TEST(JobEngine, AFailingJobEndsFailedAndItsWorkerGoesOn) {
  i18n::set_language("en");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> refresh;
  } cases[] = {
      {"boom", "The job stopped on an unexpected error: boom", {}},
      {"mute1", "The job ended without a result", {"C:\\w"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEngine t;
    t.script->open(c.name);
    t.script->open("b2");
    std::string b1 = enqueue_job(t.engine, named(c.name));
    std::string b2 = enqueue_job(t.engine, named("b2"));
    ASSERT_TRUE(t.events->wait_finished(b2));
    ASSERT_TRUE(t.events->wait_finished(b1));
    auto fin = t.events->finished(b1).value();
    EXPECT_TRUE(fin.failed);
    EXPECT_EQ(fin.text, c.text);
    EXPECT_EQ(fin.refresh, c.refresh);
    EXPECT_EQ(t.row(b1, "state || ' ' || error"), "failed " + c.text);
    EXPECT_FALSE(t.events->finished(b2)->failed);
    // A job that wrote its end keeps it.
    EXPECT_EQ(t.row(b2, "state"), "done");
  }
}

TEST(JobEngine, ARefusedThreadFailsItsJobsNotTheProgram) {
  i18n::set_language("en");
  ScriptedEngine t;
  std::string c1;
  {
    sys::ScopedFault refuse({"thread_start", "", sys::ERROR_NOT_ENOUGH_MEMORY, 1});
    c1 = enqueue_job(t.engine, named("c1"));
  }
  auto fin = t.events->finished(c1);
  ASSERT_TRUE(fin);
  EXPECT_TRUE(fin->failed);
  EXPECT_EQ(fin->text, "Couldn't start the job: " + sys::system_message(sys::ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(t.row(c1, "count(*) || ''"), "0");
  // The key is free again: the next job gets a worker.
  t.script->open("c2");
  std::string c2 = enqueue_job(t.engine, named("c2"));
  ASSERT_TRUE(t.events->wait_finished(c2));
  EXPECT_FALSE(t.events->finished(c2)->failed);

  std::string a1 = enqueue_job(t.engine, named("a1"));
  std::string a2 = enqueue_job(t.engine, named("a2"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  {
    sys::ScopedFault refuse({"thread_start", "", sys::ERROR_NOT_ENOUGH_MEMORY, 1});
    EXPECT_FALSE(start_job_now(t.engine, a2));
  }
  ASSERT_TRUE(t.events->finished(a2));
  EXPECT_TRUE(t.events->finished(a2)->failed);
  t.script->open("a1");
  ASSERT_TRUE(t.events->wait_finished(a1));
}

TEST(JobEngine, JobsStartedAfterTheOwnerWindowIsSetHandItOn) {
  ScriptedEngine t;
  auto* window = reinterpret_cast<shell::WindowHandle>(uintptr_t{0x1000});
  t.script->open("a1");
  t.script->open("a2");
  std::string a1 = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.events->wait_finished(a1));
  set_job_owner_window(t.engine, window);
  std::string a2 = enqueue_job(t.engine, named("a2"));
  ASSERT_TRUE(t.events->wait_finished(a2));
  EXPECT_EQ(t.script->owner_of("a1"), nullptr);
  EXPECT_EQ(t.script->owner_of("a2"), window);
}

TEST(JobEngine, UndoableOnlyForTheJobThatMadeTheNewestUndoRecord) {
  ScriptedEngine t;
  t.script->open("undo1");
  t.script->open("a1");
  std::string u = enqueue_job(t.engine, named("undo1"));
  ASSERT_TRUE(t.events->wait_finished(u));
  std::string a = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.events->wait_finished(a));
  EXPECT_TRUE(t.events->finished(u)->undoable);
  EXPECT_FALSE(t.events->finished(a)->undoable);  // done, but it made no record
}

// A job cut off by the end of the program leaves its row unfinished; the
// next start finds it and marks it interrupted.
TEST(JobEngine, RowsOfJobsCutOffAreFoundAtTheNextStart) {
  ScriptedEngine t;
  std::string a1 = enqueue_job(t.engine, named("a1"));
  ASSERT_TRUE(t.script->wait_log("start a1"));
  auto lock = store::InstanceLock::acquire(t.db.host, 1000);
  ASSERT_TRUE(lock);
  auto next_run = store::open_store(t.db.host).value();
  EXPECT_EQ(store::store_abort_interrupted_jobs(next_run, *lock).value_or(-1), 1);
  EXPECT_EQ(test::scalar(next_run, "SELECT state || ' ' || error FROM jobs WHERE id = '" + a1 + "'"),
            "aborted interrupted");
  t.script->open("a1");
  ASSERT_TRUE(t.events->wait_finished(a1));
}

TEST(JobEngine, QueueKeys) {
  orv::test::TempDir dir;
  std::string here = dir.win();
  std::string disk = vfs::disk_queue_key(here);
  ASSERT_FALSE(disk.empty());
  struct Case {
    JobSpec spec;
    std::string key;
  };
  std::vector<Case> cases = {
      {spec::Copy{{}, loc(here)}, disk},  // no sources: still the destination's key
      {spec::Move{locs({"X:\\elsewhere"}), loc(here)}, disk},
      {spec::Recycle{}, "other"},
      {spec::Recycle{locs({here})}, disk},
      {spec::DeleteByName{{}, "*.tmp"}, "other"},
      {spec::Rename{loc_pairs({{here, here + "\\b"}})}, disk},
      {spec::Sync{{DeleteEntry{loc(here)}}, false}, disk},
      {spec::Sync{{}, false}, "other"},
      {spec::Link{locs({"X:\\a"}), loc(here), vfs::LinkKind::Symbolic}, disk},
      {spec::UndoLast{}, "undo"},
      {spec::UndoEntries{{1}}, "undo"},
      {spec::Copy{locs({here}), loc("ftp://example.com/up")}, "other"},  // a server has no disk
  };
  for (const auto& c : cases) EXPECT_EQ(job_queue_key(c.spec), c.key) << c.spec.index();
}

TEST(JobEngine, ThreadNamesFitFifteenBytes) {
  EXPECT_EQ(job_thread_name("undo"), "ks-jobs undo");
  EXPECT_EQ(job_thread_name("disk:12"), "ks-jobs disk:12");
  EXPECT_EQ(job_thread_name("C:\\MNT\\DATA\\"), "ks-jobs C:\\MNT\\");
  EXPECT_EQ(job_thread_name("C:\\MNT\\ÄB\\"), "ks-jobs C:\\MNT\\");  // the limit falls just before the Ä
  EXPECT_EQ(job_thread_name("C:\\MN\\ÄB\\"), "ks-jobs C:\\MN\\");  // Ä would end at 16 bytes
  EXPECT_EQ(job_thread_name("C:\\M\\ÄB\\"), "ks-jobs C:\\M\\Ä");
}

TEST(JobEngine, TheConflictDialogsButtonsAndTheirChoices) {
  // The dialog's numbering: 6 is Resume, 7 Stop, and anything else Stop.
  std::vector<ConflictChoice> got;
  for (int i : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 255}) got.push_back(conflict_dialog_choice(i));
  using C = ConflictChoice;
  EXPECT_EQ(got, (std::vector<C>{C::Stop, C::Replace, C::KeepBoth, C::RenameExisting, C::KeepNewer, C::Skip,
                                 C::SkipIdentical, C::Resume, C::Stop, C::Stop, C::Stop}));
}

}  // namespace
}  // namespace orv::jobs
