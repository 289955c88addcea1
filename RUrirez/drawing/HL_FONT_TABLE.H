// Where every glyph of the texture fonts sits in its 512 x 512 image.
// Shared by the text drawing and the data maker that renders the images,
// so the two can never disagree. Texel rows count from the image bottom.
#pragma once

#include "HL_MATH_FUN.H"

namespace font_table {

// One glyph of the proportional font: row offset and column offset from the
// block origin, width in texels (also the advance). Width 0: not in the font.
struct prop_glyph {
    unsigned short row, col;
    unsigned char width;
};

enum { PROP_HEIGHT = 10, CELL_W = 6, CELL_H = 11, CELLS_PER_ROW = 21, BIG_CELL_W = 12, BIG_CELL_H = 22 };

struct prop_entry {
    unsigned char code, row, col, width;
};

// The five glyph rows of the proportional font, 11 texels apart.
constexpr prop_entry prop_entries[] = {
    {' ', 0, 0, 4},   {'0', 0, 5, 6},   {'1', 0, 11, 6},  {'2', 0, 17, 6},  {'3', 0, 23, 6},  {'4', 0, 29, 6},
    {'5', 0, 35, 6},  {'6', 0, 41, 6},  {'7', 0, 47, 6},  {'8', 0, 53, 6},  {'9', 0, 59, 6},  {'A', 0, 65, 7},
    {'a', 0, 72, 6},  {'B', 0, 78, 6},  {'b', 0, 84, 6},  {'C', 0, 90, 7},  {'c', 0, 97, 5},  {'D', 0, 102, 7},
    {'d', 0, 109, 6}, {'E', 0, 115, 5}, {'e', 0, 120, 6},
    {'F', 11, 0, 5},  {'f', 11, 5, 4},  {'G', 11, 10, 7}, {'g', 11, 17, 6}, {'H', 11, 23, 7}, {'h', 11, 30, 6},
    {'I', 11, 36, 3}, {'i', 11, 39, 3}, {'J', 11, 42, 4}, {'j', 11, 47, 4}, {'K', 11, 52, 6}, {'k', 11, 58, 5},
    {'L', 11, 63, 5}, {'l', 11, 68, 3}, {'M', 11, 71, 8}, {'m', 11, 79, 9}, {'N', 11, 88, 7}, {'n', 11, 95, 6},
    {'O', 11, 101, 8}, {'o', 11, 109, 6}, {'P', 11, 115, 6},
    {'p', 22, 0, 6},  {'Q', 22, 6, 8},  {'q', 22, 14, 6}, {'R', 22, 20, 6}, {'r', 22, 26, 4}, {'S', 22, 30, 5},
    {'s', 22, 35, 5}, {'T', 22, 40, 7}, {'t', 22, 47, 4}, {'U', 22, 51, 7}, {'u', 22, 58, 6}, {'V', 22, 64, 7},
    {'v', 22, 71, 6}, {'W', 22, 77, 9}, {'w', 22, 86, 8}, {'X', 22, 94, 7}, {'x', 22, 101, 6}, {'Y', 22, 107, 7},
    {'y', 22, 114, 6}, {'Z', 22, 120, 6}, {'z', 22, 126, 6},
    {'!', 33, 0, 3},  {'@', 33, 3, 9},  {'#', 33, 12, 8}, {'$', 33, 20, 5}, {'%', 33, 25, 8}, {'^', 33, 33, 6},
    {'&', 33, 39, 8}, {'*', 33, 47, 4}, {'(', 33, 51, 4}, {')', 33, 55, 4}, {'-', 33, 59, 4}, {'_', 33, 65, 6},
    {'+', 33, 71, 6}, {'=', 33, 77, 6}, {'[', 33, 83, 4}, {']', 33, 87, 4}, {'|', 33, 91, 4}, {'\\', 33, 95, 5},
    {'\'', 33, 101, 3}, {':', 33, 104, 3}, {';', 33, 107, 3},
    {'<', 44, 0, 7},  {'.', 44, 7, 3},  {'>', 44, 10, 7}, {',', 44, 17, 3}, {'?', 44, 20, 5}, {'/', 44, 25, 4},
    {'`', 44, 30, 3}, {161, 44, 33, 4}, {136, 44, 37, 6}, {138, 44, 43, 6}, {139, 44, 49, 6}, {141, 44, 55, 5},
    {143, 44, 60, 6}, {142, 44, 66, 6}, {147, 44, 72, 3}, {152, 44, 75, 6}, {154, 44, 81, 6}, {157, 44, 87, 6},
    {159, 44, 93, 6}, {150, 44, 99, 6}, {167, 44, 105, 7},
};

// The letters UTF-8 text brings beyond those: the accented letters of the shipped airport and
// navaid names and of the European languages. Each is font code EXTRA_FIRST_CODE + its place
// here, with the plain letter a cell font shows for it and its width in texels.
struct extra_entry {
    unsigned cp;
    char base;
    unsigned char width;
};

constexpr extra_entry extra_entries[] = {
    {0xC0, 'A', 7}, {0xC1, 'A', 7}, {0xC2, 'A', 7}, {0xC3, 'A', 7}, {0xC4, 'A', 7}, {0xC5, 'A', 7}, {0xC6, 'A', 9},
    {0xC7, 'C', 6}, {0xC8, 'E', 6}, {0xC9, 'E', 6}, {0xCA, 'E', 6}, {0xCB, 'E', 6}, {0xCC, 'I', 3}, {0xCD, 'I', 3},
    {0xCE, 'I', 4}, {0xCF, 'I', 3}, {0xD0, 'D', 7}, {0xD1, 'N', 7}, {0xD2, 'O', 7}, {0xD3, 'O', 7}, {0xD4, 'O', 7},
    {0xD5, 'O', 7}, {0xD6, 'O', 7}, {0xD8, 'O', 7}, {0xD9, 'U', 7}, {0xDA, 'U', 7}, {0xDB, 'U', 7}, {0xDC, 'U', 7},
    {0xDD, 'Y', 7}, {0xDE, 'P', 6}, {0xE1, 'a', 6}, {0xE2, 'a', 6}, {0xE5, 'a', 6}, {0xE6, 'a', 9}, {0xEA, 'e', 6},
    {0xEB, 'e', 6}, {0xED, 'i', 3}, {0xEE, 'i', 4}, {0xEF, 'i', 4}, {0xF0, 'd', 6}, {0xF3, 'o', 6}, {0xF4, 'o', 6},
    {0xF5, 'o', 6}, {0xF8, 'o', 6}, {0xFA, 'u', 6}, {0xFB, 'u', 6}, {0xFD, 'y', 6}, {0xFE, 'p', 6}, {0xFF, 'y', 6},
    {0x101, 'a', 6}, {0x103, 'a', 6}, {0x105, 'a', 6}, {0x107, 'c', 5}, {0x10C, 'C', 6}, {0x10D, 'c', 5},
    {0x111, 'd', 6}, {0x117, 'e', 6}, {0x119, 'e', 6}, {0x11B, 'e', 6}, {0x11F, 'g', 6}, {0x121, 'g', 6},
    {0x12B, 'i', 4}, {0x130, 'I', 3}, {0x131, 'i', 3}, {0x141, 'L', 7}, {0x142, 'l', 4}, {0x144, 'n', 6},
    {0x148, 'n', 6}, {0x14C, 'O', 7}, {0x150, 'O', 7}, {0x151, 'o', 6}, {0x159, 'r', 4}, {0x15A, 'S', 6},
    {0x15B, 's', 5}, {0x15E, 'S', 6}, {0x15F, 's', 5}, {0x160, 'S', 6}, {0x161, 's', 5}, {0x165, 't', 4},
    {0x16B, 'u', 6}, {0x16F, 'u', 6}, {0x17A, 'z', 5}, {0x17C, 'z', 5}, {0x17D, 'Z', 6}, {0x17E, 'z', 5},
    {0x218, 'S', 6}, {0x219, 's', 5}, {0x21A, 'T', 7}, {0x21B, 't', 4}, {0x1EBF, 'e', 6}, {0x1ED1, 'o', 6},
    {0xBA, 'o', 4}, {0xAA, 'a', 4}, {0xB4, '\'', 5}, {0x2013, '-', 5}, {0x2019, '\'', 3}, {0x152, 'O', 10},
    {0x153, 'o', 9},
};

enum { EXTRA_FIRST_CODE = 256, EXTRA_COUNT = sizeof extra_entries / sizeof extra_entries[0] };

// Their cells lie in free rows of the interface image, glyph after glyph along shelves 10
// texels high: the plain face's shelves and the bold face's. Absolute texel positions.
struct shelf {
    int row, col0, col1;
};
constexpr shelf plain_shelves[] = {{78, 1, 314}, {78, 325, 511}, {56, 157, 314}, {100, 1, 210}};
constexpr shelf bold_shelves[] = {{89, 1, 314}, {89, 325, 511}, {56, 325, 511}, {111, 1, 210}};
enum { BOLD_BLOCK_S0 = 137 };

struct extra_layout {
    prop_glyph plain[EXTRA_COUNT], bold[EXTRA_COUNT];
    bool fits;
};

template <unsigned long N> constexpr bool pack_extras(const shelf (&shelves)[N], prop_glyph *out)
{
    unsigned long k = 0;
    int col = shelves[0].col0;
    for (int i = 0; i < EXTRA_COUNT; i++) {
        while (k < N && col + extra_entries[i].width > shelves[k].col1)
            if (++k < N) col = shelves[k].col0;
        if (k == N) return false;
        out[i] = prop_glyph{(unsigned short)shelves[k].row, (unsigned short)col, extra_entries[i].width};
        col += extra_entries[i].width;
    }
    return true;
}

constexpr extra_layout make_extra_layout()
{
    extra_layout l{};
    l.fits = pack_extras(plain_shelves, l.plain) && pack_extras(bold_shelves, l.bold);
    return l;
}

constexpr extra_layout extra = make_extra_layout();
static_assert(extra.fits, "the extra letters need more shelves");

constexpr bool is_extra_code(int c) { return c >= EXTRA_FIRST_CODE && c < EXTRA_FIRST_CODE + EXTRA_COUNT; }

struct prop_lookup {
    prop_glyph g[256];
};

constexpr prop_lookup make_prop_lookup()
{
    prop_lookup t{};
    for (const prop_entry &e : prop_entries) t.g[e.code] = prop_glyph{e.row, e.col, e.width};
    return t;
}

constexpr prop_lookup prop = make_prop_lookup();

// The glyph of a code below 256, from the block origin; codes outside the font draw the
// space glyph.
constexpr prop_glyph prop_draw_glyph(int c)
{
    if (c < 0 || c > 255) return prop.g[0x20];
    return prop.g[c].width ? prop.g[c] : prop.g[0x20];
}

// An extra letter's cell in the face whose block starts at column s0: absolute texels.
constexpr prop_glyph extra_glyph(float s0, int c)
{
    return (s0 == BOLD_BLOCK_S0 ? extra.bold : extra.plain)[c - EXTRA_FIRST_CODE];
}

// The width str_dx counts: 0 for codes outside the font.
constexpr int prop_width(int c)
{
    if (is_extra_code(c)) return extra_entries[c - EXTRA_FIRST_CODE].width;
    return c >= 0 && c < 256 ? prop.g[c].width : 0;
}

// The Unicode character each code above 127 stands for (Mac OS Roman).
constexpr unsigned roman_unicode(unsigned char c)
{
    switch (c) {
    case 136: return 0xE0;  // a grave
    case 138: return 0xE4;  // a diaeresis
    case 139: return 0xE3;  // a tilde
    case 141: return 0xE7;  // c cedilla
    case 142: return 0xE9;  // e acute
    case 143: return 0xE8;  // e grave
    case 147: return 0xEC;  // i grave
    case 150: return 0xF1;  // n tilde
    case 152: return 0xF2;  // o grave
    case 154: return 0xF6;  // o diaeresis
    case 157: return 0xF9;  // u grave
    case 159: return 0xFC;  // u diaeresis
    case 161: return 0xB0;  // degree sign
    case 167: return 0xDF;  // sharp s
    default: return c;
    }
}

// Stand-ins for the dash and the bar where a text gives those their own meaning (a pop-up's
// items are separated by '-' and may not hold '|'): the non-breaking hyphen and the divides
// sign, drawn with the dash's and the bar's own glyphs.
constexpr unsigned HYPHEN_CP = 0x2011, DIVIDES_CP = 0x2223;
constexpr char hyphen_utf8[] = "\xE2\x80\x91", divides_utf8[] = "\xE2\x88\xA3";

// The font code of a Unicode character: itself below 128, its code above 127 or its extra
// code where the font has it, else '?' so a missing letter still takes one place.
constexpr int unicode_font_code(unsigned cp)
{
    if (cp < 0x80) return int(cp);
    if (cp == HYPHEN_CP) return '-';
    if (cp == DIVIDES_CP) return '|';
    for (const prop_entry &e : prop_entries)
        if (e.code >= 0x80 && roman_unicode(e.code) == cp) return e.code;
    for (int i = 0; i < EXTRA_COUNT; i++)
        if (extra_entries[i].cp == cp) return EXTRA_FIRST_CODE + i;
    return '?';
}

// The next character of a text at s[i], advancing i past it. A whole UTF-8 sequence is one
// character; a byte that starts none (the language files' own codes above 127) is itself.
constexpr int next_text_char(const unsigned char *s, unsigned long &i)
{
    const unsigned char b = s[i];
    unsigned cp = 0;
    const int n = utf8_char(s + i, &cp);
    if (n < 2) {  // plain ASCII, or a byte that starts no character: it stands alone
        i += 1;
        return b;
    }
    i += static_cast<unsigned long>(n);
    return unicode_font_code(cp);
}

// Cell index of the general cell fonts (k, l, m, n, o, r, v).
constexpr int cell_general(int c)
{
    if (c >= '0' && c <= '9') return c - '0' + 1;
    if (c >= 'A' && c <= 'Z') return 11 + 2 * (c - 'A');
    if (c >= 'a' && c <= 'z') return 12 + 2 * (c - 'a');
    constexpr char punct[] = "!@#$%^&*()-_+=[]|\\':;<.>,?/`";
    for (int i = 0; punct[i]; i++)
        if (punct[i] == c) return 63 + i;
    return 0;
}

// Cell index of the digit fonts p and q.
constexpr int cell_pq(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    switch (c) {
    case '.': return 10;
    case '_': return 11;
    case '-': return 12;
    case ' ': return 13;
    case ':': return 14;
    default: return 0;
    }
}

// Cell index of the clock and temperature font s.
constexpr int cell_s(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    switch (c) {
    case ':': return 10;
    case 'C': return 11;
    case 'F': return 12;
    case '-': return 13;
    case '.': return 14;  // the panel's small figures carry decimals
    default: return 0;
    }
}

// Cell index of the counter fonts t and u.
constexpr int cell_tu(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    return c == '.' ? 10 : 0;
}

// Number of cells each cell map uses.
enum { CELLS_GENERAL = 91, CELLS_PQ = 15, CELLS_S = 15, CELLS_TU = 11 };

// Which image a font's glyphs live in.
enum font_image { IMG_INTERFACE, IMG_TWO_BYTE, IMG_NEAREST, IMG_LINEAR };
enum cell_map { MAP_PROP, MAP_GENERAL, MAP_PQ, MAP_S, MAP_TU, MAP_TWO_BYTE };

struct font_spec {
    char letter;
    font_image image;
    cell_map map;
    float s0, t0;  // glyph block origin, texels
    int w, h;      // cell size (proportional: height only)
    int per_row;   // cells per row
    int advance;   // what OGL_char returns (proportional: 0, the glyph width)
    float pitch;   // what OGL_strtex returns
    float shift;   // x shift when drawn
};

// o, r and v sit clear of the instrument atlas's cards, needles and sprites.
constexpr font_spec fonts[] = {
    {'d', IMG_INTERFACE, MAP_PROP, 0, 0, 0, PROP_HEIGHT, 0, 0, 6, 0},
    {'e', IMG_INTERFACE, MAP_PROP, 0, 0, 0, PROP_HEIGHT, 0, 0, 6, 0},
    {'f', IMG_TWO_BYTE, MAP_TWO_BYTE, 0, 0, 13, 13, 40, 13, 14, 0},
    {'g', IMG_INTERFACE, MAP_PROP, 0, 0, 0, PROP_HEIGHT, 0, 0, 6, 0},
    {'h', IMG_INTERFACE, MAP_PROP, BOLD_BLOCK_S0, 0, 0, PROP_HEIGHT, 0, 0, 10, 0},
    {'i', IMG_INTERFACE, MAP_PROP, BOLD_BLOCK_S0, 0, 0, PROP_HEIGHT, 0, 0, 6, 0},
    {'j', IMG_INTERFACE, MAP_PROP, BOLD_BLOCK_S0, 0, 0, PROP_HEIGHT, 0, 0, 6, 0},
    {'k', IMG_INTERFACE, MAP_GENERAL, 381, 0, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'l', IMG_INTERFACE, MAP_GENERAL, 381, 0, CELL_W, CELL_H, CELLS_PER_ROW, 10, 10, 0},
    {'m', IMG_NEAREST, MAP_GENERAL, 1, 450, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'n', IMG_NEAREST, MAP_GENERAL, 1, 387, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'o', IMG_NEAREST, MAP_GENERAL, 129, 450, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'p', IMG_NEAREST, MAP_PQ, 1, 178, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'q', IMG_NEAREST, MAP_PQ, 1, 158, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'r', IMG_NEAREST, MAP_GENERAL, 129, 387, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'s', IMG_NEAREST, MAP_S, 1, 138, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 0},
    {'t', IMG_LINEAR, MAP_TU, 25.5f, 148, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, -1},
    {'u', IMG_LINEAR, MAP_TU, 25.5f, 130, CELL_W, CELL_H, CELLS_PER_ROW, 6, 6, 1},
    {'v', IMG_NEAREST, MAP_GENERAL, 256, 380, BIG_CELL_W, BIG_CELL_H, CELLS_PER_ROW, 12, 12, 0},
};

// The font of a letter, or null for a letter that is not a font.
constexpr const font_spec *find_font(int letter)
{
    if (letter < 'd' || letter > 'v') return nullptr;
    return &fonts[letter - 'd'];
}

// The cell index of a character in a cell font: an accented letter takes its plain letter's
// cell, and a character the general font has no cell for its '?', so that it still shows.
constexpr int cell_index(const font_spec &f, int c)
{
    if (f.map != MAP_TWO_BYTE && is_extra_code(c)) c = extra_entries[c - EXTRA_FIRST_CODE].base;  // the plain letter
    if (f.map != MAP_TWO_BYTE && c >= 0x80 && c < 0x100)
        c = static_cast<int>(letter_filed_under(roman_unicode(static_cast<unsigned char>(c))));
    switch (f.map) {
    case MAP_GENERAL: return cell_general(c) || c == ' ' ? cell_general(c) : cell_general('?');
    case MAP_PQ: return cell_pq(c);
    case MAP_S: return cell_s(c);
    case MAP_TU: return cell_tu(c);
    default: return c;
    }
}

}  // namespace font_table
