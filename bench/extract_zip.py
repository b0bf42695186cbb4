#!/usr/bin/env python3
"""Extracting zips made by bsdtar, against `bsdtar -xf`, with the peak memory
of each: one of 10,000 files (text-like, sizes from a few bytes to a few
hundred KiB) and one of a single 1 GiB file (compressible data); and a zip of
1,000,000 one-byte files (made by Python's zipfile) for the memory that many
entries take, extracted once by each side (a million files take each about
a minute to make). Each side starts with its previous output removed and every
disk flushed, off the clock. Should one extraction of the first two be
quicker than most of a second, a run extracts the zip several times, into new
folders, as many for both. Checked first: both outputs hold the archive's
files with the same bytes."""
import os
import random
import shutil
import zipfile

from benchlib import Bench, Cmd, Timing, fresh_folder, into_folders, repeats_for, run, take_turns, tree_digest
from folders import text


with Bench("extract_zip") as b:
    rng = random.Random(10)
    many, one = b.work / "many", b.work / "one"
    for i in range(10_000):
        folder = many / f"folder {i // 500:02}"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"document {i:05}.txt").write_bytes(text(rng, int(rng.paretovariate(1.1) * 1500) % 400_000))
    one.mkdir()
    chunk = text(rng, 8 << 20)
    with open(one / "big.log", "wb") as f:
        for i in range(128):
            f.write(chunk[i * 4096:] + chunk[:i * 4096])
    for name, src, label in (("many.zip", many, "zip of 10,000 files"), ("one.zip", one, "zip of one 1 GiB file")):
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
    entries = int(os.environ.get("ORV_ZIP_ENTRIES", 1_000_000))
    archive = b.work / "entries.zip"
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_STORED) as z:
        for i in range(entries):
            z.writestr(f"d{i // 1000:04}/f{i:07}.txt", "x")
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
