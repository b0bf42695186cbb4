#!/usr/bin/env python3
"""A 24-megapixel JPEG (6000 × 4000, made by ImageMagick) previewed in the
preview pane of a real window: from the focus reaching it until the pane has
drawn the fitted picture (the 120-ms wait after the last focus change
included), the latency of one focus change, against `convert -resize 1600x1600` of the same file. Checked
first: the pane's picture fits 1,600 × 1,600 with the file's aspect, its
caption gives the full size, and convert's output has the same size."""
import subprocess

from benchlib import Bench, Cmd, take_turns

with Bench("preview_picture") as b:
    pics = b.work / "pics"
    pics.mkdir()
    big = pics / "big.jpg"
    subprocess.run(["convert", "-size", "6000x4000", "plasma:fractal", "-quality", "90", big], check=True)
    (pics / "notes.txt").write_text("a neighbour\n")
    out = b.work / "out.jpg"

    ours = Cmd("preview pane", [b.bin("preview_picture"), pics, "big.jpg"], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^([0-9.]+)$")
    peer = Cmd("convert -resize 1600x1600", ["convert", big, "-resize", "1600x1600", out])
    run = subprocess.run([b.bin("preview_picture"), pics, "big.jpg"], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    b.check(run.returncode == 0 and len(lines) == 3, f"the pane shows the picture ({run.returncode}: {run.stderr[-300:]})")
    b.check(lines[1] == "1600x1067", f"the pane's picture fits 1600 x 1600 ({lines[1]})")
    b.check(lines[2].startswith("6000 \u00d7 4000 \u00b7 "), f"the caption gives the full size ({lines[2]})")
    subprocess.run(["convert", big, "-resize", "1600x1600", out], check=True)
    size = subprocess.run(["identify", "-format", "%wx%h", out], capture_output=True, text=True).stdout
    b.check(size == "1600x1067", f"convert makes the same size ({size})")
    t = take_turns([ours, peer])
    b.figure("24 MP JPEG from focus to the pane", t["preview pane"], t["convert -resize 1600x1600"], target=1.0,
             note=f"ours under 400 ms: {'yes' if t['preview pane'].median <= 0.4 else 'NO'}", latency=True)
