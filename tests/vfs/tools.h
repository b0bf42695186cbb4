// Makes test archives with other programs (bsdtar, 7zz, python's zipfile)
// and runs small shell steps for the tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orv::test {

// Runs a shell command in `dir`; true when it exits with 0.
inline bool sh(const std::string& dir, const std::string& cmd) {
  std::string full = "cd '" + dir + "' && " + cmd + " >/dev/null 2>&1";
  return std::system(full.c_str()) == 0;
}

// Runs python3 with the program given on its standard input.
inline bool python(const std::string& dir, const std::string& program) {
  std::string full = "cd '" + dir + "' && python3 - >/dev/null 2>&1 <<'PYEOF'\n" + program + "\nPYEOF";
  return std::system(full.c_str()) == 0;
}

}  // namespace orv::test
