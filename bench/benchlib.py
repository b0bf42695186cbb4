"""The harness every benchmark of bench/ runs on.

Rules it keeps for all of them:
- Each command is timed as a whole process (fork to exit, wall clock), its
  peak memory read from the kernel's accounting of that process; a command
  may instead report the span of its own work on stdout (`own_time`), as the
  job runners do, whose store opening is no part of a job.
- The commands of one comparison take turns: at least five turns, the order
  rotating each turn, so that a slow spell of the shared machine doesn't fall
  on one side. One untimed run of each comes first. Every run is kept: a
  figure gives the median of each side with its smallest and largest run,
  and the ratio as the median of the paired ratios (our run of a turn over
  the peer's run of the same turn), with their smallest and largest, and the
  load average (one minute) seen over the turns.
- The CPU time of every run (user and system, of the process and of every
  process it waited for) is kept beside its wall time; a figure prints it on
  asking (`cpu=True`): a side that works on several threads may win on the
  clock and lose on the CPU.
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
import fcntl
import json
import math
import os
import pwd
import re
import resource
import secrets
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
    """Every run of one command: wall seconds, peak RSS (KB), CPU seconds
    (user and system; None where unknown) and the load average (one minute)
    when it started."""

    def __init__(self, label):
        self.label = label
        self.times = []
        self.rss_kb = []
        self.cpu = []
        self.loads = []

    def add(self, seconds, rss_kb=None, cpu=None):
        """One run, with the load average of now."""
        self.loads.append(os.getloadavg()[0])
        self.times.append(seconds)
        if rss_kb is not None:
            self.rss_kb.append(rss_kb)
        self.cpu.append(cpu)

    @property
    def median(self):
        return statistics.median(self.times)

    @property
    def cpu_times(self):
        """The CPU seconds of every run, or [] when any run lacks them."""
        return self.cpu if self.cpu and len(self.cpu) == len(self.times) and None not in self.cpu else []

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
        seconds, rss, _ = self.measure(out_path)
        return seconds, rss

    def measure(self, out_path=None):
        """Runs once as `run` does; gives (seconds, peak RSS in KB, CPU
        seconds). The CPU is the whole process's (with every process it
        waited for), even where the seconds are its own span of work."""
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
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            try:
                p = subprocess.run([launcher(), timing.name] + self.argv, stdout=out, stderr=err, stdin=inp,
                                   env=self.environment(), cwd=self.cwd)
            finally:
                out.close()
                if self.stdin:
                    inp.close()
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            fields = timing.read().split()
        # The launcher waits for the command, so the command's CPU is in the launcher's, which
        # comes here when it is waited for; the launcher's own is a few microseconds.
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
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
        return seconds, rss, cpu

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
            timings[c.label].add(*c.measure())
    return timings


def human_spread(median, low, high):
    """A median with its smallest and largest, in the median's unit:
    "120 ms (110-130)"."""
    if median < 0.001:
        return f"{median * 1e6:.0f} µs ({low * 1e6:.0f}-{high * 1e6:.0f})"
    if median < 0.1:
        return f"{median * 1000:.1f} ms ({low * 1000:.1f}-{high * 1000:.1f})"
    if median < 10:
        return f"{median * 1000:.0f} ms ({low * 1000:.0f}-{high * 1000:.0f})"
    return f"{median:.2f} s ({low:.2f}-{high:.2f})"


def spread(values):
    """(median, smallest, largest) of a list of numbers."""
    return statistics.median(values), min(values), max(values)


def paired_ratios(ours, peer, per=1, peer_per=1):
    """Our run of each turn over the peer's run of the same turn (per
    repeat): the runs of two Timings taken in turn pair up by their order."""
    return [(a / per) / (b / peer_per) for a, b in zip(ours, peer) if b > 0]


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
               latency=False, cpu=False, limit=None):
        """One line of the table. ours and peer are Timings; `per`: how many
        repeats of the measured work one run holds (figures are per repeat),
        `peer_per` the peer's if it differs (a peer whose one run is long);
        `rate`: (count, unit) for a throughput beside the time, in millions
        a second: (2**30, "B") gives MB/s, (10**6, " names") M names/s;
        `latency`: the figure is the time of one user-felt event (a key, a
        frame, a start-up), whose short runs are not marked;
        `cpu`: the CPU time of each side (and its paired ratio) is printed
        beside the wall time;
        `limit`: seconds our median must not pass (a target of its own, for a
        figure without a peer or beside the ratio's).
        Every time is the median of the runs with the smallest and largest
        run in brackets; the ratio is the median of the paired ratios, with
        theirs."""
        peer_per = per if peer_per is None else peer_per
        row = {"bench": self.name, "figure": label, "turns": len(ours.times)}
        if ours.rss_kb:
            row["ours_mb"] = round(ours.peak_mb, 1)
        self._spread(row, "ours", [t / per for t in ours.times])
        if latency:
            row["latency"] = True
        short_runs = [] if latency else \
            [t.label for t in (ours, peer) if t is not None and t.median < MIN_RUN_SECONDS]
        text = f"{label}: ours {human_spread(row['ours_s'], row['ours_min_s'], row['ours_max_s'])}"
        if peer is not None:
            row["peer"] = peer.label
            if peer.rss_kb:
                row["peer_mb"] = round(peer.peak_mb, 1)
            self._spread(row, "peer", [t / peer_per for t in peer.times])
            ratios = paired_ratios(ours.times, peer.times, per, peer_per)
            if not ratios:
                raise CheckFailed(f"{label}: no run of {peer.label} to pair with ours")
            row["ratio"], row["ratio_min"], row["ratio_max"] = spread(ratios)
            row["ratios"] = [round(r, 4) for r in ratios]
            text += (f" | {peer.label} {human_spread(row['peer_s'], row['peer_min_s'], row['peer_max_s'])}"
                     f" | ratio {row['ratio']:.2f} ({row['ratio_min']:.2f}-{row['ratio_max']:.2f})")
        if target is not None:
            row["target"] = target
            row["met"] = peer is not None and row["ratio"] <= target
            text += f" (target {target}: {'met' if row['met'] else 'MISSED'})"
        if limit is not None:
            row["limit_s"] = limit
            row["limit_met"] = row["ours_s"] <= limit
            if target is None:
                row["target"] = human_spread(limit, limit, limit).split(" (")[0]
                row["met"] = row["limit_met"]
            text += f" (at most {human_spread(limit, limit, limit).split(' (')[0]}: " \
                    f"{'met' if row['limit_met'] else 'MISSED'})"
        ours_cpu = [c / per for c in ours.cpu_times]
        peer_cpu = [c / peer_per for c in peer.cpu_times] if peer is not None else []
        if ours_cpu:
            self._spread(row, "ours_cpu", ours_cpu)
        if peer_cpu:
            self._spread(row, "peer_cpu", peer_cpu)
            if ours_cpu:
                cpu_ratios = paired_ratios(ours_cpu, peer_cpu)
                if cpu_ratios:
                    row["cpu_ratio"], row["cpu_ratio_min"], row["cpu_ratio_max"] = spread(cpu_ratios)
        if cpu:
            row["show_cpu"] = True
            if not ours_cpu:
                raise CheckFailed(f"{label}: no CPU time of {ours.label} to print")
            text += f" | CPU ours {human_spread(row['ours_cpu_s'], row['ours_cpu_min_s'], row['ours_cpu_max_s'])}"
            if peer_cpu:
                text += f", {peer.label} {human_spread(row['peer_cpu_s'], row['peer_cpu_min_s'], row['peer_cpu_max_s'])}"
            if "cpu_ratio" in row:
                text += f", ratio {row['cpu_ratio']:.2f} ({row['cpu_ratio_min']:.2f}-{row['cpu_ratio_max']:.2f})"
        loads = ours.loads + (peer.loads if peer is not None else [])
        row["load"] = [round(min(loads), 1), round(max(loads), 1)] if loads else [round(os.getloadavg()[0], 1)] * 2
        row["cores"] = os.cpu_count()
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
        if "ours_mb" in row or "peer_mb" in row:
            known = lambda key: f"{row[key]} MB" if key in row else "unknown"
            text += f" | peak {known('ours_mb')}" + (f" vs {known('peer_mb')}" if peer is not None else "")
        text += f" | load {row['load'][0]}-{row['load'][1]} on {row['cores']} cores"
        text += f" | medians (smallest-largest) of {row['turns']} turns" + (f" ({row['note']})" if row["note"] else "")
        print(text, flush=True)
        self._record(row)
        self.figures += 1

    @staticmethod
    def _spread(row, key, values):
        """row[key_s] the median of values, key_min_s and key_max_s the
        smallest and largest, key_runs every one."""
        row[f"{key}_s"], row[f"{key}_min_s"], row[f"{key}_max_s"] = spread(values)
        row[f"{key}_runs"] = [round(v, 6) for v in values]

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


def stop_process(proc, patience=20):
    """Asks a process started by a benchmark to end (SIGTERM), then ends it (SIGKILL) after `patience`
    seconds; waits for it either way."""
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(patience)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def test_account(user="orvtest"):
    """The unprivileged account the benchmarks' servers sign in, shared with
    the tests, and its password (made once, kept in /tmp). A new account is
    locked until it has a password, and sshd then refuses even its keys."""
    with open("/tmp/orv-remote-test-account.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            pwd.getpwnam(user)
        except KeyError:
            run(["useradd", "-M", "-d", "/", "-s", "/bin/sh", user])
        secret = Path("/tmp/orv-remote-test-account")
        if not secret.exists() or not secret.read_text().strip():
            old = os.umask(0o077)
            secret.write_text("Orv-" + secrets.token_urlsafe(15))
            os.umask(old)
            subprocess.run(["chpasswd"], input=f"{user}:{secret.read_text().strip()}", text=True, check=True)
        return secret.read_text().strip()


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
