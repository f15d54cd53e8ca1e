#!/usr/bin/env python3
"""Makes the installation's font metrics (etc/ps) from the metric-compatible
URW base fonts that Debian ships in fonts-urw-base35.

The print devices look a font's metrics up by its PostScript name, made from
the family and style of a font setting, so each name the system's families
map to gets a file of exactly that name. The URW files give "Ascender 0" and
"Descender 0", which would make every printed font 0 high; as the AFM format
defines them, the ascender is written as the top of the glyph box of "d" and
the descender as the bottom of that of "p". Every other line is kept.

Usage: make_afm_set.py URW-DIRECTORY OUTPUT-DIRECTORY
"""

import os
import re
import sys

STYLES = {"": "Regular", "-Bold": "Bold", "-Oblique": "Italic", "-BoldOblique": "BoldItalic"}
TIMES = {"Times-Roman": "Regular", "Times-Bold": "Bold", "Times-Italic": "Italic",
         "Times-BoldItalic": "BoldItalic"}


def targets():
    """PostScript name -> URW file base name."""
    names = {}
    for family, urw in (("Helvetica", "NimbusSans"), ("Arial", "NimbusSans"),
                        ("Courier new", "NimbusMonoPS"), ("Times new roman", "NimbusRoman")):
        for suffix, face in STYLES.items():
            names[family + suffix] = urw + "-" + face
    for name, face in TIMES.items():
        names[name] = "NimbusRoman-" + face
    names["Courier"] = "NimbusMonoPS-Regular"
    return names


GLYPH_BOX = re.compile(r"^C\s+-?\d+\s*;.*\bN\s+(\S+)\s*;.*\bB\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)\s+(-?\d+)")


def convert(text):
    boxes = {}
    for line in text.splitlines():
        match = GLYPH_BOX.match(line)
        if match:
            boxes[match.group(1)] = [int(v) for v in match.group(2, 3, 4, 5)]
    if "d" not in boxes or "p" not in boxes:
        raise ValueError("no box for d or p")
    out = []
    for line in text.splitlines(keepends=True):
        if line.startswith("Ascender"):
            line = "Ascender %d\n" % boxes["d"][3]
        elif line.startswith("Descender"):
            line = "Descender %d\n" % boxes["p"][1]
        out.append(line)
    return "".join(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, output = argv[1], argv[2]
    os.makedirs(output, exist_ok=True)
    for name, urw in sorted(targets().items()):
        with open(os.path.join(source, urw + ".afm"), encoding="latin-1") as f:
            text = convert(f.read())
        path = os.path.join(output, name + ".afm")
        temporary = path + ".tmp"
        with open(temporary, "w", encoding="latin-1", newline="") as f:
            f.write(text)
        os.replace(temporary, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
