/*
 * Turns stored folder-format rows into compiled rules held in one in-memory list, and answers from
 * that list which format a location opens with. Compiling checks and converts one row; a reload
 * does so for the whole store and then swaps the list in. Choosing walks the list scope by scope,
 * so the scopes' precedence is fixed by the order of the loops. The writers change the store first
 * and reload only after a write that succeeded. The list and the problem texts are plain statics
 * without a lock, so this code has to stay on one thread.
 */
#include "app/tab/format_rules.h"

#include <cstdio>

#include "app/base/test_hooks.h"
#include "core/filter.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "records/folder_format.h"
#include "sys/expected.h"
#include "sys/host_names.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// UI thread only.
std::vector<CompiledRule>& rules() {
  // Callers hold references and pointers into this vector; none may be kept across
  // install_format_rules, which replaces its contents.
  static std::vector<CompiledRule> installed;
  return installed;
}
std::vector<std::string>& problems() {
  static std::vector<std::string> reasons;
  return reasons;
}

// A regular expression sees the path as it stands, while a wildcard is matched after trailing
// separators are dropped: "/home/me/Photos/" is tried as "/home/me/Photos". The size test keeps
// one character, so a bare "/" stays. A regex rule without a built expression matches nothing.
bool pattern_matches_text(const CompiledRule& c, std::string_view path, char separator) {
  if (c.rule.regex) return c.re && c.re->search(path);
  std::string_view trimmed = path;
  while (trimmed.size() > 1 && trimmed.ends_with(separator)) trimmed.remove_suffix(1);
  return core::wildcard_match(c.rule.pattern, trimmed);
}

// A pattern is typed against the path as the window shows it (/home/me/Photos); one stored in the
// Windows form (*\Photos\*) still matches that form.
bool pattern_matches(const CompiledRule& c, std::string_view path) {
  // The location's own text is tried first with backslashes; the display form is made only when
  // that fails, and tried only when it differs.
  if (pattern_matches_text(c, path, '\\')) return true;
  const std::string shown = sys::display_name(path);
  return shown != path && pattern_matches_text(c, shown, '/');
}

}  // namespace

sys::Expected<CompiledRule, std::string> compile_format_rule(const store::FolderFormatRow& row) {
  CompiledRule c;
  auto format = records::deserialize_folder_format(row.sections);
  if (!format) return std::unexpected("a format that doesn't read (" + row.scope + ")");
  c.rule.format = core::normalize_folder_format(*format);
  // A missing pattern and an empty one count alike for the folder and pattern scopes; the kind and
  // default scopes look at row.pattern itself.
  const bool has_pattern = row.pattern.has_value() && !row.pattern->empty();
  if (row.scope == "path" || row.scope == "automatic") {
    if (!has_pattern) return std::unexpected("a " + row.scope + " rule without a folder");
    c.rule.scope = row.scope == "path" ? core::FormatScope::Path : core::FormatScope::Automatic;
    // An automatic rule covers just its own folder, whatever its row holds.
    c.rule.include_subfolders = row.scope == "path" && row.include_subfolders;
    c.rule.pattern = *row.pattern;
    // Kept ready so that choose_format compares keys without working them out again for each rule.
    c.key = core::path_key(*row.pattern);
  } else if (row.scope == "path_pattern") {
    if (!has_pattern) return std::unexpected("a pattern rule without a pattern");
    c.rule.scope = core::FormatScope::PathPattern;
    // A missing kind, or one other than "regex", makes the pattern a wildcard.
    c.rule.regex = row.pattern_kind && *row.pattern_kind == "regex";
    c.rule.pattern = *row.pattern;
    if (c.rule.regex) {
      auto re = core::build_user_regex(*row.pattern, /*ignore_case=*/true);
      if (!re) return std::unexpected("the pattern re:" + *row.pattern + " isn't a valid regular expression: " + re.error().reason);
      c.re = std::move(*re);
    }
  } else if (row.scope == "folder_type") {
    auto kind = row.pattern ? core::parse_auto_format_kind(*row.pattern) : std::nullopt;
    if (!kind) return std::unexpected("a kind rule for an unknown kind");
    c.rule.scope = core::FormatScope::FolderType;
    c.rule.auto_kind = *kind;
    c.rule.pattern = *row.pattern;
  } else if (row.scope == "user_default") {
    // Presence is what counts here, so an empty pattern text is refused too.
    if (row.pattern) return std::unexpected("a default rule with a pattern");
    c.rule.scope = core::FormatScope::UserDefault;
  } else {
    return std::unexpected("a rule of the unknown scope " + row.scope);
  }
  return c;
}

void install_format_rules(std::vector<CompiledRule> list) { rules() = std::move(list); }

void reload_format_rules(const store::Store& store) {
  // Cleared first, so the reasons kept are those of the latest reload alone.
  problems().clear();
  std::vector<CompiledRule> compiled;
  if (auto rows = store::store_list_folder_formats(store)) {
    for (const store::FolderFormatRow& row : *rows) {
      if (auto c = compile_format_rule(row)) {
        compiled.push_back(std::move(*c));
      } else {
        std::fprintf(stderr, "Folder formats: left out %s\n", c.error().c_str());
        problems().push_back(c.error());
      }
    }
  }
  // The rows' order is kept, less the ones left out; it decides between two rules of one scope
  // that both match.
  install_format_rules(std::move(compiled));
}

const std::vector<std::string>& format_rule_problems() { return problems(); }

std::optional<core::AutoFormatKind> folder_kind_of(const core::Location& location) {
  // A place whose folders are all of one kind says which.
  if (auto kind = vfs::place_of(location).auto_format) return kind;
  // Reached only when the place names no kind, so a place's own answer wins over the leading
  // backslashes.
  if (location.text().starts_with("\\\\")) return core::AutoFormatKind::Network;
  return std::nullopt;
}

ChosenFormat choose_format(const core::Location& here) {
  const std::string_view location = here.text();
  const std::vector<CompiledRule>& list = rules();
  if (list.empty()) return ChosenFormat{core::default_folder_format(), FormatSource::BuiltIn, {}, std::nullopt};
  const std::string key = core::path_key(location);
  // One pass finds both the folder's own rule and the nearest folder above. An exact key returns
  // at once, even if an ancestor was already noted. Otherwise the longest key wins: for C:\a\b\c,
  // with C:\a and C:\a\b both covering subfolders, C:\a\b is taken. Folders that contain the same
  // location lie on one chain, so the longer key is the nearer folder.
  const CompiledRule* ancestor = nullptr;
  for (const CompiledRule& c : list) {
    if (c.rule.scope != core::FormatScope::Path) continue;
    if (c.key == key) return ChosenFormat{c.rule.format, FormatSource::OwnSaved, {}, std::nullopt};
    if (c.rule.include_subfolders && (!ancestor || c.key.size() > ancestor->key.size()) &&
        core::is_same_or_inside(location, c.rule.pattern))
      ancestor = &c;
  }
  if (ancestor) return ChosenFormat{ancestor->rule.format, FormatSource::Ancestor, ancestor->rule.pattern, std::nullopt};
  // From here each scope gets its own pass, so a pattern beats a remembered format even when its
  // row comes later. Within a scope the first match wins. The pattern goes out as the origin,
  // which forget_source_format needs to delete the rule.
  for (const CompiledRule& c : list)
    if (c.rule.scope == core::FormatScope::PathPattern && pattern_matches(c, location))
      return ChosenFormat{c.rule.format, FormatSource::Pattern, c.rule.pattern, std::nullopt};
  for (const CompiledRule& c : list)
    if (c.rule.scope == core::FormatScope::Automatic && c.key == key)
      return ChosenFormat{c.rule.format, FormatSource::Remembered, {}, std::nullopt};
  // The kind is worked out only once the own, inherited, pattern and remembered rules have all
  // failed.
  if (auto kind = folder_kind_of(here))
    for (const CompiledRule& c : list)
      if (c.rule.scope == core::FormatScope::FolderType && c.rule.auto_kind == *kind)
        return ChosenFormat{c.rule.format, FormatSource::Automatic, {}, kind};
  for (const CompiledRule& c : list)
    if (c.rule.scope == core::FormatScope::UserDefault)
      return ChosenFormat{c.rule.format, FormatSource::Default, {}, std::nullopt};
  return ChosenFormat{core::default_folder_format(), FormatSource::BuiltIn, {}, std::nullopt};
}

bool own_format_includes_subfolders(std::string_view location) {
  const std::string key = core::path_key(location);
  // The same test as the exact match in choose_format, so the answer belongs to the rule that
  // gives OwnSaved; a folder that merely inherits a format gets false.
  for (const CompiledRule& c : rules())
    if (c.rule.scope == core::FormatScope::Path && c.key == key) return c.rule.include_subfolders;
  return false;
}

std::string format_source_words(FormatSource source, const std::string& origin,
                                std::optional<core::AutoFormatKind> kind, bool changed) {
  std::string words;
  switch (source) {
    case FormatSource::BuiltIn: break;
    case FormatSource::Default: words = i18n::tr("Default format"); break;
    case FormatSource::OwnSaved: words = i18n::tr("Format saved for this folder"); break;
    case FormatSource::Ancestor:
      words = i18n::fill_placeholders(i18n::tr("Format from {0}"), {core::path_leaf_name(origin)});
      break;
    case FormatSource::Pattern: words = i18n::fill_placeholders(i18n::tr("Format for folders like {0}"), {origin}); break;
    case FormatSource::Remembered: words = i18n::tr("Format remembered for this folder"); break;
    case FormatSource::Automatic:
      // Without a kind the words stay empty, as for the built-in format.
      if (kind)
        words = i18n::fill_placeholders(i18n::tr("Format for {0}"), {std::string(core::auto_format_label(*kind))});
      break;
  }
  if (!changed) return words;
  // With no words to add to, a changed built-in format gets a sentence of its own; the others read
  // like "Format from Photos (changed)".
  if (words.empty()) return std::string(i18n::tr("Format changed"));
  return words + " " + std::string(i18n::tr("(changed)"));
}

namespace {

// The word is stored as the rule's pattern and read back by core::parse_auto_format_kind in
// compile_format_rule; a word it doesn't know would get the saved rule left out at the next
// reload.
std::string kind_text(core::AutoFormatKind kind) {
  switch (kind) {
    case core::AutoFormatKind::Archive: return "archive";
    case core::AutoFormatKind::Network: return "network";
    case core::AutoFormatKind::Collection: return "collection";
  }
  return "archive";
}

// A failed write leaves the installed rules as they were. The status returned is the write's own;
// rows that don't compile during the reload show up only in format_rule_problems.
store::StoreStatus reload_after(const store::Store& store, store::StoreStatus written) {
  if (written) reload_format_rules(store);
  return written;
}

}  // namespace

store::StoreStatus store_folder_format(const store::Store& store, const std::optional<std::string>& folder,
                                       bool include_subfolders, const core::FolderFormat& format) {
  return reload_after(store, store::store_save_own_folder_format(store, folder, include_subfolders, format));
}

store::StoreStatus save_pattern_format(const store::Store& store, std::string_view typed,
                                       const core::FolderFormat& format) {
  const bool regex = typed.starts_with("re:");
  // The prefix is cut before trimming, so "re: ^/home " is stored as "^/home" with the kind
  // "regex".
  const std::string pattern(core::trim_white(regex ? typed.substr(3) : typed));
  return reload_after(store, store::store_save_folder_format(store, "path_pattern", pattern,
                                                             std::string(regex ? "regex" : "wildcard"), format));
}

store::StoreStatus remember_folder_format(const store::Store& store, std::string_view folder,
                                          const core::FolderFormat& format) {
  return reload_after(store, store::store_save_folder_format(store, "automatic", folder, std::nullopt, format));
}

store::StoreStatus save_kind_format(const store::Store& store, core::AutoFormatKind kind,
                                    const core::FolderFormat& format) {
  return reload_after(store, store::store_save_folder_format(store, "folder_type", kind_text(kind), std::nullopt, format));
}

store::StoreStatus forget_source_format(const store::Store& store, std::string_view folder, FormatSource source,
                                        const std::string& origin, std::optional<core::AutoFormatKind> kind) {
  store::StoreStatus done;
  switch (source) {
    // `origin` has to be the pattern as choose_format returned it, since it names the stored rule.
    case FormatSource::Pattern: done = store::store_delete_folder_format(store, "path_pattern", origin); break;
    case FormatSource::Remembered: done = store::store_delete_folder_format(store, "automatic", folder); break;
    case FormatSource::Automatic:
      // Without a kind no rule can be named, so nothing is deleted.
      done = kind ? store::store_delete_folder_format(store, "folder_type", kind_text(*kind)) : store::StoreStatus{};
      break;
    // An inherited format passes the folder itself here, not the ancestor in `origin`.
    default: done = store::store_forget_folder_format(store, std::string(folder)); break;
  }
  return reload_after(store, done);
}

}  // namespace orv::app
