/*
 * Turns the job engine's events and the user's clicks into what a window shows of its jobs: bar,
 * progress card, dialogs and end notices. An engine event passes dispatch_job_event, which thins
 * out progress reports, then deliver_job_event, which finds a window, then handle_job_event, which
 * changes that window's JobsState; update_jobs_bar copies the rows to the face. Dialogs are shown
 * one at a time, and engine questions that come meanwhile wait in JobsState until
 * show_next_question takes them. A delete or wipe that needs a question is parked in `pending`
 * until answer_delete_confirmation takes it out. wire_jobs has to run for a window before the
 * rest, because it creates the models the others use.
 */
#include "app/jobs/jobs_window.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <variant>

#include "store/collections.h"
#include "app/base/job_engine.h"
#include "app/base/labels.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/tab/location_kinds.h"
#include "app/tab/location_text.h"
#include "app/window/popup_menu.h"
#include "app/tab/rows.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/window_jobs.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/engine.h"
#include "shell/thumbnails.h"
#include "store/jobs.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;


// A conflict together with the job that asks. Both kinds of WaitingQuestion have an `id` member of
// the same meaning, which is what lets id_of read either one through a single visitor.
struct ConflictQuestion {
  std::string id;
  jobs::Conflict conflict;
};
using FailureQuestion = jobs::event::ItemFailed;
using WaitingQuestion = std::variant<ConflictQuestion, FailureQuestion>;

namespace pending {
// One question for the whole list. `permanent` is already settled by delete_is_permanent when this
// is stored, so the answer needs no second look at the items.
struct DeleteAll {
  std::vector<core::Location> items;
  bool permanent = false;
};
// A question per item. The front of `remaining` is the item being asked about, `chosen` collects
// the accepted ones, and `total` stays at the starting count so that the dialog can number its
// questions. No job starts before the last answer.
struct Each {
  std::deque<core::Location> remaining;
  std::vector<core::Location> chosen;
  size_t total = 0;
  bool permanent = false;
};
struct Wipe {
  std::vector<core::Location> items;
};
struct Collections {
  std::vector<std::string> paths;  // the collections' own locations
};
}  // namespace pending
using PendingConfirm = std::variant<pending::DeleteAll, pending::Each, pending::Wipe, pending::Collections>;

// What one window knows of its jobs, kept in the window's state slots and reached through jobs_of.
// The order of `rows` is the order of the strip, so a row index coming from the strip indexes it
// directly.
struct JobsState {
  std::vector<JobRow> rows;
  // The row the user clicked or picked with "Show progress". It is empty while nobody chose;
  // selected_job_id then picks a row itself.
  std::optional<std::string> chosen;
  bool detail_hidden = false;
  // Set once the delay of start_bar_timer has passed with a job still there, and cleared when the
  // last row goes. Until it is set neither the bar nor the card shows, whatever `rows` holds.
  bool bar_started = false;
  std::optional<std::string> paused_start;  // that job, until its Started event
  std::unique_ptr<QTimer> bar_timer;
  // Questions that came while a dialog was open, oldest first. job_finished removes those of a job
  // that ended, so an answer never goes to a job known to be over.
  std::deque<WaitingQuestion> questions;
  std::optional<std::string> open_conflict;
  std::optional<std::string> open_failure;  // the job whose failed item is asked about
  // What the open confirmation is about. It is set before show_confirmation and taken out by the
  // answer; an answer that finds it empty starts nothing.
  std::optional<PendingConfirm> pending;
  bool always_ask = false;  // a demo's window: no delete starts without its question
  ui::RecordListModel<ui::JobBarRow>* rows_model = nullptr;  // owned by the face
  ui::TextListModel* queued_model = nullptr;
  ui::TextListModel* confirm_items = nullptr;
  // The job menu while it is open: its model and what each row does.
  QPointer<ui::RecordListModel<ui::MenuRow>> menu_model;
  // Parallel to the rows of menu_model: the entry at an index belongs to the menu row at that
  // index, and a separator takes up an entry with a null function.
  std::vector<std::function<void(WindowState&)>> menu_actions;
};

JobsState& jobs_of(WindowState& w) { return w.state_slots.get<JobsState>(); }

// The pointer points into the vector, so it is good only until a row is added, removed or
// reordered. An unknown id gives null.
JobRow* find_row(JobsState& s, std::string_view id) {
  for (JobRow& r : s.rows)
    if (r.id == id) return &r;
  return nullptr;
}

// The three dialogs share one turn. The confirmation counts too, so a conflict that arrives while
// a delete is being confirmed waits for that answer.
bool question_open(WindowState& w) {
  return w.face->conflict_open() || w.face->confirm_open() || w.face->failure_open();
}

// The view points into the question's own string and must not outlive the question.
std::string_view id_of(const WaitingQuestion& q) {
  return std::visit([](const auto& question) -> std::string_view { return question.id; }, q);
}

void focus_active_display(WindowState& w) {
  if (w.displays.empty()) return;
  ++display_active_tab(w, w.active_display)->status.focus_revision;
  refresh_display(w, w.active_display);
}

// ---- the confirmation dialog ----

void show_confirmation(WindowState& w, const Question& question) {
  JobsState& s = jobs_of(w);
  ui::MainWindow* f = w.face;
  // Names in the question read as the user knows them.
  f->set_confirm_title(q(sys::display_name(question.title)));
  f->set_confirm_message(q(sys::display_name(question.message)));
  QStringList items;
  for (const std::string& i : question.items) items << q(sys::display_name(i));
  // The names go into the one model made in wire_jobs; its rows are replaced for each question, so
  // a question without items also clears the list of the one before.
  s.confirm_items->set_rows(std::move(items));
  f->set_confirm_items(s.confirm_items);
  f->set_confirm_ok_text(q(question.ok_text));
  f->set_confirm_cancel_text(q(question.cancel_text));
  f->set_confirm_permanent(question.danger);
  f->set_confirm_check_text(q(question.check_text));
  // The tick is read back by answer_delete_confirmation. Without this reset, a tick left from an
  // earlier question would be taken as part of the next answer.
  f->set_confirm_remember(false);
  // Closing first makes the next line a change of the property even if the dialog still stands
  // open with an earlier question. The conflict and failure dialogs are opened the same way.
  f->set_confirm_open(false);
  f->set_confirm_open(true);
}

// Shows the question for the front of `remaining` and takes nothing off; the answer does that.
// With 3 items and the first one answered, 2 remain, so the number shown is 3 - 2 + 1 = 2 of 3.
void ask_next_item(WindowState& w) {
  JobsState& s = jobs_of(w);
  auto* each = s.pending ? std::get_if<pending::Each>(&*s.pending) : nullptr;
  if (!each || each->remaining.empty()) return;
  show_confirmation(w, delete_item_question(each->remaining.front().text(), each->total - each->remaining.size() + 1,
                                            each->total, each->permanent));
}

void start_delete_job(WindowState& w, std::vector<core::Location> items, bool permanent) {
  // This has to come before the job is submitted, since the list is moved into the job's spec and
  // would be empty here afterwards.
  deselect_in_displays(w, items);
  if (permanent)
    submit_job(w, jobs::spec::Delete{std::move(items)});
  else
    submit_job(w, jobs::spec::Recycle{std::move(items)});
}

// ---- the conflict dialog ----

ui::ConflictItem conflict_item(const jobs::Conflict& c, bool incoming) {
  const ConflictCardText t = conflict_card(c, incoming);
  ui::ConflictItem item;
  item.label = q(t.label);
  item.name = q(sys::display_name(t.name));
  item.location = q(sys::display_name(t.location));
  item.size = q(t.size);
  item.date = q(t.date);
  item.badge = q(t.badge);
  item.sizes_differ = c.source_size != c.destination_size;
  // Times are compared by the 2-second step they fall in, not by their distance: 2000 and 3999 ms
  // are both step 1 and count as equal, while 1999 and 2000 ms are steps 0 and 1 and count as
  // different. Both cards get the same flag.
  item.dates_differ = c.source_modified / 2000 != c.destination_modified / 2000;
  return item;
}

// The thumbnail of a local item, or an empty picture.
QImage conflict_thumbnail(const std::string& path, uint32_t px) {
  if (!vfs::place_at(path).can(vfs::Ability::Nearby)) return {};
  auto made = shell::item_thumbnail(path, px);
  if (!made || made->width == 0 || made->height == 0) return {};
  QImage view(made->pixels.data(), int(made->width), int(made->height), int(made->width) * 4,
              QImage::Format_RGBA8888_Premultiplied);
  // `view` only borrows the pixels of `made`, which are freed when this function returns. The copy
  // gives the picture its own memory, so it can travel from the worker to the UI thread.
  return view.copy();
}

// Makes both items' thumbnails on a worker; they go into the two cards while
// the question of that job is still shown.
void start_conflict_thumbnails(WindowState& w, const ConflictQuestion& question) {
  const double scale = w.view ? w.view->devicePixelRatio() : 1.0;
  // The edge is 320 logical pixels turned into device pixels: at a scale of 1.5 the pictures are
  // made at 480. With no view yet the scale counts as 1. The worker gets the window's key and
  // copies of the paths, not the window, which may be closed before the pictures are ready.
  const auto px = uint32_t(std::lround(320 * scale));
  (void)start_worker([key = w.window_key, id = question.id, source = question.conflict.source,
                      destination = question.conflict.destination, px] {
    QImage incoming = conflict_thumbnail(source, px);
    QImage existing = conflict_thumbnail(destination, px);
    if (incoming.isNull() && existing.isNull()) return;
    post_to_ui([key, id, incoming = std::move(incoming), existing = std::move(existing)] {
      WindowRef window = window_by_key(key);
      // Runs on the UI thread again, where the window may have closed or the question may have
      // been answered in the meantime; the pictures are then dropped.
      if (!window || !window->face || jobs_of(*window).open_conflict != id) return;
      ui::MainWindow* f = window->face;
      // The cards are read back and set again with only the thumbnail changed, so the texts and
      // flags set by show_conflict_question stay.
      ui::ConflictItem in = f->conflict_incoming();
      ui::ConflictItem there = f->conflict_existing();
      in.thumbnail = incoming;
      there.thumbnail = existing;
      f->set_conflict_incoming(in);
      f->set_conflict_existing(there);
    });
  });
}

// The job's row waits; the question waits too while another is shown (true then).
bool question_waits(WindowState& w, const WaitingQuestion& question) {
  JobsState& s = jobs_of(w);
  // The row is marked before the check for an open dialog, so a job whose question has to queue
  // already shows in the strip that it needs an answer.
  if (JobRow* r = find_row(s, id_of(question))) r->state = JobRowState::Waiting;
  update_jobs_bar(w);
  if (!question_open(w)) return false;
  s.questions.push_back(question);
  return true;
}

// Called for a new conflict and again by show_next_question for a queued one. In the second case
// no dialog is open, so question_waits lets it through instead of queueing it again.
void show_conflict_question(WindowState& w, const ConflictQuestion& question) {
  if (question_waits(w, question)) return;
  JobsState& s = jobs_of(w);
  // Recorded so that the answer reaches the right job, late thumbnails can be checked against it,
  // and job_finished can close the dialog if the job ends unanswered.
  s.open_conflict = question.id;
  const jobs::Conflict& c = question.conflict;
  // A destination without a parent path gives an empty folder title rather than a failure.
  const auto parent = core::parent_path(c.destination);
  ui::MainWindow* f = w.face;
  f->set_conflict_title(q(sys::display_name(conflict_heading(c, parent ? path_title(*parent, w.places) : std::string()))));
  f->set_conflict_incoming(conflict_item(c, true));
  f->set_conflict_existing(conflict_item(c, false));
  f->set_conflict_folder(c.source_is_folder);
  f->set_conflict_flag(c.can_resume);
  f->set_conflict_text(q(c.suggested_name));
  f->set_conflict_identical(conflict_identical(c));
  f->set_conflict_apply_all(false);
  f->set_conflict_open(false);
  f->set_conflict_open(true);
  start_conflict_thumbnails(w, question);
}

// ---- the question about an item that failed ----

// "Couldn't copy locked: Access is denied.", and where the item is.
void show_failure_question(WindowState& w, const FailureQuestion& question) {
  if (question_waits(w, question)) return;
  jobs_of(w).open_failure = question.id;
  ui::MainWindow* f = w.face;
  f->set_failure_title(q(sys::display_name(
      jobs::failed_items_text(question.move, {core::path_leaf_name(question.source)}, 1, question.reason))));
  // The path is shown in the host's form where it has one, else as the engine gave it.
  auto host = sys::to_host(question.source);
  f->set_failure_message(q(sys::display_name(host ? *host : question.source)));
  f->set_failure_open(false);
  f->set_failure_open(true);
}

void answer_failure(WindowState& w, int answer) {
  JobsState& s = jobs_of(w);
  w.face->set_failure_open(false);
  // The id is taken out as it is read, so a second answer to the same dialog finds nothing and
  // sends nothing. It also has to be cleared before show_next_question below, which may store the
  // id of another job there.
  if (auto id = std::exchange(s.open_failure, std::nullopt)) {
    if (JobRow* row = find_row(s, *id)) row->state = JobRowState::Started;
    update_jobs_bar(w);
    engine_answer_failure(*id, jobs::failure_dialog_choice(answer));
  }
  focus_active_display(w);
  show_next_question(w);
}

// ---- the end of a job ----

// The job's notice, with its Undo where the job can be undone.
void show_finished_notice(WindowState& w, const jobs::event::Finished& finished) {
  // The cases go from worst to best: a failed job gives only its error, a job without an undo
  // entry gives the store's trouble or a plain notice, and the rest get an Undo button. The order
  // matters, as a failed job must not reach the lines that offer an undo.
  if (finished.failed) {
    show_notice(w, NoticeKind::Error, finished.text, {});
    return;
  }
  const NoticeKind kind = finished.warning ? NoticeKind::Warning : NoticeKind::Success;
  const std::optional<int64_t> entry = finished.undoable ? undo_entry_of_job(finished.id) : std::nullopt;
  // A job that left no undo while the database can't be written says why.
  if (const auto trouble = store::store_trouble(store::ui_store()); !entry && trouble != store::StoreTrouble::none) {
    const StartNotice why = store_trouble_notice(trouble, store::db_path(store::ui_store()).value_or(std::string()));
    show_notice(w, NoticeKind::Warning, finished.text, why.detail);
    return;
  }
  if (!entry) {
    show_notice(w, kind, finished.text, {});
    return;
  }
  // What the undo can't take back is said beside the hint: the notice promises what the undo does.
  const std::string hint = finished.undo_note.empty() ? translate("", "Ctrl+Z undoes it.") : finished.undo_note;
  // The button carries the id of this job's own entry, not "the last one", so it still undoes this
  // job when other jobs have finished since. The undo itself runs as a job like the others.
  show_notice_with_action(w, kind, finished.text, hint, translate("", "Undo"),
                          [id = *entry](WindowState& window) { submit_job(window, jobs::spec::UndoEntries{{id}}); });
}

// Removes each trace of the job from the window before anything new is shown: its row, the user's
// choice of it, its open dialog and its queued questions. Events for a job without a row are
// mostly ignored later, so nothing has to be kept for it.
void job_finished(WindowState& w, const jobs::event::Finished& finished) {
  JobsState& s = jobs_of(w);
  std::erase_if(s.rows, [&](const JobRow& r) { return r.id == finished.id; });
  if (s.chosen == finished.id) s.chosen.reset();
  if (s.open_conflict == finished.id) {
    s.open_conflict.reset();
    w.face->set_conflict_open(false);
  }
  if (s.open_failure == finished.id) {
    s.open_failure.reset();
    w.face->set_failure_open(false);
  }
  std::erase_if(s.questions, [&](const WaitingQuestion& question) { return id_of(question) == finished.id; });
  // With the last row gone the bar is off again, and the next job has to outlast the start delay
  // anew. While other rows remain the bar stays as it is.
  if (s.rows.empty()) {
    s.bar_started = false;
    if (s.bar_timer) s.bar_timer->stop();
  }
  // A dialog closed above freed the turn, so the next queued question may show now. The ended
  // job's own questions are already erased; called earlier, this could put one of them up.
  show_next_question(w);
  update_jobs_bar(w);
  // The notice goes in the frame that shows the job's end (in rows that took its renames, the same frame).
  show_finished_notice(w, finished);
}

// The engine's events on the UI thread: to the window that started the job,
// else (it closed) to another open window, which takes the job on.
void deliver_job_event(jobs::JobEvent event) {
  const std::string id = std::visit([](const auto& e) { return e.id; }, event);
  // A job with no remembered window has no key and is adopted by none. Its Finished event still
  // does the work below that needs no window: labels and collections are reloaded and the touched
  // folders are listed.
  const std::optional<uint64_t> key = job_window_key(id);
  WindowRef w = key ? window_by_key(*key) : nullptr;
  if (!w && key) {
    const auto windows = all_windows();
    if (!windows.empty()) {
      w = windows.front();
      // Remembering the new window sends the job's later events straight there, instead of
      // searching for a window again each time.
      remember_job_window(id, w->window_key);
      JobsState& s = jobs_of(*w);
      // The adopting window has no row for the job, and handle_job_event ignores progress for a
      // job without one, so a row is made first. A Finished event needs none, as it would be
      // removed at once.
      if (!find_row(s, id) && !std::holds_alternative<jobs::event::Finished>(event)) {
        JobRow row;
        row.id = id;
        row.state = JobRowState::Started;
        if (const auto* p = std::get_if<jobs::event::Progress>(&event)) row.title = p->title;
        if (const auto* st = std::get_if<jobs::event::Started>(&event)) row.title = st->title;
        s.rows.push_back(std::move(row));
      }
    }
  }
  if (const auto* finished = std::get_if<jobs::event::Finished>(&event)) {
    // Labels and collections kept by path follow what the job moved or removed in the store.
    reload_label_assignments();
    store::reload_collections();
    if (w) release_job_watches(*w, id, finished->refresh);
    // The window's own end of the job first: the folder reads started next
    // take the processor from it where there are few.
    if (w) handle_job_event(*w, event);
    list_touched_folders(finished->refresh, finished->select, w ? std::optional<uint64_t>(w->window_key) : std::nullopt);
    // Last, because a Finished event is the end of the job's events and the steps above still work
    // with the window found through this entry.
    forget_job_window(id);
    return;
  }
  if (w) handle_job_event(*w, event);
}

// A job's progress reaches its window at most every 100 ms: a job of small
// files reports thousands of times a second, and each report redraws the
// strip and the card. The newest report waits for its turn; the job's other
// events go after the report they follow.
constexpr int64_t kProgressEveryMs = 100;

// Shared by all the windows and keyed by job id: `waiting` holds at most one report per job, the
// newest, and `shown_at` the time in steady milliseconds at which one was last let through. The
// QPointer turns null if the timer is destroyed with the application.
struct ProgressGate {
  std::map<std::string, jobs::event::Progress, std::less<>> waiting;
  std::map<std::string, int64_t, std::less<>> shown_at;
  QPointer<QTimer> timer;
};

ProgressGate& progress_gate() {
  static ProgressGate gate;
  return gate;
}

void deliver_waiting_progress() {
  ProgressGate& g = progress_gate();
  // The map is emptied before anything is delivered, so a report that comes in during the delivery
  // goes into the fresh map and not into the one being walked.
  auto waiting = std::exchange(g.waiting, {});
  const int64_t now = sys::steady_ms();
  for (auto& [id, p] : waiting) {
    g.shown_at[id] = now;
    deliver_job_event(std::move(p));
  }
}

void dispatch_job_event(jobs::JobEvent event) {
  ProgressGate& g = progress_gate();
  auto* p = std::get_if<jobs::event::Progress>(&event);
  if (!p) {
    const std::string id = std::visit([](const auto& e) { return e.id; }, event);
    // The held report goes out before the event that followed it, so the counters are current
    // when, say, a conflict dialog opens. Before a Finished event it is dropped, because the row
    // it would update is about to go.
    if (auto it = g.waiting.find(id); it != g.waiting.end()) {
      jobs::event::Progress before = std::move(it->second);
      g.waiting.erase(it);
      if (!std::holds_alternative<jobs::event::Finished>(event)) deliver_job_event(std::move(before));
    }
    if (std::holds_alternative<jobs::event::Finished>(event)) g.shown_at.erase(id);
    deliver_job_event(std::move(event));
    return;
  }
  const int64_t now = sys::steady_ms();
  auto shown = g.shown_at.find(p->id);
  // A job's first report is due at once. After that, with one shown at 1000 ms, a report at 1030
  // is due at 1100 and starts the timer for 70 ms; another at 1060 replaces the held one, and when
  // the timer fires only that newer one is delivered.
  const int64_t due = shown == g.shown_at.end() ? now : shown->second + kProgressEveryMs;
  // A report that is due still has to join the held one if there is any: delivered directly, it
  // would be followed by the older report when the timer fires, and the counters would jump back.
  if (due <= now && !g.waiting.contains(p->id)) {
    g.shown_at[p->id] = now;
    deliver_job_event(std::move(event));
    return;
  }
  g.waiting.insert_or_assign(p->id, std::move(*p));
  if (!g.timer) {
    g.timer = new QTimer(QCoreApplication::instance());
    g.timer->setSingleShot(true);
    QObject::connect(g.timer.data(), &QTimer::timeout, [] { deliver_waiting_progress(); });
  }
  // A running timer is left alone; restarting it with each report would put off the delivery again
  // and again. The clamp gives at least 1 ms when the due time has already passed.
  if (!g.timer->isActive()) g.timer->start(int(std::clamp<int64_t>(due - now, 1, kProgressEveryMs)));
}

void start_bar_timer(WindowState& w) {
  JobsState& s = jobs_of(w);
  if (!s.bar_timer) {
    s.bar_timer = std::make_unique<QTimer>();
    s.bar_timer->setSingleShot(true);
    QObject::connect(s.bar_timer.get(), &QTimer::timeout, [weak = w.weak_from_this()] {
      WindowRef window = open_window_of(weak);
      if (!window) return;
      JobsState& js = jobs_of(*window);
      if (js.rows.empty()) return;
      js.bar_started = true;
      update_jobs_bar(*window);
    });
  }
  // A job that ends within 400 ms never brings up the bar, as job_finished stops the timer when no
  // row is left. Starting a running QTimer restarts it, so a second job started after 300 ms moves
  // the moment to 400 ms after its own start.
  s.bar_timer->start(400);
}

// Turns an index in the list of queued jobs into one in `rows`, counting only Queued rows, the
// same test update_jobs_bar builds that list with. With rows Started, Queued, Waiting, Queued,
// index 1 gives row 3. A negative index or one past the end gives nothing.
std::optional<size_t> queued_row_index(JobsState& s, int queued_index) {
  int i = 0;
  for (size_t r = 0; r < s.rows.size(); ++r) {
    if (s.rows[r].state != JobRowState::Queued) continue;
    if (i++ == queued_index) return r;
  }
  return std::nullopt;
}

// ---- the menu of a strip item ----

void choose_job_menu_row(WindowState& w, int row) {
  JobsState& s = jobs_of(w);
  // The stored model tells whether the popup on screen is still this menu; a choice made in
  // another menu must not run an action kept from here.
  if (!popup_menu_shows(w, s.menu_model)) return;
  if (row < 0 || size_t(row) >= s.menu_actions.size()) return;
  // Copied out first, because clearing the list destroys the stored function, and the action
  // itself may open a menu that fills the list again.
  auto action = s.menu_actions[size_t(row)];
  s.menu_actions.clear();
  s.menu_model.clear();
  w.face->set_popup_menu_open(false);
  run_chosen_row(w, action, [](WindowState& window) { ui::request_list_focus(window.face); });
}

void show_job_menu(WindowState& w, int row_index, double x, double y) {
  JobsState& s = jobs_of(w);
  if (row_index < 0 || size_t(row_index) >= s.rows.size()) return;
  const JobRow& row = s.rows[size_t(row_index)];
  // The actions keep the id, not the index or the row: while the menu is open, jobs can end or
  // move, and the index could then mean another job.
  const std::string id = row.id;
  std::vector<ui::MenuRow> rows;
  std::vector<std::function<void(WindowState&)>> actions;
  auto add = [&](const std::string& label, std::function<void(WindowState&)> action) {
    ui::MenuRow m;
    m.label = q(label);
    rows.push_back(m);
    actions.push_back(std::move(action));
  };
  // A separator also adds a null action to keep both lists the same length. In a queued job's menu
  // "Don't run it" is row 4, after three actions and the separator at 3; without the null entry
  // its action would sit at 3.
  auto separator = [&] {
    ui::MenuRow m;
    m.separator = true;
    rows.push_back(m);
    actions.push_back(nullptr);
  };
  // Each action checks again that the job is (still) queued or started.
  auto still_queued = [id](WindowState& window) {
    const JobRow* r = find_row(jobs_of(window), id);
    return r && r->state == JobRowState::Queued;
  };
  if (row.state == JobRowState::Queued) {
    add(translate("", "Start now"), [id, still_queued](WindowState& window) {
      if (still_queued(window)) engine_start_now(id);
    });
    add(translate("", "Run earlier"), [id, still_queued](WindowState& window) {
      if (still_queued(window)) move_job_in_queue(window, id, -1);
    });
    add(translate("", "Run later"), [id, still_queued](WindowState& window) {
      if (still_queued(window)) move_job_in_queue(window, id, 1);
    });
    separator();
    add(translate("", "Don't run it"), [id, still_queued](WindowState& window) {
      if (still_queued(window)) engine_cancel(id);
    });
  } else {
    add(row.paused ? translate("", "Resume") : translate("", "Pause"),
        [id](WindowState& window) { toggle_job_pause(window, id); });
    add(translate("", "Stop"), [id](WindowState&) { engine_cancel(id); });
    separator();
    add(translate("", "Show progress"), [id](WindowState& window) {
      JobsState& js = jobs_of(window);
      js.chosen = id;
      js.detail_hidden = false;
      update_jobs_bar(window);
    });
  }
  s.menu_model = new_menu_rows(*w.face, std::move(rows));
  s.menu_actions = std::move(actions);
  open_popup_menu(w, s.menu_model, PopupOwner{choose_job_menu_row, {}}, x, y);
}

// ---- keys ----

bool jobs_key(WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  // Returns true when the key was used. Combinations with Alt are left to other handlers, and so
  // is Ctrl+Delete. Shift with Delete asks for a permanent delete, and Z is compared without case,
  // so Ctrl+Z works with Caps Lock on.
  if (display < 0 || size_t(display) >= w.displays.size() || alt) return false;
  if (key == QString(QChar(char16_t(0x7F))) && !ctrl) {
    take_out_of_collection(w, size_t(display), shift);
    return true;
  }
  if (ctrl && !shift && key.compare(QStringLiteral("z"), Qt::CaseInsensitive) == 0) {
    undo_last(w);
    return true;
  }
  return false;
}

void add_jobs_demo_scenes() {
  // wire_jobs runs for each window, but the scenes are registered without one and get the window
  // as an argument, so a single registration serves them all.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("delete", [](WindowState& w) {
    TabRef tab = display_active_tab(w, w.active_display);
    if (tab->entries.empty()) return;
    // Everything in the folder is chosen, so the question lists the names.
    // It shows even when the user said not to ask: a demo deletes nothing.
    tab->selection.selected.assign(tab->entries.size(), true);
    tab_put_selection(*tab);
    jobs_of(w).always_ask = true;
    take_out_of_collection(w, w.active_display, false);
  });
  add_demo_scene("progress", [](WindowState& w) {
    // A long copy held paused, a second job of the same disk waiting behind it.
    JobsState& s = jobs_of(w);
    JobRow running;
    running.id = "demo-running";
    running.title = fill_placeholders(translate("", "Copying {0} to {1}"), {jobs::items_text(1240), "Backup"});
    running.state = JobRowState::Started;
    running.files_done = 412;
    running.files_total = 1240;
    // The bytes decide the bar's fill, 3 of 8 GiB being 0.375; the file counts, about a third
    // done, serve for the text.
    running.bytes_done = uint64_t(3) << 30;
    running.bytes_total = uint64_t(8) << 30;
    running.rate = 96.0 * 1024 * 1024;
    running.item = "IMG_4711.JPG";
    JobRow waiting;
    waiting.id = "demo-waiting";
    waiting.title = fill_placeholders(translate("", "Moving {0} to {1}"), {jobs::items_text(12), "Archive"});
    // Replaces whatever rows the window had. The second row keeps the default state Queued, so it
    // also appears in the list of queued jobs, and bar_started is set by hand to skip the 400 ms
    // wait.
    s.rows = {running, waiting};
    s.bar_started = true;
    update_jobs_bar(w);
  });
  add_demo_scene("conflict", [](WindowState& w) {
    jobs::Conflict c;
    const std::string folder = display_active_tab(w, w.active_display)->location.text();
    c.source = core::join_path("C:\\Users\\me\\Pictures", "Holiday.jpg");
    c.destination = core::join_path(folder, "Holiday.jpg");
    c.suggested_name = "Holiday (2).jpg";
    c.source_size = 4'718'592;
    c.destination_size = 3'145'728;
    // The incoming file is both larger (4.5 against 3 MiB) and newer than the existing one, so its
    // card has a badge for each and the two are not taken for identical.
    c.source_modified = 1'790'000'000'000;
    c.destination_modified = 1'760'000'000'000;
    show_conflict_question(w, ConflictQuestion{"demo-conflict", c});
  });
}

}  // namespace

const std::vector<JobRow>& job_rows(WindowState& window) { return jobs_of(window).rows; }

void start_next_job_paused(WindowState& window) { window.next_job_paused = true; }

std::optional<std::string> submit_job(WindowState& w, jobs::JobSpec spec) {
  return submit_window_job(w, std::move(spec));
}

// A job the window queued gets its row in the jobs bar.
static void add_job_row(WindowState& w, const SubmittedJob& job) {
  JobsState& s = jobs_of(w);
  // The job is held paused by the engine from its start: it can't end before the pause.
  if (job.paused) s.paused_start = job.id;
  // The row starts in its default state, Queued, and turns to Started with the engine's event.
  // Until then a paused start is remembered only in paused_start.
  JobRow row;
  row.id = job.id;
  row.title = job.title;
  s.rows.push_back(std::move(row));
  update_jobs_bar(w);
}

// The job the card and its buttons act on: the user's choice if its row still exists, even a
// queued one, else the first row that is started or waiting for an answer. With only queued rows
// and no choice there is none, and the card stays hidden.
std::optional<std::string> selected_job_id(WindowState& w) {
  JobsState& s = jobs_of(w);
  if (s.chosen && find_row(s, *s.chosen)) return s.chosen;
  for (const JobRow& r : s.rows)
    if (r.state != JobRowState::Queued) return r.id;
  return std::nullopt;
}

// Rebuilds all that the face shows from `rows`, so it can be called after any change and as often
// as needed. Code that changes a row or a flag of JobsState has to call it, or the window keeps
// the old picture.
void update_jobs_bar(WindowState& w) {
  JobsState& s = jobs_of(w);
  ui::MainWindow* f = w.face;
  std::vector<ui::JobBarRow> shown;
  QStringList queued;
  for (const JobRow& r : s.rows) {
    ui::JobBarRow b;
    b.title = q(job_label(r));
    b.progress = job_fraction(r);
    b.status = job_look(r);
    b.queued = r.state == JobRowState::Queued;
    shown.push_back(std::move(b));
    if (r.state == JobRowState::Queued) queued << q(r.title);
  }
  // Rows change in place while their number stays; the strip's items stay.
  if (int(shown.size()) == s.rows_model->rowCount()) {
    for (size_t i = 0; i < shown.size(); ++i)
      if (!(s.rows_model->rows()[i] == shown[i])) s.rows_model->set_row(int(i), shown[i]);
  } else {
    s.rows_model->set_rows(std::move(shown));
  }
  // The list is set only when a title or the order changed; progress reports call this often and
  // would otherwise reset the list each time.
  if (s.queued_model->rows() != queued) s.queued_model->set_rows(std::move(queued));
  f->set_jobs_bar_shown(s.bar_started && !s.rows.empty() && pref(kJobsBar));

  const std::optional<std::string> id = selected_job_id(w);
  const JobRow* row = id ? find_row(s, *id) : nullptr;
  if (row) {
    f->set_job_title(q(row->title));
    f->set_job_status(q(job_status_text(*row)));
    f->set_job_counts(q(job_files_text(*row)));
    f->set_job_item(q(row->item));
    f->set_job_progress(job_fraction(*row));
    f->set_job_progress_style(job_look(*row));
    f->set_job_paused(row->paused);
  }
  // Without a selected job the card's texts above keep their last values; this flag alone takes
  // the card off the screen.
  f->set_job_focus_shown(s.bar_started && row && !s.detail_hidden);
}

void handle_job_event(WindowState& w, const jobs::JobEvent& event) {
  JobsState& s = jobs_of(w);
  if (const auto* started = std::get_if<jobs::event::Started>(&event)) {
    // True only for the job that was submitted held. The mark is used up here, so the row begins
    // as paused, in step with the engine, and a later job isn't affected.
    const bool paused = s.paused_start == started->id;
    if (paused) s.paused_start.reset();
    JobRow* row = find_row(s, started->id);
    // A job that reached this window without passing add_job_row gets its row here, titled by the
    // event.
    if (!row) {
      JobRow added;
      added.id = started->id;
      added.title = started->title;
      s.rows.push_back(std::move(added));
      row = &s.rows.back();
    }
    row->state = JobRowState::Started;
    row->paused = paused;
    if (!s.bar_started) start_bar_timer(w);
    update_jobs_bar(w);
    // Its end shows a notice: the bar is made ready while it runs.
    prepare_notice_bar(w);
  } else if (const auto* p = std::get_if<jobs::event::Progress>(&event)) {
    JobRow* row = find_row(s, p->id);
    if (!row) return;
    // The state is noted before the report is taken in and put back after it: a report that
    // arrives while the job's question is unanswered must not make the row look as if it were
    // running.
    const JobRowState before = row->state;
    take_progress(*row, sys::steady_ms(), p->files_done, p->files_total, p->bytes_done, p->bytes_total, p->current);
    if (before == JobRowState::Waiting) row->state = JobRowState::Waiting;
    update_jobs_bar(w);
  } else if (const auto* c = std::get_if<jobs::event::Conflict>(&event)) {
    show_conflict_question(w, ConflictQuestion{c->id, c->conflict});
  } else if (const auto* failed = std::get_if<jobs::event::ItemFailed>(&event)) {
    show_failure_question(w, *failed);
  } else if (const auto* e = std::get_if<jobs::event::NeedsElevation>(&event)) {
    // Going on as administrator isn't offered here: the refused items are skipped.
    if (job_engine()) jobs::answer_job_elevation(*job_engine(), e->id, false);
  } else if (const auto* finished = std::get_if<jobs::event::Finished>(&event)) {
    job_finished(w, *finished);
  }
}

void toggle_job_pause(WindowState& w, std::string_view id) {
  JobsState& s = jobs_of(w);
  JobRow* row = find_row(s, id);
  if (!row) return;
  // The row's flag decides: it is flipped first and the engine is told the new value, so one call
  // pauses and the next resumes.
  row->paused = !row->paused;
  if (job_engine()) jobs::set_job_paused(*job_engine(), id, row->paused);
  update_jobs_bar(w);
}

bool move_job_in_queue(WindowState& w, std::string_view id, int places) {
  JobsState& s = jobs_of(w);
  // If the engine refuses the move, or there is no engine, the rows stay untouched and the caller
  // gets false, so the strip never shows an order the engine doesn't have.
  if (!job_engine() || !jobs::move_queued_job(*job_engine(), id, places)) return false;
  // The engine's queue may hold other windows' jobs and this window's jobs of
  // other queues: the rows follow the queue itself, not a swap of rows.
  order_rows_as_queue(s.rows, jobs::queue_holding(*job_engine(), id));
  update_jobs_bar(w);
  return true;
}

void answer_conflict(WindowState& w, int answer, bool for_all, const std::string& new_name) {
  JobsState& s = jobs_of(w);
  const jobs::ConflictChoice choice = conflict_choice_of(answer);
  for_all = for_all || w.face->conflict_apply_all();
  w.face->set_conflict_open(false);
  // Taken out as it is read, so a repeated answer is sent only once. This must happen before
  // show_next_question, which may store another job's id here; the dialog must be closed by then
  // too, or the next question would not show.
  if (auto id = std::exchange(s.open_conflict, std::nullopt)) {
    if (JobRow* row = find_row(s, *id)) row->state = JobRowState::Started;
    update_jobs_bar(w);
    std::optional<std::string> name;
    // A typed name counts only for keeping both items; for another choice, or when the field is
    // empty, the engine gets no name.
    if (choice == jobs::ConflictChoice::KeepBoth && !new_name.empty()) name = new_name;
    engine_answer_conflict(*id, choice, std::move(name), for_all);
  }
  focus_active_display(w);
  show_next_question(w);
}

// Shows at most one question. Each answer and each end of a job calls it again, so the queue
// empties one dialog at a time, in the order the questions came.
void show_next_question(WindowState& w) {
  JobsState& s = jobs_of(w);
  if (question_open(w) || s.questions.empty()) return;
  WaitingQuestion next = std::move(s.questions.front());
  s.questions.pop_front();
  if (const auto* conflict = std::get_if<ConflictQuestion>(&next))
    show_conflict_question(w, *conflict);
  else
    show_failure_question(w, std::get<FailureQuestion>(next));
}

// ---- delete, recycle and wipe ----

namespace {

// The tab lists the collections themselves: the top of the place of references.
bool lists_collections(const Tab& tab) {
  return vfs::can(tab.location, vfs::Ability::References) && tab.location.collection().empty();
}

// Delete and Shift+Delete in the list of collections: the selected
// collections go once the user says yes (nothing brings them back); the
// files in them are never touched.
void ask_delete_collections(WindowState& w, const Tab& tab) {
  std::vector<std::string> paths;
  // The selection's flags may be fewer than the entries; rows past their end count as not
  // selected. The other loops over a tab's selection keep the same double bound.
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i]) paths.push_back(tab.entries[i].location.text());
  if (paths.empty()) return;
  std::vector<std::string> names;
  // The names are collected before `paths` is moved into the pending question. They are only for
  // display; the answer deletes by path.
  for (const std::string& c : paths) names.push_back(store::collection_title(c));
  const Question question = delete_collections_question(names);
  jobs_of(w).pending = pending::Collections{std::move(paths)};
  show_confirmation(w, question);
}

void delete_collections(WindowState& w, const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  std::string failure;
  for (const std::string& c : paths) {
    // The title is read before the delete, as the notice needs it when the collection is already
    // gone. One failure doesn't stop the others; the last error is the one shown.
    names.push_back(store::collection_title(c));
    if (auto done = store::delete_collection(c); !done) failure = done.error();
  }
  // Displays that list the collections are read again even after a failure, because some of the
  // collections may have been deleted.
  for (size_t d = 0; d < w.displays.size(); ++d)
    if (TabRef tab = display_active_tab(w, d); lists_collections(*tab)) start_folder_read(w, tab, {}, false);
  if (!failure.empty()) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't delete the collection"), failure);
    return;
  }
  const std::string what = names.size() == 1 ? i18n::quoted(names[0])
                                             : fill_placeholders(translate("", "{0} collections"),
                                                                 {std::to_string(names.size())});
  show_notice(w, NoticeKind::Info, fill_placeholders(translate("", "Deleted {0}"), {what}),
              translate("", "The files that were in it are where they were."));
}

}  // namespace

// The way of every Delete key and command, with three outcomes: in the list of collections it asks
// about deleting them, inside a collection it takes the items out without a question, and
// elsewhere it goes on to check_can_delete_here. Only the last one uses `permanent`.
void take_out_of_collection(WindowState& w, size_t display, bool permanent) {
  if (w.displays.empty()) return;
  // An index past the end means the last display: 5 with two displays becomes 1. The check for no
  // displays must stand before this, since size() - 1 would wrap around at zero.
  display = std::min(display, w.displays.size() - 1);
  TabRef tab = display_active_tab(w, display);
  if (lists_collections(*tab)) {
    ask_delete_collections(w, *tab);
    return;
  }
  std::vector<std::string> selected;
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
    if (tab->selection.selected[i]) selected.push_back(tab->entries[i].location.text());
  // In a collection every Delete, Shift+Delete too, takes the items out of
  // it; the files themselves stay.
  const std::string& location = tab->location.text();
  if (const vfs::Place& place = vfs::place_of(tab->location); place.can(vfs::Ability::References)) {
    if (selected.empty()) return;
    if (auto done = place.take_out(tab->location, selected); !done) {
      show_notice(w, NoticeKind::Error, translate("", "Couldn't change the collection"), done.error().message());
      return;
    }
    start_folder_read(w, tab, {}, false);
    show_notice(w, NoticeKind::Info,
                fill_placeholders(translate("", "Took {0} out of {1}"),
                                  {jobs::items_text(selected.size()), store::collection_title(location)}),
                translate("", "The files themselves are where they were. To delete them, use \u201CDelete the files (to "
                              "the Recycle Bin)\u201D in the right-click menu."));
    return;
  }
  check_can_delete_here(w, display, permanent);
}

// Called directly by the command that deletes the files themselves, so that inside a collection it
// goes past the taking out. It gathers the selected items and the number of read-only ones for the
// question.
void check_can_delete_here(WindowState& w, size_t display, bool permanent) {
  if (w.displays.empty()) return;
  TabRef tab = display_active_tab(w, std::min(display, w.displays.size() - 1));
  // The rows there are collections, not files: the command, the menus and
  // the toolbar delete them as the Delete key does.
  if (lists_collections(*tab)) {
    ask_delete_collections(w, *tab);
    return;
  }
  // A collection's items are files in their own folders and are deleted there; a place
  // that removes nothing says why in its own words.
  if (const vfs::Place& place = vfs::place_of(tab->location); !place.can(vfs::Ability::Deletes)) {
    // A place without words of its own refuses in silence; there is no general text to fall back
    // on.
    if (place.words && !place.words->no_delete_title.empty())
      show_notice(w, NoticeKind::Info, translate("", place.words->no_delete_title),
                  translate("", place.words->no_delete_detail));
    return;
  }
  std::vector<core::Location> items;
  size_t read_only = 0;
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i) {
    if (!tab->selection.selected[i]) continue;
    items.push_back(job_item_location(tab->entries[i].location));
    if (tab->entries[i].facts.readonly) ++read_only;
  }
  if (items.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing selected"),
                translate("", "Select the files or folders to delete first."));
    return;
  }
  confirm_delete(w, std::move(items), read_only, permanent);
}

void confirm_delete(WindowState& w, std::vector<core::Location> items, size_t read_only, bool permanent) {
  if (items.empty()) return;
  JobsState& s = jobs_of(w);
  // Settled first, because the next test lets a recycle start without a question. A list with a
  // server's item turns permanent here and so is always asked about.
  permanent = delete_is_permanent(items, permanent);
  if (!permanent && !s.always_ask && get_setting_bool(kConfirmRecycle.key) == false) {
    start_delete_job(w, std::move(items), false);
    return;
  }
  // A single item gets the ordinary question even when the user wants to be asked for each one.
  if (items.size() > 1 && pref(kConfirmEach)) {
    pending::Each each;
    each.total = items.size();
    each.permanent = permanent;
    each.remaining.assign(items.begin(), items.end());
    s.pending = std::move(each);
    ask_next_item(w);
    return;
  }
  // The question is built while `items` is still filled; the next line moves the list away.
  const Question question = delete_question(items, read_only, permanent);
  s.pending = pending::DeleteAll{std::move(items), permanent};
  show_confirmation(w, question);
}

void wipe_selection(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  TabRef tab = display_active_tab(w, std::min(display, w.displays.size() - 1));
  std::vector<core::Location> items;
  // Refusal is all or nothing: if the place or a single selected item can't be wiped, no item is,
  // rather than wiping a part of the selection. An empty selection is reported first, so a
  // server's tab with nothing selected says "Nothing selected".
  bool refused = !vfs::can(tab->location, vfs::Ability::Wipe);
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i) {
    if (!tab->selection.selected[i]) continue;
    const core::Location& listed = tab->entries[i].location;
    refused = refused || !vfs::can(listed, vfs::Ability::Wipe);
    items.push_back(job_item_location(listed));
  }
  if (items.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Nothing selected"),
                translate("", "Select the files or folders to wipe first."));
    return;
  }
  if (refused) {
    show_notice(w, NoticeKind::Info, translate("", "Only files on this computer can be wiped"),
                translate("", "Files on a server, in a zip or in a place such as Computer can be deleted, not wiped."));
    return;
  }
  confirm_wipe(w, std::move(items));
}

// Unlike recycling, a wipe is asked about each time: no setting is looked up here, and a tick in
// the dialog has no effect on its answer.
void confirm_wipe(WindowState& w, std::vector<core::Location> items) {
  if (items.empty()) return;
  const Question question = wipe_question(items);
  jobs_of(w).pending = pending::Wipe{std::move(items)};
  show_confirmation(w, question);
}

void answer_delete_confirmation(WindowState& w, bool accepted) {
  JobsState& s = jobs_of(w);
  // Read before the next question can open, because show_confirmation clears the tick.
  const bool ticked = w.face->confirm_remember();
  w.face->set_confirm_open(false);
  std::optional<PendingConfirm> taken = std::exchange(s.pending, std::nullopt);
  if (taken) {
    if (auto* all = std::get_if<pending::DeleteAll>(&*taken)) {
      if (accepted) {
        // The tick turns off the recycle question for the future, but only with a yes; ticking and
        // then cancelling changes nothing, and neither does a permanent delete.
        if (!all->permanent && ticked) note_incidental(kConfirmRecycle.key, set_setting_bool(kConfirmRecycle.key, false));
        start_delete_job(w, std::move(all->items), all->permanent);
      }
    } else if (auto* each = std::get_if<pending::Each>(&*taken)) {
      if (!each->remaining.empty()) {
        if (accepted) each->chosen.push_back(each->remaining.front());
        each->remaining.pop_front();
      }
      // With a tick the answer holds for all that remain. For A, B and C: yes to A, then yes with
      // the tick on B, deletes all three; yes to A, then no with the tick on B, drops B and C and
      // deletes A alone.
      if (ticked) {
        if (accepted) each->chosen.insert(each->chosen.end(), each->remaining.begin(), each->remaining.end());
        each->remaining.clear();
      }
      if (!each->remaining.empty()) {
        s.pending = std::move(*each);
        ask_next_item(w);
        // Leaves early because another question of the same delete is open now; the focus and the
        // queued engine questions wait for its last answer.
        return;
      }
      if (!each->chosen.empty()) start_delete_job(w, std::move(each->chosen), each->permanent);
    } else if (auto* wipe = std::get_if<pending::Wipe>(&*taken)) {
      if (accepted) {
        deselect_in_displays(w, wipe->items);
        submit_job(w, jobs::spec::Wipe{std::move(wipe->items)});
      }
    } else if (auto* collections = std::get_if<pending::Collections>(&*taken)) {
      if (accepted) delete_collections(w, collections->paths);
    }
  }
  focus_active_display(w);
  show_next_question(w);
}

// Works on the active tab of each display, since the same folder may be open in several. Paths are
// compared by their keys, and the keys are sorted once because the binary search below depends on
// it.
void deselect_in_displays(WindowState& w, const std::vector<core::Location>& items) {
  std::vector<std::string> keys;
  for (const core::Location& item : items) keys.push_back(core::path_key(item.text()));
  std::sort(keys.begin(), keys.end());
  for (size_t d = 0; d < w.displays.size(); ++d) {
    TabRef tab = display_active_tab(w, d);
    bool changed = false;
    for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i) {
      if (!tab->selection.selected[i]) continue;
      if (!std::binary_search(keys.begin(), keys.end(), core::path_key(tab->entries[i].location.text()))) continue;
      tab->selection.selected[i] = false;
      // With no row current (the items were selected by pattern), the first
      // of them becomes it: the row that takes its place once it is gone is
      // then current and selected.
      if (!tab->selection.focus) tab->selection.focus = i;
      changed = true;
    }
    if (changed) {
      tab_put_selection(*tab);
      refresh_display(w, d);
    }
  }
}

void undo_last(WindowState& w) { submit_job(w, jobs::spec::UndoLast{}); }

// Connects a window's commands, signals and models to the functions above. It has to run once per
// window and before any of its jobs: rows_model, queued_model and confirm_items are null until
// then, and update_jobs_bar uses them unchecked.
void wire_jobs(WindowState& w) {
  JobsState& s = jobs_of(w);
  w.listeners.job_submitted.push_back(add_job_row);
  w.listeners.preferences_applied.push_back(update_jobs_bar);
  // Every Delete of a display: in a collection it takes the items out of it.
  add_command(w, cmd::kDelete,
              [](WindowState& window, const CommandCall& c) { take_out_of_collection(window, c.display, false); });
  add_command(w, cmd::kDeletePermanent,
              [](WindowState& window, const CommandCall& c) { take_out_of_collection(window, c.display, true); });
  // The selected files themselves to the Recycle Bin, in a collection too.
  add_command(w, cmd::kDeleteFiles,
              [](WindowState& window, const CommandCall& c) { check_can_delete_here(window, c.display, false); });
  add_command(w, cmd::kWipe, [](WindowState& window, const CommandCall& c) { wipe_selection(window, c.display); });
  // A command's items come as paths: each is read as a location here, once.
  add_command(w, cmd::kWipeItems,
              [](WindowState& window, const CommandCall& c) { confirm_wipe(window, jobs::locations_of(c.paths)); });
  // The given items deleted for good, after the permanent-delete question.
  add_command(w, cmd::kDeleteItems, [](WindowState& window, const CommandCall& c) {
    // The count of read-only items is given as 0, since the paths alone don't say which items are
    // read-only.
    confirm_delete(window, jobs::locations_of(c.paths), 0, true);
  });
  add_command(w, cmd::kUndo, [](WindowState& window, const CommandCall&) { undo_last(window); });
  // The engine's events have one handler for the whole process, which finds the window itself, so
  // only the first window sets it.
  static bool dispatching = false;
  if (!dispatching) {
    dispatching = true;
    set_job_event_handler(dispatch_job_event);
  }
  // The models are children of the face and are deleted with it; JobsState holds plain pointers
  // and must not delete them.
  s.rows_model = new ui::RecordListModel<ui::JobBarRow>(w.face);
  s.queued_model = new ui::TextListModel({}, w.face);
  s.confirm_items = new ui::TextListModel({}, w.face);
  w.face->set_jobs(s.rows_model);
  w.face->set_wired_model(s.queued_model);
  w.face->set_confirm_items(s.confirm_items);

  ui::MainWindow* f = w.face;
  on(w, f, &ui::MainWindow::update_jobs_bar, [](WindowState& window) { update_jobs_bar(window); });
  on(w, f, &ui::MainWindow::update_jobs_bar_b, [](WindowState& window) { update_jobs_bar(window); });
  on(w, f, &ui::MainWindow::job_row_clicked, [](WindowState& window, int row) {
    JobsState& js = jobs_of(window);
    // The index counts all rows of the strip, unlike the handlers below that go through
    // queued_row_index. A click outside the rows clears the choice, and the card goes back to the
    // job selected_job_id finds. The id is stored, so later moves don't change the choice.
    js.chosen = row >= 0 && size_t(row) < js.rows.size() ? std::optional(js.rows[size_t(row)].id) : std::nullopt;
    js.detail_hidden = false;
    update_jobs_bar(window);
  });
  on(w, f, &ui::MainWindow::job_panel_hide, [](WindowState& window) {
    jobs_of(window).detail_hidden = true;
    update_jobs_bar(window);
  });
  on(w, f, &ui::MainWindow::toggle_job_pause, [](WindowState& window) {
    if (auto id = selected_job_id(window)) toggle_job_pause(window, *id);
  });
  on(w, f, &ui::MainWindow::cancel_focused_job, [](WindowState& window) {
    if (auto id = selected_job_id(window)) engine_cancel(*id);
  });
  on(w, f, &ui::MainWindow::cancel_all_jobs, [](WindowState& window) {
    // The waiting jobs go first: a running job stopped first would let the
    // engine start the next waiting one, which could end before its turn here.
    std::vector<std::string> ids;
    for (const JobRow& r : jobs_of(window).rows)
      if (r.state == JobRowState::Queued) ids.push_back(r.id);
    for (const JobRow& r : jobs_of(window).rows)
      if (r.state != JobRowState::Queued) ids.push_back(r.id);
    // The ids were copied beforehand, so the loop doesn't depend on `rows`, which shrinks as the
    // cancelled jobs finish.
    for (const std::string& id : ids) engine_cancel(id);
  });
  on(w, f, &ui::MainWindow::cancel_job_row, [](WindowState& window, int row) {
    JobsState& js = jobs_of(window);
    if (auto r = queued_row_index(js, row)) engine_cancel(js.rows[*r].id);
  });
  on(w, f, &ui::MainWindow::start_job_now, [](WindowState& window, int row) {
    JobsState& js = jobs_of(window);
    if (auto r = queued_row_index(js, row)) engine_start_now(js.rows[*r].id);
  });
  on(w, f, &ui::MainWindow::move_job_in_queue, [](WindowState& window, int row, int places) {
    JobsState& js = jobs_of(window);
    // The id is passed as a copy, because the move reorders the very rows it is read from.
    if (auto r = queued_row_index(js, row)) move_job_in_queue(window, std::string(js.rows[*r].id), places);
  });
  on(w, f, &ui::MainWindow::conflict_answer, [](WindowState& window, int answer, bool for_all, const QString& name) {
    answer_conflict(window, answer, for_all, name.toStdString());
  });
  on(w, f, &ui::MainWindow::failure_answer, [](WindowState& window, int answer) { answer_failure(window, answer); });
  on(w, f, &ui::MainWindow::answer_delete_confirmation,
     [](WindowState& window, bool accepted) { answer_delete_confirmation(window, accepted); });
  on(w, f, &ui::MainWindow::show_job_menu,
     [](WindowState& window, int row, double x, double y) { show_job_menu(window, row, x, y); });
  add_display_key_handler(w, jobs_key);
  add_jobs_demo_scenes();
}

}  // namespace orv::app
