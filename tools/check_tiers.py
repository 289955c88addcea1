#!/usr/bin/env python3
"""The tiers of the shared library: each module may include and call only modules of its
own tier or below. Lists the table with --list; otherwise prints every include or call
that runs upward and fails when there is one (the test command runs it).

A call is seen through the declaration headers: a name declared at the top level of a
module's header (function or extern variable) that a source of a lower tier uses."""

import os
import re
import sys

# The one table of tiers, bottom first.
TIERS = [
    ("types and records", [
        "HL_TYPES", "HL_TYPES_MNW", "HL_TYPES_AFL", "HL_TYPES_ACF", "HL_TYPES_FLT", "HL_TYPES_WRL",
        "HL_TYPES_INS", "HL_TYPES_VEC", "HL_TYPES_NET", "HL_TYPES_SET", "HL_PROGRAM", "HL_REPORT", "IO_ACF_LAYOUT",
        "HL_TEX_SLOTS",
    ]),
    ("math and text helpers", ["HL_MATH_FUN", "IN_LINE", "HL_PUFFS"]),
    ("platform", ["PLAT", "HL_CLOCK", "HL_THREAD"]),
    ("files", ["IO_UTILS", "IO_PRF"]),
    ("formats", [
        "HL_PARTS", "ACF_CHECK", "ACF_BUILD", "IO_ACF", "IO_AFL", "IO_WPN", "IO_ENV", "IO_LANDUSE", "HL_DEFLECT",
        "HL_ACF_GEO", "STANDINS", "TXT_ROWS", "IO_APT", "IO_NAV", "IO_FIX", "HL_PLANET", "IO_MSC", "IO_OBJ",
    ]),
    ("drawing", ["HL_FONT_TABLE", "HL_GRAPH", "HL_BITMAP", "HL_ACF_TEX", "HL_DRPLANE", "HL_MAP_TEX", "HL_MAP_PLOT"]),
    ("windows, menus, widgets, file browser", ["HL_WINDOWS", "HL_MENUS", "HL_BTN", "HL_OPENSAVE"]),
    ("frame loop", ["Hl_MNW"]),
]

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LIB = os.path.join(ROOT, "RUrirez")
PLATFORM_HEADER = os.path.join(ROOT, "platform", "PLAT.H")

TIER_OF = {m: i for i, (_, mods) in enumerate(TIERS) for m in mods}

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "defined", "operator", "decltype",
            "static_assert", "alignof", "template", "using", "struct", "enum", "class", "union",
            "int", "long", "short", "char", "float", "double", "bool", "void", "unsigned", "signed",
            "const", "static", "inline", "extern", "auto"}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    # String and character literals carry no calls.
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(\\.|[^'\\\n])*'", "''", text)


def top_level_lines(text):
    """The lines of text outside every brace and parenthesis, with the depth at their start."""
    depth = 0
    out = []
    for line in text.split("\n"):
        out.append((depth, line))
        depth += line.count("{") + line.count("(") - line.count("}") - line.count(")")
        if depth < 0:
            depth = 0
    return out


def declared_names(header):
    """Functions and extern variables a header declares at its top level: name -> 'f' or 'v'."""
    text = strip_comments(open(header, encoding="utf-8", errors="replace").read())
    names = {}
    for depth, line in top_level_lines(text):
        if depth != 0 or line.startswith("#") or line[:1].isspace():
            continue
        m = re.match(r"(?:extern\s+)?(?:template\s*<[^>]*>\s*)?[\w:<>,\*&\s]*?[\s\*&](\w+)\s*\(", line)
        if m and m.group(1) not in KEYWORDS:
            names[m.group(1)] = "f"
        for pattern in (r"extern\s+(?:const\s+)?[\w:<>,]+[\s\*&]+(?:const\s+)?(\w+)\s*[\[;=,]",
                        r"extern\s+[\w:<>,\s]*\(\s*[\*&]\s*(\w+)\s*\)",
                        r"extern\s+std::function<.*>\s+(\w+)\s*;"):
            m = re.match(pattern, line)
            if m and m.group(1) not in KEYWORDS:
                names[m.group(1)] = "v"
    return names


def module_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def library_files():
    for name in sorted(os.listdir(LIB)):
        if name.endswith((".cpp", ".H")):
            yield os.path.join(LIB, name)


def main():
    if "--list" in sys.argv:
        for i, (name, mods) in enumerate(TIERS):
            print(f"{i} {name}: {' '.join(mods)}")
        return 0

    problems = []
    files = list(library_files())
    for path in files:
        if module_of(path) not in TIER_OF:
            problems.append(f"{os.path.relpath(path, ROOT)}: module has no tier in tools/check_tiers.py")
    # What each module's header declares, the names claimed by one module only.
    owners = {}
    kinds = {}
    headers = [p for p in files if p.endswith(".H")] + [PLATFORM_HEADER]
    for header in headers:
        mod = module_of(header)
        for name, kind in declared_names(header).items():
            owners.setdefault(name, set()).add(mod)
            kinds[name] = kind
    name_owner = {n: next(iter(m)) for n, m in owners.items() if len(m) == 1}
    call_re = re.compile(r"\b(\w+)\b")

    for path in files:
        mod = module_of(path)
        if mod not in TIER_OF:
            continue
        tier = TIER_OF[mod]
        raw = open(path, encoding="utf-8", errors="replace").read()
        rel = os.path.relpath(path, ROOT)
        for n, line in enumerate(raw.split("\n"), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            inc = module_of(m.group(1))
            if inc in TIER_OF and TIER_OF[inc] > tier:
                problems.append(f"{rel}:{n}: includes {m.group(1)} ({TIERS[TIER_OF[inc]][0]}) "
                                f"from {TIERS[tier][0]}")
        text = strip_comments(raw)
        seen = set()
        # A variable name the file declares itself (a parameter, a local) is its own.
        local = set(re.findall(r"(?<!extern )\b(?:int|float|double|char|bool|long|short|unsigned|auto)\s*[\*&]?\s*(\w+)",
                               text))
        for n, line in enumerate(text.split("\n"), 1):
            if line.lstrip().startswith("#"):
                continue
            for m in call_re.finditer(line):
                name = m.group(1)
                owner = name_owner.get(name)
                if not owner or owner == mod or (name, owner) in seen:
                    continue
                if kinds.get(name) == "v" and name in local:
                    continue
                if TIER_OF.get(owner, -1) > tier:
                    seen.add((name, owner))
                    problems.append(f"{rel}:{n}: uses {name} of {owner} ({TIERS[TIER_OF[owner]][0]}) "
                                    f"from {TIERS[tier][0]}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} upward includes or calls between the library's tiers")
        return 1
    print("The library's tiers call only downward.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
