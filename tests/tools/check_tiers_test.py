#!/usr/bin/env python3
"""The tier check on the objects' symbols: listings in `nm -A` form, each a case of the
link graph, run through tools/check_tiers.py --symbols (the sources' own check passes on
the tree, so the run's status is the listing's)."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "check_tiers.py")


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


if __name__ == "__main__":
    unittest.main()
