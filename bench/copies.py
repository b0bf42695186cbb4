"""What the two copy benchmarks share: a copy job and `cp -r` copying the
same source on the same disk, taking turns.

Each side starts from the same state: its previous copy removed and every
disk flushed before its clock starts (that removal's journal and discard
work is nobody's copy time); the source stays in the page cache for both;
both clocks end after a sync. The job's clock runs in its process from the
moment it is queued (the fresh store it opens is not the copy's cost) to
the end of its sync; cp's is the whole `cp -r` and `sync`. The shared disk's
speed drifts between runs: the sides take turns, and each is judged by the
median of its runs. Should one copy be quicker than most of a second, a run
makes several, one after another, into new folders, as many for both."""
from benchlib import into_folders, repeats_for, take_turns


def copy_turns(b, source, turns=7, window=False):
    """Gives the timings, the first copies of the last turn and how many
    copies a run makes (the same for both: as many as make the quicker
    side's run last most of a second, each into a new folder). `window`:
    the job is run by the window's Copy to other (copy_window), timed from
    the command to the frame showing its end with its data on disk."""
    by_job, by_cp = b.work / "by-job", b.work / "by-cp"

    def ours(f):
        if window:
            return [b.bin("copy_window"), source, f, f.with_suffix(".db")]
        return [b.bin("jobs_run"), f.with_suffix(".db"), "copy", source, f]

    def commands(n):
        # Each job opens a fresh store of its own, beside its folder.
        job, _ = into_folders("copy job", ours, by_job, n,
                              own_time=r"^seconds ([0-9.]+)$" if window else r"^synced ([0-9.]+)$", own_sum=True)
        cp, _ = into_folders("cp -r", lambda f: ["sh", "-c", 'cp -r "$0" "$1" && sync', source, f], by_cp, n)
        return [job, cp]

    n = repeats_for(commands)
    return take_turns(commands(n), turns=turns), by_job / "r0", by_cp / "r0", n
