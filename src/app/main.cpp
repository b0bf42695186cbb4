// Orvanel's entry point. Until the windows exist, the program runs a short
// self-check of its core and prints what it is.
#include <cstdio>
#include <cstring>

#include "sys/paths.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("Orvanel 0.1.0\n");
      return 0;
    }
  }
  std::printf("Orvanel 0.1.0 (no windows yet: core self-check)\n");
  for (const auto& d : orv::sys::drives())
    std::printf("  drive %c: = %s\n", d.letter, d.host_root.c_str());
  return 0;
}
