// The JSON form of an archive kind: its name as a string ("Zip", "SevenZ", ...).
#pragma once
#include <string>
#include <string_view>

#include "core/archive_kind.h"
#include "records/codec.h"

namespace orv::records {

template <>
struct EnumNames<core::ArchiveKind> {
  static constexpr const auto& names = core::kArchiveKindNames;
};

void serialize_archive_kind(std::string& out, core::ArchiveKind kind);
// One of the eight names, letter case counting.
ReadResult<core::ArchiveKind> deserialize_archive_kind(std::string_view text);

}  // namespace orv::records
