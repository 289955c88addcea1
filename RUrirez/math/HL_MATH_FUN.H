// Text and number helpers: the 499-character string operations, our own decimal
// conversions, the character-wheel code, case conversion, Korean glyph lines, the one
// 15-bit random generator, the whole-degree sine and cosine tables and vector helpers.
// The program clock and frame profiler are in HL_CLOCK.H (they read the platform).
#pragma once

#include <cstddef>

// ---------------------------------------------------------------------------
// Tables. Written once on the main thread at start-up (init_rand_rat, VEZEZU_set_constants
// through fill_trig_tables), read-only afterwards from any thread.
extern float randrat[10000];   // repeatable random table, values 0 .. 0.9999 (init_rand_rat)
extern float lookup_sin[361];  // sine of every whole degree 0 .. 360
extern float lookup_cos[361];  // cosine of every whole degree 0 .. 360
// Fills lookup_sin and lookup_cos from con.degtorad.
void fill_trig_tables();

// n = a x b with length 1; (0, 1, 0) when a and b are parallel.
void find_normal_vects(const float a[3], const float b[3], float n[3]);

// 1 for NaN and for values at or beyond +-1e10 (a model that ran away).
int check_nan(float value);

// ---------------------------------------------------------------------------
// Random numbers: the generator behind every "rand" of the system, 0 .. 32767.
const int KV_RAND_MAX = 32767;
int kv_rand();
// The same generator on the drawing's own state, for what a frame draws (flicker, smoke, rain):
// drawing a frame or not never changes the numbers the simulation gets. kv_srand starts both.
int kv_rand_draw();
void kv_srand(unsigned seed);
// The same generator on a state the caller keeps: a repeatable stream of its own.
int kv_rand_r(unsigned &state);
// r x span / 32767 as a float, multiplied before the division (the order every draw is
// taken in, so a value stays bit for bit what it was): a draw r scaled to 0 .. span.
float kv_rand_scaled(int r, float span = 1.0f);
// kv_rand() scaled to 0 .. span: the simulation's draws.
float kv_rand_unit(float span = 1.0f);
// kv_rand_draw() scaled to 0 .. span: what a frame draws, never the simulation's stream.
float kv_rand_draw_unit(float span = 1.0f);
// lo + r (hi - lo) / 32767, r from kv_rand().
float flt_rand(float lo, float hi);

// ---------------------------------------------------------------------------
// Decimal text.
const int STR_LEN = 500;  // every text of the system lives in a 500-byte array
const int STR_MAX = 499;  // and holds at most 499 characters

bool char_is_int(char c);
bool str_is_int(const char *s);
int chr_to_int(char c);
char int_to_char(int d);
int str_to_int(const char *s);
void int_to_str(int v, char *out, std::size_t out_size, int width);
template <std::size_t N> void int_to_str(int v, char (&out)[N], int width) { int_to_str(v, out, N, width); }

// Character-wheel code: 0 blank, 1..10 '0'..'9', 11..36 'A'..'Z', 37 '-'.
char code_to_char(int code);
int char_to_code(char c);

// ---------------------------------------------------------------------------
// Strings. Results are cut to 499 characters and to the real size of the destination.
void checklen(char *s);
// Copies src into dst (source first). A null src leaves dst unchanged.
void C_to_C(const char *src, char *dst, std::size_t dst_size);
template <std::size_t N> void C_to_C(const char *src, char (&dst)[N]) { C_to_C(src, dst, N); }
// out = a followed by b; out may be a or b.
void C_plus_C(const char *a, const char *b, char *out, std::size_t out_size);
template <std::size_t N> void C_plus_C(const char *a, const char *b, char (&out)[N]) { C_plus_C(a, b, out, N); }
// Appends tail to s.
void app_C(char *s, std::size_t s_size, const char *tail);
template <std::size_t N> void app_C(char (&s)[N], const char *tail) { app_C(s, N, tail); }
int lo_case_strcmp(const char *a, const char *b);
void xchr_to_lower(char *c);
void xchr_to_upper(char *c);

// A Korean language-file line of glyph numbers becomes its glyph byte pairs, in place.
void char_string_to_int_string(char *line, std::size_t line_size);
template <std::size_t N> void char_string_to_int_string(char (&line)[N]) { char_string_to_int_string(line, N); }

// The UTF-8 character at s: its bytes (1-4) with the character in *cp, or 0 when s starts
// none (a stray or cut-short sequence, an overlong form, a surrogate, beyond U+10FFFF).
constexpr int utf8_char(const unsigned char *s, unsigned *cp)
{
    const unsigned char b = s[0];
    int more = 0;
    unsigned c = b, least = 0;
    if (b < 0x80) return *cp = b, 1;
    if (b >= 0xC2 && b <= 0xDF) more = 1, c = b & 0x1Fu, least = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) more = 2, c = b & 0x0Fu, least = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) more = 3, c = b & 0x07u, least = 0x10000;
    else return 0;
    for (int k = 1; k <= more; k++) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s[k] & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return *cp = c, more + 1;
}

// The small plain letter a Latin letter is filed under in name order (é, É and e under 'e', ß
// under 's', Ł under 'l'); any other character is filed under itself.
constexpr unsigned letter_filed_under(unsigned cp)
{
    if (cp >= 'A' && cp <= 'Z') return cp - 'A' + 'a';
    // U+00C0..U+00FF, capitals and small letters alike; '*' and '/' are the signs x and ÷.
    constexpr char latin1[] = "aaaaaaaceeeeiiiidnooooo*ouuuuytsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (cp >= 0xC0 && cp <= 0xFF) {
        const char c = latin1[cp - 0xC0];
        return c == '*' ? 0xD7u : c == '/' ? 0xF7u : static_cast<unsigned>(c);
    }
    // U+0100..U+017F: runs of the same plain letter, each ending at the code given.
    constexpr struct {
        unsigned last;
        char letter;
    } extended[] = {{0x105, 'a'}, {0x10D, 'c'}, {0x111, 'd'}, {0x11B, 'e'}, {0x123, 'g'}, {0x127, 'h'},
                    {0x133, 'i'}, {0x135, 'j'}, {0x138, 'k'}, {0x142, 'l'}, {0x14B, 'n'}, {0x153, 'o'},
                    {0x159, 'r'}, {0x161, 's'}, {0x167, 't'}, {0x173, 'u'}, {0x175, 'w'}, {0x178, 'y'},
                    {0x17E, 'z'}, {0x17F, 's'}};
    if (cp >= 0x100 && cp <= 0x17F)
        for (const auto &run : extended)
            if (cp <= run.last) return static_cast<unsigned>(run.letter);
    switch (cp) {
    case 0x218: case 0x219: return 's';  // S and s with a comma below
    case 0x21A: case 0x21B: return 't';
    case 0x1EBF: return 'e';
    case 0x1ED1: return 'o';
    default: return cp;
    }
}

// The order every list sorted by name keeps (the airports, the navaids, the file browser's
// folders): letter by letter as letter_filed_under files them, so an accented first letter
// stands with its plain letter and not after Z; names alike so are in byte order. Negative,
// 0 or positive as a comes before, with or after b. A byte that starts no UTF-8 character is
// a character of its own.
inline int name_order(const char *a, const char *b)
{
    if (!a) a = "";
    if (!b) b = "";
    const auto *p = reinterpret_cast<const unsigned char *>(a), *q = reinterpret_cast<const unsigned char *>(b);
    while (*p && *q) {
        unsigned cp = 0, cq = 0;
        const int np = utf8_char(p, &cp), nq = utf8_char(q, &cq);
        const unsigned fp = np ? letter_filed_under(cp) : *p, fq = nq ? letter_filed_under(cq) : *q;
        if (fp != fq) return fp < fq ? -1 : 1;
        p += np ? np : 1;
        q += nq ? nq : 1;
    }
    if (*p || *q) return *p ? 1 : -1;
    for (p = reinterpret_cast<const unsigned char *>(a), q = reinterpret_cast<const unsigned char *>(b);; ++p, ++q)
        if (*p != *q || !*p) return *p == *q ? 0 : *p < *q ? -1 : 1;
}

// Simulator additions.
void strip_path_to_name(char *out, std::size_t out_size, const char *path);
template <std::size_t N> void strip_path_to_name(char (&out)[N], const char *path) { strip_path_to_name(out, N, path); }
int sig_decimals(float x);
// Length-prefixed copy: dst[0] = length, then the characters, no terminator.
void C_to_P(const char *src, unsigned char *dst, std::size_t dst_size);
template <std::size_t N> void C_to_P(const char *src, unsigned char (&dst)[N]) { C_to_P(src, dst, N); }

// ---------------------------------------------------------------------------
// The local metre frame (see IN_LINE.H): its origin in degrees and the planet radius.
void local_frame_origin(double *lat0, double *lon0);
double local_frame_radius();
// A program whose origin is not the scenery region's (the scenery editor's map cell)
// installs this at start-up; it returns the origin in degrees.
extern void (*local_frame_origin_hook)(double *lat0, double *lon0);

// Start-up, with a window or without: the repeatable random table (randrat), and the unit
// constants of con with the sine and cosine tables.
void init_rand_rat();
void VEZEZU_set_constants();

// The four corners (latitude, longitude, elevation) of a runway on a sphere of radius R
// about the frame origin (lat0, lon0): centre (lat, lon) at elev_m metres, true heading,
// length and width in metres, blast pads in feet (whole part: the pad the heading starts
// from; fraction x 10,000: the pad it points to). Corners: left and right at the start
// end, then left and right at the far end.
void runway_corners(double R, double lat0, double lon0, float lat, float lon, float elev_m, float psi_true,
                    float len_m, float width_m, float blast, float clat[4], float clon[4], float cel[4]);
