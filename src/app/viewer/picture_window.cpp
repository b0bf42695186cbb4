/*
 * Shows a list of pictures one at a time in a window of its own, decoding them on a background
 * thread. Opening, stepping and turning end in show_current, which raises the generation and hands
 * the decoder a request; the result is queued back to the UI thread, where apply takes it only if
 * its generation is still current. Fit, zoom and turn are held in the viewer, and update_status
 * passes fit, zoom and the status text on to the QML side. The slot owns the viewer and drops it
 * by a queued call, outside the viewer's own close handling.
 */
#include "app/viewer/picture_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/base/test_hooks.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/pictures.h"
#include "sys/host_names.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"
#include "sys/thread_name.h"

namespace orv::app {

// The first entry whose path key equals that of `path` gives the index, and the tab's own spelling
// of the paths is kept. In a list of one a step leads back to the same picture.
PictureList picture_list_for(const std::string& path, const std::vector<std::string>& tab_pictures) {
  std::string key = core::path_key(path);
  for (size_t i = 0; i < tab_pictures.size(); ++i)
    if (core::path_key(tab_pictures[i]) == key) return {tab_pictures, i};
  return {{path}, 0};
}

// The remainder keeps the sign of its left side: from index 0 of 5 a delta of -1 gives -1, and
// adding 5 makes it 4; from index 4 a delta of 1 gives 0. An empty list is answered first, since
// count - 1 and the remainder need at least one picture.
size_t stepped_index(size_t index, size_t count, int32_t delta) {
  if (count == 0) return 0;
  if (delta == INT32_MIN) return 0;
  if (delta == INT32_MAX) return count - 1;
  int64_t n = int64_t(count);
  int64_t r = (int64_t(index) + delta) % n;
  return size_t(r < 0 ? r + n : r);
}

// A width of 0 means no picture could be shown, and its size is left out. The percentage counts
// device pixels: zoom 0.5 at scale 2 reads 100%.
std::string picture_status(uint32_t width, uint32_t height, size_t index, size_t count, bool fit, double zoom,
                           double scale, uint16_t turn) {
  std::vector<std::string> parts;
  if (width) parts.push_back(std::to_string(width) + " \u00D7 " + std::to_string(height));
  parts.push_back(i18n::fill_placeholders(i18n::translate("progress", "{0} of {1}"),
                                          {std::to_string(index + 1), std::to_string(count)}));
  if (fit) parts.push_back("fitted");
  else parts.push_back(std::to_string(std::llround(scale * zoom * 100.0)) + "%");
  if (turn) parts.push_back(i18n::fill_placeholders(i18n::translate("", "turned {0}\u00B0"), {std::to_string(turn)}));
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " \u00B7 " : "") + parts[i];
  return out;
}

// The longer side to decode a picture at whose longer side is `full`, to be
// shown at most `needed` long: the smallest of full, 1/2, 1/4 and 1/8 of it
// that is still at least `needed` (the sizes a JPEG decodes to directly,
// with no scaling afterwards).
uint32_t decode_side(uint32_t full, uint32_t needed) {
  // For full 6000 and needed 1920 the first halving gives 3000; a second would give 1500, too few,
  // so 3000 is the answer. Halves round up, and the result is capped at kPictureWindowSide.
  uint32_t side = full;
  for (int k = 0; k < 3 && (side + 1) / 2 >= needed; ++k) side = (side + 1) / 2;
  return std::min(side, kPictureWindowSide);
}

// One decoding thread for a window. A request waits in a single slot, so a
// newer one replaces it before it starts; the thread outlives the window
// until its current decode ends, and then stops. A request names the longest
// side it needs: a fitted picture is decoded no larger than the screen, which
// for a large JPEG is several times quicker than all its pixels.
class PictureDecoder {
 public:
  using Deliver =
      std::function<void(uint64_t generation, std::optional<QImage>, std::string error, QSize natural)>;

  // The thread holds its own reference to the state, so the decoder can go while a decode still
  // runs; being detached, it isn't joined, and closing a window doesn't wait for it.
  explicit PictureDecoder(Deliver deliver) : state_(std::make_shared<State>()) {
    state_->deliver = std::move(deliver);
    std::thread([state = state_] { run(*state); }).detach();
  }
  ~PictureDecoder() {
    std::lock_guard guard(state_->lock);
    state_->stop = true;
    state_->pending.reset();
    state_->wake.notify_all();
  }
  void request(std::string path, uint16_t turn, uint32_t side, uint64_t generation) {
    std::lock_guard guard(state_->lock);
    state_->pending = Request{std::move(path), turn, side, generation};
    state_->wake.notify_all();
  }

 private:
  struct Request {
    std::string path;
    uint16_t turn = 0;
    uint32_t side = kPictureWindowSide;
    uint64_t generation = 0;
  };
  struct State {
    std::mutex lock;
    std::condition_variable wake;
    std::optional<Request> pending;
    bool stop = false;
    Deliver deliver;
  };

  static void run(State& s) {
    sys::set_thread_name("orv-picture");
    for (;;) {
      Request r;
      {
        std::unique_lock guard(s.lock);
        // The condition is tested before sleeping too, so a request made while the thread was
        // starting or decoding isn't missed.
        s.wake.wait(guard, [&] { return s.stop || s.pending; });
        if (s.stop) return;
        r = std::move(*s.pending);
        s.pending.reset();
      }
      // The natural size is that of the turned picture: 4000 × 3000 turned by 90 is 3000 × 4000.
      // If it can't be read it stays invalid, the asked side is used as it is, and apply falls
      // back on the decoded image's size.
      QSize natural;
      if (auto size = shell::image_pixel_size(r.path)) {
        natural = QSize(int(size->first), int(size->second));
        if (r.turn == 90 || r.turn == 270) natural.transpose();
      }
      const uint32_t side =
          natural.isValid() ? decode_side(uint32_t(std::max(natural.width(), natural.height())), r.side) : r.side;
      auto image = shell::decode_picture_image(r.path, side, r.turn);
      {
        std::lock_guard guard(s.lock);
        if (s.stop) return;
        // A newer request came while this one was decoded: only the newest counts.
        if (s.pending) continue;
      }
      // Called on this thread with the lock released; the callback made in open moves the result
      // to the UI thread.
      if (image) s.deliver(r.generation, std::move(*image), {}, natural);
      else s.deliver(r.generation, std::nullopt, image.error().message(), natural);
    }
  }

  std::shared_ptr<State> state_;
};

bool slideshow_running(const PictureViewer& viewer) { return viewer.slideshow_.isActive(); }
uint64_t delivered(const PictureViewer& viewer) { return viewer.delivered_; }
uint64_t shown_generation(const PictureViewer& viewer) { return viewer.shown_generation_; }

PictureViewer::PictureViewer(Hooks hooks, QObject* parent) : QObject(parent), hooks_(std::move(hooks)) {
  slideshow_.setInterval(kSlideshowMs);
  connect(&slideshow_, &QTimer::timeout, this, [this] { step(1); });
}

// The view goes before the engine it was built on. Resetting the decoder just tells its thread to
// stop, and a result already on its way finds no viewer.
PictureViewer::~PictureViewer() {
  decoder_.reset();
  slideshow_.stop();
  view_.reset();
  engine_.reset();
}

ui::PictureWindow* PictureViewer::face() const {
  return engine_ ? ui::SharedGlobals::of(engine_.get())->picture_window() : nullptr;
}

double PictureViewer::scale() const { return view_ ? view_->effectiveDevicePixelRatio() : 1.0; }

void PictureViewer::open(PictureList list) {
  if (list.paths.empty()) return;
  paths_ = std::move(list.paths);
  index_ = std::min(list.index, paths_.size() - 1);
  turn_ = 0;
  if (!view_) {
    engine_ = ui::new_window_engine();
    auto* globals = ui::SharedGlobals::of(engine_.get());
    globals->theme()->set_dark(true);
    auto* w = globals->picture_window();
    w->set_fit(true);
    w->set_zoom(1.0);
    w->set_info_shown(true);
    w->set_key_or_command_handler([this](const QString& k, bool ctrl, bool shift) { return key(k, ctrl, shift); });
    connect(w, &ui::PictureWindow::step, this, [this](int d) { step(d); });
    connect(w, &ui::PictureWindow::turn, this, [this](int d) { turn_by(d); });
    connect(w, &ui::PictureWindow::toggle_fit, this, [this] { toggle_fit(); });
    connect(w, &ui::PictureWindow::toggle_full_screen, this, [this] { toggle_full_screen(); });
    connect(w, &ui::PictureWindow::toggle_slideshow, this, [this] { toggle_slideshow(); });

    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setColor(QColor(0x10, 0x10, 0x10));
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setMinimumSize(QSize(480, 360));
    view_->setSource(ui::component_url(QStringLiteral("picture_window/PictureWindow.qml")));
    view_->resize(1100, 760);
    auto title = [this, w] { view_->setTitle(w->file_name() + QStringLiteral(" \u2013 Orvanel")); };
    connect(w, &ui::PictureWindow::file_nameChanged, this, title);
    title();
    // The title-bar close button: hide, then let the owner drop the window.
    view_->installEventFilter(this);
    // The result is queued on the application object, which is still there when the viewer isn't,
    // and the pointer is tested when the queued call runs.
    QPointer<PictureViewer> self(this);
    decoder_ = std::make_unique<PictureDecoder>(
        [self](uint64_t g, std::optional<QImage> picture, std::string error, QSize natural) {
          QMetaObject::invokeMethod(
              QCoreApplication::instance(),
              [self, g, picture = std::move(picture), error = std::move(error), natural]() mutable {
                if (self) self->apply(g, std::move(picture), std::move(error), natural);
              },
              Qt::QueuedConnection);
        });
  }
  view_->show();
  view_->raise();
  view_->requestActivate();
  show_current();
}

// Raising the generation makes results still on their way out of date. The name changes at once,
// while the old picture and status stay until apply gets the new ones.
void PictureViewer::show_current() {
  if (!view_ || paths_.empty()) return;
  ++generation_;
  all_pixels_asked_ = false;
  face()->set_file_name(QString::fromStdString(sys::display_name(core::path_leaf_name(paths_[index_]))));
  decoder_->request(paths_[index_], turn_, wanted_side(), generation_);
}

// Counting the screen's size even for a small window means that going full screen needs no new
// decode. The side is in device pixels: a 1920 × 1080 screen at scale 1.5 asks for 2880.
uint32_t PictureViewer::wanted_side() const {
  if (!fit_) return kPictureWindowSide;
  QSize bound = view_->size();
  if (QScreen* screen = view_->screen()) bound = bound.expandedTo(screen->size());
  const double side = std::ceil(std::max(bound.width(), bound.height()) * scale());
  return uint32_t(std::clamp(side, 1.0, double(kPictureWindowSide)));
}

// Asked once per show_current: without the flag each zoom step would raise the generation again
// and throw away the decode under way. A picture longer than kPictureWindowSide stays reduced even
// after this, so reduced() alone wouldn't stop the repeats.
void PictureViewer::show_all_pixels() {
  if (!view_ || paths_.empty() || !reduced() || all_pixels_asked_) return;
  all_pixels_asked_ = true;
  ++generation_;
  decoder_->request(paths_[index_], turn_, kPictureWindowSide, generation_);
}

// The test of shown_width_ also keeps update_status from dividing by zero after a failure. A
// picture 6000 wide decoded at 3000 is reduced, and its zoom of 0.5 is handed to the window as
// 1.0.
bool PictureViewer::reduced() const { return shown_width_ && width_ > shown_width_; }

void PictureViewer::apply(uint64_t generation, std::optional<QImage> picture, std::string error, QSize natural) {
  if (!view_ || generation != generation_) return;
  ++delivered_;
  shown_generation_ = generation;
  auto* w = face();
  if (picture) {
    shown_width_ = uint32_t(picture->width());
    width_ = natural.isValid() ? uint32_t(natural.width()) : shown_width_;
    height_ = natural.isValid() ? uint32_t(natural.height()) : uint32_t(picture->height());
    w->set_picture(*picture);
    w->set_error_text(QString());
  } else {
    // Zero sizes leave the dimensions out of the status, make reduced() false and let zoom_by
    // start from 1.
    width_ = height_ = shown_width_ = 0;
    w->set_picture(QImage());
    w->set_error_text(QString::fromStdString(i18n::fill_placeholders(
        i18n::translate("", "This picture can't be shown: {0}"), {error})));
  }
  update_status();
}

void PictureViewer::update_status() {
  if (!view_) return;
  auto* w = face();
  w->set_info_text(QString::fromStdString(
      picture_status(width_, height_, index_, paths_.size(), fit_, zoom_, scale(), turn_)));
  w->set_fit(fit_);
  // The zoom the window draws the shown pixels at: a picture decoded smaller
  // than its own size is drawn larger until all its pixels arrive.
  w->set_zoom(reduced() ? zoom_ * double(width_) / double(shown_width_) : zoom_);
}

// The slideshow timer, the keys and the window's signal come through here. The turn isn't carried
// over to the next picture, while fit and zoom are.
void PictureViewer::step(int32_t delta) {
  if (!view_ || paths_.empty()) return;
  index_ = stepped_index(index_, paths_.size(), delta);
  turn_ = 0;
  show_current();
}

void PictureViewer::turn_by(int degrees) {
  if (!view_) return;
  // degrees % 360 lies between -359 and 359, so adding 360 keeps the sum positive: 0 turned by -90
  // becomes 270. The decoder does the turning, hence the new request.
  int t = (int(turn_) + degrees % 360 + 360) % 360;
  turn_ = uint16_t(t);
  show_current();
}

void PictureViewer::zoom_by(double factor) {
  if (!view_) return;
  double start = zoom_;
  // From a fitted picture the zoom starts at the scale at which the whole picture fits the view:
  // 4000 × 3000 in 1100 × 760 gives the smaller of 0.275 and 0.253, and a factor of 1.25 makes
  // that about 0.317.
  if (fit_) {
    start = 1.0;
    if (width_ && height_)
      start = std::min(double(view_->width()) / width_, double(view_->height()) / height_);
    fit_ = false;
  }
  zoom_ = std::clamp(start * factor, 0.02, 32.0);
  update_status();
  show_all_pixels();
}

// One picture pixel per device pixel: at scale 2 the zoom is 0.5, which the status shows as 100%.
void PictureViewer::actual_size() {
  fit_ = false;
  zoom_ = 1.0 / scale();
  update_status();
  show_all_pixels();
}

void PictureViewer::fit_picture() {
  fit_ = true;
  update_status();
}

void PictureViewer::toggle_fit() {
  if (fit_) actual_size();
  else fit_picture();
}

void PictureViewer::toggle_full_screen() {
  if (!view_) return;
  bool on = !face()->full_screen();
  face()->set_full_screen(on);
  if (on) view_->showFullScreen();
  else view_->showNormal();
}

// The first step comes after a full interval, and stepping by hand doesn't restart the timer.
void PictureViewer::toggle_slideshow() {
  if (!view_) return;
  if (slideshow_.isActive()) slideshow_.stop();
  else slideshow_.start();
  face()->set_slideshow(slideshow_.isActive());
}

// The user's hotkeys come first and can take over the keys below. A key is a single character,
// special keys having codes of their own; false tells the caller that it wasn't used.
bool PictureViewer::key(const QString& k, bool ctrl, bool shift) {
  if (!view_) return false;
  if (hooks_.hotkey && hooks_.hotkey(k, ctrl, shift)) return true;
  if (k.size() != 1) return false;
  char16_t c = k[0].unicode();
  switch (c) {
    case 0xF703: case 0xF701: case 0xF72D: case u' ': step(1); return true;    // Right, Down, Page Down, Space
    case 0xF702: case 0xF700: case 0xF72C: case 0x0008: step(-1); return true;  // Left, Up, Page Up, Backspace
    case 0xF729: step(INT32_MIN); return true;                                   // Home
    case 0xF72B: step(INT32_MAX); return true;                                   // End
    case u'+': case u'=': zoom_by(1.25); return true;
    case u'-': zoom_by(0.8); return true;
    case u'f': case u'F': case u'0': fit_picture(); return true;
    case u'1': actual_size(); return true;
    case u'l': case u'L': turn_by(-90); return true;
    case u'r': case u'R': turn_by(shift || ctrl ? -90 : 90); return true;
    case 0xF70E: case u'\n': toggle_full_screen(); return true;                   // F11, Return
    case u'i': case u'I': face()->set_info_shown(!face()->info_shown()); return true;
    case u's': case u'S': toggle_slideshow(); return true;
    // In full screen the first Escape leaves it, and closing takes another.
    case 0x001B:                                                                  // Escape
      if (face()->full_screen()) toggle_full_screen();
      else close();
      return true;
    default: return false;
  }
}

bool PictureViewer::eventFilter(QObject* watched, QEvent* event) {
  // unique_ptr::reset clears the pointer before it deletes, so view_ is null while the window is
  // torn down and its last events are passed over.
  if (!view_ || watched != view_.get()) return false;
  if (event->type() == QEvent::Close) close();
  // Alt+F4 closes the window, as where the desktop closes it by itself.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
      close();
      return true;
    }
  }
  return false;
}

// Escape and a close event can both lead here; closing_ is set at the start and not cleared, so
// `closed` runs at most once for a viewer.
void PictureViewer::close() {
  if (closing_) return;
  closing_ = true;
  slideshow_.stop();
  if (view_) view_->hide();
  if (hooks_.closed) hooks_.closed();
}

PictureWindowSlot::~PictureWindowSlot() { *alive_ = false; }

void PictureWindowSlot::open(const std::string& path, const std::vector<std::string>& tab_pictures) {
  if (viewer_ && viewer_->closing()) viewer_.reset();
  if (!viewer_) {
    PictureViewer::Hooks hooks = hooks_;
    // alive_ holds the sole strong reference, so once the slot is destroyed lock() gives null and
    // the queued call leaves `this` alone.
    std::weak_ptr<bool> alive = alive_;
    hooks.closed = [this, alive, outer = hooks_.closed] {
      // Dropped on the next turn of the event loop, not inside its own handler.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [this, alive] {
            if (alive.lock()) viewer_.reset();
          },
          Qt::QueuedConnection);
      if (outer) outer();
    };
    viewer_ = std::make_unique<PictureViewer>(std::move(hooks));
  }
  viewer_->open(picture_list_for(path, tab_pictures));
}

}  // namespace orv::app
