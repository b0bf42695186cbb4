// Selecting in a display of many items already in memory, through the
// program's own operations and rows model (offscreen, no window):
//   rule      "Select matches" with one line "Name matches <pattern>": the
//             rule compiled, the entries matched as the filter editor does
//             it, the selection set and the changed rows told
//   pipe      the pipe's select <pattern>, for comparison
// Usage: orv_bench_filter_select <count> <operation> <repeats> <pattern>
// Prints "seconds <s>" (the operations only) and, last, how many are selected.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/filters/filter_editor.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/tab/tab.h"
#include "app/tab/tab_view.h"
#include "core/format.h"
#include "vfs/places.h"
#include "sys/systime.h"
#include "ui/display_models.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qargc = 1;
  QGuiApplication app(qargc, argv);
  const size_t count = std::stoul(argv[1]);
  const std::string op = argv[2];
  const int repeats = std::atoi(argv[3]);
  const std::string pattern = argv[4];
  static const char* kExt[] = {".jpg", ".png", ".txt", ".pdf", ".doc"};

  app::Tab tab;
  tab.location = vfs::location_of("C:\\big");
  tab.format = core::default_folder_format();
  for (size_t i = 0; i < count; ++i) {
    app::ListedEntry e;
    e.facts.name = "item" + std::to_string(i) + kExt[i % 5];
    e.facts.size = i;
    e.location = core::Location::parse("C:\\big\\" + e.facts.name);
    e.size_text = core::format_size_kb(e.facts.size);
    tab.entries.push_back(std::move(e));
  }
  app::apply_tab_view(tab, true);
  ui::ListRowModel model;
  tab.rows_model = &model;
  app::tab_rebuild_rows(tab);

  const core::Rule rule{false, {core::new_clause(core::ClauseField::Name, core::ClauseOp::Matches, pattern)}};
  size_t selected = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < repeats; ++r) {
    app::tab_select_none(tab);
    if (op == "rule") {
      auto compiled = core::compile_rule(rule, 0, sys::utc_from_local);
      if (!compiled) return 1;
      const std::vector<bool> mask = app::match_tab_entries(*compiled, tab);
      app::tab_change_selection(tab, [&](app::Tab& t) {
        for (size_t i = 0; i < t.selection.selected.size() && i < mask.size(); ++i) t.selection.selected[i] = mask[i];
      });
    } else {
      app::tab_select_wildcards(tab, {pattern});
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (bool s : tab.selection.selected) selected += s;
  std::printf("seconds %.6f\n%zu\n", seconds, selected);
  return 0;
}
