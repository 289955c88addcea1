#!/usr/bin/env python3
"""Writes the aircraft record headers from the layout tables in tools/makers/acf_layout/.

    python3 tools/makers/gen_acf_types.py        (from the source root; rewrites the two headers)

RUrirez/types/HL_TYPES_ACF.H   wpn_struct, pln_struct and OLD_planestruct, member by member, with a
                               compile-time check of every offset and size.
RUrirez/types/IO_ACF_LAYOUT.H  the text ranges of the two aircraft bodies (kept whole by the byte
                               swap) and the member copies of the legacy conversion.

The in-memory layout of the aircraft body is the .acf file format, so the tables are the
single place where it is written down; edit them and rerun this script.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYOUT = os.path.join(ROOT, "tools", "makers", "acf_layout")
CTYPE = {"int32": "int", "float32": "float", "char": "char"}
WIDTH = {"int32": 4, "float32": 4, "char": 1}

PLN_BODY_BYTES = 647096
PLN_RECORD_BYTES = 3386576
OLD_BODY_BYTES = 454980
OLD_V600_BYTES = 433688
WPN_BYTES = 9556
OLD_PARTS = 57

# The computed tail after end_of_data: filled by the geometry build-up, never stored.
TAIL = [
    ("a_xyz", "float", [73, 20, 18, 3], "surface point per part, section and point"),
    ("n_xyz", "float", [73, 20, 18, 3], "unit surface normal at each point"),
    ("st", "float", [73, 20, 18, 2], "paint texture coordinate at each point"),
    ("ca_xyz", "float", [44, 20, 3], "hinge-line vector of element e, at index 2e"),
    ("co_xyz", "float", [44, 20, 3], "hinge point at each section"),
    ("wpn_n_xyz", "float", [25, 12, 18, 3], "unit normals of the weapon shapes"),
    ("wpn_st", "float", [25, 12, 18, 2], "texture coordinates of the weapon shapes"),
]


class Member:
    def __init__(self, offset, name, typ, dims, rule, note):
        self.offset, self.name, self.typ, self.dims = offset, name, typ, dims
        self.rule, self.note = rule, note

    @property
    def size(self):
        n = WIDTH[self.typ]
        for d in self.dims:
            n *= d
        return n

    def decl(self):
        return CTYPE[self.typ] + " " + self.name + "".join("[%d]" % d for d in self.dims) + ";"


def fail(msg):
    sys.exit("gen_acf_types: " + msg)


def read_table(fname, with_rule):
    """Members and group headings ('## ...') of one table, checked for gaps and overlaps."""
    items, end = [], 0
    for lineno, line in enumerate(open(os.path.join(LAYOUT, fname)), 1):
        line = line.rstrip("\n")
        if not line or (line.startswith("#") and not line.startswith("## ")):
            continue
        if line.startswith("## "):
            items.append(line[3:])
            continue
        cols = line.split("\t")
        if len(cols) != (6 if with_rule else 5):
            fail("%s:%d: wrong number of columns" % (fname, lineno))
        offset, name, typ, count = int(cols[0]), cols[1], cols[2], cols[3]
        if typ not in CTYPE:
            fail("%s:%d: unknown type %s" % (fname, lineno, typ))
        dims = [] if count == "1" else [int(d) for d in re.findall(r"\[(\d+)\]", count)]
        m = Member(offset, name, typ, dims, cols[4] if with_rule else "", cols[-1])
        if offset != end:
            fail("%s:%d: %s at %d, expected %d" % (fname, lineno, name, offset, end))
        if WIDTH[typ] == 4 and offset % 4:
            fail("%s:%d: %s is not on a 4-byte boundary" % (fname, lineno, name))
        end = offset + m.size
        items.append(m)
    return items, end


def members(items):
    return [i for i in items if isinstance(i, Member)]


def comment(note):
    note = note.replace("`", "")
    return ("  // " + note) if note else ""


def struct_lines(name, items, intro):
    out = ["", "// " + intro, "struct %s {" % name]
    for it in items:
        if isinstance(it, str):
            out.append("    // " + it)
        else:
            out.append("    " + it.decl() + comment(it.note))
    return out


def assert_lines(struct, mems):
    return ["static_assert(offsetof(%s, %s) == %d, \"%s.%s moved\");" % (struct, m.name, m.offset, struct, m.name)
            for m in mems]


def text_ranges(mems):
    """Byte ranges of the char members, adjacent ones joined; all on 4-byte words."""
    ranges = []
    for m in mems:
        if m.typ != "char":
            continue
        if ranges and ranges[-1][0] + ranges[-1][1] == m.offset:
            ranges[-1][1] += m.size
        else:
            ranges.append([m.offset, m.size])
    for off, size in ranges:
        if off % 4 or size % 4:
            fail("text range at %d (%d bytes) does not cover whole words" % (off, size))
    return ranges


def legacy_copies(old, new):
    """The generated part of the legacy conversion: texts, then same-shape member copies."""
    by_name = {m.name: m for m in new}

    def target(name, src, per_part):
        if name not in by_name:
            fail("legacy %s: no member %s in pln_struct" % (src.name, name))
        t = by_name[name]
        sdims = src.dims[1:] if per_part else src.dims
        tdims = t.dims[1:] if per_part else t.dims
        if per_part and (src.dims[:1] != [OLD_PARTS] or t.dims[:1] != [73]):
            fail("legacy %s: per-part copy needs [57] to [73]" % src.name)
        if t.typ != src.typ or sdims != tdims:
            fail("legacy %s to %s: type or shape differs" % (src.name, name))
        return t

    texts, plain, parts = [], [], []
    for m in old:
        rule = m.rule
        if rule == "-":
            continue
        kind, _, names = rule.partition(":")
        names = names.split(",") if names else [m.name]
        if kind == "text":
            target(m.name, m, False)
            texts.append("    std::memcpy(n.%s, o.%s, sizeof o.%s);" % (m.name, m.name, m.name))
        elif kind == "parttext":
            target(m.name, m, True)
            parts_text = "        std::memcpy(n.%s[k], o.%s[i], sizeof o.%s[i]);" % (m.name, m.name, m.name)
            texts.append(("part", parts_text))
        elif kind == "copy":
            for nm in names:
                t = target(nm, m, False)
                if len(names) > 1 and m.dims:
                    fail("legacy %s: one array to several members" % m.name)
                if t.dims:
                    plain.append("    std::memcpy(&n.%s, &o.%s, sizeof n.%s);" % (nm, m.name, nm))
                else:
                    plain.append("    n.%s = o.%s;" % (nm, m.name))
        elif kind == "neg":
            t = target(names[0], m, False)
            if t.dims or t.typ != "float32":
                fail("legacy %s: only a float can be negated" % m.name)
            plain.append("    n.%s = -o.%s;" % (names[0], m.name))
        elif kind == "part":
            t = target(names[0], m, True)
            if t.dims[1:]:
                parts.append("        std::memcpy(&n.%s[k], &o.%s[i], sizeof n.%s[k]);" % (t.name, m.name, t.name))
            else:
                parts.append("        n.%s[k] = o.%s[i];" % (t.name, m.name))
        else:
            fail("legacy %s: unknown rule %s" % (m.name, rule))

    out = ["", "// Texts of the legacy record: the whole texts, and the four airfoil names of every part",
           "// under its current part number.",
           "inline void acf_old_copy_texts(pln_struct &n, const OLD_planestruct &o)", "{"]
    out += [t for t in texts if isinstance(t, str)]
    out += ["    for (int i = 0; i < %d; ++i) {" % OLD_PARTS, "        const int k = new_en(i);"]
    out += [t[1] for t in texts if not isinstance(t, str)]
    out += ["    }", "}", "",
            "// Members the legacy record shares with the current one, under the same or another name,",
            "// and the per-part members under their current part numbers.",
            "inline void acf_old_copy_members(pln_struct &n, const OLD_planestruct &o)", "{"]
    out += plain
    out += ["    for (int i = 0; i < %d; ++i) {" % OLD_PARTS, "        const int k = new_en(i);"]
    out += parts
    out += ["    }", "}"]
    return out


def main():
    pln_items, pln_end = read_table("pln_body.tsv", False)
    old_items, old_end = read_table("old_body.tsv", True)
    wpn_items, wpn_end = read_table("wpn_record.tsv", False)
    pln, old, wpn = members(pln_items), members(old_items), members(wpn_items)
    if (len(pln), pln_end) != (511, PLN_BODY_BYTES):
        fail("pln body: %d members, %d bytes" % (len(pln), pln_end))
    if (len(old), old_end) != (423, OLD_BODY_BYTES):
        fail("legacy body: %d members, %d bytes" % (len(old), old_end))
    if wpn_end != WPN_BYTES:
        fail("wpn_struct: %d bytes" % wpn_end)
    wpn_name = [m for m in old if m.name == "wpn_name"][0]
    if wpn_name.offset != OLD_V600_BYTES:
        fail("legacy wpn_name must start where a version-600 body ends")

    tail_offset = (pln_end + 1 + 3) // 4 * 4
    tail, off = [], tail_offset
    for name, typ, dims, note in TAIL:
        m = Member(off, name, "float32", dims, "", note)
        tail.append(m)
        off += m.size
    afl_offset = off
    wpn_offset = afl_offset + 44 * 34784
    if wpn_offset + 25 * WPN_BYTES != PLN_RECORD_BYTES:
        fail("pln_struct would be %d bytes" % (wpn_offset + 25 * WPN_BYTES))

    h = ["// The aircraft records: wpn_struct (one weapon), pln_struct (one aircraft: the stored .acf body,",
         "// then the computed tail, the airfoils and the weapons) and OLD_planestruct (the record of",
         "// version 600 and 626 files). The stored body is the file format byte for byte, so every",
         "// member's offset is checked here when the program is built.",
         "// Generated by tools/makers/gen_acf_types.py from tools/makers/acf_layout/: edit the tables and rerun it.",
         "#pragma once", "", "#include <cstddef>", "", "#include \"HL_TYPES_AFL.H\"",
         "#include \"HL_TYPES_FLT.H\"  // PLANE_SLOTS", "",
         "enum {",
         "    ACF_BODY_BYTES = %d,      // pln_struct from is_APL up to end_of_data" % PLN_BODY_BYTES,
         "    OLD_BODY_BYTES = %d,      // OLD_planestruct, the body of a version-626 file" % OLD_BODY_BYTES,
         "    OLD_BODY_BYTES_600 = %d,  // a version-600 body: OLD_planestruct up to wpn_name" % OLD_V600_BYTES,
         "};"]
    h += struct_lines("wpn_struct", wpn_items, "One weapon: stored in a .wpn file, and kept per weapon slot of an aircraft.")
    h += ["};", "static_assert(sizeof(wpn_struct) == %d, \"wpn_struct is stored whole\");" % WPN_BYTES]
    h += assert_lines("wpn_struct", wpn)
    h += struct_lines("pln_struct", pln_items, "One aircraft in a plane slot.")
    h += ["", "    char end_of_data;  // marks the end of the stored body; not stored itself", "",
          "    // Computed after loading, never stored."]
    h += ["    " + m.decl() + comment(m.note) for m in tail]
    h += ["", "    airfoil_struct afl[44];  // airfoils of the wing-type parts 0-43",
          "    wpn_struct wpn[25];      // weapon slots 0-23; 24 is the weapon being edited", "};",
          "static_assert(sizeof(pln_struct) == %d, \"pln_struct size\");" % PLN_RECORD_BYTES,
          "static_assert(offsetof(pln_struct, end_of_data) == ACF_BODY_BYTES, \"the stored body must end at end_of_data\");"]
    h += assert_lines("pln_struct", pln + tail)
    h += ["static_assert(offsetof(pln_struct, afl) == %d, \"pln_struct.afl moved\");" % afl_offset,
          "static_assert(offsetof(pln_struct, wpn) == %d, \"pln_struct.wpn moved\");" % wpn_offset,
          "", "// The ten plane slots: 0 is the user's aircraft and the only one the tools use.", "// Written by the aircraft readers (IO_ACF, IO_WPN, IO_afl), the builder (ACF_BUILD), the", "// editor's screens (slot 0) and the geometry build (acf_build_geometry, its computed tail);", "// filled when an aircraft loads, zeroed only by whoever loads a new one into the slot.", "// Main thread; a worker may build a slot only while the main thread leaves that slot alone.",
          "// Owned by this types header (defined in HL_TYPES.cpp): tiers from here up read it.",
          "extern pln_struct pln[PLANE_SLOTS];"]
    h += struct_lines("OLD_planestruct", old_items, "The aircraft record of version 600 and 626 files; only read, then converted.")
    h += ["};", "static_assert(sizeof(OLD_planestruct) == OLD_BODY_BYTES, \"OLD_planestruct size\");",
          "static_assert(offsetof(OLD_planestruct, wpn_name) == OLD_BODY_BYTES_600, \"version 600 ends at wpn_name\");"]
    h += assert_lines("OLD_planestruct", old)

    def ranges(name, what, mems):
        r = text_ranges(mems)
        return ["", "// " + what, "inline constexpr acf_text_range %s[] = {" % name] + \
               ["    {%d, %d}," % (o, s) for o, s in r] + ["};"]

    g = ["// Layout facts of the aircraft bodies for the .acf reader: the text ranges that the byte",
         "// swap keeps in order, and the member copies of the legacy conversion.",
         "// Generated by tools/makers/gen_acf_types.py from tools/makers/acf_layout/: edit the tables and rerun it.",
         "#pragma once", "", "#include <cstring>", "", "#include \"HL_TYPES_ACF.H\"", "",
         "int new_en(int old_part);", "",
         "struct acf_text_range {", "    int offset;", "    int bytes;", "};"]
    g += ranges("pln_body_texts", "Every char member of the stored pln_struct body (single bytes included).", pln)
    g += ranges("old_body_texts", "Every char member of OLD_planestruct (single bytes included).", old)
    g += legacy_copies(old, pln)

    for fname, lines in (("HL_TYPES_ACF.H", h), ("IO_ACF_LAYOUT.H", g)):
        with open(os.path.join(ROOT, "RUrirez", "types", fname), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
