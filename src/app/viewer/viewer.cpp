/*
 * Fills a window's preview, shown in its pane or in the quick peek, from the path in focus. A
 * change of focus goes through schedule_preview and a short timer to fill, which raises the
 * generation, shows what can be told at once and leaves picture decoding and server fetches to
 * threads. Their results are posted back to the UI thread, where those of an older generation are
 * not shown. A server file is copied first and then filled again as a local file; the last copy is
 * kept for reuse and for the picture window.
 */
#include "app/viewer/viewer.h"

#include <algorithm>

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/viewer/picture_window.h"
#include "app/viewer/viewer_details.h"
#include "sys/clock.h"
#include "app/viewer/viewer_files.h"
#include "core/path.h"
#include "shell/file_device.h"
#include "shell/pictures.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "ui/drawn_texts.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// Runs `work` on the UI thread for a controller that may be gone by then.
template <class F>
void post(QPointer<ViewerController> self, F work) {
  // The call is aimed at the application object, as the controller can't be the target of a call
  // that may outlive it; the pointer is tested when the call runs.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self, work = std::move(work)]() mutable {
        if (self) work(*self);
      },
      Qt::QueuedConnection);
}

QImage draw_svg(const std::string& path, bool& ok) {
  ok = false;
  shell::FileDevice file(shell::FileDevice::at(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QSvgRenderer renderer(file.readAll());
  if (!renderer.isValid()) return {};
  QSizeF size = renderer.defaultSize();
  // A drawing that states no size is drawn as a square; otherwise its aspect ratio is kept.
  if (size.isEmpty()) size = QSizeF(kPanePictureSide, kPanePictureSide);
  size.scale(QSizeF(kPanePictureSide, kPanePictureSide), Qt::KeepAspectRatio);
  ok = true;
  // A very thin drawing can round to a height or width of 0, so at least one pixel is kept each
  // way.
  return ui::painted_picture(size.toSize().expandedTo(QSize(1, 1)), 1.0,
                             [&renderer](QPainter* painter) { renderer.render(painter); });
}

}  // namespace

// One picture decode at a time for a window: a request made while one runs
// waits in a single slot, so the newest replaces it, and a decode that a newer
// request overtook is not delivered.
struct PreviewDecodes {
  struct Request {
    QPointer<ViewerController> self;
    uint64_t generation = 0;
    std::string path, details;
    uint32_t side = 0;
  };
  std::mutex lock;
  bool busy = false;
  std::optional<Request> pending;

  // The thread holds a reference to the slot, so the slot outlives a controller destroyed during a
  // decode. `busy` stays true as long as a thread serves the slot, which keeps it to one thread.
  static void request(const std::shared_ptr<PreviewDecodes>& slot, Request r) {
    {
      std::lock_guard guard(slot->lock);
      if (slot->busy) {
        slot->pending = std::move(r);
        return;
      }
      slot->busy = true;
    }
    std::thread([slot, r = std::move(r)]() mutable { run(*slot, std::move(r)); }).detach();
  }

  static void run(PreviewDecodes& s, Request r) {
    for (;;) {
      auto size = shell::image_pixel_size(r.path);
      auto image = shell::decode_picture_image(r.path, r.side, 0);
      {
        std::lock_guard guard(s.lock);
        // The overtaken result is discarded, and the loop goes on with `busy` still true.
        if (s.pending) {
          r = std::move(*s.pending);
          s.pending.reset();
          continue;
        }
        // Cleared under the same lock as the look at `pending`: a request comes either before, and
        // is served by this loop, or after, and starts a thread of its own.
        s.busy = false;
      }
      std::optional<QImage> picture;
      std::string error;
      if (image) picture = std::move(*image);
      else error = image.error().message();
      // A width of 0 tells apply_picture to leave the note as it is.
      const uint32_t w = size ? size->first : 0, h = size ? size->second : 0;
      post(r.self, [generation = r.generation, picture = std::move(picture), w, h, error,
                    details = std::move(r.details)](ViewerController& c) mutable {
        c.apply_picture(generation, std::move(picture), w, h, error, details);
      });
      return;
    }
  }
};

ViewerController::ViewerController(ui::PreviewState* state, PictureWindowSlot* pictures, ViewerHooks hooks,
                                   QObject* parent)
    : QObject(parent),
      state_(state),
      pictures_(pictures),
      hooks_(std::move(hooks)),
      decodes_(std::make_shared<PreviewDecodes>()) {
  timer_.setSingleShot(true);
  timer_.setInterval(kPreviewDelayMs);
  connect(&timer_, &QTimer::timeout, this, [this] { update_preview(scheduled_); });
  connect(state_, &ui::PreviewState::toggle_pane, this, [this] { toggle_preview_pane(); });
  connect(state_, &ui::PreviewState::toggle_dock, this, [this] { toggle_preview_bottom(2); });
  connect(state_, &ui::PreviewState::open_picture, this, [this] { open_in_picture_window(); });
  connect(state_, &ui::PreviewState::height_changed, this, [this](double h) {
    if (hooks_.store_float) hooks_.store_float("viewer.height", h);
  });
  connect(state_, &ui::PreviewState::width_changed, this, [this](double w) {
    if (hooks_.store_float) hooks_.store_float("viewer.width", w);
  });
  connect(state_, &ui::PreviewState::host_refresh, this, [this] {
    if (state_->shown() && state_->picture_state() == 1) refresh_details();
  });
}

ViewerController::~ViewerController() = default;

void ViewerController::remove_previews() { remove_preview_folder(); }

void ViewerController::set_details(DetailsController* details) {
  details_ = details;
  // The controller becomes the parent, so Qt deletes the details along with it.
  if (details_) details_->setParent(this);
}

void ViewerController::refresh_details() {
  if (details_) details_->refresh();
  if (hooks_.refresh_details) hooks_.refresh_details();
}

void ViewerController::apply_settings(std::optional<bool> bottom, std::optional<double> width,
                                      std::optional<double> height) {
  if (bottom) state_->set_docked_bottom(*bottom);
  // A size out of range is ignored rather than held to the limit: a width of 150 leaves the pane
  // as it was.
  if (width && *width >= 200 && *width <= 4000) state_->set_pane_width(*width);
  if (height && *height >= 150 && *height <= 4000) state_->set_pane_height(*height);
}

void ViewerController::schedule_preview() {
  if (!state_->shown() && !state_->peek_shown()) return;
  if (state_->picture_state() == 1) refresh_details();
  std::optional<std::string> path = hooks_.focused ? hooks_.focused() : std::nullopt;
  // scheduled_any_ tells a forgotten schedule from one made for no file, as scheduled_ is empty in
  // both. For a new path start() restarts a running timer, so moving quickly through a list
  // previews the row where it stops.
  if (scheduled_any_ && path == scheduled_) return;
  scheduled_any_ = true;
  scheduled_ = std::move(path);
  timer_.start();
}

void ViewerController::update_preview(const std::optional<std::string>& path) { fill(path, {}); }

void ViewerController::fill(const std::optional<std::string>& path, const std::string& details_override) {
  // Results of earlier decodes and fetches carry a lower number and no longer count from here on.
  ++generation_;
  server_path_.clear();
  current_path_ = path;
  PreviewInputs in;
  in.listed = hooks_.listed;
  in.cached_server_path = cached_server_path_;
  in.cached_copy = cached_copy_;
  in.now_ms = sys::now_ms();
  PreviewFill f = fill_preview(path, in);
  // For a server file these are the details found under its own path, not those of the local copy.
  if (!details_override.empty()) f.details = details_override;
  apply_fill(path.value_or(std::string()), std::move(f));
}

void ViewerController::apply_fill(const std::string& path, PreviewFill f) {
  state_->set_preview_flag(f.preview_flag);
  state_->set_text_shown(f.text_shown);
  if (f.title) state_->set_preview_title(QString::fromStdString(*f.title));
  state_->set_preview_note(QString::fromStdString(f.note));
  state_->set_message(QString::fromStdString(f.message));
  state_->set_text(QString::fromStdString(f.text));
  // While a new picture is awaited, the last one stays in the state until it is replaced.
  if (f.content_kind != kPreviewPicture) state_->set_picture(QImage());
  uint64_t generation = generation_;
  QPointer<ViewerController> self(this);
  switch (f.work) {
    case PreviewWork::None: break;
    case PreviewWork::DecodePicture:
      PreviewDecodes::request(decodes_, {self, generation, path, f.details,
                                         state_->peek_shown() ? peek_side_ : kPanePictureSide});
      break;
    case PreviewWork::DrawSvg: {
      bool ok = false;
      QImage image = draw_svg(path, ok);
      if (ok) {
        state_->set_picture(image);
        f.content_kind = kPreviewPicture;
      } else {
        f.content_kind = kPreviewFailure;
        state_->set_message(QString::fromStdString(svg_failure_text()));
      }
      break;
    }
    case PreviewWork::UseCachedCopy:
      state_->set_content_kind(f.content_kind);
      // This fills again for the copy and sets the content kind itself; going on to the end would
      // overwrite it with the kind of this outer fill.
      apply_server_copy(generation, path, cached_copy_, {}, f.details);
      return;
    case PreviewWork::FetchServer: {
      auto local = new_preview_copy_path(core::path_leaf_name(path));
      if (!local) {
        f.content_kind = kPreviewFailure;
        state_->set_message(QString::fromStdString(server_failure_text(local.error().message())));
        break;
      }
      // The hook is copied into the thread, which therefore doesn't touch the controller. An empty
      // error text means success.
      std::thread([self, generation, path, local = *local, details = f.details, fetch = hooks_.fetch] {
        std::string error = fetch ? fetch(path, local) : std::string("not available");
        post(self, [generation, path, local, error, details](ViewerController& c) {
          c.apply_server_copy(generation, path, local, error, details);
        });
      }).detach();
      break;
    }
  }
  // Set after the switch, since a drawing or a failed copy path changes the kind there.
  state_->set_content_kind(f.content_kind);
}

void ViewerController::apply_picture(uint64_t generation, std::optional<QImage> picture, uint32_t width,
                                     uint32_t height, std::string error, std::string details) {
  if (generation != generation_) return;
  if (!picture) {
    state_->set_message(QString::fromStdString(picture_failure_text(error)));
    state_->set_content_kind(kPreviewFailure);
    return;
  }
  state_->set_picture(*picture);
  state_->set_preview_flag(true);
  if (width) state_->set_preview_note(QString::fromStdString(picture_note(width, height, details)));
  state_->set_content_kind(kPreviewPicture);
}

void ViewerController::apply_server_copy(uint64_t generation, std::string server_path, std::string local,
                                         std::string error, std::string details) {
  if (generation != generation_) {
    // A copy that arrives too late is discarded, unless it is the one being kept.
    if (!local.empty() && local != cached_copy_) discard_preview_file(local);
    return;
  }
  if (!error.empty()) {
    if (!local.empty() && local != cached_copy_) discard_preview_file(local);
    state_->set_message(QString::fromStdString(server_failure_text(error)));
    state_->set_content_kind(kPreviewFailure);
    return;
  }
  // One copy is kept at a time. When the kept copy is used again the two paths are equal and
  // nothing is discarded.
  if (!cached_copy_.empty() && cached_copy_ != local) discard_preview_file(cached_copy_);
  cached_server_path_ = server_path;
  cached_copy_ = local;
  // Previews the copy as a local file. fill clears server_path_ and makes the copy the current
  // path, so both are set to the server's path afterwards, and the title is taken from it too.
  fill(local, details);
  server_path_ = server_path;
  current_path_ = server_path;
  state_->set_preview_title(QString::fromStdString(sys::display_name(core::path_leaf_name(server_path))));
  if (state_->content_kind() != kPreviewPicture) state_->set_preview_note(QString::fromStdString(details));
}

void ViewerController::toggle_preview_pane() {
  state_->set_shown(!state_->shown());
  // Forgetting the last path makes schedule_preview read it again; otherwise it would return early
  // when the pane is reopened on the same file.
  scheduled_any_ = false;
  scheduled_.reset();
  timer_.stop();
  if (state_->shown() && details_) details_->mark_stale();
  if (state_->shown()) schedule_preview();
  if (hooks_.relayout) hooks_.relayout();
}

void ViewerController::set_peek_side(uint32_t side) {
  peek_side_ = std::clamp<uint32_t>(side, 1, kPeekPictureLimit);
}

void ViewerController::toggle_quick_peek() {
  const bool opening = !state_->peek_shown();
  state_->set_zoom(1.0);
  const std::optional<std::string> focused = hooks_.focused ? hooks_.focused() : std::nullopt;
  // The pane keeps its content when the peek closes back onto it; otherwise
  // the next preview is read afresh for the area now visible.
  const bool keep = state_->shown() && (!opening || current_path_ == focused);
  // Set before schedule_preview, which does nothing while neither the pane nor the peek is shown.
  state_->set_peek_shown(opening);
  // With the pane hidden nothing is kept, so opening the peek again on the same file reads it
  // again. With the pane shown, opening keeps the content if it already belongs to the item in
  // focus.
  if (!keep) {
    scheduled_any_ = false;
    scheduled_.reset();
    timer_.stop();
  }
  if (opening) schedule_preview();
}

void ViewerController::toggle_preview_bottom(int choice) {
  // 2 switches to the other dock, 1 is the bottom, and other values mean not at the bottom.
  bool bottom = choice == 2 ? !state_->docked_bottom() : choice == 1;
  state_->set_docked_bottom(bottom);
  if (hooks_.store_bool) hooks_.store_bool("viewer.bottom", bottom);
  // toggle_preview_pane calls the relayout hook itself, so it is called here just for a pane
  // already shown.
  if (!state_->shown()) toggle_preview_pane();
  else if (hooks_.relayout) hooks_.relayout();
}

void ViewerController::open_in_picture_window() {
  if (!pictures_ || !current_path_) return;
  std::string path;
  // A server file opens as its local copy and with no list to step through. If the kept copy
  // belongs to another path, nothing opens.
  if (!server_path_.empty()) {
    if (cached_server_path_ != server_path_ || cached_copy_.empty()) return;
    path = cached_copy_;
    pictures_->open(path, {});
    return;
  }
  if (!vfs::place_at(*current_path_).can(vfs::Ability::Nearby)) return;
  path = *current_path_;
  pictures_->open(path, hooks_.tab_pictures ? hooks_.tab_pictures() : std::vector<std::string>{});
}

}  // namespace orv::app
