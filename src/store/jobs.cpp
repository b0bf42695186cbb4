/*
 * Records jobs, their undo entries and the file log in SQLite. Writers check their JSON text
 * before they take the store lock, and put statements that depend on each other in one
 * transaction. An undo entry is either written whole or opened as pending, extended by numbered
 * rows of undo_parts while its job runs, and then closed as done or expired. Readers merge those
 * parts back into the entry's items. Several writers of undo records pass their failures through
 * noted, so that a later undo doesn't take an older job for the last one.
 */
#include "store/jobs.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/path.h"
#include "core/unicode.h"
#include "store/json_text.h"
#include "store/labels.h"

namespace orv::store {
namespace {

// The column numbers follow kUndoColumns. store_cut_off_undo_entries writes out the same six
// columns itself and adds a seventh, so a change of the order has to be made in all three places.
UndoEntry read_undo(Row& r) {
  UndoEntry e;
  e.id = r.i64(0);
  e.job_id = r.opt_text(1);
  e.action = r.text(2);
  // Items that don't parse become JSON null instead of failing the read, so one damaged entry
  // doesn't hide the others of a listing.
  e.items = parse_json(r.text(3)).value_or(nullptr);
  e.created_at = r.i64(4);
  e.state = r.text(5);
  return e;
}

// A record that couldn't be written leaves its job past undoing: the undo of
// the last job must not reach past it.
template <class R>
R noted(const Store& store, R result) {
  // Some callers get here while they hold the store lock, others (store_start_job) after it is
  // released, so store_note_unrecorded has to work in both situations. The result itself passes
  // through unchanged.
  if (!result) store_note_unrecorded(store);
  return result;
}

// Ends in "FROM " so that a caller can append either the table or a subselect, as
// store_done_undo_entry does.
const std::string kUndoColumns = "SELECT id, job_id, action, items, created_at, state FROM ";

// While it lives, SQLite checks no CHECK constraint: for writes whose values
// were checked before it is made (and that none of its scopes overlap).
class ChecksDone {
 public:
  explicit ChecksDone(Connection& c) : c_(c) { off_ = c_.exec("PRAGMA ignore_check_constraints = ON").has_value(); }
  ~ChecksDone() {
    if (off_) (void)c_.exec("PRAGMA ignore_check_constraints = OFF");
  }
  // A copy that died first would turn the checks on again while the other still lives. Deleting
  // the copy operations also rules out moves, so an object has to be built where it will stay.
  ChecksDone(const ChecksDone&) = delete;
  ChecksDone& operator=(const ChecksDone&) = delete;

 private:
  Connection& c_;
  bool off_ = false;
};

// The JSON texts of the job's settings and of undo items are the only values
// that a CHECK of theirs looks at, with json_valid(), which parses the whole
// text again (a large rename's record is most of a megabyte). Text seen here
// to be JSON goes without that check; any other is left to it, as before.
std::optional<ChecksDone> json_checked(Connection& c, std::string_view json) {
  // The caller must keep the result in a named variable until its write has run. Nothing reads
  // that variable, but without it the checks would be back on before the write.
  return is_json_text(json) ? std::optional<ChecksDone>(std::in_place, c) : std::nullopt;
}

// The parts of an entry written while its job ran, appended to the arrays of
// its items in their order; a part that doesn't parse makes the items null,
// as a stored text that doesn't parse does.
StoreStatus add_parts(Connection& c, UndoEntry& e) {
  // Part numbers run through an entry across its members, so this order is the order of writing.
  // Items {"pairs":[A]} with the parts pairs [B] and pairs [C] become {"pairs":[A,B,C]}.
  auto st = c.prepare("SELECT member, items FROM undo_parts WHERE entry_id = ?1 ORDER BY part");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(e.id); !b) return b;
  auto parts = st->all([](Row& r) { return std::pair{r.text(0), r.text(1)}; });
  if (!parts) return std::unexpected(parts.error());
  for (auto& [member, text] : *parts) {
    // Items that aren't an object, such as the null read_undo gives for damaged text, stay as they
    // are. Indexing an array or a plain value by a name would throw.
    if (!e.items.is_object()) break;
    auto elements = parse_json(text);
    // Indexing creates a missing member as null, which the next line turns into an empty array. A
    // member that exists only in parts, such as "changed", starts this way.
    auto& into = e.items[member];
    if (into.is_null()) into = nlohmann::json::array();
    // One damaged part drops the items as a whole, because a list with a gap would look complete
    // to whoever undoes it.
    if (!elements || !elements->is_array() || !into.is_array()) {
      e.items = nullptr;
      break;
    }
    for (auto& element : *elements) into.push_back(std::move(element));
  }
  return {};
}

// Must be called while the caller still holds the store lock, as the parts are read over the same
// connection. A failure to read the parts of one entry fails the whole list.
StoreResult<std::vector<UndoEntry>> with_parts(Connection& c, StoreResult<std::vector<UndoEntry>> entries) {
  if (entries)
    for (auto& e : *entries)
      if (auto s = add_parts(c, e); !s) return std::unexpected(s.error());
  return entries;
}

StoreResult<std::optional<UndoEntry>> with_parts(Connection& c, StoreResult<std::optional<UndoEntry>> entry) {
  // An empty optional means that no entry was found and passes through as such, not as an error.
  if (entry && *entry)
    if (auto s = add_parts(c, **entry); !s) return std::unexpected(s.error());
  return entry;
}

// A pending undo entry; gives its id.
StoreResult<int64_t> insert_pending_entry(Connection& c, const std::optional<std::string_view>& job_id,
                                          std::string_view action, const std::string& items_json, int64_t now) {
  if (auto s = c.run("INSERT INTO undo_entries (job_id, action, items, state, created_at, updated_at) "
                     "VALUES (?1, ?2, ?3, 'pending', ?4, ?4)",
                     job_id, action, items_json, now);
      !s)
    return std::unexpected(s.error());
  // The row id belongs to the connection's latest insert, so it has to be read before the lock is
  // released or another row is inserted.
  return c.last_insert_rowid();
}

// Appends elements (a JSON array text) to the array `member` of an entry's items.
StoreStatus insert_part(Connection& c, int64_t entry_id, std::string_view member, const std::string& items_json) {
  const auto checked = json_checked(c, items_json);
  // The number is one above the entry's highest, whatever the member: after parts 1 and 2 comes 3,
  // and the first part of an entry gets 1. Where the highest part was deleted its number is used
  // again, which leaves the order of the remaining parts intact.
  return c.run("INSERT INTO undo_parts (entry_id, part, member, items) VALUES "
               "(?1, (SELECT coalesce(max(part), 0) + 1 FROM undo_parts WHERE entry_id = ?1), ?2, ?3)",
               entry_id, member, items_json);
}

}  // namespace

StoreStatus store_insert_job(const Store& store, std::string_view id, std::string_view kind, std::string_view queue_key,
                             const nlohmann::json& spec) {
  auto text = json_text(spec, "job spec serialize");
  if (!text) return std::unexpected(text.error());
  return store_insert_job_record(store, id, kind, queue_key, std::move(*text));
}

StoreStatus store_insert_job_record(const Store& store, std::string_view id, std::string_view kind,
                                    std::string_view queue_key, std::string spec_json) {
  // The row and its settings together; the settings are never written again.
  auto started =
      store_start_job(store, {.id = id, .kind = kind, .queue_key = queue_key, .settings_json = std::move(spec_json)});
  if (!started) return std::unexpected(started.error());
  return {};
}

namespace {

// Writes the job row, its settings and, when undo_action is given, a pending undo entry with its
// first part, all in one transaction. So a job can't be on record without the undo entry it was to
// start with. Gives the entry's id, or 0 when the job has none.
StoreResult<int64_t> start_job(const Store& store, const JobStart& start) {
  auto settings = record_json(start.settings_later ? std::string() : start.settings_json, "job spec serialize");
  if (!settings) return std::unexpected(settings.error());
  std::optional<std::string> items, part;
  // first_part counts only together with undo_action, since a part needs an entry to belong to.
  if (start.undo_action) {
    auto text = record_json(start.undo_items, "undo items serialize");
    if (!text) return std::unexpected(text.error());
    items = std::move(*text);
    if (start.first_part) {
      auto elements = record_json(start.first_part->second, "undo items serialize");
      if (!elements) return std::unexpected(elements.error());
      part = std::move(*elements);
    }
  }
  // While the number of files is unknown, the byte total is stored as NULL too, so a 0 in
  // bytes_total isn't taken for a measured size.
  const std::optional<int64_t> bytes_total = start.files_total ? std::optional<int64_t>(start.bytes_total) : std::nullopt;
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // Only a job that starts in state "running" gets a started_at here. For any other state it stays
  // NULL until an update first sets the job to running.
  if (auto s = lock->run("INSERT INTO jobs (id, kind, state, queue_key, files_total, bytes_total, started_at, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, CASE WHEN ?3 = 'running' THEN ?7 END, "
                         "?7, ?7)",
                         start.id, start.kind, start.state, start.queue_key, start.files_total, bytes_total, now);
      !s)
    return std::unexpected(s.error());
  if (!start.settings_later) {
    // This object ends with the block, before insert_part makes one of its own further down. If
    // the two overlapped, the inner one would turn the checks back on under the outer one.
    const auto checked = json_checked(lock.conn(), *settings);
    if (auto s = lock->run("INSERT INTO job_settings (job_id, settings) VALUES (?1, ?2)", start.id, *settings); !s)
      return std::unexpected(s.error());
  }
  int64_t entry = 0;
  if (items) {
    auto made = insert_pending_entry(lock.conn(), start.id, *start.undo_action, *items, now);
    if (!made) return std::unexpected(made.error());
    entry = *made;
    if (part)
      if (auto s = insert_part(lock.conn(), entry, start.first_part->first, *part); !s)
        return std::unexpected(s.error());
  }
  if (auto s = tx->commit(); !s) return std::unexpected(s.error());
  return entry;
}

}  // namespace

StoreResult<int64_t> store_start_job(const Store& store, const JobStart& start) {
  // A failure is noted only when an undo entry was to be written. A job that never had one doesn't
  // stand in the way of undoing the job before it.
  return start.undo_action ? noted(store, start_job(store, start)) : start_job(store, start);
}

StoreStatus store_add_job_settings(const Store& store, std::string_view id, std::string settings_json) {
  auto settings = record_json(std::move(settings_json), "job spec serialize");
  if (!settings) return std::unexpected(settings.error());
  auto lock = lock_store(store);
  const auto checked = json_checked(lock.conn(), *settings);
  return lock->run("INSERT OR REPLACE INTO job_settings (job_id, settings) VALUES (?1, ?2)", id, *settings);
}

StoreStatus store_update_job(const Store& store, std::string_view id, std::string_view state, int64_t files_done,
                             int64_t bytes_done, const std::optional<std::string>& error) {
  int64_t now = now_ms();
  // For a state outside these three, finished_at is written as NULL, so a job set back to running
  // loses its earlier finishing time.
  bool finished = state == "done" || state == "aborted" || state == "failed";
  std::optional<int64_t> finished_at = finished ? std::optional<int64_t>(now) : std::nullopt;
  auto lock = lock_store(store);
  // The first start is kept: a job that began running at 1000, waited and runs again at 5000 still
  // has started_at 1000. The error is overwritten too, so passing none clears an earlier one.
  return lock->run(
      "UPDATE jobs SET state = ?2, files_done = ?3, bytes_done = ?4, error = ?5, "
      "started_at = coalesce(started_at, CASE WHEN ?2 = 'running' THEN ?6 END), "
      "finished_at = ?7, updated_at = ?6 WHERE id = ?1",
      id, state, files_done, bytes_done, error, now, finished_at);
}

StoreResult<bool> store_fail_unfinished_job(const Store& store, std::string_view id, std::string_view error) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // The state is tested inside the UPDATE, so a job that has already ended keeps its own result
  // and error.
  if (auto done = lock->run("UPDATE jobs SET state = 'failed', error = ?2, finished_at = ?3, updated_at = ?3 "
                            "WHERE id = ?1 AND state NOT IN ('done', 'failed', 'aborted')",
                            id, error, now);
      !done)
    return std::unexpected(done.error());
  // False means that no job has this id or that the job had already ended; neither is an error.
  return lock->changes() > 0;
}

StoreStatus store_set_job_totals(const Store& store, std::string_view id, int64_t files_total, int64_t bytes_total) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  return lock->run("UPDATE jobs SET files_total = ?2, bytes_total = ?3, updated_at = ?4 WHERE id = ?1", id, files_total,
                   bytes_total, now);
}

StoreStatus store_set_job_totals(const Store& store, std::string_view id, int64_t files_total, int64_t bytes_total,
                                 std::string_view state, int64_t files_done, int64_t bytes_done) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // Does the work of two updates in one statement, so there is one commit to wait for. It leaves
  // finished_at and error alone, so the end of a job belongs to store_update_job.
  return lock->run(
      "UPDATE jobs SET files_total = ?2, bytes_total = ?3, state = ?4, files_done = ?5, bytes_done = ?6, "
      "started_at = coalesce(started_at, CASE WHEN ?4 = 'running' THEN ?7 END), updated_at = ?7 WHERE id = ?1",
      id, files_total, bytes_total, state, files_done, bytes_done, now);
}

StoreStatus store_set_job_progress(const Store& store, std::string_view id, int64_t files_done, int64_t bytes_done) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // The condition drops a progress report that arrives after the job has finished, which would
  // otherwise replace its final counts. The call still succeeds then.
  return lock->run("UPDATE jobs SET files_done = ?2, bytes_done = ?3, updated_at = ?4 WHERE id = ?1 AND finished_at IS NULL",
                   id, files_done, bytes_done, now);
}

StoreResult<int64_t> store_push_undo(const Store& store, const std::optional<std::string>& job_id,
                                     std::string_view action, const nlohmann::json& items) {
  auto text = json_text(items, "undo items serialize");
  if (!text) return std::unexpected(text.error());
  return store_push_undo_record(store, job_id, action, std::move(*text));
}

StoreResult<int64_t> store_push_undo_record(const Store& store, const std::optional<std::string>& job_id,
                                            std::string_view action, std::string items_json) {
  auto text = record_json(std::move(items_json), "undo items serialize");
  // Text that isn't JSON is noted like a failed write, because the record is lost in both cases.
  if (!text) return noted(store, StoreResult<int64_t>(std::unexpected(text.error())));
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // Names no state, so the new row takes the default of the column, unlike insert_pending_entry
  // and store_push_final_undo_record, which set theirs.
  if (auto s = lock->run("INSERT INTO undo_entries (job_id, action, items, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?4)",
                         job_id, action, *text, now);
      !s)
    return noted(store, StoreResult<int64_t>(std::unexpected(s.error())));
  return lock->last_insert_rowid();
}

StoreResult<int64_t> store_open_undo(const Store& store, const std::optional<std::string>& job_id,
                                     std::string_view action, std::string items_json) {
  auto text = record_json(std::move(items_json), "undo items serialize");
  if (!text) return std::unexpected(text.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // The view points into job_id, which outlives the insert below.
  std::optional<std::string_view> job;
  if (job_id) job = *job_id;
  return noted(store, insert_pending_entry(lock.conn(), job, action, *text, now));
}

namespace {

// A pending entry made done (with its items written whole when given),
// without its write-ahead parts.
// Within a transaction.
// `final`: it stays listed but is never undone (state "expired").
StoreStatus close_entry_in(Connection& c, int64_t id, int64_t now, const std::optional<std::string>& items,
                           bool final = false) {
  // Declared outside the block so that the checks are back on before the statements after it run,
  // while the result is still there to look at.
  StoreStatus set;
  {
    // The state set is one of its list and the action stays: the items alone could fail a check.
    const auto checked = items ? json_checked(c, *items) : std::optional<ChecksDone>();
    // The test for 'pending' lets an entry be closed once; a second close changes nothing. Without
    // new items, coalesce keeps the stored ones. created_at moves to the closing time, so the
    // entry sorts by when its job ended and not by when it was opened.
    set = c.run("UPDATE undo_entries SET state = ?4, items = coalesce(?3, items), created_at = ?2, "
                "updated_at = ?2 WHERE id = ?1 AND state = 'pending'",
                id, now, items, std::string_view(final ? "expired" : "done"));
  }
  if (!set) return set;
  // No row changed means that the entry was closed or dropped before. That is a success, and its
  // parts are left alone.
  if (c.changes() == 0) return {};
  // The intents (paths and identities, which the file log keeps as well) go
  // without zeroing the pages they leave: that wrote their whole size again
  // at the end of every job. Every other delete zeroes what it frees as set.
  auto mode = c.prepare("PRAGMA secure_delete");
  if (!mode) return std::unexpected(mode.error());
  // The mode is read first so that it can be put back below, since it holds for the connection and
  // not just for this delete.
  auto was = mode->first([](Row& r) { return r.i64(0); });
  *mode = Statement();
  if (!was) return std::unexpected(was.error());
  if (auto s = c.exec("PRAGMA secure_delete = FAST"); !s) return s;
  // The result is kept instead of returned at once, so that the earlier mode is put back also when
  // the delete fails. Only the intents go; other parts, such as "pairs", stay and are merged by
  // the readers.
  StoreStatus deleted = c.run("DELETE FROM undo_parts WHERE entry_id = ?1 AND member = 'intents'", id);
  // Read back as 0, 1 or 2; set by 0, 1 or FAST (a number is read as true or false).
  const int64_t before = was->value_or(1);
  // A mode read as 2 goes back to FAST and 0 back to 0. Anything else becomes 1, as does a read
  // that gave no row, so in doubt the deleted content is zeroed.
  if (auto s = c.exec(before == 2 ? "PRAGMA secure_delete = FAST" : before == 0 ? "PRAGMA secure_delete = 0"
                                                                                   : "PRAGMA secure_delete = 1");
      !s)
    return s;
  return deleted;
}

// Each failure on the way is noted, even that of beginning the transaction: the job has done its
// work, but its entry still isn't done.
StoreStatus close_entry(const Store& store, int64_t id, const std::optional<std::string>& items, bool final = false) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return noted(store, StoreStatus(std::unexpected(tx.error())));
  if (auto s = close_entry_in(lock.conn(), id, now, items, final); !s) return noted(store, s);
  return noted(store, tx->commit());
}

// The parts' texts, each checked as a record writer's JSON.
StoreResult<std::vector<std::string>> part_texts(std::vector<UndoPart>& parts) {
  // texts[k] belongs to parts[k]; callers rely on the equal order. The JSON is moved out of the
  // parts, which keep their entry_id and member. Callers do this before taking the lock, so bad
  // text costs no transaction.
  std::vector<std::string> texts;
  texts.reserve(parts.size());
  for (auto& part : parts) {
    auto text = record_json(std::move(part.items_json), "undo items serialize");
    if (!text) return std::unexpected(text.error());
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace

// The items stay as they were when the entry was opened, and what the job did since is in the
// entry's parts.
StoreStatus store_close_undo(const Store& store, int64_t id) { return close_entry(store, id, std::nullopt); }

StoreStatus store_close_undo(const Store& store, int64_t id, std::string items_json) {
  auto text = record_json(std::move(items_json), "undo items serialize");
  if (!text) return std::unexpected(text.error());
  return close_entry(store, id, *text);
}

StoreStatus store_close_undo_final(const Store& store, int64_t id, std::optional<std::string> items_json) {
  // An expired entry is passed over by the queries for 'done' entries, so it isn't offered for
  // undoing. store_list_undo_entries leaves out only pending ones and still shows it.
  std::optional<std::string> text;
  if (items_json) {
    auto checked = record_json(std::move(*items_json), "undo items serialize");
    if (!checked) return std::unexpected(checked.error());
    text = std::move(*checked);
  }
  return close_entry(store, id, text, true);
}

StoreResult<int64_t> store_push_final_undo_record(const Store& store, const std::optional<std::string>& job_id,
                                                  std::string_view action, std::string items_json) {
  auto text = record_json(std::move(items_json), "undo items serialize");
  if (!text) return noted(store, StoreResult<int64_t>(std::unexpected(text.error())));
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // Leaves the entry in the same state as store_close_undo_final, for a record that was never
  // opened as pending.
  if (auto s = lock->run("INSERT INTO undo_entries (job_id, action, items, state, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, 'expired', ?4, ?4)",
                         job_id, action, *text, now);
      !s)
    return noted(store, StoreResult<int64_t>(std::unexpected(s.error())));
  return lock->last_insert_rowid();
}

StoreStatus store_drop_undo(const Store& store, int64_t id) {
  auto lock = lock_store(store);
  // An entry that is already closed isn't touched, and the call succeeds all the same, so this
  // can't remove the record of a finished job.
  return lock->run("DELETE FROM undo_entries WHERE id = ?1 AND state = 'pending'", id);
}

StoreStatus store_add_undo_part(const Store& store, int64_t id, std::string_view member, std::string items_json) {
  // Checked once, before the loop. insert_part takes the text by const reference, so each try can
  // use it again.
  auto text = record_json(std::move(items_json), "undo items serialize");
  if (!text) return std::unexpected(text.error());
  // A job goes on once its names are written, so a store another program holds
  // past the wait of one write is waited for again, for a while: the names
  // are not given up at the first refusal.
  constexpr int kTries = 15;
  // The lock is taken anew in each round and released at its end, so other threads can use the
  // store between two tries. Only a busy database leads to another try. A different error returns
  // at once, and the fifteenth result is returned whatever it is.
  for (int tried = 1;; ++tried) {
    auto lock = lock_store(store);
    auto done = insert_part(lock.conn(), id, member, *text);
    if (done || tried == kTries || done.error().kind != StoreError::Kind::sqlite ||
        done.error().code != SQLITE_BUSY)
      return done;
  }
}

StoreResult<std::vector<CutOffEntry>> store_cut_off_undo_entries(const Store& store,
                                                                 const std::vector<std::string>& job_ids) {
  // The ids travel as one JSON array that json_each spreads into rows, so the statement has a
  // single parameter however many ids there are.
  auto ids = json_text(nlohmann::json(job_ids), "job ids serialize");
  if (!ids) return std::unexpected(ids.error());
  auto lock = lock_store(store);
  // Picks done entries whose job is listed or that still have intents, provided that the job has
  // ended or has no row any more. close_entry_in deletes the intents of an entry it makes done, so
  // intents left on a done entry show that it was closed in another way. The last column is the
  // job's last update or, without a job row, the entry's own created_at.
  auto st = lock->prepare(
      "SELECT u.id, u.job_id, u.action, u.items, u.created_at, u.state, coalesce(j.updated_at, u.created_at) "
      "FROM undo_entries u LEFT JOIN jobs j ON j.id = u.job_id "
      "WHERE u.state = 'done' AND (u.job_id IN (SELECT value FROM json_each(?1)) OR "
      "EXISTS (SELECT 1 FROM undo_parts p WHERE p.entry_id = u.id AND p.member = 'intents')) "
      "AND (j.id IS NULL OR j.state IN ('failed', 'aborted', 'done')) ORDER BY u.id");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(*ids); !b) return std::unexpected(b.error());
  auto found = st->all([](Row& r) { return CutOffEntry{read_undo(r), r.i64(6)}; });
  *st = Statement();
  if (!found) return std::unexpected(found.error());
  // The intents are parts like the others, so they end up in the entry's items under "intents".
  for (auto& c : *found)
    if (auto s = add_parts(lock.conn(), c.entry); !s) return std::unexpected(s.error());
  return found;
}

// Finishes an entry found by store_cut_off_undo_entries. With `keep` it gains the given parts and
// loses its intents; without it the entry is deleted. The job's count of finished files is raised
// in both cases, in the same transaction.
StoreStatus store_settle_undo(const Store& store, int64_t id, std::vector<UndoPart> parts, int64_t made_at,
                              bool keep, int64_t finished) {
  auto texts = part_texts(parts);
  if (!texts) return std::unexpected(texts.error());
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // This has to come before the delete below, because the job is found through the entry's row.
  // max() keeps a higher count that is already stored: 12 stays 12 when 9 is given. An entry
  // without a job updates nothing.
  if (auto s = lock->run("UPDATE jobs SET files_done = max(files_done, ?2) "
                         "WHERE id = (SELECT job_id FROM undo_entries WHERE id = ?1)",
                         id, finished);
      !s)
    return s;
  if (!keep) {
    if (auto s = lock->run("DELETE FROM undo_entries WHERE id = ?1", id); !s) return s;
    return tx->commit();
  }
  for (size_t k = 0; k < parts.size(); ++k)
    if (auto s = insert_part(lock.conn(), id, parts[k].member, (*texts)[k]); !s) return s;
  // Without intents the entry no longer matches that half of the search in
  // store_cut_off_undo_entries.
  if (auto s = lock->run("DELETE FROM undo_parts WHERE entry_id = ?1 AND member = 'intents'", id); !s) return s;
  // The time can only move forward: a created_at of 2000 stays with a made_at of 1500 and becomes
  // 2600 with 2600. This time decides which entry counts as the last one.
  if (auto s = lock->run("UPDATE undo_entries SET created_at = max(created_at, ?2), updated_at = ?3 WHERE id = ?1",
                         id, made_at, now);
      !s)
    return s;
  return tx->commit();
}

StoreResult<std::optional<UndoEntry>> store_pending_undo_entry(const Store& store, int64_t id) {
  auto lock = lock_store(store);
  auto st = lock->prepare(kUndoColumns + "undo_entries WHERE id = ?1 AND state = 'pending'");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(id); !b) return std::unexpected(b.error());
  auto entry = st->first([](Row& r) { return read_undo(r); });
  *st = Statement();
  // The statement was dropped above, so its read of undo_entries has ended before the parts are
  // read on the same connection.
  return with_parts(lock.conn(), std::move(entry));
}

StoreResult<std::optional<std::pair<std::string, std::string>>> store_job_settings(const Store& store,
                                                                                  std::string_view job_id) {
  auto lock = lock_store(store);
  // A job without a settings row gives "{}", while an empty optional means that there is no such
  // job. The LEFT JOIN keeps the two apart.
  auto st = lock->prepare(
      "SELECT j.kind, coalesce(s.settings, '{}') FROM jobs j LEFT JOIN job_settings s ON s.job_id = j.id "
      "WHERE j.id = ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(job_id); !b) return std::unexpected(b.error());
  return st->first([](Row& r) { return std::pair{r.text(0), r.text(1)}; });
}

StoreStatus store_count_job_done(const Store& store, std::string_view job_id, int64_t files_done) {
  auto lock = lock_store(store);
  // updated_at is left alone on purpose of order: store_newer_file_jobs compares it for jobs
  // without a finished_at, and a corrected count must not make an old job look newer.
  return lock->run("UPDATE jobs SET files_done = max(files_done, ?2) WHERE id = ?1", job_id, files_done);
}

StoreResult<int64_t> store_newer_file_jobs(const Store& store, const UndoEntry& entry) {
  auto lock = lock_store(store);
  // Counts the other jobs that changed something after the entry was made: with created_at 5000, a
  // job finished at 5000 isn't counted and one at 5001 is. Jobs whose settings have an "undo"
  // member are left out, as are those with an undone entry. IS NOT matters for an entry without a
  // job: `<>` against NULL would drop each row, while IS NOT keeps them. A job without settings
  // counts, because json_type of NULL is NULL.
  auto st = lock->prepare(
      "SELECT count(*) FROM jobs j LEFT JOIN job_settings s ON s.job_id = j.id "
      "WHERE j.id IS NOT ?1 AND coalesce(j.finished_at, j.updated_at) > ?2 "
      "AND json_type(s.settings, '$.undo') IS NULL "
      "AND NOT EXISTS (SELECT 1 FROM undo_entries u WHERE u.job_id = j.id AND u.state = 'undone') "
      "AND (j.files_done > 0 OR EXISTS (SELECT 1 FROM undo_entries u WHERE u.job_id = j.id AND u.state = 'done'))");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(entry.job_id, entry.created_at); !b) return std::unexpected(b.error());
  auto n = st->first([](Row& r) { return r.i64(0); });
  if (!n) return std::unexpected(n.error());
  return n->value_or(0);
}

StoreResult<std::optional<UndoEntry>> store_last_done_undo(const Store& store) {
  auto lock = lock_store(store);
  // The higher id wins between entries of the same millisecond. store_last_done_undo_is must sort
  // in the same way, or the two would name different entries as the last.
  auto st = lock->prepare(kUndoColumns + "undo_entries WHERE state = 'done' ORDER BY created_at DESC, id DESC LIMIT 1");
  if (!st) return std::unexpected(st.error());
  auto entry = st->first([](Row& r) { return read_undo(r); });
  *st = Statement();
  return with_parts(lock.conn(), std::move(entry));
}

StoreResult<bool> store_last_done_undo_is(const Store& store, std::string_view job_id) {
  auto lock = lock_store(store);
  auto st = lock->prepare(
      "SELECT job_id FROM undo_entries WHERE state = 'done' ORDER BY created_at DESC, id DESC LIMIT 1");
  if (!st) return std::unexpected(st.error());
  auto last = st->first([](Row& r) { return r.opt_text(0); });
  if (!last) return std::unexpected(last.error());
  // The three steps ask whether there is a done entry, whether it has a job, and whether that job
  // is the given one. No entry, or one without a job, gives false.
  return *last && **last && ***last == job_id;
}

StoreResult<std::optional<int64_t>> store_done_undo_of_job(const Store& store, std::string_view job_id) {
  auto lock = lock_store(store);
  // The state is read and not filtered on, so that the job's newest closed entry decides.
  auto st = lock->prepare(
      "SELECT id, state FROM undo_entries WHERE job_id = ?1 AND state <> 'pending' "
      "ORDER BY created_at DESC, id DESC LIMIT 1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(job_id); !b) return std::unexpected(b.error());
  auto found = st->first([](Row& r) { return std::pair(r.i64(0), r.text(1)); });
  if (!found) return std::unexpected(found.error());
  // If entry 7 is done but the newer entry 9 of the same job is expired or undone, the answer is
  // none, not 7.
  if (!*found || (*found)->second != "done") return std::optional<int64_t>();
  return std::optional<int64_t>((*found)->first);
}

StoreResult<std::vector<UndoEntry>> store_list_undo_entries(const Store& store, int64_t limit) {
  auto lock = lock_store(store);
  // Undone and expired entries are listed along with the done ones. SQLite takes a negative limit
  // as no limit.
  auto st = lock->prepare(kUndoColumns +
                          "undo_entries WHERE state <> 'pending' ORDER BY created_at DESC, id DESC LIMIT ?1");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(limit); !b) return std::unexpected(b.error());
  auto entries = st->all([](Row& r) { return read_undo(r); });
  *st = Statement();
  return with_parts(lock.conn(), std::move(entries));
}

StoreResult<std::optional<UndoEntry>> store_done_undo_entry(const Store& store, int64_t id) {
  // Only the newest 10,000 entries are looked at, in the listing's order.
  auto lock = lock_store(store);
  // The limit sits in the subselect and so applies before the id is looked for; outside it, the id
  // alone would decide and the limit would have no effect.
  auto st = lock->prepare(
      kUndoColumns +
      "(SELECT * FROM undo_entries WHERE state <> 'pending' ORDER BY created_at DESC, id DESC LIMIT 10000) "
      "WHERE id = ?1 AND state = 'done'");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(id); !b) return std::unexpected(b.error());
  auto entry = st->first([](Row& r) { return read_undo(r); });
  *st = Statement();
  return with_parts(lock.conn(), std::move(entry));
}

StoreStatus store_mark_undo_undone(const Store& store, int64_t id) {
  int64_t now = now_ms();
  auto lock = lock_store(store);
  // There is no test of the earlier state, so the caller has to pass an entry it has really
  // undone. From then on store_newer_file_jobs leaves the entry's job out of its count.
  return lock->run("UPDATE undo_entries SET state = 'undone', updated_at = ?2 WHERE id = ?1", id, now);
}

namespace {

// The key under which the marking matches paths: letters in upper case (as
// SQL's upper() makes ASCII letters), no separator at the end.
std::string match_key(std::string_view path) {
  while (path.size() > 1 && path.back() == '\\') path.remove_suffix(1);
  // `c:\Temp\` ends up as `C:\TEMP`. The query in store_mark_undo_changed builds the same form
  // with upper(rtrim(path, '\')), so the two must change together.
  std::string key(path);
  // Bytes of non-ASCII letters in UTF-8 lie outside a to z and stay as they are, which is also how
  // SQLite's built-in upper() treats them.
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return key;
}

}  // namespace

StoreStatus store_mark_undo_changed(const Store& store, const std::optional<std::string>& job_id,
                                    const std::vector<std::string>& replaced) {
  // With nothing replaced, neither the lock nor a transaction is needed.
  if (replaced.empty()) return {};
  // A replaced path touches an entry that names it or a folder around it.
  std::set<std::string> keys;
  for (const auto& path : replaced) {
    // Climbs from the path to its parent folders and stops at the first key already in the set,
    // since that key's own parents were added with it. After `C:\A\b.txt`, the path `C:\A\c.txt`
    // adds its own key and stops at `C:\A`.
    std::optional<std::string> at = path;
    while (at && keys.insert(match_key(*at)).second) at = core::parent_path(*at);
  }
  auto keys_text = json_text(nlohmann::json(keys), "undo marks serialize");
  if (!keys_text) return std::unexpected(keys_text.error());
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // The paths an entry's undo takes away or moves back: the second of each
  // pair of a copy, move or sync (written whole or in parts), and the made
  // paths of an extraction, conversion or new zip.
  auto st = lock->prepare(
      "WITH keys(key) AS (SELECT value FROM json_each(?1)), "
      "done(id, action, items) AS (SELECT id, action, items FROM undo_entries "
      "  WHERE state = 'done' AND (?2 IS NULL OR job_id IS NOT ?2)), "
      "named(id, path) AS ("
      "  SELECT d.id, t.atom FROM done d, json_tree(d.items, '$.pairs') t "
      "    WHERE d.action IN ('copy', 'move', 'sync') AND t.type = 'text' AND t.key = 1 "
      "  UNION ALL SELECT d.id, t.atom FROM done d JOIN undo_parts p ON p.entry_id = d.id, json_tree(p.items) t "
      "    WHERE d.action IN ('copy', 'move', 'sync') AND p.member = 'pairs' AND t.type = 'text' AND t.key = 1 "
      "  UNION ALL SELECT d.id, t.atom FROM done d, json_tree(d.items, '$.paths') t "
      "    WHERE d.action IN ('extract', 'convert', 'zip') AND t.type = 'text') "
      "SELECT DISTINCT id, path FROM named WHERE upper(rtrim(path, '\\')) IN keys ORDER BY id");
  if (!st) return std::unexpected(st.error());
  // With a job given, its own entries are left out, and IS NOT keeps the entries that have no job.
  // Without one, ?2 is NULL and the done entries of all jobs are looked at.
  if (auto b = st->bind_all(*keys_text, job_id); !b) return b;
  auto found = st->all([](Row& r) { return std::pair{r.i64(0), r.text(1)}; });
  if (!found) return std::unexpected(found.error());
  *st = Statement();
  // The matches were copied out and the statement dropped before this point, because the loop
  // below writes undo_parts, which the query reads. Grouping by entry gives each one a single
  // part, however many of its paths were hit.
  std::map<int64_t, nlohmann::json> marks;
  for (auto& [id, path] : *found) {
    auto& list = marks[id];
    if (list.is_null()) list = nlohmann::json::array();
    list.push_back(std::move(path));
  }
  for (const auto& [id, list] : marks) {
    auto text = json_text(list, "undo marks serialize");
    if (!text) return std::unexpected(text.error());
    // add_parts later shows these paths in the entry's items under "changed". Another call adds
    // another part, so the list grows and can name a path twice.
    if (auto s = insert_part(lock.conn(), id, "changed", *text); !s) return s;
  }
  return tx->commit();
}

namespace {

// The one CHECK of file_log, on the result. SQLite checks it against its list
// of three with a lookup table that it builds anew for every row, as costly as
// the row's own write: rows whose results are checked here go without it.
bool is_file_log_result(std::string_view result) { return result == "ok" || result == "skipped" || result == "failed"; }

// Binds the text without copying it, so the string has to stay unchanged until the statement has
// run for the last time. No value binds NULL.
StoreStatus bind_unowned(Statement& st, int index, const std::optional<std::string>& v) {
  return v ? st.bind_unowned(index, *v) : st.bind(index, std::nullopt);
}

// Lines a statement of several rows inserts at a time: each statement run
// opens the table and its indexes again, which costs as much as a line's own
// write.
constexpr size_t kFileLogRowsAtOnce = 32;

// The rows with statements of kFileLogRowsAtOnce rows, then of one for the
// rest, in their order (the ids follow it as row by row). A place binds again
// only what differs from the row it held before (mostly its paths), and its
// texts without a copy.
StoreStatus insert_file_log_rows(Connection& c, const std::vector<FileLogEntry>& rows, int64_t now) {
  // One result outside the list keeps the checks on for the whole call, and SQLite then judges it
  // as usual.
  std::optional<ChecksDone> checked;
  if (std::all_of(rows.begin(), rows.end(), [](const FileLogEntry& r) { return is_file_log_result(r.result); }))
    checked.emplace(c);
  // Row k has the places 7k+1 to 7k+7, so two rows give (?1,...,?7),(?8,...,?14). The numbers must
  // agree with those bind_rows counts out.
  auto statement = [&c](size_t count) {
    std::string sql = "INSERT INTO file_log (job_id, action, path, dest, result, detail, created_at) VALUES ";
    for (size_t k = 0; k < count; ++k) {
      sql += k ? ",(" : "(";
      for (size_t p = 1; p <= 7; ++p) sql += (p > 1 ? ",?" : "?") + std::to_string(7 * k + p);
      sql += ')';
    }
    return c.prepare(sql);
  };
  // Rounded down to full groups: 70 rows give 64, written by two runs of 32, and the last 6 go one
  // at a time.
  const size_t whole = rows.size() / kFileLogRowsAtOnce * kFileLogRowsAtOnce;
  // Binds `count` rows from `start` to a statement whose places held the rows from `before` (none: nothing bound).
  auto bind_rows = [&](Statement& st, size_t start, size_t count, std::optional<size_t> before) -> StoreStatus {
    for (size_t k = 0; k < count; ++k) {
      const FileLogEntry& r = rows[start + k];
      // The row that was bound to this place in the run before, or null when nothing is bound yet.
      const FileLogEntry* held = before ? &rows[*before + k] : nullptr;
      const int at = int(7 * k);
      StoreStatus b;
      // A skipped bind relies on rewind keeping what is bound. The place then still points at the
      // text of an earlier row, so `rows` as a whole must stay unchanged to the end, not just the
      // group being written.
      if (!held || r.job_id != held->job_id) b = bind_unowned(st, at + 1, r.job_id);
      // Once one bind has failed the rest are skipped, and the first error is the one returned.
      if (b && (!held || r.action != held->action)) b = st.bind_unowned(at + 2, r.action);
      if (b) b = st.bind_unowned(at + 3, r.path);
      if (b) b = bind_unowned(st, at + 4, r.dest);
      if (b && (!held || r.result != held->result)) b = st.bind_unowned(at + 5, r.result);
      if (b && (!held || r.detail != held->detail)) b = bind_unowned(st, at + 6, r.detail);
      // The time is the same for all rows, so each place needs it only once.
      if (b && !held) b = st.bind(at + 7, now);
      if (!b) return b;
    }
    return {};
  };
  if (whole) {
    auto st = statement(kFileLogRowsAtOnce);
    if (!st) return std::unexpected(st.error());
    for (size_t start = 0; start < whole; start += kFileLogRowsAtOnce) {
      st->rewind();
      // The first run has no earlier group and binds every place; later runs compare with the
      // group 32 rows back.
      auto before = start ? std::optional<size_t>(start - kFileLogRowsAtOnce) : std::nullopt;
      if (auto b = bind_rows(*st, start, kFileLogRowsAtOnce, before); !b) return b;
      if (auto s = st->run(); !s) return s;
    }
  }
  if (whole == rows.size()) return {};
  // A new statement with empty places, so its first row is bound in full even when groups were
  // written before it.
  auto st = statement(1);
  if (!st) return std::unexpected(st.error());
  for (size_t i = whole; i < rows.size(); ++i) {
    st->rewind();
    if (auto b = bind_rows(*st, i, 1, i > whole ? std::optional<size_t>(i - 1) : std::nullopt); !b) return b;
    if (auto s = st->run(); !s) return s;
  }
  return {};
}

// What the lines say became of items, for the data kept under their paths:
// an item renamed or moved goes to its new path (one moved whose original
// was kept stays); one deleted, recycled, or replaced by a copy or a
// synchronisation is gone.
ItemFates fates_of(const std::vector<FileLogEntry>& rows) {
  ItemFates fates;
  for (const auto& r : rows) {
    // A step that was skipped or failed left its item where it was.
    if (r.result != "ok") continue;
    const bool replaced = r.detail == "replaced";
    // A move with no detail or with "replaced" took the item to its new path. Any other detail on
    // a move matches none of the branches, so the item keeps its data. This test has to come
    // first, or a move that replaced its target would reach the last branch and count as gone.
    if ((r.action == "rename" || r.action == "move") && r.dest && (!r.detail || replaced))
      fates.moved.emplace_back(r.path, *r.dest);
    else if (r.action == "delete" || r.action == "recycle" || r.action == "wipe" ||
             (r.action == "sync" && (r.detail == "recycled" || (replaced && !r.dest))))
      fates.gone.push_back(r.path);
    else if (replaced && r.dest)
      fates.gone.push_back(*r.dest);
  }
  return fates;
}

}  // namespace

StoreStatus store_add_file_log(const Store& store, const std::optional<std::string>& job_id, std::string_view action,
                               std::string_view path, const std::optional<std::string>& dest, std::string_view result,
                               const std::optional<std::string>& detail) {
  int64_t now = now_ms();
  const ItemFates fates = fates_of({{job_id, std::string(action), std::string(path), dest, std::string(result), detail}});
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  // The checks stay on for this single row, so SQLite itself refuses a result outside its list.
  if (auto s = lock->run("INSERT INTO file_log (job_id, action, path, dest, result, detail, created_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                         job_id, action, path, dest, result, detail, now);
      !s)
    return s;
  // Done in the same transaction as the log line, so the data kept under the paths can't fall out
  // of step with the log.
  if (auto s = follow_item_fates(lock.conn(), fates); !s) return s;
  return tx->commit();
}

StoreStatus store_add_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows, const UndoPart* part) {
  // No part becomes an empty list, which add_file_log_rows treats as a call without undo records.
  return store_add_file_log_rows(store, rows, part ? std::vector<UndoPart>{*part} : std::vector<UndoPart>{});
}

namespace {

// The rows and parts, and the entry `close` made done with `items` when given, in one transaction.
StoreStatus write_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows, std::vector<UndoPart> parts,
                                int64_t close, std::optional<std::string> items) {
  auto texts = part_texts(parts);
  if (!texts) return std::unexpected(texts.error());
  if (items) {
    auto text = record_json(std::move(*items), "undo items serialize");
    if (!text) return std::unexpected(text.error());
    items = std::move(*text);
  }
  int64_t now = now_ms();
  auto lock = lock_store(store);
  auto tx = Transaction::begin(lock.conn());
  if (!tx) return std::unexpected(tx.error());
  if (auto s = insert_file_log_rows(lock.conn(), rows, now); !s) return s;
  if (auto s = follow_item_fates(lock.conn(), fates_of(rows)); !s) return s;
  // Each part names its own entry, so one call can extend several. The parts go in before the
  // close below, so that intents among them are deleted along with the older ones.
  for (size_t k = 0; k < parts.size(); ++k)
    if (auto s = insert_part(lock.conn(), parts[k].entry_id, parts[k].member, (*texts)[k]); !s) return s;
  // 0 stands for no entry to close. An entry closed here becomes done, not expired.
  if (close)
    if (auto s = close_entry_in(lock.conn(), close, now, items); !s) return s;
  return tx->commit();
}

StoreStatus add_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows, std::vector<UndoPart> parts,
                              int64_t close, std::optional<std::string> items) {
  // Worked out before the parts are moved into the call below, after which their number can't be
  // relied on. Losing plain log lines doesn't hold back an undo; losing parts or a close does.
  const bool records = close || !parts.empty();
  auto written = write_file_log_rows(store, rows, std::move(parts), close, std::move(items));
  return records ? noted(store, std::move(written)) : written;
}

}  // namespace

StoreStatus store_add_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows,
                                    std::vector<UndoPart> parts) {
  return add_file_log_rows(store, rows, std::move(parts), 0, std::nullopt);
}

StoreStatus store_add_file_log_rows_closing_undo(const Store& store, const std::vector<FileLogEntry>& rows,
                                                 std::vector<UndoPart> parts, int64_t entry, std::string items_json) {
  // The last lines and the close are committed together, so a crash leaves either both or neither:
  // the entry isn't done without the lines that belong to it.
  return add_file_log_rows(store, rows, std::move(parts), entry, std::move(items_json));
}

StoreResult<int64_t> store_count_file_log(const Store& store, std::string_view job_id, std::string_view result) {
  auto lock = lock_store(store);
  auto st = lock->prepare("SELECT count(*) FROM file_log WHERE job_id = ?1 AND result = ?2");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(job_id, result); !b) return std::unexpected(b.error());
  auto n = st->first([](Row& r) { return r.i64(0); });
  if (!n) return std::unexpected(n.error());
  return n->value_or(0);
}

std::string file_log_pattern(std::string_view text) {
  std::string pattern = "%";
  for (char c : core::trim_white(text)) {
    // The characters that LIKE treats as wildcards, and the escape character itself, are escaped
    // so that they match literally: `50%_a` becomes `%50\%\_a%`. Text with nothing left after
    // trimming gives `%%`, which matches any path.
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

StoreResult<std::vector<FileLogRow>> store_search_file_log(const Store& store, std::string_view text, int64_t limit) {
  std::string pattern = file_log_pattern(text);
  auto lock = lock_store(store);
  // The ESCAPE clauses must name the character file_log_pattern puts in. SQLite's LIKE by default
  // ignores case for ASCII letters only. The newest lines come first, so the limit cuts off the
  // oldest matches.
  auto st = lock->prepare(
      "SELECT created_at, action, path, dest, result, detail FROM file_log "
      "WHERE path LIKE ?1 ESCAPE '\\' OR coalesce(dest, '') LIKE ?1 ESCAPE '\\' "
      "OR action LIKE ?1 ESCAPE '\\' OR result LIKE ?1 ESCAPE '\\' "
      "ORDER BY created_at DESC, id DESC LIMIT ?2");
  if (!st) return std::unexpected(st.error());
  if (auto b = st->bind_all(pattern, limit); !b) return std::unexpected(b.error());
  return st->all([](Row& r) {
    return FileLogRow{r.i64(0), r.text(1), r.text(2), r.opt_text(3), r.text(4), r.opt_text(5)};
  });
}

}  // namespace orv::store
