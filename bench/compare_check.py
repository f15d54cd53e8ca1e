"""What bench/compare checks before it times two programs against each
other.

    text_lines(path)             the lines of text a PostScript/EPS file draws
    text_difference(ours, theirs) None, or what one file draws and the other not

A ratio of two runs means something only when both did the same work: for
a drawing, when both files draw the same strings.
"""

import collections
import os
import re
import subprocess
import xml.etree.ElementTree as ElementTree

_SPACE = re.compile(r"\s+")


def _spans(path):
    """The text runs Ghostscript's txtwrite device finds in the file: (y,
    left, right, size, text) for each run, in the file's order."""
    done = subprocess.run(
        ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-dTextFormat=0",
         "-sOutputFile=-", path],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        raise RuntimeError("gs could not read %s: %s" % (path, done.stderr.decode()[-500:]))
    runs = []
    # The device writes one <page> element a page, one after another, with
    # the characters as they are: no single root, and markup in c="..." is
    # escaped by the device.
    document = "<pages>%s</pages>" % done.stdout.decode("utf-8", "replace")
    for span in ElementTree.fromstring(document).iter("span"):
        left, bottom, right, _ = (float(v) for v in span.get("bbox").split())
        text = "".join(c.get("c", "") for c in span.iter("char"))
        runs.append((bottom, left, right, float(span.get("size", "0")), text))
    return runs


def text_lines(path):
    """The strings the file draws, as a sorted list: what a reader sees,
    whatever program wrote it.

    Normalised so that two files drawing the same strings compare equal:
    runs on one baseline that touch (a gap under half the font size) are one
    string, since a program may show a line in one run or in several;
    white space inside a string is folded to one space and stripped at its
    ends, and empty strings are dropped, since spacing is the font's and the
    layout's business, not the content's; the list is sorted, since the
    order in which a program writes its shows says nothing about the page.
    Positions are not compared: each program places a line in its box by its
    own margins and alignment, and the bounding box of the drawing is
    compared elsewhere."""
    lines = []
    current = None
    for y, left, right, size, text in sorted(_spans(path)):
        if current is not None and y == current[0] and left - current[2] < size / 2:
            gap = " " if left - current[2] > size / 8 else ""
            current = (y, current[1], right, current[3] + gap + text)
        else:
            if current is not None:
                lines.append(current[3])
            current = (y, left, right, text)
    if current is not None:
        lines.append(current[3])
    folded = (_SPACE.sub(" ", line).strip() for line in lines)
    return sorted(line for line in folded if line)


def text_difference(ours, theirs, shown=5):
    """None when the two files draw the same lines, else a short account of
    the first differences: the lines each draws (counted with their
    repeats) that the other does not."""
    a, b = collections.Counter(text_lines(ours)), collections.Counter(text_lines(theirs))
    if a == b:
        return None
    parts = []
    for name, mine, other in ((os.path.basename(ours), a, b), (os.path.basename(theirs), b, a)):
        extra = mine - other
        if extra:
            lines = sorted(extra.items())
            listed = ", ".join("%r x%d" % (line, count) for line, count in lines[:shown])
            more = "" if len(lines) <= shown else ", ... (%d more)" % (len(lines) - shown)
            parts.append("%s draws %d line(s) the other does not: %s%s"
                         % (name, sum(extra.values()), listed, more))
    return "; ".join(parts)
