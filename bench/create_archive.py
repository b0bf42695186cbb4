#!/usr/bin/env python3
"""Writing a zip and a 7z of a 1 GiB tree of mixed files (incompressible
media, text documents, many small files: about 11,000 files) as an archive
job does, against `bsdtar -a -cf` (zip, deflate level 6: our "normal") and
`7zz a` (LZMA2 level 1: our "fast"; 7zz as it runs by default, on every
core, and on one thread as ours runs). Each side starts with its previous
archive removed and every disk flushed, off the clock. Checked first: each
archive of ours, unpacked by the peer's tool, gives back the tree."""
import os
import random
import shutil

from benchlib import Bench, Cmd, run, take_turns, tree_digest
from folders import text

