/*
 * Answers each injected_fault call with a wait, an error, a test's action or nothing. Delay rules,
 * parsed from the environment on first use, are tried first and never fail a call; the installed
 * rules follow, oldest first, under g_faults_mutex. A ScopedFault keeps its rule in g_rules for
 * its own lifetime, and g_count tracks how many are installed.
 */
#include "sys/faults.h"
#include "sys/test_hooks.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <atomic>
#include <cctype>
#include <mutex>
#include <vector>

#include "sys/split.h"

namespace orv::sys {
namespace {

struct Installed {
  int id;
  FaultRule rule;
};

std::atomic<int> g_count{0};
std::mutex g_faults_mutex;
std::vector<Installed> g_rules;
int g_next_id = 1;

bool ieq_char(char a, char b) {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

bool path_matches(std::string_view path, std::string_view prefix) {
  if (prefix.empty()) return true;
  while (prefix.size() > 1 && (prefix.back() == '\\' || prefix.back() == '/')) prefix.remove_suffix(1);
  if (path.size() < prefix.size()) return false;
  if (!std::equal(prefix.begin(), prefix.end(), path.begin(), ieq_char)) return false;
  // The prefix must end at a whole step: "C:\tmp" matches "C:\tmp\a" but not "C:\tmpfile".
  return path.size() == prefix.size() || path[prefix.size()] == '\\' || path[prefix.size()] == '/' ||
         prefix.back() == '\\';
}

std::vector<DelayRule> delays_of_environment() {
  const char* text = std::getenv("ORVANEL_FAULT_DELAY");
  return text ? parse_delay_rules(text) : std::vector<DelayRule>{};
}

std::vector<DelayRule>& delay_rules() {
  static std::vector<DelayRule> rules = delays_of_environment();
  return rules;
}

}  // namespace

std::vector<DelayRule> parse_delay_rules(std::string_view text) {
  std::vector<DelayRule> rules;
  for (std::string_view line : split(text, '\n')) {
    const size_t a = line.find(' ');
    if (a == std::string_view::npos) continue;
    const size_t b = line.find(' ', a + 1);
    DelayRule rule;
    rule.op = std::string(line.substr(0, a));
    // For "list 3000 C:\tmp\slow", a is 4 and b is 9, which gives "3000"; everything after b is
    // the prefix, so it may hold spaces.
    const std::string_view ms = line.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
    if (std::from_chars(ms.data(), ms.data() + ms.size(), rule.ms).ec != std::errc()) continue;
    if (b != std::string_view::npos) rule.path_prefix = std::string(line.substr(b + 1));
    rules.push_back(std::move(rule));
  }
  return rules;
}

void reread_fault_delays_for_testing() { delay_rules() = delays_of_environment(); }

std::optional<Error> injected_fault(std::string_view op, std::string_view windows_path) {
  // Only the first matching delay is waited out, before the lock is taken, so other threads aren't
  // held up.
  for (const DelayRule& d : delay_rules())
    if ((d.op == "*" || d.op == op) && path_matches(windows_path, d.path_prefix)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(d.ms));
      break;
    }
  // With no rule installed, the call ends here without touching the mutex.
  if (g_count.load(std::memory_order_acquire) == 0) return std::nullopt;
  std::function<void()> act;
  {
    std::lock_guard lock(g_faults_mutex);
    for (auto& r : g_rules) {
      if (r.rule.times == 0) continue;
      if (r.rule.op != "*" && r.rule.op != op) continue;
      if (!path_matches(windows_path, r.rule.path_prefix)) continue;
      // With skip 2 and times 1, two matching calls pass this rule, the third fails, and later
      // ones find times at 0. A skipped call still goes on to the rules after it.
      if (r.rule.skip > 0) {
        --r.rule.skip;
        continue;
      }
      if (r.rule.times > 0) --r.rule.times;
      if (!r.rule.act) return Error{r.rule.code, std::string(windows_path)};
      // Copied, because the rule may be removed once the lock is released.
      act = r.rule.act;
      break;
    }
  }
  // Run unlocked: what it does may meet faults of its own.
  if (act) act();
  return std::nullopt;
}

ScopedFault::ScopedFault(FaultRule rule) {
  std::lock_guard lock(g_faults_mutex);
  id_ = g_next_id++;
  g_rules.push_back({id_, std::move(rule)});
  g_count.fetch_add(1, std::memory_order_release);
}

ScopedFault::~ScopedFault() {
  std::lock_guard lock(g_faults_mutex);
  std::erase_if(g_rules, [&](const Installed& i) { return i.id == id_; });
  g_count.fetch_sub(1, std::memory_order_release);
}

}  // namespace orv::sys
