// The picture window of a main window: a top-level window with its own QML
// engine and globals (always dark) that shows the pictures of a folder one at
// a time, fitted or zoomed, stepped, turned, full screen or as a slideshow.
// Pictures are decoded by one worker thread per window; a newer request
// replaces one that hasn't started, and a result of an older request is
// dropped when it arrives. A fitted picture is decoded at screen size, all
// its pixels only once it is zoomed.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QQmlEngine;
class QQuickView;
class QImage;
class QSize;

namespace orv::ui {
class PictureWindow;
}

namespace orv::app {

inline constexpr uint32_t kPictureWindowSide = 8192;
inline constexpr int kSlideshowMs = 3000;

// The list the window steps through: the pictures of the tab in its order,
// and the index of `path` among them (compared by path key); when the tab
// doesn't list it, the path alone.
struct PictureList {
  std::vector<std::string> paths;
  size_t index = 0;
};
PictureList picture_list_for(const std::string& path, const std::vector<std::string>& tab_pictures);

// The index a step leads to: INT32_MIN the first, INT32_MAX the last, else
// `delta` pictures on, wrapping at both ends.
size_t stepped_index(size_t index, size_t count, int32_t delta);

// The longer side a picture whose longer side is `full` is decoded at to be
// shown `needed` long: full, or a half, a quarter or an eighth of it.
uint32_t decode_side(uint32_t full, uint32_t needed);

// The status line: "W × H · i of n · fitted | NNN% · turned D°".
std::string picture_status(uint32_t width, uint32_t height, size_t index, size_t count, bool fit, double zoom,
                           double scale, uint16_t turn);

class PictureDecoder;

class PictureViewer : public QObject {
  Q_OBJECT
 public:
  // `hotkey` offers a key to the user's hotkeys of the picture viewer first
  // (true when one ran); `closed` runs when the window has been closed
  // (its owner drops the viewer on the next turn of the event loop).
  struct Hooks {
    std::function<bool(const QString& key, bool ctrl, bool shift)> hotkey;
    std::function<void()> closed;
  };
  explicit PictureViewer(Hooks hooks, QObject* parent = nullptr);
  ~PictureViewer() override;

  // Shows the list at its index: a new window the first time; later the list
  // is replaced and the turn reset, fit, zoom, full screen and slideshow stay.
  void open(PictureList list);

  void show_current();
  void step(int32_t delta);
  void turn_by(int degrees);
  void zoom_by(double factor);
  void actual_size();
  void fit_picture();
  void toggle_fit();
  void toggle_full_screen();
  void toggle_slideshow();
  bool key(const QString& key, bool ctrl, bool shift);
  // Hides the window and tells the owner (Escape, the close request).
  void close();

  ui::PictureWindow* face() const;
  QQuickView* view() const { return view_.get(); }
  const std::vector<std::string>& paths() const { return paths_; }
  size_t index() const { return index_; }
  uint16_t turn() const { return turn_; }
  uint64_t generation() const { return generation_; }
  friend bool slideshow_running(const PictureViewer& viewer);
  friend uint64_t delivered(const PictureViewer& viewer);
  friend uint64_t shown_generation(const PictureViewer& viewer);
  bool closing() const { return closing_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply(uint64_t generation, std::optional<QImage> picture, std::string error, QSize natural);
  void update_status();
  // The longest side to decode the current picture at: the screen's or the
  // window's, whichever is larger, while fitted; all of it when zoomed.
  uint32_t wanted_side() const;
  // Decodes the shown picture again with all its pixels when it was reduced.
  void show_all_pixels();
  bool reduced() const;
  double scale() const;

  Hooks hooks_;
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
  std::unique_ptr<PictureDecoder> decoder_;
  std::vector<std::string> paths_;
  size_t index_ = 0;
  // The picture's own upright size and the width of the pixels shown.
  uint32_t width_ = 0, height_ = 0, shown_width_ = 0;
  uint64_t generation_ = 0;
  uint64_t delivered_ = 0;
  uint64_t shown_generation_ = 0;
  double zoom_ = 1.0;
  uint16_t turn_ = 0;
  bool fit_ = true;
  bool all_pixels_asked_ = false;
  bool closing_ = false;
  QTimer slideshow_;
};

// The picture window slot of a main window: at most one viewer, made on the
// first open and dropped on the turn of the event loop after it closed.
class PictureWindowSlot {
 public:
  explicit PictureWindowSlot(PictureViewer::Hooks hooks = {}) : hooks_(std::move(hooks)) {}
  ~PictureWindowSlot();
  // open_picture_window: the tab's pictures and the one to show.
  void open(const std::string& path, const std::vector<std::string>& tab_pictures);
  PictureViewer* viewer() const { return viewer_.get(); }

 private:
  PictureViewer::Hooks hooks_;
  std::unique_ptr<PictureViewer> viewer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv::app
