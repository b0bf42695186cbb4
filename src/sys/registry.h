// The registry of this program: a small tree of keys and typed values kept in
// files under the user's config folder (one file per hive). Keys are named by
// backslash-separated paths below their hive and matched ignoring ASCII letter
// case, as the Windows registry matches them.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

enum class RegHive { CurrentUser, ClassesRoot };

enum RegType : uint32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
  REG_QWORD = 11,
};

struct RegValue {
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
};

// An open key: its hive and its path as stored (letter case of the stored key).
struct RegKey {
  RegHive hive = RegHive::CurrentUser;
  std::string path;
};

// Opens an existing key; ERROR_FILE_NOT_FOUND when it (or a parent) is missing.
Result<RegKey> reg_open_key(RegHive hive, std::string_view path);

// Opens a key, creating it and its missing parents.
Result<RegKey> reg_create_key(RegHive hive, std::string_view path);

// A value of the key; the empty name is the key's default value.
// ERROR_FILE_NOT_FOUND when the key or the value is missing.
Result<RegValue> reg_query_value(const RegKey& key, std::string_view name);

// Sets a value of the key (the key must still exist).
Status reg_set_value(const RegKey& key, std::string_view name, uint32_t type, std::span<const uint8_t> data);

// Removes a value; ERROR_FILE_NOT_FOUND when it isn't there.
Status reg_delete_value(const RegKey& key, std::string_view name);

// Removes a key with everything below it; ERROR_FILE_NOT_FOUND when missing.
Status reg_delete_tree(RegHive hive, std::string_view path);

// The names of the key's subkeys, sorted by their bytes.
Result<std::vector<std::string>> reg_enum_subkeys(const RegKey& key);

// The text as REG_SZ data: little-endian UTF-16 with one terminating NUL.
std::vector<uint8_t> reg_sz_data(std::string_view text);

// The host folder that holds the hive files: $XDG_CONFIG_HOME/orvanel/registry,
// else ~/.config/orvanel/registry.
std::string registry_folder();

// "HKEY_CURRENT_USER" / "HKEY_CLASSES_ROOT".
std::string_view hive_name(RegHive hive);

}  // namespace orv::sys
