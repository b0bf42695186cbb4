// The window's job rows and questions apart from the window: looks,
// fractions, status and count texts, the smoothed rate, queue moves, the
// conflict cards and the delete, recycle and wipe questions.
#include <gtest/gtest.h>

#include "app/jobs/jobs_rows.h"
#include "sys/split.h"
#include "support/locations.h"

namespace orv::app {
namespace {

JobRow row(JobRowState state, uint64_t files_done, uint64_t files_total, uint64_t bytes_done, uint64_t bytes_total,
           bool paused = false, double rate = 0) {
  JobRow r;
  r.id = "j";
  r.title = "Copying 3 items to Backup";
  r.state = state;
  r.files_done = files_done;
  r.files_total = files_total;
  r.bytes_done = bytes_done;
  r.bytes_total = bytes_total;
  r.paused = paused;
  r.rate = rate;
  return r;
}

TEST(JobRows, LookFractionStatusAndFiles) {
  struct Case {
    JobRow row;
    int look;
    float fraction;
    std::string status, files;
  };
  const uint64_t mb = 1024 * 1024;
  const std::vector<Case> cases = {
      {row(JobRowState::Queued, 0, 0, 0, 0), 4, 0, "Counting\u2026", ""},
      // Both totals unknown: counting, no file text, indeterminate.
      {row(JobRowState::Started, 0, 0, 0, 0), 4, 0, "Counting\u2026", ""},
      // Only the file total: counting, the file text, the normal look.
      {row(JobRowState::Started, 3, 1200, 0, 0), 0, 3.0f / 1200, "Counting\u2026", "3 of 1,200 files"},
      {row(JobRowState::Started, 1, 4, 512, 1024), 0, 0.5f, "512 bytes of 1.0 KB", "1 of 4 files"},
      // A rate of 1 byte per second or less shows neither rate nor time left.
      {row(JobRowState::Started, 1, 4, 512, 1024, false, 1.0), 0, 0.5f, "512 bytes of 1.0 KB", "1 of 4 files"},
      {row(JobRowState::Started, 1, 4, 40 * mb, 100 * mb, false, double(2 * mb)), 0, 0.4f,
       "40 MB of 100 MB \u00B7 2.0 MB/s \u00B7 less than a minute left", "1 of 4 files"},
      {row(JobRowState::Started, 1, 4, 0, 100 * mb, false, double(mb / 4)), 0, 0,
       "0 bytes of 100 MB \u00B7 256 KB/s \u00B7 about 7 min left", "1 of 4 files"},
      {row(JobRowState::Started, 1, 4, 10, 20, true), 1, 0.5f, "Paused", "1 of 4 files"},
      {row(JobRowState::Waiting, 1, 4, 10, 20), 1, 0.5f, "Waiting for your answer", "1 of 4 files"},
      // The bytes give the fraction, whatever the file counts are.
      {row(JobRowState::Started, 0, 3, 5, 10), 0, 0.5f, "5 bytes of 10 bytes", "0 of 3 files"},
      {row(JobRowState::Started, 3, 3, 5, 10), 0, 0.5f, "5 bytes of 10 bytes", "3 of 3 files"},
      {row(JobRowState::Waiting, 0, 0, 0, 0), 1, 0, "Waiting for your answer", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(job_look(c.row), c.look);
    EXPECT_FLOAT_EQ(job_fraction(c.row), c.fraction);
    EXPECT_EQ(job_status_text(c.row), c.status);
    EXPECT_EQ(job_files_text(c.row), c.files);
  }
  EXPECT_EQ(job_label(row(JobRowState::Waiting, 0, 0, 0, 0)), "Copying 3 items to Backup \u00B7 needs your answer");
  EXPECT_EQ(job_label(row(JobRowState::Started, 0, 0, 0, 0)), "Copying 3 items to Backup");
}

TEST(JobRows, TimeLeft) {
  const std::vector<std::pair<double, std::string>> cases = {
      {59.9, "less than a minute left"}, {60, "about 1 min left"},   {61, "about 2 min left"},
      {3599, "about 60 min left"},       {3600, "about 1.0 h left"}, {5400, "about 1.5 h left"},
      {-5, "less than a minute left"},
  };
  for (const auto& [s, text] : cases) EXPECT_EQ(time_left_text(s), text) << s;
}

TEST(JobRows, RateIsSampledEveryHalfSecondAndSmoothed) {
  JobRow r = row(JobRowState::Queued, 0, 0, 0, 0);
  take_progress(r, 1000, 0, 10, 0, 10'000, "a");
  EXPECT_EQ(r.state, JobRowState::Started);  // a progress report starts a queued row
  EXPECT_EQ(r.rate, 0);
  take_progress(r, 1400, 1, 10, 4000, 10'000, "b");  // under 500 ms: counters only
  EXPECT_EQ(r.rate, 0);
  EXPECT_EQ(r.bytes_done, 4000u);
  EXPECT_EQ(r.item, "b");
  take_progress(r, 2000, 2, 10, 5000, 10'000, "c");  // 5000 bytes in 1 s: the first rate as it is
  EXPECT_DOUBLE_EQ(r.rate, 5000);
  take_progress(r, 2500, 3, 10, 6000, 10'000, "d");  // 2000/s: 0.3 of it and 0.7 of the old
  EXPECT_DOUBLE_EQ(r.rate, 0.3 * 2000 + 0.7 * 5000);
  take_progress(r, 3500, 3, 10, 1000, 10'000, "e");  // fewer bytes than before counts as none
  EXPECT_DOUBLE_EQ(r.rate, 0.7 * (0.3 * 2000 + 0.7 * 5000));
}

// After a move in the engine the waiting rows of that queue follow its
// order in the places they hold; started rows, rows of other queues and ids
// of other windows' jobs in the queue change nothing.
TEST(JobRows, WaitingRowsFollowTheirQueueAfterAMove) {
  auto rows_of = [](const std::string& spec) {
    // "S:a" a started row, "a" a waiting one.
    std::vector<JobRow> rows;
    for (std::string_view part : sys::split(spec, ' ')) {
      JobRow r = row(part.starts_with("S:") ? JobRowState::Started : JobRowState::Queued, 0, 0, 0, 0);
      r.id = std::string(part.starts_with("S:") ? part.substr(2) : part);
      rows.push_back(r);
    }
    return rows;
  };
  auto ids = [](const std::vector<JobRow>& rows) {
    std::string out;
    for (const JobRow& r : rows) out += (out.empty() ? "" : " ") + std::string(r.state == JobRowState::Started ? "S:" : "") + r.id;
    return out;
  };
  struct Case {
    std::string rows;
    std::vector<std::string> queue;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"S:r a b S:s c", {"b", "a", "c"}, "S:r b a S:s c"},
      {"S:r a b S:s c", {"c", "a", "b"}, "S:r c a S:s b"},  // past a started row
      {"a b", {"a", "x", "b"}, "a b"},                        // moved past another window's job: no change
      {"a b", {"b", "x", "a"}, "b a"},
      {"a d b", {"b", "a"}, "b d a"},  // d waits in another queue and keeps its place
      {"S:a b", {"a", "b"}, "S:a b"},  // a started row with a queued id isn't a waiting row
      {"a b", {}, "a b"},
  };
  for (const Case& c : cases) {
    std::vector<JobRow> rows = rows_of(c.rows);
    order_rows_as_queue(rows, c.queue);
    EXPECT_EQ(ids(rows), c.after) << c.rows;
  }
}

TEST(JobRows, ConflictAnswersMapOntoTheEngineChoices) {
  using C = jobs::ConflictChoice;
  const std::vector<std::pair<int, C>> cases = {
      {0, C::Replace}, {1, C::KeepBoth}, {2, C::RenameExisting}, {3, C::KeepNewer}, {4, C::Skip},
      {5, C::SkipIdentical}, {6, C::Resume}, {7, C::Stop}, {8, C::Stop}, {-1, C::Stop}, {255, C::Stop},
  };
  for (const auto& [answer, choice] : cases) EXPECT_EQ(conflict_choice_of(answer), choice) << answer;
}

TEST(JobRows, ConflictCardsBadgesAndSameness) {
  struct Case {
    uint64_t size, other_size;
    int64_t modified, other_modified;
    std::string badge;
  };
  const std::vector<Case> cases = {
      {10, 10, 5000, 5000, ""},         {20, 10, 5000, 5000, "Larger"},
      {10, 10, 9000, 5000, "Newer"},    {20, 10, 9000, 5000, "Newer, larger"},
      {10, 20, 9000, 5000, "Newer"},    {20, 10, 1000, 5000, "Larger"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(conflict_badge(c.size, c.modified, c.other_size, c.other_modified), c.badge)
        << c.size << " " << c.modified;

  jobs::Conflict c;
  c.source = "C:\\src\\a.txt";
  c.destination = "C:\\dst\\a.txt";
  c.source_size = c.destination_size = 100;
  struct Same {
    int64_t a, b;
    bool same;
  };
  // The same 2-second period counts as the same time; across its edge it doesn't.
  for (const Same& s : std::vector<Same>{{4000, 5999, true}, {5999, 6000, false}, {0, 0, true}, {1, 1999, true}}) {
    c.source_modified = s.a;
    c.destination_modified = s.b;
    EXPECT_EQ(conflict_identical(c), s.same) << s.a << " " << s.b;
  }
  c.destination_size = 101;
  c.destination_modified = c.source_modified;
  EXPECT_FALSE(conflict_identical(c));

  c.source_size = 4096;
  c.destination_size = 1024;
  c.source_modified = 1'790'000'000'000;
  c.destination_modified = 1'760'000'000'000;
  const ConflictCardText incoming = conflict_card(c, true), existing = conflict_card(c, false);
  EXPECT_EQ(incoming.label, "New");
  EXPECT_EQ(existing.label, "Already there");
  EXPECT_EQ(incoming.name, "a.txt");
  EXPECT_EQ(incoming.location, "C:\\src");
  EXPECT_EQ(existing.location, "C:\\dst");
  EXPECT_EQ(incoming.size, "4.0 KB");
  EXPECT_EQ(incoming.badge, "Newer, larger");
  EXPECT_EQ(existing.badge, "");
  EXPECT_EQ(conflict_heading(c, "dst"), "There's already an item named \u201Ca.txt\u201D in dst");
  c.source_is_folder = true;
  EXPECT_EQ(conflict_heading(c, "dst"), "There's already a folder named \u201Ca.txt\u201D in dst");
}

std::vector<std::string> paths(size_t n) {
  std::vector<std::string> out;
  for (size_t i = 1; i <= n; ++i) out.push_back("C:\\d\\f" + std::to_string(i) + ".txt");
  return out;
}

TEST(JobRows, DeleteQuestions) {
  struct Case {
    std::vector<std::string> paths;
    size_t read_only;
    bool permanent;
    std::string title, message;
    size_t items;
    std::string last_item, ok, check;
    bool danger;
  };
  std::vector<std::string> mixed = paths(2);
  mixed.push_back("sftp://host/home/me/x.txt");
  const std::string undo = "Ctrl+Z brings them back, and so does the Recycle Bin.";
  const std::string gone = "They won't go to the Recycle Bin. This can't be undone.";
  // One item is "it".
  const std::string undo_one = "Ctrl+Z brings it back, and so does the Recycle Bin.";
  const std::vector<Case> cases = {
      {paths(1), 0, false, "Move \u201Cf1.txt\u201D to the Recycle Bin?", undo_one, 0, "", "Delete",
       "Don't ask again for the Recycle Bin", false},
      {paths(1), 1, false, "Move \u201Cf1.txt\u201D to the Recycle Bin?", undo_one + " It is read-only.", 0, "", "Delete",
       "Don't ask again for the Recycle Bin", false},
      {paths(1), 0, true, "Permanently delete \u201Cf1.txt\u201D?", "It won't go to the Recycle Bin. This can't be undone.",
       0, "", "Delete permanently", "", true},
      {paths(3), 0, false, "Move these 3 items to the Recycle Bin?", undo, 3, "f3.txt", "Delete",
       "Don't ask again for the Recycle Bin", false},
      {paths(5), 3, false, "Move these 5 items to the Recycle Bin?", undo + " Some of them are read-only.", 5, "f5.txt",
       "Delete", "Don't ask again for the Recycle Bin", false},
      {paths(2), 2, true, "Permanently delete these 2 items?", gone + " All of them are read-only.", 2, "f2.txt",
       "Delete permanently", "", true},
      // Six names, no extra line; eight: six names and "and 2 more".
      {paths(6), 0, false, "Move these 6 items to the Recycle Bin?", undo, 6, "f6.txt", "Delete",
       "Don't ask again for the Recycle Bin", false},
      {paths(8), 0, true, "Permanently delete these 8 items?", gone, 7, "and 2 more", "Delete permanently", "", true},
      // A server item among local ones: one permanent question.
      {mixed, 0, false, "Permanently delete these 3 items?", "Servers have no Recycle Bin. This can't be undone.", 3,
       "x.txt", "Delete permanently", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.message);
    const Question q = delete_question(locs(c.paths), c.read_only, c.permanent);
    EXPECT_EQ(q.title, c.title);
    EXPECT_EQ(q.message, c.message);
    EXPECT_EQ(q.items.size(), c.items);
    if (c.items) {
      EXPECT_EQ(q.items.back(), c.last_item);
    }
    EXPECT_EQ(q.ok_text, c.ok);
    EXPECT_EQ(q.cancel_text, "Cancel");
    EXPECT_EQ(q.check_text, c.check);
    EXPECT_EQ(q.danger, c.danger);
  }
  EXPECT_TRUE(delete_is_permanent(locs(mixed), false));
  EXPECT_FALSE(delete_is_permanent(locs(paths(2)), false));

  const Question item = delete_item_question("C:\\d\\b.txt", 2, 3, false);
  EXPECT_EQ(item.title, "Move \u201Cb.txt\u201D to the Recycle Bin?");
  EXPECT_EQ(item.message, "Item 2 of 3.");
  EXPECT_EQ(item.cancel_text, "Keep");
  EXPECT_EQ(item.check_text, "Do the same for the rest");
  EXPECT_FALSE(item.danger);
  const Question permanent = delete_item_question("C:\\d\\b.txt", 3, 3, true);
  EXPECT_EQ(permanent.title, "Permanently delete \u201Cb.txt\u201D?");
  EXPECT_EQ(permanent.message, "Item 3 of 3. This can't be undone.");
  EXPECT_EQ(permanent.ok_text, "Delete permanently");
  EXPECT_TRUE(permanent.danger);

  const Question one = wipe_question(locs(paths(1)));
  EXPECT_EQ(one.title, "Wipe \u201Cf1.txt\u201D?");
  const Question many = wipe_question(locs(paths(14)));
  EXPECT_EQ(many.title, "Wipe these 14 items?");
  EXPECT_EQ(many.items.size(), 12u);
  EXPECT_EQ(many.ok_text, "Wipe");
  EXPECT_TRUE(many.danger);
}

}  // namespace
}  // namespace orv::app
