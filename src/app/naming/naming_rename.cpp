// The batch rename dialog in a window: opening it on a display's selection,
// the fields read into a rename rule and the preview written back, the rename and
// its undo as jobs, typed and pasted names, the recent renames, the codes and
// case menus, and the presets.
#include <QImageReader>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/naming/inline_rename_check.h"
#include "app/naming/naming_state.h"
#include "app/window/window_jobs.h"
#include "app/naming/naming_window.h"
#include "app/naming/rename_presets.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/display/demo_copies.h"
#include "app/display/folder_read.h"
#include "app/display/listing.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/path.h"
#include "core/rename_plan.h"
#include "i18n/translate.h"
#include "jobs/events.h"
#include "records/rename.h"
#include "shell/clipboard.h"
#include "shell/dialogs.h"
#include "shell/file_device.h"
#include "shell/propstore.h"
#include "store/store.h"
#include "sys/fs_file.h"
#include "sys/desktop_apps.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/systime.h"
#include "sys/thread_name.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

ui::RenameState* rename_ui(WindowState& w) { return w.globals->rename_state(); }

std::string text_of(const QString& s) { return s.toStdString(); }

std::string presets_text(size_t n) {
  const auto count = int64_t(n);
  return fill_placeholders(i18n::translate_plural("", "{n} preset", "{n} presets", count), {}, count);
}

// The rename rule as the fields show it.
void load_spec_into_dialog(ui::RenameState* s, const core::RenameSpec& spec) {
  s->set_mode(int(spec.mode));
  s->set_old_pattern(qt_text(spec.old));
  s->set_new_pattern(qt_text(spec.new_));
  s->set_case_sensitive(spec.case_sensitive);
  s->set_ignore_ext(spec.ignore_ext);
  s->set_number(spec.number);
  s->set_number_start(QString::number(spec.number_start));
  s->set_number_step(QString::number(spec.number_step));
  s->set_number_width(QString::number(spec.number_width));
  s->set_auto_number(spec.auto_number);
  s->set_apply_unmatched(spec.apply_unmatched);
  s->set_recursive(spec.recursive);
  s->set_companions(spec.companions);
}

// The fields as a rename rule, with the case the dialog keeps.
core::RenameSpec read_spec_from_dialog(ui::RenameState* s, core::CaseChange case_change) {
  core::RenameSpec spec;
  spec.mode = core::RenameMode(std::clamp(s->mode(), 0, 3));
  spec.old = text_of(s->old_pattern());
  spec.new_ = text_of(s->new_pattern());
  spec.case_sensitive = s->case_sensitive();
  spec.ignore_ext = s->ignore_ext();
  spec.case_ = case_change;
  spec.number = s->number();
  spec.number_start = rename_number_from_text(text_of(s->number_start()));
  spec.number_step = rename_number_from_text(text_of(s->number_step()));
  spec.number_width = rename_width_from_text(text_of(s->number_width()));
  spec.auto_number = s->auto_number();
  spec.apply_unmatched = s->apply_unmatched();
  spec.recursive = s->recursive();
  spec.companions = s->companions();
  return spec;
}

// What the Codes' picture, song and document codes read: the item's
// properties, and the size of a picture whose properties don't hold it.
std::map<std::string, std::string> read_details(std::string_view path) {
  std::map<std::string, std::string> out = shell::read_rename_metadata(path);
  if (out.contains("width") && out.contains("height")) return out;
  shell::FileDevice file(shell::FileDevice::at(path));
  if (!file.open(QIODevice::ReadOnly)) return out;
  QImageReader reader(&file, shell::picture_format_of(path));
  const QSize size = reader.size();
  if (size.isValid()) {
    out["width"] = std::to_string(size.width());
    out["height"] = std::to_string(size.height());
  }
  return out;
}

template <class T>
void replace_model(ui::RenameState* s, QAbstractItemModel* (ui::RenameState::*get)() const,
                   void (ui::RenameState::*set)(QAbstractItemModel* const&), std::vector<T> rows) {
  auto* model = new ui::RecordListModel<T>(s);
  model->set_rows(std::move(rows));
  QAbstractItemModel* old = (s->*get)();
  (s->*set)(model);
  if (old) old->deleteLater();
}

// The preview's rows. A new preview with as many rows changes them in place:
// the list keeps its delegates and its scroll position, and only the rows
// that differ are drawn again.
class PreviewRows : public ui::RecordListModel<ui::RenamePreviewItem> {
 public:
  using RecordListModel::RecordListModel;

  void update(std::vector<ui::RenamePreviewItem> rows) {
    std::vector<ui::RenamePreviewItem>& mine = mutable_rows();
    if (rows.size() != mine.size()) {
      set_rows(std::move(rows));
      return;
    }
    const auto changed = ui::differing_span(mine, rows);
    mine = std::move(rows);
    if (changed) emit dataChanged(index(int(changed->first)), index(int(changed->second)));
  }
};

// The preview's rows for the lines. A text that a line shares with the one
// in its place before, or with the line above, shares that line's string
// (the old names, mostly; the notes and names of clashes).
std::vector<ui::RenamePreviewItem> preview_items(const std::vector<RenamePreviewLine>& lines,
                                                 const std::vector<RenamePreviewLine>& before = {},
                                                 const std::vector<ui::RenamePreviewItem>& before_rows = {}) {
  std::vector<ui::RenamePreviewItem> rows;
  rows.reserve(lines.size());
  const size_t shared = std::min(before.size(), before_rows.size());
  auto text = [&](size_t i, const std::string RenamePreviewLine::*field, QString ui::RenamePreviewItem::*row) {
    if (i < shared && before[i].*field == lines[i].*field) return before_rows[i].*row;
    if (i > 0 && lines[i - 1].*field == lines[i].*field) return rows[i - 1].*row;
    return qt_text(lines[i].*field);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    ui::RenamePreviewItem r;
    r.new_name = text(i, &RenamePreviewLine::new_name, &ui::RenamePreviewItem::new_name);
    r.note = text(i, &RenamePreviewLine::note, &ui::RenamePreviewItem::note);
    r.old_name = text(i, &RenamePreviewLine::old_name, &ui::RenamePreviewItem::old_name);
    r.state = int(lines[i].state);
    r.typed = lines[i].typed;
    rows.push_back(std::move(r));
  }
  return rows;
}

// The dialog shows the session as it is; the preview's rows when given.
void put_view(WindowState& w, std::optional<std::vector<ui::RenamePreviewItem>> rows) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  ui::RenameState* s = rename_ui(w);
  if (rows) {
    if (auto* model = dynamic_cast<PreviewRows*>(s->rows())) {
      model->update(std::move(*rows));
    } else {
      auto* fresh = new PreviewRows(s);
      fresh->set_rows(std::move(*rows));
      QAbstractItemModel* old = s->rows();
      s->set_rows(fresh);
      if (old) old->deleteLater();
    }
  }
  const RenameView view = rename_view(*n.rename);
  s->set_summary(qt_text(view.summary));
  s->set_pattern_message(qt_text(view.error));
  s->set_rename_ready(view.can_rename);
  s->set_undo_ready(view.can_undo);
  s->set_selected_row(view.selected_row);
  s->set_case_label(qt_text(translate("", view.case_label)));
}

void retire_plan(WindowState& w, core::RenamePlan plan);

// A planned preview came back to the UI thread: shown when it is the last asked for.
void put_planned_preview(WindowState& w, PlannedRenamePreview planned, std::vector<ui::RenamePreviewItem> rows) {
  NamingState& n = naming_of(w);
  core::RenamePlan replaced;
  if (!n.rename || !take_rename_preview(*n.rename, std::move(planned), &replaced)) return;
  put_view(w, std::move(rows));
  retire_plan(w, std::move(replaced));
}

}  // namespace

// Plans one window's rename previews on a worker thread, the newest first: a
// preview asked for while another is planned stops that one, and one that
// waits is replaced by a newer one. Only finished previews come back. The
// thread waits a while for the next key before it ends: a thread of its own
// for every key would plan each in fresh memory (the first keys of a large
// selection then took twice as long).
class RenamePreviewWorker {
 public:
  explicit RenamePreviewWorker(uint64_t window_key) : queue_(std::make_shared<Queue>(window_key)) {}
  ~RenamePreviewWorker() { queue_->stop(); }
  RenamePreviewWorker(const RenamePreviewWorker&) = delete;
  RenamePreviewWorker& operator=(const RenamePreviewWorker&) = delete;

  // False when no thread could start for it (nothing is planned).
  bool ask(RenamePreviewRequest request) { return queue_->ask(std::move(request)); }

  // A plan the window no longer shows, freed by the thread that planned it
  // (its memory is that thread's), or at once when that thread has ended.
  void retire(core::RenamePlan plan) { queue_->retire(std::move(plan)); }

  // Nothing asked so far is wanted any more; a waiting thread ends.
  void stop() { queue_->stop(); }

 private:
  // How long the thread waits for another preview before it ends.
  static constexpr std::chrono::seconds kIdle{2};

  class Queue : public std::enable_shared_from_this<Queue> {
   public:
    explicit Queue(uint64_t window_key) : window_key_(window_key) {}

    bool ask(RenamePreviewRequest request) {
      std::lock_guard hold(lock_);
      waiting_ = std::move(request);
      ending_ = false;
      planning_.request_stop();
      if (running_) {
        wake_.notify_all();
        return true;
      }
      running_ = true;
      if (start_worker([self = shared_from_this()] { self->run(); })) return true;
      running_ = false;
      waiting_.reset();
      return false;
    }

    void stop() {
      std::lock_guard hold(lock_);
      waiting_.reset();
      ending_ = true;
      planning_.request_stop();
      wake_.notify_all();
    }

    void retire(core::RenamePlan plan) {
      std::unique_lock hold(lock_);
      if (!running_) {
        hold.unlock();
        return;  // freed here
      }
      retired_.push_back(std::move(plan));
      wake_.notify_all();
    }

   private:
    void run() {
      // The folders' names, read again for a preview only where a folder changed (the thread's own).
      RenamePathProbe exists;
      for (;;) {
        RenamePreviewRequest request;
        std::stop_token stop;
        std::vector<core::RenamePlan> retired;  // freed outside the lock
        {
          std::unique_lock hold(lock_);
          wake_.wait_for(hold, kIdle, [&] { return waiting_ || ending_ || !retired_.empty(); });
          retired.swap(retired_);
          if (!waiting_) {
            if (!retired.empty() && !ending_) continue;
            running_ = false;
            return;
          }
          request = std::move(*waiting_);
          waiting_.reset();
          planning_ = std::stop_source();
          stop = planning_.get_token();
        }
        // Their memory is there for the new plan.
        retired.clear();
        exists.next_preview();
        PlannedRenamePreview planned = plan_rename_preview(request, std::ref(exists), stop);
        if (stop.stop_requested()) continue;
        std::vector<ui::RenamePreviewItem> rows = preview_items(planned.lines, last_lines_, last_rows_);
        last_lines_ = std::move(planned.lines);
        planned.lines.clear();
        last_rows_ = rows;
        post_to_window(window_key_, [planned = std::move(planned), rows = std::move(rows)](WindowState& w) mutable {
          put_planned_preview(w, std::move(planned), std::move(rows));
        });
        // With no other key waiting, the names of the rows' large folders are read for the next key.
        bool idle;
        {
          std::lock_guard hold(lock_);
          idle = !waiting_ && !ending_;
        }
        if (idle) exists.read_ahead(request.rows);
      }
    }

    const uint64_t window_key_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<RenamePreviewRequest> waiting_;
    std::vector<core::RenamePlan> retired_;  // handed back by the window, to be freed
    bool ending_ = false;         // a thread with nothing to plan ends now
    std::stop_source planning_;  // of the preview being planned
    bool running_ = false;
    // The last preview planned, whose texts the next one shares (the worker's own).
    std::vector<RenamePreviewLine> last_lines_;
    std::vector<ui::RenamePreviewItem> last_rows_;
  };

  std::shared_ptr<Queue> queue_;
};

namespace {

void retire_plan(WindowState& w, core::RenamePlan plan) {
  if (NamingState& n = naming_of(w); n.preview_worker) n.preview_worker->retire(std::move(plan));
}

// Plans the preview of the dialog as it is now, here, and shows it.
void plan_preview_now(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  if (n.preview_worker) n.preview_worker->stop();
  RenamePathProbe exists;
  PlannedRenamePreview planned = plan_rename_preview(ask_rename_preview(*n.rename), std::ref(exists));
  std::vector<ui::RenamePreviewItem> rows = preview_items(planned.lines);
  take_rename_preview(*n.rename, std::move(planned));
  put_view(w, std::move(rows));
}

// A new preview for the dialog as it is now: planned on the worker, while the
// dialog shows the rest of the session at once.
void show_preview(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  if (!n.preview_worker) n.preview_worker = std::make_shared<RenamePreviewWorker>(w.window_key);
  if (!n.preview_worker->ask(ask_rename_preview(*n.rename))) return plan_preview_now(w);
  put_view(w, std::nullopt);
}

void refresh_preview(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  ui::RenameState* s = rename_ui(w);
  refresh_rename_spec(*n.rename, read_spec_from_dialog(s, n.rename->spec.case_), s->preview_option());
  load_rename_details(*n.rename, read_details);
  show_preview(w);
}

void load_rename_spec(WindowState& w, const core::RenameSpec& spec) {
  NamingState& n = naming_of(w);
  load_spec_into_dialog(rename_ui(w), spec);
  if (n.rename) n.rename->spec.case_ = spec.case_;
  refresh_preview(w);
}

void close_dialog(WindowState& w) {
  NamingState& n = naming_of(w);
  if (n.preview_worker) n.preview_worker->stop();
  n.rename.reset();
  rename_ui(w)->set_open(false);
  if (w.displays.empty()) return;
  tab_rebuild_rows(*display_active_tab(w, w.active_display));
  refresh_display(w, w.active_display);
}

// ---- presets ----

void refresh_presets(WindowState& w) {
  NamingState& n = naming_of(w);
  auto listed = store::store_list_rename_presets(store::ui_store());
  std::vector<store::RenamePreset> presets = listed ? std::move(*listed) : std::vector<store::RenamePreset>{};
  if (!n.rename) return;
  ui::RenameState* s = rename_ui(w);
  std::vector<ui::RenamePresetItem> rows;
  int selected = -1;
  for (size_t i = 0; i < presets.size(); ++i) {
    ui::RenamePresetItem r;
    r.group = qt_text(presets[i].group_name);
    r.name = qt_text(presets[i].name);
    r.favorite = presets[i].favorite;
    rows.push_back(std::move(r));
    if (n.rename->chosen_preset && *n.rename->chosen_preset == presets[i].id) selected = int(i);
  }
  replace_model(s, &ui::RenameState::presets, &ui::RenameState::set_presets, std::move(rows));
  s->set_preset_selected(selected);
  n.presets = std::move(presets);
}

void save_preset(WindowState& w) {
  NamingState& n = naming_of(w);
  auto name = split_preset_name(text_of(rename_ui(w)->preset_name()));
  if (!name) return;
  const core::RenameSpec spec = n.rename ? n.rename->spec : default_rename_spec();
  auto id = store::store_save_rename_preset(store::ui_store(), name->first, name->second, spec);
  if (n.rename) {
    if (id) {
      n.rename->chosen_preset = *id;
      n.rename->note = fill_placeholders(translate("", "Saved \u201C{0}\u201D"), {name->second});
    } else {
      n.rename->note = fill_placeholders(translate("", "Couldn't save \u201C{0}\u201D: {1}"),
                                         {name->second, id.error().text()});
    }
  }
  refresh_presets(w);
  show_preview(w);
}

void toggle_preset_favorite(WindowState& w, int row) {
  NamingState& n = naming_of(w);
  if (!n.rename || row < 0 || size_t(row) >= n.presets.size()) return;
  const store::RenamePreset& p = n.presets[size_t(row)];
  (void)store::store_set_rename_preset_favorite(store::ui_store(), p.id, !p.favorite);
  refresh_presets(w);
}

void apply_preset(WindowState& w, int row) {
  NamingState& n = naming_of(w);
  if (!n.rename || row < 0 || size_t(row) >= n.presets.size()) return;
  const store::RenamePreset p = n.presets[size_t(row)];
  auto spec = records::deserialize_rename_spec(p.spec);
  if (!spec) return;
  n.rename->chosen_preset = p.id;
  ui::RenameState* s = rename_ui(w);
  s->set_preset_name(qt_text(preset_label(p.group_name, p.name)));
  s->set_preset_selected(row);
  load_rename_spec(w, *spec);
}

void delete_preset(WindowState& w) {
  NamingState& n = naming_of(w);
  if (n.rename && n.rename->chosen_preset) {
    const std::string id = *std::exchange(n.rename->chosen_preset, std::nullopt);
    (void)store::store_delete_rename_preset(store::ui_store(), id);
    rename_ui(w)->set_preset_name({});
  }
  refresh_presets(w);
}

void export_presets(WindowState& w) {
  auto listed = store::store_list_rename_presets(store::ui_store());
  if (!listed || listed->empty()) return;
  auto path = shell::pick_save_path(w.native_window, translate("", "Export rename presets"),
                                    translate("", "Rename presets.json"), translate("", "Rename presets"), "json");
  if (!path) return;
  const std::string text = rename_presets_file_text(*listed);
  auto host = sys::to_host(*path);
  sys::Status written =
      host ? sys::write_file_atomically(*host, text, 0644) : sys::Status(std::unexpected(host.error()));
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  n.rename->note = written ? fill_placeholders(translate("", "Exported {0} to {1}"),
                                               {presets_text(listed->size()), core::path_leaf_name(*path)})
                           : fill_placeholders(translate("", "Couldn't export: {0}"), {written.error().message()});
  show_preview(w);
}

void import_presets(WindowState& w) {
  auto path = shell::pick_open_path(w.native_window, translate("", "Import rename presets"),
                                    translate("", "Rename presets"), "json");
  if (!path) return;
  std::string note;
  auto bytes = sys::read_chosen_file(*path, kMaxPresetsFileBytes);
  auto presets = bytes ? read_rename_presets_file(*bytes) : std::nullopt;
  if (!presets) {
    note = fill_placeholders(translate("", "{0} isn't a rename presets file"), {core::path_leaf_name(*path)});
  } else {
    size_t imported = 0;
    for (const ImportedPreset& p : *presets) {
      auto id = store::store_save_rename_preset(store::ui_store(), p.group, p.name, p.spec);
      if (!id) continue;
      (void)store::store_set_rename_preset_favorite(store::ui_store(), *id, p.favorite);
      ++imported;
    }
    note = fill_placeholders(translate("", "Imported {0}"), {presets_text(imported)});
  }
  NamingState& n = naming_of(w);
  if (n.rename) n.rename->note = note;
  refresh_presets(w);
  show_preview(w);
}

// ---- menus ----

void show_history_menu(WindowState& w, double x, double y) {
  std::vector<NamingMenuRow> rows;
  auto listed = store::store_list_rename_history(store::ui_store());
  if (listed) {
    for (const std::string& text : *listed) {
      auto spec = records::deserialize_rename_spec(text);
      if (!spec) continue;
      NamingMenuRow row;
      row.label = rename_rule_summary(*spec);
      row.shortcut = translate("", core::rename_mode_label(spec->mode));
      row.action = [spec = *spec](WindowState& window) {
        if (naming_of(window).rename) load_rename_spec(window, spec);
      };
      rows.push_back(std::move(row));
    }
  }
  if (rows.empty()) {
    NamingMenuRow none;
    none.label = translate("", "No renames yet");
    none.disabled = true;
    rows.push_back(std::move(none));
  }
  show_naming_menu(w, std::move(rows), x, y);
}

void show_tokens_menu(WindowState& w, double x, double y) {
  std::vector<NamingMenuRow> rows;
  for (const RenameToken& t : RENAME_TOKENS) {
    NamingMenuRow row;
    row.label = translate("", t.description);
    row.shortcut = std::string(t.code);
    row.action = [code = std::string(t.code)](WindowState& window) {
      if (!naming_of(window).rename) return;  // the dialog closed meanwhile
      ui::RenameState* s = rename_ui(window);
      s->set_new_pattern(s->new_pattern() + qt_text(code));
      refresh_preview(window);
    };
    rows.push_back(std::move(row));
  }
  show_naming_menu(w, std::move(rows), x, y);
}

void set_case(WindowState& w, int change) {
  NamingState& n = naming_of(w);
  if (!n.rename || change < 0 || change > 6) return;
  n.rename->spec.case_ = core::CaseChange(change);
  show_preview(w);
}

void show_case_menu(WindowState& w, double x, double y) {
  NamingState& n = naming_of(w);
  const int current = n.rename ? int(n.rename->spec.case_) : 0;
  std::vector<NamingMenuRow> rows;
  for (int c = 0; c <= 6; ++c) {
    NamingMenuRow row;
    row.label = translate("", core::case_change_label(core::CaseChange(c)));
    row.checked = c == current;
    row.action = [c](WindowState& window) { set_case(window, c); };
    rows.push_back(std::move(row));
  }
  show_naming_menu(w, std::move(rows), x, y);
}

void show_mode_menu(WindowState& w, double x, double y) {
  std::vector<NamingMenuRow> rows;
  for (int m = 0; m <= 3; ++m) {
    NamingMenuRow row;
    row.label = translate("", core::rename_mode_label(core::RenameMode(m)));
    row.checked = rename_ui(w)->mode() == m;
    row.action = [m](WindowState& window) {
      if (!naming_of(window).rename) return;  // the dialog closed meanwhile
      rename_ui(window)->set_mode(m);
      refresh_preview(window);
    };
    rows.push_back(std::move(row));
  }
  show_naming_menu(w, std::move(rows), x, y);
}

// ---- rows ----

void row_event(WindowState& w, int shown_row) {
  NamingState& n = naming_of(w);
  if (!n.rename || shown_row < 0) return;
  auto editor = start_rename_row_edit(*n.rename, size_t(shown_row));
  if (!editor) return;
  ui::RenameEditor e;
  e.text = qt_text(editor->text);
  e.text_length = editor->text_length;
  e.serial = int(editor->serial);
  e.select_mode = 0;
  e.select_length = editor->select_length;
  ui::RenameState* s = rename_ui(w);
  s->set_case_choice(e);
  s->set_selected_row(shown_row);
}

void row_name_edited(WindowState& w, int code, const QString& text) {
  NamingState& n = naming_of(w);
  // The editor also ends when its row goes with a new preview: only the first end counts.
  if (!n.rename || !n.rename->edited_row) return;
  finish_rename_row_edit(*n.rename, code != int(CommitMode::Cancel), text_of(text));
  show_preview(w);
}

void row_toggle(WindowState& w, int shown_row) {
  NamingState& n = naming_of(w);
  if (!n.rename || shown_row < 0) return;
  toggle_rename_row(*n.rename, size_t(shown_row));
  show_preview(w);
}

void copy_names(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  sys::Status copied = shell::copy_text_to_clipboard(rename_names_text(*n.rename));
  n.rename->note = copied ? copied_names_note(n.rename->rows.size())
                          : fill_placeholders(translate("", "Couldn't copy: {0}"), {copied.error().message()});
  show_preview(w);
}

void paste_names(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  paste_rename_names(*n.rename, shell::read_clipboard_text().value_or(""));
  show_preview(w);
}

// The selected entries of the display's active tab as rename items.
std::vector<core::RenameSource> selected_items(const Tab& tab) {
  std::vector<core::RenameSource> items;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i) {
    if (!tab.selection.selected[i]) continue;
    const ListedEntry& e = tab.entries[i];
    core::RenameSource item;
    item.folder = core::parent_path(e.location.text()).value_or(tab.location.text());
    item.name = e.name();
    if (e.facts.modified > 0) item.modified = sys::local_from_utc(e.facts.modified).date();
    if (e.facts.created > 0) item.created = sys::local_from_utc(e.facts.created).date();
    item.is_folder = e.is_dir();
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void open_rename_dialog(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  TabRef tab = display_active_tab(w, display);
  if (naming_place_of(tab->location) != NamingPlace::Folder) {
    show_notice(w, NoticeKind::Info, translate("", "Items here can't be renamed"),
                translate("", "Open a folder on a drive first."));
    return;
  }
  std::vector<core::RenameSource> items = selected_items(*tab);
  if (items.empty()) {
    show_notice(w, NoticeKind::Info, translate("", "Select what to rename first"), {});
    return;
  }
  core::RenameSpec spec = default_rename_spec();
  if (auto stored = get_setting_text("rename.last"))
    if (auto read = records::deserialize_rename_spec(*stored)) spec = *read;
  ui::RenameState* s = rename_ui(w);
  s->set_title(qt_text(rename_dialog_title(items)));
  s->set_has_folders(std::any_of(items.begin(), items.end(), [](const auto& i) { return i.is_folder; }));
  load_spec_into_dialog(s, spec);
  s->set_preview_option(false);
  s->set_preset_name({});
  s->set_selected_row(-1);
  NamingState& n = naming_of(w);
  n.rename = new_rename_session(tab->location.text(), std::move(items), spec);
  refresh_presets(w);
  load_rename_details(*n.rename, read_details);
  show_preview(w);
  s->set_open(true);
}

namespace {

// The pending rename's end worked out while its job renames, so that it shows sooner once the job ends: on a
// worker that runs only while a processor is free (the job's renames and writes come first). An end that comes
// before it works the end out itself.
void guess_finish_aside(WindowState& w, RenameSession& s) {
  auto items = std::make_shared<const std::vector<core::RenameSource>>(s.items);
  auto work = [key = w.window_key, job = s.pending->job, pairs = s.pending->pairs.share(), items,
               rows = s.rows]() mutable {
    sys::set_thread_idle_priority();
    auto guess = std::make_shared<RenameFinishGuess>(guess_rename_finish(*pairs, *items, rows));
    // What it was worked out from goes here, before the window's end may change the rows.
    pairs.reset();
    items.reset();
    rows = {};
    post_to_window(key, [job, guess](WindowState& window) {
      if (NamingState& later = naming_of(window); later.rename)
        take_rename_finish_guess(*later.rename, job, std::move(*guess));
    });
  };
  if (!start_worker(std::move(work))) guess_pending_rename_finish(s);
}

}  // namespace

void run_batch_rename(WindowState& w, int action) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  // The fields are kept for the next time; a rename's job starts first, so that it waits for none of these writes.
  auto keep_fields = [&w](bool in_history) {
    NamingState& now = naming_of(w);
    if (!now.rename) return;
    std::string spec_text;
    records::serialize_rename_spec(spec_text, now.rename->spec);
    note_incidental("rename.last", set_setting_text("rename.last", spec_text));
    if (in_history) (void)store::store_add_rename_history(store::ui_store(), now.rename->spec);
  };
  if (action == 1 || action == 2) {
    // The rename is the one the fields show, even when its preview is still being planned.
    if (!rename_preview_current(*n.rename)) plan_preview_now(w);
    auto pairs = rename_pairs_to_apply(*n.rename);
    if (!pairs) {
      keep_fields(false);
      return;
    }
    // The job takes a copy of the pairs (as locations); the session keeps them.
    jobs::spec::Rename job{jobs::location_pairs_of(*pairs)};
    // The folder's watches rest while the job renames in it, keeping what changed; its end reads the
    // folder, unless what changed is the job's renames alone (the rows take them in place).
    // What the session does at the job's end is keyed by its id, given once
    // it runs: at once, or once the user answered whether to run it without undo.
    auto follow = [weak = w.weak_from_this(), action, folder = n.rename->folder,
                   kept = std::make_shared<RenamePairs>(std::move(*pairs))](const std::string& id) {
      WindowRef window = weak.lock();
      if (!window) return;
      NamingState& now = naming_of(*window);
      if (action == 2) {
        // The dialog closes: only what the rows need at the job's end is kept.
        now.closed_renames[id] = ClosedRename{folder, std::move(*kept)};
      } else if (now.rename && now.rename->folder == folder) {
        now.rename->pending = PendingRename{id, std::move(*kept), std::nullopt};
        guess_finish_aside(*window, *now.rename);
      }
    };
    (void)submit_job_holding_watches(w, std::move(job), {n.rename->folder}, true, std::move(follow));
    keep_fields(true);
    if (action == 1) {
      // The preview stays the one the job applies (planned anew once it ends):
      // planned again now, it would read the folder while the job renames in it.
      put_view(w, std::nullopt);
      return;
    }
  } else {
    keep_fields(false);
  }
  close_dialog(w);
}

bool rename_preview_settled(WindowState& w) {
  NamingState& n = naming_of(w);
  return n.rename && rename_preview_current(*n.rename);
}

void undo_last_rename(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.rename) return;
  if (n.rename->applied && n.rename->applied->undo_entry && !n.rename->undo_job) {
    auto id = submit_job_holding_watches(w, jobs::spec::UndoEntries{{*n.rename->applied->undo_entry}},
                                         {n.rename->folder});
    if (id && n.rename) n.rename->undo_job = *id;
  }
  show_preview(w);
}

namespace {

// A rename job that renamed every pair: the rows of the displays showing its
// folder take the new names in place where the folder's watch saw nothing
// else (those tabs are then not read again); else their end reads the folder.
// Whether a display took them.
bool take_renames_in_rows(WindowState& w, const std::string& folder, const RenamePairs& pairs,
                          const std::vector<std::string>& select) {
  const std::string key = core::path_key(folder);
  std::vector<std::pair<std::string, std::string>> names;
  names.reserve(pairs.size());
  // A path spelled as the folder's text, a separator and a name is a name in
  // it; only other spellings are parsed.
  const std::string prefix = folder.ends_with('\\') ? folder : folder + '\\';
  auto name_in_folder = [&](const std::string& path) -> std::optional<std::string> {
    if (path.size() > prefix.size() && path.starts_with(prefix) &&
        path.find('\\', prefix.size()) == std::string::npos && path.back() != '.' && path.back() != ' ')
      return path.substr(prefix.size());
    const auto parent = core::parent_path(path);
    if (!parent || core::path_key(*parent) != key) return std::nullopt;
    return core::path_leaf_name(path);
  };
  for (const auto& [from, to] : pairs) {
    auto old_name = name_in_folder(from), new_name = name_in_folder(to);
    if (!old_name || !new_name) return false;
    names.emplace_back(std::move(*old_name), std::move(*new_name));
  }
  // What a read would hide or show by name is left to a read.
  bool taken = false;
  for (size_t d = 0; d < w.displays.size(); ++d) {
    TabRef tab = display_active_tab(w, d);
    if (core::path_key(tab->location.text()) != key) continue;
    const core::FolderFormat listed = listing_format(*tab, tab->show_all ? std::string() : pref(kHideAlways));
    // The job has ended: what its hold kept is all there is (taken here when its end comes here first).
    if (!tab->kept_changes && tab->watcher) tab->kept_changes = tab->watcher->take_held_changes();
    if (!listed.hide.empty() || !listed.show_files.empty()) {
      tab->kept_changes.reset();
      continue;
    }
    if (!tab_take_renames(*tab, names, select)) continue;
    tab->renamed_in_place = taken = true;
    tell(w, w.listeners.listing_applied, *tab, false);
    refresh_display(w, d);
  }
  return taken;
}

// The dialog's side of a rename job's end: the session's items and rows
// where the renames took them, and the view of them.
void finish_rename_in_dialog(WindowState& w, const std::string& job, bool failed) {
  NamingState& n = naming_of(w);
  if (!n.rename || !n.rename->pending || n.rename->pending->job != job) return;
  // A rename job that didn't fail renamed every pair (the dialog's are all on
  // this PC); else the names on disk now, read once a folder rather than
  // asked path by path, tell which were.
  RenamePathProbe exists;
  auto* leftovers =
      new FinishedRenameLeftovers(finish_pending_rename(*n.rename, std::ref(exists), undo_entry_of_job(job), !failed));
  // A path or more per pair: freed on a worker, while the window shows the new names (which come first).
  if (!start_worker([leftovers] {
        sys::set_thread_idle_priority();
        delete leftovers;
      }))
    delete leftovers;
  show_preview(w);
}

}  // namespace

void rename_job_finished(WindowState& w, const jobs::event::Finished& finished) {
  NamingState& n = naming_of(w);
  if (auto it = n.closed_renames.find(finished.id); it != n.closed_renames.end()) {
    const ClosedRename closed = std::move(it->second);
    n.closed_renames.erase(it);
    if (w.view) w.view->update();
    if (!finished.failed) take_renames_in_rows(w, closed.folder, closed.pairs, finished.select);
    return;
  }
  if (!n.rename) return;
  if (n.rename->pending && n.rename->pending->job == finished.id) {
    // The frame that shows the end is asked for first: the platform's wait before it runs while the rows and
    // the dialog take the end, instead of after them.
    if (w.view) w.view->update();
    // Rows that took the new names are drawn first; the dialog follows in the next frame.
    if (!finished.failed && take_renames_in_rows(w, n.rename->folder, n.rename->pending->pairs, finished.select))
      after_next_frame(
          w, [job = finished.id](WindowState& window) { finish_rename_in_dialog(window, job, false); },
          kNextFrameWaitMs);
    else
      finish_rename_in_dialog(w, finished.id, finished.failed);
  } else if (n.rename->undo_job && *n.rename->undo_job == finished.id) {
    finish_rename_undo(*n.rename, rename_path_exists);
    show_preview(w);
  }
}

void wire_rename_dialog(WindowState& w) {
  ui::RenameState* s = rename_ui(w);
  on(w, s, &ui::RenameState::changed, refresh_preview);
  on(w, s, &ui::RenameState::accept, run_batch_rename);
  on(w, s, &ui::RenameState::undo, undo_last_rename);
  on(w, s, &ui::RenameState::mode_menu, show_mode_menu);
  on(w, s, &ui::RenameState::tokens_menu, show_tokens_menu);
  on(w, s, &ui::RenameState::history_menu, show_history_menu);
  on(w, s, &ui::RenameState::case_menu, show_case_menu);
  on(w, s, &ui::RenameState::case_set, set_case);
  on(w, s, &ui::RenameState::copy_names, copy_names);
  on(w, s, &ui::RenameState::paste_names, paste_names);
  on(w, s, &ui::RenameState::row_toggle, row_toggle);
  on(w, s, &ui::RenameState::row_event, row_event);
  on(w, s, &ui::RenameState::row_name_edited, row_name_edited);
  on(w, s, &ui::RenameState::preset_apply, apply_preset);
  on(w, s, &ui::RenameState::preset_favorite, toggle_preset_favorite);
  on(w, s, &ui::RenameState::preset_save, save_preset);
  on(w, s, &ui::RenameState::preset_delete, delete_preset);
  on(w, s, &ui::RenameState::presets_export, export_presets);
  on(w, s, &ui::RenameState::presets_import, import_presets);
}

// The selection of the demo scenes: the first four files of the folder.
static void select_demo_files(WindowState& w, size_t count) {
  TabRef tab = display_active_tab(w, w.active_display);
  tab->selection.selected.assign(tab->entries.size(), false);
  size_t n = 0;
  for (size_t i = 0; i < tab->entries.size() && n < count; ++i) {
    if (tab->entries[i].is_dir()) continue;
    tab->selection.selected[i] = true;
    if (!n) tab->selection.focus = tab->selection.anchor = i;
    ++n;
  }
  tab_put_selection(*tab);
}

void add_rename_demo_scenes() {
  add_demo_scene("rename", [](WindowState& w) {
    select_demo_files(w, 4);
    open_rename_dialog(w, w.active_display);
    ui::RenameState* s = rename_ui(w);
    s->set_mode(0);
    s->set_old_pattern(QStringLiteral("*"));
    s->set_new_pattern(QStringLiteral("[name] [#]"));
    s->set_number_width(QStringLiteral("2"));
    refresh_preview(w);
  });
  // The rename is applied to private copies of the files, never to the
  // user's own; without copies the dialog shows what it would do.
  const auto rename_photos = [](WindowState& w, bool apply) {
    select_demo_files(w, 4);
    open_rename_dialog(w, w.active_display);
    ui::RenameState* s = rename_ui(w);
    s->set_mode(0);
    s->set_old_pattern(QStringLiteral("*"));
    s->set_new_pattern(QStringLiteral("Photo [#]"));
    s->set_ignore_ext(true);
    refresh_preview(w);
    if (apply) run_batch_rename(w, 1);
  };
  add_demo_scene("rename-apply", [rename_photos](WindowState& w) {
    if (!demo_on_copies(w, {w.active_display}, "rename-apply-copies")) rename_photos(w, false);
  });
  add_demo_scene("rename-apply-copies", [rename_photos](WindowState& w) { rename_photos(w, true); });
  add_demo_scene("rename-inline", [](WindowState& w) {
    select_demo_files(w, 1);
    start_inline_rename(w, w.active_display);
  });
}

}  // namespace orv::app
