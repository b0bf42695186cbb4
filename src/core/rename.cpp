/*
 * Compiles a rename rule once and then works out new names from it, one item at a time. The rule's
 * mode decides the regex source and whether the pattern has to cover the whole name or may match
 * inside it. For each item the new text gets its bracketed codes filled in first and the matched
 * groups after that; tidied spaces, the appended number and the case change follow in this order.
 * Applying reads the mode and the new text from the spec again, so it needs the same spec that was
 * compiled.
 */
#include "core/rename.h"

#include <re2/re2.h>

#include "core/filter_text.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"
#include "sys/split.h"
#include "sys/utf8.h"

namespace orv::core {
namespace {

std::string quote_literal(std::string_view text) {
  return re2::RE2::QuoteMeta(re2::StringPiece(text.data(), text.size()));
}

std::string regex_source(const RenameSpec& spec) {
  switch (spec.mode) {
    case RenameMode::wildcard: {
      // An empty old name is the whole name, as its placeholder "*" says.
      const std::string_view old = spec.old.empty() ? std::string_view("*") : std::string_view(spec.old);
      // Each wildcard becomes a capture group, numbered from left to right, which fill_wildcards
      // counts on: "IMG*?" gives "^IMG(.*)(.)$". Everything else is quoted, so a typed dot matches
      // only a dot.
      std::string src = "^";
      size_t pos = 0;
      while (pos < old.size()) {
        char c = old[pos];
        if (c == '*') {
          src += "(.*)";
          ++pos;
        } else if (c == '?') {
          src += "(.)";
          ++pos;
        } else {
          size_t start = pos;
          utf8_next(old, pos);
          src += quote_literal(old.substr(start, pos - start));
        }
      }
      return src + "$";
    }
    case RenameMode::find_replace: return quote_literal(spec.old);
    // The group keeps both anchors around a whole alternation: "a|b" would otherwise read as "^a"
    // or "b$". It captures nothing, so the user's own groups still count from 1.
    case RenameMode::regex: return "^(?:" + spec.old + ")$";
    case RenameMode::regex_replace: return spec.old;
  }
  return spec.old;
}

bool is_whole_name(RenameMode mode) {
  return mode == RenameMode::wildcard || mode == RenameMode::regex;
}

// Wildcard mode: each '*' and '?' of the expanded new text takes the next group.
std::string fill_wildcards(std::string_view expanded, const RegexGroups& groups) {
  std::string out;
  // Group 0 is the whole match, so the wildcards start at 1. With old "*-*" and new "* by *",
  // "a-b" becomes "a by b". A wildcard beyond the last group is dropped, and a group that took no
  // part adds nothing but is used up.
  size_t next = 1;
  for (char c : expanded) {
    if (c == '*' || c == '?') {
      if (next < groups.size()) {
        if (groups[next]) out += *groups[next];
        ++next;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string tidy_spaces(std::string_view stem) {
  std::string out;
  // Leading, trailing and doubled spaces give empty pieces, which are skipped, so the gap left by
  // a code without a value closes: " A  B " becomes "A B".
  for (std::string_view word : sys::split(stem, ' ')) {
    if (word.empty()) continue;
    if (!out.empty()) out += ' ';
    out.append(word);
  }
  return out;
}

}  // namespace

std::string convert_backslash_groups(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // The whole run of digits is taken, so "\12" means group 12. The braces keep following text
    // out of the group's name: "\1a" becomes "${1}a".
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      size_t end = i + 1;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      out.append("${").append(text.substr(i + 1, end - i - 1)).append("}");
      i = end;
    } else {
      out += text[i++];
    }
  }
  return out;
}

sys::Expected<CompiledPattern, std::string> compile_rename_pattern(const RenameSpec& spec) {
  // Without an old text there is nothing to search for, and the new text replaces the whole stem.
  // Wildcard mode is left out because there an empty old text means "*".
  if (spec.old.empty() && spec.mode != RenameMode::wildcard) return NoPattern{};
  auto re = build_user_regex(regex_source(spec), !spec.case_sensitive);
  if (!re) {
    if (re.error().too_large) return std::unexpected(std::string(i18n::tr("The pattern is too large")));
    return std::unexpected(i18n::fill_placeholders(
        i18n::translate("", "The pattern isn't valid: {0}"), {re.error().reason}));
  }
  if (is_whole_name(spec.mode))
    return WholeNamePattern{std::move(*re), spec.mode == RenameMode::wildcard && (spec.old.empty() || spec.old == "*")};
  return SearchPattern{std::move(*re)};
}

sys::Expected<CompiledRename, std::string> compile_rename(const RenameSpec& spec) {
  auto pattern = compile_rename_pattern(spec);
  if (!pattern) return std::unexpected(std::move(pattern.error()));
  CompiledRename out{std::move(*pattern)};
  // Spaces are tidied only where a detail code may have come out empty; in other rules they stay
  // as typed.
  out.tidies_spaces = rename_spec_uses_metadata(spec);
  out.appends_number = spec.number && to_lower_full(spec.new_).find("[#]") == std::string::npos;
  return out;
}

std::optional<std::string> apply_rename_spec(const RenameSpec& spec, const CompiledRename& rule,
                                             const RenameSource& source, std::string_view number_text) {
  const CompiledPattern& compiled = rule.pattern;
  std::string_view name = source.name;
  auto [stem, ext] = spec.ignore_ext ? split_name_ext(name, source.is_folder)
                                     : std::pair<std::string_view, std::string_view>{name, {}};
  // Starts as the old stem, so an empty new text without a pattern or with a whole-name match
  // keeps it, and only the later steps change the name.
  std::string new_stem(stem);
  auto expand = [&](std::string_view pattern, CodeValueFilter filter) {
    return expand_rename_codes(pattern, source, number_text, filter);
  };

  if (std::holds_alternative<NoPattern>(compiled)) {
    if (!spec.new_.empty()) new_stem = expand(spec.new_, code_value_as_is);
  } else if (const auto* whole = std::get_if<WholeNamePattern>(&compiled)) {
    // "*" takes a stem of one line of valid text whole, as its pattern would.
    auto m = whole->star && stem.find('\n') == std::string_view::npos && sys::is_valid_utf8(stem)
                 ? std::optional<RegexGroups>(RegexGroups{stem, stem})
                 : regex_find(whole->regex, stem);
    if (!m) {
      if (!spec.apply_unmatched) return std::nullopt;
    } else if (!spec.new_.empty()) {
      if (spec.mode == RenameMode::regex) {
        // Group references are converted before the codes are expanded, so a backslash and digit
        // inside an inserted value can't turn into a group. Dollars are doubled only in those
        // values; a "$" the user typed still refers to a group.
        std::string tmpl = expand(convert_backslash_groups(spec.new_), code_value_dollars_doubled);
        new_stem.clear();
        append_replacement(new_stem, tmpl, whole->regex, *m);
      } else {
        new_stem = fill_wildcards(expand(spec.new_, code_value_as_is), *m);
      }
    }
  } else {
    const auto& search = std::get<SearchPattern>(compiled);
    // An unmatched name gives none, or with apply_unmatched goes on unchanged to the number and
    // case steps. After a match an empty new text deletes what was found, unlike in the whole-name
    // modes.
    if (!search.regex.search(stem)) {
      if (!spec.apply_unmatched) return std::nullopt;
    } else {
      // In plain find and replace the typed text is literal too, so dollars are doubled after
      // expansion: "$5" is passed on as "$$5" and comes out as "$5".
      std::string tmpl = spec.mode == RenameMode::find_replace
                             ? code_value_dollars_doubled(expand(spec.new_, code_value_as_is))
                             : expand(convert_backslash_groups(spec.new_), code_value_dollars_doubled);
      new_stem = regex_replace_all(search.regex, stem, tmpl);
    }
  }

  // Has to come before the number, whose separating space is added on purpose.
  if (rule.tidies_spaces) new_stem = tidy_spaces(new_stem);
  if (rule.appends_number) {
    new_stem += ' ';
    new_stem += number_text;
  }
  if (spec.case_ == CaseChange::keep) return new_stem + std::string(ext);
  // An extension left alone keeps its letters through a change of the whole name's case.
  if (!ext.empty() && (spec.case_ == CaseChange::lower || spec.case_ == CaseChange::upper))
    return apply_case_change(new_stem, spec.case_, source.is_folder) + std::string(ext);
  // The remaining case changes split the name themselves, so they need the extension back in
  // place: "v1.Final" with ".TXT" is then split before "TXT" and not before "Final".
  new_stem += ext;
  return apply_case_change(new_stem, spec.case_, source.is_folder);
}

std::string_view rename_mode_label(RenameMode mode) {
  using i18n::tr;
  switch (mode) {
    case RenameMode::wildcard: return tr("Wildcards");
    case RenameMode::find_replace: return tr("Find and replace");
    case RenameMode::regex: return tr("Regular expression");
    case RenameMode::regex_replace: return tr("Regex find and replace");
  }
  return {};
}

std::string_view case_change_label(CaseChange change) {
  using i18n::tr;
  switch (change) {
    case CaseChange::keep: return tr("Leave as typed");
    case CaseChange::lower: return tr("all lowercase");
    case CaseChange::upper: return tr("ALL UPPERCASE");
    case CaseChange::title: return tr("Capital For Each Word");
    case CaseChange::sentence: return tr("Capital for the first word");
    case CaseChange::lower_extension: return tr("lowercase extension");
    case CaseChange::upper_extension: return tr("UPPERCASE extension");
  }
  return {};
}

}  // namespace orv::core
