// Rules compiled for matching: every clause's typed value read by the grammar
// of its op, folded for comparison and turned into a ready test. The first
// value that can't be read gives the user's message.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/filter_regex.h"
#include "core/format.h"
#include "core/rules.h"
#include "sys/expected.h"

namespace orv::core {

struct WordSets {
  std::vector<std::string> any_of;    // at least one must be contained (when not empty)
  std::vector<std::string> required;  // each must be contained
  std::vector<std::string> excluded;  // none may be contained
  bool case_ = false;
  bool accents = false;
  bool whole_words = false;
  bool operator==(const WordSets&) const = default;
};

struct MatchesTest { std::string pattern; bool accents = false; bool operator==(const MatchesTest&) const = default; };
struct ContainsTest {
  std::string needle;  // folded
  bool case_ = false, accents = false, whole_words = false;
  bool operator==(const ContainsTest&) const = default;
};
struct IsTest {
  std::string text;  // folded
  bool case_ = false, accents = false, whole_words = false;
  bool operator==(const IsTest&) const = default;
};
struct RegexTest { UserRegex regex; bool accents = false; bool operator==(const RegexTest&) const = default; };
struct WordsTest { WordSets words; bool operator==(const WordsTest&) const = default; };
struct MoreTest { double number = 0; bool operator==(const MoreTest&) const = default; };
struct LessTest { double number = 0; bool operator==(const LessTest&) const = default; };
struct FilledTest { bool operator==(const FilledTest&) const = default; };
struct BlankTest { bool operator==(const BlankTest&) const = default; };
struct ExtensionInTest { std::vector<std::string> extensions; bool operator==(const ExtensionInTest&) const = default; };
struct BiggerTest { uint64_t bytes = 0; bool operator==(const BiggerTest&) const = default; };
struct SmallerTest { uint64_t bytes = 0; bool operator==(const SmallerTest&) const = default; };
struct NotBeforeTest { int64_t time = 0; bool operator==(const NotBeforeTest&) const = default; };
struct BeforeTest { int64_t time = 0; bool operator==(const BeforeTest&) const = default; };
struct IsFileTest { bool operator==(const IsFileTest&) const = default; };
struct IsFolderTest { bool operator==(const IsFolderTest&) const = default; };
struct HasAllTest { uint32_t mask = 0; bool operator==(const HasAllTest&) const = default; };
struct HasNoneTest { uint32_t mask = 0; bool operator==(const HasNoneTest&) const = default; };
struct SizeRangeTest { uint64_t low = 0, high = 0; bool operator==(const SizeRangeTest&) const = default; };  // both inclusive
struct TimeRangeTest { int64_t low = 0, high = 0; bool operator==(const TimeRangeTest&) const = default; };  // high exclusive

using ClauseTest =
    std::variant<MatchesTest, ContainsTest, IsTest, RegexTest, WordsTest, MoreTest, LessTest, FilledTest,
                 BlankTest, ExtensionInTest, BiggerTest, SmallerTest, NotBeforeTest, BeforeTest, IsFileTest,
                 IsFolderTest, HasAllTest, HasNoneTest, SizeRangeTest, TimeRangeTest>;

struct CompiledClause {
  ClauseTest test;
  ClauseField field;
  uint8_t property = 0;  // the property index of a Property clause
  bool not_ = false;
};

struct CompiledRule {
  std::vector<CompiledClause> clauses;
  bool any = false;
};

struct RuleCompileError {
  size_t position = 0;  // of the first clause that failed, from 0
  std::string message;
};

// Local calendar time -> ms since 1970 in the current time zone; none when it can't be converted.
using LocalTimeFn = std::function<std::optional<int64_t>(const LocalDateTime&)>;

sys::Expected<CompiledRule, RuleCompileError> compile_rule(const Rule& rule, int64_t now,
                                                           const LocalTimeFn& local_time);
// Each clause compiled by itself: its message, or none.
std::vector<std::optional<std::string>> clause_errors(const std::vector<Clause>& clauses, int64_t now,
                                                      const LocalTimeFn& local_time);
sys::Expected<ClauseTest, std::string> compile_clause(const Clause& clause, int64_t now,
                                                      const LocalTimeFn& local_time);

// Value readers.
sys::Expected<int64_t, std::string> parse_days_ago(std::string_view text, int64_t now);
sys::Expected<int64_t, std::string> parse_clause_date(std::string_view text, const LocalTimeFn& local_time);
sys::Expected<std::pair<std::string, std::string>, std::string> parse_range_ends(std::string_view text);
sys::Expected<double, std::string> parse_clause_number(std::string_view text);
sys::Expected<uint32_t, std::string> parse_attribute_letters(std::string_view text);

// Accents removed when `accents`, then lower-cased unless `case_counts`.
std::string fold_text(std::string_view text, bool case_counts, bool accents);

}  // namespace orv::core
