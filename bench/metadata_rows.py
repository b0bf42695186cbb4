#!/usr/bin/env python3
"""The "Meta data" viewer's rows for a 24-megapixel JPEG with EXIF and GPS
(ImageMagick, then exiftool) in a real window a second after it showed, from
the command until the rows are in, against `exiv2 -pa` of the same file.
Checked first: the rows hold the dimensions and the camera model exiv2
reads; the viewer is made at this first opening. Target: at most 2 x. Beside
it, for the record, the same at once after the window showed."""
import subprocess

from benchlib import Bench, Cmd, take_turns

with Bench("metadata_rows") as b:
    pics = b.work / "pics"
    pics.mkdir()
    big = pics / "camera.jpg"
    subprocess.run(["convert", "-size", "6000x4000", "plasma:fractal", "-quality", "90", big], check=True)
    subprocess.run(["exiftool", "-q", "-overwrite_original", "-Make=Orvek", "-Model=Bench Camera 24",
                    "-GPSLatitude=48.8566", "-GPSLatitudeRef=N", "-GPSLongitude=2.3522", "-GPSLongitudeRef=E",
                    "-DateTimeOriginal=2024:05:06 07:08:09", big], check=True)
    exiv = subprocess.run(["exiv2", "-pa", big], capture_output=True, text=True).stdout
    b.check("Bench Camera 24" in exiv, "exiv2 reads the camera model")
    run = subprocess.run([b.bin("metadata_rows"), pics, big.name], capture_output=True, text=True)
    rows = run.stdout.splitlines()[1:]
    b.check(run.returncode == 0 and "[File]" in rows, f"the viewer shows its rows ({run.returncode}: {run.stderr[-300:]})")
    text = "\n".join(rows)
    b.check("Bench Camera 24" in text, "the rows hold the camera model")
    b.check("6000" in text and "4000" in text, "the rows hold the dimensions")
    ours = Cmd("meta data viewer", [b.bin("metadata_rows"), pics, big.name], env={"QT_QPA_PLATFORM": "offscreen"},
               own_time=r"\A([0-9.]+)$")
    peer = Cmd("exiv2 -pa", ["exiv2", "-pa", big])
    at_once = Cmd("meta data viewer at once", [b.bin("metadata_rows"), pics, big.name],
                  env={"QT_QPA_PLATFORM": "offscreen", "ORV_BENCH_AT_ONCE": "1"}, own_time=r"\A([0-9.]+)$")
    t = take_turns([ours, peer, at_once])
    b.figure("rows of a 24 MP JPEG with EXIF and GPS", t["meta data viewer"], t["exiv2 -pa"], target=2.0,
             latency=True)
    b.figure("the same at once after the window showed", t["meta data viewer at once"], t["exiv2 -pa"],
             latency=True)
