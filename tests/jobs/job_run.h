// Running real jobs through a real engine over a store file and real
// folders, and reading back what they left: rows, file log, undo records and
// the content hashes of folder trees.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "helpers.h"
#include "jobs/engine.h"
#include "support/temp_dir.h"

namespace orv::jobs::test {

// relative path -> "dir", "link:<target>" or the SHA-256 of the file's content.
using TreeHashes = std::map<std::string, std::string>;
TreeHashes tree_hashes(const std::string& host_root);

struct JobRun {
  StoreFile db;
  orv::test::TempDir dir;
  std::shared_ptr<Recorder> events = std::make_shared<Recorder>();
  JobEngine engine = JobEngine::create(db.store, Recorder::sink_of(events));

  JobRun();
  ~JobRun();

  std::string win(const std::string& rel) const { return dir.win_path(rel); }
  std::string host(const std::string& rel) const { return dir.host_path(rel); }

  // Enqueues the job and waits for its Finished event.
  event::Finished run(JobSpec spec, std::string* id_out = nullptr);
  // Starts a job and hands back its id (the caller answers its questions).
  std::string start(JobSpec spec) { return enqueue_job(engine, std::move(spec)); }
  // The conflict question number `n` (from 0) of the job, waited for (none
  // once the job finished without asking it).
  std::optional<Conflict> conflict(const std::string& id, size_t n = 0) const;
  bool wait_elevation(const std::string& id) const;
  // The question number `n` (from 0) about an item that failed, waited for
  // (none once the job finished without asking it).
  std::optional<event::ItemFailed> failure(const std::string& id, size_t n = 0) const;
  // Enqueues the job, answers every question about a failed item with
  // `answer` (each one's text goes to `asked`), and waits for its Finished event.
  event::Finished run_answering(JobSpec spec, FailureChoice answer, std::string* id_out = nullptr,
                                std::vector<std::string>* asked = nullptr);

  std::string row(const std::string& id, const std::string& column) const;
  // "action|path|dest|result|detail" per file-log row of the job, in order.
  std::vector<std::string> log(const std::string& id) const;
  // The job's undo record: its action and items text ("" when none).
  std::string undo_action(const std::string& id) const;
  std::string undo_items(const std::string& id) const;
  // Undoes the newest record; its Finished event.
  event::Finished undo_last();
};

// A job run with a Recycle Bin of its own (under its folder, in "xdg").
struct TrashRun : JobRun {
  ScopedEnv data{"XDG_DATA_HOME", dir.host_path("xdg")};
};

// Runs the job on an engine of its own over the store and waits until the
// engine has nothing more to do; the job's Finished event.
event::Finished run_alone(const store::Store& store, JobSpec spec, std::string* id_out = nullptr);

std::string read_host(const std::string& host_path);

// A 2 × 2 24-bit BMP.
std::string bmp_bytes();
// A small JPEG (30 × 20, one colour) without metadata.
std::string jpeg_bytes();
// A second of 8 kHz mono silence as a WAV file, without tags.
std::string wav_bytes();

}  // namespace orv::jobs::test
