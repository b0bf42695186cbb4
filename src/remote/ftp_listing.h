// The forms of FTP listing lines: MLSD fact lines, Unix "ls -l" lines and DOS
// lines. A parser gives no entry for a line it doesn't accept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "remote/session.h"

namespace orv::remote {

// `self_or_parent`, when given, is set for a line of type "cdir" or "pdir",
// which names the listed folder itself or its parent, whatever its name.
std::optional<RemoteEntry> parse_mlsd_line(std::string_view line, bool* self_or_parent = nullptr);
// `now_ms` decides the year of a date given without one.
std::optional<RemoteEntry> parse_unix_line(std::string_view line, int64_t now_ms);
std::optional<RemoteEntry> parse_dos_line(std::string_view line);
// A LIST line: Unix, else DOS, else MLSD facts after one leading space.
std::optional<RemoteEntry> parse_list_line(std::string_view line, int64_t now_ms, bool* self_or_parent = nullptr);

// Milliseconds since 1970 of a UTC calendar moment.
int64_t utc_ms(int year, int month, int day, int hour, int minute, int second);
// A moment as MLSD's "modify" fact, MDTM and MFMT give it (YYYYMMDDHHMMSS,
// maybe with a fraction of a second), and the text of one (whole seconds).
std::optional<int64_t> ftp_moment_ms(std::string_view value);
std::string ftp_moment_text(int64_t ms);

}  // namespace orv::remote
