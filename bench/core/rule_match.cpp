// Rule matching over 1,000,000 generated in-memory items: a rule of five
// clauses (extension, size, date, attributes, name), all of which must hold.
//   orv_bench_rule_match [items] [repeats]
// Prints the items matched and the items tested per second (best of the
// repeats), and "seconds <s>": the time of all repeats of the first rule.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/rule_match.h"

using namespace orv::core;

namespace {

// Times here are in milliseconds. A fixed "now" in place of the clock keeps the items' ages, and
// so the matches, the same from run to run.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kDay = 86'400'000;

// Reads the local fields as UTC with no zone offset, so the machine's time zone can't shift a date
// clause; 01:30 adds 5,400,000 ms to the day's start.
std::optional<int64_t> utc(const LocalDateTime& t) {
  return days_from_civil(t.year, t.month, t.day) * kDay + t.hour * 3'600'000LL + t.minute * 60'000LL;
}

struct Stored {
  std::string name;
  std::string folder;
  uint64_t size;
  int64_t modified;
  uint32_t attributes;
  bool is_folder;
};

// Returns the fastest pass, while `total`, if given, gets the sum of all. `matched` is overwritten
// by each pass, not added up; with zero repeats it stays untouched and 1e300 comes back.
double run(const CompiledRule& rule, const std::vector<Stored>& items, size_t repeats, size_t& matched,
           double* total = nullptr) {
  double best = 1e300;
  if (total) *total = 0;
  for (size_t r = 0; r < repeats; ++r) {
    auto start = std::chrono::steady_clock::now();
    size_t n = 0;
    for (const auto& s : items) {
      // Built inside the timed loop, so its cost counts in the result. The one stored time fills
      // both time fields.
      RuleItem item{s.name, s.folder, s.size, s.modified, s.modified, s.attributes, s.is_folder};
      n += rule_matches(rule, item, {});
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, secs);
    if (total) *total += secs;
    matched = n;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t count = argc > 1 ? std::stoul(argv[1]) : 1'000'000;
  const size_t repeats = argc > 2 ? std::stoul(argv[2]) : 5;
  // The constant seed makes the same build generate the same items for a given count.
  std::mt19937_64 rng(3);
  const char* exts[] = {"txt", "log", "md", "pdf", "jpg", "TXT", "docx", "tar.gz", "Md", ""};
  const char* words[] = {"report", "Report", "notes", "draft", "photo", "rapport", "invoice", "réport"};
  std::vector<Stored> items;
  items.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    Stored s;
    std::string ext = exts[rng() % 10];
    // An empty extension adds no dot either, giving a name such as "notes_512".
    s.name = std::string(words[rng() % 8]) + "_" + std::to_string(rng() % 100000) + (ext.empty() ? "" : "." + ext);
    s.folder = "C:\\Users\\me\\Documents\\Project " + std::to_string(i % 500);
    s.size = rng() % (64ULL << 20);
    // Ages spread evenly over 730 days, so the 365-day clause splits the items about in half.
    s.modified = kNow - static_cast<int64_t>(rng() % (730 * kDay));
    // 0x20 is on every item, 0x2 on one in ten and 0x4 on one in fifty: about 88% (0.9 × 0.98)
    // carry neither of the last two.
    s.attributes = (rng() % 10 == 0 ? 0x2 : 0) | (rng() % 50 == 0 ? 0x4 : 0) | 0x20;
    s.is_folder = rng() % 20 == 0;
    items.push_back(std::move(s));
  }
  Rule rule{.any = false,
            .clauses = {new_clause(ClauseField::Extension, ClauseOp::Is, "txt; log; md"),
                        new_clause(ClauseField::Size, ClauseOp::Between, "1 KB - 32 MB"),
                        new_clause(ClauseField::Modified, ClauseOp::WithinDays, "365"),
                        new_clause(ClauseField::Attributes, ClauseOp::Lacks, "H S"),
                        new_clause(ClauseField::Name, ClauseOp::Matches, "*report*")}};
  // Takes the same kNow the items were dated from, so "365" counts back from that instant.
  auto compiled = compile_rule(rule, kNow, utc);
  if (!compiled) {
    std::fprintf(stderr, "rule: %s\n", compiled.error().message.c_str());
    return 1;
  }
  size_t matched = 0;
  double all = 0;
  double secs = run(*compiled, items, repeats, matched, &all);
  std::printf("%s\n%zu items, %zu matched, best of %zu: %.1f ms, %.2f million items/s\n",
              describe_rule(rule).c_str(), count, matched, repeats, secs * 1000, count / secs / 1e6);
  std::printf("seconds %.6f\n", all);

  // The same rule with the clauses in the other order and any one enough.
  std::reverse(rule.clauses.begin(), rule.clauses.end());
  rule.any = true;
  compiled = compile_rule(rule, kNow, utc);
  // No total is passed, so the "seconds" line covers the first rule alone.
  secs = run(*compiled, items, repeats, matched);
  std::printf("any of the five: %zu matched, %.1f ms, %.2f million items/s\n", matched, secs * 1000,
              count / secs / 1e6);
  return 0;
}
