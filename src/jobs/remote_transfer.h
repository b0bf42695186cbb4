// Moving one file's bytes between two places of which at least one isn't on
// this PC (read where it is and written into the other place; between two
// such places through a temporary file on this PC), and running many such
// transfers at once on worker threads of their own.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/control.h"
#include "core/location.h"

namespace orv::sys {
class OpenFolder;
}

namespace orv::jobs {

struct TransferItem {
  core::Location from;
  core::Location to;
  uint64_t offset = 0;  // above 0: continue a partial copy from there
  // A download may take the place of a local file that is there: set only
  // when the user chose to replace it. Without it a file that appeared
  // meanwhile fails the download and stays as it was.
  bool replace = false;
  // The whole file's size as the job found it (listing or STAT): a download
  // that brings anything else fails and leaves no file under the target name.
  std::optional<uint64_t> size;
  // An upload's hidden name beside its target, which it is written under
  // until whole (named in the job's record first); empty: one is chosen.
  std::string temp_name;
  // A download into a folder of this PC held open: the folder and the file's
  // name in it, which the file is written by (never through a link put in the
  // folder's place); none: by its path.
  std::shared_ptr<const sys::OpenFolder> held_folder;
  std::string held_name;
};

enum class TransferFailure : uint8_t {
  Refused,  // the server wanted a sign-in or couldn't be reached before any byte moved: worth one more try
  Other,
};

struct TransferResult {
  bool ok = true;
  TransferFailure kind = TransferFailure::Other;
  std::string text;  // the failure's text
  // What a file that went couldn't keep of its source: its modification
  // time, its permission bits; and whether the old file it replaced went
  // before the new one took its name (a server that can't replace in one step).
  bool time_lost = false;
  bool mode_lost = false;
  bool old_removed_first = false;

  static TransferResult done() { return {}; }
  static TransferResult failed(TransferFailure k, std::string t) { return {false, k, std::move(t)}; }
};

// Transfers one file, counting its bytes in `control` (taken back again when
// it fails), holding while the job is paused and ending at the next piece
// when it is stopped. The file keeps its source's modification time and
// permission bits where both ends have them. Every write into a place that
// isn't this PC (an upload, the second half of a copy between servers)
// goes through the place's write_from, where a new or replacing file takes
// its name only once it is whole.
TransferResult transfer_file(JobControl& control, const TransferItem& item);

using TransferFn = std::function<TransferResult(const TransferItem&)>;
using TransferResultFn = std::function<void(size_t position, const TransferResult&)>;

// Runs the items on up to `limit` worker threads (at least one, no more than
// items). Results reach `on_result` on the calling thread as they end;
// `on_tick` runs there after every 250 ms without one. Workers take no new
// item once `stopped` says so. Answers the positions no worker took.
std::vector<size_t> run_transfers(const std::vector<TransferItem>& items, uint32_t limit,
                                  const std::function<bool()>& stopped, const TransferFn& transfer,
                                  const TransferResultFn& on_result, const std::function<void()>& on_tick);

}  // namespace orv::jobs
