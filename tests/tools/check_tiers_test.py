#!/usr/bin/env python3
"""The tier check (tools/checks/check_tiers.py). On the objects' symbols: listings in `nm -A` form,
each a case of the link graph, run with --symbols (the sources' own check passes on the tree,
so the run's status is the listing's). On the folders: a small tree of two tier folders and its
layout table in DEVELOPERS.md, each case changing a file of it, run with --root."""

import os
import subprocess
import sys
import tempfile
import unittest

from tree_cases import check_cases

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "checks", "check_tiers.py")


def defines(module, name, kind="B"):
    return f"libRUrirez.a:{module}.cpp.o:0000000000000000 {kind} {name}"


def needs(module, name):
    return f"libRUrirez.a:{module}.cpp.o:                 U {name}"


CASES = [
    # (what, listing, fails, text the report holds)
    ("a planted upward reference to data",
     [defines("Hl_MNW", "app_path"), needs("IO_UTILS", "app_path")], True,
     "IO_UTILS.o: needs app_path of Hl_MNW (frame loop) from files"),
    ("an upward call seen only in the objects",
     [defines("HL_WINDOWS", "_Z11window_stepv", "T"), needs("HL_GRAPH", "_Z11window_stepv")], True,
     "HL_GRAPH.o: needs window_step() of HL_WINDOWS"),
    ("the same data owned below its readers",
     [defines("IO_UTILS", "app_path"), needs("Hl_MNW", "app_path"), needs("HL_BITMAP", "app_path")], False, ""),
    ("a loop of three files in one tier",
     [defines("HL_GRAPH", "g"), defines("HL_BITMAP", "b"), defines("HL_MAP_TEX", "m"),
      needs("HL_GRAPH", "b"), needs("HL_BITMAP", "m"), needs("HL_MAP_TEX", "g")], True,
     "a loop of 3 files in the link graph: HL_BITMAP HL_GRAPH HL_MAP_TEX"),
    ("a loop of two files",
     [defines("IO_ACF", "a"), defines("IO_AFL", "f"), needs("IO_ACF", "f"), needs("IO_AFL", "a")], False, ""),
    ("an inline definition in a higher object owns nothing",
     [defines("Hl_MNW", "_Z6helperv", "W"), needs("IO_UTILS", "_Z6helperv")], False, ""),
]


class SymbolTiers(unittest.TestCase):
    def test_cases(self):
        for what, listing, fails, text in CASES:
            with self.subTest(what), tempfile.NamedTemporaryFile("w", suffix=".nm", delete=False) as f:
                f.write("\n".join(listing) + "\n")
                path = f.name
            try:
                run = subprocess.run([sys.executable, SCRIPT, "--symbols", path], capture_output=True, text=True)
            finally:
                os.unlink(path)
            with self.subTest(what):
                self.assertEqual(run.returncode, 1 if fails else 0, run.stdout + run.stderr)
                self.assertIn(text, run.stdout)


# A tree of two tiers, low and high; the high tier's module uses the low one's.
TREE = {
    "RUrirez/tiers.txt": "# bottom first\nlow    the low tier\nhigh   the high tier\n",
    "RUrirez/low/A.H": "int a_call();\n",
    "RUrirez/low/A.cpp": '#include "A.H"\nint a_call() { return 1; }\n',
    "RUrirez/high/B.H": "int b_call();\nextern int b_value;\n",
    "RUrirez/high/B.cpp": '#include "A.H"\n#include "B.H"\nint b_value = 2;\nint b_call() { return a_call() + b_value; }\n',
    "DEVELOPERS.md": "| folder | what it holds |\n|---|---|\n| `RUrirez/` | the library |\n"
                 "| `RUrirez/low/` the low tier | `A` |\n| `RUrirez/high/` the high tier | `B` (its call) |\n",
}
LAYOUT_ROWS = TREE["DEVELOPERS.md"]

FOLDER_CASES = [
    # (what, files changed (None removes one), fails, text the report holds)
    ("the sound tree", {}, False, "call only downward"),
    ("a module outside the tier folders", {"RUrirez/C.cpp": "int c_call() { return 3; }\n"}, True,
     "RUrirez/C.cpp: module outside its tier's folder"),
    ("a module in a folder that is no tier", {"RUrirez/old/C.cpp": "int c_call() { return 3; }\n"}, True,
     "RUrirez/old/C.cpp: module outside its tier's folder"),
    ("a tier folder named in tiers.txt is missing",
     {"RUrirez/tiers.txt": TREE["RUrirez/tiers.txt"] + "top    the top tier\n"}, True,
     "RUrirez/top/: a tier folder that RUrirez/tiers.txt names is missing"),
    ("a module in two tier folders", {"RUrirez/high/A.H": "int a_other();\n"}, True,
     "A: a module in 2 tier folders"),
    ("an upward include between the folders", {"RUrirez/low/A.cpp": '#include "B.H"\nint a_call() { return 1; }\n'},
     True, "RUrirez/low/A.cpp:1: includes B.H (the high tier) from the low tier"),
    ("an upward call between the folders", {"RUrirez/low/A.cpp": "int b_call();\nint a_call() { return b_call(); }\n"},
     True, "uses b_call of B (the high tier) from the low tier"),
    ("an upward data reference between the folders",
     {"RUrirez/low/A.cpp": "extern int b_value;\nint a_call() { return b_value; }\n"}, True,
     "uses b_value of B (the high tier) from the low tier"),
    ("the module's tier is its folder's: the same call from the high folder",
     {"RUrirez/low/A.cpp": None, "RUrirez/low/A.H": None, "RUrirez/low/D.cpp": "int d_call() { return 4; }\n",
      "RUrirez/high/A.H": "int a_call();\n", "RUrirez/high/A.cpp": "int b_call();\nint a_call() { return b_call(); }\n",
      "DEVELOPERS.md": LAYOUT_ROWS.replace("`A` |", "`D` |").replace("`B` (its call)", "`A`, `B`")}, False,
     "call only downward"),
    ("the layout table leaves a module out", {"DEVELOPERS.md": LAYOUT_ROWS.replace("`B` (its call)", "its call")}, True,
     "DEVELOPERS.md: the layout table's row for RUrirez/high/ leaves out B"),
    ("the layout table names a module with no file", {"DEVELOPERS.md": LAYOUT_ROWS.replace("`B` (its call)", "`B`, `GONE`")},
     True, "DEVELOPERS.md: the layout table names GONE in RUrirez/high/, which has no file of it"),
    ("the layout table names a module in another tier's row", {"DEVELOPERS.md": LAYOUT_ROWS.replace("`A` |", "`A`, `B` |")},
     True, "names B in RUrirez/low/, which has no file of it"),
    ("the layout table has no row for a tier folder",
     {"DEVELOPERS.md": LAYOUT_ROWS.replace("| `RUrirez/high/` the high tier | `B` (its call) |\n", "")}, True,
     "DEVELOPERS.md: the layout table has no row for RUrirez/high/"),
    ("the layout table has a row for a folder that is no tier",
     {"DEVELOPERS.md": LAYOUT_ROWS + "| `RUrirez/old/` the old tier | `A` |\n"}, True,
     "DEVELOPERS.md: the layout table has a row for RUrirez/old/, which is no tier folder"),
]


class FolderTiers(unittest.TestCase):
    def test_cases(self):
        check_cases(self, SCRIPT, TREE, FOLDER_CASES)


if __name__ == "__main__":
    unittest.main()
