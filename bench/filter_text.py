#!/usr/bin/env python3
"""Selecting with a filter whose line is "Text inside contains": 2,000 text
files of 64 KiB, one in three holding the word, matched as the filter
editor's worker matches a folder (each file's text read through Find's
reader and tested, timed inside the program from the listing to the last
test), against `grep -r -l -i` over the same folder (the whole process). Each run does
it several times, each time in a new process, as many for both. Checked
first: the same files pass."""
import random

from benchlib import Bench, Cmd, repeats_for, series, take_turns

COUNT = 2000
SIZE = 64 * 1024
WORD = "zanzibar"

with Bench("filter_text") as b:
    folder = b.work / "texts"
    folder.mkdir(exist_ok=True)
    rng = random.Random(51)
    words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]
    for i in range(COUNT):
        text = []
        size = 0
        while size < SIZE:
            w = rng.choice(words)
            text.append(w)
            size += len(w) + 1
        if i % 3 == 0:
            text[rng.randrange(len(text))] = WORD
        with open(folder / f"t{i:04}.txt", "w") as f:
            f.write(" ".join(text)[:SIZE])
    ours = Cmd("filter editor", [b.bin("filter_text"), folder, WORD], own_time=r"^seconds ([0-9.]+)$")
    grep = Cmd("grep -l", ["grep", "-r", "-l", "-i", WORD, folder])
    mine = set(line for line in ours.output(b.work / "o").decode().splitlines() if not line.startswith("seconds "))
    theirs = set(grep.output(b.work / "p").decode().splitlines())
    b.check(len(mine) == (COUNT + 2) // 3, f"{len(mine):,} files pass")
    b.check_equal(mine, theirs, "the same files as grep -l")

    def commands(n):
        return [Cmd(ours.label, series([ours.argv] * n), own_time=ours.own_time.pattern, own_sum=True),
                Cmd(grep.label, series([grep.argv] * n))]

    n = repeats_for(commands)
    t = take_turns(commands(n))
    b.figure("2,000 files of 64 KiB, Text inside contains", t["filter editor"], t["grep -l"], target=1.3, per=n)
