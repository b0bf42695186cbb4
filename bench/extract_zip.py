#!/usr/bin/env python3
"""Extracting zips made by bsdtar, against `bsdtar -xf`, with the peak memory
of each: one of 10,000 files (text-like, sizes from a few bytes to a few
hundred KiB) and one of a single 1 GiB file (compressible data); and a zip of
1,000,000 one-byte files (made by Python's zipfile) for the memory that many
entries take. Each side
starts with its previous output removed and every disk flushed, off the
clock. Checked first: both outputs hold the archive's files with the same
bytes."""
import os
import random
import shutil
import zipfile

from benchlib import Bench, Cmd, fresh_folder, run, take_turns, tree_digest
from folders import text

