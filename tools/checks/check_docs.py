#!/usr/bin/env python3
"""The README and the pages of docs/ against the tree they describe (the test command runs it).

- Pictures: every picture a page shows is a file, and every picture in docs/ is shown by a page.
- The README's pictures are remade by tests: each is shown in docs/pictures.md under a line
  naming the test sources that draw it (`tests/...cpp`, or a bare `name.cpp` in the folder of
  the path before it), and one of those sources names the picture's file (its trailing number
  may be made: `map_tab%d.png`).
- Links within a page: every `(#anchor)` is one of the page's headings.
- Links between pages: every link to a file of the tree (`docs/network.md`, `../README.md#licence`,
  `LICENSE`) names a file, and an anchor after a page's name is one of that page's headings.
- Commands: in the pages' code, every program named by its place in the build
  (`build/tools/NAME`, `build/benchmarks/NAME`, `build/fuzz/fuzzers/NAME`, `build/Kestovar/NAME`,
  or `./NAME` run from a folder) is a target the build defines in that folder, every `--option`
  given to a tool or benchmark is one its sources read, every source path named
  (`tools/makers/make_world.cpp`, `tests/fuzz/...`) is a file, and `tools/build.sh MODE` is a mode the
  script takes.

Prints each problem and ends with status 1 when there is one. --root DIR checks another tree
(the test's small ones)."""

import argparse
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURE_ENDINGS = (".png", ".svg", ".jpg", ".gif")
# The source folders whose files a page may name by their path in the repository.
SOURCE_FOLDERS = ("tools", "tests", "benchmarks", "simulator", "RUrirez", "platform", "plugins", "cmake")
# What defines a program in the CMake files: the name is the first argument.
DEFINERS = re.compile(r"\b(add_executable|kestovar_[a-z_]+)\(\s*([A-Za-z_][\w]*)([^)]*)\)", re.S)
# The build's folders for programs, and the source folder whose CMake file defines them.
BUILD_FOLDERS = {"tools": "tools", "benchmarks": "benchmarks", "fuzz/fuzzers": "tests/fuzz", "Kestovar": None}
BUILD_PROGRAM = re.compile(r"(?<![\w/.-])build[\w-]*/(tools|benchmarks|fuzz/fuzzers|Kestovar)/([\w.+-]+)(/?)")
SOURCE_PATH = re.compile(r"(?<![\w/.-])((?:%s|WIN-[\w]+)/[\w./*+-]*?\.(?:cpp|H|h|c|py|sh|cmake|txt|supp))(?![\w.])"
                         % "|".join(SOURCE_FOLDERS))
DOT_PROGRAM = re.compile(r"(?:^|[\s;&|(])\./([A-Za-z_][\w]*)")
OPTION = re.compile(r"^--[a-z][\w-]*$")


def pages(root):
    found = [os.path.join(root, "README.md")] if os.path.exists(os.path.join(root, "README.md")) else []
    return found + sorted(glob.glob(os.path.join(root, "docs", "*.md")))


def slug(heading):
    """A heading's anchor as the pages' viewer makes it."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\s-]", "", text)
    return re.sub(r"\s", "-", text)


def code_of(text):
    """The page's code: its fenced and indented blocks, a line each, and its code spans."""
    lines, block, fenced = [], [], False
    for line in text.split("\n"):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced or line.startswith("    "):
            block.append(line.strip())
        else:
            lines.extend(re.findall(r"`` (.+?) ``", line))
            lines.extend(re.findall(r"`([^`]+)`", re.sub(r"`` .+? ``", "", line)))
    return block + lines


def prose_of(text):
    """The page without its fenced code blocks."""
    return re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)


def build_targets(root):
    """{source folder: {target: [its source files]}} from every CMake file of the tree."""
    targets = {}
    for cm in glob.glob(os.path.join(root, "**", "CMakeLists.txt"), recursive=True):
        rel = os.path.relpath(os.path.dirname(cm), root)
        if rel.startswith("build"):
            continue
        with open(cm, encoding="utf-8") as f:
            text = f.read()
        folder = targets.setdefault(rel.replace(os.sep, "/"), {})
        for m in DEFINERS.finditer(text):
            name, args = m.group(2), m.group(3)
            srcs = [os.path.join(os.path.dirname(cm), s) for s in re.findall(r"[\w./-]+\.(?:cpp|c)\b", args)]
            own = glob.glob(os.path.join(os.path.dirname(cm), "**", name + ".cpp"), recursive=True)
            folder.setdefault(name, []).extend(srcs + own)
        # Programs made one per source file (benchmarks/*_bench.cpp).
        for g in re.findall(r"file\(GLOB \w+ (?:CONFIGURE_DEPENDS )?\$\{CMAKE_CURRENT_SOURCE_DIR\}/(\*[\w.]+\.cpp)\)", text):
            for src in glob.glob(os.path.join(os.path.dirname(cm), g)):
                folder.setdefault(os.path.splitext(os.path.basename(src))[0], []).append(src)
    return targets


def options_read(sources):
    text = ""
    for s in sources:
        if os.path.exists(s):
            with open(s, encoding="utf-8", errors="replace") as f:
                text += f.read()
    return set(re.findall(r'"(--[a-z][\w-]*)"', text))


def check_pictures(root, texts):
    problems, shown = [], set()
    for page, text in texts.items():
        for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", prose_of(text)):
            path = os.path.normpath(os.path.join(os.path.dirname(page), target))
            shown.add(path)
            if not os.path.isfile(path):
                problems.append(f"{os.path.relpath(page, root)}: shows {target}, which is no file")
    for pic in sorted(glob.glob(os.path.join(root, "docs", "*"))):
        if pic.endswith(PICTURE_ENDINGS) and os.path.normpath(pic) not in shown:
            problems.append(f"docs/{os.path.basename(pic)}: a picture no page shows")
    return problems


def picture_makers(text):
    """{picture file: [test sources]} from docs/pictures.md: each picture gets the tests named by
    the last paragraph of text before it (none when that paragraph names no test)."""
    makers, current = {}, []
    for para in re.split(r"\n\s*\n", prose_of(text)):
        shown = re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", para)
        if shown:
            for target in shown:
                makers[os.path.basename(target)] = current
            continue
        current, folder = [], ""
        for src in re.findall(r"`([\w./-]+\.cpp)`", para):
            if "/" in src:
                folder = os.path.dirname(src)
            elif folder:
                src = folder + "/" + src
            if src.startswith("tests/"):
                current.append(src)
    return makers


def check_pictures_made(root, texts):
    problems = []
    readme = os.path.join(root, "README.md")
    listing = os.path.join(root, "docs", "pictures.md")
    if readme not in texts:
        return problems
    makers = picture_makers(texts.get(listing, ""))
    for target in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", prose_of(texts[readme])):
        name = os.path.basename(target)
        sources = makers.get(name)
        if sources is None:
            problems.append(f"README.md: shows {target}, which docs/pictures.md does not list")
            continue
        if not sources:
            problems.append(f"docs/pictures.md: lists {name} under no test that draws it")
            continue
        stem = re.sub(r"\d+$", "", os.path.splitext(name)[0])
        drawn = re.compile(r'"[^"\n]*?(?:(?<=")|/)' + re.escape(stem))
        found = False
        for src in sources:
            path = os.path.join(root, src)
            if not os.path.isfile(path):
                problems.append(f"docs/pictures.md: names {src} as the test of {name}, which is no file")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                found = found or bool(drawn.search(f.read()))
        if not found:
            problems.append(f"docs/pictures.md: no test it names for {name} writes it")
    return problems


def headings(text):
    return {slug(h) for h in re.findall(r"^#+ (.+)$", prose_of(text), flags=re.M)}


def check_anchors(root, texts):
    problems = []
    for page, text in texts.items():
        anchors = headings(text)
        for anchor in re.findall(r"\]\(#([^)\s]+)\)", prose_of(text)):
            if anchor not in anchors:
                problems.append(f"{os.path.relpath(page, root)}: links to #{anchor}, which is no heading of it")
    return problems


def check_links(root, texts):
    """Links (not pictures) from a page to a file of the tree, and to a heading of another page."""
    problems = []
    held = {os.path.normpath(page): text for page, text in texts.items()}
    for page, text in texts.items():
        where = os.path.relpath(page, root)
        for target in re.findall(r"(?<!!)\[[^\]]*\]\(([^)\s#][^)\s]*)\)", prose_of(text)):
            if re.match(r"^[a-z]+:", target):  # a web address or mail
                continue
            path, _, anchor = target.partition("#")
            full = os.path.normpath(os.path.join(os.path.dirname(page), path))
            if not os.path.exists(full):
                problems.append(f"{where}: links to {path}, which is no file")
                continue
            if anchor and full.endswith(".md"):
                if full not in held:  # a page the check does not look through, as DEVELOPERS.md
                    with open(full, encoding="utf-8") as f:
                        held[full] = f.read()
                if anchor not in headings(held[full]):
                    problems.append(f"{where}: links to {target}, whose page has no such heading")
    return problems


def check_commands(root, texts):
    problems, targets = [], build_targets(root)
    every = {name: srcs for folder in targets.values() for name, srcs in folder.items()}
    with open(os.path.join(root, "tools", "build.sh"), encoding="utf-8") as f:
        modes = set(re.findall(r"^\s*([\w|]+)\)", f.read(), flags=re.M))
    for page, text in texts.items():
        where = os.path.relpath(page, root)
        for code in code_of(text):
            for m in BUILD_PROGRAM.finditer(code):
                kind, name, deeper = m.group(1), m.group(2), m.group(3)
                if deeper or "." in name:  # a path inside the installation, or a file the build writes
                    continue
                folder = BUILD_FOLDERS[kind]
                known = every if folder is None else targets.get(folder, {})
                if name not in known:
                    problems.append(f"{where}: names build/{kind}/{name}, which the build does not make")
                    continue
                if kind in ("tools", "benchmarks"):
                    read = options_read(known[name])
                    rest = re.split(r"\s(?:\||&&|;|&)\s", code[m.end():])[0]
                    for word in rest.replace("[", " ").replace("]", " ").split():
                        if OPTION.match(word) and not word.startswith("--benchmark_") and word not in read:
                            problems.append(f"{where}: gives {name} the option {word}, which it does not read")
            for name in DOT_PROGRAM.findall(code):
                if name not in every:
                    problems.append(f"{where}: runs ./{name}, which the build does not make")
            for path in SOURCE_PATH.findall(code):
                if not glob.glob(os.path.join(root, path)):
                    problems.append(f"{where}: names {path}, which is no file")
            for mode in re.findall(r"tools/build\.sh\s+(\w+)", code):
                if not any(mode in m.split("|") for m in modes):
                    problems.append(f"{where}: runs tools/build.sh {mode}, which the script does not take")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(HERE)), help="the source tree")
    args = parser.parse_args()
    texts = {}
    for page in pages(args.root):
        with open(page, encoding="utf-8") as f:
            texts[page] = f.read()
    problems = (check_pictures(args.root, texts) + check_pictures_made(args.root, texts) + check_anchors(args.root, texts) + check_links(args.root, texts) +
                check_commands(args.root, texts))
    for p in problems:
        print(p)
    if problems:
        print("The pages name pictures, headings or commands the tree does not have")
        return 1
    print("The pages' pictures, links and commands are the tree's.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
