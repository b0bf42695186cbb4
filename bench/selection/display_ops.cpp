// A display's work on a folder of many items already in memory, through the
// program's own operations and rows model (offscreen, no window):
//   select-all   every item selected, then the selection inverted twice
//                (three operations a repeat); fails when anything but the
//                rows' `selected` role changes
//   filter       one letter typed in the filter bar: the tab's view applied
//                again with the new text, the rows and the status made
//   sort-size    a click on the Size heading: the entries sorted again by
//                size (largest first) and the rows made anew
// Usage: orv_bench_display_ops <names file> <operation> [repeats] [text]
// The names file holds one "<name> TAB <size>" line per item. Prints
// "seconds <s>" (the operations only, wall clock), "cpu_seconds <s>" (the
// same on the thread's processor clock) and, last, the number of rows
// selected or shown.
#include <QGuiApplication>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/tab/status.h"
#include "app/tab/tab.h"
#include "app/tab/tab_view.h"
#include "core/format.h"
#include "ui/display_models.h"
#include "ui/test_hooks.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  const std::string op = argv[2];
  const int repeats = argc > 3 ? std::atoi(argv[3]) : 1;
  const std::string text = argc > 4 ? argv[4] : "a";

  app::Tab tab;
  tab.format = core::default_folder_format();
  std::ifstream in(argv[1]);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab_at = line.find('\t');
    app::ListedEntry e;
    e.facts.name = line.substr(0, tab_at);
    e.facts.size = tab_at == std::string::npos ? 0 : std::stoull(line.substr(tab_at + 1));
    e.location = core::Location::parse("C:\\big\\" + e.facts.name);
    e.size_text = core::format_size_kb(e.facts.size);
    tab.entries.push_back(std::move(e));
  }
  app::apply_tab_view(tab, true);
  ui::ListRowModel model;
  tab.rows_model = &model;
  app::tab_rebuild_rows(tab);

  // Select all and invert may change the rows' `selected` role only.
  bool other_change = false;
  if (op == "select-all") {
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                       if (roles != QList<int>{ui::selected_role(model)}) other_change = true;
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { other_change = true; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { other_change = true; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { other_change = true; });
  }

  using clock = std::chrono::steady_clock;
  // The thread's processor time beside the wall clock: on a shared, loaded
  // machine the wall clock also counts the time other programs had the core.
  auto cpu_now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  double cpu_seconds = 0;
  double seconds = 0;
  size_t result = 0;
  for (int r = 0; r < repeats; ++r) {
    if (op == "select-all") {
      app::tab_select_none(tab);
      const auto t0 = clock::now();
      const double c0 = cpu_now();
      app::tab_select_all(tab);
      app::tab_invert_selection(tab);
      app::tab_invert_selection(tab);
      seconds += std::chrono::duration<double>(clock::now() - t0).count();
      cpu_seconds += cpu_now() - c0;
      for (int i = 0; i < model.rowCount(); ++i) result += model.selected(i) ? 1 : 0;
    } else if (op == "filter") {
      tab.quick_filter.text.clear();
      app::apply_tab_view(tab, false);
      const auto t0 = clock::now();
      const double c0 = cpu_now();
      tab.quick_filter.text = text;
      app::apply_tab_view(tab, false);
      seconds += std::chrono::duration<double>(clock::now() - t0).count();
      cpu_seconds += cpu_now() - c0;
      result = size_t(model.rowCount());
    } else if (op == "sort-size") {
      tab.format.sort = core::default_folder_format().sort;
      app::apply_tab_view(tab, true);
      const auto t0 = clock::now();
      const double c0 = cpu_now();
      core::sort_by_column(tab.format.sort, core::Column::Size);
      app::apply_tab_view(tab, true);
      seconds += std::chrono::duration<double>(clock::now() - t0).count();
      cpu_seconds += cpu_now() - c0;
      result = tab.entries.empty() ? 0 : size_t(tab.entries.front().facts.size);
    } else {
      return 2;
    }
  }
  tab.rows_model = nullptr;
  if (other_change) {
    std::fprintf(stderr, "more than the selected role changed\n");
    return 1;
  }
  std::printf("seconds %.6f\ncpu_seconds %.6f\n%zu\n", seconds, cpu_seconds, result);
  return 0;
}
