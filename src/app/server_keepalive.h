// The keep-alive of server connections: every period the servers that the
// windows' active tabs show are pinged, so that their pooled connections stay.
#pragma once
#include <cstdint>
#include <vector>

#include "remote/target.h"

namespace orv::app {

// Seconds of the keep-alive period for a choice of "ftp.keepalive.every"
// (0: 30, 1: 60, 2: 120, 3: 300; anything above 3: 60).
int keepalive_period_seconds(uint64_t choice);

// Starts the 15-second keep-alive timer and runs its first tick at once.
void start_keepalive_timer();
// One tick: sets the remote idle limit from the preferences and, when the
// period has run out, keeps the servers shown in the windows' active tabs
// alive on a worker thread. `now_ms` is a monotonic time.
void ftp_keepalive_tick(int64_t now_ms);
// The servers shown by the active tabs of every display of every window, each once.
std::vector<remote::RemoteTarget> servers_on_screen();
// Pings the pooled connection of each server in turn.
void keep_alive_pass(const std::vector<remote::RemoteTarget>& servers);

}  // namespace orv::app
