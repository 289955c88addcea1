#!/usr/bin/env python3
"""Lists every entry of the call tables one part of the program fills for another.

    service_entries.py <output.inc> <header> ...

A call table is a struct named *_services, *_links or *_links_struct, or the program's own
table (program_hooks_struct), that a header declares together with an `extern` instance. For
each one the output defines

    #define KV_TABLE_<struct>(E) E(<struct>, <instance>, <member>) ...

and KV_TABLES(T), which applies T(<struct>, <instance>) to every table found, so a test can
look at each entry by name, and a new entry or table is looked at without anyone listing it.
"""
import re
import sys

TABLE_NAME = re.compile(r"^\w+(_services|_links|_links_struct)$|^program_hooks_struct$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def struct_bodies(text):
    """(name, body) of each struct defined at the top of the text, nested braces kept whole."""
    for m in re.finditer(r"\bstruct\s+(\w+)\s*\{", text):
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            i += 1
        yield m.group(1), text[m.end():i - 1]


def split_top(statement, sep):
    """Splits at `sep` outside brackets of any kind."""
    parts, depth, cur = [], 0, ""
    for ch in statement:
        depth += ch in "([{<"
        depth -= ch in ")]}>"
        if ch == sep and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    parts.append(cur)
    return parts


def members(body):
    """The names a struct body declares, in order: function pointers and data alike."""
    names = []
    for statement in split_top(body, ";"):
        s = " ".join(statement.split())
        if not s or s.startswith(("using ", "typedef ", "static ", "enum ", "struct ", "friend ")) or "operator" in s:
            continue
        pointer = re.search(r"\(\s*\*\s*(\w+)\s*\)", s)
        if pointer:  # a function pointer, or a pointer to an array
            names.append(pointer.group(1))
            continue
        if "(" in s:  # a member function
            continue
        declarators = split_top(s, ",")
        for k, d in enumerate(declarators):
            d = re.sub(r"\[.*?\]|=.*$|\{.*\}", "", d).strip()
            name = re.findall(r"\w+", d)
            if name:
                names.append(name[-1])
    return names


def main():
    out, headers = sys.argv[1], sys.argv[2:]
    tables = {}
    instances = {}
    for path in headers:
        with open(path, encoding="utf-8") as f:
            text = strip_comments(f.read())
        for name, body in struct_bodies(text):
            if TABLE_NAME.match(name):
                tables[name] = members(body)
        for m in re.finditer(r"\bextern\s+(\w+)\s+(\w+)\s*;", text):
            instances.setdefault(m.group(1), m.group(2))
    lines = ["// Written by tools/checks/service_entries.py from the headers: do not edit."]
    found = sorted(t for t in tables if t in instances)
    for t in found:
        entries = " ".join(f"E({t}, {instances[t]}, {m})" for m in tables[t])
        lines.append(f"#define KV_TABLE_{t}(E) {entries}")
    lines.append("#define KV_TABLES(T) " + " ".join(f"T({t}, {instances[t]})" for t in found))
    text = "\n".join(lines) + "\n"
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
