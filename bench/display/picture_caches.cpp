// What a full read of a folder costs the UI thread in the picture caches'
// bookkeeping: the listing tells the caches which of the items they keep
// entries of inside the folder are gone. Timed with the caches full (item
// pictures, failed marks, small and overlay icons of 20,000 items in 400
// folders, each cache at its bound) and with them empty, for a folder of 50
// items that are all still there. Prints, per case, the median and the 10th
// and 90th percentiles, lowest and highest of the time of one read, in µs;
// then the time to fill the caches and the heap they take once full.
// Usage: orv_bench_picture_caches [reads per round] [rounds]
#include <QImage>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/test_hooks.h"
#include "app/display/item_pictures.h"
#include "app/display/pictures.h"
#include "app/tab/tab.h"
#include "core/path.h"

using namespace orv;

namespace {

constexpr int kFolders = 400;
constexpr int kItems = 50;

std::string item_path(int folder, int item) {
  return "C:\\Photos\\Folder " + std::to_string(folder) + "\\picture " + std::to_string(item) + ".jpg";
}

// Every cache filled to its bound with entries of the items of every folder.
void fill_caches() {
  QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
  size_t n = 0;
  for (int f = 0; f < kFolders; ++f)
    for (int i = 0; i < kItems; ++i, ++n) {
      const std::string path = item_path(f, i);
      const std::string key = core::path_key(path);
      if (n < app::kImageCacheLimit) {
        picture.fill(uint32_t(n));  // each its own pixels: none shared
        app::cache_image("64|false|@1700000000000." + std::to_string(n) + "|" + key + "|ov", picture);
      }
      if (n < app::kFailedLimit) app::mark_image_failed("256|true|@1700000000000." + std::to_string(n) + "|" + key);
      if (n < app::kSmallIconLimit) app::store_small_icon(path, app::scaled_px(16), picture);
      if (n < app::kOverlayCacheLimit) app::store_overlay_icon(path, std::nullopt);
    }
}

struct Spread {
  double median, p10, p90, low, high;
};

Spread spread_of(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  const auto at = [&](double q) { return us[size_t(q * double(us.size() - 1) + 0.5)]; };
  return {at(0.5), at(0.1), at(0.9), us.front(), us.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const int shown = kFolders / 2;
  app::Tab tab;
  tab.location = core::Location::parse("C:\\Photos\\Folder " + std::to_string(shown));
  std::vector<app::ListedEntry> listed(kItems);
  for (int i = 0; i < kItems; ++i) {
    listed[size_t(i)].location = core::Location::parse(item_path(shown, i));
    listed[size_t(i)].facts.name = core::path_leaf_name(item_path(shown, i));
  }
  std::vector<double> full, empty, fills;
  size_t heap = 0;
  const auto time_reads = [&](std::vector<double>& into) {
    for (int r = 0; r < reads; ++r) {
      const auto t0 = std::chrono::steady_clock::now();
      app::forget_unlisted_entries(tab, listed);
      const auto t1 = std::chrono::steady_clock::now();
      into.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  };
  size_t held = 0;
  for (int round = 0; round < rounds; ++round) {
    app::reset_pictures_for_testing();
    const size_t before = mallinfo2().uordblks;
    const auto t0 = std::chrono::steady_clock::now();
    fill_caches();
    const auto t1 = std::chrono::steady_clock::now();
    fills.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    heap = mallinfo2().uordblks - before;
    time_reads(full);
    held = app::image_cache_size();
    app::reset_pictures_for_testing();
    time_reads(empty);
  }
  // Nothing listed is gone: the caches keep every picture.
  if (held != app::kImageCacheLimit) {
    std::fprintf(stderr, "the full caches let go of pictures of items still listed\n");
    return 1;
  }
  for (const auto& [name, times] : {std::pair{"caches full", &full}, std::pair{"caches empty", &empty}}) {
    const Spread s = spread_of(*times);
    std::printf("%-13s median %9.2f us  p10 %9.2f  p90 %9.2f  low %9.2f  high %9.2f  (%zu reads)\n", name, s.median,
                s.p10, s.p90, s.low, s.high, times->size());
  }
  const Spread f = spread_of(fills);
  std::printf("filling them  median %9.2f ms  low %9.2f  high %9.2f; their heap %.2f MiB\n", f.median, f.low, f.high,
              double(heap) / double(1 << 20));
  return 0;
}
