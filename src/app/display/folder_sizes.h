// Measuring the sizes of the folders a tab lists, on a worker of its own: a
// newer run of the tab stops the older one, and each size that arrives goes
// into the tab's entries and rows while the tab still shows that listing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// The folders of the tab still to measure, by full path: its folders on disk
// with no measured size yet, or one measured before the tab's last read;
// with `entry`, that entry only. (A flat view or a
// collection may list one name from several places: sizes go by path.)
std::vector<std::string> folders_to_measure(const Tab& tab, std::optional<size_t> entry);

// Starts measuring the folders of the display's active tab (all of them, or
// the one entry); nothing for collections, archives, servers, shell items
// and network paths.
void start_folder_sizes(WindowState& window, size_t display, std::optional<size_t> entry);

// The info tip over a folder entry asks for its size: it joins the window's
// queue unless it is measured or asked for already; the queue measures one
// folder at a time, never stops the automatic measuring, and a newer listing
// drops it.
void measure_tip_folder(WindowState& window, size_t display, size_t entry);
// Drops the window's queue of tip measurings.
void drop_tip_folder_sizes(WindowState& window);

// The info tip's text with its size line: the lines that begin as the size
// line does are dropped (a carriage return ending a line goes with it) and
// `size_line` becomes the second line, the first when no line is left.
std::string tip_text_with_size(const std::string& text, const std::string& size_line);

// After a read the folder watch asked for: as start_folder_sizes, except that
// a folder measured less than kRemeasureGapMs ago waits out that time, so that
// a job writing into the shown folder (read again every 150 ms) has its
// folders measured at most that often; the job's own end measures them at once.
inline constexpr int64_t kRemeasureGapMs = 1000;
// The clock of the times above (steady, in nanoseconds): a change and a
// measuring begun in the same millisecond are still told apart.
int64_t sizes_clock_ns();
void start_folder_sizes_after_change(WindowState& window, size_t display);

// A new read of the tab's folder (F5, a job's end, a change the folder watch
// saw) shows the changes made before `changed_ns` (sizes_clock_ns): a size whose
// measuring began at or before then is measured again, and shown until then;
// one begun later saw those changes already.
void folder_sizes_to_measure_again(Tab& tab, int64_t changed_ns);

// Stops the tab's running measuring, if any.
void stop_tab_folder_sizes(Tab& tab);
// Stops the measuring of every tab of the window.
void stop_folder_sizes(WindowState& window);

}  // namespace orv::app
