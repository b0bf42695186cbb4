/*
 * Keeps a job's row, file log, undo record and progress events up to date while the job runs.
 * JobContext turns each change into a task that owns copies of its values and gives it to
 * StoreWriter, whose one thread runs tasks in the order they were added; without a writer, the
 * task runs on the caller's thread. An undo record can be opened with the row, given names ahead
 * of each change, and closed or dropped once, all through the shared `record`. Progress events
 * skip the queue: they go straight to the sink from the job's thread or from ProgressTicker. The
 * end of the code gathers the folders that a set of items touches.
 */
#include "jobs/runner.h"


#include <algorithm>
#include <future>

#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/item_steps.h"
#include "jobs/job_json.h"
#include "jobs/remote_items.h"
#include "store/jobs.h"
#include "store/json_text.h"
#include "sys/host_names.h"
#include "sys/thread_name.h"

namespace orv::jobs {
namespace {

// An item above 4 MiB (4194304 bytes) is reported as soon as it is done; smaller ones are reported
// when the count reaches a multiple of kReportEvery.
constexpr uint64_t kBigItem = 4 * 1024 * 1024;
constexpr uint64_t kReportEvery = 20;
constexpr int64_t kTickMs = 150;

// The store takes signed counts, while the shared counters are unsigned atomics.
int64_t counter(const std::atomic<uint64_t>& c) { return static_cast<int64_t>(c.load()); }

// Every text of a stored spec without the password of a server address.
void drop_passwords(nlohmann::json& v) {
  if (v.is_string()) {
    if (const auto& text = v.get_ref<const std::string&>(); core::is_server_address(text)) v = without_password(text);
  } else if (v.is_structured()) {
    for (auto& item : v) drop_passwords(item);
  }
}

// A job's settings as they are stored, with their value when it was read to
// drop passwords. Every server address has a scheme ("sftp://"): settings
// without one hold no password and are stored as their writer made them.
std::string stored_settings(std::string settings, std::optional<nlohmann::json>* value = nullptr) {
  // A cheap text search that spares most settings a parse. In this case `*value` stays unset,
  // which write_start uses to choose how to insert the row.
  if (settings.find("://") == std::string::npos) return settings;
  nlohmann::json read = json_value(settings);
  drop_passwords(read);
  settings = store::json_text(read, "job spec serialize").value_or(std::string());
  if (value) *value = std::move(read);
  return settings;
}

}  // namespace

void JobContext::send(JobEvent e) const {
  if (sink && *sink) (*sink)(std::move(e));
}

void JobContext::send_progress() const { send(progress_event(id, title, *control, files_total, bytes_total)); }

// Waits here while the job is paused. False means the job should stop, and the item is then not
// counted.
bool JobContext::item_done(std::string_view name, uint64_t bytes) {
  if (!control->wait_while_paused()) return false;
  control->set_current(name);
  // fetch_add returns the count before this item, hence the + 1 below: going from 19 to 20 sends a
  // report, going from 20 to 21 doesn't.
  uint64_t n = control->files_done.fetch_add(1);
  control->bytes_done.fetch_add(bytes);
  if (bytes > kBigItem || (n + 1) % kReportEvery == 0) send_progress();
  return true;
}

StoreWriter::StoreWriter() {
  try {
    thread_ = std::thread([this] { loop(); });
  } catch (const std::system_error&) {
    // No thread: add() writes at once.
  }
}

StoreWriter::~StoreWriter() { finish(); }

// With no running thread, either because it couldn't start or because finish() has joined it, the
// task runs right here and is done on return.
void StoreWriter::add(std::function<void()> task) {
  if (!thread_.joinable()) {
    task();
    return;
  }
  // Counted before it is queued: otherwise the loop could finish the task and subtract it before
  // it had been added.
  pending_.fetch_add(1, std::memory_order_acq_rel);
  std::lock_guard lock(m_);
  queue_.push_back(std::move(task));
  cv_.notify_one();
}

// Returns once the task has run. As the queue keeps its order, everything this thread added
// earlier is written by then too.
void StoreWriter::add_and_wait(std::function<void()> task) {
  if (!thread_.joinable()) {
    task();
    return;
  }
  std::promise<void> written;
  std::future<void> done = written.get_future();
  // Captures locals by reference, which works only because this call waits for the task before it
  // leaves.
  add([&task, &written] {
    task();
    written.set_value();
  });
  done.wait();
}

// Lets the queue empty itself and then joins the thread. A second call finds nothing to join, so
// the destructor may follow an explicit finish().
void StoreWriter::finish() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(m_);
    ending_ = true;
    cv_.notify_one();
  }
  thread_.join();
}

void StoreWriter::loop() {
  sys::set_thread_name("ks-jobs store");
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    // Reached with an empty queue only when ending_ is set, so tasks still waiting at the end are
    // run first.
    if (queue_.empty()) return;
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    // The lock is released while the task runs, so add() doesn't wait for a slow write. It is
    // taken again before the queue is looked at.
    lock.unlock();
    task();
    task = nullptr;  // what it held goes with it
    pending_.fetch_sub(1, std::memory_order_acq_rel);
    lock.lock();
  }
}

// The task may run after the caller has returned, so it must own what it uses. The callers below
// copy views into strings for that reason.
void JobContext::write(std::function<void()> task) const {
  if (writer)
    writer->add(std::move(task));
  else
    task();
}

// For tasks whose result the caller needs at once; these may refer to the caller's locals.
void JobContext::write_now(std::function<void()> task) const {
  if (writer)
    writer->add_and_wait(std::move(task));
  else
    task();
}

void JobContext::insert_row(JobKind kind, std::string_view settings_json) const {
  insert_row(kind, [settings = std::string(settings_json)]() mutable { return std::move(settings); });
}

// make_settings runs inside the write task, so with a writer the cost of building the JSON falls
// on its thread.
void JobContext::insert_row(JobKind kind, std::function<std::string()> make_settings) const {
  write_start(kind, std::move(make_settings), {});
}

void JobContext::start_row(JobKind kind, std::string_view settings_json, JobState state) const {
  write_start(kind, [settings = std::string(settings_json)]() mutable { return std::move(settings); },
              {.state = state});
}

void JobContext::start_row(JobKind kind, std::string_view settings_json, uint64_t files, uint64_t bytes,
                           JobState state) {
  // Also kept in the context, so that progress events show the same totals as the row.
  files_total = files;
  bytes_total = bytes;
  write_start(kind, [settings = std::string(settings_json)]() mutable { return std::move(settings); },
              {.state = state, .totals = std::pair{files, bytes}});
}

// Starts the row before the settings are ready: "{}" stands in until write_settings supplies them.
// `written` is called after the row's write with the status of storing the first names.
void JobContext::start_row(JobKind kind, JobState state, std::function<std::string()> first_names,
                           std::function<void(const store::StoreStatus&)> written) const {
  write_start(
      kind, [] { return std::string("{}"); },
      {.state = state, .first_names = std::move(first_names), .written = std::move(written), .settings_later = true});
}

void JobContext::write_settings(std::function<std::string()> make_settings) const {
  write([store = store, id = id, make_settings = std::move(make_settings)] {
    (void)store::store_add_job_settings(store, id, stored_settings(make_settings()));
  });
}

// Writes the row, and where possible its state, totals and opened undo record, in one store call.
// If the store refuses that, the same things are written by separate calls.
void JobContext::write_start(JobKind kind, std::function<std::string()> make_settings, RowStart start) const {
  write([store = store, id = id, kind, key = queue_key, make_settings = std::move(make_settings), record = record,
         start = std::move(start)] {
    std::optional<nlohmann::json> value;
    // Must run before the insert below, as it also fills `value`: set if the settings were parsed
    // to drop passwords, empty if the text is stored unchanged.
    std::string settings = stored_settings(make_settings(), &value);
    // The record opens with the row, before the job changes anything.
    const bool opens = record->action && !record->entry;
    // The names are built only if this start opens the undo record, that is, the record has an
    // action and no entry yet.
    std::optional<std::string> names;
    if (opens && start.first_names) names = start.first_names();
    store::JobStart row{.id = id,
                        .kind = stored_job_kind(kind),
                        .queue_key = key,
                        .settings_json = std::move(settings),
                        .settings_later = start.settings_later};
    if (start.state) row.state = stored_job_state(*start.state);
    if (start.totals) {
      row.files_total = static_cast<int64_t>(start.totals->first);
      row.bytes_total = static_cast<int64_t>(start.totals->second);
    }
    if (opens) {
      row.undo_action = undo_action_text(*record->action);
      row.undo_items = record->opened;
      if (names) row.first_part = std::pair{std::string_view("intents"), *names};
    }
    store::StoreStatus named;
    if (auto entry = store::store_start_job(store, row)) {
      // The entry becomes known only here, inside the task. Later tasks see it because they run
      // after this one in the queue.
      if (opens) record->entry = *entry;
    } else if (value ? store::store_insert_job(store, id, row.kind, key, *value)
                     : store::store_insert_job_record(store, id, row.kind, key, std::move(row.settings_json))) {
      // Refused as a whole: its steps one by one, as far as the store takes them.
      if (opens) record->entry = store::store_open_undo(store, id, *row.undo_action, record->opened).value_or(0);
      // The totals call carries the state as well, so a separate state update is needed only when
      // there are no totals.
      if (start.totals)
        (void)store::store_set_job_totals(store, id, *row.files_total, row.bytes_total, row.state, 0, 0);
      else if (start.state)
        (void)store::store_update_job(store, id, row.state, 0, 0, std::nullopt);
      if (names && record->entry)
        named = store::store_add_undo_part(store, record->entry, "intents", std::move(*names));
    }
    // `named` keeps its default value unless the first names were stored by the separate call
    // above.
    if (start.written) start.written(named);
  });
}

void JobContext::set_state(JobState state, const std::optional<std::string>& error) const {
  std::optional<std::string> shown;
  if (error) shown = sys::display_name(*error);
  // The counters are read now, not when the task runs, so the row gets the counts that belong to
  // this state. Set files_done before calling this.
  write([store = store, id = id, state, files = counter(control->files_done), bytes = counter(control->bytes_done),
         shown = std::move(shown)] {
    (void)store::store_update_job(store, id, stored_job_state(state), files, bytes, shown);
  });
}

void JobContext::set_totals(uint64_t files, uint64_t bytes) {
  files_total = files;
  bytes_total = bytes;
  write([store = store, id = id, files, bytes] {
    (void)store::store_set_job_totals(store, id, static_cast<int64_t>(files), static_cast<int64_t>(bytes));
  });
}

// Stores totals, state and the counts done in one write, so the row never shows new totals with an
// old state.
void JobContext::set_totals(uint64_t files, uint64_t bytes, JobState state) {
  files_total = files;
  bytes_total = bytes;
  write([store = store, id = id, files, bytes, state, files_done = counter(control->files_done),
         bytes_done = counter(control->bytes_done)] {
    (void)store::store_set_job_totals(store, id, static_cast<int64_t>(files), static_cast<int64_t>(bytes),
                                      stored_job_state(state), files_done, bytes_done);
  });
}

void JobContext::log(std::string_view action, std::string_view path, const std::optional<std::string>& dest,
                     std::string_view result, const std::optional<std::string>& detail) const {
  // A password typed into a server address never reaches the log.
  std::optional<std::string> shown_dest;
  if (dest) shown_dest = without_password(*dest);
  // The paths stay names (they lead back to the items); the detail is a text to show.
  std::optional<std::string> shown_detail;
  if (detail) shown_detail = sys::display_name(*detail);
  write([store = store, id = id, action = std::string(action), path = without_password(path),
         dest = std::move(shown_dest), result = std::string(result), detail = std::move(shown_detail)] {
    (void)store::store_add_file_log(store, id, action, path, dest, result, detail);
  });
}

void JobContext::push_undo(UndoAction action, std::string_view items_json) const {
  push_undo(action, [items = std::string(items_json)]() mutable { return std::move(items); });
}

// Closes the record opened with the row if it has the same action and is still open; otherwise
// pushes a new record. The check is made inside the task, since the entry is set by an earlier
// one.
void JobContext::push_undo(UndoAction action, std::function<std::string()> make_items) const {
  write([store = store, id = id, action, make_items = std::move(make_items), record = record] {
    if (record->entry && !record->ended && record->action == action) {
      // Set before the store call, so a second push_undo of the same action adds its own record
      // and doesn't close this one twice.
      record->ended = true;
      (void)store::store_close_undo(store, record->entry, make_items());
      return;
    }
    (void)store::store_push_undo_record(store, id, undo_action_text(action), make_items());
  });
}

// As above, but the log rows and the closing of the record go to the store in one call.
void JobContext::push_undo(UndoAction action, std::string items_json, std::vector<store::FileLogEntry> rows) const {
  write([store = store, id = id, action, items = std::move(items_json), rows = std::move(rows), record = record] {
    if (record->entry && !record->ended && record->action == action) {
      record->ended = true;
      (void)store::store_add_file_log_rows_closing_undo(store, rows, {}, record->entry, items);
      return;
    }
    if (!rows.empty()) (void)store::store_add_file_log_rows(store, rows);
    (void)store::store_push_undo_record(store, id, undo_action_text(action), items);
  });
}

// Call this before the items are changed and look at the status: it returns only after the names
// were handed to the store. With no items or no undo action it does nothing and gives the default
// status.
store::StoreStatus JobContext::name_ahead(const std::vector<UndoIntent>& items) const {
  if (items.empty() || !record->action) return {};
  return name_ahead_json(records::to_json(items));
}

store::StoreStatus JobContext::name_ahead_json(std::string items_json, std::string_view member) const {
  if (!record->action) return {};
  store::StoreStatus named;
  write_now([&] {
    // Looked at inside the task, after the queued start of the row has had its chance to open the
    // record. If it isn't open, or has ended, `named` stays at its default.
    if (record->entry && !record->ended)
      named = store::store_add_undo_part(store, record->entry, member, std::move(items_json));
  });
  return named;
}

// The ending for a job whose name_ahead was refused: stores Failed and returns the same text for
// display.
JobFailed JobContext::names_refused(std::string_view item, std::string_view why,
                                    std::vector<std::string> refresh) const {
  std::string text = names_refused_text(item, why);
  set_state(JobState::Failed, text);
  return JobFailed{std::move(text), std::move(refresh)};
}

// With nothing done the failure stands alone. Otherwise the text for what was done comes first and
// the template puts the full stop between them, so done_text should come without one.
std::string JobContext::part_way_text(uint64_t done, std::string_view done_text, std::string_view failure) {
  if (done == 0) return std::string(failure);
  return i18n::fill_placeholders(i18n::translate("", "{0}. {1}"), {std::string(done_text), std::string(failure)});
}

JobFailed JobContext::failed_part_way(uint64_t done, std::string_view done_text, std::string_view failure,
                                      const FailedItem& item, std::vector<std::string> refresh) const {
  // Its files done, as the kind counted them, are at least the items done.
  if (control->files_done.load() < done) control->files_done = done;
  if (!item.path.empty()) log(item.action, item.path, item.dest, "failed", item.why);
  std::string text = part_way_text(done, done_text, failure);
  set_state(JobState::Failed, text);
  return JobFailed{std::move(text), std::move(refresh)};
}

std::string names_refused_text(std::string_view item, std::string_view why) {
  return i18n::fill_placeholders(i18n::translate("", "{0} couldn't be recorded for undo: {1}."),
                                 {shown_leaf_name(item), std::string(why)});
}

// "Done" and "Done." both become "Done. " followed by the sentence. An empty text gives the
// sentence alone, and an empty sentence leaves the text as it was.
std::string then_sentence(std::string text, std::string_view sentence) {
  if (sentence.empty()) return text;
  if (!text.empty()) text += text.back() == '.' ? " " : ". ";
  return text.append(sentence);
}

// Prefers the name the failure gave. Without one it takes the first path that still_there accepts,
// or an empty string if there is none.
std::string failing_item(const std::string& named, const std::vector<std::string>& paths,
                         const std::function<bool(const std::string&)>& still_there) {
  if (!named.empty()) return named;
  for (const auto& p : paths)
    if (still_there(p)) return p;
  return {};
}

// Marks the record as ended, so a later push_undo adds a new one and doesn't try to close what was
// dropped.
void JobContext::drop_record() const {
  write([store = store, record = record] {
    if (!record->entry || record->ended) return;
    record->ended = true;
    (void)store::store_drop_undo(store, record->entry);
  });
}

// Sends progress at each tick, for steps that report nothing themselves. The totals are copied
// here, so later changes to them don't show in this ticker's events; the done counters are shared
// and stay current.
ProgressTicker::ProgressTicker(const JobContext& ctx) {
  auto beat = [this, clock = ctx.clock, sink = ctx.sink, control = ctx.control, id = ctx.id, title = ctx.title,
               files = ctx.files_total, bytes = ctx.bytes_total] {
    sys::set_thread_name("ks-jobs tick");
    while (clock->sleep(kTickMs, stop_))
      if (sink && *sink) (*sink)(progress_event(id, title, *control, files, bytes));
  };
  try {
    thread_ = std::thread(beat);
  } catch (const std::system_error&) {
    // No ticker: the step runs without timed progress.
  }
}

// Raises the stop signal first, which ends the sleep loop, then joins. The thread uses stop_, so
// it has to be gone before the members are.
ProgressTicker::~ProgressTicker() {
  stop_.raise();
  if (thread_.joinable()) thread_.join();
}

namespace {

// touched_folders of the items that `each` hands to its callback, in order.
template <class Each>
std::vector<std::string> touched_folders_of(Each&& each) {
  std::vector<std::pair<std::string, std::string>> keyed;  // key, folder
  // A view into the item's own text, so the strings handed to the callback must outlive the whole
  // `each` call. Both callers pass strings from the caller's vector.
  std::string_view prefix;  // the text before the name of the last item whose folder is keyed.back()
  each([&](const std::string& item) {
    // Items of one folder mostly come together: the folder as the one before's has its key.
    if (plain_name_after(item, prefix)) return;
    prefix = {};
    auto p = core::parent_path(item);
    // An item without a parent adds no folder. The prefix was cleared just before, so the next
    // item is looked at in full.
    if (!p) return;
    if (keyed.empty() || keyed.back().second != *p) keyed.emplace_back(core::path_key(*p), std::move(*p));
    prefix = text_to_last_separator(item);
  });
  // Folders come out in key order, not item order. As the sort is stable, the spelling seen first
  // is kept when several share a key: two items in "C:\a" and one in "C:\b" give two folders.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < keyed.size(); ++i)
    if (i == 0 || keyed[i].first != keyed[i - 1].first) out.push_back(std::move(keyed[i].second));
  return out;
}

}  // namespace

std::vector<std::string> touched_folders(const std::vector<std::string>& items) {
  return touched_folders_of([&](const auto& take) {
    for (const std::string& item : items) take(item);
  });
}

std::vector<std::string> touched_folders(const std::vector<PathPair>& pairs) {
  return touched_folders_of([&](const auto& take) {
    for (const auto& [from, to] : pairs) {
      take(from);
      take(to);
    }
  });
}

// Compares exact text, unlike touched_folders: two spellings with the same path key both stay.
void sorted_unique_paths(std::vector<std::string>& paths) {
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

}  // namespace orv::jobs
