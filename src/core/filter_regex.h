// Regular expressions typed by the user, on a linear-time engine.
//
// Patterns are written in the program's own dialect: \d, \w and \s (and their
// negations, in sets too) and the word boundaries \b and \B are Unicode-aware,
// named groups may be written (?<name>...) or (?P<name>...). They are
// translated to the engine's syntax when built, so no pattern can make a match
// take more than linear time. The linear engine knows word boundaries only
// for ASCII: a pattern with \b or \B is checked by it and matched by a
// backtracking engine under a step limit, so it can't hang either.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"

namespace re2 {
class RE2;
}

namespace orv::core {

struct BoundaryRegex;

// A built expression; copies share it and it may be used from any thread.
class UserRegex {
 public:
  UserRegex() = default;
  explicit UserRegex(std::shared_ptr<const re2::RE2> re, std::shared_ptr<const BoundaryRegex> boundaries = nullptr)
      : re_(std::move(re)), bounded_(std::move(boundaries)) {}

  // The linear engine's form: its groups and their names.
  const re2::RE2& engine() const { return *re_; }
  // The form that matches a pattern with word boundaries; null for others.
  const BoundaryRegex* boundaries() const { return bounded_.get(); }
  bool valid() const { return re_ != nullptr; }
  // The expression is found anywhere in the text.
  bool search(std::string_view text) const;
  // Number of capture groups (group 0, the whole match, not counted).
  int group_count() const;
  bool operator==(const UserRegex& other) const { return re_ == other.re_; }

 private:
  std::shared_ptr<const re2::RE2> re_;
  std::shared_ptr<const BoundaryRegex> bounded_;
};

struct RegexBuildError {
  bool too_large = false;  // the compiled program is over the size limit
  std::string reason;      // the engine's one-line reason, "error: " prefixes removed
};

// The compiled-program size limit of every user expression.
inline constexpr int64_t kUserRegexMaxMem = 10 * 1024 * 1024;

// Builds a user's pattern; `ignore_case` folds case with the Unicode simple folding.
sys::Expected<UserRegex, RegexBuildError> build_user_regex(std::string_view pattern,
                                                           bool ignore_case);

// The groups of one match: [0] is the whole match; none for a group that
// did not take part.
using RegexGroups = std::vector<std::optional<std::string_view>>;

// The first match at or after `from` (a byte offset into `text`), or none.
std::optional<RegexGroups> regex_find(const UserRegex& re, std::string_view text, size_t from = 0);

// Appends the replacement template expanded against one match: "$N" and
// "${N}" insert group N, "$name" and "${name}" a named group, "$$" one '$'.
// A name after '$' is the longest run of ASCII letters, digits and '_'. A
// group that does not exist or did not take part inserts nothing; a '$' that
// starts no reference is copied.
void append_replacement(std::string& out, std::string_view tmpl, const UserRegex& re,
                        const RegexGroups& groups);

// Every non-overlapping match, left to right, replaced by the expanded
// template; an empty match right where the previous match ended is skipped.
std::string regex_replace_all(const UserRegex& re, std::string_view text, std::string_view tmpl);

}  // namespace orv::core
