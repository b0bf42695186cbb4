// Selecting with a "Text inside contains" rule as the filter editor's
// worker does it: the folder's items listed once, then each file's text
// read and tested. Usage: orv_bench_filter_text <host folder> <text>
// Prints the host path of each passing item, one a line, then the seconds
// from the listing to the last test ("seconds N"); the program's own start
// (its libraries loaded) is no part of it.
#include <chrono>
#include <cstdio>
#include <string>

#include "app/filters/filter_editor.h"
#include "core/path.h"
#include "sys/fs_list.h"
#include "sys/paths.h"
#include "sys/systime.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <host folder> <text>\n", argv[0]);
    return 2;
  }
  auto root = sys::to_windows(argv[1]);
  if (!root) return 2;
  const auto start = std::chrono::steady_clock::now();
  core::Rule rule{false, {core::new_clause(core::ClauseField::Text, core::ClauseOp::Contains, argv[2])}};
  auto compiled = core::compile_rule(rule, 0, sys::utc_from_local);
  if (!compiled) return 1;
  std::vector<app::RuleEntry> entries;
  auto handle = sys::find_first_file_ex(core::join_path(*root, "*"));
  if (!handle) return 1;
  auto listed = sys::find_next_files(*handle);
  if (!listed) return 1;
  for (const auto& d : *listed) {
    app::RuleEntry e;
    e.name = d.name;
    e.folder = *root;
    e.path = core::join_path(*root, d.name);
    e.size = d.size;
    e.attributes = d.attributes;
    e.is_folder = d.attributes & 0x10;
    e.on_disk = true;
    entries.push_back(std::move(e));
  }
  auto mask = app::match_rule_entries(*compiled, entries, true, nullptr);
  if (!mask) return 1;
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i)
    if ((*mask)[i]) out.append(sys::to_host(entries[i].path).value_or(entries[i].path)).push_back('\n');
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::printf("seconds %.6f\n", seconds);
  return 0;
}
