"""The 65 glyphs drawn by the gallery differ from an rsvg-convert rendering of
the same path strings only within anti-aliasing."""
import os
import re
import subprocess
import unittest
import uitest

GLYPHS_SOURCE = os.path.join(uitest.SOURCE, "src", "ui", "icon.cpp")


def glyph_paths():
    with open(GLYPHS_SOURCE, encoding="utf-8") as f:
        return re.findall(r'\{"[\w-]+", (?:true|false), "([^"]+)"\}', f.read())


def scaled(path, factor):
    """The path with its coordinates (not its arc flags) scaled."""
    tokens = path.split()
    out, i, command = [], 0, None
    counts = {"M": 2, "L": 2, "Q": 4, "A": 7, "Z": 0}
    while i < len(tokens):
        if tokens[i] in counts:
            command = tokens[i]
            out.append(command)
            i += 1
            if command == "Z":
                continue
        args = tokens[i:i + counts[command]]
        i += counts[command]
        if command == "A":
            args = [float(args[0]) * factor, float(args[1]) * factor, args[2], args[3], args[4],
                    float(args[5]) * factor, float(args[6]) * factor]
        else:
            args = [float(a) * factor for a in args]
        out.extend(str(a) for a in args)
    return " ".join(out)


class Glyphs(unittest.TestCase):
    def test_glyph_page_matches_the_reference(self):
        uitest.need("rsvg-convert", "compare")
        paths = glyph_paths()
        self.assertEqual(len(paths), 65)
        body = []
        for kind, path in enumerate(paths):
            x, y = (kind % 10) * 40 + 4, (kind // 10) * 40 + 4
            body.append(f'<path transform="translate({x},{y})" d="{scaled(path, 2)}"/>')
        svg = os.path.join(uitest.OUT, "glyphs.svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="280">'
                    '<rect width="400" height="280" fill="white"/>'
                    '<g fill="none" stroke="black" stroke-width="1.25">' + "".join(body) + "</g></svg>")
        reference = os.path.join(uitest.OUT, "glyphs-rsvg.png")
        subprocess.run(["rsvg-convert", svg, "-o", reference], check=True)
        drawn = uitest.render(os.path.join(uitest.PAGES, "Glyphs.qml"), os.path.join(uitest.OUT, "glyphs.png"))
        # Pixels that differ by more than anti-aliasing can explain (40 % of the
        # range) must be rare, and the overall difference small.
        far = subprocess.run(["compare", "-metric", "AE", "-fuzz", "40%", drawn, reference, "null:"],
                             capture_output=True, text=True)
        rmse = subprocess.run(["compare", "-metric", "RMSE", drawn, reference, "null:"],
                              capture_output=True, text=True)
        far_pixels = float(far.stderr.split()[0])
        normalised = float(re.search(r"\(([\d.e-]+)\)", rmse.stderr).group(1))
        self.assertLess(far_pixels, 400 * 280 * 0.002, far.stderr)
        self.assertLess(normalised, 0.06, rmse.stderr)


if __name__ == "__main__":
    uitest.main()
