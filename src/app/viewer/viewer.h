// The preview pane's controller for one main window: it follows the focused
// item (120 ms after the last change), fills PreviewState through the content
// decision, decodes pictures and fetches server files on worker threads
// (a result of an older item is dropped), docks the pane right or below,
// keeps its sizes, and opens the previewed picture in the picture window.
#pragma once
#include <QObject>
#include <QImage>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/viewer/viewer_content.h"

namespace orv::ui {
class PreviewState;
}

namespace orv::app {

class PictureWindowSlot;
class DetailsController;

// What the controller needs of its window.
struct ViewerHooks {
  // The focused entry of the active tab's display when it is also selected.
  std::function<std::optional<std::string>()> focused;
  // The active tab's entry of a server item (none: not listed).
  std::function<std::optional<ListedFacts>(std::string_view path)> listed;
  // The active tab's pictures in its order (for the picture window).
  std::function<std::vector<std::string>()> tab_pictures;
  // Stores the settings "viewer.bottom" (yes/no), "viewer.width" and "viewer.height".
  std::function<void(const std::string& key, bool value)> store_bool;
  std::function<void(const std::string& key, double value)> store_float;
  // The file list lays itself out again (the pane took or gave back room).
  std::function<void()> relayout;
  // The Details page is shown: refresh it (its controller).
  std::function<void()> refresh_details;
  // Fetches a server file into `local_path` (on a worker thread); empty: done,
  // else the failure's text.
  std::function<std::string(const std::string& server_path, const std::string& local_path)> fetch;
};

inline constexpr int kPreviewDelayMs = 120;
inline constexpr uint32_t kPeekPictureLimit = 8192;

class ViewerController : public QObject {
  Q_OBJECT
 public:
  ViewerController(ui::PreviewState* state, PictureWindowSlot* pictures, ViewerHooks hooks, QObject* parent = nullptr);
  ~ViewerController() override;

  // The stored settings, applied when the window opens; sizes are kept as
  // stored (the docks keep them within the drag limits).
  void apply_settings(std::optional<bool> bottom, std::optional<double> width, std::optional<double> height);

  // The focus of the active display changed: the pane follows it 120 ms after
  // the last change (only while the pane or the quick peek is shown).
  void schedule_preview();
  // Fills the pane for the item now.
  void update_preview(const std::optional<std::string>& path);

  // The commands "preview" (Alt+P) and "preview.bottom".
  void toggle_preview_pane();
  // 0 docks at the right, 1 below, 2 toggles.
  void toggle_preview_bottom(int choice);
  // "Open in the picture viewer".
  void open_in_picture_window();
  // Opens or closes the quick peek: the zoom goes back to 1, and an opening
  // fills it for the item in focus (unless the pane already shows that item).
  void toggle_quick_peek();
  // The longest side a picture is decoded to while the quick peek shows
  // (the card's, in device pixels).
  void set_peek_side(uint32_t side);

  // The path last filled, and the local copy of a server item (tests).
  const std::optional<std::string>& current_path() const { return current_path_; }
  uint64_t generation() const { return generation_; }
  // The Details page's controller (set once by the window; owned here).
  void set_details(DetailsController* details);
  DetailsController* details() const { return details_; }
  // Removes the program's own preview folder (the exit step).
  static void remove_previews();

 private:
  void refresh_details();
  void fill(const std::optional<std::string>& path, const std::string& details_override);
  void apply_fill(const std::string& path, PreviewFill fill);
  void apply_picture(uint64_t generation, std::optional<QImage> picture, uint32_t width, uint32_t height,
                     std::string error, std::string details);
  void apply_server_copy(uint64_t generation, std::string server_path, std::string local, std::string error,
                         std::string details);

  ui::PreviewState* state_;
  PictureWindowSlot* pictures_;
  DetailsController* details_ = nullptr;
  ViewerHooks hooks_;
  QTimer timer_;
  std::optional<std::string> scheduled_;
  bool scheduled_any_ = false;
  std::optional<std::string> current_path_;
  std::string server_path_;  // the server item shown through its local copy
  std::string cached_server_path_, cached_copy_;
  uint64_t generation_ = 0;
  uint32_t peek_side_ = kPanePictureSide;
};

// The definitions of the custom fields changed: the Details page of every
// window loads its items again with the fields now in use.
void reload_details_in_every_window();

}  // namespace orv::app
