#include "app/tab/column_fit.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "app/base/qt_text.h"
#include "core/format.h"
#include "core/view.h"
#include "shell/typenames.h"
#include "ui/details_cells.h"

namespace orv::app {
namespace {

// The widths measured last, by column kind (0: the built-in width).
std::array<std::atomic<uint32_t>, 9> g_widths{};

// The files a list usually holds, whose type names the Type column shows whole.
constexpr std::string_view kCommonExtensions[] = {"txt", "pdf", "jpg", "png",  "zip", "7z", "docx", "xlsx", "odt",
                                                  "mp3", "mp4", "html", "sh", "py", "json", "md"};
// A type name longer than this many pixels is left to the user's resizing.
constexpr double kWidestTypeColumn = 280;
// The sort mark beside a heading and the gap before it.
constexpr double kSortMarkRoom = 16;

uint32_t fitted(const core::Column& c) {
  if (c.is_property()) return 0;
  return g_widths[size_t(c.kind)].load(std::memory_order_relaxed);
}

double widest(const QFontMetricsF& metrics, const std::vector<std::string>& texts) {
  double most = 0;
  for (const std::string& t : texts) most = std::max(most, metrics.horizontalAdvance(q(t)));
  return most;
}

}  // namespace

void fit_columns_to_list_font(const QString& family, double pixel_size) {
  QFont cells;
  cells.setPixelSize(std::max(1, int(pixel_size)));
  if (!family.isEmpty()) cells.setFamily(family);
  QFont headings = cells;
  headings.setPixelSize(std::max(1, int(pixel_size * 12 / 14)));
  headings.setWeight(QFont::DemiBold);
  const QFontMetricsF cell_metrics(cells), heading_metrics(headings);

  std::vector<std::string> types{shell::file_type_name({}, true)};
  for (std::string_view ext : kCommonExtensions) types.push_back(shell::file_type_name(ext, false));
  const std::vector<std::string> dates = core::widest_list_dates();
  const std::vector<std::string> sizes{core::format_size_kb(uint64_t(53742) * core::kKB)};

  const core::Column columns[] = {core::Column::Name,      core::Column::Modified,   core::Column::Type,
                                  core::Column::Size,      core::Column::Created,    core::Column::Extension,
                                  core::Column::Attributes, core::Column::Location};
  for (const core::Column& c : columns) {
    // The heading's text, its padding and the sort mark.
    double need = heading_metrics.horizontalAdvance(q(core::column_label(c))) + 2 * ui::DetailsCells::kPadding +
                  kSortMarkRoom;
    double cell = 0;
    if (c.kind == core::ColumnKind::Modified || c.kind == core::ColumnKind::Created) cell = widest(cell_metrics, dates);
    if (c.kind == core::ColumnKind::Type) cell = std::min(widest(cell_metrics, types), kWidestTypeColumn);
    if (c.kind == core::ColumnKind::Size) cell = widest(cell_metrics, sizes);
    if (cell > 0) need = std::max(need, cell + 2 * ui::DetailsCells::kPadding);
    g_widths[size_t(c.kind)].store(uint32_t(std::ceil(need)) + 2, std::memory_order_relaxed);
  }
  core::set_column_width_fit(&fitted);
}

}  // namespace orv::app
