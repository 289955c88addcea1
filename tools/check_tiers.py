#!/usr/bin/env python3
"""The tiers of the shared library: each module may include and call only modules of its
own tier or below. Lists the table with --list; otherwise prints every include or call
that runs upward and fails when there is one (the test command runs it).

A call is seen through the declaration headers: a name declared at the top level of a
module's header (function or extern variable) that a source of a lower tier uses.

With --archive LIB (the built library) or --symbols FILE (the output of `nm -A` on it) the
objects' own symbols are read too: an object needing a symbol, code or data, that an object
of a higher tier defines fails as an upward call does, and so does a loop of more than two
files in the link graph (object A needs a symbol object B defines)."""

import os
import re
import subprocess
import sys

# The one table of tiers, bottom first.
TIERS = [
    ("types and records", [
        "HL_TYPES", "HL_TYPES_MNW", "HL_TYPES_AFL", "HL_TYPES_ACF", "HL_TYPES_FLT", "HL_TYPES_WRL",
        "HL_TYPES_INS", "HL_TYPES_VEC", "HL_TYPES_NET", "HL_TYPES_SET", "HL_PROGRAM", "HL_REPORT", "IO_ACF_LAYOUT",
        "HL_TEX_SLOTS",
    ]),
    ("math and text helpers", ["HL_MATH_FUN", "IN_LINE", "HL_PUFFS"]),
    ("platform", ["PLAT", "HL_CLOCK", "HL_THREAD", "HL_SCRATCH"]),
    ("files", ["IO_UTILS", "IO_PRF"]),
    ("formats", [
        "HL_PARTS", "ACF_CHECK", "ACF_BUILD", "IO_ACF", "IO_AFL", "IO_WPN", "IO_ENV", "IO_LANDUSE", "HL_DEFLECT",
        "HL_ACF_GEO", "STANDINS", "TXT_ROWS", "IO_APT", "IO_NAV", "IO_FIX", "HL_PLANET", "IO_MSC", "IO_OBJ",
    ]),
    ("drawing", ["HL_FONT_TABLE", "HL_GRAPH", "HL_BITMAP", "HL_ACF_TEX", "HL_DRPLANE", "HL_TRI_BATCH", "HL_MAP_TEX", "HL_MAP_PLOT", "HL_MOVIE"]),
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


NM_LINE = re.compile(r"^(?:.*:)?([^:/]+)\.o:\s*[0-9a-fA-F]*\s+([A-Za-z])\s+(\S+)\s*$")


def object_symbols(lines):
    """Per object module: the symbols it defines for good and the symbols it needs."""
    defined, needed = {}, {}
    for line in lines:
        m = NM_LINE.match(line.rstrip("\n"))
        if not m:
            continue
        mod, kind, name = module_of(m.group(1)), m.group(2), m.group(3)
        if kind == "U":
            needed.setdefault(mod, set()).add(name)
        elif kind.isupper() and kind not in "WVU":
            # Weak and inline definitions sit in every object using them: no owner.
            defined.setdefault(mod, set()).add(name)
    return defined, needed


def link_graph(defined, needed):
    """Edges A -> B where object A needs a symbol only B defines, with one such symbol each."""
    owner = {}
    for mod, names in defined.items():
        for n in names:
            owner[n] = None if n in owner else mod
    edges = {}
    for mod, names in needed.items():
        for n in sorted(names):
            b = owner.get(n)
            if b and b != mod:
                edges.setdefault(mod, {}).setdefault(b, n)
    return edges


def loops(edges):
    """The strongly connected sets of files of the link graph (Tarjan), largest first."""
    index, low, stack, on, out = {}, {}, [], set(), []
    nodes = sorted(set(edges) | {b for e in edges.values() for b in e})

    def visit(v):
        work = [(v, iter(sorted(edges.get(v, {}))))]
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        while work:
            node, it = work[-1]
            nxt = next(it, None)
            if nxt is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        w = stack.pop()
                        on.discard(w)
                        group.append(w)
                        if w == node:
                            break
                    out.append(sorted(group))
            elif nxt not in index:
                index[nxt] = low[nxt] = len(index)
                stack.append(nxt)
                on.add(nxt)
                work.append((nxt, iter(sorted(edges.get(nxt, {})))))
            elif nxt in on:
                low[node] = min(low[node], index[nxt])

    for v in nodes:
        if v not in index:
            visit(v)
    return sorted(out, key=len, reverse=True)


def readable(name):
    try:
        return subprocess.run(["c++filt", name], capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return name


def symbol_problems(lines):
    defined, needed = object_symbols(lines)
    edges = link_graph(defined, needed)
    problems = []
    for a in sorted(edges):
        if a not in TIER_OF:
            continue
        for b, name in sorted(edges[a].items()):
            if TIER_OF.get(b, -1) > TIER_OF[a]:
                problems.append(f"{a}.o: needs {readable(name)} of {b} ({TIERS[TIER_OF[b]][0]}) "
                                f"from {TIERS[TIER_OF[a]][0]}")
    for group in loops(edges):
        if len(group) > 2:
            problems.append(f"a loop of {len(group)} files in the link graph: {' '.join(group)}")
    return problems


def nm_lines(argv):
    """The nm listing named on the command line: --archive LIB or --symbols FILE; else None."""
    for flag in ("--archive", "--symbols"):
        if flag in argv:
            k = argv.index(flag)
            if k + 1 >= len(argv):
                raise SystemExit(f"check_tiers.py: {flag} wants a file")
            path = argv[k + 1]
            if flag == "--symbols":
                with open(path, encoding="utf-8", errors="replace") as f:
                    return f.readlines()
            run = subprocess.run(["nm", "-A", path], capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"check_tiers.py: nm could not read {path}: {run.stderr.strip()}")
            return run.stdout.splitlines()
    return None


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
    listing = nm_lines(sys.argv)
    if listing is not None:
        problems += symbol_problems(listing)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} upward includes, calls or symbol references between the library's tiers")
        return 1
    print("The library's tiers call only downward.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
