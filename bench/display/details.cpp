// A folder read the way the Details view needs it: the folder listed, each
// item described (hidden and system items left out, as the default format
// does), the texts of the default Details columns made (name, date modified,
// type, size), and the items sorted by the default sort (folders first, then
// names in natural order). Each row is written to stdout as
//   <name> TAB <date> TAB <type> TAB <size>
// Usage: orv_bench_details <host folder> [repeats]   (the whole read repeated)
// With ORV_BENCH_VERBOSE the time of each step goes to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/tab/tab_view.h"
#include "core/entry.h"
#include "core/format.h"
#include "core/view.h"
#include "shell/local_time.h"
#include "shell/typenames.h"
#include "sys/paths.h"
#include "vfs/listing.h"

using namespace orv;

namespace {

core::LocalDateTime core_time(const shell::LocalDateTime& t) { return {t.year, t.month, t.day, t.hour, t.minute}; }

double ms_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto folder = sys::to_windows(argv[1]);
  if (!folder) return 2;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
  const bool verbose = std::getenv("ORV_BENCH_VERBOSE") != nullptr;
  const core::FolderFormat format = core::default_folder_format();
  std::string out;
  for (int r = 0; r < repeats; ++r) {
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    auto day = shell::today_and_yesterday(now_ms());
    const core::LocalDateTime today = core_time(day.today), yesterday = core_time(day.yesterday);
    auto list = vfs::list_folder(*folder);
    if (!list) {
      std::fprintf(stderr, "%s\n", vfs::list_error_text(list.error()).c_str());
      return 1;
    }
    auto t1 = clock::now();
    std::vector<app::ListedEntry> rows;
    rows.reserve(list->size());
    for (auto& e : *list) {
      if (!format.show_hidden && (e.hidden || e.system)) continue;
      app::ListedEntry& row = rows.emplace_back();
      row.type_text = shell::file_type_name(core::entry_extension(e), e.is_dir);
      if (!e.is_dir) row.size_text = core::format_size_kb(e.size);
      if (e.modified != 0)
        row.modified_text = core::format_list_date(core_time(shell::local_date_time(e.modified)), today, yesterday);
      row.facts = std::move(e);
    }
    auto t2 = clock::now();
    // The sort a display's listing runs.
    app::sort_entries(rows, format.sort);
    auto t3 = clock::now();
    out.clear();
    for (const app::ListedEntry& row : rows) {
      out.append(row.name()).push_back('\t');
      out.append(row.modified_text).push_back('\t');
      out.append(row.type_text).push_back('\t');
      out.append(row.size_text).push_back('\n');
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    auto t4 = clock::now();
    if (verbose)
      std::fprintf(stderr, "%zu rows: list %.1f ms, texts %.1f ms, sort %.1f ms, write %.1f ms\n", rows.size(),
                   ms_between(t0, t1), ms_between(t1, t2), ms_between(t2, t3), ms_between(t3, t4));
  }
  return 0;
}
