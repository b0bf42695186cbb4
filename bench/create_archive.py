#!/usr/bin/env python3
"""Writing a zip and a 7z of a 1 GiB tree of mixed files (incompressible
media, text documents, many small files: about 11,000 files) as an archive
job does, and a 7z of a tree of text files alone (128 MiB of C-like source
in about 7,700 files, made here from a fixed seed), against `bsdtar -a -cf`
(zip, deflate level 6: our "normal") and `7zz a` (LZMA2 level 1: our "fast";
7zz as it runs by default, on every core as ours does). Each side starts
with its previous archive removed and every disk flushed, off the clock.
Checked first: each archive of ours, unpacked by the peer's tool (a 7z by
bsdtar too), gives back the tree; for the 7z, the method, dictionary and
blocks each side wrote are printed from 7zz's listing, so that "the same
level" can be seen. The 7z turns skip the harness's untimed first run: each
side has just run once untimed (ours for its check, the peers for their
listing). The text row runs both sides on the same few cores (4 of those
this program may use, or ORV_BENCH_CORES, a taskset list such as 4-7), 7zz
told to use as many threads as there are cores, as ours does by itself; each
run is timed as a user waits for it, from the program's start (before the walk
of the tree) to its exit with the archive closed, and the ratio is the median
of the rounds' paired ratios with the smallest and largest; the CPU each side
spent and their ratio are printed beside it, and the size of each side's
archive and their ratio.

  create_archive.py [zip] [7z] [text]   (rows: only those; all by default)"""
import os
import random
import shutil
import sys

from benchlib import Bench, Cmd, run, take_turns, tree_digest
from folders import text

WORDS = ("buffer count index name value size node list item state error result offset length next prev data key "
         "entry table flags mode path file handle start end cursor limit total queue task event timer stream block "
         "chunk page parse read write open close find insert remove update check make free copy move").split()
TYPES = ["int", "size_t", "uint32_t", "bool", "char *", "const char *", "double", "uint8_t *", "void *", "long"]
NOTICE = ("/*\n * This file is part of the sample project.\n *\n * Permission is granted to use, copy, modify and\n"
          " * distribute this file, with or without changes, provided that this notice is kept.\n"
          " * It comes without any warranty.\n */\n\n")


def source_file(rng, want, module_names):
    """A C-like source file of about `want` bytes: the notice, includes, then
    functions whose statements use a dozen names of the file's own and the
    names of its module."""
    names = ["_".join(rng.sample(WORDS, rng.randrange(1, 3))) for _ in range(12)] + module_names

    def name():
        return rng.choice(names)

    def expr():
        a, b = name(), name()
        return (f"{a} + {b}", f"{a}->{b}", f"{a}[{b}]", f"{a}({b}, {rng.randrange(100)})",
                f"{a} & 0x{rng.randrange(256):02x}", f"sizeof({b})", f"{a} == NULL", f"!{a}")[rng.randrange(8)]

    def statement(pad):
        r = rng.random()
        if r < 0.35:
            return f"{pad}{name()} = {expr()};\n"
        if r < 0.5:
            return f"{pad}{rng.choice(TYPES)} {name()} = {expr()};\n"
        if r < 0.6:
            return f"{pad}if ({expr()})\n{pad}    return {expr()};\n"
        if r < 0.7:
            return f"{pad}/* {' '.join(rng.choice(WORDS) for _ in range(rng.randrange(3, 10)))} */\n"
        if r < 0.9:
            return f"{pad}{name()}({expr()}, {expr()});\n"
        return "\n"

    out = [NOTICE] + [f'#include "{m}.h"\n' for m in rng.sample(module_names, 4)]
    n = sum(map(len, out))
    while n < want:
        body = [f"\nstatic {rng.choice(TYPES)} {name()}({rng.choice(TYPES)} {name()}, {rng.choice(TYPES)} {name()})\n{{\n"]
        for _ in range(rng.randrange(3, 25)):
            if rng.random() < 0.15:
                body.append(f"    for (size_t i = 0; i < {name()}; ++i) {{\n")
                body += [statement("        ") for _ in range(rng.randrange(1, 5))]
                body.append("    }\n")
            else:
                body.append(statement("    "))
        body.append("}\n")
        part = "".join(body)
        out.append(part)
        n += len(part)
    return "".join(out).encode()


def source_tree(root, total, seed=7):
    """About `total` bytes of source files, 150 to a folder (a module whose
    files share 30 names); sizes spread as a code base's do."""
    rng = random.Random(seed)
    made, i = 0, 0
    while made < total:
        if i % 150 == 0:
            module_names = ["_".join(rng.sample(WORDS, 2)) for _ in range(30)]
        folder = root / f"module_{i // 150:03}"
        folder.mkdir(parents=True, exist_ok=True)
        data = source_file(rng, min(int(rng.paretovariate(1.3) * 5000), 400_000), module_names)
        (folder / f"{rng.choice(module_names)}_{i}.c").write_bytes(data)
        made += len(data)
        i += 1

ROWS = ("zip", "7z", "text")
wanted = [a for a in sys.argv[1:] if a in ROWS] or list(ROWS)


def fresh(path):
    def prepare():
        path.unlink(missing_ok=True)
        os.sync()
    return prepare


def gives_back(b, archive, unpack):
    out = b.work / "unpacked"
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir()
    run(unpack(archive, out), capture_output=True)
    return tree_digest(out / "tree")


def methods(b, cmd, archive):
    """What 7zz lists of an archive the command just wrote: its methods
    (with the dictionary size as a power of two) and its blocks."""
    cmd.run()
    listing = run(["7zz", "l", "-slt", archive], capture_output=True, text=True).stdout
    found = sorted({line.split("=", 1)[1].strip() for line in listing.splitlines()
                    if line.startswith("Method = ") and line.strip() != "Method ="})
    blocks = next((line.split("=", 1)[1].strip() for line in listing.splitlines()
                   if line.startswith("Blocks = ")), "?")
    b.say(f"{cmd.label}: method {', '.join(found)}, {blocks} block(s), {archive.stat().st_size:,} bytes")
    return found


def mixed_rows(b):
    """The zip and the 7z of 1 GiB of mixed files (those of them wanted)."""
    rng = random.Random(12)
    tree = b.work / "tree"
    (tree / "media").mkdir(parents=True)
    for i in range(14):
        with open(tree / "media" / f"clip {i}.mp4", "wb") as f:
            f.write(os.urandom(48 << 20))
    pool = text(rng, 4 << 20)
    for i in range(1100):
        folder = tree / "documents" / f"year {2000 + i // 100}"
        folder.mkdir(parents=True, exist_ok=True)
        n = rng.randrange(50_000, 550_000)
        start = rng.randrange(0, len(pool) - n)
        (folder / f"report {i:04}.txt").write_bytes(pool[start:start + n])
    for i in range(10_000):
        folder = tree / "project" / f"module {i // 200:03}"
        folder.mkdir(parents=True, exist_ok=True)
        n = rng.randrange(100, 12000)
        start = rng.randrange(0, len(pool) - n)
        data = os.urandom(n) if i % 4 == 0 else pool[start:start + n]
        (folder / f"source {i:05}.c").write_bytes(data)
    want = tree_digest(tree)
    total = sum(size for size, _ in want[0].values())
    b.say(f"tree: {len(want[0]):,} files, {total / 2**30:.2f} GiB")
    b.check(total >= 2**30, "the tree holds at least 1 GiB")

    if "zip" in wanted:
        ours_zip, peer_zip = b.work / "ours.zip", b.work / "peer.zip"
        ours = Cmd("create_archive", [b.bin("create_archive"), "zip", 2, ours_zip, tree], prepare=fresh(ours_zip))
        peer = Cmd("bsdtar -a -cf", ["bsdtar", "-a", "-cf", peer_zip, "--options", "zip:compression-level=6",
                                     "-C", b.work, "tree"], prepare=fresh(peer_zip))
        ours.run()
        b.check_equal(gives_back(b, ours_zip, lambda a, o: ["bsdtar", "-xf", a, "-C", o]), want,
                      "our zip, unpacked by bsdtar, gives back the tree")
        t = take_turns([ours, peer])
        b.figure("zip of 1 GiB, normal (deflate 6)", t["create_archive"], t["bsdtar -a -cf"], target=1.2)
        for path in (ours_zip, peer_zip):
            path.unlink(missing_ok=True)

    if "7z" in wanted:
        ours, peer, ours_7z, peer_7z = checked_7z_pair(b, tree, want, "our 7z")
        t = take_turns([ours, peer], warm=False)
        b.figure("7z of 1 GiB, fast (LZMA2 1)", t["create_archive"], t["7zz a"], target=1.2)
        for path in (ours_7z, peer_7z):
            path.unlink(missing_ok=True)
    shutil.rmtree(tree)


def text_cores():
    """The cores the text row runs on, as a taskset list, and how many: ORV_BENCH_CORES, else 4
    of those this program may use (the fifth to the eighth where there are 8 or more)."""
    if os.environ.get("ORV_BENCH_CORES"):
        picked = set()
        for part in os.environ["ORV_BENCH_CORES"].split(","):
            low, _, high = part.partition("-")
            picked.update(range(int(low), int(high or low) + 1))
        picked = sorted(picked)
    else:
        usable = sorted(os.sched_getaffinity(0))
        picked = usable[4:8] if len(usable) >= 8 else usable[:4]
    return ",".join(map(str, picked)), len(picked)


def checked_7z_pair(b, tree, want, what, cores=None):
    """Our fast 7z of the tree and 7zz's, once each: ours unpacked by 7zz and by bsdtar gives back
    the tree, and both write LZMA2. With `cores` (a taskset list and its count) both run on those
    cores alone, 7zz on as many threads as ours takes there. Gives (ours, peer, our archive, the
    peer's)."""
    ours_7z, peer_7z = b.work / "ours.7z", b.work / "peer.7z"
    pin, threads = (["taskset", "-c", cores[0]], [f"-mmt{cores[1]}"]) if cores else ([], [])
    ours = Cmd("create_archive", pin + [b.bin("create_archive"), "7z", 1, ours_7z, tree], prepare=fresh(ours_7z))
    peer = Cmd("7zz a", pin + ["7zz", "a", "-mx1", *threads, "-bd", peer_7z, tree], prepare=fresh(peer_7z))
    ours_methods = methods(b, ours, ours_7z)
    b.check_equal(gives_back(b, ours_7z, lambda a, o: ["7zz", "x", "-bd", f"-o{o}", a]), want,
                  f"{what}, unpacked by 7zz, gives back the tree")
    b.check_equal(gives_back(b, ours_7z, lambda a, o: ["bsdtar", "-xf", a, "-C", o]), want,
                  f"{what}, unpacked by bsdtar, gives back the tree")
    b.check(all(m.startswith("LZMA2") for m in methods(b, peer, peer_7z) + ours_methods),
            f"{peer.label} and ours both write LZMA2")
    return ours, peer, ours_7z, peer_7z


def text_row(b):
    """The 7z of a tree of text files alone."""
    tree = b.work / "tree"
    source_tree(tree, 128 << 20)
    want = tree_digest(tree)
    total = sum(size for size, _ in want[0].values())
    b.say(f"text tree: {len(want[0]):,} files, {total / 2**20:.0f} MiB")
    cores = text_cores()
    b.say(f"text row: both sides on cores {cores[0]}, {cores[1]} threads each")
    ours, peer, ours_7z, peer_7z = checked_7z_pair(b, tree, want, "our 7z of the text tree", cores)
    t = take_turns([ours, peer], turns=9, warm=False)
    ours_size, peer_size = ours_7z.stat().st_size, peer_7z.stat().st_size
    b.say(f"text tree archives: ours {ours_size:,} bytes, {peer.label} {peer_size:,} bytes, "
          f"size ratio {ours_size / peer_size:.3f} (target 1.02: {'met' if ours_size <= 1.02 * peer_size else 'MISSED'})")
    b.figure("7z of 128 MiB of text files, fast (LZMA2 1)", t["create_archive"], t["7zz a"], target=1.0, cpu=True,
             note=f"on {cores[1]} cores, {cores[1]} threads each; archive {ours_size / peer_size:.3f}x the size")


with Bench("create_archive") as b:
    if "zip" in wanted or "7z" in wanted:
        mixed_rows(b)
    if "text" in wanted:
        text_row(b)
