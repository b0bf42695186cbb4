#include "shell/shell_new.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "core/name.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/com.h"
#include "shell/places.h"
#include "shell/test_hooks.h"
#include "shell/typenames.h"
#include "sys/environment.h"
#include "sys/files.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/registry.h"
#include "sys/utf16.h"
#include "vfs/free_name.h"

namespace orv::shell {
namespace {

using sys::RegHive;
using sys::RegKey;

constexpr std::string_view kLinkCommand = "rundll32.exe appwiz.cpl,NewLinkHere %1";

std::optional<sys::RegValue> read_registry_value(const RegKey& key, std::string_view name) {
  auto v = sys::reg_query_value(key, name);
  if (!v) return std::nullopt;
  return *v;
}

// A text from a REG_SZ or REG_EXPAND_SZ value: UTF-16 units up to the first
// NUL, bad units replaced, not expanded; empty counts as missing.
std::optional<std::string> read_registry_string(const RegKey& key, std::string_view name) {
  auto v = read_registry_value(key, name);
  if (!v || (v->type != sys::REG_SZ && v->type != sys::REG_EXPAND_SZ)) return std::nullopt;
  std::u16string units = sys::utf16le_units(v->data);
  if (auto nul = units.find(u'\0'); nul != std::u16string::npos) units.resize(nul);
  std::string text = sys::utf16_to_utf8_lossy(units);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<RegKey> open_key(const std::string& path) {
  auto k = sys::reg_open_key(RegHive::ClassesRoot, path);
  if (!k) return std::nullopt;
  return *k;
}

bool is_file(const std::string& path) {
  auto i = sys::file_info(path);
  return i && !i->is_dir;
}

bool is_absolute(std::string_view path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) || path.starts_with("\\\\");
}

// FOLDERID_CommonTemplates.
constexpr sys::Guid kCommonTemplates{0xB94237E7, 0x57AC, 0x4347, {0x91, 0x51, 0xB0, 0x8C, 0x6C, 0x32, 0xD1, 0xF7}};

std::optional<ShellNewKind> settle_kind(std::string_view extension, const RegKey& shell_new) {
  if (core::equals_ignore_ascii_case(extension, ".lnk")) return ShellNewCommand{std::string(kLinkCommand)};
  if (auto c = read_registry_string(shell_new, "Command")) return ShellNewCommand{*c};
  if (auto f = read_registry_string(shell_new, "FileName")) {
    std::string name = expand_env_vars(*f);
    if (is_absolute(name)) {
      if (is_file(name)) return ShellNewFileName{name};
      return std::nullopt;
    }
    // A relative template name is one name inside the template folders, never
    // a way out of them.
    if (!core::is_plain_step(name)) return std::nullopt;
    std::vector<std::string> folders;
    for (const sys::Guid& id : {folder_id::kTemplates, kCommonTemplates})
      if (auto f = known_folder_path(id)) folders.push_back(*f);
    std::string system_root = "C:\\Windows";
    if (auto sr = sys::env_value("SystemRoot"); sr && sys::is_valid_utf8(*sr)) system_root = *sr;
    folders.push_back(core::join_path(system_root, "ShellNew"));
    for (const auto& folder : folders) {
      std::string candidate = core::join_path(folder, name);
      if (is_file(candidate)) return ShellNewFileName{candidate};
    }
    return std::nullopt;
  }
  if (auto d = read_registry_value(shell_new, "Data")) {
    if (d->type == sys::REG_BINARY) return ShellNewData{d->data};
    if (auto text = read_registry_string(shell_new, "Data"))
      return ShellNewData{std::vector<uint8_t>(text->begin(), text->end())};
  }
  if (read_registry_value(shell_new, "NullFile")) return ShellNewNullFile{};
  return std::nullopt;
}

// "&&" -> "&", any other "&" removed.
std::string resolve_accelerators(std::string_view label) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&') {
        out.push_back('&');
        ++i;
      }
      continue;
    }
    out.push_back(label[i]);
  }
  return out;
}

// A new file made from a template: the template's data and permission bits
// (a runnable template makes runnable files).
sys::Status copy_file_new(const std::string& from, const std::string& to) {
  auto in = sys::open_file(from);
  if (!in) return std::unexpected(in.error());
  auto out = sys::create_file(to, sys::CreateMode::CreateNew);
  if (!out) return std::unexpected(out.error());
  char buf[65536];
  for (;;) {
    auto n = in->read(buf, sizeof buf);
    if (!n) return std::unexpected(n.error());
    if (*n == 0) break;
    if (auto w = out->write_all(buf, *n); !w) return w;
  }
  if (auto info = sys::file_info(from, true); info && info->mode != 0)
    if (auto m = out->set_permission_bits(info->mode & 0777); !m) return m;
  return out->close();
}

// Splits a stored command line into the program and its argument text.
std::pair<std::string, std::string> split_program(const std::string& line) {
  if (line.starts_with("\"")) {
    size_t close = line.find('"', 1);
    if (close == std::string::npos) return {line.substr(1), {}};
    return {line.substr(1, close - 1), line.substr(close + 1)};
  }
  size_t space = line.find(' ');
  if (space == std::string::npos) return {line, {}};
  return {line.substr(0, space), line.substr(space + 1)};
}

void replace_all(std::string& s, std::string_view what, std::string_view with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

// The new item's path goes into the command as one argument of its own: the
// line is split first and "%1" replaced inside each argument, so quotes or
// blanks in a folder's name never change the arguments the program gets.
sys::Status run_command(const std::string& stored, const std::string& host_path) {
  std::string line = expand_env_vars(stored);
  bool has_placeholder = line.find("%1") != std::string::npos;
  auto [program, arguments] = split_program(line);
  replace_all(program, "%1", host_path);
  std::vector<std::string> args = sys::split_command_line(arguments);
  for (auto& arg : args) replace_all(arg, "%1", host_path);
  if (!has_placeholder) args.push_back(host_path);
  std::string host_program;
  sys::SpawnOptions options;
  if (program.starts_with("/")) {
    host_program = program;
  } else if (is_absolute(program)) {
    auto h = sys::to_host(program);
    if (!h) return std::unexpected(h.error());
    host_program = *h;
  } else if (program.find_first_of("\\/") == std::string::npos && !program.empty()) {
    host_program = program;
    options.search_path = true;
  } else {
    return sys::fail(sys::ERROR_FILE_NOT_FOUND, program);
  }
  auto pid = sys::spawn_detached(host_program, args, options);
  if (!pid) return std::unexpected(pid.error());
  return {};
}

}  // namespace

std::string expand_env_vars(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t open = text.find('%', i);
    if (open == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      out.append(text.substr(open));
      break;
    }
    std::string name(text.substr(open + 1, close - open - 1));
    const auto value = name.empty() ? std::nullopt : sys::env_value(name);
    if (value && sys::is_valid_utf8(*value))
      out += *value;
    else
      out.append(text.substr(open, close - open + 1));
    i = close + 1;
  }
  return out;
}

std::string load_indirect_text(std::string_view text) {
  // Indirect resource texts ("@file,-id") need resources this platform
  // doesn't have: they resolve to nothing, so the next source is tried.
  if (text.starts_with("@")) return {};
  return std::string(text);
}

std::optional<ShellNewEntry> shell_new_entry(std::string_view extension) {
  std::string ext(extension);
  std::optional<std::string> prog_id;
  if (auto k = open_key(ext)) prog_id = read_registry_string(*k, "");
  auto shell_new = open_key(ext + "\\ShellNew");
  if (!shell_new && prog_id) shell_new = open_key(ext + "\\" + *prog_id + "\\ShellNew");
  if (!shell_new) return std::nullopt;
  auto kind = settle_kind(ext, *shell_new);
  if (!kind) return std::nullopt;

  std::optional<RegKey> prog_key;
  if (prog_id) prog_key = open_key(*prog_id);
  std::string label;
  if (auto t = read_registry_string(*shell_new, "MenuText")) label = load_indirect_text(*t);
  if (label.empty() && prog_key) {
    if (auto t = read_registry_string(*prog_key, "FriendlyTypeName")) label = load_indirect_text(*t);
    if (label.empty())
      if (auto t = read_registry_string(*prog_key, "")) label = load_indirect_text(*t);
  }
  if (label.empty()) {
    std::string_view bare = extension;
    while (bare.starts_with(".")) bare.remove_prefix(1);
    label = file_type_name(bare, false);
  }
  label = resolve_accelerators(label);
  if (label.empty()) return std::nullopt;

  // The base name becomes a file name: one that breaks the name rules falls
  // back to the default, and without a usable default there is no entry.
  std::string item_name;
  if (auto t = read_registry_string(*shell_new, "ItemName")) item_name = load_indirect_text(*t);
  std::string lower_ext = core::to_lower_ascii(extension);
  auto unusable = [&](const std::string& name) {
    return name.empty() || !core::is_plain_step(name) || !core::is_plain_step(name + lower_ext);
  };
  if (unusable(item_name)) item_name = i18n::fill_placeholders(i18n::translate("", "New {0}"), {label});
  if (unusable(item_name)) return std::nullopt;
  return ShellNewEntry{lower_ext, label, item_name, std::move(*kind)};
}

namespace {

// The registered types' entries, in menu order.
std::vector<ShellNewEntry> registered_new_entries() {
  std::vector<ShellNewEntry> entries;
  for (const auto& ext : list_registered_extensions()) {
    if (ext == "library-ms") continue;
    if (auto e = shell_new_entry("." + ext)) entries.push_back(std::move(*e));
  }
  std::vector<std::pair<std::string, size_t>> keys;
  for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(core::to_lower_full(entries[i].label), i);
  std::vector<size_t> order(entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    bool la = entries[a].extension == ".lnk", lb = entries[b].extension == ".lnk";
    if (la != lb) return la;
    if (la) return false;
    return keys[a].first < keys[b].first;
  });
  std::vector<ShellNewEntry> out;
  for (size_t i : order) {
    if (!out.empty() && core::equals_ignore_ascii_case(out.back().label, entries[i].label)) continue;
    out.push_back(std::move(entries[i]));
  }
  return out;
}

// The registered types' entries, then the desktop's templates as they are
// now, unless a type above has their label.
std::vector<ShellNewEntry> with_templates(std::vector<ShellNewEntry> out) {
  for (auto& t : template_entries()) {
    bool taken = std::any_of(out.begin(), out.end(),
                             [&](const ShellNewEntry& e) { return core::equals_ignore_ascii_case(e.label, t.label); });
    if (!taken) out.push_back(std::move(t));
  }
  return out;
}

}  // namespace

std::vector<ShellNewEntry> build_shell_new_entries() { return with_templates(registered_new_entries()); }

std::vector<ShellNewEntry> list_shell_new_entries() {
  static std::once_flag built;
  static std::vector<ShellNewEntry> registered;
  std::call_once(built, [] {
    auto guard = com_init_sta();
    registered = registered_new_entries();
  });
  return with_templates(registered);
}

sys::Result<std::string> create_shell_new_item(std::string_view folder, const ShellNewEntry& entry) {
  auto make_empty = [](const std::string& path) -> sys::Status {
    auto f = sys::create_file(path, sys::CreateMode::CreateNew);
    if (!f) return std::unexpected(f.error());
    return f->close();
  };
  // Made under the first free name with no-replace; a name taken meanwhile
  // moves on to the next number. The command runs once the file is there.
  auto name = vfs::make_with_free_name(folder, entry.item_name + entry.extension, false,
                                        [&](const std::string& path) -> sys::Status {
    return std::visit(
        [&](const auto& kind) -> sys::Status {
          using K = std::decay_t<decltype(kind)>;
          if constexpr (std::is_same_v<K, ShellNewFileName>) {
            return copy_file_new(kind.path, path);
          } else if constexpr (std::is_same_v<K, ShellNewData>) {
            auto f = sys::create_file(path, sys::CreateMode::CreateNew);
            if (!f) return std::unexpected(f.error());
            if (auto w = f->write_all(kind.bytes.data(), kind.bytes.size()); !w) return w;
            return f->close();
          } else {
            return make_empty(path);
          }
        },
        entry.kind);
  });
  if (!name) return std::unexpected(name.error());
  std::string path = core::join_path(folder, *name);
  if (const auto* command = std::get_if<ShellNewCommand>(&entry.kind)) {
    auto host = sys::to_host(path);
    if (!host) return std::unexpected(host.error());
    if (auto r = run_command(command->line, *host); !r) return std::unexpected(r.error());
  }
  return path;
}

}  // namespace orv::shell
