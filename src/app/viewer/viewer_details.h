// The Details page of the preview pane: the chosen items' facts (type, size,
// time, a picture's dimensions, or how many there are) and their editable
// details (title, rating, tags, …, the user's custom fields). The values are
// read on a worker thread (a result of an older load is dropped); edits are
// kept until Save hands them to one details job, or Revert drops them.
// UI thread only.
#pragma once
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/meta.h"
#include "jobs/spec.h"

namespace orv::ui {
class PreviewState;
}

namespace orv::app {

inline constexpr size_t kDetailsItemLimit = 500;

// The items the page is about: the listed items given without shell places,
// items inside an archive and collections, each as jobs take it.
std::vector<core::Location> details_items(const std::vector<core::Location>& chosen);

// The detail fields offered for these items: the built-in ones for any file,
// the picture ones when a picture is among them, the music ones when a music
// file is, then the custom fields.
std::vector<core::MetaField> details_fields(const std::vector<std::string>& paths,
                                            const std::vector<core::MetaField>& custom);

// A music file by its extension.
bool is_music_file(std::string_view path);

struct DetailsHooks {
  // The selected items of the active tab in list order, else its focused one.
  std::function<std::vector<core::Location>()> chosen;
  // Starts a details job as the window starts its own (asking first when
  // the database can't take its record): `started` hears its id whenever it
  // runs. False when the engine didn't take it.
  std::function<bool(jobs::JobSpec spec, std::function<void(const std::string& id)> started)> submit;
  // The custom fields in use (empty: none).
  std::function<std::vector<core::MetaField>()> custom_fields;
  int64_t (*now_ms)() = nullptr;
};

class DetailsController : public QObject {
  Q_OBJECT
 public:
  DetailsController(ui::PreviewState* state, DetailsHooks hooks, QObject* parent = nullptr);

  // The pane shows its Details page and the chosen items differ from the
  // ones shown (or the custom fields changed): load them.
  void refresh();
  void load(std::vector<core::Location> items);
  void rebuild_rows();
  void edit_text(int row, const std::string& text);
  void edit_rating(int row, int stars);
  void save();
  // Revert: the edits are dropped and the values read shown again.
  void discard();
  // The definitions of the custom fields changed: the next refresh loads again.
  void mark_stale() { stale_ = true; }
  // A job ended; when it was the pending save the values are read again.
  void job_finished(const std::string& id, bool ok);

  // The reader's result (UI thread).
  void apply_result(uint64_t generation, std::vector<std::optional<core::MetaValue>> values,
                    std::optional<std::pair<uint32_t, uint32_t>> dimensions);

  const std::vector<std::string>& paths() const { return paths_; }
  const std::vector<core::MetaField>& fields() const { return fields_; }
  const std::map<size_t, std::string>& edits() const { return edits_; }
  friend const std::optional<std::string>& pending_job(const DetailsController& details);
  uint64_t generation() const { return generation_; }
  friend bool values_read(const DetailsController& details);

 private:
  void set_status(const std::string& text, bool error);

  ui::PreviewState* state_;
  DetailsHooks hooks_;
  std::vector<core::Location> items_;
  std::vector<std::string> paths_;  // their texts
  std::vector<core::MetaField> fields_;
  std::vector<std::optional<core::MetaValue>> values_;
  std::vector<std::pair<std::string, std::string>> fixed_rows_;
  std::optional<std::string> pending_job_;
  std::map<size_t, std::string> edits_;
  uint64_t generation_ = 0;
  bool loaded_ = false;
  bool stale_ = false;
  bool values_read_ = false;
};

}  // namespace orv::app
