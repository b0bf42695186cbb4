#include "commands.h"

#include <cstdio>

namespace orv::test {

std::string command_output(const std::string& command_line) {
  std::string out;
  FILE* p = ::popen(command_line.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string command_first_word(const std::string& command_line) {
  std::string out = command_output(command_line);
  return out.substr(0, out.find_first_of(" \n"));
}

}  // namespace orv::test
