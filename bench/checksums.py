#!/usr/bin/env python3
"""SHA-256 and BLAKE3 of a 1 GiB file (in the page cache), as the checksum
column computes them: SHA-256 against `openssl dgst -sha256` (which uses the
processor's SHA instructions, as ours does), BLAKE3 against `b3sum` on one
thread (ours hashes on one), reading the file as ours does (`--no-mmap`: the
page faults of a mapped file cost it a varying share of a second here) and,
for the record, on every core (which needs the mapping). A run hashes
the file several times, each time in a new process (as many for each command
of a comparison), so that the quicker side's run lasts most of a second.
Checked first: the digests agree.

BLAKE3 on one thread is measured on each path: the widest the processor has,
and, where that is AVX-512, AVX2 as well, with both sides shown a processor
without AVX-512 (`orv_bench_checksum without-avx512`, which makes the CPUID
instruction fault and answers it less the AVX-512 bits): b3sum, like ours,
picks its code at run time from what CPUID says. ORV_BENCH_CPU=N pins the
one-thread comparisons to processor N (taskset), where the spells of one
core's slowness fall on both sides alike."""
import os
import statistics
import subprocess

from benchlib import Bench, Cmd, repeats_for, series, take_turns

SIZE = 1 << 30

with Bench("checksums") as b:
    prog = b.bin("checksum")
    data = b.work / "data.bin"
    with open(data, "wb") as f:
        for _ in range(SIZE // (64 << 20)):
            f.write(os.urandom(64 << 20))
    sha = Cmd("ours sha256", [prog, "sha256", data])
    openssl = Cmd("openssl dgst -sha256", ["openssl", "dgst", "-sha256", "-r", data])
    blake = Cmd("ours blake3", [prog, "blake3", data])
    b3_1 = Cmd("b3sum --num-threads 1 --no-mmap", ["b3sum", "--num-threads", "1", "--no-mmap", data])
    b3 = Cmd("b3sum (all cores)", ["b3sum", data])
    cpu = os.environ.get("ORV_BENCH_CPU")
    pin = (lambda argv: ["taskset", "-c", cpu] + argv) if cpu else (lambda argv: argv)
    hidden = [prog, "without-avx512"]
    digest = lambda c, name: c.output(b.work / name).split()[0].lstrip(b"*").decode()
    b.check_equal(digest(sha, "o1"), digest(openssl, "p1"), "SHA-256 digests agree with openssl")
    ours_b3 = digest(blake, "o2")
    b.check_equal(ours_b3, digest(b3_1, "p2"), "BLAKE3 digests agree with b3sum")
    b.check_equal(ours_b3, digest(b3, "p3"), "BLAKE3 digests agree with b3sum on all cores")

    def turns(cmds, count=None, pinned=False):
        """Timings of the commands repeated as many times each, in `count`
        turns (the usual number if none); gives them and the repeats."""
        wrap = pin if pinned else (lambda argv: argv)
        make = lambda n: [Cmd(c.label, wrap(series([c.argv] * n))) for c in cmds]
        n = repeats_for(make)
        return take_turns(make(n), turns=count), n

    def spread(t, ours, peer):
        """The paired ratios of the turns (ours / peer, one turn each)."""
        r = sorted(a / p for a, p in zip(t[ours].times, t[peer].times))
        load = " ".join(f"{x:.2f}" for x in os.getloadavg())
        print(f"  paired ratios of {len(r)} turns: min {r[0]:.3f} median {statistics.median(r):.3f} "
              f"max {r[-1]:.3f} | load average {load}", flush=True)

    t, n = turns([sha, openssl], pinned=True)
    b.figure("SHA-256, 1 GiB", t["ours sha256"], t["openssl dgst -sha256"], target=1.1, per=n, rate=(SIZE, "B"))
    # Which lanes ours ran on, and what the processor offers b3sum's own choice.
    lanes = Cmd("lanes", [prog, "blake3-lanes"]).output(b.work / "lanes").decode().strip()
    flags = open("/proc/cpuinfo").read().split()
    avx512 = "avx512f" in flags and "avx512vl" in flags
    offers = "AVX-512" if avx512 else "AVX2" if "avx2" in flags else "neither"
    # b3sum takes AVX-512 where CPUID gives avx512f and avx512vl, else AVX2
    # (as its profile shows: zmm registers in its hot loop, or ymm only).
    picks = {"AVX-512": "AVX-512", "AVX2": "AVX2"}.get(offers, "SSE or portable")
    # Eleven turns: a core of this machine at times does the same work up to
    # 1.6 times as slowly for a few seconds (hashing one buffer in the cache
    # over and over, 247 ms a GiB, took 390 for 2.4 s), on either side; such
    # spells in three of five turns decided the ratio.
    t, n = turns([blake, b3_1], count=11, pinned=True)
    b.figure("BLAKE3, 1 GiB", t["ours blake3"], t["b3sum --num-threads 1 --no-mmap"], target=1.0, per=n,
             rate=(SIZE, "B"), note=f"ours on {lanes}; the processor offers {offers}, on which b3sum takes {picks}")
    spread(t, "ours blake3", "b3sum --num-threads 1 --no-mmap")
    # The AVX2 path on this machine: both sides shown no AVX-512, each run
    # through the same wrapper.
    shown = subprocess.run(hidden + [prog, "blake3-lanes"], capture_output=True) if avx512 else None
    if shown is None:
        b.say("BLAKE3, 1 GiB, AVX2: the row above is the AVX2 path (no AVX-512 here)")
    elif shown.returncode != 0:
        b.say("BLAKE3, 1 GiB, AVX2: not measured, AVX-512 can't be hidden here: "
              + shown.stderr.decode(errors="replace").strip())
    else:
        lanes2 = shown.stdout.decode().strip()
        blake2 = Cmd("ours blake3, no AVX-512", hidden + blake.argv)
        b3_2 = Cmd("b3sum --num-threads 1 --no-mmap, no AVX-512", hidden + b3_1.argv)
        b.check_equal(digest(blake2, "o4"), ours_b3, "BLAKE3 digests agree on the AVX2 path")
        b.check_equal(digest(b3_2, "p4"), ours_b3, "b3sum's digest agrees with AVX-512 hidden")
        b.check("AVX2" in lanes2, f"ours takes AVX2 with AVX-512 hidden (it took {lanes2})")
        t, n = turns([blake2, b3_2], count=11, pinned=True)
        b.figure("BLAKE3, 1 GiB, AVX2", t[blake2.label], t[b3_2.label], target=1.0, per=n, rate=(SIZE, "B"),
                 note=f"ours on {lanes2}; both shown a processor without AVX-512, on which b3sum takes AVX2")
        spread(t, blake2.label, b3_2.label)
    t, n = turns([blake, b3])
    b.figure("BLAKE3, 1 GiB, against all cores", t["ours blake3"], t["b3sum (all cores)"], per=n)
