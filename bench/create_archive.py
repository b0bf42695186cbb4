#!/usr/bin/env python3
"""Writing a zip and a 7z of a 1 GiB tree of mixed files (incompressible
media, text documents, many small files: about 11,000 files) as an archive
job does, against `bsdtar -a -cf` (zip, deflate level 6: our "normal") and
`7zz a` (LZMA2 level 1: our "fast"; 7zz as it runs by default, on every
core as ours does). Each side starts with its previous
archive removed and every disk flushed, off the clock. Checked first: each
archive of ours, unpacked by the peer's tool, gives back the tree; for the
7z, the method, dictionary and blocks each side wrote are printed from 7zz's
listing, so that "the same level" can be seen. The 7z turns skip the
harness's untimed first run: each side has just run once untimed (ours for
its check, the peers for their listing)."""
import os
import random
import shutil

from benchlib import Bench, Cmd, run, take_turns, tree_digest
from folders import text

with Bench("create_archive") as b:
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

    def fresh(path):
        def prepare():
            path.unlink(missing_ok=True)
            os.sync()
        return prepare

    def gives_back(archive, unpack):
        out = b.work / "unpacked"
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir()
        run(unpack(archive, out), capture_output=True)
        return tree_digest(out / "tree")

    ours_zip, peer_zip = b.work / "ours.zip", b.work / "peer.zip"
    ours = Cmd("create_archive", [b.bin("create_archive"), "zip", 2, ours_zip, tree], prepare=fresh(ours_zip))
    peer = Cmd("bsdtar -a -cf", ["bsdtar", "-a", "-cf", peer_zip, "--options", "zip:compression-level=6",
                                 "-C", b.work, "tree"], prepare=fresh(peer_zip))
    ours.run()
    b.check_equal(gives_back(ours_zip, lambda a, o: ["bsdtar", "-xf", a, "-C", o]), want,
                  "our zip, unpacked by bsdtar, gives back the tree")
    t = take_turns([ours, peer])
    b.figure("zip of 1 GiB, normal (deflate 6)", t["create_archive"], t["bsdtar -a -cf"], target=1.2)

    ours_7z, peer_7z = b.work / "ours.7z", b.work / "peer.7z"
    ours = Cmd("create_archive", [b.bin("create_archive"), "7z", 1, ours_7z, tree], prepare=fresh(ours_7z))
    peer = Cmd("7zz a", ["7zz", "a", "-mx1", "-bd", peer_7z, tree], prepare=fresh(peer_7z))
    def methods(cmd, archive):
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

    ours_methods = methods(ours, ours_7z)
    b.check_equal(gives_back(ours_7z, lambda a, o: ["7zz", "x", "-bd", f"-o{o}", a]), want,
                  "our 7z, unpacked by 7zz, gives back the tree")
    b.check(all(m.startswith("LZMA2") for m in methods(peer, peer_7z) + ours_methods),
            f"{peer.label} and ours both write LZMA2")
    t = take_turns([ours, peer], warm=False)
    b.figure("7z of 1 GiB, fast (LZMA2 1)", t["create_archive"], t["7zz a"], target=1.2)
