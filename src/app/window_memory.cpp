#include "app/window_memory.h"

#include <QGuiApplication>
#include <QScreen>
#include <malloc.h>

namespace orv::app {
namespace {

// The system maps every block from 128 KiB by itself and refuses a limit over
// half its largest heap (32 MiB with 64-bit pointers).
constexpr size_t kSystemThreshold = size_t(128) << 10;
constexpr size_t kLargestThreshold = size_t(32) << 20;
// Room for a row's alignment and the block's header over the picture itself.
constexpr size_t kSlack = size_t(64) << 10;

}  // namespace

HeapLimits heap_limits_for_screen(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return {};
  const size_t picture = size_t(width) * size_t(height) * 4 + kSlack;
  if (picture <= kSystemThreshold || picture > kLargestThreshold) return {};
  return HeapLimits{.apply = true, .mmap_threshold = picture, .trim_threshold = 2 * picture};
}

void keep_window_pictures_in_heap() {
  int64_t width = 0, height = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QSize size = screen->size() * screen->devicePixelRatio();
    if (int64_t(size.width()) * size.height() > width * height) width = size.width(), height = size.height();
  }
  const HeapLimits limits = heap_limits_for_screen(width, height);
  if (!limits.apply) return;
  // Both: with the map limit alone the heap's top would still be given back
  // from the system's 128 KiB.
  mallopt(M_TRIM_THRESHOLD, int(limits.trim_threshold));
  mallopt(M_MMAP_THRESHOLD, int(limits.mmap_threshold));
}

}  // namespace orv::app
