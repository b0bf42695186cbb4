#!/usr/bin/env python3
"""The filter box over 1,000,000 names (words, digits, case and accents, as
the natural-sort benchmark makes them): a plain word, a wildcard and a
regular expression, each against grep over the same names in a file
(`grep -c -i -F` for the word, `grep -c -i -E` with the same pattern written
as an extended expression for the other two). Both sides are timed as whole
processes that read the same file and test every name: ours reads the names
into memory, all of them at once as the filter box holds them (the file's
bytes in one block and a table of where each name starts), compiles the text
and tests each; grep reads and tests. A run is several such processes one after another, as
many on each side, so that the quicker side's run lasts most of a second;
the note gives how long the tests alone took in ours (the span the program
times itself, in the check's run). Checked first: the same count of names
passes."""
from benchlib import Bench, Cmd, repeats_for, run, series, take_turns

COUNT = 1_000_000
CASES = [
    # label, our mode and text, grep's arguments
    ("plain word", "plain", "report", ["-c", "-i", "-F", "report"], 3.0),
    ("wildcard", "plain", "*photo*.jpg", ["-c", "-i", "-E", r"^.*photo.*\.jpg$"], None),
    ("regular expression", "regex", r"^img.*\d{3}\.(jpg|png)$", ["-c", "-i", "-E", r"^img.*[0-9]{3}\.(jpg|png)$"], None),
]

with Bench("filter") as b:
    names = b.work / "names.txt"
    run([b.bin("natural_sort"), "gen", COUNT, names])
    env = {"LC_ALL": "C.UTF-8"}
    for label, mode, text, grep_args, target in CASES:
        ours_argv = [b.bin("filter"), names, mode, text]
        grep_argv = ["grep"] + grep_args + [names]
        grep_label = "grep " + " ".join(grep_args[:-1])

        def commands(n):
            return [Cmd("filter box", series([ours_argv] * n), env=env),
                    Cmd(grep_label, series([grep_argv] * n), env=env)]

        out = Cmd("count", ours_argv, env=env).output(b.work / "o").split()
        mine, tests = int(out[0]), float(out[2])
        b.check(mine > 1000, f"{label}: {mine:,} names pass")
        b.check_equal(mine, int(Cmd("grep", grep_argv, env=env).output(b.work / "p")), f"{label}: as many as grep counts")
        n = repeats_for(commands)
        t = take_turns(commands(n))
        b.figure(f"{COUNT:,} names, {label} “{text}”", t["filter box"], t[grep_label], target=target, per=n,
                 rate=(COUNT, " names"),
                 note=f"whole processes reading the file; the tests alone {tests * 1000:.0f} ms of ours (its check run)")
