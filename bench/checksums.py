#!/usr/bin/env python3
"""SHA-256 and BLAKE3 of a 1 GiB file (in the page cache), as the checksum
column computes them: SHA-256 against `openssl dgst -sha256` (which uses the
processor's SHA instructions, as ours does), BLAKE3 against `b3sum` on one
thread (ours hashes on one), reading the file as ours does (`--no-mmap`: the
page faults of a mapped file cost it a varying share of a second here) and,
for the record, on every core (which needs the mapping). A run hashes
the file several times, each time in a new process (as many for each command
of a comparison), so that the quicker side's run lasts most of a second.
Checked first: the digests agree."""
import os
import statistics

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
    digest = lambda c, name: c.output(b.work / name).split()[0].lstrip(b"*").decode()
    b.check_equal(digest(sha, "o1"), digest(openssl, "p1"), "SHA-256 digests agree with openssl")
    ours_b3 = digest(blake, "o2")
    b.check_equal(ours_b3, digest(b3_1, "p2"), "BLAKE3 digests agree with b3sum")
    b.check_equal(ours_b3, digest(b3, "p3"), "BLAKE3 digests agree with b3sum on all cores")

    def turns(cmds, count=None):
        """Timings of the commands repeated as many times each, in `count`
        turns (the usual number if none); gives them and the repeats."""
        make = lambda n: [Cmd(c.label, series([c.argv] * n)) for c in cmds]
        n = repeats_for(make)
        return take_turns(make(n), turns=count), n

    def spread(t, ours, peer):
        """The paired ratios of the turns (ours / peer, one turn each)."""
        r = sorted(a / p for a, p in zip(t[ours].times, t[peer].times))
        load = " ".join(f"{x:.2f}" for x in os.getloadavg())
        print(f"  paired ratios of {len(r)} turns: min {r[0]:.3f} median {statistics.median(r):.3f} "
              f"max {r[-1]:.3f} | load average {load}", flush=True)

    t, n = turns([sha, openssl])
    b.figure("SHA-256, 1 GiB", t["ours sha256"], t["openssl dgst -sha256"], target=1.1, per=n, rate=(SIZE, "B"))
    # Which lanes ours ran on, and what the processor offers b3sum's own choice.
    lanes = Cmd("lanes", [prog, "blake3-lanes"]).output(b.work / "lanes").decode().strip()
    flags = open("/proc/cpuinfo").read().split()
    offers = "AVX-512" if "avx512f" in flags and "avx512vl" in flags else "AVX2" if "avx2" in flags else "neither"
    # Eleven turns: a core of this machine at times does the same work up to
    # 1.6 times as slowly for a few seconds (hashing one buffer in the cache
    # over and over, 247 ms a GiB, took 390 for 2.4 s), on either side; such
    # spells in three of five turns decided the ratio.
    t, n = turns([blake, b3_1], count=11)
    b.figure("BLAKE3, 1 GiB", t["ours blake3"], t["b3sum --num-threads 1 --no-mmap"], target=1.0, per=n,
             rate=(SIZE, "B"), note=f"ours on {lanes}; the processor offers {offers}")
    spread(t, "ours blake3", "b3sum --num-threads 1 --no-mmap")
    t, n = turns([blake, b3])
    b.figure("BLAKE3, 1 GiB, against all cores", t["ours blake3"], t["b3sum (all cores)"], per=n)
