// The UI thread's FTP log: the lines of the remote sessions' transcripts,
// posted to the UI thread as they come, the newest 1,000 kept.
#pragma once
#include <deque>
#include <functional>

#include "remote/sign_in_and_transcript.h"

namespace orv::app {

// The newest 1,000 transcript lines, oldest first.
const std::deque<remote::RemoteLogLine>& ftp_log();
void receive_remote_log_line(remote::RemoteLogLine line);
// Installs the transcript receiver, which posts each line to the UI thread.
void install_transcript_receiver();
// Called after every new line on the UI thread (the FTP log panel refills).
void set_ftp_log_listener(std::function<void()> listener);
// Empties the FTP log (the band's "Clear").
void clear_ftp_log_lines();

}  // namespace orv::app
