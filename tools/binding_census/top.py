# Sums a census file (or B minus A): python3 top.py [-n N] FILE [BASE]
import sys, collections
n = 30
a = sys.argv[1:]
if a[0] == "-n": n = int(a[1]); a = a[2:]
def load(f):
    rows = [(l.rstrip("\n").split("\t") + ["", "", ""])[:4] for l in open(f) if not l.startswith("#")]
    return rows
rows = load(a[0]); base = load(a[1]) if len(a) > 1 else []
def count(rows, key):
    c = collections.Counter()
    for r in rows: c[key(r)] += 1
    return c
kinds = count(rows, lambda r: r[0]) - count(base, lambda r: r[0]) if base else count(rows, lambda r: r[0])
print("kinds:", dict(kinds), "total", sum(kinds.values()))
for title, key in (("by binding source (kind, file:line)", lambda r: (r[0], r[1])),
                   ("by class.property depended on (kind)", lambda r: (r[0], r[2] + "." + r[3])),
                   ("by file (kind)", lambda r: (r[0], r[1].rsplit(":", 1)[0]))):
    c = count(rows, key)
    if base:
        c.subtract(count(base, key))
    print("\n==", title)
    for k, v in sorted(c.items(), key=lambda kv: -kv[1])[:n]:
        print(f"{v:7d}  {'  '.join(k)}")
