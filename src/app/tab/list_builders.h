// Lists made from what a tab shows, for the tools that need them: the item
// rows of a rows model and their cell texts for an exported or copied
// listing, the pictures of a listing, an item tip's lines
// without its size line and the levels of the address bar's menu. Each
// keeps the source's order and never fails.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tab/tab.h"
#include "core/path.h"
#include "core/view.h"
#include "ui/records_gen.h"

namespace orv::app {

// The item rows of a rows model from the top: the count is asked again
// before every row, a row the model can't give ends the list; headings and
// fillers are left out.
void visit_model_rows(const std::function<int()>& count, const std::function<std::optional<ui::ListRow>(int)>& row,
                      const std::function<void(ui::ListRow&&)>& visit);

// A row's cell texts, one per column in the given order; a property column
// takes the row's cell of that number's first place among `properties`,
// empty when it is not there or past the sixteenth.
std::vector<std::string> listing_line(const ui::ListRow& row, const std::vector<core::Column>& columns,
                                      const std::vector<uint8_t>& properties);

// The pictures of a listing for the picture window: the paths of the files
// named as pictures, in entry order. Entries not on disk are kept (a
// server's pictures, which the picture window fetches to show them).
std::vector<std::string> listing_picture_paths(const std::vector<ListedEntry>& entries);

// An item tip's lines (a carriage return ending a line goes with it) but
// those starting with the size line's text.
std::vector<std::string> tip_lines_without_size(std::string_view tip);

// The crumbs from the last (the current folder) towards the first, the
// first `skip` of them left out: with 1, the folders above the current one,
// the nearest first and the root last.
std::vector<core::Crumb> crumb_menu_levels(const std::vector<core::Crumb>& crumbs, size_t skip);

}  // namespace orv::app
