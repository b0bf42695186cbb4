#!/usr/bin/env python3
"""A new drive showing in the drives bar of a real window (offscreen
platform): an ext4 image on a loop device is mounted while the window is
open, in a mount namespace of the benchmark's own (nothing outside it sees
the mount), and the clock runs from the end of `mount` to the first frame
drawn after the bar gained the drive. Each turn is a new window in a new
namespace, the mount coming at a different moment of the window's checks
for new drives (once a second), so that the turns spread over their whole
cycle. Figure: the median with the slowest turn; limit 1.5 s for both. No
peer. Run as root (the loop device and the namespace need it)."""
import os
import random
import statistics
import subprocess
import sys

from benchlib import Bench, CheckFailed, Timing, run, turns_wanted

LIMIT = 1.5

# Inside the namespace: the window, then the mount once it is ready; prints the seconds between.
INNER = """
import subprocess, sys, time
program, folder, device, point, pause = sys.argv[1:6]
subprocess.run(["mount", "--make-rprivate", "/"], check=True)
window = subprocess.Popen([program, folder], stdout=subprocess.PIPE, text=True)
try:
    ready = window.stdout.readline()
    if not ready.startswith("ready "):
        sys.exit(f"the window never got ready ({window.wait()})")
    time.sleep(float(pause))
    subprocess.run(["mount", "-o", "ro", device, point], check=True)
    mounted = time.monotonic()
    shown = window.stdout.readline()
    if not shown.startswith("shown "):
        sys.exit(f"the drive never showed ({window.wait()})")
    print(f"seconds {float(shown.split()[1]) - mounted:.6f}")
finally:
    window.kill()
    window.wait()
"""

if os.geteuid() != 0:
    sys.exit("drive_mount: needs root for the loop device and the mount namespace")

with Bench("drive_mount") as b:
    image, point, folder = b.work / "drive.img", b.work / "mnt", b.work / "folder"
    point.mkdir()
    folder.mkdir()
    (folder / "a.txt").write_text("a")
    with open(image, "wb") as f:
        f.truncate(16 << 20)
    run(["mkfs.ext4", "-q", "-F", image])
    device = run(["losetup", "--find", "--show", image], capture_output=True, text=True).stdout.strip()
    try:
        b.check(device.startswith("/dev/loop"), f"the image is on {device}")
        rng = random.Random(5)
        ours = Timing("drive shown")
        turns = turns_wanted(7)
        for k in range(turns + 1):  # the first is untimed
            p = subprocess.run(["unshare", "--mount", "--propagation", "private", sys.executable, "-c", INNER,
                                b.bin("drive_bar"), folder, device, point, f"{rng.uniform(0, 1):.3f}"],
                               capture_output=True, text=True, timeout=120,
                               env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
            if p.returncode != 0 or not p.stdout.startswith("seconds "):
                raise CheckFailed(f"turn {k}: {p.returncode} {p.stdout[-300:]} {p.stderr[-600:]}")
            if k:
                ours.add(float(p.stdout.split()[1]))
        b.check(not os.path.ismount(point), "the mount stayed inside the benchmark's namespace")
        worst = max(ours.times)
        b.figure("a mounted drive in the drives bar", ours, latency=True, limit=LIMIT,
                 note=f"slowest turn {worst:.2f} s, at most {LIMIT} s: {'met' if worst <= LIMIT else 'MISSED'}; "
                      f"mean {statistics.mean(ours.times):.2f} s")
    finally:
        subprocess.run(["losetup", "--detach", device], capture_output=True)
