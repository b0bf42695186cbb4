/*
 * Reads the grouped key=value text of desktop entries and turns an Exec line into argument
 * vectors. KeyFile::parse stores values raw, with their backslash escapes; string, localized and
 * list decode them on each read, because a list must be divided before its escapes are resolved.
 * An Exec value then passes two further stages: split_exec removes the quoting and yields tokens,
 * and exec_argument_vectors fills the % codes into those tokens, once for each process to start.
 * quote_exec_argument writes a word in the form that these two stages undo.
 */
#include "sys/desktop_entry.h"

#include <algorithm>

#include "sys/split.h"

namespace orv::sys {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The text between the brackets isn't checked, but it can't be empty: "Name[de]" has its bracket
// at 4 and size 8, more than 4 + 2, while "Name[]" with size 6 fails.
bool valid_key(std::string_view key) {
  if (key.empty()) return false;
  size_t bracket = key.find('[');
  std::string_view base = key.substr(0, bracket);
  if (base.empty()) return false;
  for (char c : base)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
          c == '_' || c == ':' || c == '.' || c == '+'))
      return false;
  if (bracket == std::string_view::npos) return true;
  return key.back() == ']' && key.size() > bracket + 2;
}

// Locale parts: lang, _COUNTRY, @MODIFIER (the .ENCODING is dropped).
struct LocaleParts {
  std::string lang, country, modifier;
};

// The modifier is cut off first because it follows the encoding, and dropping the encoding first
// would lose it. "de_DE.UTF-8@euro" gives modifier "euro", then "de_DE", then lang "de" and
// country "DE". "de-DE" is read the same way.
LocaleParts parse_locale(std::string_view locale) {
  LocaleParts p;
  size_t at = locale.find('@');
  if (at != std::string_view::npos) {
    p.modifier = std::string(locale.substr(at + 1));
    locale = locale.substr(0, at);
  }
  if (size_t dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  size_t under = locale.find_first_of("_-");
  p.lang = std::string(locale.substr(0, under));
  if (under != std::string_view::npos) p.country = std::string(locale.substr(under + 1));
  return p;
}

// Characters a file: URI carries unescaped in its path, as the desktop's
// libraries write it.
bool uri_path_safe(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
    case '/': case '&': case '=': case ':': case '@': case '+': case '$': case ',':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Lenient by design of its checks: a line it can't use is skipped and parsing goes on, so there is
// no failure to report. Groups and keys keep the order in which they first appear.
KeyFile KeyFile::parse(std::string_view text) {
  KeyFile kf;
  // Points into kf.groups_, which may move when it grows, so it is set again right after each
  // push_back.
  Group* current = nullptr;
  for (std::string_view line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    if (t.front() == '[') {
      // After a malformed header, entries are ignored until the next good one; otherwise they
      // would land in the group before it. "[]" counts as malformed because the name would be
      // empty.
      if (t.back() != ']' || t.size() < 3) {
        current = nullptr;
        continue;
      }
      std::string name(t.substr(1, t.size() - 2));
      // A group that appears twice is continued, not replaced, so its entries merge.
      auto it = std::find_if(kf.groups_.begin(), kf.groups_.end(), [&](const Group& g) { return g.name == name; });
      if (it == kf.groups_.end()) {
        kf.groups_.push_back(Group{std::move(name), {}});
        current = &kf.groups_.back();
      } else {
        current = &*it;
      }
      continue;
    }
    if (!current) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    // Taken from the untrimmed line, so blanks at the end of the value are kept and only those
    // after the '=' go.
    std::string_view value = line.substr(eq + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    if (!valid_key(key)) continue;
    auto& entries = current->entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    // For a repeated key the last value wins, at the position of the first.
    if (it != entries.end())
      it->second = std::string(value);
    else
      entries.emplace_back(std::string(key), std::string(value));
  }
  return kf;
}

const KeyFile::Group* KeyFile::find(std::string_view group) const {
  for (const auto& g : groups_)
    if (g.name == group) return &g;
  return nullptr;
}

bool KeyFile::has_group(std::string_view group) const { return find(group) != nullptr; }

std::vector<std::pair<std::string, std::string>> KeyFile::entries(std::string_view group) const {
  const Group* g = find(group);
  return g ? g->entries : std::vector<std::pair<std::string, std::string>>{};
}

std::optional<std::string> KeyFile::raw(std::string_view group, std::string_view key) const {
  const Group* g = find(group);
  if (!g) return std::nullopt;
  for (const auto& [k, v] : g->entries)
    if (k == key) return v;
  return std::nullopt;
}

std::optional<std::string> KeyFile::string(std::string_view group, std::string_view key) const {
  auto v = raw(group, key);
  if (!v) return std::nullopt;
  return unescape_key_value(*v);
}

// Tries the most specific key first and ends with the plain one. "de_DE" looks up Name[de_DE],
// Name[de], then Name; an empty locale goes straight to Name. A translation that is present but
// empty still ends the search.
std::optional<std::string> KeyFile::localized(std::string_view group, std::string_view key,
                                              std::string_view locale) const {
  LocaleParts p = parse_locale(locale);
  std::vector<std::string> suffixes;
  if (!p.lang.empty()) {
    if (!p.country.empty() && !p.modifier.empty()) suffixes.push_back(p.lang + "_" + p.country + "@" + p.modifier);
    if (!p.country.empty()) suffixes.push_back(p.lang + "_" + p.country);
    if (!p.modifier.empty()) suffixes.push_back(p.lang + "@" + p.modifier);
    suffixes.push_back(p.lang);
  }
  for (const auto& s : suffixes)
    if (auto v = string(group, std::string(key) + "[" + s + "]")) return v;
  return string(group, key);
}

// Divides the raw value, where an escaped "\;" can still be told from a separator, and decodes
// each item afterwards. The raw text "a\;b;c;" gives "a;b" and "c": the last flush finds an empty
// item, and empty items are dropped.
std::vector<std::string> KeyFile::list(std::string_view group, std::string_view key) const {
  std::vector<std::string> out;
  auto v = raw(group, key);
  if (!v) return out;
  std::string item;
  auto flush = [&] {
    std::string value = unescape_key_value(item);
    if (!value.empty()) out.push_back(std::move(value));
    item.clear();
  };
  for (size_t i = 0; i < v->size(); ++i) {
    char c = (*v)[i];
    if (c == '\\' && i + 1 < v->size()) {
      if ((*v)[i + 1] == ';') {
        item.push_back(';');
      } else {
        // The pair is copied whole and stepped over together, so that in "\\;" the second
        // backslash doesn't escape the semicolon. unescape_key_value resolves the pair in flush.
        item.push_back('\\');
        item.push_back((*v)[i + 1]);
      }
      ++i;
    } else if (c == ';') {
      flush();
    } else {
      item.push_back(c);
    }
  }
  flush();
  return out;
}

// A value other than exactly "true" or "false", such as "1" or "True", gives the fallback just as
// a missing key does.
bool KeyFile::boolean(std::string_view group, std::string_view key, bool fallback) const {
  auto v = raw(group, key);
  if (!v) return fallback;
  std::string_view t = trim(*v);
  if (t == "true") return true;
  if (t == "false") return false;
  return fallback;
}

std::string unescape_key_value(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    // A backslash at the very end has nothing to escape and stays as it is.
    if (c != '\\' || i + 1 == value.size()) {
      out.push_back(c);
      continue;
    }
    char n = value[++i];
    switch (n) {
      case 's': out.push_back(' '); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      default:
        // Unknown escapes keep their backslash, so an Exec value's "\$" reaches split_exec intact.
        out.push_back('\\');
        out.push_back(n);
        break;
    }
  }
  return out;
}

std::string escape_key_value(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ':
        // Only a leading blank would be lost when the value is read back.
        if (i == 0)
          out += "\\s";
        else
          out.push_back(c);
        break;
      default: out.push_back(c); break;
    }
  }
  return out;
}

// Quotes may open in the middle of a word and don't end it: a"b c"d is the single token "ab cd"
// written without the gap in quotes, that is ab cd, marked quoted as a whole. The % codes are left
// in the text for exec_argument_vectors. An empty pair of quotes still makes a token, with empty
// text.
Result<std::vector<ExecToken>> split_exec(std::string_view exec) {
  std::vector<ExecToken> out;
  size_t i = 0;
  const size_t n = exec.size();
  while (true) {
    while (i < n && (exec[i] == ' ' || exec[i] == '\t' || exec[i] == '\n')) ++i;
    if (i >= n) break;
    ExecToken tok;
    while (i < n && exec[i] != ' ' && exec[i] != '\t' && exec[i] != '\n') {
      char c = exec[i];
      if (c == '"') {
        tok.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
          char q = exec[i];
          if (q == '"') {
            closed = true;
            ++i;
            break;
          }
          // Inside double quotes a backslash escapes only these four characters; before others it
          // is ordinary text and is kept.
          if (q == '\\' && i + 1 < n &&
              (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' || exec[i + 1] == '\\')) {
            tok.text.push_back(exec[i + 1]);
            i += 2;
            continue;
          }
          tok.text.push_back(q);
          ++i;
        }
        if (!closed) return fail(ERROR_INVALID_DATA, "Exec: unclosed quote");
      } else if (c == '\'') {
        tok.quoted = true;
        // Single quotes have no escapes, so the next one closes the string.
        size_t close = exec.find('\'', i + 1);
        if (close == std::string_view::npos) return fail(ERROR_INVALID_DATA, "Exec: unclosed quote");
        tok.text.append(exec.substr(i + 1, close - i - 1));
        i = close + 1;
      } else if (c == '\\' && i + 1 < n) {
        tok.text.push_back(exec[i + 1]);
        i += 2;
      } else {
        tok.text.push_back(c);
        ++i;
      }
    }
    out.push_back(std::move(tok));
  }
  return out;
}

// An empty argument becomes a pair of quotes, since split_exec would otherwise see no token. A
// percent sign is doubled but doesn't call for quotes by itself: 50% becomes 50%%, while 50% off
// becomes "50%% off".
std::string quote_exec_argument(std::string_view argument) {
  bool needs = argument.empty();
  for (char c : argument)
    if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos) needs = true;
  std::string out = needs ? "\"" : "";
  for (char c : argument) {
    if (needs && (c == '"' || c == '`' || c == '$' || c == '\\')) out.push_back('\\');
    if (c == '%') out.push_back('%');  // a literal percent sign is doubled
    out.push_back(c);
  }
  if (!needs) return out;
  out.push_back('"');
  return out;
}

std::string file_uri(std::string_view host_path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : host_path) {
    if (uri_path_safe(c)) {
      out.push_back(char(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

Result<std::vector<std::vector<std::string>>> exec_argument_vectors(std::string_view exec, const ExecContext& context,
                                                                    const std::vector<std::string>& files) {
  // The tokens are split before anything is filled in, so what a file name
  // holds never changes where arguments begin and end.
  auto tokens = split_exec(exec);
  if (!tokens) return std::unexpected(tokens.error());
  if (tokens->empty()) return fail(ERROR_INVALID_DATA, "Exec: empty");

  // Decides how files are shared out before anything is expanded. Only an unquoted %F or %U that
  // is the whole token can become several arguments; inside a longer word, as in --open=%F, it has
  // room for one file and counts as single.
  bool single = false, multiple = false;
  for (const auto& t : *tokens) {
    for (size_t i = 0; i + 1 < t.text.size(); ++i) {
      if (t.text[i] != '%') continue;
      char c = t.text[i + 1];
      if (c == 'f' || c == 'u') single = true;
      if ((c == 'F' || c == 'U') && t.text.size() == 2 && !t.quoted) multiple = true;
      if ((c == 'F' || c == 'U') && !(t.text.size() == 2 && !t.quoted)) single = true;
      // Steps over the code's letter, so "%%f" is read as a literal percent sign and an f, not as
      // a file code.
      ++i;
    }
  }

  // One run per file for %f/%u (and with no file code at all), else one run.
  std::vector<std::vector<std::string>> runs_files;
  // With files a and b, "app %F" makes one run holding both, and "app %f" makes two runs of one.
  // When both kinds occur, single wins and %F receives just its run's file. With no files there is
  // still one run, so the program starts without any.
  if (files.empty() || (multiple && !single)) {
    runs_files.push_back(files);
  } else {
    for (const auto& f : files) runs_files.push_back({f});
  }
  bool append_files = !single && !multiple;

  std::vector<std::vector<std::string>> out;
  for (const auto& run : runs_files) {
    std::vector<std::string> argv;
    for (const auto& t : *tokens) {
      const std::string& s = t.text;
      // Standalone codes that stand for a list of arguments.
      if (!t.quoted && s.size() == 2 && s[0] == '%') {
        char c = s[1];
        if (c == 'F' || c == 'U') {
          for (const auto& f : run) argv.push_back(c == 'F' ? f : file_uri(f));
          continue;
        }
        if (c == 'f' || c == 'u') {
          // Without a file the whole argument disappears instead of being passed as an empty
          // string.
          if (!run.empty()) argv.push_back(c == 'f' ? run.front() : file_uri(run.front()));
          continue;
        }
        if (c == 'i') {
          if (!context.icon.empty()) {
            argv.push_back("--icon");
            argv.push_back(context.icon);
          }
          continue;
        }
      }
      std::string arg;
      // Tells a token whose codes all gave nothing, which is left out, from one that is meant to
      // be there. A quoted empty token starts as false and is passed as an empty argument;
      // "--open=%f" without files keeps its literal text and becomes "--open=".
      bool dropped_all = !s.empty();
      for (size_t i = 0; i < s.size(); ++i) {
        // A lone percent sign at the end of a token has no code letter and is taken literally.
        if (s[i] != '%' || i + 1 == s.size()) {
          arg.push_back(s[i]);
          dropped_all = false;
          continue;
        }
        char c = s[++i];
        switch (c) {
          case '%': arg.push_back('%'); dropped_all = false; break;
          case 'c': arg += context.name; dropped_all = false; break;
          case 'k': arg += context.desktop_file; dropped_all = false; break;
          case 'f': case 'F': case 'u': case 'U':
            if (!t.quoted && !run.empty()) {
              arg += (c == 'f' || c == 'F') ? run.front() : file_uri(run.front());
              dropped_all = false;
            }
            break;
          default:
            break;  // %i inside a word and the deprecated codes give nothing
        }
      }
      if (!dropped_all) argv.push_back(std::move(arg));
    }
    if (append_files)
      for (const auto& f : run) argv.push_back(f);
    // One run without a program name fails the whole call, so the caller never gets part of the
    // vectors.
    if (argv.empty() || argv.front().empty()) return fail(ERROR_INVALID_DATA, "Exec: no program");
    out.push_back(std::move(argv));
  }
  return out;
}

}  // namespace orv::sys
