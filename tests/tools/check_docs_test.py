#!/usr/bin/env python3
"""The documents' check (tools/checks/check_docs.py) on a small tree: a README and a page of docs/, a
picture, a tool, a benchmark, a fuzzer and a program, each case changing a file of it, run
with --root."""

import os
import unittest

from tree_cases import check_cases

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "checks", "check_docs.py")

README = """# Tree

- [Flying](#flying)

## Flying

![The view](docs/view.png) ![The first tab](docs/tab1.png)

    cd build/Kestovar
    ./Flier

Run `build/tools/timer --fast [--runs N]` and see [the page](docs/figures.md) and [the build](GUIDE.md#building).
"""
PAGE = """# Figures

![The view again](view.png) How to fly: [the README](../README.md#flying).

    xvfb-run -a build/tools/timer --fast 100
    build/benchmarks/speed_bench --benchmark_filter=All
    build/fuzz/fuzzers/file_fuzz -max_total_time=600 NEW tests/fuzz/corpus
    cc -I build/Kestovar/Resources/plugins my.c
    bash tools/build.sh test

The maker is `tools/make_view.cpp`, the makers `tools/make_*.cpp`.
"""
PICTURES = """# Pictures

By `tests/draw/view_test.cpp`
and `tab_test.cpp`:

![The view](view.png)

![The first tab](tab1.png)
"""
TREE = {
    "README.md": README,
    "GUIDE.md": "# Guide\n\n## Building\n",
    "docs/figures.md": PAGE,
    "docs/pictures.md": PICTURES,
    "docs/view.png": "picture",
    "docs/tab1.png": "picture",
    "tests/draw/view_test.cpp": 'shoot(std::string(DIR) + "/../view.png");\n',
    "tests/draw/tab_test.cpp": 'std::snprintf(name, sizeof name, "tab%d.png", tab);\n',
    "tools/build.sh": 'case "$mode" in\n  run)\n    ;;\n  test)\n    ;;\nesac\n',
    "tools/CMakeLists.txt": "add_executable(make_view make_view.cpp)\n"
                            "function(timing name)\n  add_executable(${name} ${name}.cpp)\nendfunction()\n"
                            "kestovar_simulator_timing(timer)\n",
    "tools/make_view.cpp": "int main() {}\n",
    "tools/timer.cpp": 'int main(int, char **argv) { return argv[1] == std::string("--fast") || "--runs"; }\n',
    "benchmarks/CMakeLists.txt": "file(GLOB SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)\n",
    "benchmarks/speed_bench.cpp": "BENCHMARK(All);\n",
    "tests/fuzz/CMakeLists.txt": "kestovar_fuzzer(file_fuzz SEEDS corpus)\n",
    "WIN-Flier/CMakeLists.txt": "kestovar_tool_program(Flier flier_core FLIER)\n",
}

CASES = [
    # (what, files changed (None removes one), fails, text the report holds)
    ("the sound tree", {}, False, "pictures, links and commands are the tree's"),
    ("a picture shown that is no file", {"docs/view.png": None}, True,
     "README.md: shows docs/view.png, which is no file"),
    ("a picture no page shows", {"docs/unseen.svg": "picture"}, True, "docs/unseen.svg: a picture no page shows"),
    ("a picture shown only inside a code block", {"README.md": README.replace("![The view](docs/view.png)", ""),
                                                 "docs/pictures.md": PICTURES.replace("![The view](view.png)", ""),
                                                 "docs/figures.md": PAGE.replace("![The view again](view.png)",
                                                                                 "```\n![x](view.png)\n```")},
     True, "docs/view.png: a picture no page shows"),
    ("a README picture docs/pictures.md does not list", {"docs/pictures.md": PICTURES.replace(
        "![The view](view.png)", "")}, True, "README.md: shows docs/view.png, which docs/pictures.md does not list"),
    ("a README picture listed under no test", {"docs/pictures.md": PICTURES.replace(
        "By `tests/draw/view_test.cpp`\nand `tab_test.cpp`:", "Drawn by hand.")}, True,
     "docs/pictures.md: lists view.png under no test that draws it"),
    ("a README picture its test does not write", {"tests/draw/view_test.cpp": 'shoot("overview.png");\n'}, True,
     "docs/pictures.md: no test it names for view.png writes it"),
    ("a test named that is no file", {"tests/draw/tab_test.cpp": None}, True,
     "docs/pictures.md: names tests/draw/tab_test.cpp as the test of tab1.png, which is no file"),
    ("a link to no heading", {"README.md": README.replace("(#flying)", "(#landing)")}, True,
     "README.md: links to #landing, which is no heading of it"),
    ("a link to a page that is no file", {"docs/figures.md": None}, True,
     "README.md: links to docs/figures.md, which is no file"),
    ("a link to no heading of another page", {"docs/figures.md": PAGE.replace("README.md#flying", "README.md#landing")},
     True, "docs/figures.md: links to ../README.md#landing, whose page has no such heading"),
    ("a link to no heading of a page the check does not look through", {"GUIDE.md": "# Guide\n"}, True,
     "README.md: links to GUIDE.md#building, whose page has no such heading"),
    ("a link to another page's heading that is only in its code", {"README.md": README.replace(
        "## Flying", "```\n## Flying\n```").replace("(#flying)", "(docs/figures.md)")}, True,
     "docs/figures.md: links to ../README.md#flying, whose page has no such heading"),
    ("a tool the build does not make", {"README.md": README.replace("build/tools/timer", "build/tools/clock")}, True,
     "README.md: names build/tools/clock, which the build does not make"),
    ("a tool named in another folder than the build's", {"docs/figures.md": PAGE.replace(
        "build/fuzz/fuzzers/file_fuzz", "build/tools/file_fuzz")}, True,
     "docs/figures.md: names build/tools/file_fuzz, which the build does not make"),
    ("an option the tool does not read", {"docs/figures.md": PAGE.replace("--fast 100", "--slow 100")}, True,
     "docs/figures.md: gives timer the option --slow, which it does not read"),
    ("a program run that the build does not make", {"README.md": README.replace("./Flier", "./Glider")}, True,
     "README.md: runs ./Glider, which the build does not make"),
    ("a source that is no file", {"tools/make_view.cpp": None, "tools/CMakeLists.txt": "kestovar_simulator_timing(timer)\n"},
     True, "docs/figures.md: names tools/make_view.cpp, which is no file"),
    ("a mode the build script does not take", {"docs/figures.md": PAGE.replace("build.sh test", "build.sh fly")}, True,
     "docs/figures.md: runs tools/build.sh fly, which the script does not take"),
]


class DocumentCheck(unittest.TestCase):
    def test_cases(self):
        check_cases(self, SCRIPT, TREE, CASES)


if __name__ == "__main__":
    unittest.main()
