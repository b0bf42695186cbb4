// Makes test archives with other programs (bsdtar, 7zz, python's zipfile)
// and runs small shell steps for the tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orv::test {

// Runs a shell command in `dir`; true when it exits with 0.
inline bool sh(const std::string& dir, const std::string& cmd) {
  std::string full = "cd '" + dir + "' && " + cmd + " >/dev/null 2>&1";
  return std::system(full.c_str()) == 0;
}

// Runs python3 with the program given on its standard input.
inline bool python(const std::string& dir, const std::string& program) {
  std::string full = "cd '" + dir + "' && python3 - >/dev/null 2>&1 <<'PYEOF'\n" + program + "\nPYEOF";
  return std::system(full.c_str()) == 0;
}

// make_rar(name, [(stored name, data or None for a folder, flags)]) writes a RAR 4 archive.
inline constexpr const char* kRarWriter = R"PY(
import struct, zlib
def dos(y, mo, d, h, mi, s):
    return ((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s // 2)
def block(kind, flags, body):
    head = struct.pack('<BHH', kind, flags, 7 + len(body)) + body
    return struct.pack('<H', zlib.crc32(head) & 0xFFFF) + head
def make_rar(path, entries):
    out = b'Rar!\x1a\x07\x00' + block(0x73, 0, b'\x00' * 6)
    for name, data, flags in entries:
        n = name.encode()
        is_dir = data is None
        data = data or b''
        flags |= 0x8000 | (0xE0 if is_dir else 0)
        attr = 0o40755 if is_dir else 0o100644
        crc = zlib.crc32(data) ^ (1 if flags & 0x10000 else 0)  # 0x10000: a wrong checksum
        flags &= 0xFFFF
        body = struct.pack('<IIBIIBBHI', len(data), len(data), 3, crc, dos(2021, 3, 4, 5, 6, 8),
                           20, 0x30, len(n), attr) + n
        out += block(0x74, flags, body) + data
    out += bytes.fromhex('c43d7b00400700')
    open(path, 'wb').write(out)
)PY";

}  // namespace orv::test
