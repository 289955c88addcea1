#!/usr/bin/env python3
"""The tiers of the shared library: each module may include and call only modules of its
own tier or below. The tiers are the folders that RUrirez/tiers.txt names, bottom first; a
module is a .cpp and its .H in its tier's folder. Lists the tiers with --list; otherwise prints
every include or call that runs upward and fails when there is one (the test command runs it).

A call is seen through the declaration headers: a name declared at the top level of a
module's header (function or extern variable) that a source of a lower tier uses.

With --archive LIB ... (the built tier libraries) or --symbols FILE (the output of `nm -A` on
them) the objects' own symbols are read too: an object needing a symbol, code or data, that an
object of a higher tier defines fails as an upward call does, and so does a loop of more than
two files in the link graph (object A needs a symbol object B defines).

The layout table of DEVELOPERS.md is held to the folders: each tier folder has its row
(`RUrirez/<folder>/`), naming every module of the folder and nothing that has no file there.
--root DIR checks another source tree (the test's small ones)."""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The platform layer's one header, below the library, counts in the tier of that folder.
PLATFORM_TIER_FOLDER = "platform"


def module_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def read_tiers(root):
    """[(folder, tier name, [modules])], bottom first, read from RUrirez/tiers.txt and the folders."""
    lib = os.path.join(root, "RUrirez")
    tiers = []
    with open(os.path.join(lib, "tiers.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"([a-z_]+)\s+(\S.*?)\s*$", line)
            if not m or line.startswith("#"):
                continue
            folder = m.group(1)
            path = os.path.join(lib, folder)
            names = os.listdir(path) if os.path.isdir(path) else []
            mods = sorted({module_of(n) for n in names if n.endswith((".cpp", ".H"))})
            if folder == PLATFORM_TIER_FOLDER:
                mods.append("PLAT")
            tiers.append((folder, m.group(2), mods))
    return tiers


def tier_index(table):
    """From read_tiers' list: [(tier name, modules)] and each module's tier number."""
    tiers = [(name, mods) for _, name, mods in table]
    return tiers, {m: i for i, (_, mods) in enumerate(tiers) for m in mods}


# The table of tiers, bottom first: (name, modules), each module's tier, the folder of each tier.
_TABLE = read_tiers(ROOT)
TIERS, TIER_OF = tier_index(_TABLE)
TIER_FOLDERS = [folder for folder, _, _ in _TABLE]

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


def library_files(root, folders):
    """Every module file of the library: those in the tier folders, then any outside them."""
    lib = os.path.join(root, "RUrirez")
    inside, outside = [], []
    for folder, _, files in sorted(os.walk(lib)):
        for name in sorted(files):
            if name.endswith((".cpp", ".H")):
                rel = os.path.relpath(folder, lib)
                (inside if rel in folders else outside).append(os.path.join(folder, name))
    return inside, outside


LAYOUT_PAGE = "DEVELOPERS.md"
LAYOUT_ROW = re.compile(r"^\|\s*`RUrirez/([^`/]+)/`[^|]*\|(.*)\|\s*$")


def layout_problems(root, tiers):
    """The layout table against the folders: a row per tier folder, every module in it."""
    path = os.path.join(root, LAYOUT_PAGE)
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = LAYOUT_ROW.match(line)
            if m:
                rows.setdefault(m.group(1), set()).update(re.findall(r"`(\w+)`", m.group(2)))
    problems = []
    for folder, _, mods in tiers:
        if folder not in rows:
            problems.append(f"{LAYOUT_PAGE}: the layout table has no row for RUrirez/{folder}/")
            continue
        for mod in mods:
            if mod != "PLAT" and mod not in rows[folder]:
                problems.append(f"{LAYOUT_PAGE}: the layout table's row for RUrirez/{folder}/ leaves out {mod}")
        for name in sorted(rows[folder] - set(mods)):
            problems.append(f"{LAYOUT_PAGE}: the layout table names {name} in RUrirez/{folder}/, which has no file of it")
    for folder in sorted(set(rows) - {f for f, _, _ in tiers}):
        problems.append(f"{LAYOUT_PAGE}: the layout table has a row for RUrirez/{folder}/, which is no tier folder")
    return problems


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


def symbol_problems(lines, tiers=None, tier_of=None):
    tiers = TIERS if tiers is None else tiers
    tier_of = TIER_OF if tier_of is None else tier_of
    defined, needed = object_symbols(lines)
    edges = link_graph(defined, needed)
    problems = []
    for a in sorted(edges):
        if a not in tier_of:
            continue
        for b, name in sorted(edges[a].items()):
            if tier_of.get(b, -1) > tier_of[a]:
                problems.append(f"{a}.o: needs {readable(name)} of {b} ({tiers[tier_of[b]][0]}) "
                                f"from {tiers[tier_of[a]][0]}")
    for group in loops(edges):
        if len(group) > 2:
            problems.append(f"a loop of {len(group)} files in the link graph: {' '.join(group)}")
    return problems


def nm_lines(archives, symbols):
    """The nm listing of the archives, or the listing kept in the file symbols; else None."""
    if symbols:
        with open(symbols, encoding="utf-8", errors="replace") as f:
            return f.readlines()
    if not archives:
        return None
    run = subprocess.run(["nm", "-A"] + archives, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"check_tiers.py: nm could not read {' '.join(archives)}: {run.stderr.strip()}")
    return run.stdout.splitlines()


def source_problems(root, table):
    """Modules outside the tier folders, and upward includes and uses of declared names."""
    tiers, tier_of = tier_index(table)
    files, strays = library_files(root, [folder for folder, _, _ in table])
    problems = [f"RUrirez/{folder}/: a tier folder that RUrirez/tiers.txt names is missing"
                for folder, _, _ in table if not os.path.isdir(os.path.join(root, "RUrirez", folder))]
    problems += [f"{os.path.relpath(path, root)}: module outside its tier's folder (RUrirez/tiers.txt)"
                 for path in strays]
    seen_in = {}
    for path in files:
        seen_in.setdefault(module_of(path), set()).add(os.path.dirname(path))
    for mod, folders in sorted(seen_in.items()):
        if len(folders) > 1:
            problems.append(f"{mod}: a module in {len(folders)} tier folders")
    # What each module's header declares, the names claimed by one module only.
    owners = {}
    kinds = {}
    headers = [p for p in files if p.endswith(".H")]
    platform_header = os.path.join(root, "platform", "PLAT.H")
    if os.path.exists(platform_header):
        headers.append(platform_header)
    for header in headers:
        mod = module_of(header)
        for name, kind in declared_names(header).items():
            owners.setdefault(name, set()).add(mod)
            kinds[name] = kind
    name_owner = {n: next(iter(m)) for n, m in owners.items() if len(m) == 1}
    call_re = re.compile(r"\b(\w+)\b")

    for path in files:
        mod = module_of(path)
        tier = tier_of[mod]
        raw = open(path, encoding="utf-8", errors="replace").read()
        rel = os.path.relpath(path, root)
        for n, line in enumerate(raw.split("\n"), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not m:
                continue
            inc = module_of(m.group(1))
            if inc in tier_of and tier_of[inc] > tier:
                problems.append(f"{rel}:{n}: includes {m.group(1)} ({tiers[tier_of[inc]][0]}) "
                                f"from {tiers[tier][0]}")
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
                if tier_of.get(owner, -1) > tier:
                    seen.add((name, owner))
                    problems.append(f"{rel}:{n}: uses {name} of {owner} ({tiers[tier_of[owner]][0]}) "
                                    f"from {tiers[tier][0]}")
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--list", action="store_true", help="print the tiers and their modules")
    ap.add_argument("--archive", nargs="+", action="extend", default=[], help="the built tier libraries")
    ap.add_argument("--symbols", help="the output of `nm -A` on them")
    ap.add_argument("--root", default=ROOT, help="the source tree (this one by default)")
    args = ap.parse_args(argv)
    table = read_tiers(args.root)
    if args.list:
        for i, (folder, name, mods) in enumerate(table):
            print(f"{i} {name} (RUrirez/{folder}/): {' '.join(mods)}")
        return 0

    problems = source_problems(args.root, table)
    problems += layout_problems(args.root, table)
    listing = nm_lines(args.archive, args.symbols)
    if listing is not None:
        problems += symbol_problems(listing, *tier_index(table))
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problems with the library's tiers: upward includes, calls or symbol "
              "references, modules out of place, or the layout table")
        return 1
    print("The library's tiers call only downward, and the layout table names their modules.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
