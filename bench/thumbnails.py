#!/usr/bin/env python3
"""Thumbnails of 1,000 generated 3000 × 2000 JPEGs shown in the Thumbnails
view of a real window while it scrolls to the end (its own time: from
switching to the view until every cell has its picture, thumbnail cache
emptied before each run), against `mogrify -thumbnail 256x256` over fresh
copies of the same files. Checked first: every cell gets a thumbnail, and
mogrify's outputs fit 256 × 256."""
import os
import shutil
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = int(os.environ.get("ORV_THUMBS_COUNT", "1000"))

with Bench("thumbnails") as b:
    pics = b.work / "pics"
    pics.mkdir()
    # One picture made by ImageMagick, then copies with a byte changed in a
    # comment, so each file is its own (no cache can share them).
    source = b.work / "source.jpg"
    subprocess.run(["convert", "-size", "3000x2000", "plasma:fractal", "-quality", "85", source], check=True)
    data = source.read_bytes()
    for i in range(COUNT):
        (pics / f"p{i:04}.jpg").write_bytes(data + f"{i:08}".encode())
    cache = b.work / "cache"
    copies = b.work / "copies"

    def fresh_cache():
        shutil.rmtree(cache, ignore_errors=True)
        cache.mkdir()

    def fresh_copies():
        shutil.rmtree(copies, ignore_errors=True)
        shutil.copytree(pics, copies)

    ours = Cmd("Thumbnails view", [b.bin("thumbnails_view"), pics], prepare=fresh_cache,
               env={"XDG_CACHE_HOME": str(cache), "QT_QPA_PLATFORM": "offscreen"}, own_time=r"^([0-9.]+)$")
    peer = Cmd("mogrify -thumbnail", ["sh", "-c", f"mogrify -thumbnail 256x256 {copies}/*.jpg"], prepare=fresh_copies)
    fresh_cache()
    out = subprocess.run([b.bin("thumbnails_view"), pics], capture_output=True, text=True,
                         env=dict(os.environ, XDG_CACHE_HOME=str(cache), QT_QPA_PLATFORM="offscreen"))
    lines = out.stdout.split()
    b.check(out.returncode == 0 and len(lines) == 2 and int(lines[1]) == COUNT,
            f"every one of {COUNT} cells gets its thumbnail while shown ({out.returncode}: {out.stdout.strip()} {out.stderr[-300:]})")
    fresh_copies()
    subprocess.run(["sh", "-c", f"mogrify -thumbnail 256x256 {copies}/*.jpg"], check=True)
    size = subprocess.run(["identify", "-format", "%w %h", copies / "p0000.jpg"], capture_output=True, text=True).stdout
    b.check(max(map(int, size.split())) == 256, f"mogrify makes 256-px thumbnails ({size})")
    t = take_turns([ours, peer])
    b.figure(f"{COUNT} JPEGs 3000x2000 to thumbnails", t["Thumbnails view"], t["mogrify -thumbnail"], target=1.0)
