// The weather report reader shared by the simulator's real-weather option and the
// briefing program.
#include "IO_MSC.H"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "HL_MATH_FUN.H"
#include "IN_LINE.H"
#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IO_UTILS.H"

namespace {

enum { LINE_BUF = 500, MAX_GROUPS = 40 };

struct group {
    const char *s;
    int n;
};

bool is_dig(char c) { return c >= '0' && c <= '9'; }
int dig(char c) { return is_dig(c) ? c - '0' : 0; }

bool all_digits(const char *s, int n)
{
    if (n <= 0) return false;
    for (int i = 0; i < n; i++)
        if (!is_dig(s[i])) return false;
    return true;
}

int digits_value(const char *s, int n)
{
    int v = 0;
    for (int i = 0; i < n; i++) v = v * 10 + dig(s[i]);
    return v;
}

bool ends_with(const group &g, const char *tail)
{
    const int t = static_cast<int>(std::strlen(tail));
    return g.n >= t && std::memcmp(g.s + g.n - t, tail, t) == 0;
}

bool has_code(const group &g, const char *code)
{
    for (int i = 0; i + 1 < g.n; i++)
        if (g.s[i] == code[0] && g.s[i + 1] == code[1]) return true;
    return false;
}

// A run of one to three digits at s[i..n); its length, 0 when none.
int digit_run(const char *s, int i, int n)
{
    int k = 0;
    while (i + k < n && k < 3 && is_dig(s[i + k])) k++;
    return k;
}

// dddss[s][Gg[g][g]]KT or VRBss[s]...KT, every part inside the group.
bool read_wind(const group &g, float *dir, float *spd, float *gust)
{
    if (g.n < 6 || !ends_with(g, "KT")) return false;
    const int body = g.n - 2;
    const bool vrb = std::memcmp(g.s, "VRB", 3) == 0;
    if (!vrb && !all_digits(g.s, 3)) return false;
    const int ns = digit_run(g.s, 3, body);
    if (ns == 0) return false;
    int i = 3 + ns;
    int ng = 0;
    if (i < body) {
        if (g.s[i] != 'G') return false;
        ng = digit_run(g.s, i + 1, body);
        if (ng == 0 || i + 1 + ng != body) return false;
    }
    float d = vrb ? kv_rand_unit(360.0f) : static_cast<float>(digits_value(g.s, 3));
    d -= prg.mag_var;
    // Wrapped, so a northerly wind never reads as a negative "not reported".
    while (d < 0.0f) d += 360.0f;
    while (d > 360.0f) d -= 360.0f;
    *dir = d;
    *spd = static_cast<float>(digits_value(g.s + 3, ns));
    *gust = ng ? digits_value(g.s + i + 1, ng) - *spd : 0.0f;
    return true;
}

// WSddd/dddss[s]KT: the speed aloft as the gust increment over the surface wind.
bool read_shear(const group &g, float spd, float *gust)
{
    if (g.n < 12 || g.s[0] != 'W' || g.s[1] != 'S' || g.s[5] != '/' || !ends_with(g, "KT")) return false;
    const int body = g.n - 2;
    const int k = digit_run(g.s, 9, body);
    if (k == 0 || 9 + k != body) return false;
    *gust = digits_value(g.s + 9, k) - spd;
    return true;
}

// [M|P]w[w][w]SM or [M|P]n[n]/d[d]SM; false when the figure is not one of these.
bool read_sm(const group &g, float *miles, bool *fraction)
{
    if (!ends_with(g, "SM")) return false;
    int i = 0;
    const int body = g.n - 2;
    if (i < body && (g.s[i] == 'M' || g.s[i] == 'P')) i++;
    const char *slash = nullptr;
    for (int k = i; k < body && !slash; k++)
        if (g.s[k] == '/') slash = g.s + k;
    if (!slash) {
        if (!all_digits(g.s + i, body - i) || body - i > 3) return false;
        *miles = static_cast<float>(digits_value(g.s + i, body - i));
        *fraction = false;
        return true;
    }
    const int sl = static_cast<int>(slash - g.s);
    if (!all_digits(g.s + i, sl - i) || !all_digits(slash + 1, body - sl - 1) || sl - i > 3 || body - sl - 1 > 3)
        return false;
    const int den = digits_value(slash + 1, body - sl - 1);
    if (den == 0) return false;
    *miles = static_cast<float>(digits_value(g.s + i, sl - i)) / den;
    *fraction = true;
    return true;
}

// TT/DD with an optional M before either figure, nothing after.
bool read_temps(const group &g, float *t, float *d)
{
    int i = 0;
    int st = 1, sd = 1;
    if (i < g.n && g.s[i] == 'M') { st = -1; i++; }
    if (i + 2 > g.n || !all_digits(g.s + i, 2)) return false;
    const int tv = digits_value(g.s + i, 2);
    i += 2;
    if (i >= g.n || g.s[i] != '/') return false;
    i++;
    if (i < g.n && g.s[i] == 'M') { sd = -1; i++; }
    if (i + 2 != g.n || !all_digits(g.s + i, 2)) return false;
    *t = static_cast<float>(st * tv);
    *d = static_cast<float>(sd * digits_value(g.s + i, 2));
    return true;
}

// A cloud group: FEW, SCT, BKN, OVC or "///" (cover not observed), the height in three digits
// of hundreds of feet or "///", then CB, TCU or "///" (type not observed) when given; or VV
// (vertical visibility) and its three digits or "///". False for any other group.
bool read_cloud(const group &g, metar_layer *l)
{
    static const struct {
        const char *code;
        int cover;
    } covers[] = {{"FEW", METAR_FEW}, {"SCT", METAR_SCT}, {"BKN", METAR_BKN}, {"OVC", METAR_OVC},
                  {"///", METAR_COVER_UNKNOWN}};
    const bool vv = g.n == 5 && g.s[0] == 'V' && g.s[1] == 'V';
    const int at = vv ? 2 : 3;
    l->cover = vv ? METAR_VV : 0;
    for (const auto &c : covers)
        if (!vv && g.n >= 6 && std::memcmp(g.s, c.code, 3) == 0) l->cover = c.cover;
    if (!l->cover) return false;
    if (all_digits(g.s + at, 3)) l->feet = digits_value(g.s + at, 3) * 100;
    else if (std::memcmp(g.s + at, "///", 3) == 0) l->feet = -1;
    else return false;
    const char *type = g.s + at + 3;
    const int n = g.n - at - 3;
    l->kind = METAR_CLOUD_PLAIN;
    if (n == 2 && std::memcmp(type, "CB", 2) == 0) l->kind = METAR_CB;
    else if (n == 3 && std::memcmp(type, "TCU", 3) == 0) l->kind = METAR_TCU;
    else if (n != 0 && !(n == 3 && std::memcmp(type, "///", 3) == 0)) return false;
    return true;
}

// The weather's cloud type of a layer (2 few or scattered, 3 broken, 4 overcast), 0 for one the
// two layers cannot hold: they need a cover and a height. An obscured sky is a ceiling at its
// vertical visibility.
int layer_type(const metar_layer &l)
{
    if (l.feet < 0) return 0;
    switch (l.cover) {
    case METAR_FEW:
    case METAR_SCT: return 2;
    case METAR_BKN: return 3;
    case METAR_OVC:
    case METAR_VV: return 4;
    default: return 0;
    }
}

// The next line of the mapped file: up to 499 characters go into the buffer; the rest of a
// longer line is passed over to its end, never taken for a line of its own. Its length.
int next_line(unsigned char *&p, const unsigned char *end, char (&line)[LINE_BUF])
{
    int n = 0;
    while (p < end && *p != '\r' && *p != '\n') {
        if (n < LINE_BUF - 1) line[n++] = static_cast<char>(*p);
        p++;
    }
    while (p < end && (*p == '\r' || *p == '\n')) p++;
    line[n] = 0;
    return n;
}

// The station of a report line ("METAR " or "SPECI " may stand first); false for a line
// that is no report.
bool station_of(const char *line, int n, char (&id)[5])
{
    if (n < 11) return false;
    int at = 0;
    if (std::memcmp(line, "METAR", 5) == 0 || std::memcmp(line, "SPECI", 5) == 0) at = 6;
    if (at + 5 > n || line[at] == ' ' || line[at + 4] != ' ') return false;
    for (int k = 0; k < 4; k++) id[k] = line[at + k];
    id[4] = 0;
    return true;
}

std::string report_path() { return std::string(app_path) + "metar.rwx"; }

// The line of the nearest station, or an empty string; apt gets its index.
std::string find_report(float lat, float lon, int *apt)
{
    const std::string path = report_path();
    unsigned char *p = nullptr;
    XMappedFile mf(path.c_str(), p);
    *apt = -1;
    if (!mf.ok()) return std::string();
    const unsigned char *end = mf.end();
    char line[LINE_BUF];
    std::string best;
    float best_d = 99999.0f;
    while (p < end) {
        const int n = next_line(p, end, line);
        char id[5];
        if (!station_of(line, n, id)) continue;
        const int k = apt_hash_find(id);
        if (k < 0 || k >= static_cast<int>(vec_apt.size()) || vec_apt[k].rwy.empty()) continue;
        const vec_rwy_struct &r = vec_apt[k].rwy[0];
        const float dlat = lat - r.lat, dlon = lon - r.lon;
        if (!(dlat > -1.0f && dlat < 1.0f && dlon > -1.0f && dlon < 1.0f)) continue;
        const float d = dlat * dlat + dlon * dlon;
        if (d < best_d) {
            best_d = d;
            best.assign(line, n);
            *apt = k;
        }
    }
    return best;
}

}  // namespace

int metar_obscured = 0;
metar_visibility metar_vis;
metar_sky_groups metar_sky;

namespace {

// The visibility in statute miles as the group (and a whole mile before its fraction) says it.
void said_in_miles(const group &g, char whole, float miles)
{
    metar_vis.unit = METAR_VIS_SM;
    metar_vis.value = miles;
    const bool bounded = g.s[0] == 'M' || g.s[0] == 'P';
    metar_vis.bound = g.s[0] == 'M' ? -1 : g.s[0] == 'P' ? 1 : 0;
    const int from = bounded ? 1 : 0, figure = g.n - 2 - from;
    if (whole) std::snprintf(metar_vis.said, sizeof metar_vis.said, "%c %.*s", whole, figure, g.s + from);
    else std::snprintf(metar_vis.said, sizeof metar_vis.said, "%.*s", figure, g.s + from);
}

void said_in_metres(int metres, int bound)
{
    metar_vis.unit = METAR_VIS_METRES;
    metar_vis.value = static_cast<float>(metres);
    metar_vis.bound = bound;
    std::snprintf(metar_vis.said, sizeof metar_vis.said, "%d", metres);
}

}  // namespace

int get_METAR(float lat, float lon, float *ztime, int *cld_type, float *base, float *tops, float *vis, int *obsvis,
              int *obsden, float *temp, float *dewp, float *wind_dir, float *wind_spd, float *gust, float *baro)
{
    metar_obscured = 0;
    metar_vis = metar_visibility{};
    metar_sky = metar_sky_groups{};
    int apt = -1;
    const std::string line = find_report(lat, lon, &apt);
    if (apt < 0) return -1;
    const bool sim = app_id == APP_VANTREL;
    const float h = vec_apt[apt].h;

    group gr[MAX_GROUPS];
    int ng = 0;
    for (std::size_t i = 0; i < line.size() && ng < MAX_GROUPS;) {
        while (i < line.size() && line[i] == ' ') i++;
        if (i >= line.size()) break;
        const std::size_t s = i;
        while (i < line.size() && line[i] != ' ') i++;
        gr[ng++] = group{line.data() + s, static_cast<int>(i - s)};
    }

    for (int l = 0; l < 2; l++) {
        cld_type[l] = 0;
        base[l] = 99999.0f * con.fttomtrs;
        tops[l] = 0.0f;
    }
    *obsvis = 0;
    *obsden = 0;

    int wind_g = -99, vis_g = -99, layer = 0, refused = 0;
    // Mist and fog: a weather group of letters (with an intensity or "VC") naming BR or FG,
    // wherever it stands after the time (the station's letters come before it).
    int time_g = ng;
    for (int i = 0; i < ng && time_g == ng; i++)
        if (gr[i].n == 7 && gr[i].s[6] == 'Z') time_g = i;
    for (int i = time_g + 1; i < ng; i++) {
        const group &g = gr[i];
        bool letters = g.n >= 2 && g.n <= 9;
        for (int c = 0; letters && c < g.n; c++)
            letters = (g.s[c] >= 'A' && g.s[c] <= 'Z') || g.s[c] == '+' || g.s[c] == '-';
        if (!letters || (g.n == 4 && std::memcmp(g.s, "AUTO", 4) == 0)) continue;
        for (int c = (g.s[0] == '+' || g.s[0] == '-') ? 1 : 0; c + 1 < g.n; c += 2) {
            if (g.s[c] == 'F' && g.s[c + 1] == 'G') metar_obscured = 2;
            if (g.s[c] == 'B' && g.s[c + 1] == 'R' && metar_obscured < 1) metar_obscured = 1;
        }
    }
    float last_whole = 0.0f;
    bool last_whole_ok = false;
    for (int i = 0; i < ng; i++) {
        const group &g = gr[i];
        if (g.n == 7 && g.s[6] == 'Z') *ztime = static_cast<float>((dig(g.s[2]) * 10 + dig(g.s[3])) * 3600 + (dig(g.s[4]) * 10 + dig(g.s[5])) * 60);
        if (read_wind(g, wind_dir, wind_spd, gust)) wind_g = i;
        if (read_shear(g, *wind_spd, gust)) wind_g = i;
        float miles;
        bool frac;
        if (read_sm(g, &miles, &frac)) {
            // "2 1/2SM": the whole miles stand in the group before the fraction.
            const bool whole_before = frac && last_whole_ok;
            if (whole_before) miles += last_whole;
            *vis = miles * con.sm_to_nm * con.nmtomtrs;
            vis_g = i;
            said_in_miles(g, whole_before ? gr[i - 1].s[0] : 0, miles);
        }
        const bool is9999 = g.n == 4 && std::memcmp(g.s, "9999", 4) == 0;
        if (is9999) {
            *vis = 10.0f * con.nmtomtrs;
            vis_g = i;
            said_in_metres(9999, 1);
        }
        if (i == wind_g + 1 && g.n < 5 && !is9999) {
            bool ok = true, any = false;
            for (int c = 0; c < g.n; c++) {
                if (is_dig(g.s[c])) any = true;
                else if (g.s[c] != '+' && g.s[c] != '-') ok = false;
            }
            if (ok && any) {
                *vis = static_cast<float>(std::atoi(std::string(g.s, g.n).c_str()));
                vis_g = i;
                said_in_metres(static_cast<int>(*vis), 0);
            }
        }
        if (i == vis_g + 1) {
            static const struct { const char *code; int kind, den; } wx[] = {
                {"DZ", 1, 1}, {"RA", 1, 3}, {"SG", 1, 2}, {"SN", 1, 3},
                {"GS", 2, 2}, {"GR", 2, 3}, {"SQ", 2, 3}, {"TS", 2, 3}};
            // The group's own intensity: '-' light, '+' heavy; without a sign moderate, or the
            // code's lesser density (drizzle is light).
            const int stated = g.n > 0 && g.s[0] == '-' ? 1 : g.n > 0 && g.s[0] == '+' ? 3 : 0;
            for (const auto &w : wx)
                if (has_code(g, w.code)) {
                    const int den = stated ? stated : intmin2(w.den, 2);
                    if (*obsvis < w.kind) *obsvis = w.kind;
                    if (*obsden < den) *obsden = den;
                }
        }
        metar_layer cloud;
        if (read_cloud(g, &cloud)) {
            if (metar_sky.layers < METAR_SKY_LAYERS) metar_sky.layer[metar_sky.layers++] = cloud;
            const int type = layer_type(cloud);
            if (type && layer < 2) {
                const float ht = cloud.feet * con.fttomtrs + (sim ? h : 0.0f);
                cld_type[layer] = type;
                if (ht < base[layer]) base[layer] = ht;
                const float top = base[layer] + 304.8f * con.mtrstoft;
                if (top > tops[layer]) tops[layer] = top;
                if (type == 2 && base[layer] > 5000.0f) cld_type[layer] = 1;
                layer++;
            }
        }
        // Values the atmosphere never has (a pressure outside 25-33 inHg, a temperature outside
        // -90 to 60 C, a dew point above it) are refused, the rest of the report kept.
        float hg = -1.0f;
        if (g.n == 5 && g.s[0] == 'A' && all_digits(g.s + 1, 4)) hg = digits_value(g.s + 1, 4) / 100.0f;
        if (g.n == 5 && g.s[0] == 'Q' && all_digits(g.s + 1, 4)) hg = digits_value(g.s + 1, 4) * con.milto_hg;
        if (hg >= 25.0f && hg <= 33.0f) *baro = hg;
        else if (hg >= 0.0f) refused++;
        float t, d;
        if (read_temps(g, &t, &d)) {
            if (t >= -90.0f && t <= 60.0f && d >= -90.0f && d <= t) {
                *temp = t + (sim ? h * con.mtrstoft * 0.002f : 0.0f);
                *dewp = d;
            } else {
                refused++;
            }
        }
        last_whole_ok = g.n == 1 && is_dig(g.s[0]);
        last_whole = static_cast<float>(dig(g.s[0]));
        if (g.n == 3 && std::memcmp(g.s, "RMK", 3) == 0) break;
    }
    if (refused) {
        // Told once a run for each report (it is read again whenever the weather is), and for
        // a few hundred reports at most.
        static std::set<std::string> told;
        if (told.size() < 256 && told.insert(line).second)
            report_alert(0, "A weather report holds values the atmosphere never has; I left them out:", line.c_str(),
                         "file:", IO_shown_path(report_path().c_str()).c_str(), ALERT_NOTICE);
    }
    return apt;
}

int metar_report_lines(const char *path)
{
    unsigned char *p = nullptr;
    XMappedFile mf(path, p);
    if (!mf.ok()) return 0;
    const unsigned char *end = mf.end();
    char line[LINE_BUF];
    int reports = 0;
    while (p < end) {
        const int n = next_line(p, end, line);
        char id[5];
        if (station_of(line, n, id)) reports++;
    }
    return reports;
}

namespace {
}  // namespace

float station_temperature(float sea_level_C, float elevation_m) { return sea_level_C - 0.0065f * elevation_m; }

float dewpoint_without_report(float temperature_C, float vis_m)
{
    return temperature_C - 2.0f * vis_m / (con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f);
}

void start_weather()
{
    const float ft = con.fttomtrs;
    con.sl_T_cel = -5.0f;
    atm.rain_set = 1.0f;
    atm.tstm_set = 0.0f;
    atm.wind_tbl = 0.3f;
    atm.burst_prob = 0.0f;
    atm.vis_rep = 3.0f * con.nmtomtrs;
    atm.cld_type[0] = 4;
    atm.cld_type[1] = 0;
    atm.base_h_MSL[0] = 5000.0f * ft;
    atm.tops_h_MSL[0] = 8000.0f * ft;
    atm.base_h_MSL[1] = atm.tops_h_MSL[1] = 20000.0f * ft;
    atm.set_wind_alt_mtrs[0] = atm.base_h_MSL[0];
    atm.set_wind_alt_mtrs[1] = 7500.0f * ft;
    atm.set_wind_alt_mtrs[2] = 25000.0f * ft;
    for (int i = 0; i < 3; ++i) {
        atm.set_wind_dir_true[i] = (2.0f * kv_rand_unit() - 1.0f) * 30.0f + 30.0f;
        atm.set_shear_dir[i] = 10.0f * kv_rand_unit() + 20.0f;
        atm.set_wind_spd_kts[i] = 6.0f * kv_rand_unit() + 6.0f;
        atm.set_shear_spd_kts[i] = 2.0f * kv_rand_unit() + 4.0f;
        atm.set_turb_inc[i] = kv_rand_unit() + 1.0f;
    }
    atm.wave_amp = 1.0f;
    atm.wave_length = 12.0f;
    atm.wave_speed = 1.34f * std::sqrt(atm.wave_length * con.mtrstoft) * con.ktstomsc;
    atm.wave_dir = 0;
    atm.meteorite_code = 2;
    atm.rway_fric_code = 0;
    atm.vis_frmult = 1.0f;
    atm.therm_vvi_fpm = 500.0f;
    atm.therm_alt_ft = 10000.0f;
    atm.weather_seed = static_cast<int>(static_cast<long long>(kv_rand()) * 1001 / 32768);
}
