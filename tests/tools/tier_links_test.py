#!/usr/bin/env python3
"""The tiers' link check (RUrirez/tiers.cmake) on small projects laid out as the library is: a
tiers.txt and a folder per tier (low, mid, high), each folder a static library linked only with
the tiers below it and a link check that links every object of the tier. Each case plants one
source in a tier's folder; the checks that fail, and the symbol each link names, are the case's.

    tier_links_test.py --cmake CMAKE --generator GEN --make-program PROG --cxx CXX"""

import argparse
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIERS_CMAKE = os.path.join(ROOT, "RUrirez", "tiers.cmake")
TOOLS = {}

TIERS_TXT = "# bottom first\nlow    the lowest tier\nmid    the middle tier\nhigh   the highest tier\n"
# Each tier's own module: a function and a variable, each using the tier below.
BASE = {
    "low/LOW.cpp": "int low_value = 1;\nint low_call() { return low_value; }\n",
    "mid/MID.cpp": "int low_call();\nextern int low_value;\nint mid_value = 2;\n"
                   "int mid_call() { return low_call() + low_value; }\n",
    "high/HIGH.cpp": "int mid_call();\nint high_value = 3;\nint high_call() { return mid_call(); }\n",
}

CASES = [
    # (what, planted file, its text, {tier whose check fails: symbol its link names})
    ("nothing planted", None, None, {}),
    ("an upward call to the next tier", "low/PLANTED.cpp",
     "int mid_call();\nint planted() { return mid_call(); }\n", {"low": "mid_call"}),
    ("an upward data reference to the next tier", "low/PLANTED.cpp",
     "extern int mid_value;\nint planted() { return mid_value; }\n", {"low": "mid_value"}),
    ("an upward call over a tier", "low/PLANTED.cpp",
     "int high_call();\nint planted() { return high_call(); }\n", {"low": "high_call"}),
    ("an upward data reference from the middle tier", "mid/PLANTED.cpp",
     "extern int high_value;\nint planted() { return high_value; }\n", {"mid": "high_value"}),
    ("calls and data two tiers down", "high/PLANTED.cpp",
     "int low_call();\nextern int low_value;\nint planted() { return low_call() + low_value; }\n", {}),
    ("a call and data of its own tier", "mid/PLANTED.cpp",
     "int mid_call();\nextern int mid_value;\nint planted() { return mid_call() + mid_value; }\n", {}),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def run(args, cwd=None):
    p = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class TierLinks(unittest.TestCase):
    def test_planted_references(self):
        with tempfile.TemporaryDirectory() as d:
            src, build = os.path.join(d, "src"), os.path.join(d, "build")
            lists = ["cmake_minimum_required(VERSION 3.24)", "project(tier_links CXX)",
                     f'include("{TIERS_CMAKE}")']
            for k, (_, planted, text, _) in enumerate(CASES):
                root = os.path.join(src, f"case{k}")
                write(os.path.join(root, "tiers.txt"), TIERS_TXT)
                for rel, body in BASE.items():
                    write(os.path.join(root, rel), body)
                if planted:
                    write(os.path.join(root, planted), text)
                lists.append(f"kestovar_tiers(case{k} ${{CMAKE_CURRENT_SOURCE_DIR}}/case{k} CHECKS checks{k})")
            write(os.path.join(src, "CMakeLists.txt"), "\n".join(lists) + "\n")
            status, out = run([TOOLS["cmake"], "-S", src, "-B", build, "-G", TOOLS["generator"],
                               f"-DCMAKE_MAKE_PROGRAM={TOOLS['make_program']}",
                               f"-DCMAKE_CXX_COMPILER={TOOLS['cxx']}"])
            self.assertEqual(status, 0, out)
            # Every check at once, going on past failures; then each failing one again for its report.
            keep_going = ["-k", "0"] if TOOLS["generator"] == "Ninja" else ["-k"]
            run([TOOLS["cmake"], "--build", build, "--"] + keep_going)
            for k, (what, _, _, fails) in enumerate(CASES):
                for tier in ("low", "mid", "high"):
                    with self.subTest(what, tier=tier):
                        exe = os.path.join(build, "link_checks", f"link_check_case{k}_{tier}")
                        if tier in fails:
                            self.assertFalse(os.path.exists(exe), f"the {tier} tier's check linked")
                            status, out = run([TOOLS["cmake"], "--build", build, "--target",
                                               f"link_check_case{k}_{tier}"])
                            self.assertNotEqual(status, 0, out)
                            self.assertIn(fails[tier], out)
                            self.assertIn("undefined", out)
                        else:
                            status, out = run([exe])
                            self.assertEqual(status, 0, out)
                            self.assertIn(f"case{k}_{tier} links with only the tiers below it", out)

if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    for flag in ("--cmake", "--generator", "--make-program", "--cxx"):
        ap.add_argument(flag, required=True)
    args, rest = ap.parse_known_args()
    TOOLS.update(cmake=args.cmake, generator=args.generator, make_program=args.make_program, cxx=args.cxx)
    unittest.main(argv=[sys.argv[0]] + rest)
