#!/usr/bin/env python3
# A stand-in thumbnailer: test_thumbnailer.py LOG SIZE INPUT OUTPUT.
# Notes its arguments in LOG, then writes a blue PNG of SIZE x SIZE/2 to
# OUTPUT; an input whose content begins with "fail" makes it fail, "slow"
# makes it sleep, "huge" makes it write far more than a thumbnail.
import struct
import sys
import time
import zlib

log, size, src, out = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
with open(log, "a") as f:
    f.write(repr(sys.argv[2:]) + "\n")
head = open(src, "rb").read(4)
if head == b"fail":
    sys.exit(1)
if head == b"slow":
    time.sleep(60)
if head == b"huge":
    with open(out, "wb") as f:
        while True:
            f.write(b"\0" * (1 << 20))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


w, h = size, max(1, size // 2)
raw = b"".join(b"\x00" + bytes((0, 0, 255)) * w for _ in range(h))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
with open(out, "wb") as f:
    f.write(png)
