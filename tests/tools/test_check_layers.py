"""Tests of the layer checker on a tiny tree: zd_low below zd_high, whose
subfolder tcl/ is a library of its own above it, and top/, a folder of no
library above both. tests/ and bench/ link and include upwards, as test
equipment does, and must not count. Includes name headers from the root:
a path relative to the including file that leaves its folder is refused."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import check_layers  # noqa: E402

TREE = {
    "CMakeLists.txt": "add_subdirectory(low)\nadd_subdirectory(high)\nadd_subdirectory(top)\n"
                      "if(TESTS)\n  add_subdirectory(tests)\nendif()\nadd_subdirectory(bench)\n",
    "low/CMakeLists.txt": "zidirid_library(zd_low FOLDERS part)\n",
    "low/A.h": "#pragma once\n",
    "low/part/P.cpp": '#include "low/A.h"\n#include <vector>\n',
    "high/CMakeLists.txt": "zidirid_library(zd_high DEPS zd_low PkgConfig::X\n  INCLUDES ${X})\n"
                           "add_subdirectory(tcl)\n",
    # high/Generated.h is made in the build tree: it is zd_high's all the same.
    "high/B.cpp": '#include "high/Generated.h"\n#include "low/A.h"\n#include "Local.h"\n',
    "high/tcl/CMakeLists.txt": "zidirid_library(zd_high_tcl DEPS zd_high)\n",
    "high/tcl/T.cpp": '#include "high/B.h"\n#include "low/part/P.h"\n',
    "top/CMakeLists.txt": "add_library(zd_top STATIC Main.cpp)\n"
                          "target_link_libraries(zd_top PRIVATE zd_high_tcl)\n",
    "top/Main.cpp": '#include "high/tcl/T.h"\n',
    "tests/CMakeLists.txt": "target_link_libraries(zd_low PRIVATE zd_high_tcl)\n",
    "tests/LowTest.cpp": '#include "top/Main.h"\n',
    "bench/CMakeLists.txt": "target_link_libraries(zd_low PRIVATE zd_high)\n",
    "bench/low_bench.cpp": '#include "high/tcl/T.h"\n',
}

# (what the tree shows, {file: text appended}, the offences expected)
CASES = [
    ("the layered tree, tests and bench included", {}, []),
    ("an upward include in a header", {"low/A.h": '#include "high/B.h"\n'},
     ["low/A.h:2: includes high/B.h of zd_high, which zd_low does not depend on"]),
    ("an upward include in a subfolder compiled with its parent",
     {"low/part/P.cpp": '  #  include "high/tcl/T.h"\n'},
     ["low/part/P.cpp:3: includes high/tcl/T.h of zd_high_tcl, which zd_low does not depend on"]),
    ("an upward include in angle brackets", {"low/A.h": "#include<high/B.h>\n"},
     ["low/A.h:2: includes high/B.h of zd_high, which zd_low does not depend on"]),
    ("a subfolder's own library above its parent folder's",
     {"high/B.cpp": '#include "high/tcl/T.h"\n'},
     ["high/B.cpp:4: includes high/tcl/T.h of zd_high_tcl, which zd_high does not depend on"]),
    ("an include of the folder above every library",
     {"high/tcl/T.cpp": '#include "top/Main.h"\n'},
     ["high/tcl/T.cpp:3: includes top/Main.h of top/, which no library is"]),
    ("a cycle behind an INTERFACE link, the upward include it allows",
     {"low/CMakeLists.txt": "target_link_libraries(zd_low INTERFACE zd_high)\n",
      "low/A.h": '#include "high/B.h"\n'},
     ["cycle: zd_high -> zd_low -> zd_high"]),
    ("a cycle through three libraries",
     {"low/CMakeLists.txt": "target_link_libraries(zd_low PUBLIC zd_high_tcl)\n"},
     ["cycle: zd_high -> zd_low -> zd_high_tcl -> zd_high"]),
    ("a relative include of another folder, one the layers would allow",
     {"high/tcl/T.cpp": '#include "../../low/A.h"\n'},
     ["high/tcl/T.cpp:3: includes ../../low/A.h by a path relative to its folder, "
      "not as low/A.h from the root"]),
    ("a relative include up into the parent folder",
     {"low/part/P.cpp": '#include "../A.h"\n'},
     ["low/part/P.cpp:3: includes ../A.h by a path relative to its folder, "
      "not as low/A.h from the root"]),
    ("a subfolder's header found beside the file",
     {"low/part/Q.h": "#pragma once\n", "low/A.h": '#include "part/Q.h"\n'},
     ["low/A.h:2: includes part/Q.h by a path relative to its folder, "
      "not as low/part/Q.h from the root"]),
    ("a header beside the file, with or without ./",
     {"high/B.h": "#pragma once\n", "high/B.cpp": '#include "./B.h"\n#include "B.h"\n'}, []),
    ("a link in a comment", {"low/CMakeLists.txt": "# target_link_libraries(zd_low zd_high)\n"}, []),
    ("a dependency no folder declares",
     {"high/tcl/CMakeLists.txt": "target_link_libraries(zd_high_tcl PRIVATE zd_hihg)\n"},
     ["zd_high_tcl: depends on zd_hihg, which no folder declares"]),
]


def make_tree(root, appended):
    for name in set(TREE) | set(appended):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(TREE.get(name, "") + appended.get(name, ""))


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for shows, appended, expected in CASES:
            with self.subTest(shows), tempfile.TemporaryDirectory() as root:
                make_tree(root, appended)
                self.assertEqual(check_layers.offences(root), expected)

    def test_the_exit_status_and_one_line_per_offence(self):
        for appended, status in (({}, 0), ({"low/A.h": '#include "high/B.h"\n#include "top/X.h"\n'}, 1)):
            with self.subTest(status=status), tempfile.TemporaryDirectory() as root:
                make_tree(root, appended)
                run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "check_layers.py"), root],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status)
                self.assertEqual(len(run.stdout.splitlines()), 2 * status)

    def test_the_source_tree_is_layered(self):
        self.assertEqual(check_layers.offences(ROOT), [])


if __name__ == "__main__":
    unittest.main()
