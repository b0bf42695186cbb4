#!/usr/bin/env python3
"""Property columns of a folder of 5,000 JPEGs of about 1 MiB in a real
window's Details view. Figures: the first 64 rows' cells of Dimensions and a
custom field, from the start of their load (target within 300 ms; peer: exiv2
reading those 64 files' tags, one process), and the whole SHA-256 column
against `sha256sum` over the same files (target at most 1.2 x). Checked
first: every digest equals sha256sum's. ORV_BENCH_PICTURES sets the count."""
import os
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = int(os.environ.get("ORV_BENCH_PICTURES", "5000"))

with Bench("property_cells") as b:
    pics = b.work / "pics"
    pics.mkdir()
    source = b.work / "source.jpg"
    subprocess.run(["convert", "-size", "1400x1000", "plasma:fractal", "-quality", "97", source], check=True)
    data = source.read_bytes()
    names = [f"p{i:04}.jpg" for i in range(COUNT)]
    for i, name in enumerate(names):
        (pics / name).write_bytes(data + f"{i:08}".encode())
    b.say(f"{COUNT} pictures of {len(data) / 2**20:.2f} MiB")

    run = subprocess.run([b.bin("property_cells"), pics, "all", "orvek:sha256"], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    b.check(run.returncode == 0 and len(lines) == COUNT + 1, f"every row has its digest ({run.returncode}: {run.stderr[-300:]})")
    ours_digests = dict(line.split("\t") for line in lines[1:])
    peer_out = subprocess.run(["sha256sum"] + names, cwd=pics, capture_output=True, text=True, check=True).stdout
    peer_digests = {n.strip(): d for d, n in (line.split("  ", 1) for line in peer_out.splitlines())}
    b.check_equal(ours_digests, peer_digests, "the digests of sha256sum")

    first = Cmd("first 64 rows", [b.bin("property_cells"), pics, "first", "System.Image.Dimensions", "custom"],
                env={"QT_QPA_PLATFORM": "offscreen"}, own_time=r"\A([0-9.]+)$")
    exiv = Cmd("exiv2 of 64 files", ["exiv2", "-pa"] + [pics / n for n in names[:64]])
    t = take_turns([first, exiv])
    b.figure("Dimensions and a custom field, first 64 of 5,000 rows", t["first 64 rows"], t["exiv2 of 64 files"],
             note=f"within 300 ms: {'met' if t['first 64 rows'].median <= 0.3 else 'MISSED'}", latency=True)

    sha = Cmd("SHA-256 column", [b.bin("property_cells"), pics, "all", "orvek:sha256"],
              env={"QT_QPA_PLATFORM": "offscreen"}, own_time=r"\A([0-9.]+)$")
    peer = Cmd("sha256sum", ["sha256sum"] + names, cwd=pics)
    t = take_turns([sha, peer])
    b.figure(f"SHA-256 column of {COUNT} files", t["SHA-256 column"], t["sha256sum"], target=1.2)
