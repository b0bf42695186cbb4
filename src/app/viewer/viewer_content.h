// What the preview pane shows for an item: the choice between a picture, a
// text, a hex view and a message, the caption lines, and the work a worker
// has to do (decode a picture, fetch a server file). Plain values, filled on
// the UI thread and written into PreviewState by the viewer controller.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orv::app {

// PreviewState.content_kind.
enum PreviewKind : int {
  kPreviewNothing = 0,
  kPreviewPicture = 1,
  kPreviewText = 2,
  kPreviewDocument = 3,
  kPreviewMessage = 4,
  kPreviewLoading = 5,
  kPreviewFailure = 6,
};

inline constexpr uint64_t kServerPreviewLimit = 33554432;  // 32 MiB
inline constexpr uint32_t kPanePictureSide = 1600;

// What the active tab lists for a server item (none when it isn't listed:
// then it counts as a file of size 0).
struct ListedFacts {
  bool is_folder = false;
  uint64_t size = 0;
};

struct PreviewInputs {
  // The active tab's entry with this full path, for server items.
  std::function<std::optional<ListedFacts>(std::string_view path)> listed;
  // The server path whose local copy is cached, and that copy (empty: none).
  std::string cached_server_path;
  std::string cached_copy;
  int64_t now_ms = 0;
};

enum class PreviewWork {
  None,
  DecodePicture,   // decode `path` for the pane
  DrawSvg,         // draw `path` as an SVG on the UI thread
  FetchServer,     // fetch `path` from its server into a preview copy
  UseCachedCopy,   // show the cached copy of `path` at once
};

struct PreviewFill {
  int content_kind = kPreviewNothing;
  std::string message;
  std::optional<std::string> title;  // none: the caption's first line stays
  std::string note;
  std::string text;
  bool text_shown = false;  // a hex view
  bool preview_flag = false;
  PreviewWork work = PreviewWork::None;
  std::string details;      // the caption's second line for a worker's result
};

// The content for an item (none: nothing has the focus).
PreviewFill fill_preview(const std::optional<std::string>& path, const PreviewInputs& inputs);

// "W × H · details" for a decoded picture of a known size.
std::string picture_note(uint32_t width, uint32_t height, std::string_view details);

// "This picture can't be shown: {0}" and the other failure texts.
std::string picture_failure_text(std::string_view reason);
std::string server_failure_text(std::string_view reason);
std::string svg_failure_text();

}  // namespace orv::app
