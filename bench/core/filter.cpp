// The filter box over a list of names: the names are read into memory (one
// a line), the typed text is compiled as the filter box compiles it, and
// every name is tested, `passes` times over. Prints the number of names that
// pass and "seconds <s>": the time of the tests (reading the file is not
// timed: the filter box filters a list already in memory).
//   orv_bench_filter <names file> plain|regex <text> [passes]
// "plain" takes the text as typed with every option off (a word is a part
// of the name, '*' and '?' make a wildcard); "regex" with the regular
// expression option on.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/filter.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s <names file> plain|regex <text> [passes]\n", argv[0]);
    return 2;
  }
  // The whole file in one read, then one view a line.
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  std::string text;
  if (std::fseek(in, 0, SEEK_END) == 0) {
    const long size = std::ftell(in);
    std::rewind(in);
    if (size > 0) text.resize(size_t(size));
  }
  text.resize(std::fread(text.data(), 1, text.size(), in));
  std::fclose(in);
  std::vector<std::string_view> names;
  names.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    names.emplace_back(text.data() + pos, end - pos);
    pos = end + 1;
  }
  orv::core::FilterOptions options;
  options.regex = std::string_view(argv[2]) == "regex";
  auto filter = orv::core::compile_name_filter(argv[3], options);
  if (!filter || !*filter) {
    std::fprintf(stderr, "%s\n", filter ? "nothing to filter by" : filter.error().c_str());
    return 1;
  }
  const int passes = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
  size_t passed = 0;
  auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < passes; ++p) {
    passed = 0;
    for (std::string_view n : names) passed += orv::core::name_filter_matches(**filter, n);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu\nseconds %.6f\n", passed, seconds);
  return 0;
}
