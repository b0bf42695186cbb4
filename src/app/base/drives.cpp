/*
 * Polls the drive mask once a second and, when it differs from the last one seen, tells the main
 * listener and then the further ones. Listeners and mask are plain statics without a lock, so
 * registration and timer belong on one thread.
 */
#include "app/base/drives.h"

#include <cstdint>
#include <vector>

#include "app/base/ui_thread.h"
#include "shell/places.h"
#include "sys/paths.h"

namespace orv::app {
namespace {

std::function<void()>& drives_listener() {
  static std::function<void()> listener;
  return listener;
}

std::vector<std::function<void()>>& more_drives_listeners() {
  static auto* listeners = new std::vector<std::function<void()>>;
  return *listeners;
}

}  // namespace

void add_drives_listener(std::function<void()> listener) { more_drives_listeners().push_back(std::move(listener)); }

void set_drives_listener(std::function<void()> listener) { drives_listener() = std::move(listener); }

void start_drive_timer() {
  static uint32_t last_mask = shell::logical_drive_mask();
  keep_timer(TimerSlot::Drives, repeating_timer(1000, [] {
    sys::refresh_drives();
    const uint32_t mask = shell::logical_drive_mask();
    if (mask == last_mask) return;
    // Stored before the listeners run, so one change is announced once.
    last_mask = mask;
    if (drives_listener()) drives_listener()();
    for (const auto& listener : more_drives_listeners()) listener();
  }));
}

}  // namespace orv::app
