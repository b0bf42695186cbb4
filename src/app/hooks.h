// What ties the start-up to long-lived services: the keep-alive of server
// connections, the store behind the program's own file properties, the FTP
// log fed by the remote sessions' transcripts.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "remote/hooks.h"
#include "remote/target.h"
#include "store/store.h"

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

// The program's own file properties that can't live in a stream go to the store.
void install_custom_value_providers(const store::Store& store);

// The UI thread's FTP log: the newest 1,000 transcript lines, oldest first.
const std::deque<remote::RemoteLogLine>& ftp_log();
void receive_remote_log_line(remote::RemoteLogLine line);
// Installs the transcript receiver, which posts each line to the UI thread.
void install_transcript_receiver();
// Called after every new line on the UI thread (the FTP log panel refills).
void set_ftp_log_listener(std::function<void()> listener);
// Empties the FTP log (the band's "Clear").
void clear_ftp_log_lines();

}  // namespace orv::app
