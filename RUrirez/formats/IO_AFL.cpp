// Sections:
//   the model ......... lift, drag and moment of a set, the tables, the defaults of a new airfoil
//   the .afl text ..... parsing and writing the file's text
//   files ............. reading and writing a file, the common and aircraft folders
//   plane slots ....... the airfoils of pln[p] (ret_cl, gen_cl_cd_cm, IO_afl)
#include "IO_AFL.H"

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>
#include <initializer_list>

#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_REPORT.H"
#include "IN_LINE.H"
#include "IO_ACF.H"
#include "IO_UTILS.H"

namespace {

constexpr float deg_to_rad = 0.017453292519943295f;

float sin_deg(float deg) { return std::sin(deg * deg_to_rad); }

}  // namespace

float ret_alpha(int row)
{
    const int a = row - 360;
    if (a < -200) return float(a + 180);
    if (a > 200) return float(a - 180);
    return float(a) / 10.0f;
}

float afl_ret_cl(const airfoil_struct &afl, float alpha, int rt, int re)
{
    const float clM = afl.clM[rt][re];
    const float clB = afl.clB[rt][re];
    const float almin = afl.almin[rt][re];
    const float almax = afl.almax[rt][re];
    const float L = afl.Llinrange;
    const float E = clB - clM * L;  // lift at -L
    const float F = clB + clM * L;  // lift at +L
    const float G = afl.Lstall - F;
    const float H = 2.0f * clB - afl.Lstall + afl.Ldrop1;
    const float I = afl.Lstall - afl.Ldrop1;

    if (alpha >= -20.0f && alpha <= almin)
        return H + afl.Ldrop2 * std::pow((almin - alpha) / (almin + 20.0f), afl.Lpowstl);
    if (alpha >= almin && alpha <= -L) return E + G * (std::pow((almin - alpha) / (almin + L), afl.Lpow) - 1.0f);
    if (alpha >= L && alpha <= almax) return F - G * (std::pow((almax - alpha) / (almax - L), afl.Lpow) - 1.0f);
    if (alpha >= almax && alpha <= 20.0f)
        return I - afl.Ldrop2 * std::pow((almax - alpha) / (almax - 20.0f), afl.Lpowstl);
    if (alpha >= -L && alpha <= L) return clM * alpha + clB;
    return 0.0f;
}

float afl_ret_cd(const airfoil_struct &afl, float alpha, int rt, int re)
{
    const float clM = afl.clM[rt][re];
    const float clB = afl.clB[rt][re];
    // A flat lift curve (slope 0, as a file may hold) has its lift clB at every angle: it meets
    // DminCL at no angle, so its least drag is taken at zero, and the bucket, which lies in
    // lift, is measured in lift and so deepens the whole curve or none of it.
    const bool flat = clM == 0.0f;
    const float a0 = flat ? 0.0f : (afl.DminCL - clB) / clM;  // where the linear lift equals DminCL
    // A least drag at 10 degrees, where Dal10 is given too, leaves the rise no span to be
    // measured over: it reaches Dal10 10 degrees either side, as from a least drag at zero.
    const float span = a0 == 10.0f ? 10.0f : 10.0f - a0;
    float cd = afl.Dmin + (afl.Dal10 - afl.Dmin) * std::pow(std::fabs((alpha - a0) / span), afl.Dpow);

    if (afl.Bwidth > 0.0f && afl.Bdepth > 0.0f && afl.Bpower > 0.0f) {
        const float hw = flat ? 0.5f * afl.Bwidth : 0.5f * afl.Bwidth / clM;
        const float fw = flat ? afl.Bwidth : afl.Bwidth / clM;
        const float d = flat ? std::fabs(clB - afl.Bloc) : std::fabs(alpha - (afl.Bloc - clB) / clM);
        if (d >= hw && d <= fw) {
            cd -= 0.5f * afl.Bdepth * std::pow((fw - d) / hw, afl.Bpower);
        } else if (d < hw) {
            cd -= 0.5f * afl.Bdepth * std::pow((hw - d) / hw, 1.0f / afl.Bpower) + 0.5f * afl.Bdepth;
        }
    }
    return cd;
}

float afl_ret_cm(const airfoil_struct &afl, float alpha)
{
    if (alpha >= -20.0f && alpha <= afl.cmal2) return interp(-20.0f, afl.cm1, afl.cmal2, afl.cm2, alpha, 1);
    if (alpha >= afl.cmal2 && alpha <= afl.cmal3)
        return interp(afl.cmal2, afl.cm2, afl.cmal3, afl.cm3, alpha, 1);
    if (alpha >= afl.cmal3 && alpha <= 20.0f) return interp(afl.cmal3, afl.cm3, 20.0f, afl.cm4, alpha, 1);
    return 0.0f;
}

void afl_default_section(airfoil_struct &afl, int rt, int re, float lift)
{
    afl.re_num[rt][re] = 4.5f;
    afl.t_rat[rt] = 0.1f;
    afl.mach_div[rt] = 0.75f;
    afl.clM[rt][re] = 0.102f;
    afl.clB[rt][re] = lift;
    afl.almin[rt][re] = -15.0f;
    afl.almax[rt][re] = 15.0f;
}

void afl_default_shape(airfoil_struct &afl)
{
    afl.Lpow = 1.4f;
    afl.Lstall = 1.6f;
    afl.Ldrop1 = 0.1f;
    afl.Lpowstl = 1.4f;
    afl.Ldrop2 = 0.8f;
    afl.Dmin = 0.0065f;
    afl.DminCL = 0.2f;
    afl.Dal10 = 0.0114f;
    afl.Dpow = 2.3f;
    afl.Bloc = 0.0f;
    afl.Bwidth = 0.0f;
    afl.Bdepth = 0.0f;
    afl.Bpower = 2.0f;
    afl.cmal2 = -10.0f;
    afl.cmal3 = 16.0f;
    afl.cm1 = 0.05f;
    afl.cm2 = -0.05f;
    afl.cm3 = -0.025f;
    afl.cm4 = -0.075f;
}

int afl_fill_tables(airfoil_struct &afl, int rt, int re)
{
    float *cl = afl.cl[rt][re];
    float *cd = afl.cd[rt][re];
    float *cm = afl.cm[rt][re];
    std::memset(cl, 0, sizeof afl.cl[rt][re]);
    std::memset(cd, 0, sizeof afl.cd[rt][re]);
    std::memset(cm, 0, sizeof afl.cm[rt][re]);

    const float cl20 = afl_ret_cl(afl, 20.0f, rt, re);
    const float clm20 = afl_ret_cl(afl, -20.0f, rt, re);
    const float cd20 = afl_ret_cd(afl, 20.0f, rt, re);
    const float cdm20 = afl_ret_cd(afl, -20.0f, rt, re);
    const float cm20 = afl_ret_cm(afl, 20.0f);
    const float cmm20 = afl_ret_cm(afl, -20.0f);

    for (int row = 0; row < AFL_ROWS; row++) {
        const float a = ret_alpha(row);
        if (a >= -20.0f && a <= 20.0f) {
            cl[row] = afl_ret_cl(afl, a, rt, re);
            cd[row] = afl_ret_cd(afl, a, rt, re);
            cm[row] = afl_ret_cm(afl, a);
        } else {
            // Beyond the stall: a fixed flat-plate-like model, joined to the curves at +-20
            // degrees and to half the mirrored curves within 20 degrees of reversed flow.
            float lift = 0.0f;
            if (a >= -180.0f && a <= -160.0f)
                lift = cl_rat * afl_ret_cl(afl, a + 180.0f, rt, re);
            else if (a >= -160.0f && a <= -135.0f)
                lift = cl_rat * cl20 + (1.17f - cl_rat * cl20) * sin_deg((a + 160.0f) * 90.0f / 25.0f);
            else if (a >= -135.0f && a <= -45.0f)
                lift = 1.17f * sin_deg(2.0f * a);
            else if (a >= -45.0f && a <= -20.0f)
                lift = clm20 + (1.17f + clm20) * sin_deg((a + 20.0f) * 90.0f / 25.0f);
            else if (a >= 20.0f && a <= 45.0f)
                lift = cl20 + (1.17f - cl20) * sin_deg((a - 20.0f) * 90.0f / 25.0f);
            else if (a >= 45.0f && a <= 135.0f)
                lift = 1.17f * sin_deg(2.0f * a);
            else if (a >= 135.0f && a <= 160.0f)
                lift = cl_rat * clm20 + (1.17f + cl_rat * clm20) * sin_deg((a - 160.0f) * 90.0f / 25.0f);
            else if (a >= 160.0f && a <= 180.0f)
                lift = cl_rat * afl_ret_cl(afl, a - 180.0f, rt, re);
            cl[row] = lift;

            const float m = std::fabs(a) > 90.0f ? cd_rat : 1.0f;
            float f = a;
            if (a > 90.0f) f = 180.0f - a;
            if (a < -90.0f) f = -180.0f - a;
            const float cdmax = 1.28f * sin_deg(std::fabs(f));
            float low = 0.0f;
            if (f < 0.0f) {
                const float x = (f + 20.0f) / 70.0f;
                low = interp(0.0f, m * cdm20, 1.0f, 1.28f, x * x, 0);
            } else if (f > 0.0f) {
                const float x = (f - 20.0f) / 70.0f;
                low = interp(0.0f, m * cd20, 1.0f, 1.28f, x * x, 0);
            }
            if ((a >= -180.0f && a <= -160.0f) || (a >= 160.0f && a <= 180.0f))
                cd[row] = m * afl_ret_cd(afl, f, rt, re);
            else
                cd[row] = interp(20.0f, low, 90.0f, cdmax, std::fabs(f), 1);

            const float c = 0.25f * sin_deg(-a) * cd[row];
            if (a < 0.0f)
                cm[row] = interp(20.0f, cmm20, 45.0f, c, std::fabs(a), 0);
            else
                cm[row] = interp(20.0f, cm20, 45.0f, c, std::fabs(a), 0);
        }
    }
    return afl_repair_tables(afl, rt, re);
}

int afl_repair_tables(airfoil_struct &afl, int rt, int re)
{
    int bad = 0;
    for (float *table : {afl.cl[rt][re], afl.cd[rt][re], afl.cm[rt][re]}) {
        for (int row = 0; row < AFL_ROWS; row++) {
            if (check_nan(table[row])) {
                table[row] = 0.0f;
                bad++;
            }
        }
    }
    return bad;
}

namespace {

void generated_nan_notice()
{
    report_alert(0, "I have generated a NAN value for this aifoil:",
                 "You have entered some parameter that has caused a div by zero!", "", "", ALERT_NOTICE);
}

}  // namespace

void afl_gen_cl_cd_cm(airfoil_struct &afl, int rt, int re)
{
    if (afl_fill_tables(afl, rt, re) > 0) generated_nan_notice();
}

// ---------------------------------------------------------------------------------
// The .afl text

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Walks an .afl text: whitespace-separated tokens, and lines ended by the file's own
// line-end character (the one that follows the byte-order letter).
struct afl_cursor {
    const char *p;
    const char *end;
    char eln;

    bool token(const char *&b, const char *&e)
    {
        while (p < end && is_space(*p)) p++;
        if (p >= end) return false;
        b = p;
        while (p < end && !is_space(*p)) p++;
        e = p;
        return true;
    }

    void skip_line()
    {
        while (p < end) {
            if (*p++ == eln) return;
        }
    }

    // The rest of a header line: up to the line end, CR or LF, which is consumed.
    void skip_header_rest()
    {
        while (p < end) {
            const char c = *p++;
            if (c == eln || c == '\r' || c == '\n') return;
        }
    }
};

enum token_state { TOKEN_OK, TOKEN_MISSING, TOKEN_GARBLED };

// An integer at the start of the next token (the rest of the token is ignored).
token_state read_int(afl_cursor &cur, int &out)
{
    const char *b, *e;
    if (!cur.token(b, e)) return TOKEN_MISSING;
    if (*b == '+' && e - b > 1 && b[1] != '-') b++;
    const auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() ? TOKEN_OK : TOKEN_GARBLED;
}

// A whole token as a float, in the C notation (fixed or exponent).
token_state read_float(afl_cursor &cur, float &out)
{
    const char *b, *e;
    if (!cur.token(b, e)) return TOKEN_MISSING;
    if (*b == '+' && e - b > 1 && b[1] != '-') b++;
    const auto r = std::from_chars(b, e, out, std::chars_format::general);
    return (r.ec == std::errc() && r.ptr == e) ? TOKEN_OK : TOKEN_GARBLED;
}

// One curve set and the per-part parameters as a file holds them.
struct afl_stage {
    float re_num, t_rat, mach_div, clM, clB, almin, almax;
    float Llinrange, Lpow, Lstall, Ldrop1, Lpowstl, Ldrop2, Dmin, DminCL, Dal10, Dpow;
    float Bloc, Bwidth, Bdepth, Bpower, cmal2, cmal3, cm1, cm2, cm3, cm4;
    float cl[AFL_ROWS], cd[AFL_ROWS], cm[AFL_ROWS];
};

bool read_floats(afl_cursor &cur, std::initializer_list<float *> fields)
{
    for (float *f : fields)
        if (read_float(cur, *f) != TOKEN_OK) return false;
    return true;
}

// The parameters of set [rt][re] and the shared ones that are no usable number (a file's "nan"
// or "inf") take the plain airfoil's value, so that no law divides by them or returns them;
// the rest stays as read. The count of those replaced.
int plain_for_unusable(airfoil_struct &afl, int rt, int re)
{
    static const std::unique_ptr<airfoil_struct> plain = [] {
        auto a = std::make_unique<airfoil_struct>();
        afl_default_section(*a, 0, 0, 0.25f);
        afl_default_shape(*a);
        a->Llinrange = 10.0f;
        return a;
    }();
    int bad = 0;
    const auto keep_usable = [&bad](float &v, float plain_value) {
        if (!check_nan(v)) return;
        v = plain_value;
        bad++;
    };
    for (float(airfoil_struct::*set)[2][2] : {&airfoil_struct::re_num, &airfoil_struct::clM, &airfoil_struct::clB,
                                               &airfoil_struct::almin, &airfoil_struct::almax})
        keep_usable((afl.*set)[rt][re], ((*plain).*set)[0][0]);
    for (float(airfoil_struct::*side)[2] : {&airfoil_struct::t_rat, &airfoil_struct::mach_div})
        keep_usable((afl.*side)[rt], ((*plain).*side)[0]);
    for (float airfoil_struct::*shared :
         {&airfoil_struct::Llinrange, &airfoil_struct::Lpow, &airfoil_struct::Lstall, &airfoil_struct::Ldrop1,
          &airfoil_struct::Lpowstl, &airfoil_struct::Ldrop2, &airfoil_struct::Dmin, &airfoil_struct::DminCL,
          &airfoil_struct::Dal10, &airfoil_struct::Dpow, &airfoil_struct::Bloc, &airfoil_struct::Bwidth,
          &airfoil_struct::Bdepth, &airfoil_struct::Bpower, &airfoil_struct::cmal2, &airfoil_struct::cmal3,
          &airfoil_struct::cm1, &airfoil_struct::cm2, &airfoil_struct::cm3, &airfoil_struct::cm4})
        keep_usable(afl.*shared, (*plain).*shared);
    return bad;
}

}  // namespace

afl_parse_result afl_parse(const char *text, std::size_t len, airfoil_struct &afl, int rt, int re)
{
    afl_parse_result res;
    if (!text || len < 2 || (text[0] != 'I' && text[0] != 'A')) return res;
    afl_cursor cur{text + 2, text + len, text[1]};

    int version = 0;
    if (read_int(cur, version) != TOKEN_OK) return res;
    if (version != 700 && version != 650 && version != 641 && version != 613 && version != 363) return res;
    cur.skip_header_rest();
    res.version = version;

    int device = 0;
    const token_state dev = read_int(cur, device);
    if (dev == TOKEN_MISSING) {
        res.status = AFL_DAMAGED;
        return res;
    }
    if (dev == TOKEN_GARBLED || device != 1234) {
        res.status = AFL_NOT_AIRFOIL;
        return res;
    }
    cur.skip_line();

    afl_stage s;
    bool ok = false;
    switch (version) {
    case 700:
        ok = read_floats(cur, {&s.re_num, &s.t_rat, &s.mach_div, &s.clM, &s.clB, &s.almin, &s.almax, &s.Llinrange,
                               &s.Lpow, &s.Lstall, &s.Ldrop1, &s.Lpowstl, &s.Ldrop2, &s.Dmin, &s.DminCL, &s.Dal10,
                               &s.Dpow, &s.DminCL, &s.Dal10, &s.Dpow, &s.Bloc, &s.Bwidth, &s.Bdepth, &s.Bpower,
                               &s.cmal2, &s.cmal3, &s.cm1, &s.cm2, &s.cm3, &s.cm4});
        break;
    case 650:
    case 641: {
        ok = read_floats(cur, {&s.re_num, &s.t_rat, &s.mach_div});
        int dropped = 0;
        if (ok && version == 641) ok = read_int(cur, dropped) == TOKEN_OK;
        ok = ok && read_floats(cur, {&s.clM, &s.clB, &s.Lpow, &s.Lstall, &s.Ldrop1, &s.Lpowstl, &s.Ldrop2, &s.Dmin,
                                     &s.DminCL, &s.Dal10, &s.Dpow, &s.DminCL, &s.Dal10, &s.Dpow, &s.Bloc, &s.Bwidth,
                                     &s.Bdepth, &s.Bpower, &s.cmal2, &s.cmal3, &s.cm1, &s.cm2, &s.cm3, &s.cm4,
                                     &s.almin, &s.almax});
        s.Llinrange = 10.0f;
        break;
    }
    case 613:
    case 363: {
        const char *b, *e;
        ok = cur.token(b, e);  // a word that carries nothing
        ok = ok && read_floats(cur, {&s.t_rat, &s.re_num, &s.almin, &s.almax, &s.clB, &s.clM, &s.Lpow, &s.Lstall,
                                     &s.Ldrop1, &s.Ldrop2, &s.Lpowstl, &s.DminCL, &s.Dmin, &s.Dal10, &s.Dpow,
                                     &s.cmal2, &s.cmal3, &s.cm1, &s.cm2, &s.cm3, &s.cm4, &s.Bwidth, &s.Bdepth,
                                     &s.Bpower, &s.Bloc});
        if (ok && version == 613) {
            cur.skip_line();
            ok = read_float(cur, s.mach_div) == TOKEN_OK;
        } else {
            s.mach_div = 0.75f;
        }
        s.Llinrange = 10.0f;
        break;
    }
    }

    const bool has_tables = version == 700 || version == 650 || version == 641;
    if (ok && has_tables) {
        cur.skip_line();
        cur.skip_line();
        float angle;
        for (int row = 0; ok && row < AFL_ROWS; row++)
            ok = read_floats(cur, {&angle, &s.cl[row], &s.cd[row], &s.cm[row]});
    }
    if (!ok) {
        res.status = AFL_DAMAGED;
        return res;
    }

    afl.re_num[rt][re] = s.re_num;
    afl.t_rat[rt] = s.t_rat;
    afl.mach_div[rt] = s.mach_div;
    afl.clM[rt][re] = s.clM;
    afl.clB[rt][re] = s.clB;
    afl.almin[rt][re] = s.almin;
    afl.almax[rt][re] = s.almax;
    afl.Llinrange = s.Llinrange;
    afl.Lpow = s.Lpow;
    afl.Lstall = s.Lstall;
    afl.Ldrop1 = s.Ldrop1;
    afl.Lpowstl = s.Lpowstl;
    afl.Ldrop2 = s.Ldrop2;
    afl.Dmin = s.Dmin;
    afl.DminCL = s.DminCL;
    afl.Dal10 = s.Dal10;
    afl.Dpow = s.Dpow;
    afl.Bloc = s.Bloc;
    afl.Bwidth = s.Bwidth;
    afl.Bdepth = s.Bdepth;
    afl.Bpower = s.Bpower;
    afl.cmal2 = s.cmal2;
    afl.cmal3 = s.cmal3;
    afl.cm1 = s.cm1;
    afl.cm2 = s.cm2;
    afl.cm3 = s.cm3;
    afl.cm4 = s.cm4;
    res.bad_numbers = plain_for_unusable(afl, rt, re);
    if (has_tables) {
        std::memcpy(afl.cl[rt][re], s.cl, sizeof s.cl);
        std::memcpy(afl.cd[rt][re], s.cd, sizeof s.cd);
        std::memcpy(afl.cm[rt][re], s.cm, sizeof s.cm);
    } else {
        res.generated_bad = afl_fill_tables(afl, rt, re);
    }
    res.status = AFL_READ;
    return res;
}

namespace {

// `v` in fixed notation with `decimals` decimals, right-aligned in `width` characters;
// always the C notation, whatever the user's locale.
void put_fixed(std::string &out, double v, int decimals, int width)
{
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    const int n = r.ec == std::errc() ? int(r.ptr - buf) : 0;
    if (n < width) out.append(std::size_t(width - n), ' ');
    out.append(buf, std::size_t(n));
}

}  // namespace

std::string afl_body_700(const airfoil_struct &afl, int rt, int re)
{
    std::string out;
    out.reserve(40 * AFL_ROWS + 512);
    out += "1234 device type code\n";
    const float params[30] = {afl.re_num[rt][re], afl.t_rat[rt], afl.mach_div[rt], afl.clM[rt][re], afl.clB[rt][re],
                              afl.almin[rt][re], afl.almax[rt][re], afl.Llinrange, afl.Lpow, afl.Lstall, afl.Ldrop1,
                              afl.Lpowstl, afl.Ldrop2, afl.Dmin, afl.DminCL, afl.Dal10, afl.Dpow, afl.DminCL,
                              afl.Dal10, afl.Dpow, afl.Bloc, afl.Bwidth, afl.Bdepth, afl.Bpower, afl.cmal2,
                              afl.cmal3, afl.cm1, afl.cm2, afl.cm3, afl.cm4};
    for (int i = 0; i < 30; i++) {
        if (i) out += ' ';
        put_fixed(out, params[i], 6, 0);
    }
    out += "\nalpha cl cd cm:\n";
    for (int row = 0; row < AFL_ROWS; row++) {
        put_fixed(out, ret_alpha(row), 1, 6);
        out += ' ';
        put_fixed(out, afl.cl[rt][re][row], 5, 8);
        out += ' ';
        put_fixed(out, afl.cd[rt][re][row], 5, 8);
        out += ' ';
        put_fixed(out, afl.cm[rt][re][row], 5, 8);
        out += '\n';
    }
    return out;
}

// ---------------------------------------------------------------------------------
// Files

namespace {

// Parses the file at `path` (':' between folders) into set [rt][re]; AFL_NO_VERSION when
// it cannot be mapped.
afl_parse_result parse_file(airfoil_struct &afl, int rt, int re, const char *path)
{
    if (!path) return {};
    unsigned char *begin = nullptr;
    XMappedFile mf(path, begin);
    if (!mf.ok()) return {};
    return afl_parse(reinterpret_cast<const char *>(begin), std::size_t(mf.size()), afl, rt, re);
}

}  // namespace

int afl_file_status(const char *path)
{
    static airfoil_struct scratch;
    return parse_file(scratch, 0, 0, path).status;
}

namespace {

// The files read during the load. Each path looked up has an entry: the set as read into
// [0][0] (tables filled and repaired), or none for a file that was not there. The paths sit
// end to end in one buffer and the entries in an open-addressed table of their indices; all
// of it, and the sets, is kept from load to load, so a lookup (a miss included) allocates
// nothing once the buffers have grown to the largest load.
struct afl_cached {
    std::size_t path_at;
    std::size_t path_len;
    std::size_t hash;
    int set;  // index into afl_sets, or -1 for a file that could not be read
};
bool afl_caching = false;
afl_missing_record afl_missing_seen;
// The airfoil files told of as unusable since the last aircraft read or load began: an
// aircraft's parts name one file for many tables and the editor's frames load them again, but
// the user hears of each once. Only while an aircraft's airfoils load (a file opened by itself
// is told each time).
std::vector<std::string> afl_told;
bool afl_loading_aircraft = false;
std::string afl_cache_paths;
std::vector<afl_cached> afl_cache;
std::vector<int> afl_cache_slots;  // power-of-two size; entry index + 1, 0 for free
std::vector<std::unique_ptr<airfoil_struct>> afl_sets;  // every set ever made; a read fills every field of [0][0] it uses
int afl_sets_used = 0;

void afl_cache_clear()
{
    afl_cache_paths.clear();
    afl_cache.clear();
    std::fill(afl_cache_slots.begin(), afl_cache_slots.end(), 0);
    afl_sets_used = 0;
}

// A hash has no branch worth guiding a fuzzer by, and a coverage build's callback on every
// character of the paths of every load cost more than the lookups: it stays uninstrumented,
// and out of line, where it would be instrumented all the same.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("coverage")))
#endif
std::size_t afl_path_hash(const char *path, std::size_t len)
{
    std::size_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < len; ++i) h = (h ^ static_cast<unsigned char>(path[i])) * 1099511628211ull;
    return h;
}

// The slot holding `path`, or the free slot where it belongs.
int &afl_cache_slot(const char *path, std::size_t len, std::size_t hash)
{
    const std::size_t mask = afl_cache_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        int &slot = afl_cache_slots[i];
        if (slot == 0) return slot;
        const afl_cached &e = afl_cache[std::size_t(slot - 1)];
        if (e.hash == hash && e.path_len == len && std::memcmp(afl_cache_paths.data() + e.path_at, path, len) == 0)
            return slot;
    }
}

// Room for one more entry with the table at most half full.
void afl_cache_reserve()
{
    if ((afl_cache.size() + 1) * 2 <= afl_cache_slots.size()) return;
    afl_cache_slots.assign(std::max<std::size_t>(64, afl_cache_slots.size() * 2), 0);
    for (std::size_t i = 0; i < afl_cache.size(); ++i) {
        const afl_cached &e = afl_cache[i];
        afl_cache_slot(afl_cache_paths.data() + e.path_at, e.path_len, e.hash) = int(i) + 1;
    }
}

airfoil_struct &afl_next_set()
{
    if (afl_sets_used == int(afl_sets.size())) afl_sets.emplace_back(new airfoil_struct);  // left uninitialised
    return *afl_sets[std::size_t(afl_sets_used)];
}

// The shared parameters and set [0][0] of `from` into set [rt][re] of `to`, as a read does.
void apply_cached(const airfoil_struct &from, airfoil_struct &to, int rt, int re)
{
    const float keep_t = from.t_rat[0], keep_m = from.mach_div[0];
    const float re_num = from.re_num[0][0], clM = from.clM[0][0], clB = from.clB[0][0];
    const float almin = from.almin[0][0], almax = from.almax[0][0];
    to.re_num[rt][re] = re_num;
    to.t_rat[rt] = keep_t;
    to.mach_div[rt] = keep_m;
    to.clM[rt][re] = clM;
    to.clB[rt][re] = clB;
    to.almin[rt][re] = almin;
    to.almax[rt][re] = almax;
    to.Llinrange = from.Llinrange, to.Lpow = from.Lpow, to.Lstall = from.Lstall, to.Ldrop1 = from.Ldrop1;
    to.Lpowstl = from.Lpowstl, to.Ldrop2 = from.Ldrop2, to.Dmin = from.Dmin, to.DminCL = from.DminCL;
    to.Dal10 = from.Dal10, to.Dpow = from.Dpow, to.Bloc = from.Bloc, to.Bwidth = from.Bwidth;
    to.Bdepth = from.Bdepth, to.Bpower = from.Bpower, to.cmal2 = from.cmal2, to.cmal3 = from.cmal3;
    to.cm1 = from.cm1, to.cm2 = from.cm2, to.cm3 = from.cm3, to.cm4 = from.cm4;
    std::memcpy(to.cl[rt][re], from.cl[0][0], sizeof from.cl[0][0]);
    std::memcpy(to.cd[rt][re], from.cd[0][0], sizeof from.cd[0][0]);
    std::memcpy(to.cm[rt][re], from.cm[0][0], sizeof from.cm[0][0]);
}

int read_uncached(airfoil_struct &afl, int rt, int re, const char *path);

}  // namespace

void afl_cache_begin()
{
    afl_cache_clear();
    afl_told.clear();
    afl_caching = true;
}

void afl_cache_end()
{
    afl_caching = false;
    afl_cache_clear();
}

int afl_read_file(airfoil_struct &afl, int rt, int re, const char *path)
{
    if (!afl_caching || !path || rt < 0 || rt > 1 || re < 0 || re > 1) return read_uncached(afl, rt, re, path);
    const std::size_t len = std::strlen(path), hash = afl_path_hash(path, len);
    afl_cache_reserve();
    int &slot = afl_cache_slot(path, len, hash);
    if (slot == 0) {
        // A file that could not be read is told about once and not tried again in this load.
        airfoil_struct &set = afl_next_set();
        const int got = read_uncached(set, 0, 0, path) ? afl_sets_used++ : -1;
        afl_cache.push_back({afl_cache_paths.size(), len, hash, got});
        afl_cache_paths.append(path, len);
        slot = int(afl_cache.size());
    }
    const int got = afl_cache[std::size_t(slot - 1)].set;
    if (got < 0) return 0;
    apply_cached(*afl_sets[std::size_t(got)], afl, rt, re);
    return 1;
}

namespace {

// The notice about the file, unless this aircraft's load has told of it already.
void tell_of_file(const char *path, const char *l1, const char *l3, const char *l4)
{
    if (afl_loading_aircraft) {
        if (std::find(afl_told.begin(), afl_told.end(), path) != afl_told.end()) return;
        afl_told.push_back(path);
    }
    report_alert(0, l1, IO_shown_path(path).c_str(), l3, l4, ALERT_NOTICE);
}

int read_uncached(airfoil_struct &afl, int rt, int re, const char *path)
{
    const afl_parse_result r = parse_file(afl, rt, re, path);
    switch (r.status) {
    case AFL_READ:
        break;
    case AFL_NOT_AIRFOIL:
        // One bad file must not end a program that can go on with the airfoil it holds.
        tell_of_file(path, "This does not appear to be a valid Airfoil for Wingsmith!", "I have left the airfoil as it was.",
                     "Replace the file with a good one!");
        return 0;
    case AFL_DAMAGED:
        // Loading the numbers that are there would fly the rest of the table as zeros.
        tell_of_file(path, "This airfoil file is cut short or damaged:", "I have left the airfoil as it was.",
                     "Replace the file with a good one!");
        return 0;
    default:
        // During an aircraft load a file that is there but of no version we read (empty,
        // garbage, an unknown version) is damaged, not missing.
        if (afl_caching && IO_can_read(path))
            tell_of_file(path, "This airfoil file is cut short or damaged:", "I have left the airfoil as it was.",
                         "Replace the file with a good one!");
        return 0;
    }
    if (r.generated_bad > 0) generated_nan_notice();
    // One notice for the file, and no unusable number left for the flight model.
    if (afl_repair_tables(afl, rt, re) + r.bad_numbers > 0)
        tell_of_file(path, "I have found a NAN value for this aifoil:", "It is corrupt!", "Throw it away!");
    return 1;
}

}  // namespace

int afl_write_file(const airfoil_struct &afl, int rt, int re, const char *path)
{
    if (!path) return 0;
    std::string real(path);
    if (!ouf_open(real.data(), 2, 700)) return 0;
    const std::string body = afl_body_700(afl, rt, re);
    ouf.write(body.data(), std::streamsize(body.size()));
    ouf.close();  // puts the file in place, or tells the user and keeps the old one
    return ouf.fail() ? 0 : 1;
}

namespace {

// `folder` + `middle` + `name` into `out`, cut to its size.
void afl_join(char (&out)[1100], const char *folder, const char *middle, const char *name)
{
    std::size_t n = 0;
    for (const char *piece : {folder, middle, name}) {
        if (!piece) continue;
        const std::size_t len = std::min(std::strlen(piece), sizeof out - 1 - n);
        std::memcpy(out + n, piece, len);
        n += len;
    }
    out[n] = 0;
}

}  // namespace

int afl_load_from_folders(airfoil_struct &afl, int rt, int re, const char *name, const char *acf_folder,
                          const char *common_folder, std::string *tried1, std::string *tried2)
{
    // Built on the stack: an aircraft load looks up four names for each of its wing parts.
    char own[1100], common[1100];
    afl_join(own, acf_folder, "airfoils:", name);
    afl_join(common, common_folder, "", name);
    if (tried1) *tried1 = own;
    if (tried2) *tried2 = common;
    if (afl_read_file(afl, rt, re, own)) return 1;
    if (afl_read_file(afl, rt, re, common)) return 2;
    return 0;
}

// ---------------------------------------------------------------------------------
// The airfoils of the plane slots

namespace {

airfoil_struct *plane_afl(int p, int part, int rt, int re)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= 44 || rt < 0 || rt > 1 || re < 0 || re > 1) return nullptr;
    return &pln[p].afl[part];
}

}  // namespace

float ret_cl(float alpha, int p, int part, int rt, int re)
{
    const airfoil_struct *a = plane_afl(p, part, rt, re);
    return a ? afl_ret_cl(*a, alpha, rt, re) : 0.0f;
}

float ret_cd(float alpha, int p, int part, int rt, int re)
{
    const airfoil_struct *a = plane_afl(p, part, rt, re);
    return a ? afl_ret_cd(*a, alpha, rt, re) : 0.0f;
}

float ret_cm(float alpha, int p, int part)
{
    const airfoil_struct *a = plane_afl(p, part, 0, 0);
    return a ? afl_ret_cm(*a, alpha) : 0.0f;
}

void gen_cl_cd_cm(int p, int part, int rt, int re)
{
    if (airfoil_struct *a = plane_afl(p, part, rt, re)) afl_gen_cl_cd_cm(*a, rt, re);
}

int IO_afl(int io, int p, int part, int rt, int re, const char *path)
{
    airfoil_struct *a = plane_afl(p, part, rt, re);
    if (!a) return 0;
    if (io == 0) return afl_read_file(*a, rt, re, path);
    if (io == 1) return afl_write_file(*a, rt, re, path);
    return 0;
}

void load_foil_for_part(const char *name, int p, int part, int rt, int re)
{
    char folder[500];
    acf_folder(p, folder);
    load_foil_in_folder(name, p, part, rt, re, folder);
}

int load_foil_in_folder(const char *name, int p, int part, int rt, int re, const char *folder)
{
    airfoil_struct *a = plane_afl(p, part, rt, re);
    if (!a) return 0;
    struct loading {
        loading() { afl_loading_aircraft = true; }
        ~loading() { afl_loading_aircraft = false; }
    } scope;
    if (afl_load_from_folders(*a, rt, re, name, folder, afl_path)) return 1;
    char own[1100], common[1100];
    afl_join(own, folder, "airfoils:", name);
    afl_join(common, afl_path, "", name);
    if (IO_can_read(own) || IO_can_read(common)) {
        // The file is there but damaged (told when read): the part flies the plain section
        // rather than no wing at all.
        afl_default_section(*a, rt, re, 0.25f);
        afl_default_shape(*a);
        if (!(a->Llinrange > 0.0f)) a->Llinrange = 10.0f;
        afl_gen_cl_cd_cm(*a, rt, re);
        return 1;
    }
    // The simulator cannot fly a wing without its tables: the aircraft's loader is told which
    // airfoil was missing and refuses the aircraft.
    if (!afl_missing_seen.any) {
        afl_missing_seen.any = true;
        C_to_C(name ? name : "", afl_missing_seen.name);
        afl_missing_seen.part = part;
        C_to_C(own, afl_missing_seen.own);
        C_to_C(common, afl_missing_seen.common);
    }
    return 0;
}

const afl_missing_record &afl_missing() { return afl_missing_seen; }

void afl_missing_clear()
{
    afl_missing_seen = afl_missing_record{};
    afl_told.clear();
}
