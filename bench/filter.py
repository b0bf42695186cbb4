#!/usr/bin/env python3
"""The filter box over 1,000,000 names (words, digits, case and accents, as
the natural-sort benchmark makes them): a plain word, a wildcard and a
regular expression, each against grep over the same names in a file
(`grep -c -i -F` for the word, `grep -c -i -E` with the same pattern written
as an extended expression for the other two). Both read the file and test
every name; ours tests a list already in memory, as the filter box does,
and is timed inside its program. Each run makes several passes over the
names (grep is given the file as many times), as many as make the quicker
side's run last most of a second. Checked first: the same count
of names passes."""
from benchlib import Bench, Cmd, repeats_for, run, take_turns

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
        def commands(passes):
            return [Cmd("filter box", [b.bin("filter"), names, mode, text, passes], env=env,
                        own_time=r"^seconds ([0-9.]+)$"),
                    Cmd("grep " + " ".join(grep_args[:-1]), ["grep"] + grep_args + [names] * passes, env=env)]

        mine = int(Cmd("count", [b.bin("filter"), names, mode, text], env=env).output(b.work / "o").split()[0])
        one = Cmd("grep", ["grep"] + grep_args + [names], env=env)
        b.check(mine > 1000, f"{label}: {mine:,} names pass")
        b.check_equal(mine, int(one.output(b.work / "p")), f"{label}: as many as grep counts")
        passes = repeats_for(commands)
        ours, grep = commands(passes)
        t = take_turns([ours, grep])
        b.figure(f"{COUNT:,} names, {label} “{text}”", t["filter box"], t[grep.label], target=target,
                 per=passes, rate=(COUNT, " names"))
