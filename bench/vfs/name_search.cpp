// A name search through a folder tree as the Find tool's own walk makes it
// (no index): depth first in listing order, each folder listed through the
// platform layer, every item tested against the rule "Name matches
// <pattern>", folders entered unless they are links or junctions.
// Usage: orv_bench_name_search <host folder> <pattern>
// Prints the host path of each item found, one a line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/rule_compile.h"
#include "core/rule_match.h"
#include "core/rules.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/paths.h"
#include "vfs/listing.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <host folder> <pattern>\n", argv[0]);
    return 2;
  }
  auto root = sys::to_windows(argv[1]);
  if (!root) return 2;
  core::Rule rule{.any = false, .clauses = {core::new_clause(core::ClauseField::Name, core::ClauseOp::Matches, argv[2])}};
  auto compiled = core::compile_rule(rule, 0, [](const core::LocalDateTime&) { return std::optional<int64_t>(0); });
  if (!compiled) return 1;
  std::vector<std::string> pending{*root};
  std::string out;
  size_t found = 0;
  while (!pending.empty()) {
    std::string folder = std::move(pending.back());
    pending.pop_back();
    auto h = sys::find_first_file_ex(vfs::long_path(folder + "\\*"));
    if (!h) continue;
    auto items = sys::find_next_files(*h);
    if (!items) continue;
    size_t first_sub = pending.size();
    for (const auto& f : *items) {
      std::string path = folder + "\\" + f.name;
      const bool reparse = f.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT;
      const bool is_folder = (f.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !reparse;
      core::RuleItem item{f.name, folder, f.size, f.modified_ms > 0 ? f.modified_ms : 0,
                          f.created_ms > 0 ? f.created_ms : 0, f.attributes, is_folder};
      if (core::rule_matches(*compiled, item, {})) {
        ++found;
        out.append(sys::to_host(path).value_or(path)).push_back('\n');
      }
      if (is_folder) pending.push_back(std::move(path));
    }
    // The first subfolder in listing order is walked next.
    std::reverse(pending.begin() + static_cast<long>(first_sub), pending.end());
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
