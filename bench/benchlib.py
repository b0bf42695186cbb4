"""The harness every benchmark of bench/ runs on.

Rules it keeps for all of them:
- Each command is timed as a whole process (fork to exit, wall clock), its
  peak memory read from the kernel's accounting of that process; a command
  may instead report the span of its own work on stdout (`own_time`), as the
  job runners do, whose store opening is no part of a job.
- The commands of one comparison take turns: at least five turns, the order
  rotating each turn, so that a slow spell of the shared machine doesn't fall
  on one side; each is judged by the median of its turns. One untimed run of
  each comes first.
- Outputs are checked against the peer's before any figure is printed: a
  failed check ends the benchmark with no figure.
- Every ratio is our time divided by the peer's (below 1: we are faster), and
  a target is met when the ratio is at most the target.
- A run of a throughput or time-to-finish figure lasts at least half a
  second: where the size of the work is fixed, one run holds several repeats
  of it (`repeats_for` picks how many, the same for every command of the
  comparison) and the figures are per repeat. Runs shorter than that are
  marked in the figure's note, except in a latency figure (one key press,
  one frame, one start-up), whose run is the one event by nature.

Figures go to stdout and, when ORV_BENCH_RESULTS names a file, one JSON line
each to that file, from which `scripts/bench all` prints its table.
"""
import json
import math
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(os.environ.get("ORV_ROOT") or Path(__file__).resolve().parent.parent)
MIN_TURNS = 5
# Runs shorter than this are marked in the figures: their noise is large.
MIN_RUN_SECONDS = 0.5
# What `repeats_for` aims a run at: above the mark with a margin for a quieter
# machine than the one it measured on.
AIM_SECONDS = float(os.environ.get("ORV_BENCH_AIM", 0.8))


def turns_wanted(n=None):
    want = int(os.environ.get("ORV_BENCH_TURNS", n or MIN_TURNS))
    return max(MIN_TURNS, want)


class CheckFailed(Exception):
    pass


class Timing:
    def __init__(self, label):
        self.label = label
        self.times = []
        self.rss_kb = []

    @property
    def median(self):
        return statistics.median(self.times)

    @property
    def peak_mb(self):
        return max(self.rss_kb) / 1024 if self.rss_kb else 0.0


class Cmd:
    """One command of a comparison.

    argv: the command; env: extra environment (None values remove a variable);
    prepare: a function run before every run, off the clock (a fresh output
    folder, a sync); own_time: a regular expression whose first group, found
    in the command's stdout, is the seconds of the work it timed itself
    (the sum of every match when `own_sum`: a series of runs each printing
    its own); stdin: a file fed to the command.
    """

    def __init__(self, label, argv, *, env=None, prepare=None, own_time=None, own_sum=False, stdin=None,
                 cwd=None):
        self.label = label
        self.argv = [str(a) for a in argv]
        self.env = env or {}
        self.prepare = prepare
        self.own_time = re.compile(own_time, re.M) if own_time else None
        self.own_sum = own_sum
        self.stdin = stdin
        self.cwd = cwd

    def environment(self):
        env = dict(os.environ)
        for k, v in self.env.items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = str(v)
        return env

    def run(self, out_path=None):
        """Runs once; gives (seconds, peak RSS in KB). stdout goes to
        out_path, else to a scratch file: never to /dev/null, which some
        tools notice and then stop at the first result (grep does)."""
        if self.prepare:
            self.prepare()
        scratch = None
        if out_path is None:
            fd, out_path = tempfile.mkstemp(prefix="orv-bench-out.")
            os.close(fd)
            scratch = out_path
        err = tempfile.TemporaryFile()
        out = open(out_path, "wb")
        inp = open(self.stdin, "rb") if self.stdin else subprocess.DEVNULL
        with tempfile.NamedTemporaryFile(prefix="orv-bench-time.", mode="r") as timing:
            try:
                p = subprocess.run([launcher(), timing.name] + self.argv, stdout=out, stderr=err, stdin=inp,
                                   env=self.environment(), cwd=self.cwd)
            finally:
                out.close()
                if self.stdin:
                    inp.close()
            fields = timing.read().split()
        if p.returncode != 0 or len(fields) != 3:
            if scratch:
                os.unlink(scratch)
            err.seek(0)
            tail = err.read()[-2000:].decode(errors="replace")
            raise CheckFailed(f"{self.label} exited with {p.returncode}: {' '.join(self.argv)}\n{tail}")
        err.close()
        seconds, rss = float(fields[0]), int(fields[1])
        if self.own_time:
            text = Path(out_path).read_text(errors="replace")
            found = self.own_time.findall(text)
            if not found:
                if scratch:
                    os.unlink(scratch)
                raise CheckFailed(f"{self.label} printed no time ({self.own_time.pattern})")
            seconds = sum(map(float, found)) if self.own_sum else float(found[0])
        if scratch:
            os.unlink(scratch)
        return seconds, rss

    def output(self, path):
        """Runs once with stdout into `path` (untimed); gives its bytes."""
        self.run(out_path=path)
        return Path(path).read_bytes()


def launcher():
    return os.path.join(os.environ["ORV_BENCH_BIN"], "orv_bench_launch")


def series(argvs, env=None):
    """One command running the commands of `argvs` one after another (each a
    process of its own, stdout kept), stopping at the first that fails;
    `env`: per command, a dict of variables set for it alone."""
    steps = []
    for i, argv in enumerate(argvs):
        extra = (env[i] if env else None) or {}
        prefix = ["env"] + [f"{k}={v}" for k, v in extra.items()] if extra else []
        steps.append(shlex.join(prefix + [str(a) for a in argv]))
    return ["sh", "-c", " && ".join(steps)]


def repeats_for(make, aim=None, most=10_000):
    """How many repeats of the measured work one run holds, so that the
    quickest command's run lasts about `aim` seconds: `make(n)` gives the
    commands of the comparison holding n repeats; each runs once (if the
    quickest of those takes twice the aim, one repeat it is) and twice more
    with one repeat, the quickest of those sets a first count,
    and one run of each with that count corrects it (a single repeat also
    pays a process's start). The same count serves every command."""
    aim = AIM_SECONDS if aim is None else aim
    cmds = make(1)
    # A first run twice as long as the aim (cold or not) needs no repeats.
    if min(c.run()[0] for c in cmds) >= 2 * aim:
        return 1
    quickest = min(c.run()[0] for c in cmds for _ in range(2))
    n = max(1, min(most, math.ceil(aim / max(quickest, 1e-4))))
    if n > 1:
        quickest = min(c.run()[0] for c in make(n))
        if quickest < aim:
            n = max(n, min(most, math.ceil(n * aim / max(quickest, 1e-4))))
    return n


def take_turns(cmds, turns=None, warm=True):
    """Times the commands in rotating order; gives {label: Timing}."""
    n = turns_wanted(turns)
    timings = {c.label: Timing(c.label) for c in cmds}
    if warm:
        for c in cmds:
            c.run()
    for k in range(n):
        r = k % len(cmds)
        order = cmds[r:] + cmds[:r]
        for c in order:
            seconds, rss = c.run()
            timings[c.label].times.append(seconds)
            timings[c.label].rss_kb.append(rss)
    return timings


def human_seconds(s):
    return f"{s * 1000:.0f} ms" if s < 10 else f"{s:.2f} s"


class Bench:
    """One benchmark: its scratch folder, its programs, checks and figures."""

    def __init__(self, name):
        self.name = name
        bin_dir = os.environ.get("ORV_BENCH_BIN")
        if not bin_dir:
            sys.exit(f"{name}: run through scripts/bench")
        self.bin_dir = Path(bin_dir)
        base = Path(os.environ.get("ORV_BENCH_TMP") or ROOT / "build" / "bench-work")
        base.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix=f"{name}.", dir=base))
        self.results = os.environ.get("ORV_BENCH_RESULTS")
        self.figures = 0

    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        shutil.rmtree(self.work, ignore_errors=True)
        if kind is CheckFailed:
            print(f"{self.name}: NO FIGURE: {value}", file=sys.stderr)
            self._record({"bench": self.name, "figure": "(check)", "failed": str(value).splitlines()[0]})
            sys.exit(1)
        return False

    def bin(self, program):
        path = self.bin_dir / f"orv_bench_{program}"
        if not path.exists():
            sys.exit(f"{self.name}: {path} is missing (build with scripts/bench)")
        return str(path)

    def say(self, text):
        print(f"{self.name}: {text}", flush=True)

    def check(self, ok, what):
        if not ok:
            raise CheckFailed(what)
        self.say(f"checked: {what}")

    def check_equal(self, ours, peer, what):
        if ours != peer:
            if isinstance(ours, (set, dict)) and isinstance(peer, (set, dict)):
                only_ours = sorted(set(ours) - set(peer))
                only_peer = sorted(set(peer) - set(ours))
                changed = sorted(k for k in set(ours) & set(peer) if isinstance(ours, dict) and ours[k] != peer[k])
                raise CheckFailed(f"{what}: {len(only_ours)} only ours {short(only_ours)}, {len(only_peer)} only the "
                                  f"peer's {short(only_peer)}, {len(changed)} differ "
                                  f"{short([(k, ours[k], peer[k]) for k in changed[:5]])}")
            raise CheckFailed(f"{what}: ours {short(ours)} vs peer {short(peer)}")
        self.say(f"checked: {what}")

    def figure(self, label, ours, peer=None, *, target=None, per=1, peer_per=None, note="", rate=None,
               latency=False):
        """One line of the table. ours and peer are Timings; `per`: how many
        repeats of the measured work one run holds (figures are per repeat),
        `peer_per` the peer's if it differs (a peer whose one run is long);
        `rate`: (count, unit) for a throughput beside the time, in millions
        a second: (2**30, "B") gives MB/s, (10**6, " names") M names/s;
        `latency`: the figure is the time of one user-felt event (a key, a
        frame, a start-up), whose short runs are not marked."""
        peer_per = per if peer_per is None else peer_per
        row = {"bench": self.name, "figure": label, "ours_s": ours.median / per, "turns": len(ours.times),
               "ours_mb": round(ours.peak_mb, 1)}
        if latency:
            row["latency"] = True
        short_runs = [] if latency else \
            [t.label for t in (ours, peer) if t is not None and t.median < MIN_RUN_SECONDS]
        text = f"{label}: ours {human_seconds(row['ours_s'])}"
        if peer is not None:
            row.update(peer=peer.label, peer_s=peer.median / peer_per, peer_mb=round(peer.peak_mb, 1))
            row["ratio"] = row["ours_s"] / row["peer_s"]
            text += f" | {peer.label} {human_seconds(row['peer_s'])} | ratio {row['ratio']:.2f}"
        if target is not None:
            row["target"] = target
            row["met"] = peer is not None and row["ratio"] <= target
            text += f" (target {target}: {'met' if row['met'] else 'MISSED'})"
        if rate:
            count, unit = rate
            row["rate"] = f"{count / row['ours_s'] / 1e6:.2f} M{unit}/s"
            text += f" | {row['rate']}"
        notes = [note] if note else []
        if per != 1 or peer_per != per:
            notes.append(f"{per} repeats a run" if peer_per == per or peer is None else
                         f"{per} repeats a run, {peer_per} of the peer's")
        if latency:
            notes.append("latency of one event")
        if short_runs:
            notes.append("runs under 0.5 s: " + ", ".join(short_runs))
        row["note"] = "; ".join(notes)
        text += f" | peak {row['ours_mb']} MB" + (f" vs {row['peer_mb']} MB" if peer is not None else "")
        text += f" | medians of {row['turns']} turns" + (f" ({row['note']})" if row["note"] else "")
        print(text, flush=True)
        self._record(row)
        self.figures += 1

    def _record(self, row):
        if self.results:
            with open(self.results, "a") as f:
                f.write(json.dumps(row) + "\n")


def short(value, limit=200):
    text = repr(value)
    return text if len(text) <= limit else text[:limit] + "..."


def sync():
    os.sync()


def fresh_folder(path):
    """A prepare step: the folder emptied (removed and made again) and every
    disk flushed, so that no side pays for the previous run's writes."""

    def prepare():
        shutil.rmtree(path, ignore_errors=True)
        Path(path).mkdir(parents=True)
        os.sync()

    return prepare


def into_folders(label, argv_for, out, n, **kw):
    """A command running `argv_for(folder)` n times, one after another, each
    into a folder of its own under `out` (out/r0 ...), all made empty and
    every disk flushed before the run; gives it and the folders."""
    folders = [Path(out) / f"r{i}" for i in range(n)]

    def prepare():
        shutil.rmtree(out, ignore_errors=True)
        for f in folders:
            f.mkdir(parents=True)
        os.sync()

    return Cmd(label, series([argv_for(f) for f in folders]), prepare=prepare, **kw), folders


def run(argv, **kw):
    """Runs a set-up command (untimed); its failure ends the benchmark."""
    r = subprocess.run([str(a) for a in argv], **kw)
    if r.returncode != 0:
        raise CheckFailed(f"set-up failed: {' '.join(map(str, argv))}")
    return r


def tree_digest(root):
    """{relative path: (size, sha1 of contents)} of every file under root,
    and the set of its folders: for checking two extracted trees."""
    import hashlib

    files, folders = {}, set()
    root = Path(root)
    for dirpath, dirnames, filenames in os.walk(root):
        rel = Path(dirpath).relative_to(root)
        for d in dirnames:
            folders.add(str(rel / d))
        for f in filenames:
            p = Path(dirpath) / f
            h = hashlib.sha1()
            with open(p, "rb") as fh:
                for block in iter(lambda: fh.read(1 << 20), b""):
                    h.update(block)
            files[str(rel / f)] = (p.stat().st_size, h.hexdigest())
    return files, folders
