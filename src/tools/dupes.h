// The Duplicates tool without its UI: the checks before a search, the worker
// that gathers the candidate files and groups them, and the texts the panel
// and the results show.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dupes.h"
#include "core/filter.h"
#include "sys/expected.h"
#include "tools/places.h"

namespace orv::tools {

struct DupesStart {
  std::vector<std::string> folders;
  core::SkipPattern skip;
};

// "Type a folder to look in, or press This folder.", "{0} isn't a folder
// that can be searched." (a place that is no plain folder, can't be read,
// isn't a folder or is a folder link), or the skip pattern's message.
sys::Expected<DupesStart, std::string> check_dupes_start(std::string_view folders, std::string_view skip,
                                                         const Normalize& normalize);

struct DupesRequest {
  std::vector<std::string> folders;
  core::SkipPattern skip;
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  uint64_t window = 0;
  uint64_t run = 0;
  bool subfolders = true;
  core::DupeMatch match = core::DupeMatch::Contents;
};
struct DupesProgress {
  uint64_t run = 0;
  uint64_t count = 0;
  uint64_t window = 0;
  bool comparing = false;  // files being compared, else files looked at
};
struct DupesResult {
  std::vector<core::DupeFile> files;
  core::DupeSets sets;
  uint64_t run = 0;
  bool stopped = false;
  uint64_t window = 0;
  // Files that changed while they were compared, by path: left out of every set.
  std::vector<std::string> changed;
};

// Runs one search on the calling thread. Links are never candidates, and a
// file reached twice (the same folder given twice, or two names of one file)
// takes part once. Progress at most every 300 ms while walking, once before
// comparing.
DupesResult duplicates_worker(const DupesRequest& request, const std::function<void(DupesProgress)>& progress);

// "Looked at {0}…" / "Comparing {0}…".
std::string dupes_progress_text(const DupesProgress& progress);
// "No duplicates among {0}", "{0} among {1} · {2} could go[, freeing {3}]",
// followed by the files left out because they changed while they were read
// (" · 1 file left out (path: The file changed while it was being read.)").
std::string dupes_summary(const std::vector<core::DupeFile>& files, const core::DupeSets& sets,
                          core::DupeMatch match, const std::vector<std::string>& changed = {});
// "Set {0} · {1} copies of {2}" (the first file's size in KB), by name:
// "Set {0} · {1} files named {2}". `number` counts from 1.
std::string dupes_heading(size_t number, const std::vector<core::DupeFile>& files, const std::vector<size_t>& set,
                          core::DupeMatch match);
// "Selected {0}; one of each set isn't".
std::string dupes_selected_text(uint64_t copies);

}  // namespace orv::tools
