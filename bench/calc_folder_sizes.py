#!/usr/bin/env python3
""""Calculate folder sizes" in a real window on 50 folders holding 200,000
files in all, against `du -s --apparent-size` over the same folders. Checked
first: each folder's size is the sum of its files' sizes (GNU find), which
is du's apparent size less the folders' own sizes. Target: at most 1.2 x."""
import subprocess

from benchlib import Bench, Cmd, take_turns
from folders import make_tree

FOLDERS, FILES = 50, 200_000

with Bench("calc_folder_sizes") as b:
    top = b.work / "top"
    top.mkdir()
    for i in range(FOLDERS):
        make_tree(top / f"f{i:02}", FILES // FOLDERS, seed=40 + i)
    run = subprocess.run([b.bin("calc_folder_sizes"), top], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    b.check(run.returncode == 0 and len(lines) == FOLDERS + 1, f"every folder measured ({run.returncode}: {run.stderr[-300:]})")
    for line in lines[1:]:
        name, size = line.split()
        files = subprocess.run(["find", top / name, "-type", "f", "-printf", "%s\\n"], capture_output=True,
                               text=True).stdout
        b.check_equal(int(size), sum(map(int, files.split())), f"the size of {name}")
    ours = Cmd("calculate folder sizes", [b.bin("calc_folder_sizes"), top], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"\A([0-9.]+)$")
    peer = Cmd("du -s --apparent-size", ["du", "-s", "--apparent-size"] + [top / f"f{i:02}" for i in range(FOLDERS)])
    t = take_turns([ours, peer])
    b.figure("50 folders of 200,000 files", t["calculate folder sizes"], t["du -s --apparent-size"], target=1.2)
