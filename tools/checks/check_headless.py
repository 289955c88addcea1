#!/usr/bin/env python3
"""The simulator's headless code (the flight model: its aircraft build and its flight) needs
no display, window or sound. Fails, naming each fault, when

  --sources DIR   a source or header below DIR includes a header of the shared library's
                  drawing tier or above (the table of tools/checks/check_tiers.py), an OpenGL header,
                  or the public header of a simulator subsystem that draws, plays or shows
                  (rendering, panel, pilot_io, links, shell);
  --symbols LIB   an object of the archive LIB (or of the output of `nm -A` on it, with
                  --nm-output) needs a symbol that only an object of the shared library's
                  drawing tier or above defines (--library names the library's tier archives
                  or their `nm -A` output), or an OpenGL function;
  --map FILE      the linker's map (-Map) of a program shows it took an archive member of the
                  drawing tier or above, of a platform file for the window, sound, controllers
                  or movies, or of a drawing, playing or showing subsystem; each is named with
                  the member and the symbol that pulled it in;
  --needed PROG   the program PROG needs (its dynamic section, `readelf -d`; or that output,
                  with --readelf-output) a library of OpenGL, the window, sound, speech or
                  movies.

The test commands run it on the flight model's sources and archive, and on fly_headless's
link map and program."""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_tiers import TIERS, TIER_FOLDERS, object_symbols, readable as demangle  # noqa: E402

FIRST_DRAWING_TIER = [name for name, _ in TIERS].index("drawing")
DISPLAY_MODULES = {m for _, mods in TIERS[FIRST_DRAWING_TIER:] for m in mods}
# The archives of those tiers (RUrirez/tiers.cmake names them).
DISPLAY_ARCHIVES = {"librurirez_" + folder for folder in TIER_FOLDERS[FIRST_DRAWING_TIER:]}
# The simulator's subsystems that draw, play sound or show windows, by their public headers
# and archives.
DISPLAY_SUBSYSTEMS = {"RENDERING": "sim_rendering", "PANEL": "sim_panel", "PILOT_IO": "sim_pilot_io",
                      "LINKS": "sim_links", "SHELL": "sim_shell"}
# The platform's files for the window, sound, controllers, the GL test and movies.
DISPLAY_PLATFORM = {"PLAT_window", "PLAT_x11", "PLAT_gltest", "PLAT_joy", "PLAT_sound", "PLAT_movie"}

# The system's libraries for drawing, the window, sound, speech and movies (and the
# platform's own movie module), by the file names a program's dynamic section lists.
DISPLAY_LIBRARY = re.compile(r"^lib(GL|GLX|GLU|OpenGL|EGL|SDL2|openal|espeak|X11|X[a-z]+|xcb|"
                             r"av(codec|format|util|device|filter)|sw(scale|resample)|kestovar_movie)[-.]")
NEEDED = re.compile(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]")

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def module_of(path):
    base = os.path.basename(path)
    for ext in (".o", ".obj"):
        if base.endswith(ext):
            base = base[: -len(ext)]
    return os.path.splitext(base)[0]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def include_faults(root):
    faults = []
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith((".cpp", ".H", ".h")):
                continue
            path = os.path.join(folder, name)
            text = strip_comments(open(path, encoding="utf-8", errors="replace").read())
            for header in INCLUDE.findall(text):
                mod = module_of(header)
                if header.startswith("GL/") or mod in DISPLAY_MODULES or mod in DISPLAY_SUBSYSTEMS:
                    faults.append("%s includes %s" % (os.path.relpath(path, root), header))
    return faults


def nm_lines(archives_or_outputs, is_output):
    if isinstance(archives_or_outputs, str):
        archives_or_outputs = [archives_or_outputs]
    if is_output:
        return [line for path in archives_or_outputs
                for line in open(path, encoding="utf-8", errors="replace").read().splitlines()]
    return subprocess.run(["nm", "-A"] + archives_or_outputs, check=True, capture_output=True,
                          text=True).stdout.splitlines()


def symbol_faults(lib_lines, library_lines):
    library_defined, _ = object_symbols(library_lines)
    owner = {}
    for mod, names in library_defined.items():
        for n in names:
            owner.setdefault(n, mod)
    lib_defined, lib_needed = object_symbols(lib_lines)
    own = set().union(*lib_defined.values()) if lib_defined else set()
    faults = []
    for mod in sorted(lib_needed):
        for name in sorted(lib_needed[mod]):
            if name in own:
                continue
            if owner.get(name) in DISPLAY_MODULES:
                faults.append("%s needs %s of %s" % (mod, demangle(name), owner[name]))
            elif re.match(r"gl[A-Z]", name):
                faults.append("%s calls %s (OpenGL)" % (mod, name))
    return faults


MEMBER = re.compile(r"^(\S*?)([^/\s]+)\.a\(([^)]+)\)\s*$")


def map_members(text):
    """(archive, member, why) for each member the map's first section lists: why is the file
    and symbol that pulled it in."""
    start = text.find("Archive member included")
    if start < 0:
        return []
    lines = text[start:].split("\n")[1:]
    out = []
    i = 0
    while i < len(lines):
        line = lines[i]
        if line and not line[0].isspace():
            first = line.split(None, 1)[0]
            m = MEMBER.match(first)
            if not m:
                # The first line that is no member ends the section.
                break
            why = line[len(first):].strip()
            if not why and i + 1 < len(lines):
                why = lines[i + 1].strip()
                i += 1
            out.append((m.group(2), m.group(3), why))
        i += 1
    return out


def map_faults(text):
    faults = []
    for archive, member, why in map_members(text):
        mod = module_of(member)
        if archive in DISPLAY_ARCHIVES or \
                (archive == "libplatform" and mod in DISPLAY_PLATFORM) or \
                archive in {"lib" + s for s in DISPLAY_SUBSYSTEMS.values()}:
            faults.append("%s.a(%s) taken for %s" % (archive, member, why))
    return faults


def needed_faults(dynamic_text):
    return ["needs %s" % lib for lib in NEEDED.findall(dynamic_text) if DISPLAY_LIBRARY.match(lib)]


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sources", action="append", default=[])
    ap.add_argument("--symbols")
    ap.add_argument("--nm-output", action="store_true", help="--symbols and --library are `nm -A` outputs")
    ap.add_argument("--library", nargs="+", action="extend", default=[])
    ap.add_argument("--map", action="append", default=[])
    ap.add_argument("--needed", action="append", default=[])
    ap.add_argument("--readelf-output", action="store_true", help="--needed is the output of `readelf -d`")
    args = ap.parse_args(argv)
    faults = []
    for root in args.sources:
        faults += include_faults(root)
    if args.symbols:
        if not args.library:
            ap.error("--symbols needs --library")
        faults += symbol_faults(nm_lines(args.symbols, args.nm_output), nm_lines(args.library, args.nm_output))
    for path in args.map:
        faults += ["%s: %s" % (os.path.basename(path), f) for f in map_faults(open(path, encoding="utf-8",
                                                                                   errors="replace").read())]
    for path in args.needed:
        if args.readelf_output:
            text = open(path, encoding="utf-8", errors="replace").read()
        else:
            r = subprocess.run(["readelf", "-d", path], capture_output=True, text=True)
            if r.returncode != 0:
                # A program the check cannot read proves nothing.
                faults.append("%s: cannot read its dynamic section (%s)" % (path, r.stderr.strip()))
                continue
            text = r.stdout
        faults += ["%s: %s" % (os.path.basename(path), f) for f in needed_faults(text)]
    for f in faults:
        print("not headless: " + f)
    if faults:
        return 1
    print("headless: no display, window or sound code")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
