#include "core/format_choice.h"

#include "core/filter.h"
#include "core/filter_regex.h"
#include "core/path.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

bool pattern_matches(const FormatRule& rule, std::string_view path) {
  if (rule.regex) {
    auto re = build_user_regex(rule.pattern, /*ignore_case=*/true);
    return re && re->search(path);
  }
  std::string_view trimmed = path;
  while (trimmed.ends_with('\\')) trimmed.remove_suffix(1);
  return wildcard_match(rule.pattern, trimmed);
}

ResolvedFormat resolved(const FormatRule& rule, FormatSource source, std::string origin = {}) {
  ResolvedFormat r{rule.format, source, std::move(origin), std::nullopt};
  if (source == FormatSource::FolderType) r.auto_kind = rule.auto_kind;
  return r;
}

}  // namespace

ResolvedFormat choose_folder_format(const std::vector<FormatRule>& rules, std::string_view path,
                                    std::optional<AutoFormatKind> kind) {
  const std::string key = path_key(path);
  const FormatRule* ancestor = nullptr;
  size_t ancestor_len = 0;
  for (const auto& rule : rules) {
    if (rule.scope != FormatScope::Path) continue;
    std::string rule_key = path_key(rule.pattern);
    if (rule_key == key) return resolved(rule, FormatSource::ThisFolder);
    if (rule.include_subfolders && is_same_or_inside(path, rule.pattern) &&
        (!ancestor || rule_key.size() > ancestor_len)) {
      ancestor = &rule;
      ancestor_len = rule_key.size();
    }
  }
  if (ancestor) return resolved(*ancestor, FormatSource::ParentFolder, ancestor->pattern);
  for (const auto& rule : rules) {
    if (rule.scope == FormatScope::PathPattern && pattern_matches(rule, path))
      return resolved(rule, FormatSource::Pattern, rule.pattern);
  }
  for (const auto& rule : rules) {
    if (rule.scope == FormatScope::Automatic && path_key(rule.pattern) == key)
      return resolved(rule, FormatSource::Remembered);
  }
  if (kind) {
    for (const auto& rule : rules) {
      if (rule.scope == FormatScope::FolderType && rule.auto_kind == *kind)
        return resolved(rule, FormatSource::FolderType);
    }
  }
  for (const auto& rule : rules) {
    if (rule.scope == FormatScope::UserDefault) return resolved(rule, FormatSource::UserDefault);
  }
  return ResolvedFormat{default_folder_format(), FormatSource::BuiltIn, {}, std::nullopt};
}

std::optional<AutoFormatKind> parse_auto_format_kind(std::string_view text) {
  if (text == "archive") return AutoFormatKind::Archive;
  if (text == "network") return AutoFormatKind::Network;
  if (text == "collection") return AutoFormatKind::Collection;
  return std::nullopt;
}

std::string_view auto_format_label(AutoFormatKind kind) {
  using i18n::tr;
  switch (kind) {
    case AutoFormatKind::Archive: return tr("every zip file");
    case AutoFormatKind::Network: return tr("every network folder");
    case AutoFormatKind::Collection: return tr("Find results and collections");
  }
  return {};
}

bool regex_is_valid(std::string_view text) { return build_user_regex(text, false).has_value(); }

}  // namespace orv::core
