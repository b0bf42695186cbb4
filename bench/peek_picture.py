#!/usr/bin/env python3
"""Space on a 24-megapixel JPEG (6000 × 4000, made by ImageMagick) in a real
1920 × 1200 window with the preview pane hidden: from the key until the quick
peek has drawn the picture fitted to its card, against
`convert -resize` of the same file to the card's size. The target: at most
120 ms (the wait after a focus change) plus 1.2 × convert. Checked first: the
peek's picture has convert's size."""
import subprocess

from benchlib import Bench, Cmd, take_turns

with Bench("peek_picture") as b:
    pics = b.work / "pics"
    pics.mkdir()
    big = pics / "big.jpg"
    subprocess.run(["convert", "-size", "6000x4000", "plasma:fractal", "-quality", "90", big], check=True)
    (pics / "notes.txt").write_text("a neighbour\n")
    out = b.work / "out.ppm"

    run = subprocess.run([b.bin("peek_picture"), pics, "big.jpg"], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    b.check(run.returncode == 0 and len(lines) == 3, f"the peek shows the picture ({run.returncode}: {run.stderr[-300:]})")
    side = int(lines[2])
    fit = f"{side}x{side}"
    ours = Cmd("quick peek", [b.bin("peek_picture"), pics, "big.jpg"], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^([0-9.]+)$")
    peer = Cmd("convert -resize", ["convert", big, "-resize", fit, out])
    subprocess.run(["convert", big, "-resize", fit, out], check=True)
    size = subprocess.run(["identify", "-format", "%wx%h", out], capture_output=True, text=True).stdout
    b.check(size == lines[1], f"convert makes the peek's size ({size} and {lines[1]})")
    t = take_turns([ours, peer])
    allowed = 0.120 + 1.2 * t["convert -resize"].median
    b.figure(f"24 MP JPEG from Space to the card ({lines[1]})", t["quick peek"], t["convert -resize"],
             note=f"target 120 ms + 1.2 x convert = {allowed * 1000:.0f} ms: "
                  f"{'met' if t['quick peek'].median <= allowed else 'MISSED'}", latency=True)
