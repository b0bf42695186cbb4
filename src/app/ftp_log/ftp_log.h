// The FTP log band: the run's transcript of server connections, newest first,
// in every window that shows the band.
#pragma once
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "remote/sign_in_and_transcript.h"
#include "ui/records_gen.h"

namespace orv::app {

// Where the band reads the run's lines (oldest first, at most 1,000) and how
// it empties them; installed once at start.
struct FtpLogSource {
  std::function<const std::deque<remote::RemoteLogLine>&()> lines;
  std::function<void()> clear;
};
void set_ftp_log_source(FtpLogSource source);
// Told after every new line: the shown bands refill at the next frame.
void ftp_log_line_added();

// A text from a server as one plain line: control characters (C0, DEL, C1)
// and the Unicode line and paragraph separators become spaces.
QString ftp_log_plain_text(std::string_view text);
// The row of one line: local "HH:MM", the server, the text, the failure flag.
ui::FtpLogRow ftp_log_row(const remote::RemoteLogLine& line);

// Shows the band of this window, filled with the lines kept so far.
void show_ftp_log(WindowState& w);
// Shows the band when hidden, hides it when shown (the command and the close button).
void toggle_ftp_log(WindowState& w);
// Empties the run's lines and every shown band.
void clear_ftp_log();
// Brings every shown band up to the kept lines now (the next frame does it by itself).
void refill_ftp_logs();

void wire_ftp_log(WindowState& w);

}  // namespace orv::app
