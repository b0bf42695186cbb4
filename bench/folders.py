"""The folder the listing benchmarks read: 100,000 items with the names,
types, sizes and dates of a real folder of documents, pictures and music
(2,000 of them folders), made once per benchmark."""
import os
import random
import time

STEMS = ["IMG_", "DSC", "report ", "Invoice-", "Song - ", "track", "notes_", "scan ", "Backup ", "draft v",
         "Photo ", "data_", "Meeting notes ", "Screenshot ", "CV ", "letter "]
EXTS = [".jpg", ".JPG", ".png", ".pdf", ".docx", ".xlsx", ".txt", ".mp3", ".flac", ".mp4", ".zip", ".tar.gz",
        ".py", ".cpp", ".h", ".md", ".html", ".json", ".log", ""]
DAY = 86400
WORDS = [w.encode() for w in "the quick brown fox jumps over a lazy dog while seven eager wizards quietly mix "
         "bold jazz tunes report invoice total amount date name address city order number customer product "
         "price quantity shipping notes summary meeting".split()]


def text(rng, n):
    """n bytes of text-like data: words, spaces and now and then a new line."""
    out = bytearray()
    while len(out) < n:
        out += rng.choice(WORDS) + (b"\n" if rng.random() < 0.08 else b" ")
    return bytes(out[:n])


def make_folder(path, count=100_000, folders=2_000, seed=30):
    """Makes the items; gives {name: (is_folder, size, mtime seconds)}."""
    rng = random.Random(seed)
    os.makedirs(path)
    now = time.time()
    items = {}
    while len(items) < count:
        i = len(items)
        name = f"{rng.choice(STEMS)}{rng.randrange(1, 100000)}"
        if i < folders:
            name = name.replace(".", "") + " folder"
            kind = True
        else:
            name += rng.choice(EXTS)
            kind = False
        if name in items:
            continue
        roll = rng.random()
        # A tenth from today and yesterday, the rest over two years.
        mtime = now - rng.uniform(0, DAY / 2) if roll < 0.05 else \
            now - DAY - rng.uniform(0, DAY / 2) if roll < 0.1 else now - rng.uniform(2 * DAY, 730 * DAY)
        mtime = int(mtime)
        size = 0 if kind else int(rng.paretovariate(1.2) * 2000)
        full = os.path.join(path, name)
        if kind:
            os.mkdir(full)
        else:
            with open(full, "wb") as f:
                f.truncate(size)
        os.utime(full, (mtime, mtime))
        items[name] = (kind, size, mtime)
    return items


def make_tree(path, files, per_folder=100, fanout=10, sized=True, seed=31):
    """A tree of `files` files, `per_folder` to a folder, the folders nested
    `fanout` to a parent; file names from STEMS and EXTS. Sizes (apparent:
    the files are sparse) when `sized`, else empty files. Gives the number of
    folders made."""
    rng = random.Random(seed)
    folders = [path]
    os.makedirs(path)
    made = 0
    while made < files:
        parent = folders[len(folders) // fanout] if len(folders) > 1 else path
        folder = os.path.join(parent, f"folder {len(folders)}")
        os.mkdir(folder)
        folders.append(folder)
        for i in range(min(per_folder, files - made)):
            name = f"{rng.choice(STEMS)}{i}{rng.choice(EXTS)}"
            with open(os.path.join(folder, name), "wb") as f:
                if sized:
                    f.truncate(int(rng.paretovariate(1.2) * 2000))
            made += 1
    return len(folders)
