#!/usr/bin/env python3
"""The file dialogs (Release):
- the attributes dialog on 10,000 selected files, from the command until the
  window has drawn it (every item read once), against a plain loop of statx
  and getxattr over the same files; a limit of 500 ms and 3x the loop;
- Read-only on a tree of 100,000 files by one attribute job ("Also
  everything inside the folders") against `chmod -R a-w`; target 2x;
- copy with options, only *.jpg, attributes and streams kept, over 50,000
  files of which 5,000 match, against
  `rsync -aX --include='*/' --include='*.jpg' --exclude='*'`; target 1.2x.
Checked first: the dialog's title, every file made read-only, the same
5,000 files arriving. Arguments name the figures to run (dialog, readonly,
copy); without any, all three run."""
import os
import shutil
import stat
import subprocess
import sys

from benchlib import Bench, Cmd, take_turns

DIALOG_FILES = 10_000
TREE_FILES = 100_000
COPY_FILES, COPY_MATCH = 50_000, 5_000

FIGURES = ("dialog", "readonly", "copy")


def dialog_figure(b, prog):
    flat = b.work / "flat"
    subprocess.run([prog, "gen", flat, str(DIALOG_FILES)], check=True)
    dialog = Cmd("attributes dialog", [prog, "open", flat], own_time=r"^seconds ([0-9.]+)$")
    loop = Cmd("statx+getxattr loop", [prog, "statloop", flat], own_time=r"^seconds ([0-9.]+)$")
    b.check(f"title Attributes of {DIALOG_FILES} items" in dialog.output(b.work / "o").decode(),
            f"the dialog opens on {DIALOG_FILES:,} items")
    t = take_turns([dialog, loop])
    slowest = max(t["attributes dialog"].times)
    b.figure(f"attributes dialog on {DIALOG_FILES:,} files", t["attributes dialog"], t["statx+getxattr loop"],
             target=3, latency=True,
             note=f"limit 0.5 s: {'met' if slowest <= 0.5 else 'MISSED'} (worst turn {slowest * 1000:.0f} ms)")


def readonly_figure(b, prog, store):
    def tree(root, count):
        def prepare():
            if root.exists():
                subprocess.run(["chmod", "-R", "u+w", root], check=True)
                shutil.rmtree(root)
            per = 1000
            for d in range(count // per):
                folder = root / f"d{d // 10:02}" / f"e{d:03}"
                folder.mkdir(parents=True)
                for i in range(per):
                    (folder / f"f{i:04}.txt").touch()
            for old in b.work.glob("store.db*"):
                old.unlink()
            os.sync()
        return prepare

    ours_tree, peer_tree = b.work / "tree_job", b.work / "tree_chmod"
    readonly = Cmd("read-only job", [prog, "readonly", store, ours_tree], prepare=tree(ours_tree, TREE_FILES),
                   own_time=r"^seconds ([0-9.]+)$")
    chmod = Cmd("chmod -R a-w", ["chmod", "-R", "a-w", peer_tree], prepare=tree(peer_tree, TREE_FILES))
    readonly.run()
    files = [p for p in ours_tree.rglob("*.txt")]
    b.check(len(files) == TREE_FILES and all(not (p.stat().st_mode & 0o222) for p in files),
            f"every one of {TREE_FILES:,} files is read-only after the job")
    t = take_turns([readonly, chmod])
    b.figure(f"read-only on a tree of {TREE_FILES:,} files", t["read-only job"], t["chmod -R a-w"], target=2)
    for root in (ours_tree, peer_tree):
        subprocess.run(["chmod", "-R", "u+w", root], check=True)


def copy_figure(b, prog, store):
    source = b.work / "copy_src"
    shutil.rmtree(source, ignore_errors=True)
    for d in range(COPY_FILES // 1000):
        folder = source / f"d{d:02}"
        folder.mkdir(parents=True)
        for i in range(1000):
            name = f"p{i:04}.jpg" if i < COPY_MATCH // (COPY_FILES // 1000) else f"f{i:04}.txt"
            (folder / name).write_bytes(b"x" * 100)
            if name.endswith(".jpg"):
                os.setxattr(folder / name, "user.origin", b"bench")

    def fresh(dest):
        def prepare():
            shutil.rmtree(dest, ignore_errors=True)
            dest.mkdir(parents=True)
            for old in b.work.glob("store.db*"):
                old.unlink()
            os.sync()
        return prepare

    ours_dest, peer_dest = b.work / "copy_job", b.work / "copy_rsync"
    copy = Cmd("copy with options", [prog, "copyopts", store, source, ours_dest, "*.jpg"], prepare=fresh(ours_dest),
               own_time=r"^seconds ([0-9.]+)$")
    rsync = Cmd("rsync -aX", ["rsync", "-aX", "--include=*/", "--include=*.jpg", "--exclude=*", f"{source}/",
                              f"{peer_dest}/copy_src/"], prepare=fresh(peer_dest))
    for dest, cmd in ((ours_dest, copy), (peer_dest, rsync)):
        cmd.run()
        got = sorted(str(p.relative_to(dest)) for p in dest.rglob("*.jpg"))
        b.check(len(got) == COPY_MATCH and not any(dest.rglob("*.txt")), f"{cmd.label}: the {COPY_MATCH:,} matches arrive")
    t = take_turns([copy, rsync])
    b.figure(f"copy with options, {COPY_MATCH:,} of {COPY_FILES:,} files", t["copy with options"], t["rsync -aX"],
             target=1.2)


wanted = [a for a in sys.argv[1:] if a in FIGURES] or list(FIGURES)
with Bench("file_dialogs") as b:
    prog = b.bin("file_dialogs")
    store = b.work / "store.db"
    if "dialog" in wanted:
        dialog_figure(b, prog)
    if "readonly" in wanted:
        readonly_figure(b, prog, store)
    if "copy" in wanted:
        copy_figure(b, prog, store)
