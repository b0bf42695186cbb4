#!/usr/bin/env python3
"""The folder read of a Details view as one pipeline: 100,000 items listed
and described, the texts of the default Details columns made (name, date
modified, type, size), folders first in natural order, the rows written out;
against `ls -l --time-style=long-iso` on the same folder, which stats each
item, formats sizes and dates, sorts and writes its lines. Each run reads the
folder twice (each command the same). Checked first: the same names, with
sizes and dates that say the same (whole kilobytes rounded up; "Today",
"Yesterday" or the date), folders first and the names in natural order."""
import datetime
import re

from benchlib import Bench, Cmd, take_turns
from folders import make_folder

REPEATS = 2
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def natural_key(name):
    return [(0, int(p), "") if p.isdigit() else (1, 0, p.lower()) for p in re.split(r"(\d+)", name) if p]


def list_date(text, today):
    """The list's date text of a "YYYY-MM-DD HH:MM" from ls."""
    day, clock = text.split(" ")
    d = datetime.date.fromisoformat(day)
    if d == today:
        return f"Today, {clock}"
    if d == today - datetime.timedelta(days=1):
        return f"Yesterday, {clock}"
    return f"{d.day} {MONTHS[d.month - 1]} {d.year}, {clock}"


with Bench("details") as b:
    folder = b.work / "d"
    make_folder(folder)
    env = {"LC_ALL": "C.UTF-8", "TZ": None}  # the desktop's usual case: TZ unset
    ours = Cmd("details pipeline", [b.bin("details"), folder, REPEATS], env=env)
    ls_l = Cmd("ls -l", ["ls", "-l", "--time-style=long-iso"] + [folder] * REPEATS, env=env)
    today = datetime.date.today()
    rows = [l.split("\t") for l in Cmd("rows", [b.bin("details"), folder], env=env)
            .output(b.work / "ours.txt").decode().splitlines()]
    lines = Cmd("ls", ["ls", "-l", "--time-style=long-iso", folder], env=env).output(b.work / "ls.txt")
    theirs = {}
    for line in lines.decode().splitlines()[1:]:
        mode, _, _, _, size, day, clock, name = line.split(None, 7)
        folder_item = mode.startswith("d")
        kb = "" if folder_item else f"{(int(size) + 1023) // 1024:,} KB"
        theirs[name] = (list_date(f"{day} {clock}", today), kb, folder_item)
    folder_type = {r[2] for r in rows if theirs.get(r[0], (0, 0, False))[2]}
    mine = {r[0]: (r[1], r[3], r[2] in folder_type) for r in rows}
    b.check(len(mine) == 100_000 and len(folder_type) == 1, "100,000 rows; every folder has the one folder type")
    b.check_equal(mine, theirs, "the same names, dates and sizes as ls -l")
    kinds = [r[2] in folder_type for r in rows]
    b.check(kinds == sorted(kinds, reverse=True), "folders first")
    for part in (rows[:kinds.count(True)], rows[kinds.count(True):]):
        keys = [natural_key(r[0]) for r in part]
        b.check(all(keys[i] <= keys[i + 1] for i in range(len(keys) - 1)), "names in natural order")
    t = take_turns([ours, ls_l])
    b.figure("100,000 items, list to sorted rows", t["details pipeline"], t["ls -l"], target=1.0, per=REPEATS)
