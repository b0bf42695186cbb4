# A tiny sftp-server that sshd runs in place of the real one, for answers the
# real one never gives. Arguments:
#   log=PATH            appends "type length" of every request, and the data
#                       length of every write
#   limits=VERSION      announces limits@openssh.com with that version text
#   limits_reply=fail   answers the limits request with a failure status
#   limits_reply=P,R,W,H  answers it with these four numbers
#   empty_reads         answers every read with a data packet of no bytes
#   argsfile=PATH       takes more arguments from that file, blank-separated
import struct
import sys

words = sys.argv[1:]
for w in list(words):
    if w.startswith("argsfile="):
        words += open(w[len("argsfile="):]).read().split()
args = dict(a.split("=", 1) if "=" in a else (a, "") for a in words)
inp, out = sys.stdin.buffer, sys.stdout.buffer
log = open(args["log"], "a") if "log" in args else None


def get(n):
    b = b""
    while len(b) < n:
        c = inp.read(n - len(b))
        if not c:
            sys.exit(0)
        b += c
    return b


def put(kind, body):
    out.write(struct.pack(">IB", len(body) + 1, kind) + body)
    out.flush()


def s(x):
    return struct.pack(">I", len(x)) + x


def status(rid, code, text=b""):
    put(101, rid + struct.pack(">I", code) + s(text) + s(b""))


files = {}
while True:
    n, kind = struct.unpack(">IB", get(5))
    body = get(n - 1)
    if log:
        log.write("%d %d\n" % (kind, n))
    if kind == 1:
        ext = s(b"limits@openssh.com") + s(args["limits"].encode()) if "limits" in args else b""
        put(2, struct.pack(">I", 3) + ext)
        continue
    rid = body[:4]
    if kind == 200:
        reply = args.get("limits_reply", "fail")
        if reply == "fail":
            status(rid, 4, b"no limits today")
        else:
            put(201, rid + struct.pack(">QQQQ", *[int(v) for v in reply.split(",")]))
    elif kind == 3:
        put(102, rid + s(b"h"))
    elif kind == 5:
        put(103, rid + s(b"") if "empty_reads" in args else rid + s(b"x"))
    elif kind == 6:
        (hlen,) = struct.unpack(">I", body[4:8])
        (dlen,) = struct.unpack(">I", body[8 + hlen + 8:8 + hlen + 12])
        if log:
            log.write("write %d\n" % dlen)
        status(rid, 0)
    elif kind == 17:
        put(105, rid + struct.pack(">IQ", 1, 10))
    elif kind == 16:
        put(104, rid + struct.pack(">I", 1) + s(b"/") + s(b"") + struct.pack(">I", 0))
    else:
        status(rid, 0)
    if log:
        log.flush()
