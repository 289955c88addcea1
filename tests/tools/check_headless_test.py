#!/usr/bin/env python3
"""The headless check (tools/checks/check_headless.py) on planted cases: a source folder with an
include of a drawing, window or subsystem header, object listings in `nm -A` form with a call
into the drawing tier, a linker map that took a window member, and a program's dynamic
section that needs a display or sound library; each fails, naming it, and its clean twin
passes."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "tools", "checks", "check_headless.py")


def run(*args):
    r = subprocess.run([sys.executable, SCRIPT] + list(args), capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


class Sources(unittest.TestCase):
    CASES = [
        # (what, file name, text, fails, text the report holds)
        ("a drawing-tier header", "LOAD.cpp", '#include "HL_DRPLANE.H"\n', True, "build/LOAD.cpp includes HL_DRPLANE.H"),
        ("a window-tier header in a header", "LOAD.H", '#include "HL_WINDOWS.H"\n', True, "includes HL_WINDOWS.H"),
        ("the OpenGL header", "SKY.cpp", "#include <GL/gl.h>\n", True, "includes GL/gl.h"),
        ("a drawing subsystem's public header", "CYCLE.cpp", '#include "RENDERING.H"\n', True, "includes RENDERING.H"),
        ("an include only named in a comment", "LOAD.cpp", '// once #include "HL_GRAPH.H"\n#include "IO_ACF.H"\n',
         False, "headless"),
        ("the geometry build below the drawing", "LOAD.cpp", '#include "HL_ACF_GEO.H"\n#include "SCENERY.H"\n', False,
         "headless"),
    ]

    def test_cases(self):
        for what, name, text, fails, report in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, "build"))
                with open(os.path.join(root, "build", name), "w") as f:
                    f.write(text)
                status, out = run("--sources", root)
                self.assertEqual(status, 1 if fails else 0, out)
                self.assertIn(report, out)


def listing(rows):
    return "\n".join(rows) + "\n"


class Symbols(unittest.TestCase):
    LIBRARY = listing([
        "librurirez_drawing.a:HL_GRAPH.cpp.o:0000000000000000 T _Z12OGL_setstateiiiiii",
        "librurirez_windows.a:HL_WINDOWS.cpp.o:0000000000000000 T _Z12VEZEZU_alertiPKcS0_S0_S0_i",
        "librurirez_formats.a:IO_ACF.cpp.o:0000000000000000 T _Z6IO_acfiii",
        "librurirez_formats.a:HL_ACF_GEO.cpp.o:0000000000000000 T _Z18acf_build_geometryi",
    ])
    CASES = [
        ("a planted call of the window tier",
         ["libsim_flight_model.a:LOAD_PLANE.cpp.o:                 U _Z12VEZEZU_alertiPKcS0_S0_S0_i"], True,
         "LOAD_PLANE needs VEZEZU_alert(int, char const*, char const*, char const*, char const*, int) of HL_WINDOWS"),
        ("a planted OpenGL call", ["libsim_flight_model.a:FORCES.cpp.o:                 U glBegin"], True,
         "FORCES calls glBegin (OpenGL)"),
        ("calls of the formats tier and of its own objects",
         ["libsim_flight_model.a:LOAD_PLANE.cpp.o:                 U _Z6IO_acfiii",
          "libsim_flight_model.a:LOAD_PLANE.cpp.o:                 U _Z18acf_build_geometryi",
          "libsim_flight_model.a:LOAD_PLANE.cpp.o:                 U _Z8acf_to_sii",
          "libsim_flight_model.a:BUILD_UP.cpp.o:0000000000000000 T _Z8acf_to_sii"], False, "headless"),
    ]

    def test_cases(self):
        with tempfile.TemporaryDirectory() as d:
            lib = os.path.join(d, "library.nm")
            with open(lib, "w") as f:
                f.write(self.LIBRARY)
            for what, rows, fails, report in self.CASES:
                with self.subTest(what):
                    own = os.path.join(d, "own.nm")
                    with open(own, "w") as f:
                        f.write(listing(rows))
                    status, out = run("--nm-output", "--symbols", own, "--library", lib)
                    self.assertEqual(status, 1 if fails else 0, out)
                    self.assertIn(report, out)


class LinkMap(unittest.TestCase):
    HEAD = "Archive member included to satisfy reference by file (symbol)\n\n"
    TAIL = "\nDiscarded input sections\n"
    CASES = [
        ("the window pulled in through the drawing",
         "/b/RUrirez/librurirez_formats.a(IO_ACF.cpp.o)\n                              main.o (IO_acf(int, int, int))\n"
         "/b/RUrirez/librurirez_drawing.a(HL_GRAPH.cpp.o)\n                              /b/simulator/libsim_scenery.a(GLOBES.cpp.o) "
         "(OGL_setstate(int, int, int, int, int, int))\n"
         "/b/platform/libplatform.a(PLAT_window.cpp.o)\n                              /b/RUrirez/librurirez_drawing.a(HL_GRAPH.cpp.o) "
         "(PLAT_swap_buffers(void*))\n", True,
         ["librurirez_drawing.a(HL_GRAPH.cpp.o) taken for /b/simulator/libsim_scenery.a(GLOBES.cpp.o) (OGL_setstate",
          "libplatform.a(PLAT_window.cpp.o) taken for /b/RUrirez/librurirez_drawing.a(HL_GRAPH.cpp.o) (PLAT_swap_buffers"]),
        ("a member of the sound subsystem on one line",
         "/b/simulator/libsim_pilot_io.a(SOUND.cpp.o)  main.o (load_sound(int, char const*))\n", True,
         ["libsim_pilot_io.a(SOUND.cpp.o) taken for main.o (load_sound"]),
        ("files, formats and the platform's clock",
         "/b/RUrirez/librurirez_formats.a(IO_ACF.cpp.o)\n                              main.o (IO_acf(int, int, int))\n"
         "/b/platform/libplatform.a(PLAT_clock.cpp.o)\n                              main.o (PLAT_time_sec())\n",
         False, ["headless"]),
    ]

    def test_cases(self):
        for what, members, fails, reports in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "program.map")
                with open(path, "w") as f:
                    f.write(self.HEAD + members + self.TAIL)
                status, out = run("--map", path)
                self.assertEqual(status, 1 if fails else 0, out)
                for r in reports:
                    self.assertIn(r, out)


def dynamic(libs):
    """`readelf -d` of a program that needs libs."""
    return "Dynamic section at offset 0x2d0 contains 30 entries:\n  Tag        Type     Name/Value\n" + "".join(
        " 0x0000000000000001 (NEEDED)             Shared library: [%s]\n" % lib for lib in libs) + \
        " 0x000000000000000c (INIT)               0x4000\n"


class Needed(unittest.TestCase):
    CASES = [
        ("the GL and the window's libraries", dynamic(["libSDL2-2.0.so.0", "libstdc++.so.6", "libGL.so.1"]), True,
         ["needs libSDL2-2.0.so.0", "needs libGL.so.1"]),
        ("sound, speech and movies", dynamic(["libopenal.so.1", "libespeak-ng.so.1", "libavcodec.so.59"]), True,
         ["needs libopenal.so.1", "needs libespeak-ng.so.1", "needs libavcodec.so.59"]),
        ("the language's, the images' and compression's", dynamic(["libstdc++.so.6", "libm.so.6", "libpng16.so.16",
                                                                   "libz.so.1", "libgcc_s.so.1", "libc.so.6"]),
         False, ["headless"]),
    ]

    def test_cases(self):
        for what, text, fails, reports in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "fly_headless.dynamic")
                with open(path, "w") as f:
                    f.write(text)
                status, out = run("--readelf-output", "--needed", path)
                self.assertEqual(status, 1 if fails else 0, out)
                for r in reports:
                    self.assertIn(r, out)
                if not fails:
                    self.assertNotIn("needs", out)

    def test_a_program_it_cannot_read_fails(self):
        with tempfile.TemporaryDirectory() as d:
            status, out = run("--needed", os.path.join(d, "missing"))
            self.assertEqual(status, 1, out)
            self.assertIn("cannot read its dynamic section", out)


if __name__ == "__main__":
    unittest.main()
