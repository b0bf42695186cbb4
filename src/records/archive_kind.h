// The JSON form of an archive kind: its name as a string ("Zip", "SevenZ", ...),
// one of the eight names, letter case counting.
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

}  // namespace orv::records
