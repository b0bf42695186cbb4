#!/usr/bin/env python3
"""100 large JPEGs (3000 x 2000, of about 1 MiB) converted to PNG fitted
into 1200 x 900 by one picture conversion job (the job runner's process,
store opening included), against ImageMagick's `convert in.jpg -resize
1200x900 out.png`, one process per picture as a shell loop runs it. Each run
writes into an emptied folder. ImageMagick resizes on every core; the job
converts one picture after another. Checked, on what the last turn wrote:
both write one PNG per picture, each of the same size in pixels.
ORV_BENCH_PICTURES sets the count (a run of 100 lasts a minute or two)."""
import os
import shutil
import subprocess
from pathlib import Path

from benchlib import Bench, Cmd, fresh_folder, run, series, take_turns

COUNT = int(os.environ.get("ORV_BENCH_PICTURES", "100"))
WIDTH, HEIGHT = 1200, 900
# 3000 x 2000 fitted into WIDTH x HEIGHT.
FITTED = "1200 800"
# The real program, not a wrapper of the same name that may come first on PATH.
CONVERT = next((p for p in ("/usr/bin/convert-im6.q16", "/usr/bin/convert") if os.path.exists(p)), "convert")


def sizes(folder):
    """{file name: "W H"} of every picture in the folder."""
    names = sorted(p.name for p in Path(folder).iterdir())
    if not names:
        return {}
    out = run(["identify", "-format", "%f %w %h\n"] + [str(Path(folder) / n) for n in names],
              capture_output=True, text=True).stdout
    return {line.split(" ", 1)[0]: line.split(" ", 1)[1] for line in out.splitlines()}


with Bench("convert_pictures") as b:
    src, ours_out, peer_out = b.work / "src", b.work / "ours", b.work / "peer"
    src.mkdir()
    # A few different pictures, each taken by as many files.
    bases = []
    for k in range(4):
        base = b.work / f"base{k}.jpg"
        run([CONVERT, "-seed", str(k + 1), "-size", "3000x2000", "plasma:fractal", "-blur", "0x1.5",
             "-quality", "90", base])
        bases.append(base)
    names = [f"photo_{i:03}.jpg" for i in range(COUNT)]
    for i, name in enumerate(names):
        shutil.copyfile(bases[i % len(bases)], src / name)
    b.say(f"{COUNT} JPEGs of 3000 x 2000, {sum((src / n).stat().st_size for n in names) / COUNT / 2**20:.2f} MiB each")

    store = b.work / "store.db"

    def fresh_store_and(folder):
        empty = fresh_folder(folder)

        def prepare():
            for p in b.work.glob("store.db*"):
                p.unlink()
            empty()
        return prepare

    ours = Cmd("conversion job", [b.bin("jobs_run"), store, "convert", src, ours_out, WIDTH, HEIGHT],
               prepare=fresh_store_and(ours_out))
    peer = Cmd("convert -resize", series([[CONVERT, src / n, "-resize", f"{WIDTH}x{HEIGHT}",
                                           peer_out / (n[:-4] + ".png")] for n in names]),
               prepare=fresh_folder(peer_out))
    # No run off the clock: the checks look at what the last turn wrote (each
    # run of a side empties its folder first), which spares two runs of a
    # minute or more each.
    t = take_turns([ours, peer], warm=False)
    want = {n[:-4] + ".png": FITTED for n in names}
    b.check_equal(sizes(peer_out), want, f"convert writes a PNG of {FITTED.replace(' ', ' x ')} per picture")
    b.check_equal(sizes(ours_out), want, "the job writes the same PNGs in pixels")
    b.figure(f"{COUNT} JPEGs of 3000 x 2000 to PNG in {WIDTH} x {HEIGHT}", t["conversion job"], t["convert -resize"],
             cpu=True, note="convert resizes on every core, the job on one")
