// The land-use descriptions: per land texture, the objects, trees, forests, lights, parked
// cars and vehicle paths every cell drawn with it carries. A record the file gets wrong is
// left out with one notice for the file: scenery decoration never ends a flight.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HL_MATH_FUN.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "IO_OBJ.H"
#include "IO_UTILS.H"
#include "RENDERING.H"

std::vector<vec_spec_struct> landuse_spec[LANDUSE_TEXES][6];

namespace {

// A description is a few kilobytes; anything this large is not one.
const int most_spec_bytes = 1 << 20;

struct line_words {
    const char *p, *end;
    // The next blank-separated word of the line; false at its end.
    bool next(std::string &w)
    {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        if (p >= end) return false;
        const char *s = p;
        while (p < end && *p != ' ' && *p != '\t') ++p;
        w.assign(s, p);
        return true;
    }
    bool number(float &v)
    {
        std::string w;
        if (!next(w)) return false;
        char *stop = nullptr;
        v = std::strtof(w.c_str(), &stop);
        return stop && *stop == 0 && std::isfinite(v);
    }
    bool whole(int &v)
    {
        float f = 0.0f;
        if (!number(f) || f != std::floor(f) || std::fabs(f) > 1.0e6f) return false;
        v = static_cast<int>(f);
        return true;
    }
    // The rest of the line, leading and trailing blanks dropped.
    std::string rest()
    {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        const char *e = end;
        while (e > p && (e[-1] == ' ' || e[-1] == '\t')) --e;
        std::string r(p, e);
        p = end;
        return r;
    }
};

struct spec_reader {
    const char *path = nullptr;
    int tex = 0;
    int bad = 0, first_bad_line = 0;
    std::string first_reason;
    int last_obj = -1;  // the object record a "ran" line adds to
    // The last "obj" was left out for its damaged model, which its own notice names: the file
    // is not at fault for the "ran" lines after it.
    bool obj_model_damaged = false;

    // A record whose reason is null was told already (its model's own notice): left out silently.
    void skip(int line, const char *why)
    {
        if (!why) return;
        if (bad++ == 0) first_bad_line = line, first_reason = why;
    }
    // The model of an object name: loaded from the AutoGen objects, or -1 with the reason.
    int model(const std::string &name, const char **why)
    {
        if (name.empty()) return *why = "no model name", -1;
        if (name.find("..") != std::string::npos || name.size() > 200) return *why = "a model name that climbs out", -1;
        std::string file = std::string(aut_obj_path) + name + ".obj";
        if (!IO_can_read(file.c_str())) return *why = "an AutoGen model that is not there", -1;
        char buf[500];
        C_to_C(file.c_str(), buf);
        const int m = build_obs(0.0f, 0.0f, 0.0f, 0.0f, buf, 8, 0, 1);
        if (m == -1) return *why = nullptr, -1;  // a damaged model, named by its own notice
        if (m < 0 || m >= static_cast<int>(vec_MOD.size()) || vec_MOD[m].vec_LOD.empty())
            return *why = "an AutoGen model without levels", -1;
        return m;
    }
    // False after "end".
    bool read_line(line_words w, int line)
    {
        std::string word;
        while (w.next(word)) {
            const char *k = word.c_str();
            if (!lo_case_strcmp(k, "com")) return true;
            if (!lo_case_strcmp(k, "end")) return false;
            int cat = -1;
            if (!lo_case_strcmp(k, "obj")) cat = 0;
            else if (!lo_case_strcmp(k, "tre")) cat = 1;
            else if (!lo_case_strcmp(k, "for")) cat = 2;
            else if (!lo_case_strcmp(k, "lit")) cat = 3;
            else if (!lo_case_strcmp(k, "car")) cat = 4;
            else if (!lo_case_strcmp(k, "roa") || !lo_case_strcmp(k, "ret")) cat = 5;
            if (!lo_case_strcmp(k, "ran")) {
                ran(w, line);
                return true;
            }
            if (cat < 0) continue;  // not a keyword: the next word
            record(w, line, cat, !lo_case_strcmp(k, "ret"));
            return true;
        }
        return true;
    }
    void ran(line_words &w, int line)
    {
        if (last_obj < 0) return skip(line, obj_model_damaged ? nullptr : "\"ran\" without an \"obj\" before it");
        const char *why = "";
        const int m = model(w.rest(), &why);
        if (m < 0) return skip(line, why);
        vec_spec_struct &o = landuse_spec[tex][0][last_obj];
        // The alternatives are the run mod_lo..mod_hi: a model loaded elsewhere would let
        // the run take in unrelated models.
        if (m != o.mod_hi + 1) return skip(line, "\"ran\" model not loaded next to its first model");
        o.mod_hi = m;
    }
    void record(line_words &w, int line, int cat, bool ret)
    {
        vec_spec_struct r{};
        if (cat == 0) last_obj = -1, obj_model_damaged = false;  // until this one is taken
        float *ratio[4] = {&r.x_rat, &r.z_rat, &r.ran_disp, &r.ran_chance};
        for (float *v : ratio) {
            if (!w.number(*v)) return skip(line, "a number that does not read");
            if (!(*v >= 0.0f && *v <= 1.0f)) return skip(line, "a ratio outside 0 to 1");
        }
        bool ok = true;
        const char *why = "a number that does not read";
        switch (cat) {
        case 0: {
            ok = w.number(r.psi);
            if (!ok) break;
            const int m = model(w.rest(), &why);
            ok = m >= 0;
            r.mod_lo = r.mod_hi = m;
            break;
        }
        case 1: case 2: ok = w.whole(r.cell); break;
        case 3:
            ok = w.number(r.lit_hgt) && w.number(r.lit_rgb[0]) && w.number(r.lit_rgb[1]) && w.number(r.lit_rgb[2]);
            for (float &c : r.lit_rgb) c *= 0.1f;
            break;
        case 4: ok = w.number(r.psi); break;
        default: break;
        }
        std::vector<vec_spec_struct> &list = landuse_spec[tex][cat];
        const int n = static_cast<int>(list.size());
        if (cat == 0) {
            last_obj = ok ? n : -1;
            obj_model_damaged = !ok && !why;
        }
        if (!ok) return skip(line, why);
        if (cat == 5) {
            if (ret && n == 0) return skip(line, "\"ret\" with no waypoint before it");
            r.next = n + 1;
            r.at_wp = n;
            r.frac = randrat[n % 10000] * 0.8f + 0.1f;
            if (ret) {
                int start = 0;
                for (int j = n - 1; j >= 0; --j)
                    if (list[j].next != j + 1) {
                        start = j + 1;
                        break;
                    }
                r.next = start;
            }
            r.cur_x_rat = r.x_rat;
            r.cur_z_rat = r.z_rat;
        }
        list.push_back(r);
    }
};

}  // namespace

void landuse_read_spec(const char *path, int tex_index)
{
    if (!path) return;
    if (tex_index < 0 || tex_index >= LANDUSE_TEXES) {
        report_alert(0, "A land-use description names a texture beyond the table, so I left it out:",
                     IO_shown_path(path).c_str(), "", "", ALERT_NOTICE);
        return;
    }
    for (std::vector<vec_spec_struct> &list : landuse_spec[tex_index]) list.clear();
    unsigned char *begin = nullptr;
    XMappedFile mf(path, begin);
    if (!mf.ok()) return;  // no description: the texture carries no scenery
    const char *p = reinterpret_cast<const char *>(begin), *end = p + mf.size();
    if (mf.size() > most_spec_bytes) {
        report_alert(0, "This land-use description is far too large, so I left it out:", IO_shown_path(path).c_str(),
                     "", "", ALERT_NOTICE);
        return;
    }
    spec_reader rd;
    rd.path = path;
    rd.tex = tex_index;
    int line = 0;
    auto next_line = [&](line_words &lw) {
        if (p >= end) return false;
        const char *s = p;
        while (p < end && *p != '\n' && *p != '\r' && *p != 0) ++p;
        lw = {s, p};
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n') ++p;
        if (p < end) ++p;
        ++line;
        return true;
    };
    line_words lw{p, p};
    std::string w;
    const bool lettered = next_line(lw) && lw.next(w) && (w == "I" || w == "A");
    float version = 0.0f;
    if (!lettered || !next_line(lw) || !lw.number(version) || version != 1.0f) {
        report_alert(0, "This land-use description is not version 1, so I left it out:", IO_shown_path(path).c_str(),
                     "", "", ALERT_NOTICE);
        return;
    }
    while (next_line(lw) && rd.read_line(lw, line)) {
    }
    if (rd.bad) {
        char where[160], more[80] = "";
        std::snprintf(where, sizeof where, "Line %d: %s.", rd.first_bad_line, rd.first_reason.c_str());
        if (rd.bad > 1) std::snprintf(more, sizeof more, "%d more records were left out too.", rd.bad - 1);
        report_alert(0, "A land-use description has a record I left out:", IO_shown_path(path).c_str(), where, more,
                     ALERT_NOTICE);
    }
    // A path whose last waypoint is no "ret" links nowhere: its vehicle stays put.
    std::vector<vec_spec_struct> &roads = landuse_spec[tex_index][5];
    for (int k = 0; k < static_cast<int>(roads.size()); ++k)
        if (roads[k].next >= static_cast<int>(roads.size())) roads[k].next = k;
}
