// Natural-order sort of many file names, as the file list sorts them.
//
//   orv_bench_natural_sort gen <count> <file>   writes <count> generated names, one a line
//   orv_bench_natural_sort sort <in> <out>      reads the names, sorts them with natural_cmp
//                                              (stable sort) and writes them out
//
// bench/natural_sort.sh times "sort" against `sort -V` over the same file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/group.h"

namespace {

constexpr std::string_view kWords[] = {
    "report", "Photo", "IMG", "invoice", "Résumé", "naïve", "Übersicht", "straße", "ÉTÉ",
    "café",   "draft", "Backup", "scan", "Ångström", "data", "Song", "track", "ŒUVRE",
    "año",    "file",  "Notes", "ﬁnal", "Σύνοψη", "дом",  "v",    "x",
};
constexpr std::string_view kSeps[] = {" ", "_", "-", ".", "", " - ", "(", ")"};
constexpr std::string_view kExts[] = {".txt", ".JPG", ".png", ".tar.gz", ".PDF", ".mp3", "", ".docx"};

std::string random_case(std::string_view w, std::mt19937_64& rng) {
  std::string s(w);
  switch (rng() % 3) {
    case 0:
      for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      break;
    case 1:
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      break;
    default:
      break;
  }
  return s;
}

std::string number(std::mt19937_64& rng) {
  std::string s;
  if (rng() % 5 == 0) s.append(rng() % 3 + 1, '0');  // leading zeros
  unsigned digits = 1 + static_cast<unsigned>(rng() % 6);
  if (rng() % 50 == 0) digits = 20 + static_cast<unsigned>(rng() % 10);  // now and then a long run
  for (unsigned i = 0; i < digits; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

std::string make_name(std::mt19937_64& rng) {
  std::string s;
  unsigned parts = 1 + static_cast<unsigned>(rng() % 4);
  for (unsigned i = 0; i < parts; ++i) {
    if (i > 0) s.append(kSeps[rng() % std::size(kSeps)]);
    if (rng() % 2 == 0)
      s.append(random_case(kWords[rng() % std::size(kWords)], rng));
    else
      s.append(number(rng));
  }
  s.append(kExts[rng() % std::size(kExts)]);
  return s;
}

int generate(long count, const char* path) {
  std::mt19937_64 rng(20260311);
  std::ofstream out(path, std::ios::binary);
  for (long i = 0; i < count; ++i) out << make_name(rng) << '\n';
  return out ? 0 : 1;
}

int sort_file(const char* in_path, const char* out_path) {
  // Like the listing, keep the names together and sort views of them.
  std::ifstream in(in_path, std::ios::binary | std::ios::ate);
  std::string text(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return 1;
  std::vector<std::string_view> order;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    order.emplace_back(text.data() + pos, end - pos);
    pos = end + 1;
  }
  std::stable_sort(order.begin(), order.end(), [](std::string_view a, std::string_view b) {
    return orv::core::natural_cmp(a, b) < 0;
  });
  std::string out;
  out.reserve(text.size());
  for (std::string_view n : order) out.append(n).push_back('\n');
  std::FILE* f = std::fopen(out_path, "wb");
  if (f == nullptr) return 1;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "gen" && argc == 4) return generate(std::atol(argv[2]), argv[3]);
  if (mode == "sort" && argc == 4) return sort_file(argv[2], argv[3]);
  std::cerr << "usage: " << argv[0] << " gen <count> <file> | sort <in> <out>\n";
  return 2;
}
