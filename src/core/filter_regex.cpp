#include "core/filter_regex.h"

#include <re2/re2.h>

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

bool UserRegex::search(std::string_view text) const {
  return re2::RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

int UserRegex::group_count() const { return re_->NumberOfCapturingGroups(); }

std::string translate_regex_syntax(std::string_view p) {
  std::string out;
  out.reserve(p.size() + 16);
  bool in_class = false;
  size_t i = 0;
  while (i < p.size()) {
    char c = p[i];
    if (c == '\\' && i + 1 < p.size()) {
      char e = p[i + 1];
      if (e == 'Q' && !in_class) {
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
        case 'w':
          if (in_class) out += kWordItems;
          else out.append("[").append(kWordItems).append("]");
          continue;
        case 's':
          if (in_class) out += kSpaceItems;
          else out.append("[").append(kSpaceItems).append("]");
          continue;
        case 'W':
          if (in_class) out += "\\W";  // a negated set can't join a class here
          else out.append("[^").append(kWordItems).append("]");
          continue;
        case 'S':
          if (in_class) out += "\\S";
          else out.append("[^").append(kSpaceItems).append("]");
          continue;
        default: {
          out += '\\';
          size_t n = utf8_len(static_cast<unsigned char>(e));
          out.append(p.substr(i - 1, n));
          i += n - 1;
          continue;
        }
      }
    }
    if (!in_class) {
      if (c == '[') {
        in_class = true;
        out += c;
        ++i;
        if (i < p.size() && p[i] == '^') out += p[i++];
        if (i < p.size() && p[i] == ']') out += p[i++];  // a leading ']' is literal
        continue;
      }
      if (c == '(' && p.substr(i).starts_with("(?<") && i + 3 < p.size() && p[i + 3] != '=' &&
          p[i + 3] != '!') {
        out += "(?P<";
        i += 3;
        continue;
      }
    } else {
      if (c == '[' && i + 1 < p.size() && p[i + 1] == ':') {
        size_t end = p.find(":]", i + 2);
        if (end != std::string_view::npos) {
          out.append(p.substr(i, end + 2 - i));
          i = end + 2;
          continue;
        }
      }
      if (c == ']') in_class = false;
    }
    out += c;
    ++i;
  }
  return out;
}

std::expected<UserRegex, RegexBuildError> build_user_regex(std::string_view pattern,
                                                           bool ignore_case) {
  auto re = compile_raw(translate_regex_syntax(pattern), ignore_case);
  if (re->ok()) return UserRegex(std::move(re));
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
