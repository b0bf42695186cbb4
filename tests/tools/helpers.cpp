/*
 * Writes test files, sets their times where asked, and runs shell commands whose standard output
 * comes back split into lines.
 */
#include "helpers.h"
#include "sys/item_settings.h"

#include <gtest/gtest.h>

#include <cstdio>


namespace orv::tools::test {

std::string Tree::write(const std::string& rel, const std::string& contents, std::optional<int64_t> modified_ms) const {
  std::string host = dir.write(rel, contents);
  if (modified_ms) {
    EXPECT_TRUE(sys::set_file_times(dir.win_path(rel), std::nullopt, *modified_ms)) << rel;
  }
  return host;
}

std::vector<std::string> command_lines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return lines;
  std::string current;
  int c;
  while ((c = std::fgetc(p)) != EOF) {
    if (c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
    } else {
      current += static_cast<char>(c);
    }
  }
  // A last line without a newline still counts; empty output gives no lines.
  if (!current.empty()) lines.push_back(std::move(current));
  ::pclose(p);
  return lines;
}

std::string shell_quote(const std::string& text) {
  std::string q = "'";
  // A single quote can't stand inside single quotes, so it closes them, adds an escaped one and
  // opens them again: a'b becomes 'a'\''b'.
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace orv::tools::test
