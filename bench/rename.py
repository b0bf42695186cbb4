#!/usr/bin/env python3
"""The batch rename dialog in an offscreen window of the program (Release):
- 20,000 files selected, the pattern "Holiday [#]" typed key by key: the
  slowest key, from the field's change until the window drew the new
  preview, must stay within 100 ms (no peer: a limit); with it, the slowest
  time the UI thread spent on a key itself (the preview is planned on a
  worker);
- 5,000 files renamed by the dialog as one rename job, from the press of
  Rename (which closes it) until the window's list shows every new name and
  the window has stopped drawing: its last frame before a second without one
  (what follows the new names, such as the job's notice or a row's colour
  changing, is on the clock; the window is past its opening by then, as a
  user's is), against one process renaming the same
  files to the same names in a loop (a rename call per file, in the folder
  it opened; timed from its first rename to its last, as the names are known
  to the dialog before its press). The job writes its file log and undo
  record to a store file of its own (made before the run), as the program
  does. The loop writes no file log and no undo
  record, and shows nothing: a floor rather than a peer doing the same. A run of each side renames several
  folders of 5,000 files (one window or loop process each, made before the
  run), as many for both, until the quicker side's run lasts most of a
  second.
The two key figures are latencies of one key (no run of their own to
lengthen). Checked first: the preview's rows and last name, and the same
names on disk after both renames."""
import shutil
import subprocess

from benchlib import Bench, Cmd, repeats_for, series, sync, take_turns

PREVIEW_FILES = 20_000
APPLY_FILES = 5_000
# The peer: one process, a rename per file in name order.
LOOP = """
import os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_DIRECTORY)
names = sorted(n for n in os.listdir(fd) if n.startswith("IMG_") and n.endswith(".jpg"))
start = time.perf_counter()
for i, name in enumerate(names, 1):
    os.rename(name, f"Holiday {i}.jpg", src_dir_fd=fd, dst_dir_fd=fd)
print(f"seconds {time.perf_counter() - start:.6f}")
"""

with Bench("rename") as b:
    prog = b.bin("naming")
    many = b.work / "many"
    subprocess.run([prog, "gen", many, str(PREVIEW_FILES)], check=True)
    preview = Cmd("preview", [prog, "preview", many], own_time=r"^max_s=([0-9.]+)$")
    text = preview.output(b.work / "o").decode()
    b.check(f"rows={PREVIEW_FILES} " in text and f"last=Holiday {PREVIEW_FILES}.jpg" in text,
            f"{PREVIEW_FILES:,} preview rows, the last one Holiday {PREVIEW_FILES}.jpg")
    typing = Cmd("typing", [prog, "preview", many], own_time=r"^max_ui_s=([0-9.]+)$")
    t = take_turns([preview, typing])
    slowest = max(t["preview"].times)
    b.figure(f"slowest key of the preview over {PREVIEW_FILES:,} files", t["preview"],
             note=f"limit 0.1 s: {'met' if slowest <= 0.1 else 'MISSED'} (worst turn {slowest * 1000:.0f} ms)",
             latency=True)
    b.figure(f"slowest key's own time on the UI thread, {PREVIEW_FILES:,} files", t["typing"], latency=True)

    def fresh(*roots):
        # The folders made again, and every disk flushed: no side pays for the writes of making them.
        def prepare():
            for root in roots:
                shutil.rmtree(root, ignore_errors=True)
                for path in root.parent.glob(root.name + ".db*"):
                    path.unlink()
                subprocess.run([prog, "gen", root, str(APPLY_FILES)], check=True)
            sync()
        return prepare

    ours_root, peer_root = b.work / "dialog", b.work / "loop"

    def apply(n):
        roots = [ours_root / f"r{i}" for i in range(n)]
        return Cmd("rename job", series([[prog, "apply", r, r.parent / (r.name + ".db")] for r in roots]),
                   prepare=fresh(*roots),
                   own_time=r"^seconds ([0-9.]+)$", own_sum=True)

    def loop(n):
        roots = [peer_root / f"r{i}" for i in range(n)]
        return Cmd("rename loop", series([["python3", "-c", LOOP, r] for r in roots]), prepare=fresh(*roots),
                   own_time=r"^seconds ([0-9.]+)$", own_sum=True)

    want = sorted(f"Holiday {i}.jpg" for i in range(1, APPLY_FILES + 1))
    for root, cmd in ((ours_root / "r0", apply(1)), (peer_root / "r0", loop(1))):
        cmd.run()
        b.check_equal(sorted(p.name for p in root.iterdir()), want, f"{cmd.label}: the new names")
    n = repeats_for(lambda n: [apply(n), loop(n)])
    t = take_turns([apply(n), loop(n)])
    b.figure(f"rename {APPLY_FILES:,} files as one job, from the press of Rename to a still window with the new names",
             t["rename job"], t["rename loop"], target=1.5, per=n,
             note="the loop writes no file log and no undo record and shows nothing")
