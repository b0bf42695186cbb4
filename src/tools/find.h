// The Find tool's search: the rule of a simple search, the worker that runs
// one search (outside indexes first, then its own walk) and streams what it
// finds in batches, and the status line made from a batch.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"
#include "core/rule_compile.h"
#include "core/rules.h"

namespace orv::tools {

// The simple criteria of the find panel.
struct FindFields {
  std::string name;
  uint64_t name_mode = 0;  // 0 text or wildcards, 1 regular expression, 2 words
  std::string text;
  uint64_t text_mode = 0;  // 0 text, 1 regular expression, 2 words
  bool case_ = false;
  bool accents = false;
  bool whole_words = false;
  uint64_t kind = 0;  // 0 files and folders, 1 files, 2 folders, 3 + n: type group n
  std::vector<std::string> groups;  // the extensions of each type group ("pdf; docx")
  uint64_t date = 0;        // 0 any time, 1 today, 2 last 7 days, 3 last 30 days, 4 last 12 months,
                            // 5 over a year ago, 6 between
  uint64_t date_field = 0;  // 0 modified, 1 created
  std::string date_from, date_to;
  uint64_t size_op = 0;  // 0 any size, 1 bigger than, 2 smaller than, 3 equals, 4 between, 5 not between
  std::string size, size_to;
};

// The rule of a simple search: one clause per criterion that is set, none
// when nothing is. `now` (ms since 1970) places "today".
core::Rule find_rule_from_fields(const FindFields& fields, int64_t now);

// One hand-over of found paths to the window.
struct FindBatch {
  std::vector<std::string> found;  // found since the previous batch
  uint64_t folders_looked = 0;
  uint64_t found_count = 0;  // found so far
  uint64_t unreadable_folders = 0;
  uint64_t direct_folders = 0;  // searched directly although the index was chosen
  bool with_everything = false;
  uint64_t run = 0;
  bool done = false;  // the last batch
  uint64_t window = 0;
};
using FindPost = std::function<void(FindBatch)>;

struct FindRequest {
  std::string look_in;  // root of the skip pattern when looking in the results
  std::vector<std::string> previous_results;
  core::SkipPattern skip;
  std::vector<std::string> exclude_keys;  // path keys of folders left out
  core::CompiledRule rule;
  std::vector<std::string> folders;
  std::string name_text;     // for the outside indexes; empty unless simple
  std::string content_text;  // for the system index
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  uint64_t window = 0;
  uint64_t run = 0;
  bool in_results = false;
  bool use_everything = false;
  bool subfolders = true;
  bool use_index = false;
  bool archives = false;
};

// Runs one search on the calling thread: batches at most every 300 ms and a
// last one (done) whatever the stop flag says.
void find_worker(FindRequest request, const FindPost& post);

// The status line: while running "Looked in 3 folders · 12 found", at the end
// "Found 12 items in 3 folders", "Stopped: found …" or "Nothing found …".
std::string find_status_text(const FindBatch& batch, bool stopped);

// A translated plural form ("{n} files") with its count written with digit
// grouping in place of "{n}".
std::string counted(std::string form, uint64_t n);

}  // namespace orv::tools
