#!/usr/bin/env python3
"""Updates against a local https server (a self-signed certificate that only
the bench host trusts, the announcement signed here with a bench key):

- "Check for updates" until the panel shows the answer (the announcement
  fetched, its signature fetched and verified, the release read), against
  `curl -s -o` of the announcement and of its signature, plus `minisign -Vm`
  on them when minisign is installed (it isn't a dependency: without it the
  peer is the two fetches alone, which flatters the peer);
- downloading a 200 MB package, size and SHA-256 checked, until the ready
  notice shows, against `curl -s -o` of the same address followed by
  `sha256sum` of the file.

Ours is the program's own window code in a host that trusts the bench's key
and certificate (orv_bench_update_host); it reports the span from the command
to the answer (from "Update now" to the ready notice), once the window has
settled. The frames the window drew during the download are read from its
QSG_RENDER_TIMING log in extra runs, beside the UI thread's longest stall.
Checked first: the host finds the newer version and the downloaded file is
the package, byte for byte."""
import hashlib
import os
import re
import shutil
import subprocess
import sys

from benchlib import ROOT, Bench, Cmd, Timing, take_turns, turns_wanted

SIZE = 200 * 1000 * 1000

with Bench("updates") as b:
    host = b.bin("update_host")
    site = b.work / "site"
    site.mkdir()
    cert, key = b.work / "cert.pem", b.work / "key.pem"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                    "-out", cert], check=True, capture_output=True)
    server = subprocess.Popen([sys.executable, ROOT / "tests/app/data/update_server.py", cert, key, site],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline())
        base = f"https://127.0.0.1:{port}"
        secret = b.work / "secret.key"
        public = subprocess.run([host, "keygen", secret], check=True, capture_output=True, text=True).stdout.strip()
        package = site / "pkg"
        with open(package, "wb") as f:
            for _ in range(SIZE // 10_000_000):
                f.write(os.urandom(10_000_000))
        digest = hashlib.sha256(package.read_bytes()).hexdigest()
        announcement = site / "stable.json"
        announcement.write_text('{"version": "1.0.8", "page": "https://orvanel.example/", "notes": "Faster.", '
                                f'"portable": {{"url": "{base}/pkg", "size": {SIZE}, "sha256": "{digest}"}}}}')
        signature = subprocess.run([host, "sign", secret, announcement], check=True, capture_output=True).stdout
        (site / "stable.json.minisig").write_bytes(signature)
        program = b.work / "bin" / "orvanel-ui"
        program.parent.mkdir()
        program.write_text("#!/bin/sh\n")
        # The window shows a folder of the bench's own, which nothing else changes meanwhile.
        shown = b.work / "shown"
        shown.mkdir()
        for i in range(300):
            (shown / f"file {i:03}.txt").write_text("x" * i)
        offscreen = {"QT_QPA_PLATFORM": "offscreen", "QT_QUICK_BACKEND": "software", "ORVANEL_LANG": None,
                     "ORV_BENCH_FOLDER": str(shown)}

        ours_check = Cmd("ours: check until the panel answers",
                         [host, "check", f"{base}/stable.json", public, cert], env=offscreen,
                         own_time=r"^seconds ([0-9.]+)")
        fetches = (f"curl -s --cacert {cert} -o {b.work}/a.json {base}/stable.json && "
                   f"curl -s --cacert {cert} -o {b.work}/a.json.minisig {base}/stable.json.minisig")
        minisign = shutil.which("minisign")
        if minisign:
            fetches += f" && minisign -Vm {b.work}/a.json -P {public} -q"
        peer_check = Cmd("curl x2" + (" + minisign -Vm" if minisign else " (minisign isn't installed)"),
                         ["sh", "-c", fetches])
        out = ours_check.output(b.work / "check.out").decode()
        b.check("status 2 Orvanel 1.0.8 is out" in out, "the host finds the newer version")
        t = take_turns([ours_check, peer_check])
        b.figure("Check for updates until the answer shows", t[ours_check.label], t[peer_check.label], target=1.5,
                 latency=True)

        new = b.work / "bin" / "orvanel-ui.new"
        clean = lambda: new.unlink(missing_ok=True)
        ours_dl = Cmd("ours: 200 MB until the ready notice", [host, "download", f"{base}/stable.json", public, cert,
                                                             program], env=offscreen, prepare=clean,
                      own_time=r"^seconds ([0-9.]+)")
        peer_dl = Cmd("curl -s -o + sha256sum",
                      ["sh", "-c", f"curl -s --cacert {cert} -o {b.work}/p.bin {base}/pkg && sha256sum {b.work}/p.bin"])
        ours_dl.output(b.work / "dl.out")
        b.check(new.exists() and new.stat().st_size == SIZE and
                hashlib.sha256(new.read_bytes()).hexdigest() == digest, "the download is the package")
        t = take_turns([ours_dl, peer_dl])
        b.figure("Download 200 MB, digest checked, until ready", t[ours_dl.label], t[peer_dl.label], target=1.2,
                 rate=(SIZE, "B"))

        # The window's frames meanwhile, from the render loop's own timing: only those drawn between
        # "Update now" and the ready notice (the host logs both), not the window's first frame nor the
        # panel's; beside them the UI thread's longest wait between two turns of its event loop, and the
        # longest CPU time it spent between two turns (the wait less the rest of the machine's work).
        env = ours_dl.environment()
        env.update(QSG_RENDER_TIMING="1", QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
        frames, stalls, busy = (Timing(n) for n in ("longest frame", "longest stall", "longest busy span"))
        counts = []
        for _ in range(turns_wanted()):
            clean()
            run = subprocess.run(ours_dl.argv, env=env, capture_output=True, text=True)
            log = run.stderr
            if run.returncode or "download started" not in log or "download ready" not in log:
                b.check(False, "the host logs the download's start and end")
            during = log[log.index("download started"):log.index("download ready")]
            drawn = [int(x) for x in re.findall(r"Frame rendered with '\w+' renderloop in (\d+)ms", during)]
            if not drawn:
                b.check(False, "frames drawn during the download")
            counts.append(len(drawn))
            frames.add(max(drawn) / 1000)
            stalls.add(float(re.search(r"^stall ([0-9.]+)", run.stdout, re.M).group(1)) / 1000)
            busy.add(float(re.search(r"^busy ([0-9.]+)", run.stdout, re.M).group(1)) / 1000)
        b.check(True, "the host logs the download's start and end, with frames drawn between")
        b.say(f"frames drawn during the download: {min(counts)}-{max(counts)} a run")
        b.figure("Longest frame during the download", frames, latency=True, limit=0.0167)
        b.figure("UI thread's longest busy span during the download", busy, latency=True, limit=0.0167)
        b.figure("UI thread's longest wait between turns during the download", stalls, latency=True,
                 note="the machine's other work included")
    finally:
        server.stdin.close()
        server.wait(10)
