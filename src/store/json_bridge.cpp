/*
 * Turns an archive kind into its name as a JSON string and back, both ways through one table
 * indexed by the enum's numeric value.
 */
#include "store/json_bridge.h"

#include <array>

#include "records/codec.h"

namespace orv::store::bridge {
namespace {

// The order must follow the enumerators' values: value 1 writes "SevenZ" and is read back from it.
constexpr std::array<std::string_view, 8> kNames = {"Zip", "SevenZ", "Tar", "TarGz", "TarBz2", "Gz", "Bz2", "Rar"};

}  // namespace

void serialize_archive_kind(std::string& out, vfs::ArchiveKind kind) {
  records::write_string(out, kNames.at(static_cast<size_t>(kind)));
}

std::optional<vfs::ArchiveKind> deserialize_archive_kind(std::string_view text) {
  auto name = records::from_json<std::string>(text);
  if (!name) return std::nullopt;
  for (size_t i = 0; i < kNames.size(); ++i)
    if (*name == kNames[i]) return static_cast<vfs::ArchiveKind>(i);
  return std::nullopt;
}

}  // namespace orv::store::bridge
