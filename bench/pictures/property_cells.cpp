// Property columns of a folder in a real window's Details view: the columns
// are added to the listed tab and their load starts; the clock runs until
// the first 64 rows have their cells ("first"), or until every row has them
// ("all"). Prints the seconds, then for "all" each name and its cells.
//   orv_bench_property_cells <folder (host path)> first|all <property key>...
// A key is a property of the program's table ("System.Image.Dimensions",
// "orvek:sha256") or "custom" for a text field of the user's.
#include <QQuickView>
#include <algorithm>
#include <cstdlib>

#include "app/display/property_values.h"
#include "app/tab/rows.h"
#include "core/properties.h"
#include "sys/paths.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 4) return 2;
  const std::string mode = argv[2];
  store::Store s = bench::open_bench_store();
  core::set_custom_fields({core::CustomFieldSlot{"0190a000-0000-7000-8000-000000000001", "Client", core::MetaKind::Text}});
  std::vector<uint8_t> numbers;
  for (int i = 3; i < argc; ++i) {
    if (std::string_view(argv[i]) == "custom") {
      numbers.push_back(uint8_t(core::kFirstCustomIndex));
      continue;
    }
    bool found = false;
    for (size_t k = 0; k < core::PROPERTIES.size(); ++k)
      if (core::PROPERTIES[k].key == argv[i]) {
        numbers.push_back(uint8_t(k));
        found = true;
      }
    if (!found) return 2;
  }
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  for (uint8_t n : numbers) tab->format.columns.push_back(core::ColumnSpec{core::Column::property(n), 120});
  bench::wait_for([] { return false; }, 200);

  const size_t want = mode == "first" ? std::min<size_t>(64, tab->entries.size()) : tab->entries.size();
  // An entry's cells arrive together: its list of cells reaches the highest number.
  const size_t top = size_t(*std::max_element(numbers.begin(), numbers.end()));
  auto filled = [&] {
    for (size_t i = 0; i < want; ++i)
      if (tab->entries[i].properties.size() <= top) return false;
    return true;
  };
  QElapsedTimer clock;
  clock.start();
  app::start_property_values(*w, *tab);
  if (!bench::wait_for(filled, 600000)) return 5;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::printf("%.6f\n", seconds);
  if (mode == "all")
    for (const auto& e : tab->entries) {
      std::printf("%s", e.name().c_str());
      for (uint8_t n : numbers) std::printf("\t%s", e.properties[n].first.c_str());
      std::printf("\n");
    }
  std::fflush(stdout);
  // The rest of the load still runs: leave without waiting for it.
  if (mode == "first") std::_Exit(0);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
