#!/usr/bin/env python3
"""Extracting zips made by bsdtar, against `bsdtar -xf`, with the peak memory
of each: one of 10,000 files (text-like, sizes from a few bytes to a few
hundred KiB) and one of a single 1 GiB file (compressible data); and a zip of
1,000,000 one-byte files (stored, as Python's zipfile writes them) for the
memory that many entries take, extracted once by each side (a million files
take each about a minute to make). Each side starts with its previous output removed and every
disk flushed, off the clock. Should one extraction of the first two be
quicker than most of a second, a run extracts the zip several times, into new
folders, as many for both. Checked first: both outputs hold the archive's
files with the same bytes.

  extract_zip.py [many] [one] [entries]   (rows: only those; all by default)"""
import os
import random
import shutil
import struct
import sys
import zlib

from benchlib import Bench, Cmd, Timing, fresh_folder, into_folders, repeats_for, run, take_turns, tree_digest
from folders import text


def write_one_byte_zip(path, names):
    """A stored zip of one-byte files "x", as zipfile writes it (a minute
    quicker for a million entries than zipfile itself)."""
    crc = zlib.crc32(b"x")
    stamp = (2024 - 1980) << 25 | 1 << 21 | 1 << 16  # 2024-01-01 00:00
    local, central = bytearray(), bytearray()
    for name in names:
        n = name.encode()
        central += struct.pack("<4s6H3I5H2I", b"PK\x01\x02", 3 << 8 | 20, 20, 0, 0, stamp & 0xFFFF, stamp >> 16, crc, 1, 1,
                               len(n), 0, 0, 0, 0, 0o100644 << 16, len(local)) + n
        local += struct.pack("<4s5H3I2H", b"PK\x03\x04", 20, 0, 0, stamp & 0xFFFF, stamp >> 16, crc, 1, 1, len(n), 0) \
            + n + b"x"
    count = len(names)
    with open(path, "wb") as f:
        f.write(local)
        f.write(central)
        if count < 0xFFFF:
            f.write(struct.pack("<4s4H2IH", b"PK\x05\x06", 0, 0, count, count, len(central), len(local), 0))
            return
        # Zip64 end records: more entries than the short count holds.
        at = len(local) + len(central)
        f.write(struct.pack("<4sQ2H2I4Q", b"PK\x06\x06", 44, 45, 45, 0, 0, count, count, len(central), len(local)))
        f.write(struct.pack("<4sIQI", b"PK\x06\x07", 0, at, 1))
        f.write(struct.pack("<4s4H2IH", b"PK\x05\x06", 0, 0, 0xFFFF, 0xFFFF, len(central), len(local), 0))


ROWS = ("many", "one", "entries")
wanted = [a for a in sys.argv[1:] if a in ROWS] or list(ROWS)

with Bench("extract_zip") as b:
    rng = random.Random(10)
    many, one = b.work / "many", b.work / "one"
    for i in range(10_000):
        folder = many / f"folder {i // 500:02}"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"document {i:05}.txt").write_bytes(text(rng, int(rng.paretovariate(1.1) * 1500) % 400_000))
    one.mkdir()
    if "one" in wanted:
        chunk = text(rng, 8 << 20)
        with open(one / "big.log", "wb") as f:
            for i in range(128):
                f.write(chunk[i * 4096:] + chunk[:i * 4096])
    for row, name, src, label in (("many", "many.zip", many, "zip of 10,000 files"),
                                  ("one", "one.zip", one, "zip of one 1 GiB file")):
        if row not in wanted:
            continue
        archive = b.work / name
        run(["bsdtar", "-cf", archive, "--format", "zip", "-C", src, "."])
        want = tree_digest(src)
        o1, o2 = b.work / "o1", b.work / "o2"

        def commands(n):
            return [into_folders("extract", lambda f: [b.bin("extract"), archive, f], o1, n)[0],
                    into_folders("bsdtar -xf", lambda f: ["bsdtar", "-xf", archive, "-C", f], o2, n)[0]]

        for c in commands(1):
            c.run()
        b.check_equal(tree_digest(o1 / "r0"), want, f"{name}: our output holds the archive's files")
        b.check_equal(tree_digest(o2 / "r0"), want, f"{name}: bsdtar's output holds the same")
        n = repeats_for(commands)
        t = take_turns(commands(n), turns=7)
        b.figure(label, t["extract"], t["bsdtar -xf"], target=1.1, per=n)

    # 1,000,000 entries: the memory a big table of contents takes. One run
    # of each side is enough for peak memory (each takes about a minute, most
    # of it the file system making a million files), so its time is one run's.
    shutil.rmtree(many, ignore_errors=True)
    shutil.rmtree(one, ignore_errors=True)
    if "entries" in wanted:
        entries = int(os.environ.get("ORV_ZIP_ENTRIES", 1_000_000))
        archive = b.work / "entries.zip"
        write_one_byte_zip(archive, [f"d{i // 1000:04}/f{i:07}.txt" for i in range(entries)])
        o1, o2 = b.work / "o1", b.work / "o2"
        remove = lambda folder: run(["rm", "-rf", folder])
        remove(o1)
        remove(o2)
        ours = Cmd("extract", [b.bin("extract"), archive, o1], prepare=fresh_folder(o1))
        peer = Cmd("bsdtar -xf", ["bsdtar", "-xf", archive, "-C", o2], prepare=fresh_folder(o2))
        t = {}
        for c in (ours, peer):
            t[c.label] = Timing(c.label)
            seconds, rss = c.run()
            t[c.label].times.append(seconds)
            t[c.label].rss_kb.append(rss)
        count = lambda root: sum(len(files) for _, _, files in os.walk(root))
        b.check_equal(count(o1), entries, "every entry extracted by ours")
        b.check_equal(count(o2), entries, "and by bsdtar")
        remove(o1)
        remove(o2)
        b.figure(f"zip of {entries:,} one-byte files", t["extract"], t["bsdtar -xf"],
                 note=f"peak memory ratio {t['extract'].peak_mb / t['bsdtar -xf'].peak_mb:.2f}; one run each")
