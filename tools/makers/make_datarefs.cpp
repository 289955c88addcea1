// Writes the plug-in host's data-reference tables from the one catalogue file
// (simulator/links/DATAREFS.txt): the eight tables in registration order, a compile-time
// check of every target's type and extent, and the list the catalogue test walks.
//
//   make_datarefs <catalogue> <tables header> <checks header>
//
// Catalogue lines: "@<table> <record>" starts a group (tables ints, floats, float_arrays,
// int_arrays, bytes, autopilot, special_floats, special_doubles; record an expression such
// as pln[0] or flt[N], "*" when each item names its own target, "-" for computed values).
// Other lines: a name prefix ending in '/' and the leaves it completes. A leaf is
//   leaf                 the record's field named leaf without a leading "acf_"
//   leaf=field           another field (field[k]: element k; an array field: its first element)
//   leaf=@expression     any target (record "*")
//   leaf=#n              computed value n (record "-")
// Arrays and byte blocks end their target with [count] or [first][count]; [*] takes the
// whole field, [0][count] its first count elements. ":float" or ":int" after an item says
// the field's type where the group's would be wrong: the row moves to that type's table. planeN stands for plane1 .. plane9 and N in
// the record for the slot. '#' starts a comment.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct row {
    std::string name, table, target, count, start, kind;  // target: the field expression
    bool indexed = false;                                  // target ends in [k]
    std::string index_base, index;
};

const char *const table_order[] = {"ints", "floats", "float_arrays", "int_arrays",
                                   "bytes", "autopilot", "special_floats", "special_doubles"};

std::string kind_of(const std::string &table)
{
    static const std::map<std::string, std::string> k = {
        {"ints", "DREF_INT"},          {"floats", "DREF_FLOAT"},          {"float_arrays", "DREF_FLOAT_ARRAY"},
        {"int_arrays", "DREF_INT_ARRAY"}, {"bytes", "DREF_BYTES"},        {"autopilot", "DREF_AUTOPILOT"},
        {"special_floats", "DREF_SPECIAL_FLOAT"}, {"special_doubles", "DREF_SPECIAL_DOUBLE"}};
    auto i = k.find(table);
    return i == k.end() ? "" : i->second;
}

bool is_array_table(const std::string &t) { return t == "float_arrays" || t == "int_arrays" || t == "bytes"; }

std::string replace_all(std::string s, const std::string &from, const std::string &to)
{
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

// Splits a trailing "[a]" off s; false when s does not end in one.
bool split_last_index(std::string &s, std::string &index)
{
    if (s.empty() || s.back() != ']') return false;
    const size_t open = s.rfind('[');
    if (open == std::string::npos) return false;
    index = s.substr(open + 1, s.size() - open - 2);
    s.erase(open);
    return true;
}

int fail(const std::string &file, int line, const std::string &why)
{
    std::cerr << file << ":" << line << ": " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_datarefs <catalogue> <tables header> <checks header>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::map<std::string, std::vector<row>> tables;
    std::set<std::string> names;
    std::string table, record, text;
    for (int line_no = 1; std::getline(in, text); ++line_no) {
        const size_t hash = text.find('#');
        std::string body = text;
        // '#' in "=#n" is a selector, not a comment.
        for (size_t p = 0; (p = body.find('#', p)) != std::string::npos; ++p) {
            if (p > 0 && body[p - 1] == '=') continue;
            body.erase(p);
            break;
        }
        (void)hash;
        std::istringstream words(body);
        std::string first;
        if (!(words >> first)) continue;
        if (first[0] == '@') {
            table = first.substr(1);
            if (kind_of(table).empty()) return fail(argv[1], line_no, "unknown table " + table);
            if (!(words >> record)) return fail(argv[1], line_no, "a group needs its record");
            continue;
        }
        if (table.empty()) return fail(argv[1], line_no, "a line before the first group");
        if (first.back() != '/') return fail(argv[1], line_no, "a prefix ends in '/'");
        std::string item;
        while (words >> item) {
            std::string row_table = table;
            const size_t colon = item.rfind(':');
            if (colon != std::string::npos && item.find('@') == std::string::npos) {
                const std::string t = item.substr(colon + 1);
                const bool array = is_array_table(table);
                if (t == "float") row_table = array ? "float_arrays" : "floats";
                else if (t == "int") row_table = array ? "int_arrays" : "ints";
                else return fail(argv[1], line_no, "unknown type " + t);
                item.erase(colon);
            }
            std::string leaf = item, field;
            const size_t eq = item.find('=');
            if (eq != std::string::npos) {
                leaf = item.substr(0, eq);
                field = item.substr(eq + 1);
            }
            std::string count, start;
            if (is_array_table(row_table)) {
                std::string &counted = field.empty() ? leaf : field;
                if (!split_last_index(counted, count)) return fail(argv[1], line_no, item + ": no count");
                std::string first_index;
                if (split_last_index(counted, first_index)) start = first_index;
            }
            if (field.empty()) field = leaf.compare(0, 4, "acf_") == 0 ? leaf.substr(4) : leaf;
            const int copies = leaf.find("planeN") != std::string::npos ? 9 : 1;
            for (int n = 1; n <= copies; ++n) {
                row r;
                r.table = row_table;
                r.kind = kind_of(row_table);
                r.name = first + (copies > 1 ? replace_all(leaf, "planeN", "plane" + std::to_string(n)) : leaf);
                const std::string rec = copies > 1 ? replace_all(record, "[N]", "[" + std::to_string(n) + "]") : record;
                if (field[0] == '#') {
                    if (record != "-") return fail(argv[1], line_no, item + ": a selector needs record -");
                    r.target = field.substr(1);
                } else if (field[0] == '@') {
                    r.target = field.substr(1);
                } else {
                    if (record == "*" || record == "-") return fail(argv[1], line_no, item + ": no target");
                    r.target = rec + "." + field;
                }
                r.count = count.empty() ? "1" : count;
                r.start = start;
                if (!is_array_table(row_table) && record != "-") {
                    std::string base = r.target, index;
                    if (split_last_index(base, index)) {
                        r.indexed = true;
                        r.index_base = base;
                        r.index = index;
                    }
                }
                if (!names.insert(r.name).second) return fail(argv[1], line_no, "twice: " + r.name);
                tables[row_table].push_back(r);
            }
        }
    }

    std::ofstream out(argv[2]);
    out << "// Written by tools/makers/make_datarefs.cpp from simulator/links/DATAREFS.txt: do not edit.\n"
           "#pragma once\n\n"
           "namespace dref_generated {\n\n";
    size_t total = 0;
    for (const char *t : table_order) {
        const auto &rows = tables[t];
        total += rows.size();
        for (const row &r : rows) {
            const std::string label = "\"" + r.name + "\"";
            if (r.kind == "DREF_INT" || r.kind == "DREF_FLOAT") {
                const char *type = r.kind == "DREF_INT" ? "int" : "float";
                out << "static_assert(dref_scalar<" << type << ", decltype((" << r.target << "))>(), " << label
                    << ");\n";
                if (r.indexed)
                    out << "static_assert(" << r.index << " < dref_count<" << type << ", decltype((" << r.index_base
                        << "))>(), " << label << ");\n";
            } else if (is_array_table(r.table)) {
                const char *type = r.kind == "DREF_FLOAT_ARRAY" ? "float" : r.kind == "DREF_INT_ARRAY" ? "int" : "char";
                const std::string first = r.start.empty() ? "0" : r.start;
                if (r.count != "*")
                    out << "static_assert(dref_fits<" << type << ", decltype((" << r.target << "))>(" << first << ", "
                        << r.count << ", " << (r.start.empty() ? "true" : "false") << "), " << label << ");\n";
            }
        }
        out << "inline const dref_row " << t << "[] = {\n";
        for (const row &r : rows) {
            std::string target, count = r.count;
            if (r.table == "autopilot" || r.table == "special_floats" || r.table == "special_doubles") {
                target = "dref_selector(" + r.target + ")";
            } else if (is_array_table(r.table)) {
                const char *type = r.kind == "DREF_FLOAT_ARRAY" ? "float" : r.kind == "DREF_INT_ARRAY" ? "int" : "char";
                target = r.start.empty() ? "dref_address(" + r.target + ")"
                                         : "dref_address((" + r.target + ")[" + r.start + "])";
                if (count == "*") count = "dref_count<" + std::string(type) + ", decltype((" + r.target + "))>()";
            } else {
                target = "dref_address(" + r.target + ")";
            }
            out << "    {\"" << r.name << "\", 1, static_cast<int>(" << count << "), " << target << ", " << r.kind
                << "},\n";
        }
        out << "    {nullptr, 0, 0, nullptr, " << kind_of(t) << "}};\n\n";
    }
    out << "}  // namespace dref_generated\n";

    std::ofstream checks(argv[3]);
    checks << "// Written by tools/makers/make_datarefs.cpp from simulator/links/DATAREFS.txt: do not edit.\n"
              "// Each name with its table, target address and extent in bytes, read from the fields\n"
              "// themselves (computed values: the selector, extent 0).\n"
              "#pragma once\n\n"
              "inline const dref_expected dref_catalogue[] = {\n";
    for (const char *t : table_order) {
        for (const row &r : tables[t]) {
            std::string address, bytes;
            if (r.kind == "DREF_AUTOPILOT" || r.kind == "DREF_SPECIAL_FLOAT" || r.kind == "DREF_SPECIAL_DOUBLE") {
                address = "dref_selector(" + r.target + ")";
                bytes = "0";
            } else if (is_array_table(r.table) && !r.start.empty()) {
                address = "dref_address((" + r.target + ")[" + r.start + "])";
                bytes = "sizeof(std::remove_all_extents_t<std::remove_reference_t<decltype((" + r.target +
                        "))>>) * " + r.count;
            } else {
                address = "dref_address(" + r.target + ")";
                bytes = "sizeof(" + r.target + ")";
            }
            checks << "    {\"" << r.name << "\", " << r.kind << ", " << address << ", " << bytes << "},\n";
        }
    }
    checks << "};\n";
    std::cout << "make_datarefs: " << total << " references\n";
    return out && checks ? 0 : 1;
}
