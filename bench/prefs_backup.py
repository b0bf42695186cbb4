#!/usr/bin/env python3
"""Preferences' look at the outside tools and "Back up…", in a real window
(offscreen). Opening Preferences on Tools while the search tool's window
hangs (never answers) against the same opening with no tool there: the
dialog's first frame no later than without it (target: the paired ratio at
most 1, and at most 3 frame intervals, 50 ms at 60 Hz), with the time until
the banners are in beside it. Then "Back up…" of a store grown to 200 MB
(file-log rows and undo entries written through the store) on the dialog's
worker with the window idle, until its message, against `sqlite3 <db>
"VACUUM INTO '<file>'"` on the same store: target at most 1.2x; and in runs
of their own the longest frame interval of the window while it backs up, a
frame asked for every 16 ms, target at most 50 ms.
Each run is one event in a fresh program; the runs take turns."""
import os
import subprocess

from benchlib import Bench, Cmd, take_turns

FRAME = 1 / 60
MB = float(os.environ.get("ORV_BENCH_STORE_MB", 200))

with Bench("prefs_backup") as b:
    folder = b.work / "folder"
    folder.mkdir(parents=True)
    for i in range(20):
        (folder / f"f{i}.txt").write_text("x")
    # The search tool's program is there (a stand-in that is never started), so
    # the dialog's banner comes once the look at the tools has answered.
    tool = b.work / "search-tool"
    tool.write_text("#!/bin/sh\nexit 0\n")
    tool.chmod(0o755)
    env = {"QT_QPA_PLATFORM": "offscreen", "ORVANEL_EVERYTHING": f"OrvanelBenchTool{os.getpid()}",
           "ORVANEL_EVERYTHING_EXE": str(tool), "ORVANEL_POWERTOYS": "off",
           "XDG_RUNTIME_DIR": str(b.work / "runtime"), "XDG_CONFIG_HOME": str(b.work / "config")}
    (b.work / "runtime").mkdir(mode=0o700)
    opening = lambda mode, pattern=r"^last ([0-9.]+)": Cmd(  # noqa: E731
        mode if pattern.startswith("^last") else mode + " banners", [b.bin("prefs_backup"), mode, folder], env=env,
        own_time=pattern)
    for mode in ("open", "open-hang"):
        out = subprocess.run(opening(mode).argv, env=opening(mode).environment(), capture_output=True, text=True)
        b.check(out.returncode == 0 and "banners" in out.stdout, f"the {mode} run shows its dialog and banners")
    t = take_turns([opening("open-hang"), opening("open"), opening("open-hang", r"^banners ([0-9.]+)")])
    b.figure("Preferences' first frame with the search tool hanging", t["open-hang"], t["open"], target=1.0,
             latency=True, limit=3 * FRAME,
             note=f"{t['open-hang'].median / FRAME:.2f} frame intervals (target at most 3); peer: no tool there")
    b.figure("until the banners are in, the tool hanging", t["open-hang banners"], latency=True,
             note="the tool's answer is waited for 2 s on a worker")

    db = b.work / "store" / "orvanel.db"
    db.parent.mkdir()
    grown = subprocess.run([b.bin("prefs_backup"), "grow", db, str(MB)], env=Cmd("", [], env=env).environment(),
                           capture_output=True, text=True)
    b.check(grown.returncode == 0, f"a store of {MB:.0f} MB made ({grown.stdout.strip()})")
    size_mb = db.stat().st_size / 1e6
    ours_file = b.work / "ours.orvekbackup"
    peer_file = b.work / "peer.orvekbackup"

    def fresh(path):
        return lambda: path.unlink(missing_ok=True)
    ours = Cmd("backup", [b.bin("prefs_backup"), "backup", db, ours_file], env=env, own_time=r"^last ([0-9.]+)",
               prepare=fresh(ours_file))
    frames = Cmd("backup frame", [b.bin("prefs_backup"), "backup-frames", db, ours_file], env=env,
                 own_time=r"^frame ([0-9.]+)", prepare=fresh(ours_file))
    peer = Cmd("sqlite3 VACUUM INTO", ["sqlite3", db, f"VACUUM INTO '{peer_file}'"], prepare=fresh(peer_file))
    ours.run()
    peer.run()
    count = lambda f: subprocess.run(["sqlite3", f, "SELECT count(*) FROM file_log"], capture_output=True,  # noqa: E731
                                     text=True, check=True).stdout.strip()
    b.check_equal(count(ours_file), count(peer_file), "the backup holds every file-log row the peer's does")
    b.check(subprocess.run(["sqlite3", ours_file, "PRAGMA integrity_check"], capture_output=True, text=True
                           ).stdout.strip() == "ok", "the backup is intact")
    r = take_turns([ours, peer, frames])
    b.figure(f"Back up… of a {size_mb:.0f} MB store until its message", r["backup"], r["sqlite3 VACUUM INTO"],
             target=1.2, note="ours: from the click's handler to the message, on the dialog's worker, the window idle")
    b.figure("the longest frame interval of the window during a backup", r["backup frame"], latency=True, limit=0.05,
             note="a frame asked for every 16 ms all along; target no interval over 50 ms")
