#include "shell/takeover.h"

#include <cstdio>

#include "i18n/translate.h"
#include "sys/desktop_apps.h"
#include "sys/desktop_entry.h"
#include "sys/environment.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "sys/utf8.h"
#include "sys/registry.h"
#include "sys/utf16.h"
#include "sys/xdg_dirs.h"
#include "sys/host_files.h"

namespace orv::shell {
namespace {

using sys::RegHive;

constexpr std::string_view kVerb = "Orvanel";
constexpr std::string_view kPrevious = "OrvanelPrevious";
constexpr size_t kMaxTextBytes = 2048;
constexpr std::string_view kShellKeys[] = {"Classes\\Directory\\shell", "Classes\\Drive\\shell",
                                           "Classes\\Folder\\shell"};
constexpr std::string_view kWinE = "Classes\\CLSID\\{52205fd8-5dfb-447d-801a-d0b52f2e83e1}\\shell\\opennewwindow";

// The desktop's side: this program's desktop file as the default application
// of folders in the user's mimeapps.list, and the default it replaced, kept
// in the program's own records under the root.
constexpr std::string_view kFolderType = "inode/directory";
constexpr std::string_view kDesktopRecord = "Orvanel\\DesktopFolders";
constexpr std::string_view kPreviousDefault = "PreviousDefault";

std::string key_of(std::string_view root, std::string_view rest) {
  return std::string(root) + "\\" + std::string(rest);
}

void delete_tree(std::string_view key) {
  auto r = sys::reg_delete_tree(RegHive::CurrentUser, key);
  if (!r && r.error().code != sys::ERROR_FILE_NOT_FOUND)
    std::fprintf(stderr, "couldn't delete HKCU\\%.*s: %s\n", static_cast<int>(key.size()), key.data(),
                 r.error().message().c_str());
}

// Opens the key as for writing (creating it) and removes the value; failures are ignored.
void delete_value(std::string_view key, std::string_view value) {
  auto k = sys::reg_create_key(RegHive::CurrentUser, key);
  if (k) (void)sys::reg_delete_value(*k, value);
}

sys::Status install_verb(std::string_view shell_key, const std::string& command) {
  std::string verb_key = std::string(shell_key) + "\\" + std::string(kVerb);
  if (auto r = write_user_text(verb_key, "", i18n::translate_static("", "Open in Orvanel")); !r) return r;
  if (auto r = write_user_text(verb_key + "\\command", "", command); !r) return r;
  auto current = read_user_text(shell_key, "");
  if (current && !current->empty() && *current != kVerb) {
    if (auto r = write_user_text(shell_key, kPrevious, *current); !r) return r;
  }
  return write_user_text(shell_key, "", kVerb);
}

bool names_this_program(const std::optional<std::string>& entry) {
  if (!entry) return false;
  std::string_view v = *entry;
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  return v == kDesktopFileId || v.starts_with(std::string(kDesktopFileId) + ";");
}

// Installs (or renews) the desktop file, then makes it the folders' default.
sys::Status take_over_desktop_folders(std::string_view root, std::string_view program_path) {
  std::string host;
  if (program_path.starts_with("/")) {
    host = std::string(program_path);
  } else {
    auto h = sys::to_host(program_path);
    if (!h) return std::unexpected(h.error());
    host = *h;
  }
  auto file = desktop_file_path();
  if (!file) return sys::fail(sys::ERROR_PATH_NOT_FOUND, "XDG_DATA_HOME");
  if (auto r = sys::write_file_atomically(*file, desktop_file_text(host), 0644); !r) return r;
  auto current = sys::user_default_entry(kFolderType);
  if (!names_this_program(current)) {
    if (auto r = write_user_text(key_of(root, kDesktopRecord), kPreviousDefault, current.value_or("")); !r) return r;
  }
  return sys::set_user_default_entry(kFolderType, std::string(kDesktopFileId) + ";");
}

// Gives the folders' default back when it is still this program's.
void give_back_desktop_folders(std::string_view root) {
  std::string record = key_of(root, kDesktopRecord);
  if (names_this_program(sys::user_default_entry(kFolderType))) {
    auto previous = read_user_text(record, kPreviousDefault);
    std::optional<std::string> restored;
    if (previous && !previous->empty()) restored = *previous;
    if (auto r = sys::set_user_default_entry(kFolderType, restored); !r)
      std::fprintf(stderr, "couldn't give folders back to the desktop: %s\n", r.error().message().c_str());
  }
  delete_value(record, kPreviousDefault);
  // The desktop file goes too: its MimeType would still offer this program
  // for folders where nothing else is the default.
  if (auto file = desktop_file_path()) (void)sys::remove_host_if_present(*file);
}

}  // namespace

std::optional<std::string> desktop_file_path() {
  auto data = sys::xdg_data_home();
  if (!data) return std::nullopt;
  return *data + "/applications/" + std::string(kDesktopFileId);
}

std::string desktop_file_text(std::string_view host_program) {
  std::string exec = sys::quote_exec_argument(host_program) + " --open-window %f";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Orvanel\n"
         "Exec=" + sys::escape_key_value(exec) + "\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "MimeType=inode/directory;\n"
         "Categories=System;FileTools;FileManager;\n";
}

std::optional<std::string> read_user_text(std::string_view key, std::string_view value) {
  auto k = sys::reg_open_key(RegHive::CurrentUser, key);
  if (!k) return std::nullopt;
  auto v = sys::reg_query_value(*k, value);
  if (!v || v->data.size() > kMaxTextBytes) return std::nullopt;
  std::string text = sys::utf16_to_utf8_lossy(sys::utf16le_units(v->data));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

sys::Status write_user_text(std::string_view key, std::string_view value, std::string_view text) {
  auto k = sys::reg_create_key(RegHive::CurrentUser, key);
  if (!k) return std::unexpected(k.error());
  return sys::reg_set_value(*k, value, sys::REG_SZ, sys::reg_sz_data(text));
}

std::string registry_root() {
  if (auto env = sys::env_value("ORVANEL_REGISTRY"); env && sys::is_valid_utf8(*env)) return *env;
  return "Software";
}

bool folder_shell_claimed(std::string_view root) {
  auto v = read_user_text(key_of(root, kShellKeys[2]), "");
  return v && !v->empty() && *v != kVerb;
}

bool folders_open_here(std::string_view root) {
  return read_user_text(key_of(root, kShellKeys[0]), "") == kVerb &&
         read_user_text(key_of(root, kShellKeys[1]), "") == kVerb &&
         read_user_text(key_of(root, kWinE) + "\\command", "").has_value() && !folder_shell_claimed(root) &&
         sys::desktop_default_app_id(kFolderType) == kDesktopFileId;
}

sys::Status take_over_folders(std::string_view root, std::string_view program_path) {
  std::string quoted = "\"" + std::string(program_path) + "\" --open-window";
  std::string with_item = quoted + " \"%1\"";
  if (auto r = install_verb(key_of(root, kShellKeys[0]), with_item); !r) return r;
  if (auto r = install_verb(key_of(root, kShellKeys[1]), with_item); !r) return r;
  if (folder_shell_claimed(root)) {
    if (auto r = install_verb(key_of(root, kShellKeys[2]), with_item); !r) return r;
  }
  std::string command_key = key_of(root, kWinE) + "\\command";
  if (auto r = write_user_text(command_key, "", quoted); !r) return r;
  if (auto r = write_user_text(command_key, "DelegateExecute", ""); !r) return r;
  return take_over_desktop_folders(root, program_path);
}

void remove_folder_takeover(std::string_view root) {
  for (std::string_view s : kShellKeys) {
    std::string shell_key = key_of(root, s);
    delete_tree(shell_key + "\\" + std::string(kVerb));
    if (read_user_text(shell_key, "") == kVerb) {
      auto previous = read_user_text(shell_key, kPrevious);
      if (previous && !previous->empty())
        (void)write_user_text(shell_key, "", *previous);
      else
        delete_value(shell_key, "");
    }
    delete_value(shell_key, kPrevious);
  }
  delete_tree(key_of(root, kWinE));
  give_back_desktop_folders(root);
}

std::optional<std::string> set_folder_takeover(bool on, std::string_view program_path) {
  std::string root = registry_root();
  if (folders_open_here(root) == on) return std::nullopt;
  if (!on) {
    remove_folder_takeover(root);
    return std::nullopt;
  }
  if (auto r = take_over_folders(root, program_path); !r) return r.error().message();
  return std::nullopt;
}

std::optional<std::string> set_own_folder_takeover(bool on) {
  if (!on) return set_folder_takeover(false, {});
  auto program = sys::own_program_file();
  if (!program) return std::nullopt;
  auto failed = set_folder_takeover(true, sys::replace_invalid_utf8(*program));
  // What a failed takeover wrote before its failure is taken back: folders
  // are then either this program's or not, never half.
  if (failed) remove_folder_takeover(registry_root());
  return failed;
}

void give_back_folders() { remove_folder_takeover(registry_root()); }

bool is_installed_at(std::string_view program_host_path) {
  const size_t slash = program_host_path.rfind('/');
  if (slash == std::string_view::npos) return false;
  const std::string folder(program_host_path.substr(0, slash + 1));
  return sys::host_item_exists(folder + "unins000.exe");
}

bool is_installed() {
  auto program = sys::own_program_file();
  return program && is_installed_at(*program);
}

}  // namespace orv::shell
