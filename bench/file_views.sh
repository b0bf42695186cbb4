#!/usr/bin/env bash
# The file views under load, in the gallery on the offscreen platform with
# the software renderer: a 100,000-row Details list and a 10,000-item
# Thumbnails grid, scrolled by the wheel and by pages (clicks on the scroll
# bar's track), one step a frame. Frame times come from the scene graph's own
# timing (QSG_RENDER_TIMING); the visible delegates are counted, and the
# resident memory of the program read while it holds the 100,000 rows.
# Targets: 95th percentile of frame times at most 16.7 ms; delegates near the
# visible count; under 100 MB resident.
set -euo pipefail
bin=${ORV_BENCH_BIN:?}
ORV_ROOT=${ORV_ROOT:?} exec python3 - "$bin/orv_bench_gallery" <<'PY'
import json, os, queue, statistics, subprocess, sys, threading

gallery = sys.argv[1]
W, H = 1000, 700
columns = [{"label": "Name", "order_key": 0, "width": 340}, {"label": "Modified", "order_key": 1, "width": 160},
           {"label": "Type", "order_key": 3, "width": 160}, {"label": "Size", "order_key": 4, "width": 84,
                                                             "right_aligned": True}]

def run(name, view_mode, count, thumb, visible, steps=300):
    display = {"display": 0, "active": True, "view_mode": view_mode, "columns": columns, "content_width": 744,
               "thumb_size": thumb, "current_row": 5, "rows": {"generate": count, "folders": count // 20}}
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software", QSG_RENDER_TIMING="1",
               QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
    proc = subprocess.Popen([gallery, "--component", "display/DisplayPane.qml", "--show", "--size", f"{W}x{H}",
                             "--props", json.dumps({"display": 0}),
                             "--globals", json.dumps({"MainWindow": {"displays_model": [display]},
                                                      "Theme": {"reduce_motion": True}})],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1,
                            env=env)
    out, err = queue.Queue(), []
    threading.Thread(target=lambda: [out.put(l) for l in proc.stdout], daemon=True).start()
    threading.Thread(target=lambda: [err.append(l) for l in proc.stderr], daemon=True).start()

    def wait(pred):
        while True:
            line = out.get(timeout=600)
            try:
                j = json.loads(line)
            except json.JSONDecodeError:
                continue
            if pred(j):
                return j

    def command(**c):
        proc.stdin.write(json.dumps(c) + "\n")
        proc.stdin.flush()
        return wait(lambda j: "done" in j or "count" in j or "error" in j)

    wait(lambda j: j.get("ready"))
    results = {}
    for phase, cmd in () if steps == 0 else (("wheel", {"wheel": {"x": W // 2, "y": H // 2, "delta": -120, "steps": steps}}),
                       ("page", {"click": {"x": W - 6, "y": H - 60, "steps": steps}})):
        command(mark=f"{phase}-start")
        command(**cmd)
        command(mark=f"{phase}-end")
        results[phase] = None
    delegates = command(count="details_line" if view_mode == 0 else "icon_cell")["value"]
    rss = 0
    for line in open(f"/proc/{proc.pid}/status"):
        if line.startswith("VmRSS:"):
            rss = int(line.split()[1]) / 1024
    proc.stdin.write(json.dumps({"quit": True}) + "\n")
    proc.stdin.flush()
    proc.wait(60)
    frames, phase = {}, None
    for line in err:
        if line.startswith("MARK "):
            tag = line.split()[1]
            phase = tag[:-6] if tag.endswith("-start") else None
        elif phase and "Frame rendered" in line:
            frames.setdefault(phase, []).append(int(line.split(" in ")[1].split("ms")[0]))
    for phase, times in frames.items():
        times.sort()
        p95 = times[int(0.95 * (len(times) - 1))]
        print(f"{name}, {phase}: {len(times)} frames, median {statistics.median(times):.0f} ms, "
              f"95th percentile {p95} ms (target 16.7 ms: {'met' if p95 <= 16.7 else 'missed'})")
    print(f"{name}: {delegates} delegates for {visible} visible; resident memory {rss:.0f} MB"
          + (f" (target 100 MB: {'met' if rss < 100 else 'missed'})" if count >= 100000 else ""))
    return rss

# The same pane without rows: what the program takes before any row.
run("Details, no rows", 0, 0, 96, 0, steps=0)
# Details: 28-px rows in a 700 - 110 - 24 = 566-px file area -> 21 lines on screen.
run("Details, 100,000 rows", 0, 100000, 96, 21)
# Thumbnails at 96 px: 8 cells a 140-px line, 4 to 5 lines on screen.
run("Thumbnails, 10,000 items", 5, 10000, 96, 40)
PY
