/*
 * Converts toolbar items and command actions to and from tagged JSON, and answers questions about
 * a loaded Config. Stored text becomes a Config through from_json; upgrade_customization edits
 * that Config in place, while the lookups take it as const and return copies. Type menus resolve a
 * group name against the user's groups, or against the built-in table when the user has none.
 * fill_command_args works without a Config: it splits the argument text of a command and then
 * fills in paths.
 */
#include "records/customize.h"

#include <algorithm>
#include <mutex>

#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::records {

// ---- Variants -------------------------------------------------------------

namespace {
// Position is the index of the alternative in Item: write picks a name by v.index() and read
// switches on the same number, so both orders must change together.
constexpr std::array<std::string_view, 4> kItemNames = {"Button", "Menu", "Separator", "Space"};
constexpr std::array<std::string_view, 2> kActionNames = {"Builtin", "Run"};

// Wraps a value in an object with its name as the one key: a Builtin with command "prefs" becomes
// {"Builtin":"prefs"}.
template <class T>
void write_tagged(std::string& out, std::string_view name, const T& v) {
  out += "{";
  write_string(out, name);
  out += ":";
  Codec<T>::write(out, v);
  out += "}";
}
}  // namespace

void Codec<Item>::write(std::string& out, const Item& v) {
  switch (v.index()) {
    case 0: return write_tagged(out, kItemNames[0], std::get<Button>(v));
    case 1: return write_tagged(out, kItemNames[1], std::get<Menu>(v));
    // Separator and Space have no members, so the bare name, such as "Space", is the whole value.
    default: return write_string(out, kItemNames[v.index()]);
  }
}

bool Codec<Item>::read(JsonReader& r, Item& v) {
  size_t i = 0;
  return read_variant(r, kItemNames, i, [&](size_t k, bool object) {
    switch (k) {
      // The alternative is put in place before it is read, so a failed read leaves `v` changed.
      case 0: return object && Codec<Button>::read(r, v.emplace<Button>());
      case 1: return object && Codec<Menu>::read(r, v.emplace<Menu>());
      case 2: v.emplace<Separator>(); break;
      default: v.emplace<Space>();
    }
    // A bare name leaves nothing more to read; in the object form the value has to be null, as in
    // {"Space":null}.
    return !object || r.read_null();
  });
}

void Codec<Action>::write(std::string& out, const Action& v) {
  if (const auto* b = std::get_if<Builtin>(&v)) return write_tagged(out, kActionNames[0], b->command);
  write_tagged(out, kActionNames[1], std::get<Run>(v));
}

bool Codec<Action>::read(JsonReader& r, Action& v) {
  size_t i = 0;
  return read_variant(r, kActionNames, i, [&](size_t k, bool object) {
    // Both actions carry data, so a bare name is refused.
    if (!object) return false;
    if (k == 0) return r.read_string(v.emplace<Builtin>().command);
    return Codec<Run>::read(r, v.emplace<Run>());
  });
}

// ---- Writers and readers ----------------------------------------------------

ReadResult<Config> deserialize_config(std::string_view t) { return from_json<Config>(t); }

// ---- Command layer ------------------------------------------------------------

namespace {

// An empty label still counts as a label here, because only the presence of the optional is
// tested.
bool unlabelled_button(const Item& i, std::string_view command) {
  const auto* b = std::get_if<Button>(&i);
  return b && !b->label && b->command == command;
}

void remove_unlabelled(Config& c, std::string_view command) {
  for (Toolbar& t : c.toolbars)
    std::erase_if(t.items, [&](const Item& i) { return unlabelled_button(i, command); });
}

}  // namespace

void upgrade_customization(Config& c) {
  // Each step is guarded by the number stored in the record, so a button the user adds back after
  // the upgrade is not removed on the next call.
  if (c.upgraded >= 3) return;
  if (c.upgraded < 1) {
    // Labelled buttons count here too: one labelled "app.menu" button anywhere keeps the "prefs"
    // buttons as they are.
    bool has_menu = false;
    for (const Toolbar& t : c.toolbars)
      for (const Item& i : t.items)
        if (const auto* b = std::get_if<Button>(&i); b && b->command == "app.menu") has_menu = true;
    if (!has_menu)
      for (Toolbar& t : c.toolbars)
        for (Item& i : t.items)
          if (unlabelled_button(i, "prefs")) std::get<Button>(i).command = "app.menu";
  }
  if (c.upgraded < 2) remove_unlabelled(c, "attributes");
  // Runs for every record below 3, after the renaming above. From 0 with no "app.menu" button, an
  // unlabelled "prefs" is first renamed and then removed here; a labelled button stays.
  remove_unlabelled(c, "app.menu");
  c.upgraded = 3;
}

std::optional<UserCommand> find_user_command(const Config& c, std::string_view id) {
  constexpr std::string_view prefix = "user:";
  // Without the prefix there is no match, so a built-in id never finds a user command whose id has
  // the same text.
  if (!id.starts_with(prefix)) return std::nullopt;
  id.remove_prefix(prefix.size());
  for (const UserCommand& u : c.commands)
    if (u.id == id) return u;
  return std::nullopt;
}

std::optional<std::string> find_hotkey_command(const Config& c, std::string_view keys, HotkeyScope scope) {
  for (const Hotkey& h : c.hotkeys)
    if (h.keys == keys && h.scope == scope) return h.command;
  return std::nullopt;
}

namespace {

struct BuiltinGroup {
  std::string_view name;  // English: the language-independent key
  std::string_view exts;
};
constexpr BuiltinGroup kBuiltinGroups[] = {
    {ORV_N("Archives"), "zip 7z rar tar gz tgz bz2 xz cab iso"},
    {ORV_N("Documents"), "pdf doc docx xls xlsx ppt pptx odt ods odp rtf txt md csv"},
    {ORV_N("Images"), "jpg jpeg png gif bmp tif tiff webp heic heif svg ico dng"},
    {ORV_N("Movies"), "mp4 mkv avi mov wmv webm m4v mpg mpeg"},
    {ORV_N("Music"), "mp3 flac wav m4a aac ogg wma opus"},
    {ORV_N("Programs"), "exe msi bat cmd ps1 com lnk"},
};

// Runs of blanks give no empty entries: "a  b" gives "a" and "b".
std::vector<std::string> split_blanks(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// The names of each built-in group in every offered language.
const std::vector<std::vector<std::string>>& builtin_group_names() {
  // Built on the first call and kept, since it loads a catalog per language. The outer index is
  // the place in kBuiltinGroups, which builtin_type_group_key relies on to get back to the key.
  static const auto names = [] {
    std::vector<std::vector<std::string>> all(std::size(kBuiltinGroups));
    std::vector<i18n::Catalog> catalogs;
    for (const i18n::Language& l : i18n::LANGUAGES) catalogs.emplace_back(l.tag);
    catalogs.emplace_back("qps");
    for (size_t g = 0; g < all.size(); ++g)
      for (const i18n::Catalog& c : catalogs) all[g].push_back(c.translate({}, kBuiltinGroups[g].name));
    return all;
  }();
  return names;
}

// The extension that type menus match: the text after the last dot, lower
// case; none without a dot or with a "\" after it.
std::optional<std::string> path_extension(std::string_view path) {
  // "a.tar.gz" gives "gz" and "C:\x.y\file" gives none; "name." gives an empty extension, which is
  // not the same as none.
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find('\\', dot) != std::string_view::npos) return std::nullopt;
  return core::to_lower_full(path.substr(dot + 1));
}

}  // namespace

std::vector<TypeGroup> default_type_groups(const Config& c) {
  // A present but empty list is returned as it is; only an absent one brings in the built-in
  // groups.
  if (c.groups) return *c.groups;
  std::vector<TypeGroup> out;
  for (const BuiltinGroup& g : kBuiltinGroups)
    out.push_back({std::string(i18n::tr(g.name)), split_blanks(g.exts)});
  return out;
}

std::optional<std::string_view> builtin_type_group_key(std::string_view name) {
  const auto& names = builtin_group_names();
  for (size_t g = 0; g < names.size(); ++g)
    if (std::ranges::find(names[g], name) != names[g].end()) return kBuiltinGroups[g].name;
  return std::nullopt;
}

bool type_menu_applies(std::string_view applies, const std::vector<std::string>& paths, const Config& c) {
  std::vector<std::string> exts;  // of the group, or the one extension
  constexpr std::string_view group_prefix = "group:";
  if (applies.starts_with(group_prefix)) {
    std::string_view name = applies.substr(group_prefix.size());
    std::vector<TypeGroup> groups = default_type_groups(c);
    auto it = std::ranges::find(groups, name, &TypeGroup::name);
    // Only without groups of the user's own: once those exist, a name missing from them leaves
    // `exts` empty, and no path matches.
    if (it == groups.end() && !c.groups) {
      // A built-in group named in another language.
      if (auto key = builtin_type_group_key(name)) {
        for (const BuiltinGroup& g : kBuiltinGroups)
          if (g.name == *key) exts = split_blanks(g.exts);
      }
    } else if (it != groups.end()) {
      exts = it->exts;
    }
  } else {
    // Leading dots are dropped, so ".pdf" gives "pdf". For "." alone find_first_not_of returns
    // npos, and std::min keeps substr within the text.
    exts.emplace_back(applies.substr(std::min(applies.find_first_not_of('.'), applies.size())));
  }
  // All paths must match, and one without an extension fails. The comparison is exact against a
  // lower-case extension, so `exts` must be lower case too. An empty `paths` gives true.
  for (const std::string& p : paths) {
    auto ext = path_extension(p);
    if (!ext || std::ranges::find(exts, *ext) == exts.end()) return false;
  }
  return true;
}

std::vector<std::string> fill_command_args(std::string_view args, const std::vector<std::string>& paths,
                                           std::string_view folder, std::optional<std::string_view> other) {
  // Words of the argument text, before anything is filled in.
  std::vector<std::string> words;
  std::string cur;
  // `in_word` is kept apart from `cur` being empty, so that "" in the text still gives an empty
  // argument.
  bool in_word = false, quoted = false;
  for (size_t i = 0; i < args.size(); ++i) {
    char ch = args[i];
    // A backslash is special only before a quotation mark, so C:\dir keeps its own. This test has
    // to come before the one for a plain quotation mark.
    if (ch == '\\' && i + 1 < args.size() && args[i + 1] == '"') {
      cur.push_back('"');
      in_word = true;
      ++i;
    } else if (ch == '"') {
      // Quotation marks group without ending the word: a"b c"d is the single word ab cd. An
      // unclosed one runs to the end of the text.
      quoted = !quoted;
      in_word = true;
    } else if ((ch == ' ' || ch == '\t') && !quoted) {
      if (in_word) words.push_back(std::move(cur));
      cur.clear();
      in_word = false;
    } else {
      cur.push_back(ch);
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(cur));

  std::string joined;
  for (size_t i = 0; i < paths.size(); ++i) joined += (i ? " " : "") + paths[i];
  // These are views into `joined`, `paths` and the parameters, so none of them may change while
  // words are being filled.
  const std::pair<std::string_view, std::string_view> fills[] = {
      {"{files}", joined},
      {"{file}", paths.empty() ? std::string_view() : std::string_view(paths.front())},
      {"{folder}", folder},
      {"{other}", other.value_or("")},
  };
  std::vector<std::string> out;
  for (const std::string& w : words) {
    // With no paths this word adds no argument at all, whereas "x{files}" still gives "x".
    if (w == "{files}") {
      out.insert(out.end(), paths.begin(), paths.end());
      continue;
    }
    // One pass, so text that a path brings in is never filled again.
    std::string filled;
    for (size_t i = 0; i < w.size();) {
      bool done = false;
      for (auto [ph, value] : fills) {
        // The closing brace is part of each placeholder, so "{file}" cannot match the start of
        // "{files}". Unknown names in braces are copied as they stand.
        if (std::string_view(w).substr(i).starts_with(ph)) {
          filled += value;
          i += ph.size();
          done = true;
          break;
        }
      }
      if (!done) filled.push_back(w[i++]);
    }
    out.push_back(std::move(filled));
  }
  return out;
}

}  // namespace orv::records
