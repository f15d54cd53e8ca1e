"""Tests of the font-metrics generator: a URW-like file in, the installed
file's ascender, descender and names out."""

import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_afm_set  # noqa: E402

URW = """StartFontMetrics 3.0
FontName NimbusSans-Regular
Descender 0
Ascender 0
StartCharMetrics 3
C 100 ; WX 556 ; N d ; B 26 -23 495 729 ;
C 112 ; WX 556 ; N p ; B 54 -218 523 539 ;
C 120 ; WX 500 ; N x ; B 0 0 500 500 ;
EndCharMetrics
EndFontMetrics
"""


class ConvertTest(unittest.TestCase):
    def test_heights_come_from_the_boxes_of_d_and_p(self):
        lines = make_afm_set.convert(URW).splitlines()
        self.assertIn("Ascender 729", lines)
        self.assertIn("Descender -218", lines)
        self.assertEqual(len(lines), len(URW.splitlines()))
        self.assertIn("C 120 ; WX 500 ; N x ; B 0 0 500 500 ;", lines)

    def test_a_file_without_d_is_refused(self):
        with self.assertRaises(ValueError):
            make_afm_set.convert(URW.replace("N d ;", "N q ;"))

    def test_every_mapped_name_is_written(self):
        names = make_afm_set.targets()
        for name in ("Helvetica", "Arial-BoldOblique", "Courier new", "Times new roman-Oblique",
                     "Times-BoldItalic", "Courier"):
            self.assertIn(name, names)
        self.assertEqual(names["Arial-Oblique"], "NimbusSans-Italic")
        with tempfile.TemporaryDirectory() as source, tempfile.TemporaryDirectory() as output:
            for urw in set(names.values()):
                with open(os.path.join(source, urw + ".afm"), "w") as f:
                    f.write(URW)
            self.assertEqual(make_afm_set.main(["make_afm_set.py", source, output]), 0)
            self.assertEqual(sorted(os.listdir(output)), sorted(n + ".afm" for n in names))


if __name__ == "__main__":
    unittest.main()
