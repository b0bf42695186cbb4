#include "app/ftp_log/ftp_log.h"

#include <QTimer>
#include <algorithm>
#include <optional>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/window/commands.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "remote/target.h"
#include "sys/clock.h"
#include "sys/systime.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

constexpr size_t kFtpLogMostLines = 1000;
// The first line after a quiet spell shows at the next frame; while lines
// keep coming the bands take them in at most this often, so that a burst
// costs a few frames a second rather than one per frame.
constexpr int kFtpLogFrameMs = 16;
constexpr int64_t kFtpLogBurstGapMs = 50;

using FtpLogModel = ui::RecordListModel<ui::FtpLogRow>;

// One window's band (a slot of the window): its rows and how many lines of
// the run they take in.
struct FtpLogBand {
  FtpLogModel* model = nullptr;  // owned by the window's FtpLogState
  uint64_t seen = 0;
};

struct FtpLogRun {
  FtpLogSource source;
  uint64_t added = 0;  // lines received this run
  // The kept lines as rows, oldest first, made once when each line comes:
  // every band copies these, and a copy shares the texts.
  std::deque<ui::FtpLogRow> rows;
  bool refill_due = false;
  std::optional<int64_t> last_refill;  // steady ms
};

FtpLogRun& ftp_log_run() {
  static FtpLogRun run;
  return run;
}

const std::deque<remote::RemoteLogLine>& kept_ftp_lines() {
  static const std::deque<remote::RemoteLogLine> none;
  const FtpLogRun& run = ftp_log_run();
  return run.source.lines ? run.source.lines() : none;
}

// The rows of the kept lines; made again from the lines when the two differ
// (lines kept before the band was told of them).
const std::deque<ui::FtpLogRow>& kept_ftp_rows() {
  FtpLogRun& run = ftp_log_run();
  const auto& lines = kept_ftp_lines();
  if (run.rows.size() != lines.size()) {
    run.rows.clear();
    for (const remote::RemoteLogLine& line : lines) run.rows.push_back(ftp_log_row(line));
  }
  return run.rows;
}

FtpLogBand& ftp_log_band(WindowState& w) {
  FtpLogBand& band = w.state_slots.get<FtpLogBand>();
  if (!band.model) {
    ui::FtpLogState* s = w.globals->ftp_log_state();
    band.model = new FtpLogModel(s);
    s->set_rows(band.model);
  }
  return band;
}

void put_ftp_log_count(WindowState& w, const FtpLogBand& band) {
  w.globals->ftp_log_state()->set_count(band.model->count());
}

// Every kept line, newest first.
void fill_ftp_log_band(WindowState& w, FtpLogBand& band) {
  const auto& kept = kept_ftp_rows();
  band.model->set_rows(std::vector<ui::FtpLogRow>(kept.rbegin(), kept.rend()));
  band.seen = ftp_log_run().added;
  put_ftp_log_count(w, band);
}

// The lines that came since the last fill go on top, the oldest fall off the end.
void bring_ftp_log_band_up(WindowState& w, FtpLogBand& band) {
  const auto& kept = kept_ftp_rows();
  const uint64_t fresh = ftp_log_run().added - band.seen;
  if (fresh == 0) return;
  if (fresh >= kept.size() || band.model->count() == 0) {
    fill_ftp_log_band(w, band);
    return;
  }
  band.model->prepend_rows(std::vector<ui::FtpLogRow>(kept.rbegin(), kept.rbegin() + std::ptrdiff_t(fresh)),
                           std::min(kept.size(), kFtpLogMostLines));
  band.seen = ftp_log_run().added;
  put_ftp_log_count(w, band);
}

bool ftp_log_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

void set_ftp_log_source(FtpLogSource source) { ftp_log_run().source = std::move(source); }

void ftp_log_line_added() {
  FtpLogRun& run = ftp_log_run();
  ++run.added;
  const auto& lines = kept_ftp_lines();
  if (!lines.empty()) {
    run.rows.push_back(ftp_log_row(lines.back()));
    while (run.rows.size() > lines.size()) run.rows.pop_front();
  }
  if (run.refill_due) return;
  run.refill_due = true;
  int64_t wait = kFtpLogFrameMs;
  if (run.last_refill) wait = std::max<int64_t>(wait, *run.last_refill + kFtpLogBurstGapMs - sys::steady_ms());
  QTimer::singleShot(int(wait), [] { refill_ftp_logs(); });
}

QString ftp_log_plain_text(std::string_view text) {
  QString s = q(text);
  for (QChar& c : s)
    if (ftp_log_control(c.unicode())) c = u' ';
  return s;
}

ui::FtpLogRow ftp_log_row(const remote::RemoteLogLine& line) {
  ui::FtpLogRow row;
  row.server = ftp_log_plain_text(line.server);
  row.text = ftp_log_plain_text(line.text);
  const sys::LocalDateTime t = sys::local_from_utc(line.time);
  row.time = QStringLiteral("%1:%2").arg(int(t.hour), 2, 10, QChar(u'0')).arg(int(t.minute), 2, 10, QChar(u'0'));
  row.error = line.error;
  return row;
}

void refill_ftp_logs() {
  ftp_log_run().refill_due = false;
  ftp_log_run().last_refill = sys::steady_ms();
  for (const WindowRef& w : all_windows())
    if (w->globals && w->globals->ftp_log_state()->shown()) bring_ftp_log_band_up(*w, ftp_log_band(*w));
}

void show_ftp_log(WindowState& w) {
  ui::FtpLogState* s = w.globals->ftp_log_state();
  FtpLogBand& band = ftp_log_band(w);
  fill_ftp_log_band(w, band);
  if (!s->shown()) {
    s->set_shown(true);
    command_states_changed(w);
  }
}

void toggle_ftp_log(WindowState& w) {
  ui::FtpLogState* s = w.globals->ftp_log_state();
  if (!s->shown()) {
    show_ftp_log(w);
    return;
  }
  // A hidden band keeps nothing: it is filled again when shown.
  s->set_shown(false);
  FtpLogBand& band = ftp_log_band(w);
  band.model->set_rows({});
  put_ftp_log_count(w, band);
  command_states_changed(w);
}

void clear_ftp_log() {
  FtpLogRun& run = ftp_log_run();
  if (run.source.clear) run.source.clear();
  run.rows.clear();
  for (const WindowRef& w : all_windows()) {
    if (!w->globals || !w->globals->ftp_log_state()->shown()) continue;
    FtpLogBand& band = ftp_log_band(*w);
    band.model->set_rows({});
    band.seen = run.added;
    put_ftp_log_count(*w, band);
  }
}

void wire_ftp_log(WindowState& w) {
  static bool scene = false;
  if (!scene) {
    scene = true;
    // The band with a short session, a failure among it, through the transcript's own path.
    add_demo_scene("ftplog", [](WindowState& window) {
      remote::RemoteTarget server;
      server.host = "127.0.0.1";
      server.user = "demo";
      remote::log_remote_line(server, "Connected to 127.0.0.1:21", false);
      remote::log_remote_line(server, "USER demo", false);
      remote::log_remote_line(server, "PASS ****", false);
      remote::log_remote_line(server, "RETR missing.txt: 550 No such file", true);
      remote::log_remote_line(server, "LIST /pub", false);
      show_ftp_log(window);
    });
    add_demo_wait("ftplog", [](WindowState& window) { return window.globals->ftp_log_state()->count() < 5; });
  }
  ftp_log_band(w);
  add_command(
      w, cmd::kFtpLog, [](WindowState& window, const CommandCall&) { toggle_ftp_log(window); },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        s.checked = window.globals->ftp_log_state()->shown();
      });
  ui::FtpLogState* s = w.globals->ftp_log_state();
  on(w, s, &ui::FtpLogState::toggle, toggle_ftp_log);
  on(w, s, &ui::FtpLogState::refill, [](WindowState&) { refill_ftp_logs(); });
  on(w, s, &ui::FtpLogState::clear, [](WindowState&) { clear_ftp_log(); });
}

}  // namespace orv::app
