/*
 * Keeps server connections from idling out: a 15-second timer ticks on the UI thread, and each
 * tick sets the idle limit and, once the chosen period has passed, collects the servers on screen
 * and pings them on a worker. The windows are read before the worker starts, which then holds its
 * own list of targets.
 */
#include "app/server_keepalive.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "app/base/prefs.h"
#include "app/base/ui_thread.h"
#include "app/window/window_list.h"
#include "app/window/window_state.h"
#include "core/path.h"
#include "remote/limits.h"
#include "remote/pool.h"

namespace orv::app {
namespace {

// Empty before the first pass and after one that couldn't start, so the next tick is due at once.
std::optional<int64_t> g_last_pass;  // UI thread

}  // namespace

int keepalive_period_seconds(uint64_t choice) {
  switch (choice) {
    case 0: return 30;
    case 2: return 120;
    case 3: return 300;
    default: return 60;
  }
}

std::vector<remote::RemoteTarget> servers_on_screen() {
  std::vector<remote::RemoteTarget> servers;
  std::set<std::tuple<int, std::string, uint16_t, std::string>> seen;
  for (const WindowRef& w : all_windows()) {
    for (const Display& disp : w->displays) {
      if (disp.active >= disp.tabs.size()) continue;
      const core::Location& here = disp.tabs[disp.active]->location;
      if (!here.server()) continue;  // only a server's address has a connection to keep
      const std::string& location = here.text();
      auto target = remote::parse_remote_target(location);
      if (!target) continue;
      if (seen.emplace(int(target->protocol), target->host, target->port, target->user).second)
        servers.push_back(std::move(*target));
    }
  }
  return servers;
}

void keep_alive_pass(const std::vector<remote::RemoteTarget>& servers) {
  for (const remote::RemoteTarget& server : servers) (void)remote::remote_keep_alive(server);
}

void ftp_keepalive_tick(int64_t now_ms) {
  const int period = keepalive_period_seconds(pref(kFtpKeepaliveEvery));
  if (!pref(kFtpKeepalive)) {
    remote::set_remote_idle_limit(60);
    return;
  }
  // The 30 seconds on top leave room for a late ping: a period of 60 gives a limit of 90.
  remote::set_remote_idle_limit(period + 30);
  // With a period of 60, a tick 45000 ms after the last pass returns here and one at 60000 ms goes
  // on.
  if (g_last_pass && now_ms - *g_last_pass < int64_t(period) * 1000) return;
  g_last_pass = now_ms;
  auto servers = servers_on_screen();
  if (servers.empty()) return;
  // A pass that can't start is skipped; the next tick tries again.
  if (!start_worker([servers = std::move(servers)] { keep_alive_pass(servers); })) g_last_pass.reset();
}

void start_keepalive_timer() {
  keep_timer(TimerSlot::KeepAlive, repeating_timer(15000, [] { ftp_keepalive_tick(remote::monotonic_ms()); }));
  ftp_keepalive_tick(remote::monotonic_ms());
}

}  // namespace orv::app
