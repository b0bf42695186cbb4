"""`orvanel --send select '*.txt'` over a folder of 100,000 files shown in a
running copy (offscreen): the whole second start of the program that sends
the command, the selection of every match in the display and the answer,
against `find <folder> -maxdepth 1 -name '*.txt'` (which reads the folder
itself each time). Checked first: the answer counts as many items as find
lists, and `--send selected` lists exactly those paths."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(ROOT, "bench"))
from folders import make_folder  # noqa: E402

TURNS = max(5, int(os.environ.get("ORV_BENCH_TURNS", "7")))
work = tempfile.mkdtemp(prefix="orv-bench-select-")
big = os.path.join(work, "big")
make_folder(big, count=100_000, folders=0)
runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(work, "data"),
           ORVANEL_DB=os.path.join(work, "bench.db"), ORVANEL_SKIP_START="1", ORVANEL_SKIP_UPDATES="1")
env.pop("ORVANEL_LANG", None)


def send(*words):
    r = subprocess.run([PROGRAM, "--send", *words], env=env, capture_output=True, text=True)
    return r.returncode, r.stdout.strip()


expected = sorted(n for n in os.listdir(big) if n.endswith(".txt"))
server = subprocess.Popen([PROGRAM, big], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    deadline = time.time() + 120
    while True:
        code, out = send("select", "*.txt")
        if code == 0 and out.split() and out.split()[0].replace(",", "") == str(len(expected)):
            break
        if time.time() > deadline:
            sys.exit(f"select_pipe: the folder didn't list in time ({code} {out!r})")
        time.sleep(0.5)
    code, listed = send("selected")
    names = sorted(os.path.basename(p.replace("\\", "/")) for p in listed.splitlines())
    if names != expected:
        sys.exit(f"select_pipe: --send selected lists {len(names)} items, find {len(expected)}")
    print(f"select_pipe: checked: {len(expected):,} .txt files selected, --send selected lists exactly them")

    ours, peer = [], []
    for _ in range(TURNS):
        t0 = time.perf_counter()
        send("select", "*.txt")
        ours.append(time.perf_counter() - t0)
        t0 = time.perf_counter()
        subprocess.run(["find", big, "-maxdepth", "1", "-name", "*.txt"], capture_output=True)
        peer.append(time.perf_counter() - t0)
    o, p = statistics.median(ours), statistics.median(peer)
    print(f"select_pipe: 100,000 files, --send select '*.txt': ours {o * 1000:.1f} ms | "
          f"find -name '*.txt' {p * 1000:.1f} ms | ratio {o / p:.2f}")
finally:
    server.terminate()
    server.wait()
    shutil.rmtree(work, ignore_errors=True)
