/*
 * Turns the state of file jobs, name conflicts and pending deletions into the texts, numbers and
 * questions the window shows. take_progress writes a job's counts and its measured speed into a
 * JobRow, and the label, fraction and status functions read them from there. order_rows_as_queue
 * rearranges the waiting rows after the engine's queue. The conflict and question functions build
 * their result from their arguments alone, so nothing here keeps state between calls.
 */
#include "app/jobs/jobs_rows.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/remote_items.h"
#include "sys/systime.h"
#include "ui/enums.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string quoted(const std::string& s) { return i18n::quoted(s); }

// The names a question lists: the first six, then how many more there are.
std::vector<std::string> listed_names(const std::vector<std::string>& names) {
  // The lower of the two counts keeps the end of the range inside the list. Seven names give six
  // and "and 1 more"; six names give just the six.
  std::vector<std::string> out(names.begin(), names.begin() + std::ptrdiff_t(std::min<size_t>(names.size(), 6)));
  if (names.size() > 6) out.push_back(fill_placeholders(translate("", "and {0} more"), {core::group_digits(names.size() - 6)}));
  return out;
}

}  // namespace

// Waiting and paused are tested first, so a job that is paused while still queued looks paused. A
// started job without totals looks the same as a queued one, since there is no progress to draw
// yet.
int job_look(const JobRow& row) {
  if (row.state == JobRowState::Waiting || row.paused) return 1;
  if (row.state == JobRowState::Queued) return 4;
  return row.files_total == 0 && row.bytes_total == 0 ? 4 : 0;
}

// Bytes decide when there are any, because files differ in size. A job of empty files falls back
// to the file count, so 3 of 4 files give 0.75, and without totals the result is 0 and nothing is
// divided by zero.
float job_fraction(const JobRow& row) {
  if (row.bytes_total > 0) return float(double(row.bytes_done) / double(row.bytes_total));
  if (row.files_total > 0) return float(double(row.files_done) / double(row.files_total));
  return 0.0f;
}

std::string job_label(const JobRow& row) {
  if (row.state == JobRowState::Waiting) return fill_placeholders(translate("", "{0} · needs your answer"), {row.title});
  return row.title;
}

// Rounds minutes up, so 61 seconds read "about 2 min left"; from an hour on it counts in tenths of
// hours, and 5400 seconds become 1.5.
std::string time_left_text(double s) {
  // Written as "not at least 60" so that a value that is not a number ends up here as well and
  // never reaches the conversion to an integer below.
  if (!(s >= 60)) return translate("", "less than a minute left");
  if (s < 3600) {
    const double minutes = std::max(0.0, std::ceil(s / 60));
    return fill_placeholders(translate("", "about {0} min left"), {std::to_string(int64_t(minutes))});
  }
  return fill_placeholders(translate("", "about {0} h left"), {core::format_one_decimal(s / 3600)});
}

// The order of the tests matters: a question to the user hides the pause, and both hide the
// numbers.
std::string job_status_text(const JobRow& row) {
  if (row.state == JobRowState::Waiting) return translate("", "Waiting for your answer");
  if (row.paused) return translate("", "Paused");
  if (row.bytes_total == 0) return translate("", "Counting\u2026");
  std::string text = fill_placeholders(translate("progress", "{0} of {1}"),
                                       {core::format_size(row.bytes_done), core::format_size(row.bytes_total)});
  // The rate is 0 until take_progress has measured it, so speed and time left stay away until
  // then, and the division below has a usable divisor.
  if (row.rate > 1) {
    // These are unsigned numbers: if more was done than the total says, a plain subtraction would
    // wrap round to a huge remainder. With 300 MB left at 2 MB/s this gives 150 seconds, shown as
    // "about 3 min left".
    const uint64_t left = row.bytes_total > row.bytes_done ? row.bytes_total - row.bytes_done : 0;
    text += " \u00B7 " + core::format_size(uint64_t(row.rate)) + "/s";
    text += " \u00B7 " + time_left_text(double(left) / row.rate);
  }
  return text;
}

std::string job_files_text(const JobRow& row) {
  if (row.files_total == 0) return {};
  // The word follows the total: "0 of 1 file", "1 of 3 files".
  const auto total = int64_t(std::min<uint64_t>(row.files_total, INT64_MAX));
  return fill_placeholders(i18n::translate_plural("", "{0} of {1} file", "{0} of {1} files", total),
                           {core::group_digits(row.files_done), core::group_digits(row.files_total)}, total);
}

// Called for each progress report of a job. The counts are taken over every time, but the speed is
// only measured against a sample at least half a second old.
void take_progress(JobRow& row, int64_t now_ms, uint64_t files_done, uint64_t files_total, uint64_t bytes_done,
                   uint64_t bytes_total, std::string item) {
  // A report shows that the job is running, so a queued row becomes a started one; a row that
  // waits for an answer keeps its state.
  if (row.state == JobRowState::Queued) row.state = JobRowState::Started;
  row.files_done = files_done;
  row.files_total = files_total;
  row.bytes_done = bytes_done;
  row.bytes_total = bytes_total;
  row.item = std::move(item);
  // The first report only sets the starting point, since a speed needs two.
  if (!row.sample) {
    row.sample = {now_ms, bytes_done};
    return;
  }
  const int64_t passed = now_ms - row.sample->first;
  // The old sample stays, so quick reports add up until the span is long enough to measure.
  if (passed < 500) return;
  // A byte count that went down counts as no gain; subtracting the unsigned numbers would wrap
  // round.
  const double gained = bytes_done > row.sample->second ? double(bytes_done - row.sample->second) : 0.0;
  // Bytes per second: 1,000,000 bytes gained in 500 ms give 2,000,000.
  const double k = gained / (double(passed) / 1000.0);
  // The first measurement is taken as it is, later ones are smoothed so the shown speed doesn't
  // jump. From 10 MB/s, a new measurement of 20 MB/s leads to 0.3 × 20 + 0.7 × 10 = 13 MB/s.
  row.rate = row.rate == 0 ? k : 0.3 * k + 0.7 * row.rate;
  row.sample = {now_ms, bytes_done};
}

// Only queued rows whose id is in the queue change places, and only among the places they already
// held. The rows A (started), C, B with the queue B, C become A, B, C. Running rows and queued
// rows unknown to the queue stay where they are.
void order_rows_as_queue(std::vector<JobRow>& rows, const std::vector<std::string>& queue) {
  auto rank = [&](const JobRow& r) -> std::optional<size_t> {
    if (r.state != JobRowState::Queued) return std::nullopt;
    auto at = std::find(queue.begin(), queue.end(), r.id);
    if (at == queue.end()) return std::nullopt;
    return size_t(at - queue.begin());
  };
  std::vector<size_t> places;
  std::vector<std::pair<size_t, JobRow>> moved;
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto r = rank(rows[i])) {
      // places and moved grow together, so the last loop refills exactly the rows that were moved
      // out here.
      places.push_back(i);
      moved.emplace_back(*r, std::move(rows[i]));
    }
  // Sorted by rank alone, so JobRow needs no order of its own. places is already ascending, so the
  // lowest rank lands in the topmost place.
  std::stable_sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (size_t k = 0; k < places.size(); ++k) rows[places[k]] = std::move(moved[k].second);
}

// The dialog sends the markup's numbers; the engine reads them as its own
// choices, so the two lists must agree on every value.
namespace {
using Engine = jobs::ConflictChoice;
namespace Dialog = ui::ConflictChoice;
// A number changed on one side stops the build here, before an answer could be read as a different
// choice. A choice added to both lists needs its own line.
static_assert(int(Engine::Replace) == Dialog::Replace);
static_assert(int(Engine::KeepBoth) == Dialog::KeepBoth);
static_assert(int(Engine::RenameExisting) == Dialog::RenameExisting);
static_assert(int(Engine::KeepNewer) == Dialog::KeepNewer);
static_assert(int(Engine::Skip) == Dialog::Skip);
static_assert(int(Engine::SkipIdentical) == Dialog::SkipIdentical);
static_assert(int(Engine::Resume) == Dialog::Resume);
static_assert(int(Engine::Stop) == Dialog::Stop);
}  // namespace

jobs::ConflictChoice conflict_choice_of(int answer) { return jobs::conflict_dialog_choice(answer); }

// Describes the first item as compared with the other. Equal times don't count as newer and equal
// sizes don't count as larger, so two equal items get no badge. A 5 MB file from Monday against a
// 3 MB file from Tuesday gives "Larger" for the first and "Newer" for the second.
std::string conflict_badge(uint64_t size, int64_t modified, uint64_t other_size, int64_t other_modified) {
  const bool newer = modified > other_modified;
  const bool larger = size > other_size;
  if (!newer) return larger ? translate("", "Larger") : std::string();
  return larger ? translate("", "Newer, larger") : translate("", "Newer");
}

// Goes by size and time only; the contents are not compared.
bool conflict_identical(const jobs::Conflict& c) {
  // Whole 2-second periods, counted from 1970 (floor for times before it).
  auto period = [](int64_t ms) { return ms >= 0 ? ms / 2000 : -((-ms + 1999) / 2000); };
  return c.source_size == c.destination_size && period(c.source_modified) == period(c.destination_modified);
}

// Builds one of the two cards: the item being brought in, or the one already in its place.
ConflictCardText conflict_card(const jobs::Conflict& c, bool incoming) {
  ConflictCardText t;
  const std::string& path = incoming ? c.source : c.destination;
  t.label = incoming ? translate("", "New") : translate("", "Already there");
  t.name = core::path_leaf_name(path);
  t.location = core::parent_path(path).value_or(std::string());
  const uint64_t size = incoming ? c.source_size : c.destination_size;
  const int64_t modified = incoming ? c.source_modified : c.destination_modified;
  t.size = core::format_size(size);
  // A time of 0 or less gives an empty date, where formatting it would show a day around 1970 or
  // earlier.
  t.date = modified > 0 ? core::format_date_iso(sys::local_from_utc(modified)) : std::string();
  // The arguments swap sides with the card, so its badge speaks of the card's own item.
  t.badge = incoming ? conflict_badge(c.source_size, c.source_modified, c.destination_size, c.destination_modified)
                     : conflict_badge(c.destination_size, c.destination_modified, c.source_size, c.source_modified);
  return t;
}

// Uses the destination's name, since that is the one already taken, and tells folder from item by
// what is being brought in.
std::string conflict_heading(const jobs::Conflict& c, const std::string& folder_title) {
  const std::string name = core::path_leaf_name(c.destination);
  return fill_placeholders(c.source_is_folder ? translate("", "There's already a folder named \u201C{0}\u201D in {1}")
                                              : translate("", "There's already an item named \u201C{0}\u201D in {1}"),
                           {name, folder_title});
}

// Items on a server have no Recycle Bin to go to.
bool delete_is_permanent(const std::vector<core::Location>& items, bool asked_permanent) {
  return asked_permanent || !jobs::runs_here(items);
}

// The title names a single item and counts several, whose names then go into the list below it.
Question delete_question(const std::vector<core::Location>& items, size_t read_only, bool permanent) {
  const bool server = !jobs::runs_here(items);
  // Worked out here again, so a question about items on a server gets the permanent wording even
  // if the caller passed false.
  permanent = permanent || server;
  Question q;
  std::string name;
  if (items.size() == 1) {
    name = quoted(core::path_leaf_name(items[0].text()));
  } else {
    name = fill_placeholders(translate("", "these {0} items"), {core::group_digits(items.size())});
    std::vector<std::string> leaves;
    for (const core::Location& item : items) leaves.push_back(core::path_leaf_name(item.text()));
    q.items = listed_names(leaves);
  }
  if (server)
    q.message = translate("", "Servers have no Recycle Bin. This can't be undone.");
  else if (permanent && items.size() == 1)
    q.message = translate("", "It won't go to the Recycle Bin. This can't be undone.");
  else if (permanent)
    q.message = translate("", "They won't go to the Recycle Bin. This can't be undone.");
  else if (items.size() == 1)
    q.message = translate("", "Ctrl+Z brings it back, and so does the Recycle Bin.");
  else
    q.message = translate("", "Ctrl+Z brings them back, and so does the Recycle Bin.");
  // These sentences are appended to the message, hence their leading space. Two read-only items
  // out of five give "Some of them are read-only."
  if (read_only > 0) {
    if (items.size() == 1)
      q.message += translate("", " It is read-only.");
    else if (read_only >= items.size())
      q.message += translate("", " All of them are read-only.");
    else
      q.message += translate("", " Some of them are read-only.");
  }
  q.cancel_text = translate("", "Cancel");
  if (permanent) {
    q.title = fill_placeholders(translate("", "Permanently delete {0}?"), {name});
    q.ok_text = translate("", "Delete permanently");
    q.danger = true;
  } else {
    q.title = fill_placeholders(translate("", "Move {0} to the Recycle Bin?"), {name});
    q.ok_text = translate("", "Delete");
    // Only the Recycle Bin question offers to stop asking; a permanent deletion has no such box.
    q.check_text = translate("", "Don't ask again for the Recycle Bin");
  }
  return q;
}

Question delete_item_question(const std::string& path, size_t number, size_t total, bool permanent) {
  Question q;
  const std::string name = core::path_leaf_name(path);
  q.title = fill_placeholders(permanent ? translate("", "Permanently delete \u201C{0}\u201D?")
                                        : translate("", "Move \u201C{0}\u201D to the Recycle Bin?"),
                              {name});
  // The last part brings its own space or is empty: "Item 2 of 5. This can't be undone." or just
  // "Item 2 of 5."
  q.message = fill_placeholders(translate("", "Item {0} of {1}.{2}"),
                                {std::to_string(number), std::to_string(total),
                                 permanent ? translate("", " This can't be undone.") : std::string()});
  q.ok_text = permanent ? translate("", "Delete permanently") : translate("", "Delete");
  q.cancel_text = translate("", "Keep");
  q.danger = permanent;
  q.check_text = translate("", "Do the same for the rest");
  return q;
}

// Takes the names as they are, since they are not paths, and sets no danger mark because only the
// collections go and their files stay.
Question delete_collections_question(const std::vector<std::string>& names) {
  Question q;
  if (names.size() == 1) {
    q.title = fill_placeholders(translate("", "Delete the collection \u201C{0}\u201D?"), {names[0]});
    q.message = translate("", "The files in it stay where they are.");
  } else {
    q.title = fill_placeholders(translate("", "Delete {0} collections?"), {std::to_string(names.size())});
    q.message = translate("", "The files in them stay where they are.");
    q.items = listed_names(names);
  }
  q.ok_text = translate("", "Delete");
  q.cancel_text = translate("", "Cancel");
  return q;
}

Question wipe_question(const std::vector<core::Location>& items) {
  Question q;
  const std::string name = items.size() == 1 ? quoted(core::path_leaf_name(items[0].text()))
                                             : fill_placeholders(translate("", "these {0} items"),
                                                                 {std::to_string(items.size())});
  q.title = fill_placeholders(translate("", "Wipe {0}?"), {name});
  q.message = translate("", "Their contents are overwritten before they're deleted, so they can't be brought back, not even from the Recycle Bin. On an SSD the drive may still keep old copies that no program can reach.");
  // Up to twelve names are listed, for a single item too. With 20 items the title still tells the
  // full count.
  for (size_t i = 0; i < items.size() && i < 12; ++i) q.items.push_back(core::path_leaf_name(items[i].text()));
  q.ok_text = translate("", "Wipe");
  q.cancel_text = translate("", "Cancel");
  q.danger = true;
  return q;
}

}  // namespace orv::app
