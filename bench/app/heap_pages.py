"""The main heap's pages and what keeps them resident, for gdb attached to the
program (gdb -p PID -batch -x heap_pages.py, the account written to
$HEAP_PAGES_OUT): its chunks walked from the heap's start to its top, the
free ones (in the bins, the fast bins and every thread's cache) told from
those in use; per page of 4 KiB the bytes free and in use, and whether the
page is resident; then the live chunks in resident pages that are at least
three quarters free, by kind (the vtable of an object, the text of a string,
a Qt array's header, else by size), with their count, bytes and the pages
they pin, and the pages that one kind alone pins. Only the resident pages are
read: a read of the others would fault them in. With glibc's debug symbols."""
import collections
import os
import re
import struct

import gdb

OUT = os.environ["HEAP_PAGES_OUT"]
inf = gdb.selected_inferior()


def val(expr):
    return int(gdb.parse_and_eval(expr))


base = val("(unsigned long)mp_.sbrk_base")
top = val("(unsigned long)main_arena.top")
PAGE = 4096
first = base & ~(PAGE - 1)
resident = set()
try:
    with open(f"/proc/{inf.pid}/pagemap", "rb") as pm:
        pm.seek((first // PAGE) * 8)
        raw = pm.read(((top - base) // PAGE + 2) * 8)
    for p in range(len(raw) // 8):
        if struct.unpack_from("<Q", raw, p * 8)[0] >> 63:
            resident.add(p)
except OSError:
    resident = set(range((top - first) // PAGE + 2))
# Only resident pages are read: a read of the others would fault them in.
buf = bytearray(top - base)
p = 0
npg = (top - first + PAGE - 1) // PAGE
while p < npg:
    if p not in resident:
        p += 1
        continue
    e = p
    while e < npg and e in resident:
        e += 1
    lo = max(base, first + p * PAGE)
    hi = min(top, first + e * PAGE)
    if hi > lo:
        buf[lo - base:hi - base] = bytes(inf.read_memory(lo, hi - lo))
    p = e
mem = bytes(buf)


def q(addr):
    o = addr - base
    return struct.unpack_from("<Q", mem, o)[0]


# Free chunks in tcache (every thread) and fastbins: look in use by the bit.
cached = set()
for th in inf.threads():
    try:
        th.switch()
        tc = val("(unsigned long)tcache")
    except gdb.error:
        continue
    if not tc:
        continue
    for i in range(64):
        e = val(f"(unsigned long)((tcache_perthread_struct*){tc})->entries[{i}]")
        n = 0
        while e and base <= e < top and n < 100:
            cached.add(e - 16)
            nxt = q(e)
            e = (e >> 12) ^ nxt
            n += 1
for i in range(10):
    c = val(f"(unsigned long)main_arena.fastbinsY[{i}]")
    n = 0
    while c and base <= c < top and n < 100000:
        cached.add(c)
        c = ((c + 16) >> 12) ^ q(c + 16)
        n += 1

chunks = []  # (addr, size, used)
c = base
while c < top:
    sz = q(c + 8) & ~7
    if sz < 16 or c + sz > top + 16:
        break
    nxt = c + sz
    used = (q(nxt + 8) & 1) if nxt < top else 1
    if c in cached:
        used = 0
    chunks.append((c, sz, used))
    c = nxt

PAGE = 4096
npages = (top - base + PAGE - 1) // PAGE + 1
used_b = [0] * npages
free_b = [0] * npages
first = base & ~(PAGE - 1)
for a, sz, u in chunks:
    s, e = a, a + sz
    while s < e:
        p = (s - first) // PAGE
        pe = min(e, first + (p + 1) * PAGE)
        if u:
            used_b[p] += pe - s
        else:
            free_b[p] += pe - s
        s = pe

sparse = set(p for p in range(npages) if used_b[p] + free_b[p] > 0 and free_b[p] >= 0.75 * PAGE)
pinned = set(p for p in sparse if used_b[p] > 0 and p in resident)

# Text/data ranges of libraries for vtable guesses.
maps = []
with open(f"/proc/{inf.pid}/maps") as f:
    for line in f:
        parts = line.split()
        lo, hi = (int(x, 16) for x in parts[0].split("-"))
        name = parts[5] if len(parts) > 5 else ""
        maps.append((lo, hi, name))


def mapped_name(v):
    for lo, hi, name in maps:
        if lo <= v < hi:
            return name
    return None


symcache = {}


def sym(v):
    if v not in symcache:
        try:
            s = gdb.execute(f"info symbol {v:#x}", to_string=True).strip()
        except gdb.error:
            s = "?"
        if s.startswith("No symbol"):
            s = "?" + os.path.basename(mapped_name(v) or "")
        s = re.sub(r" in section \S+( of \S+)?", "", s)
        s = re.sub(r" \+ \d+$", "", s)
        symcache[v] = s
    return symcache[v]


def classify(a, sz):
    d = a + 16
    n = sz - 16  # user bytes, roughly
    data = mem[d - base: d - base + min(n, 256)]
    if len(data) < 8:
        return f"tiny {sz}", ""
    v = struct.unpack_from("<Q", data, 0)[0]
    nm = mapped_name(v)
    if nm and nm != "[heap]" and not nm.startswith("[") and nm:
        return "vptr " + sym(v), ""
    if all(32 <= b < 127 for b in data[:8]):
        end = data.find(b"\0")
        return f"chars {sz}", data[:end if end >= 0 else 60][:60].decode("latin1")
    # Qt6 QArrayData header (ref, flags, alloc) then data.
    if len(data) >= 24:
        body = data[16:]
        if len(body) >= 8 and all(body[i + 1] == 0 and 32 <= body[i] < 127 for i in range(0, 8, 2)):
            txt = body[0::2]
            end = txt.find(b"\0")
            return f"QString {sz}", txt[:end if end >= 0 else 60][:60].decode("latin1")
        if all(32 <= b < 127 for b in body[:8]):
            end = body.find(b"\0")
            return f"QByteArray? {sz}", body[:end if end >= 0 else 60][:60].decode("latin1")
    if all(32 <= b < 127 for b in data[:8]):
        end = data.find(b"\0")
        return f"chars {sz}", data[:end if end >= 0 else 60][:60].decode("latin1")
    if all(data[i + 1] == 0 and 32 <= data[i] < 127 for i in range(0, 8, 2)):
        return f"utf16 {sz}", data[0::2][:40].decode("latin1")
    if nm == "[heap]" or (base <= v < top):
        return f"ptr-first {sz}", ""
    return f"other {sz}", data[:16].hex()


kinds = collections.defaultdict(lambda: [0, 0, set(), collections.Counter()])
pagekinds = collections.Counter()
pagekinds_of = {}
for a, sz, u in chunks:
    if not u:
        continue
    p0 = (a - first) // PAGE
    p1 = (a + sz - 1 - first) // PAGE
    ps = [p for p in range(p0, p1 + 1) if p in pinned]
    if not ps:
        continue
    k, sample = classify(a, sz)
    for p in ps:
        pagekinds_of.setdefault(p, set()).add(re.sub(r" \d+$", "", k) + ("|" + sample[:9] if k.startswith("chars") and "|" in sample[:4] else ""))
    ent = kinds[k]
    ent[0] += 1
    ent[1] += sz
    ent[2].update(ps)
    if sample:
        ent[3][sample] += 1

tot_used = sum(sz for a, sz, u in chunks if u)
tot_free = sum(sz for a, sz, u in chunks if not u)
with open(OUT, "w") as f:
    f.write(f"main heap {base:#x}-{top:#x} {(top - base) / 2**20:.2f} MB, {len(chunks)} chunks, "
            f"used {tot_used / 2**20:.2f} MB, free {tot_free / 2**20:.2f} MB, cached-free {len(cached)}\n")
    f.write(f"pages {npages}, >=75% free {len(sparse)}, of which pinned by live chunks {len(pinned)}; "
            f"live bytes in pinned pages {sum(used_b[p] for p in pinned)}\n")
    f.write(f"resident pages {len(resident)} ({len(resident) * PAGE / 2**20:.2f} MB); resident with no live byte "
            f"{sum(1 for p in resident if used_b[p] == 0)}; resident >=75% free {len(sparse & resident)}; "
            f"resident 50-75% free {sum(1 for p in resident if 0.5 * PAGE <= free_b[p] < 0.75 * PAGE)}\n")
    f.write(f"live bytes total in resident pages {sum(used_b[p] for p in resident) / 2**20:.2f} MB\n")
    # Where the pinned pages lie (MB from base, histogram by MB)
    hist = collections.Counter(((p * PAGE) >> 20) for p in pinned)
    f.write("pinned pages per MB of the heap: " + " ".join(f"{m}:{hist[m]}" for m in sorted(hist)) + "\n")
    freehist = collections.Counter()
    for a, sz, u in chunks:
        if not u:
            freehist[min(sz.bit_length(), 20)] += sz
    f.write("free bytes by size class (2^k): " + " ".join(f"{k}:{v}" for k, v in sorted(freehist.items())) + "\n")
    f.write("\nkind | chunks | bytes | pages touched\n")
    for k, (n, b, ps, samples) in sorted(kinds.items(), key=lambda x: -len(x[1][2])):
        f.write(f"{k} | {n} | {b} | {len(ps)}\n")
        for s, cnt in samples.most_common(6):
            f.write(f"      {cnt} x {s!r}\n")
    alone = collections.Counter()
    for p, ks in pagekinds_of.items():
        if len(ks) == 1:
            alone[next(iter(ks))] += 1
    f.write("\npages pinned by one kind alone: " + ", ".join(f"{k}: {n}" for k, n in alone.most_common(25)) + "\n")
    keyish = sum(1 for p, ks in pagekinds_of.items() if any("|" in k for k in ks))
    f.write(f"pinned pages holding a picture key: {keyish} of {len(pagekinds_of)}\n")
    # Grouped by kind without size
    g = collections.defaultdict(lambda: [0, 0, set()])
    for k, (n, b, ps, samples) in kinds.items():
        kk = re.sub(r" \d+$", "", k)
        g[kk][0] += n
        g[kk][1] += b
        g[kk][2] |= ps
    f.write("\nGROUPED kind | chunks | bytes | pages touched\n")
    for k, (n, b, ps) in sorted(g.items(), key=lambda x: -len(x[1][2])):
        f.write(f"{k} | {n} | {b} | {len(ps)}\n")
