// The desktop's key files (desktop entries, mimeapps.list, .thumbnailer
// files): groups of Key=Value lines, localised keys, escaped strings and lists;
// and the Exec line of an application with its field codes filled into an
// argument vector. No shell ever reads these values.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

// A parsed key file. Lines that are neither comments, group headers nor
// entries are skipped; a group named twice is one group; a key given twice
// keeps its last value.
class KeyFile {
 public:
  static KeyFile parse(std::string_view text);

  // The raw value of the key in the group, unescaped by nothing.
  std::optional<std::string> raw(std::string_view group, std::string_view key) const;
  // A string value with its escapes (\s \n \t \r \\) resolved.
  std::optional<std::string> string(std::string_view group, std::string_view key) const;
  // The string of the key for a locale ("de_DE.UTF-8@euro"): Key[lang_COUNTRY@MOD],
  // Key[lang_COUNTRY], Key[lang@MOD], Key[lang], then Key.
  std::optional<std::string> localized(std::string_view group, std::string_view key, std::string_view locale) const;
  // A ";"-separated list ("\;" stands for a ";" inside an item); empty items dropped.
  std::vector<std::string> list(std::string_view group, std::string_view key) const;
  // "true" or "false"; anything else (or a missing key) gives `fallback`.
  bool boolean(std::string_view group, std::string_view key, bool fallback) const;

  bool has_group(std::string_view group) const;
  // The keys of a group in file order with their raw values.
  std::vector<std::pair<std::string, std::string>> entries(std::string_view group) const;

 private:
  struct Group {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Group* find(std::string_view group) const;
  std::vector<Group> groups_;
};

// String escapes of a key-file value, both ways.
std::string unescape_key_value(std::string_view value);
std::string escape_key_value(std::string_view value);

// The arguments of an Exec value (its string escapes already resolved):
// blanks separate; double quotes group, with \" \` \$ \\ inside them; single
// quotes group literally; a backslash outside quotes takes the next character
// as it is. ERROR_INVALID_DATA for an unclosed quote.
struct ExecToken {
  std::string text;
  bool quoted = false;  // part of it stood inside quotes
};
Result<std::vector<ExecToken>> split_exec(std::string_view exec);

// One argument as an Exec value holds it: quoted when it has a blank or a
// character the rules reserve, with \" \` \$ \\ escaped inside; "%" doubled.
std::string quote_exec_argument(std::string_view argument);

// What fills the field codes of one application's Exec line.
struct ExecContext {
  std::string name;          // %c: the application's localised name
  std::string icon;          // %i: "--icon" and this, when not empty
  std::string desktop_file;  // %k: the entry's own host path
};

// The argument vectors to start for the files (host paths): %f and %u take
// one file each, so one vector per file; %F and %U take them all; without any
// file code each file gets a vector of its own with its path appended. %u and
// %U give file: URIs. Field codes inside quoted parts are never filled with
// file names (they are left out), so a name can't become part of a script
// that a quoted argument hands to a shell. %% is a percent sign; the
// deprecated codes (%d %D %n %N %v %m) are dropped. ERROR_INVALID_DATA for an
// Exec line that is empty or doesn't split.
Result<std::vector<std::vector<std::string>>> exec_argument_vectors(std::string_view exec, const ExecContext& context,
                                                                    const std::vector<std::string>& files);

// The file: URI of a host path, escaped as the desktop's libraries escape it
// (the thumbnail cache depends on the exact bytes).
std::string file_uri(std::string_view host_path);

}  // namespace orv::sys
