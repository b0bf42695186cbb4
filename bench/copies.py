"""What the two copy benchmarks share: a copy job and `cp -r` copying the
same source on the same disk, taking turns.

Each side starts from the same state: its previous copy removed and every
disk flushed before its clock starts (that removal's journal and discard
work is nobody's copy time); the source stays in the page cache for both;
both clocks end after a sync. The job's clock runs in its process from the
moment it is queued (the fresh store it opens is not the copy's cost) to
the end of its sync; cp's is the whole `cp -r` and `sync`. The shared disk's
speed drifts between runs: the sides take turns, and each is judged by the
median of its runs."""
import os
import shutil

from benchlib import Cmd, take_turns


def copy_turns(b, source, turns=7):
    """Gives the timings and the two copies of the last turn."""
    def fresh(out):
        def prepare():
            shutil.rmtree(out, ignore_errors=True)
            for old in b.work.glob("store.db*"):
                old.unlink()
            out.mkdir()
            os.sync()
        return prepare

    by_job, by_cp = b.work / "by-job", b.work / "by-cp"
    job = Cmd("copy job", [b.bin("jobs_run"), b.work / "store.db", "copy", source, by_job], prepare=fresh(by_job),
              own_time=r"^synced ([0-9.]+)$")
    cp = Cmd("cp -r", ["sh", "-c", 'cp -r "$0" "$1" && sync', source, by_cp], prepare=fresh(by_cp))
    return take_turns([job, cp], turns=turns), by_job, by_cp
