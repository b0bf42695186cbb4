#include "app/viewer/viewer_details.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <array>
#include <thread>

#include "app/base/test_hooks.h"
#include "app/tab/selection_lists.h"
#include "app/viewer/viewer_files.h"
#include "core/format.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/metadata_stream.h"
#include "shell/local_time.h"
#include "shell/pictures.h"
#include "shell/propstore.h"
#include "shell/typenames.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/systime.h"
#include "ui/record_model.h"
#include "ui/surfaces_gen.h"
#include "vfs/archive_kind.h"
#include "app/tab/location_kinds.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;

QString qt(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

using RowsModel = ui::RecordListModel<ui::DetailRow>;

RowsModel* rows_model(ui::PreviewState* state) {
  if (auto* model = dynamic_cast<RowsModel*>(state->details_rows())) return model;
  auto* model = new RowsModel(state);
  QAbstractItemModel* old = state->details_rows();
  state->set_details_rows(model);
  if (old) old->deleteLater();
  return model;
}

core::LocalDateTime as_core_time(const shell::LocalDateTime& t) {
  return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

// Type, Size and Modified of one item (Type alone when it can't be read).
std::vector<std::pair<std::string, std::string>> item_facts(const std::string& path, int64_t now_ms) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto info = sys::file_info(path, true);
  const std::string ext = lowercase_extension(path);
  if (!info) {
    rows.emplace_back(i18n::translate("", "Type"), shell::file_type_name(ext, false));
    return rows;
  }
  rows.emplace_back(i18n::translate("", "Type"), shell::file_type_name(ext, info->is_dir));
  if (!info->is_dir) rows.emplace_back(i18n::translate("", "Size"), core::format_size(info->size));
  if (info->modified_ms) {
    auto days = shell::today_and_yesterday(now_ms);
    rows.emplace_back(i18n::translate("", "Modified"),
                      core::format_list_date(as_core_time(shell::local_date_time(info->modified_ms)), as_core_time(days.today),
                                             as_core_time(days.yesterday)));
  }
  return rows;
}

int stars_of(const std::string& text) {
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  int n = std::stoi(std::string(t));
  return negative ? -n : n;
}

}  // namespace

bool is_music_file(std::string_view path) {
  static constexpr std::array<std::string_view, 8> kMusic = {"mp3", "m4a", "wma", "wav", "ogg", "aac", "flac", "opus"};
  const std::string ext = lowercase_extension(path);
  return std::find(kMusic.begin(), kMusic.end(), ext) != kMusic.end();
}

std::vector<core::Location> details_items(const std::vector<core::Location>& chosen) {
  std::vector<core::Location> out;
  for (const core::Location& listed : chosen) {
    if (is_real_item(listed.text())) out.push_back(job_item_location(listed));
  }
  return out;
}

std::vector<core::MetaField> details_fields(const std::vector<std::string>& paths,
                                            const std::vector<core::MetaField>& custom) {
  const bool picture = std::any_of(paths.begin(), paths.end(), [](const auto& p) { return is_picture_file(p); });
  const bool music = std::any_of(paths.begin(), paths.end(), [](const auto& p) { return is_music_file(p); });
  std::vector<core::MetaField> fields;
  for (const core::MetaField& f : core::builtin_meta_fields())
    if (f.group == core::kMetaAnyFile || (f.group == core::kMetaPictures && picture) ||
        (f.group == core::kMetaMusic && music))
      fields.push_back(f);
  fields.insert(fields.end(), custom.begin(), custom.end());
  return fields;
}

const std::optional<std::string>& pending_job(const DetailsController& details) { return details.pending_job_; }
bool values_read(const DetailsController& details) { return details.values_read_; }

DetailsController::DetailsController(ui::PreviewState* state, DetailsHooks hooks, QObject* parent)
    : QObject(parent), state_(state), hooks_(std::move(hooks)) {
  connect(state_, &ui::PreviewState::details_edit, this,
          [this](int row, const QString& value) { edit_text(row, value.toStdString()); });
  connect(state_, &ui::PreviewState::details_rated, this, [this](int row, int stars) { edit_rating(row, stars); });
  connect(state_, &ui::PreviewState::details_save, this, [this] { save(); });
  connect(state_, &ui::PreviewState::details_refresh, this, [this] { discard(); });
  state_->set_details_title(qt(i18n::translate("", "Nothing chosen")));
}

void DetailsController::refresh() {
  if (!state_->shown() || state_->picture_state() != 1) return;
  std::vector<core::Location> items = details_items(hooks_.chosen ? hooks_.chosen() : std::vector<core::Location>{});
  if (stale_ || !loaded_ || items != items_) load(std::move(items));
}

void DetailsController::load(std::vector<core::Location> items) {
  std::vector<std::string> paths = jobs::texts_of(items);
  const size_t n = paths.size();
  const int64_t now = hooks_.now_ms ? hooks_.now_ms() : sys::now_ms();
  std::vector<core::MetaField> fields =
      details_fields(paths, hooks_.custom_fields ? hooks_.custom_fields() : std::vector<core::MetaField>{});
  std::vector<std::pair<std::string, std::string>> fixed;
  if (n == 1) fixed = item_facts(paths.front(), now);
  else if (n > 1) fixed.emplace_back(i18n::translate("", "Items"), std::to_string(n));

  ++generation_;
  loaded_ = true;
  stale_ = false;
  values_read_ = false;
  items_ = std::move(items);
  paths_ = std::move(paths);
  fields_ = std::move(fields);
  values_.assign(fields_.size(), std::nullopt);
  fixed_rows_ = std::move(fixed);
  edits_.clear();

  if (n == 1) state_->set_details_title(qt(core::path_leaf_name(paths_.front())));
  else if (n > 1) state_->set_details_title(qt(fill_placeholders(i18n::translate("", "{0} items"), {std::to_string(n)})));
  else state_->set_details_title(qt(i18n::translate("", "Nothing chosen")));
  const bool available = n >= 1 && n <= kDetailsItemLimit;
  state_->set_details_flag(available);
  set_status(n > kDetailsItemLimit ? fill_placeholders(i18n::translate("", "Choose {0} items or fewer to see their details."),
                                                       {std::to_string(kDetailsItemLimit)})
                                   : std::string(),
             false);
  rebuild_rows();
  if (!available) {
    state_->set_details_busy(false);
    return;
  }

  state_->set_details_busy(true);
  QPointer<DetailsController> self(this);
  std::thread([self, generation = generation_, paths = paths_, fields = fields_] {
    std::vector<std::vector<core::MetaValue>> per_item;
    per_item.reserve(paths.size());
    for (const std::string& p : paths) per_item.push_back(jobs::read_item_details(p, fields));
    std::vector<std::optional<core::MetaValue>> values(fields.size());
    std::vector<core::MetaValue> column;
    for (size_t i = 0; i < fields.size(); ++i) {
      column.clear();
      for (const auto& item : per_item)
        if (i < item.size()) column.push_back(item[i]);
      if (column.size() == paths.size()) values[i] = core::common_meta_value(column);
    }
    std::optional<std::pair<uint32_t, uint32_t>> dimensions;
    if (paths.size() == 1 && is_picture_file(paths.front()))
      if (auto size = shell::image_pixel_size(paths.front())) dimensions = *size;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, generation, values = std::move(values), dimensions]() mutable {
          if (self) self->apply_result(generation, std::move(values), dimensions);
        },
        Qt::QueuedConnection);
  }).detach();
}

void DetailsController::apply_result(uint64_t generation, std::vector<std::optional<core::MetaValue>> values,
                                     std::optional<std::pair<uint32_t, uint32_t>> dimensions) {
  if (generation != generation_) return;
  values.resize(fields_.size());
  values_ = std::move(values);
  values_read_ = true;
  if (dimensions)
    fixed_rows_.emplace_back(i18n::translate("", "Dimensions"),
                             std::to_string(dimensions->first) + " \u00D7 " + std::to_string(dimensions->second));
  state_->set_details_busy(false);
  rebuild_rows();
}

void DetailsController::rebuild_rows() {
  std::vector<ui::DetailRow> rows;
  rows.reserve(fixed_rows_.size() + fields_.size());
  for (const auto& [label, value] : fixed_rows_) {
    ui::DetailRow r;
    r.label = qt(label);
    r.value = qt(value);
    r.kind = 2;
    rows.push_back(std::move(r));
  }
  for (size_t i = 0; i < fields_.size(); ++i) {
    const core::MetaField& f = fields_[i];
    ui::DetailRow r;
    r.label = qt(i18n::translate("", f.label));
    switch (f.kind) {
      case core::MetaKind::List: r.hint = qt(i18n::translate("", "Separate them with ;")); break;
      case core::MetaKind::Number: r.hint = qt(i18n::translate("", "A number")); break;
      case core::MetaKind::Date: r.hint = QStringLiteral("2026-07-04 10:30"); break;
      default: break;
    }
    std::string value;
    auto edit = edits_.find(i);
    if (edit != edits_.end()) value = edit->second;
    else if (values_[i]) value = core::meta_value_text(f.kind, *values_[i], sys::local_from_utc);
    r.value = qt(value);
    r.kind = f.kind == core::MetaKind::Rating ? 1 : 0;
    r.stars = f.kind == core::MetaKind::Rating ? stars_of(value) : 0;
    r.mixed = !values_[i] && edit == edits_.end();
    rows.push_back(std::move(r));
  }
  rows_model(state_)->set_rows(std::move(rows));
  state_->set_details_dirty(!edits_.empty());
}

void DetailsController::set_status(const std::string& text, bool error) {
  state_->set_details_status(qt(text));
  state_->set_details_error(error);
}

void DetailsController::edit_text(int row, const std::string& text) {
  if (row < int(fixed_rows_.size())) return;
  const size_t field = size_t(row) - fixed_rows_.size();
  if (field >= fields_.size()) return;
  edits_[field] = text;
  state_->set_details_dirty(true);
  set_status({}, false);
}

void DetailsController::edit_rating(int row, int stars) {
  if (row < int(fixed_rows_.size())) return;
  const size_t field = size_t(row) - fixed_rows_.size();
  if (field >= fields_.size()) return;
  const std::string text = std::to_string(stars);
  edits_[field] = text;
  RowsModel* model = rows_model(state_);
  if (size_t(row) < model->rows().size()) {
    ui::DetailRow r = model->rows()[size_t(row)];
    r.value = qt(text);
    r.stars = stars;
    r.mixed = false;
    model->set_row(row, r);
  }
  state_->set_details_dirty(true);
}

void DetailsController::save() {
  std::vector<shell::PropertyEdit> changes;
  std::vector<std::pair<size_t, core::MetaValue>> saved;
  for (const auto& [field, text] : edits_) {
    if (field >= fields_.size()) continue;
    const core::MetaField& f = fields_[field];
    auto value = core::parse_meta_value(f.kind, text, sys::utc_from_local);
    if (!value) {
      set_status(i18n::translate("", f.label) + ": " + value.error(), true);
      return;
    }
    saved.emplace_back(field, *value);
    changes.push_back(shell::PropertyEdit{f.key, std::move(*value)});
  }
  if (paths_.empty() || changes.empty()) return;
  // Once the job runs (at once, or after the question when the database
  // can't take its record), the rows show the values being written until it
  // ends and they are read back.
  auto running = [self = QPointer<DetailsController>(this), paths = paths_,
                  saved = std::move(saved)](const std::string& id) {
    if (!self) return;
    self->pending_job_ = id;
    if (self->paths_ != paths) return;
    for (const auto& [field, value] : saved) self->values_[field] = value;
    self->edits_.clear();
    self->rebuild_rows();
    self->set_status(i18n::translate("", "Saving\u2026"), false);
  };
  if (!hooks_.submit ||
      !hooks_.submit(jobs::spec::Details{items_, std::move(changes)}, std::move(running))) {
    // Nothing runs: the edits stay for another try.
    set_status(i18n::translate("", "The details couldn't be saved: no job could be started."), true);
    return;
  }
}

void DetailsController::discard() {
  edits_.clear();
  set_status({}, false);
  rebuild_rows();
}

void DetailsController::job_finished(const std::string& id, bool ok) {
  if (!pending_job_ || *pending_job_ != id) return;
  pending_job_.reset();
  load(items_);
  if (ok) set_status(i18n::translate("", "Saved. Ctrl+Z puts them back."), false);
}

}  // namespace orv::app
