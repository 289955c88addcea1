// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here. Each is weak, so a real definition
// elsewhere in the library wins at link time while both exist.
#include "STANDINS.H"

#include <GL/gl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HL_TYPES.H"
#include "PLAT.H"

#define STANDIN __attribute__((weak))

// ---- HL_WINDOWS: opens the logical window (sizes and placement only, nothing drawn).
STANDIN void VEZEZU_startwind(int win, const char *)
{
    mnw.win_dx = (float)mnw.x_res_now;
    mnw.win_dy = (float)mnw.y_res_now;
    mnw.wind_name[0] = 0;
    if (win == 996) mnw.win_dx = 400, mnw.win_dy = 220;
    if (win == 997) mnw.win_dx = 300, mnw.win_dy = 126;
    if (win == 998 || win == 999) mnw.win_dx = 341, mnw.win_dy = 484;
    mnw.entry_field = -1;
    mnw.menu_up = -1;
    mnw.top_win = win;
    const float x = (1024.0f - mnw.win_dx) / 2.0f, y = (768.0f - mnw.win_dy) / 2.0f;
    mnw.win_x = x > 0.0f ? (float)(int)(x + 0.5f) : 0.0f;
    mnw.win_y = y > 0.0f ? (float)(int)(y + 0.5f) : 0.0f;
    mnw.now_dragging = mnw.mouse_clicked = mnw.mouse_is_joy = 0;
}

// ---- HL_MENUS: no menus or texts yet; keys and clicks go nowhere.
STANDIN void VEZEZU_setupforlang(int) {}
STANDIN void VEZEZU_handleclick(int) {}
STANDIN void VEZEZU_handlekey(unsigned) {}

// ---- HL_BTN: frames are not drawn.
STANDIN void BTN_frame1(int, float, float, float, int) {}
STANDIN void BTN_frame2(int, float, float, float, float, const char *) {}

// ---- HL_GRAPH: the palette is kept, the background is a cleared screen, nothing else is drawn.
float r_manual_lighting __attribute__((weak)) = 1.0f;
float g_manual_lighting __attribute__((weak)) = 1.0f;
float b_manual_lighting __attribute__((weak)) = 1.0f;
STANDIN void OGL_assigncolor(int, float, float, float) {}
STANDIN void OGL_viewport(int, float, float, float, float, float, float, float, float, float, float, float, float) {}
STANDIN void OGL_plot_background()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
STANDIN void OGL_sbuf() { PLAT_swap_buffers(active_dc); }
STANDIN void OGL_line(int, float, float, float, float, float) {}
STANDIN void OGL_fillrect(int, float, float, float, float, float) {}
STANDIN void OGL_2dquad(int, int, float, float, float, float, float, float, float, float, float, float, float, float,
                        float, float, float, float, float, int, int)
{
}
STANDIN void OGL_string(int, float, float, const char *, float, int) {}
STANDIN float str_dx(const char *text) { return text ? 7.0f * (float)std::strlen(text) : 0.0f; }

// ---- HL_BITMAP: no image is read.
STANDIN int OGL_texbmp(int, int, int, const char *, int *width, int *height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    return 0;
}

// ---- HL_MOVIE: no recorder.
STANDIN void MOV_init() { mnw.has_QT_movie = 0; }
STANDIN void MOV_addframe() {}
STANDIN void MOV_stoprecord() {}
STANDIN void MOV_close() {}

// ---- HL_THREAD: no workers.
STANDIN void THREAD_Init() {}
STANDIN void THREAD_Cleanup() {}

// ---- IN_LINE / HL_MATH_FUN: one 15-bit generator, no profiling output.
STANDIN int kv_rand()
{
    static unsigned long state = 1;
    state = state * 1103515245UL + 12345UL;
    return (int)((state >> 16) & 0x7FFF);
}
STANDIN void profile_chart(const char *, int) {}

// ---- IO_UTILS: the stream opens and scanners the start-up code uses.
std::ifstream inf[2];  // not weak: two constructions of one stream would break it
std::ofstream ouf;
int inf_use __attribute__((weak)) = 0;

STANDIN int set_dir_chars(char *path)
{
    const int n = (int)std::strlen(path);
    for (int i = 2; i < n; ++i)
        if (path[i] == ':') path[i] = '/';
    return n;
}

STANDIN int inf_open(char *path, int ftype, int version, int strict)
{
    set_dir_chars(path);
    std::ifstream &f = inf[inf_use];
    f.close();
    f.clear();
    f.open(path, ftype == 19 ? std::ios::binary : std::ios::in);
    if (!f.good()) return 0;
    const char letter = (char)f.get();
    if (ftype == 19) {
        if (letter != 'i' && letter != 'a') return 0;
        int v = 0;
        f.read(reinterpret_cast<char *>(&v), 4);
        return f.good() && (version <= 0 || v == version) ? 1 : 0;
    }
    f.get();
    if (letter != 'I' && letter != 'A') return 0;
    if (version > 0) {
        int v = 0;
        f >> v;
        if (v != version) {
            if (strict) std::fprintf(stderr, "wrong version: %s\n", path);
            return 0;
        }
        std::string rest;
        std::getline(f, rest);
    }
    return f.good() ? 1 : 0;
}

STANDIN int ouf_open(char *path, int ftype, int version)
{
    set_dir_chars(path);
    const int n = (int)std::strlen(path);
    for (int i = n > 3 ? n - 3 : n; i < n; ++i) path[i] = (char)std::tolower((unsigned char)path[i]);
    ouf.close();
    ouf.clear();
    if (ftype == 19) {
        ouf.open(path, std::ios::binary | std::ios::trunc);
        ouf.put('i');
        ouf.write(reinterpret_cast<const char *>(&version), 4);
    } else {
        ouf.open(path, std::ios::trunc);
        ouf << "I\n" << version << " version\n";
    }
    return ouf.good() ? 1 : 0;
}

STANDIN void lin_scan(const char *)
{
    std::string rest;
    std::getline(inf[inf_use], rest);
}

STANDIN int int_scan(const char *)
{
    int v = 0;
    inf[inf_use] >> v;
    return v;
}

STANDIN void wrd_scan(char *out, int len, int)
{
    std::string w;
    inf[inf_use] >> w;
    std::snprintf(out, (size_t)len, "%s", w.c_str());
}

STANDIN void str_scan(char *out, int len)
{
    std::string line;
    std::getline(inf[inf_use], line);
    const size_t start = line.find_first_not_of(" \t");
    line = start == std::string::npos ? std::string() : line.substr(start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::snprintf(out, (size_t)(len > 1 ? len - 1 : 1), "%s", line.c_str());
}

// ---- Scenery formats: every texture from the world-wide folder.
STANDIN void get_tex_paths(int texture, char *base, char *variant_1, char *variant_2, char *variant_3,
                           char *variant_4, float, float)
{
    const char *name = ren.tex_path[texture];
    if (std::strncmp(name, "terrain:", 8) == 0) name += 8;
    std::snprintf(base, 500, "terrain:-90+90 -180+180:%s", name);
    char *variants[4] = {variant_1, variant_2, variant_3, variant_4};
    for (int k = 0; k < 4; ++k) std::snprintf(variants[k], 500, "%s_C%d.bmp", base, k + 1);
}
