// The kinds of archive the program reads and writes, with the names under
// which a kind is stored.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace orv::core {

enum class ArchiveKind : uint8_t { Zip = 0, SevenZ = 1, Tar = 2, TarGz = 3, TarBz2 = 4, Gz = 5, Bz2 = 6, Rar = 7 };

// The stored name of each kind, by its value.
inline constexpr std::array<std::string_view, 8> kArchiveKindNames{"Zip",    "SevenZ", "Tar", "TarGz",
                                                                   "TarBz2", "Gz",     "Bz2", "Rar"};

}  // namespace orv::core
