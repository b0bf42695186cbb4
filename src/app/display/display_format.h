// Changing how a display shows its active tab: every change of the tab's
// folder format (a heading click, a column resized, the zoom gesture, the
// thumbnail slider, the view-mode keys) goes through one frame that edits a
// copy, normalises it and applies it with the least work the difference
// needs (read the folder again, re-sort and regroup, rebuild or recount the
// rows), then remembers it for the folder when the user asked for that.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/window/window_state.h"
#include "core/view.h"

namespace orv::app {

// What applying a format had to do (for the tests).
enum class FormatWork : uint8_t { None = 0, ReRead, ReView, RePack, Recount, Refresh };

FormatWork apply_display_format(WindowState& window, size_t display, core::FolderFormat format, bool changed_by_user);
void change_display_format(WindowState& window, size_t display, const std::function<void(core::FolderFormat&)>& change);
// Stores the format as the folder's remembered one ("formats.remember").
void remember_display_format(WindowState& window, size_t display);
void set_display_view_mode(WindowState& window, size_t display, core::ViewMode mode);
void set_all_displays_view_mode(WindowState& window, core::ViewMode mode);
// Positive steps zoom in: Details, List, Small icons, Tiles, Large icons,
// Thumbnails, then bigger thumbnails (32 px a step, 64 to 512).
void zoom_pane_view(WindowState& window, size_t display, int steps);
void set_pane_thumb_size(WindowState& window, size_t display, double size);
void set_display_column_width(WindowState& window, size_t display, size_t position, double width);
// A click on a column heading: the column becomes the only sort key or
// flips; with `add` it becomes a further key or flips.
void sort_display_by_column(WindowState& window, size_t display, uint32_t column_key, bool add);

// A grouping chosen from a menu (none: not grouped); one that groups while
// the view is List turns the view to Details.
void set_display_grouping(WindowState& window, size_t display, std::optional<core::GroupBy> grouping);
void set_display_group_order(WindowState& window, size_t display, core::GroupOrder order);
// Where folders go among files.
void set_display_folder_placement(WindowState& window, size_t display, core::FolderPlacement placement);
// The tab lists the items of its subfolders too (or no longer): read again.
void set_flat_view(WindowState& window, size_t display, FlatView value);
// Stores the format as the user's default and says so; a tab on the
// built-in or the default format then counts as on the default.
void save_default_format(WindowState& window, size_t display, const core::FolderFormat& format);

// A float made whole: halves away from zero, negative and NaN 0, capped.
uint32_t whole_pixels(double value);

}  // namespace orv::app
