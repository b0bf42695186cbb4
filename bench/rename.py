#!/usr/bin/env python3
"""The batch rename dialog in an offscreen window of the program (Release):
- 20,000 files selected, the pattern "Holiday [#]" typed key by key: the
  slowest key, from the field's change until the window drew the new
  preview, must stay within 100 ms (no peer: a limit); with it, the slowest
  time the UI thread spent on a key itself (the preview is planned on a
  worker);
- 5,000 files renamed by the dialog as one rename job, from the press of
  Rename until the job has ended, against a shell loop of `mv` giving the
  same names. A run of ours renames several folders of 5,000 files (one
  window each, made before the run) until it lasts most of a second; the
  loop's run, tens of seconds by itself, renames one.
The two key figures are latencies of one key (no run of their own to
lengthen). Checked first: the preview's rows and last name, and the same
names on disk after both renames."""
import shutil
import subprocess

from benchlib import Bench, Cmd, repeats_for, series, take_turns

PREVIEW_FILES = 20_000
APPLY_FILES = 5_000
LOOP = 'i=1; for f in IMG_*.jpg; do mv -- "$f" "Holiday $i.jpg"; i=$((i+1)); done'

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
        def prepare():
            for root in roots:
                shutil.rmtree(root, ignore_errors=True)
                subprocess.run([prog, "gen", root, str(APPLY_FILES)], check=True)
        return prepare

    ours_root, peer_root = b.work / "dialog", b.work / "loop"

    def apply(n):
        roots = [ours_root / f"r{i}" for i in range(n)]
        return Cmd("rename job", series([[prog, "apply", r] for r in roots]), prepare=fresh(*roots),
                   own_time=r"^seconds ([0-9.]+)$", own_sum=True)

    loop = Cmd("mv loop", ["sh", "-c", LOOP], cwd=peer_root, prepare=fresh(peer_root))
    want = sorted(f"Holiday {i}.jpg" for i in range(1, APPLY_FILES + 1))
    for root, cmd in ((ours_root / "r0", apply(1)), (peer_root, loop)):
        cmd.run()
        b.check_equal(sorted(p.name for p in root.iterdir()), want, f"{cmd.label}: the new names")
    n = repeats_for(lambda n: [apply(n)])
    t = take_turns([apply(n), loop])
    b.figure(f"rename {APPLY_FILES:,} files as one job", t["rename job"], t["mv loop"], target=1.0, per=n,
             peer_per=1)
