#include "core/filter_regex.h"

#include <re2/re2.h>
#include <unicode/uregex.h>
#include <unicode/utext.h>

#include <utility>

#include "sys/expected.h"

namespace orv::core {
namespace {

// Unicode classes of the program's dialect, as the engine spells them.
constexpr std::string_view kDigit = "\\p{Nd}";
constexpr std::string_view kWordItems = "\\p{L}\\p{M}\\p{Nd}\\p{Pc}";
constexpr std::string_view kSpaceItems = "\\x09-\\x0D\\x{85}\\p{Z}";

size_t utf8_len(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

std::string last_line_reason(std::string_view error) {
  while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.remove_suffix(1);
  if (auto nl = error.rfind('\n'); nl != std::string_view::npos) error.remove_prefix(nl + 1);
  while (error.starts_with("error: ")) error.remove_prefix(7);
  return std::string(error);
}

std::shared_ptr<re2::RE2> compile_raw(std::string_view pattern, bool ignore_case) {
  re2::RE2::Options opts;
  opts.set_encoding(re2::RE2::Options::EncodingUTF8);
  opts.set_case_sensitive(!ignore_case);
  opts.set_log_errors(false);
  opts.set_max_mem(kUserRegexMaxMem);
  return std::make_shared<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), opts);
}

}  // namespace

namespace {

// What a pattern is translated for: the linear engine, or the backtracking one
// that word boundaries need (the linear engine's \b and \B are ASCII-only).
enum class Target : uint8_t { Linear, Backtracking };

// One word character of the dialect, for the boundaries' look-arounds.
constexpr std::string_view kWordChar = "[\\p{L}\\p{M}\\p{Nd}\\p{Pc}]";

std::string boundary(bool at_boundary) {
  std::string w(kWordChar);
  if (at_boundary) return "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
  return "(?:(?<=" + w + ")(?=" + w + ")|(?<!" + w + ")(?!" + w + "))";
}

// Copies an escape the engines read alike: `i` is just past its first
// byte after the backslash, and moves past the whole escaped character.
void copy_escaped(std::string& out, std::string_view p, size_t& i) {
  out += '\\';
  size_t n = utf8_len(static_cast<unsigned char>(p[i - 1]));
  out.append(p.substr(i - 1, n));
  i += n - 1;
}

// A bracket expression from its '[' on: the translated set, and where it ends.
// \W and \S inside it (negated sets, which no engine here can join into a
// set) are written out as alternatives: [a\W] is a or any non-word character;
// [^a\W] is a word character other than a.
std::pair<std::string, size_t> translate_set(std::string_view p, size_t i) {
  ++i;  // '['
  bool negated = i < p.size() && p[i] == '^';
  if (negated) ++i;
  std::string items;
  bool non_word = false, non_space = false;
  if (i < p.size() && p[i] == ']') {  // a leading ']' is literal
    items += "\\]";
    ++i;
  }
  while (i < p.size() && p[i] != ']') {
    char c = p[i];
    if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
      size_t end = p.find(":]", i + 2);
      if (end != std::string_view::npos) {
        items.append(p.substr(i, end + 2 - i));
        i = end + 2;
        continue;
      }
    }
    if (c == '\\' && i + 1 < p.size()) {
      char e = p[i + 1];
      i += 2;
      switch (e) {
        case 'd': items += kDigit; continue;
        case 'D': items += "\\P{Nd}"; continue;
        case 'w': items += kWordItems; continue;
        case 's': items += kSpaceItems; continue;
        case 'W': non_word = true; continue;
        case 'S': non_space = true; continue;
        default: copy_escaped(items, p, i); continue;
      }
    }
    size_t n = utf8_len(static_cast<unsigned char>(c));
    items.append(p.substr(i, n));
    i += n;
  }
  bool closed = i < p.size();
  size_t end = closed ? i + 1 : i;
  std::string close = closed ? "]" : "";
  if (!non_word && !non_space) return {std::string("[") + (negated ? "^" : "") + items + close, end};
  if (!closed) return {"[" + items, end};  // unfinished: the engine reports it
  std::vector<std::string> alternatives;
  if (!negated) {
    if (!items.empty()) alternatives.push_back("[" + items + "]");
    if (non_word) alternatives.push_back("[^" + std::string(kWordItems) + "]");
    if (non_space) alternatives.push_back("[^" + std::string(kSpaceItems) + "]");
  } else if (non_word && non_space) {
    return {"[^\\x00-\\x{10FFFF}]", end};  // no character is both a word and a space character
  } else if (non_word) {
    for (const char* part : {"\\P{L}", "\\P{M}", "\\P{Nd}", "\\P{Pc}"}) alternatives.push_back("[^" + items + part + "]");
  } else {
    alternatives.push_back("[^" + items + "\\P{Z}]");
    alternatives.push_back("[^" + items + "\\x00-\\x08\\x0E-\\x{84}\\x{86}-\\x{10FFFF}]");
  }
  std::string out = "(?:";
  for (size_t k = 0; k < alternatives.size(); ++k) out += (k ? "|" : "") + alternatives[k];
  return {out + ")", end};
}

std::string translate_for(std::string_view p, Target target, bool* has_boundary) {
  std::string out;
  out.reserve(p.size() + 16);
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      char e = p[i + 1];
      if (e == 'Q') {
        // Literal text up to "\E" (or the end) is copied as it stands.
        size_t end = p.find("\\E", i + 2);
        end = end == std::string_view::npos ? p.size() : end + 2;
        out.append(p.substr(i, end - i));
        i = end;
        continue;
      }
      i += 2;
      switch (e) {
        case 'd': out += kDigit; continue;
        case 'D': out += "\\P{Nd}"; continue;
        case 'w': out.append("[").append(kWordItems).append("]"); continue;
        case 's': out.append("[").append(kSpaceItems).append("]"); continue;
        case 'W': out.append("[^").append(kWordItems).append("]"); continue;
        case 'S': out.append("[^").append(kSpaceItems).append("]"); continue;
        case 'b':
        case 'B':
          if (has_boundary) *has_boundary = true;
          if (target == Target::Backtracking) out += boundary(e == 'b');
          else out.append("\\").push_back(e);
          continue;
        default: copy_escaped(out, p, i); continue;
      }
    }
    if (c == '[') {
      auto [set, end] = translate_set(p, i);
      out += set;
      i = end;
      continue;
    }
    if (c == '(' && p.substr(i).starts_with("(?<") && i + 3 < p.size() && p[i + 3] != '=' && p[i + 3] != '!') {
      out += target == Target::Linear ? "(?P<" : "(?<";
      i += 3;
      continue;
    }
    if (c == '(' && target == Target::Backtracking && p.substr(i).starts_with("(?P<")) {
      out += "(?<";
      i += 4;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Steps the backtracking engine may take for one search (roughly milliseconds).
constexpr int32_t kBacktrackingStepLimit = 20;

}  // namespace

// The backtracking engine's compiled pattern; each search works on a clone.
struct BoundaryRegex {
  explicit BoundaryRegex(URegularExpression* re) : re(re) {}
  ~BoundaryRegex() { uregex_close(re); }
  BoundaryRegex(const BoundaryRegex&) = delete;
  BoundaryRegex& operator=(const BoundaryRegex&) = delete;
  URegularExpression* re;
};

namespace {

// The first match at or after `from` (a byte offset), by the backtracking
// engine; none also when the search ran out of steps.
std::optional<RegexGroups> find_with_boundaries(const BoundaryRegex& compiled, std::string_view text, size_t from) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<URegularExpression, decltype(&uregex_close)> re(uregex_clone(compiled.re, &status), uregex_close);
  std::unique_ptr<UText, decltype(&utext_close)> input(
      utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), utext_close);
  if (U_FAILURE(status)) return std::nullopt;
  uregex_setUText(re.get(), input.get(), &status);
  uregex_setTimeLimit(re.get(), kBacktrackingStepLimit, &status);
  if (U_FAILURE(status) || !uregex_find64(re.get(), static_cast<int64_t>(from), &status) || U_FAILURE(status))
    return std::nullopt;
  int32_t groups = uregex_groupCount(re.get(), &status) + 1;
  RegexGroups out(static_cast<size_t>(groups));
  for (int32_t g = 0; g < groups; ++g) {
    int64_t start = uregex_start64(re.get(), g, &status);
    int64_t end = uregex_end64(re.get(), g, &status);
    if (U_FAILURE(status)) return std::nullopt;
    if (start >= 0 && end >= start && static_cast<size_t>(end) <= text.size())
      out[g] = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  }
  return out;
}

}  // namespace

bool UserRegex::search(std::string_view text) const {
  if (bounded_) return find_with_boundaries(*bounded_, text, 0).has_value();
  return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

int UserRegex::group_count() const { return re_->NumberOfCapturingGroups(); }

sys::Expected<UserRegex, RegexBuildError> build_user_regex(std::string_view pattern,
                                                           bool ignore_case) {
  bool has_boundary = false;
  auto re = compile_raw(translate_for(pattern, Target::Linear, &has_boundary), ignore_case);
  if (re->ok() && !has_boundary) return UserRegex(std::move(re));
  if (re->ok()) {
    // The linear engine checks the syntax and names the groups; the matching
    // is the backtracking engine's, with Unicode word boundaries.
    std::string translated = translate_for(pattern, Target::Backtracking, nullptr);
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<UText, decltype(&utext_close)> source(
        utext_openUTF8(nullptr, translated.data(), static_cast<int64_t>(translated.size()), &status), utext_close);
    URegularExpression* bounded =
        uregex_openUText(source.get(), ignore_case ? UREGEX_CASE_INSENSITIVE : 0, &where, &status);
    if (U_SUCCESS(status)) return UserRegex(std::move(re), std::make_shared<const BoundaryRegex>(bounded));
    if (bounded) uregex_close(bounded);
    return std::unexpected(RegexBuildError{false, u_errorName(status)});
  }
  RegexBuildError err;
  err.too_large = re->error_code() == re2::RE2::ErrorPatternTooLarge;
  // Report a syntax error in the user's own spelling when the typed pattern
  // fails the same way.
  err.reason = last_line_reason(re->error());
  if (!err.too_large) {
    auto typed = compile_raw(pattern, ignore_case);
    if (!typed->ok()) err.reason = last_line_reason(typed->error());
  }
  return std::unexpected(std::move(err));
}

std::optional<RegexGroups> regex_find(const UserRegex& re, std::string_view text, size_t from) {
  if (re.boundaries()) return find_with_boundaries(*re.boundaries(), text, from);
  const re2::RE2& engine = re.engine();
  int n = engine.NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> subs(static_cast<size_t>(n));
  re2::StringPiece sp(text.data(), text.size());
  if (!engine.Match(sp, from, text.size(), re2::RE2::UNANCHORED, subs.data(), n)) return std::nullopt;
  RegexGroups groups(static_cast<size_t>(n));
  for (int g = 0; g < n; ++g) {
    if (subs[g].data() != nullptr) groups[g] = std::string_view(subs[g].data(), subs[g].size());
  }
  return groups;
}

namespace {

bool is_name_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

void append_group(std::string& out, std::string_view name, const UserRegex& re,
                  const RegexGroups& groups) {
  int index = -1;
  bool numeric = !name.empty();
  for (char c : name) numeric = numeric && c >= '0' && c <= '9';
  if (numeric) {
    if (name.size() > 9) return;  // no expression has that many groups
    index = std::stoi(std::string(name));
  } else {
    const auto& named = re.engine().NamedCapturingGroups();
    auto it = named.find(std::string(name));
    if (it == named.end()) return;
    index = it->second;
  }
  if (index < 0 || static_cast<size_t>(index) >= groups.size() || !groups[index]) return;
  out += *groups[index];
}

}  // namespace

void append_replacement(std::string& out, std::string_view tmpl, const UserRegex& re,
                        const RegexGroups& groups) {
  size_t i = 0;
  while (i < tmpl.size()) {
    size_t dollar = tmpl.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(tmpl.substr(i));
      return;
    }
    out.append(tmpl.substr(i, dollar - i));
    i = dollar + 1;
    if (i < tmpl.size() && tmpl[i] == '$') {
      out += '$';
      ++i;
      continue;
    }
    if (i < tmpl.size() && tmpl[i] == '{') {
      size_t close = tmpl.find('}', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        append_group(out, tmpl.substr(i + 1, close - i - 1), re, groups);
        i = close + 1;
        continue;
      }
      out += '$';
      continue;
    }
    size_t end = i;
    while (end < tmpl.size() && is_name_char(tmpl[end])) ++end;
    if (end == i) {
      out += '$';
      continue;
    }
    append_group(out, tmpl.substr(i, end - i), re, groups);
    i = end;
  }
}

std::string regex_replace_all(const UserRegex& re, std::string_view text, std::string_view tmpl) {
  std::string out;
  size_t pos = 0;         // start of the text not yet copied
  size_t search = 0;      // where the next search starts
  size_t last_end = std::string_view::npos;
  while (search <= text.size()) {
    auto m = regex_find(re, text, search);
    if (!m) break;
    size_t start = static_cast<size_t>((*m)[0]->data() - text.data());
    size_t end = start + (*m)[0]->size();
    if (start == end && start == last_end) {
      // No empty match right after the previous match: step one character.
      if (start >= text.size()) break;
      search = start + utf8_len(static_cast<unsigned char>(text[start]));
      continue;
    }
    out.append(text.substr(pos, start - pos));
    append_replacement(out, tmpl, re, *m);
    pos = end;
    last_end = end;
    if (start == end) {
      if (end >= text.size()) break;
      search = end + utf8_len(static_cast<unsigned char>(text[end]));
    } else {
      search = end;
    }
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace orv::core
