/*
 * Supplies the shared number, text and geometry helpers, most of them small functions that write
 * into buffers or arrays the caller owns. Bounded text copies and joins measure their input with
 * cut_len and finish in put_text, so the result is terminated and cut to the caller's buffer.
 * Random numbers come from two separate states that one seed call resets together. The unit
 * factors in con must be set by VEZEZU_set_constants before other code reads them; it ends by
 * filling the sine and cosine tables from them.
 */
#include "HL_MATH_FUN.H"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "HL_REPORT.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"


// ---------------------------------------------------------------------------
// Random numbers.

// A linear congruential generator; the high 15 bits of its state are the result.
static unsigned rand_state = 1;
// A second state, so numbers drawn through kv_rand_draw do not shift the sequence that kv_rand
// callers get.
static unsigned draw_rand_state = 1;

int kv_rand_r(unsigned &state)
{
    // Unsigned arithmetic wraps, which the generator relies on. From state 1 the new state is
    // 2745024, and shifted right by 16 that returns 41.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

int kv_rand() { return kv_rand_r(rand_state); }

int kv_rand_draw() { return kv_rand_r(draw_rand_state); }

// Both streams restart from the same seed, so they give equal sequences, each advancing only with
// its own draws.
void kv_srand(unsigned seed) { rand_state = draw_rand_state = seed; }

float kv_rand_scaled(int r, float span) { return static_cast<float>(r) * span / KV_RAND_MAX; }

float kv_rand_unit(float span) { return kv_rand_scaled(kv_rand(), span); }

float kv_rand_draw_unit(float span) { return kv_rand_scaled(kv_rand_draw(), span); }

// A lo above hi also works: the span is then negative and the result moves down from lo.
float flt_rand(float lo, float hi) { return lo + kv_rand_unit(hi - lo); }

// ---------------------------------------------------------------------------
// Tables and vectors.

float randrat[10000];
// 361 entries, so 360 degrees is a valid index without wrapping it to 0.
float lookup_sin[361], lookup_cos[361];

// Needs con.degtorad in place; with a factor of 0 every sine would be 0 and every cosine 1.
void fill_trig_tables()
{
    for (int d = 0; d <= 360; ++d) {
        lookup_sin[d] = (float)std::sin(d * con.degtorad);
        lookup_cos[d] = (float)std::cos(d * con.degtorad);
    }
}

// Normalised cross product a x b: (1,0,0) and (0,1,0) give (0,0,1), and swapping the inputs flips
// the sign. The products are finished before n is written, so n may be the same array as a or b.
void find_normal_vects(const float a[3], const float b[3], float n[3])
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    const float l = std::sqrt(x * x + y * y + z * z);
    // Parallel or zero vectors have length 0, and overflow or NaN makes it non-finite; both would
    // spoil the division, so the unit y vector is returned instead.
    if (l > 0.0f && std::isfinite(l)) {
        n[0] = x / l;
        n[1] = y / l;
        n[2] = z / l;
    } else {
        n[0] = 0.0f;
        n[1] = 1.0f;
        n[2] = 0.0f;
    }
}

int check_nan(float value)
{
    // NaN fails both range comparisons below, so without its own test it would pass as a good
    // value.
    if (std::isnan(value)) return 1;
    return value <= -1e10f || value >= 1e10f ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Decimal text.

bool char_is_int(char c) { return c >= '0' && c <= '9'; }

// Signs are accepted at any position, not just in front; null and empty text are refused.
bool str_is_int(const char *s)
{
    if (!s || !*s) return false;
    for (; *s; ++s)
        if (!char_is_int(*s) && *s != '+' && *s != '-') return false;
    return true;
}

int chr_to_int(char c)
{
    if (char_is_int(c)) return c - '0';
    if (c == '+') return 1;
    if (c == '-') return -1;
    return 0;
}

char int_to_char(int d) { return (d >= 1 && d <= 9) ? static_cast<char>('0' + d) : '0'; }

int str_to_int(const char *s)
{
    if (!str_is_int(s)) return -1;
    const std::size_t n = std::strlen(s);
    // Nine digits reach 999999999, which fits an int; a tenth could overflow.
    if (n > 9) return -1;
    // A sign counts as a digit of value -1 or +1 in its place.
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + chr_to_int(s[i]);
    return v;
}

// Width counts digits only and pads with zeros after the sign: -42 with width 4 gives "-0042".
void int_to_str(int v, char *out, std::size_t out_size, int width)
{
    if (!out || out_size == 0) return;
    char tmp[16];
    std::size_t k = 0;
    if (v < 0) tmp[k++] = '-';
    // Negating in 64-bit unsigned form gives the lowest int a magnitude too, where negating the
    // int itself would overflow.
    unsigned long long a = v < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(v))
                                 : static_cast<unsigned long long>(v);
    char digits[12];
    int nd = 0;
    // The body runs at least once, so 0 yields one digit. Digits come out lowest first and are
    // reversed when copied to tmp.
    do {
        digits[nd++] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a);
    // Sign, ten digits and terminator take 12 bytes, so this cap keeps the padding inside tmp.
    if (width > 10) width = 10;
    for (int i = nd; i < width; ++i) tmp[k++] = '0';
    while (nd) tmp[k++] = digits[--nd];
    tmp[k] = 0;
    C_to_C(tmp, out, out_size);
}

char code_to_char(int code)
{
    if (code == 0) return ' ';
    if (code >= 1 && code <= 10) return static_cast<char>('0' + code - 1);
    if (code >= 11 && code <= 36) return static_cast<char>('A' + code - 11);
    if (code == 37) return '-';
    return '0';
}

// Inverse of code_to_char for its 38 characters: 'C' gives 13, and 13 gives 'C' again. Anything
// else, lower case included, gets 1, the code of '0'.
int char_to_code(char c)
{
    if (c == ' ') return 0;
    if (c >= '0' && c <= '9') return c - '0' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
    if (c == '-') return 37;
    return 1;
}

// ---------------------------------------------------------------------------
// Strings.

// Length of s, looking at no more than max bytes.
static std::size_t bounded_len(const char *s, std::size_t max)
{
    std::size_t n = 0;
    while (n < max && s[n]) ++n;
    // A result equal to max means no terminator was found; callers use that to detect an
    // unterminated array.
    return n;
}

// Characters of s that count: at most 499.
static std::size_t cut_len(const char *s) { return bounded_len(s, STR_MAX); }

void checklen(char *s)
{
    if (s && bounded_len(s, STR_LEN) > STR_MAX) s[STR_MAX] = 0;
}

// Copies n characters and the terminator, never past dst_size nor past 499 characters.
static void put_text(char *dst, std::size_t dst_size, const char *src, std::size_t n)
{
    // dst_size must not be 0, or the subtraction would wrap to a huge room; callers check this
    // first.
    std::size_t room = dst_size - 1;
    if (room > STR_MAX) room = STR_MAX;
    if (n > room) n = room;
    // memmove, because strip_path_to_name may be given the same buffer for path and result.
    std::memmove(dst, src, n);
    dst[n] = 0;
}

void C_to_C(const char *src, char *dst, std::size_t dst_size)
{
    if (!src || !dst || dst_size == 0) return;
    put_text(dst, dst_size, src, cut_len(src));
}

void C_plus_C(const char *a, const char *b, char *out, std::size_t out_size)
{
    if (!out || out_size == 0) return;
    // Joining in tmp first lets out be the same buffer as a or b, which app_C depends on.
    char tmp[2 * STR_LEN];
    const std::size_t na = a ? cut_len(a) : 0;
    const std::size_t nb = b ? cut_len(b) : 0;
    if (na) std::memcpy(tmp, a, na);
    if (nb) std::memcpy(tmp + na, b, nb);
    put_text(out, out_size, tmp, na + nb);
}

void app_C(char *s, std::size_t s_size, const char *tail)
{
    if (!s || s_size == 0) return;
    // An s without a terminator inside its array counts as empty, so the tail replaces it.
    C_plus_C(bounded_len(s, s_size) < s_size ? s : "", tail, s, s_size);
}

// Going through unsigned char makes bytes above 127 sort after ASCII whether or not plain char is
// signed.
static int lower_byte(char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); }

// Null compares equal to empty text. Past its end a string supplies 0, so a prefix sorts before
// the longer string.
int lo_case_strcmp(const char *a, const char *b)
{
    if (!a) a = "";
    if (!b) b = "";
    const std::size_t na = cut_len(a), nb = cut_len(b);
    for (std::size_t i = 0;; ++i) {
        const int ca = i < na ? lower_byte(a[i]) : 0;
        const int cb = i < nb ? lower_byte(b[i]) : 0;
        if (ca != cb) return ca - cb;
        if (!ca) return 0;
    }
}

void xchr_to_lower(char *c)
{
    if (c && *c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
}

void xchr_to_upper(char *c)
{
    if (c && *c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
}

// Turns groups of up to three digits into two bytes each, base 127 with 1 added: "300" is 2 * 127
// + 46 and becomes bytes 3 and 47. Lines starting with '-' or '=' stay text.
void char_string_to_int_string(char *line, std::size_t line_size)
{
    if (!line || line_size == 0) return;
    const std::size_t n = bounded_len(line, line_size);
    if (n == line_size) {  // no terminator inside the array: cut it at its end
        line[line_size - 1] = 0;
    }
    if (line[0] == '-' || line[0] == '=') return;
    if (n > 500) {
        report_alert(0, "Too many characters in a line!", "", "", "", ALERT_FATAL);
        return;
    }
    // Room for the glyph bytes and the terminator in the caller's array.
    const std::size_t max_out = line_size - 1 < 500 ? line_size - 1 : 500;
    unsigned char out[STR_LEN + 2];
    std::size_t k = 0;
    int value = 0, digits = 0;
    auto flush = [&]() -> bool {
        // Nothing pending counts as success, so repeated spaces add no glyph.
        if (!digits) return true;
        if (k + 2 > max_out) {
            report_alert(0, "Too many numbers in a line!", "", "", "", ALERT_FATAL);
            return false;
        }
        if (value < 0) value = 0;  // glyph bytes stay 1..127, never 0
        out[k++] = static_cast<unsigned char>(value / 127 + 1);
        out[k++] = static_cast<unsigned char>(value % 127 + 1);
        value = 0;
        digits = 0;
        return true;
    };
    for (std::size_t i = 0; line[i]; ++i) {
        if (line[i] == ' ') {
            if (!flush()) return;
            continue;
        }
        // A fourth character closes the group without a space: "1234" becomes 123 and 4.
        if (digits == 3 && !flush()) return;
        value = value * 10 + chr_to_int(line[i]);
        ++digits;
    }
    if (!flush()) return;
    // The line is overwritten only after every group has fitted, so an early return leaves its
    // text unconverted.
    std::memcpy(line, out, k);
    line[k] = 0;
}

void strip_path_to_name(char *out, std::size_t out_size, const char *path)
{
    if (!out || out_size == 0 || !path) return;
    const std::size_t n = cut_len(path);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (path[i] == '\\' || path[i] == ':') start = i + 1;
    put_text(out, out_size, path + start, n - start);
}

// Keeps about five digits in view: 123.45 gets 2 decimals, 12345 gets none. NaN fails every test
// and gets 4.
int sig_decimals(float x)
{
    const float a = x < 0 ? -x : x;
    if (a > 9999.9f) return 0;
    if (a > 999.9f) return 1;
    if (a > 99.9f) return 2;
    if (a > 9.9f) return 3;
    return 4;
}

// Writes a length byte followed by the characters, with no terminator: "abc" becomes 3, 'a', 'b',
// 'c'.
void C_to_P(const char *src, unsigned char *dst, std::size_t dst_size)
{
    if (!src || !dst || dst_size == 0) return;
    std::size_t n = cut_len(src);
    if (n > 255) n = 255;  // the length must fit its byte
    if (n > dst_size - 1) n = dst_size - 1;
    dst[0] = static_cast<unsigned char>(n);
    std::memcpy(dst + 1, src, n);
}

// ---------------------------------------------------------------------------
// The local metre frame.

void (*local_frame_origin_hook)(double *lat0, double *lon0) = nullptr;

void local_frame_origin(double *lat0, double *lon0)
{
    // An installed hook decides the origin alone; the scenery region is then not consulted.
    if (local_frame_origin_hook) {
        local_frame_origin_hook(lat0, lon0);
        return;
    }
    // The centre of the loaded scenery region: 2 x 3 degrees on Earth, 5 x 6 on Mars.
    const bool mars = prg.planet == 1;
    *lat0 = env.lat_sou + (mars ? 2.5 : 1.0);
    *lon0 = env.lon_wes + (mars ? 3.0 : 1.5);
}

double local_frame_radius()
{
    // Earth's radius until the planet's constants have been set.
    return con.planet_rad > 0.0f ? static_cast<double>(con.planet_rad) : 6378145.0;
}

// ---- Start-up tables (each program fills them once, window or none) -------------------

void init_rand_rat()
{
    // Takes 10000 numbers from the kv_rand stream, so running it before or after kv_srand changes
    // both this table and what later callers draw.
    for (float &r : randrat) r = flt_rand(0.0f, 0.9999f);
}

// Order matters: many factors are built from ones set above them, such as degtorad from radtodeg,
// and lbstontn from lbstokgs and g.
void VEZEZU_set_constants()
{
    con.pi = 3.1415927f;
    con.pim2 = 6.2831855f;
    con.pid2 = 1.5707964f;
    con.R = 287.0f;
    con.c = 299792448.0f;
    // Gravitational parameter over radius squared, about 9.798; the division is done in double
    // before narrowing.
    con.g = (float)(398601200000000.0 / (6378145.0 * 6378145.0));
    con.lbstokgs = 0.45359251f;
    con.kgstolbs = 1.0f / con.lbstokgs;
    con.fttomtrs = 0.3048f;
    con.mtrstoft = 1.0f / con.fttomtrs;
    con.hptowatt = 745.7f;
    con.watttohp = 1.0f / con.hptowatt;
    con.dgrtodgk = 0.5555556f;
    con.dgktodgr = 1.0f / con.dgrtodgk;
    con.radtodeg = 180.0f / con.pi;
    con.degtorad = 1.0f / con.radtodeg;
    con.ktstofps = 1.6878098f;
    con.fpstokts = 1.0f / con.ktstofps;
    con.ktstomsc = con.ktstofps * con.fttomtrs;
    con.msctokts = 1.0f / con.ktstomsc;
    // One turn a minute is 360 / 60 = 6 degrees a second, about 0.10472 radians.
    con.rpmtorsc = con.degtorad * 6.0f;
    con.rsctorpm = 1.0f / con.rpmtorsc;
    con.fpmtomsc = con.fttomtrs / 60.0f;
    con.msctofpm = 1.0f / con.fpmtomsc;
    con.nmtomtrs = con.fttomtrs * 6076.1155f;
    con.mtrstonm = 1.0f / con.nmtomtrs;
    con.sftosmtr = con.fttomtrs * con.fttomtrs;
    con.smtrtosf = 1.0f / con.sftosmtr;
    con.lbstontn = con.lbstokgs * con.g;
    con.ntntolbs = 1.0f / con.lbstontn;
    con.ftlbtonm = con.lbstontn * con.fttomtrs;
    con.nmtoftlb = 1.0f / con.ftlbtonm;
    // Four divisions by the foot: three for the cubic foot and one from the slug, a pound-force
    // per foot per second squared. The factor is about 515.
    con.endtomed = con.g * con.lbstokgs / (con.fttomtrs * con.fttomtrs * con.fttomtrs * con.fttomtrs);
    con.medtoend = 1.0f / con.endtomed;
    con.enptomep = con.lbstontn / con.sftosmtr;
    con.meptoenp = 1.0f / con.enptomep;
    con.enItomtI = con.sftosmtr * con.lbstokgs;
    con.mtltoenl = 1.0f / con.enItomtI;
    con.nm_to_sm = 1.1507795f;
    con.sm_to_nm = 1.0f / con.nm_to_sm;
    con.pasto_hg = 0.00029528743f;
    con.hg_topas = 1.0f / con.pasto_hg;
    con.milto_hg = 0.029528745f;
    con.hg_tomil = 1.0f / con.milto_hg;
    fill_trig_tables();
}

void runway_corners(double R, double lat0, double lon0, float lat, float lon, float elev_m, float psi_true,
                    float len_m, float width_m, float blast, float clat[4], float clon[4], float cel[4])
{
    float x0, y0, z0;
    xyz_with_latlonel_at(R, lat0, lon0, &x0, &y0, &z0, lat, lon, elev_m);
    // Meridians converge, so true heading is turned to the frame's north at lon0: at latitude 30,
    // one degree east of it, the correction is -0.5 degrees.
    const float psi = psi_true + std::sin(lat * 0.017453292519943f) * static_cast<float>(lon0 - lon);
    // blast packs two lengths in feet: the whole part extends the front end, the fraction times
    // 10000 the back. 200.03 gives 200 ft and about 300 ft, so a 1000 m runway reaches 560.96 m
    // forward and about 591.4 m back.
    const double whole = std::trunc(double(blast));
    const float w = width_m * 0.5f;
    const float f = static_cast<float>(whole * 0.3048f) + len_m * 0.5f;
    const float b = static_cast<float>((double(blast) - whole) * 10000.0 * 0.3048f) + len_m * 0.5f;
    // Corners come in pairs, front then back, left side first in each; walking round the outline
    // takes the order 0, 1, 3, 2.
    const float cx[4] = {-w, w, -w, w}, cz[4] = {f, f, -b, -b};
    for (int k = 0; k < 4; ++k) {
        const float x = x0 + rx3d(cx[k], cz[k], psi), z = z0 + rz3d(cx[k], cz[k], psi);
        // Every corner uses the centre's y0, so the rectangle is flat in the local frame and cel
        // holds whatever elevation the conversion back gives.
        latlonel_with_xyz_at(R, lat0, lon0, &clat[k], &clon[k], &cel[k], x, y0, z);
    }
}
