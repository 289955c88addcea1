// The weather report reader shared by the simulator's real-weather option and the
// briefing program, and the weather as the programs tell it.
// Sections:
//   the groups of a report (wind, visibility, weather, cloud, temperature)
//   finding the nearest station's report
//   decoding it (get_METAR)
//   the set weather as told (temperature, what falls, gust, cloud heights; the start's weather)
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

// ---------------------------------------------------------------------------
// The groups of a report.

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

// dddss[s][Gg[g][g]] or VRBss[s]... then KT, MPS or KMH, every part inside the group. Speeds
// in metres a second or kilometres an hour become whole knots, as a report in knots gives them.
bool read_wind(const group &g, float *dir, float *spd, float *gust, bool *variable)
{
    int unit = 0;
    float per = 1.0f;
    if (ends_with(g, "KT")) unit = 2;
    else if (ends_with(g, "MPS")) unit = 3, per = con.msctokts;
    else if (ends_with(g, "KMH")) unit = 3, per = 1000.0f * con.mtrstonm;
    if (!unit || g.n < 4 + unit) return false;
    const int body = g.n - unit;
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
    auto knots = [&](int v) { return unit == 2 ? static_cast<float>(v) : std::round(static_cast<float>(v) * per); };
    float d = vrb ? kv_rand_unit(360.0f) : static_cast<float>(digits_value(g.s, 3));
    d -= prg.mag_var;
    // Wrapped, so a northerly wind never reads as a negative "not reported".
    while (d < 0.0f) d += 360.0f;
    while (d > 360.0f) d -= 360.0f;
    *dir = d;
    *spd = knots(digits_value(g.s + 3, ns));
    *gust = ng ? knots(digits_value(g.s + i + 1, ng)) - *spd : 0.0f;
    *variable = vrb;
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

// The two-letter codes of a present-weather group: descriptors, then precipitation, what hides
// the view and the rest.
const char *const weather_codes[] = {"MI", "PR", "BC", "DR", "BL", "SH", "TS", "FZ", "DZ", "RA", "SN", "SG", "IC", "PL",
                                     "GR", "GS", "UP", "BR", "FG", "FU", "VA", "DU", "SA", "HZ", "PY", "PO", "SQ", "FC",
                                     "SS", "DS"};
constexpr int weather_code_count = static_cast<int>(sizeof weather_codes / sizeof weather_codes[0]);

unsigned code_bit(const char *code)
{
    for (int k = 0; k < weather_code_count; k++)
        if (std::memcmp(weather_codes[k], code, 2) == 0) return 1u << k;
    return 0;
}

// A present-weather group: '-' light or '+' heavy, or VC (near the station), then nothing but
// two-letter codes (-SHRA, +TSRAGR, VCFG, FZDZ, BCFG). Its codes as bits of code_bit; 0 for a
// group of any other form.
struct weather_group {
    int sign;   // 1 light, 3 heavy, 0 none given
    bool near;  // VC: in the vicinity, not at the station
    unsigned codes;
};

bool read_weather(const group &g, weather_group *w)
{
    int i = 0;
    *w = weather_group{0, false, 0};
    if (g.n > 0 && (g.s[0] == '-' || g.s[0] == '+')) w->sign = g.s[0] == '-' ? 1 : 3, i = 1;
    else if (g.n >= 2 && g.s[0] == 'V' && g.s[1] == 'C') w->near = true, i = 2;
    if (i >= g.n || (g.n - i) % 2) return false;
    for (; i < g.n; i += 2) {
        const unsigned bit = code_bit(g.s + i);
        if (!bit) return false;
        w->codes |= bit;
    }
    return true;
}

// The weather kind (1 precipitation, 2 thunderstorms and their kin) and density a code gives at
// the least. The first eight are the codes the group right after the visibility is searched for
// wherever they stand in it.
const struct {
    const char *code;
    int kind, den;
} weather_kinds[] = {{"DZ", 1, 1}, {"RA", 1, 3}, {"SG", 1, 2}, {"SN", 1, 3}, {"GS", 2, 2}, {"GR", 2, 3}, {"SQ", 2, 3},
                     {"TS", 2, 3}, {"PL", 1, 2}, {"IC", 1, 1}, {"UP", 1, 2}, {"FC", 2, 3}};
constexpr int loose_weather_kinds = 8;

// The trend groups: what follows them is forecast, not observed.
bool is_trend(const group &g)
{
    return (g.n == 5 && (std::memcmp(g.s, "BECMG", 5) == 0 || std::memcmp(g.s, "TEMPO", 5) == 0 ||
                         std::memcmp(g.s, "NOSIG", 5) == 0));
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

// ---------------------------------------------------------------------------
// Finding the nearest station's report.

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

// ---------------------------------------------------------------------------
// Decoding it.

metar_visibility metar_vis;
metar_sky_groups metar_sky;
metar_present_weather metar_wx;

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

// In metres: 9999 is ten kilometres or more, 0000 less than fifty metres.
void said_in_metres(int metres)
{
    metar_vis.unit = METAR_VIS_METRES;
    metar_vis.value = static_cast<float>(metres);
    metar_vis.bound = metres >= 9999 ? 1 : metres <= 0 ? -1 : 0;
    std::snprintf(metar_vis.said, sizeof metar_vis.said, "%d", metres <= 0 ? 50 : metres);
}

// The report's observed groups end at a trend (BECMG, TEMPO, NOSIG), or after RMK.
int observed_groups(const group *gr, int ng)
{
    for (int i = 0; i < ng; i++) {
        if (is_trend(gr[i])) return i;
        if (gr[i].n == 3 && std::memcmp(gr[i].s, "RMK", 3) == 0) return i + 1;
    }
    return ng;
}

// What the present-weather groups named at the station, gathered over the report.
struct named_weather {
    int obscured = 0;
    bool rain = false, snow = false, pellets = false, freezing_rain = false, freezing_drizzle = false;

    void add(const weather_group &w)
    {
        const auto has = [&](const char *code) { return (w.codes & code_bit(code)) != 0; };
        const int hides = has("FG")   ? METAR_FOG
                          : has("FU") ? METAR_SMOKE
                          : has("BR") ? METAR_MIST
                          : has("HZ") ? METAR_HAZE
                                      : 0;
        if (hides > obscured) obscured = hides;
        rain = rain || has("RA") || has("DZ");
        snow = snow || has("SN") || has("SG");
        pellets = pellets || has("PL") || has("IC");
        freezing_rain = freezing_rain || (has("FZ") && has("RA"));
        freezing_drizzle = freezing_drizzle || (has("FZ") && has("DZ"));
    }
    int falls() const
    {
        if (freezing_rain) return METAR_FREEZING_RAIN;
        if (freezing_drizzle) return METAR_FREEZING_DRIZZLE;
        if (rain && snow) return METAR_RAIN_AND_SNOW;
        if (snow) return METAR_SNOW;
        if (rain) return METAR_RAIN;
        return pellets ? METAR_ICE_PELLETS : 0;
    }
};

}  // namespace

int get_METAR(float lat, float lon, float *ztime, int *cld_type, float *base, float *tops, float *vis, int *obsvis,
              int *obsden, float *temp, float *dewp, float *wind_dir, float *wind_spd, float *gust, float *baro)
{
    metar_vis = metar_visibility{};
    metar_sky = metar_sky_groups{};
    metar_wx = metar_present_weather{};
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
    ng = observed_groups(gr, ng);
    // The station's letters are no weather (a station may be named SNRA).
    const bool prefixed =
        ng > 0 && gr[0].n == 5 && (std::memcmp(gr[0].s, "METAR", 5) == 0 || std::memcmp(gr[0].s, "SPECI", 5) == 0);
    const int station_g = prefixed ? 1 : 0;

    for (int l = 0; l < 2; l++) {
        cld_type[l] = 0;
        base[l] = 99999.0f * con.fttomtrs;
        tops[l] = 0.0f;
    }
    *obsvis = 0;
    *obsden = 0;

    int wind_g = -99, vis_g = -99, layer = 0, refused = 0;
    int at_station = 0;  // the heaviest weather kind named at the station, not only near it
    named_weather named;
    // A code's kind and density: the group's own intensity, or without one moderate, or the
    // code's lesser density (drizzle is light).
    auto raise = [&](int kind, int den, int sign, bool near) {
        const int d = sign ? sign : intmin2(den, 2);
        if (*obsvis < kind) *obsvis = kind;
        if (*obsden < d) *obsden = d;
        if (!near && at_station < kind) at_station = kind;
    };
    float last_whole = 0.0f;
    bool last_whole_ok = false;
    for (int i = 0; i < ng; i++) {
        const group &g = gr[i];
        if (g.n == 7 && g.s[6] == 'Z') *ztime = static_cast<float>((dig(g.s[2]) * 10 + dig(g.s[3])) * 3600 + (dig(g.s[4]) * 10 + dig(g.s[5])) * 60);
        bool variable = false;
        if (read_wind(g, wind_dir, wind_spd, gust, &variable)) {
            wind_g = i;
            metar_wx.variable_wind = variable;
        }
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
        // Ten kilometres or more, also when said with no cloud and no weather (CAVOK).
        const bool is9999 = g.n == 4 && std::memcmp(g.s, "9999", 4) == 0;
        if (is9999 || (g.n == 5 && std::memcmp(g.s, "CAVOK", 5) == 0)) {
            *vis = 10.0f * con.nmtomtrs;
            vis_g = i;
            said_in_metres(9999);
        }
        bool metres = false;
        if (i == wind_g + 1 && g.n < 5 && !is9999) {
            bool ok = true, any = false;
            for (int c = 0; c < g.n; c++) {
                if (is_dig(g.s[c])) any = true;
                else if (g.s[c] != '+' && g.s[c] != '-') ok = false;
            }
            metres = ok && any;
        }
        // The first visibility in metres wherever it stands: four digits, or four and NDV (no
        // direction differs), so a variable wind sector or a wind in metres a second before it
        // loses nothing. A later one ("1500SW") is the least visibility in one direction.
        if (!metres && vis_g < 0 && i > station_g && !is9999 &&
            (g.n == 4 || (g.n == 7 && std::memcmp(g.s + 4, "NDV", 3) == 0)) && all_digits(g.s, 4))
            metres = true;
        if (metres) {
            *vis = static_cast<float>(std::atoi(std::string(g.s, g.n).c_str()));
            vis_g = i;
            said_in_metres(static_cast<int>(*vis));
        }
        // Present weather in any group after the station's letters; the group right after the
        // visibility is also searched for the first codes wherever they stand in it.
        weather_group w{};
        const bool weather = i > station_g && read_weather(g, &w);
        if (weather) {
            for (const auto &k : weather_kinds)
                if (w.codes & code_bit(k.code)) raise(k.kind, k.den, w.sign, w.near);
            if (!w.near) named.add(w);
        }
        if (i == vis_g + 1) {
            const int stated = g.n > 0 && g.s[0] == '-' ? 1 : g.n > 0 && g.s[0] == '+' ? 3 : 0;
            for (int k = 0; k < loose_weather_kinds; k++)
                if (has_code(g, weather_kinds[k].code))
                    raise(weather_kinds[k].kind, weather_kinds[k].den, stated, weather && w.near);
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
    }
    metar_wx.obscured = named.obscured;
    metar_wx.falls = named.falls();
    metar_wx.vicinity = *obsvis > at_station;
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

// ---------------------------------------------------------------------------
// The set weather as told.

float station_temperature(float sea_level_C, float elevation_m) { return sea_level_C - 0.0065f * elevation_m; }

float dewpoint_without_report(float temperature_C, float vis_m)
{
    return temperature_C - 2.0f * vis_m / (con.nmtomtrs > 0.0f ? con.nmtomtrs : 1852.0f);
}

int weather_step(float setting)
{
    return setting > 0.8f ? WX_VERY_HEAVY : setting > 0.6f ? WX_HEAVY : setting > 0.4f ? WX_MODERATE
           : setting > 0.2f ? WX_LIGHT : WX_NONE;
}

weather_fall set_weather_fall(float rain_set, float tstm_set, float field_C)
{
    return {weather_step(rain_set), weather_step(tstm_set), field_C > 0.0f ? METAR_RAIN : METAR_SNOW, false};
}

weather_fall report_fall(int obsvis, int obsden, const metar_present_weather &said, float field_C)
{
    weather_fall f{0, 0, said.falls ? said.falls : field_C > 0.0f ? METAR_RAIN : METAR_SNOW, said.vicinity};
    const int den = intlim(obsden, 0, WX_HEAVY);
    if (obsvis == 1) f.precip = den;
    if (obsvis == 2) f.storm = den;
    return f;
}

std::string fall_words(const weather_fall &f)
{
    static const char *const precip[] = {"", "light ", "moderate ", "heavy ", "very heavy "};
    static const char *const storm[] = {"", "light thunderstorms", "thunderstorms", "severe thunderstorms",
                                        "severe thunderstorms"};
    static const char *const falls[] = {"rain", "rain", "snow", "rain and snow", "freezing rain", "freezing drizzle",
                                        "ice pellets"};
    const int p = intlim(f.precip, WX_NONE, WX_VERY_HEAVY), s = intlim(f.storm, WX_NONE, WX_VERY_HEAVY);
    std::string w = storm[s];
    if (p) w += std::string(s ? " and " : "") + precip[p] + falls[intlim(f.falls, 0, METAR_ICE_PELLETS)];
    if (!w.empty() && f.vicinity) w += " in the vicinity";
    return w;
}

int told_kts(float kts) { return std::isfinite(kts) ? static_cast<int>(fltlim(kts, -9999.0f, 9999.0f)) : 0; }

int told_gust_kts(float speed_kts, float increment_kts)
{
    const int increment = told_kts(increment_kts);
    return increment >= 1 ? told_kts(speed_kts) + increment : 0;
}

int told_cloud_height_ft(float base_m, float field_m)
{
    const float ft = (base_m - field_m) * con.mtrstoft;
    if (!(ft > 0.0f)) return 0;
    const int h = intround(fltmin2(ft, 999999.0f));
    return h > 10000 ? intnear(h, 500) : h > 1000 ? intnear(h, 100) : intnear(h, 50);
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
