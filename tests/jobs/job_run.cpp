/*
 * Runs jobs through a real engine and reads back what they left: events, database rows and files
 * on disk. A job is enqueued, the Recorder behind the engine's sink collects its events, and the
 * helpers wait on that list for a question or the Finished event. The engine is destroyed only
 * after a wait for its busy_keys to empty. The rest makes small valid media files and hashes
 * folder trees for comparison.
 */
#include "job_run.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "i18n/translate.h"
#include "shell/computed_props.h"
#include "store/jobs.h"
#include "sys/paths.h"

namespace orv::jobs::test {

namespace fs = std::filesystem;

TreeHashes tree_hashes(const std::string& host_root) {
  TreeHashes out;
  // Stays 0, so no hash is cancelled.
  std::atomic<uint8_t> cancel{0};
  for (auto it = fs::recursive_directory_iterator(host_root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), host_root).string();
    // Links come first because is_directory follows them: a link to a folder would otherwise be
    // recorded as "dir" and lose its target.
    if (it->is_symlink()) {
      out[rel] = "link:" + fs::read_symlink(it->path()).string();
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      out[rel] = "dir";
    } else {
      auto win = sys::to_windows(it->path().string());
      // "?" stands for a path without a Windows form or a file that couldn't be hashed.
      out[rel] = win ? shell::hash_file(*win, shell::HashKind::SHA256, cancel).value_or("?") : "?";
    }
  }
  return out;
}

std::string bmp_bytes() {
  std::string b = "BM";
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { b.push_back(char(v & 0xff)); b.push_back(char(v >> 8)); };
  // File size 70: 14 + 40 bytes of headers, then 16 of pixels. A row is 2 pixels of 3 bytes,
  // padded from 6 to 8.
  u32(54 + 16); u32(0); u32(54);
  u32(40); u32(2); u32(2); u16(1); u16(24); u32(0); u32(16); u32(2835); u32(2835); u32(0); u32(0);
  for (int row = 0; row < 2; ++row) {
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once.
    b += std::string("\x00\x00\xff\x00\xff\x00", 6);
    b += std::string(2, '\0');
  }
  return b;
}

std::string jpeg_bytes() {
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(qRgb(1, 2, 3));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

std::string wav_bytes() {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // 0x80 is silence in unsigned 8-bit sound; 8000 samples at 8000 a second last one second.
  const std::string data(8000, '\x80');
  const std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
  const std::string body = "WAVE" + fmt + "data" + u32(uint32_t(data.size())) + data;
  // The size leaves out "RIFF" and itself: 4 + 24 + 8 + 8000 = 8036, in a file of 8044 bytes.
  return "RIFF" + u32(uint32_t(body.size())) + body;
}

// A file that can't be opened gives an empty string.
std::string read_host(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

event::Finished run_alone(const store::Store& store, JobSpec spec, std::string* id_out) {
  auto events = std::make_shared<Recorder>();
  auto engine = JobEngine::create(store, Recorder::sink_of(events));
  std::string id = enqueue_job(engine, std::move(spec));
  if (id_out) *id_out = id;
  EXPECT_TRUE(events->wait_finished(id));
  // Finished doesn't yet mean that the queue is idle, so this waits for the keys as well before
  // the local engine goes.
  EXPECT_TRUE(eventually([&] {
    std::scoped_lock held(engine.state->queues_lock);
    return engine.state->busy_keys.empty();
  }));
  return events->finished(id).value_or(event::Finished{});
}

JobRun::JobRun() { i18n::set_language("en"); }

// The body runs before the members are destroyed, so the engine and database still exist during
// the wait.
JobRun::~JobRun() {
  EXPECT_TRUE(eventually([&] {
    std::scoped_lock lock(engine.state->queues_lock);
    return engine.state->busy_keys.empty();
  }));
}

event::Finished JobRun::run(JobSpec spec, std::string* id_out) {
  std::string id = enqueue_job(engine, std::move(spec));
  if (id_out) *id_out = id;
  EXPECT_TRUE(events->wait_finished(id));
  return events->finished(id).value_or(event::Finished{});
}

std::optional<Conflict> JobRun::conflict(const std::string& id, size_t n) const {
  std::optional<Conflict> found;
  // A finished job asks nothing more: no need to wait out the patience then.
  events->wait([&](const std::vector<Recorder::Entry>& es) {
    // Starts again on each call, as the predicate gets the whole list. With n = 1 the job's first
    // conflict is passed over and its second taken.
    size_t seen = 0;
    for (const auto& e : es) {
      if (const auto* c = std::get_if<event::Conflict>(&e.event); c && c->id == id && seen++ == n) {
        found = c->conflict;
        return true;
      }
      if (const auto* f = std::get_if<event::Finished>(&e.event); f && f->id == id) return true;
    }
    return false;
  });
  return found;
}

// Finished doesn't end this wait: a job that never asks uses up the full time and gives false.
bool JobRun::wait_elevation(const std::string& id) const {
  return events->wait([&](const std::vector<Recorder::Entry>& es) {
    for (const auto& e : es)
      if (const auto* c = std::get_if<event::NeedsElevation>(&e.event); c && c->id == id) return true;
    return false;
  });
}

std::optional<event::ItemFailed> JobRun::failure(const std::string& id, size_t n) const {
  std::optional<event::ItemFailed> found;
  events->wait([&](const std::vector<Recorder::Entry>& es) {
    size_t seen = 0;
    for (const auto& e : es) {
      if (const auto* c = std::get_if<event::ItemFailed>(&e.event); c && c->id == id && seen++ == n) {
        found = *c;
        return true;
      }
      if (const auto* f = std::get_if<event::Finished>(&e.event); f && f->id == id) return true;
    }
    return false;
  });
  return found;
}

event::Finished JobRun::run_answering(JobSpec spec, FailureChoice answer, std::string* id_out,
                                      std::vector<std::string>* asked) {
  std::string id = enqueue_job(engine, std::move(spec));
  if (id_out) *id_out = id;
  // Raising n skips questions already answered. After two failures, n = 2 meets Finished instead,
  // and the loop ends.
  for (size_t n = 0;; ++n) {
    auto q = failure(id, n);
    if (!q) break;
    if (asked) asked->push_back(q->text);
    answer_job(engine, id, reply::Failure{answer});
  }
  EXPECT_TRUE(events->wait_finished(id));
  return events->finished(id).value_or(event::Finished{});
}

// The column is pasted in as SQL. The left join keeps jobs without settings, whose settings read
// "NULL".
std::string JobRun::row(const std::string& id, const std::string& column) const {
  return scalar(db.store, "SELECT " + column + " FROM jobs LEFT JOIN job_settings ON job_id = id WHERE id = '" + id + "'");
}

std::vector<std::string> JobRun::log(const std::string& id) const {
  // One value comes back, so the rows are joined by newlines. Without ifnull, a null dest would
  // make its whole line null, and group_concat would drop it.
  std::string all = scalar(db.store,
                           "SELECT group_concat(action || '|' || path || '|' || ifnull(dest, '') || '|' || result || '|' "
                           "|| ifnull(detail, ''), char(10)) FROM (SELECT * FROM file_log WHERE job_id = '" +
                               id + "' ORDER BY id)");
  std::vector<std::string> out;
  // Joining no rows gives null, so "NULL" means an empty log.
  if (all == "NULL") return out;
  std::stringstream s(all);
  for (std::string line; std::getline(s, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

std::string JobRun::undo_action(const std::string& id) const {
  return scalar(db.store, "SELECT action FROM undo_entries WHERE job_id = '" + id + "'");
}

std::string JobRun::undo_items(const std::string& id) const {
  return scalar(db.store, "SELECT items FROM undo_entries WHERE job_id = '" + id + "'");
}

// The undo is a job itself, and the event returned is its own.
event::Finished JobRun::undo_last() { return run(spec::UndoLast{}); }

}  // namespace orv::jobs::test
