// A name search through a folder tree as the Find tool runs it without an
// index: the simple criteria with a name typed, the worker walking the tree
// and handing over batches.
// Usage: orv_bench_name_search <host folder> <name as typed>
// Prints the host path of each item found, one a line.
#include <chrono>
#include <cstdio>
#include <string>

#include "sys/paths.h"
#include "tools/find.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <host folder> <name>\n", argv[0]);
    return 2;
  }
  auto root = sys::to_windows(argv[1]);
  if (!root) return 2;
  int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch()).count();
  tools::FindFields fields;
  fields.name = argv[2];
  auto rule = core::compile_rule(tools::find_rule_from_fields(fields, now), now,
                                 [](const core::LocalDateTime&) { return std::optional<int64_t>(0); });
  if (!rule) return 1;
  tools::FindRequest request;
  request.rule = std::move(*rule);
  request.folders = {*root};
  request.name_text = argv[2];
  std::string out;
  bool done = false;
  tools::find_worker(std::move(request), [&](tools::FindBatch batch) {
    for (const auto& p : batch.found) out.append(sys::to_host(p).value_or(p)).push_back('\n');
    done = done || batch.done;
  });
  if (!done) return 1;
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
