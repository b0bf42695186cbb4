#!/usr/bin/env python3
"""Page Down held in the quick peek of a 1920 × 1200 window over 50 JPEGs of
6000 × 4000 (auto-repeat every 33 ms, released on the last): the time from
the release until the last picture is drawn in the card (a latency of one
key release), and the highest memory above the base. The targets: on
screen within 1 s, memory never above three pictures of the card's size.
Memory is what the peek holds: resident memory less the free blocks the
heap keeps (the program's heap limits keep up to two screen-sized pictures of
freed memory as the window's resize room, whoever freed them); the resident
peak is printed beside it.
Peer: ImageMagick bringing that last picture to the card's size once
(`convert -resize`), the least any viewer has to do."""
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = 50

with Bench("peek_hold") as b:
    pics = b.work / "pics"
    pics.mkdir()
    source = b.work / "source.jpg"
    subprocess.run(["convert", "-size", "6000x4000", "plasma:fractal", "-quality", "90", source], check=True)
    data = source.read_bytes()
    for i in range(COUNT):
        (pics / f"p{i:02}.jpg").write_bytes(data + f"{i:08}".encode())
    last = pics / f"p{COUNT - 1:02}.jpg"

    ours = Cmd("quick peek", [b.bin("peek_hold"), pics], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^([0-9.]+)$")
    peer = Cmd("convert -resize", ["sh", "-c", f"convert {last} -resize 1613x1613 ppm:- > /dev/null"])
    peaks, resident_peaks, card = [], [], 0.0
    for _ in range(3):
        run = subprocess.run([b.bin("peek_hold"), pics], capture_output=True, text=True)
        lines = run.stdout.split()
        b.check(run.returncode == 0 and len(lines) == 4, f"the last picture shows ({run.returncode}: {run.stderr[-300:]})")
        resident_peaks.append(float(lines[1]))
        peaks.append(float(lines[2]))
        card = float(lines[3])
        b.say(f"release to screen {float(lines[0]) * 1000:.0f} ms, held above the base {lines[2]} MB "
              f"(resident {lines[1]} MB), one card picture {lines[3]} MB")
    memory_met = max(peaks) <= 3 * card
    t = take_turns([ours, peer])
    b.figure("release to the last of 50 pictures 6000x4000 in the peek", t["quick peek"], t["convert -resize"],
             note=f"ours within 1 s: {'yes' if t['quick peek'].median <= 1.0 else 'NO'}; "
                  f"peak held above base {max(peaks):.1f} MB (resident {max(resident_peaks):.1f} MB), three card pictures {3 * card:.1f} MB: "
                  f"{'met' if memory_met else 'MISSED'}", latency=True)
