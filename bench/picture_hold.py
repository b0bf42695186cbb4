#!/usr/bin/env python3
"""Right held in the picture window over 50 JPEGs of 6000 × 4000 (auto-repeat
every 33 ms, then released on the last): the time from the release until the
last picture is drawn (a latency of one key release), and the highest resident memory above the base. The
targets: on screen within 1 s, memory never above three decoded pictures
(3 × 6000 × 4000 × 4 bytes). Peer: ImageMagick decoding that last picture
once (`convert last.jpg ppm:-`), the least any viewer has to do."""
import subprocess

from benchlib import Bench, Cmd, take_turns

COUNT = 50
PICTURE_MB = 6000 * 4000 * 4 / 2**20

with Bench("picture_hold") as b:
    pics = b.work / "pics"
    pics.mkdir()
    source = b.work / "source.jpg"
    subprocess.run(["convert", "-size", "6000x4000", "plasma:fractal", "-quality", "90", source], check=True)
    data = source.read_bytes()
    for i in range(COUNT):
        (pics / f"p{i:02}.jpg").write_bytes(data + f"{i:08}".encode())
    last = pics / f"p{COUNT - 1:02}.jpg"

    ours = Cmd("picture window", [b.bin("picture_hold"), pics], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"^([0-9.]+)$")
    peer = Cmd("convert to ppm", ["sh", "-c", f"convert {last} ppm:- > /dev/null"])
    peaks = []
    for _ in range(3):
        run = subprocess.run([b.bin("picture_hold"), pics], capture_output=True, text=True)
        lines = run.stdout.split()
        b.check(run.returncode == 0 and len(lines) == 3, f"the last picture shows ({run.returncode}: {run.stderr[-300:]})")
        peaks.append(float(lines[1]))
        b.say(f"release to screen {float(lines[0]) * 1000:.0f} ms, memory above the base {lines[1]} MB, "
              f"{lines[2]} pictures shown")
    b.check(max(peaks) <= 3 * PICTURE_MB,
            f"memory above the base at most three decoded pictures ({max(peaks):.0f} <= {3 * PICTURE_MB:.0f} MB)")
    t = take_turns([ours, peer])
    b.figure("release to the last of 50 pictures 6000x4000", t["picture window"], t["convert to ppm"],
             note=f"ours within 1 s: {'yes' if t['picture window'].median <= 1.0 else 'NO'}; "
                  f"peak above base {max(peaks):.0f} MB of {3 * PICTURE_MB:.0f}", latency=True)
