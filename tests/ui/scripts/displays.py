"""Display records for the gallery: one display pane fed through
MainWindow.displays_model, and pixel reads of whole regions."""
import subprocess

COLUMNS = [
    {"label": "Name", "order_key": 0, "width": 340, "sort_level": 1, "sort_mark": 1},
    {"label": "Modified", "order_key": 1, "width": 160},
    {"label": "Type", "order_key": 3, "width": 160},
    {"label": "Size", "order_key": 4, "width": 84, "right_aligned": True},
]
CONTENT_WIDTH = 744
# The stack above the file area at the normal density: tab row 36, accent bar
# 2, toolbar 40; the column header (Details only) 32.
HEADER_Y = 78
FILE_Y = 110
ROW = 28


def item(name, **fields):
    row = {"name": name, "type": "Text document", "size": "12 KB", "modified": "2026-03-04 11:22"}
    row.update(fields)
    return row


def folder(name, **fields):
    return item(name, is_folder=True, type="File folder", size="", **fields)


def display(rows, view_mode=0, **fields):
    d = {"display": 0, "active": True, "view_mode": view_mode, "columns": COLUMNS, "content_width": CONTENT_WIDTH,
         "thumb_size": 96, "current_row": -1, "rename_row": -1, "rows": rows}
    d.update(fields)
    return d


def globals_for(*displays, dark=False):
    return {"MainWindow": {"displays_model": list(displays)}, "Theme": {"reduce_motion": True, "dark": dark}}


def grouped(groups, per_line):
    """Rows of an icon view: each group a heading and fillers to the end of its
    line, then its items and fillers to whole lines."""
    rows = []
    for label, items in groups:
        rows.append({"is_heading": True, "heading": label, "group_count": len(items)})
        rows += [{"filler": True}] * (per_line - 1)
        rows += items
        while len(rows) % per_line:
            rows.append({"filler": True})
    return rows


class Region:
    """The pixels of a rectangle of a PNG, read once by ImageMagick."""

    def __init__(self, png, x, y, w, h):
        self.x, self.y = x, y
        out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "txt:-"],
                             capture_output=True, text=True, check=True).stdout
        self.px = {}
        for line in out.splitlines()[1:]:
            at, rest = line.split(":", 1)
            cx, cy = (int(v) for v in at.split(","))
            hexed = rest.split("#", 1)[1][:6]
            self.px[(cx + x, cy + y)] = tuple(int(hexed[i:i + 2], 16) for i in (0, 2, 4))

    def dark(self, limit=0xA0):
        """The points whose darkest channel is below `limit`."""
        return [p for p, c in self.px.items() if max(c) < limit]

    def xs(self, limit=0xA0):
        return sorted({p[0] for p in self.dark(limit)})

    def darkest(self):
        return min(max(c) for c in self.px.values())
