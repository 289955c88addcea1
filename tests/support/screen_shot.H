// Pictures drawn with the interface image the build renders: its set-up, and the 1024 x 768
// back buffer read back after a frame, saved beside the build for a person to look at, and
// counted by colour.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "PLAT.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace draw_test {

// The installation's interface image and palette loaded as a program loads them, and the
// background tiles in the interface's own colour; false if the image does not load.
inline bool load_interface_look()
{
    wnd.tex_res = 5;
    dsp.col_res_now = 32;
    OGL_fill_palette();
    const std::string app = std::string(KESTOVAR_INSTALL_DIR) + "/";
    C_to_C(app.c_str(), app_path);
    C_plus_C(app_path, "Resources:bitmaps:", bmp_path);
    int w = 0, h = 0;
    if (OGL_texbmp(LOAD_TEXTURE, TEX_INTERFACE_ATLAS, FILTER_GREY_ALPHA, "interface.png", &w, &h) != 1) return false;
    OGL_interface_colors();
    std::vector<unsigned char> tile(256 * 256 * 4);
    for (size_t i = 0; i < tile.size(); i += 4) {
        for (int c = 0; c < 3; ++c) tile[i + c] = (unsigned char)(col_rgb[36][c] * 255);
        tile[i + 3] = 255;
    }
    for (int id = TEX_BACKGROUND.lo; id <= TEX_BACKGROUND.hi; ++id) OGL_load_tex("background", id, 0, GL_RGBA, 256, 256, tile.data());
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    return true;
}

// The frame as drawn, RGB rows from the bottom (the scripted backend presents nothing, so
// it stays in the back buffer).
inline std::vector<unsigned char> screen_rgb()
{
    std::vector<unsigned char> shot(1024 * 768 * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, shot.data());
    return shot;
}

// The screen as it stands after the frame, also written as a PNG beside the build.
inline std::vector<unsigned char> shoot(const char *file)
{
    auto shot = screen_rgb();
    const std::string out = std::string(KESTOVAR_INSTALL_DIR) + "/../" + file;
    EXPECT_EQ(PLAT_png_write_rgb(out.c_str(), shot.data(), 1024, 768), 1);
    return shot;
}

// Pixels of the picture close to a palette colour.
inline int pixels_of(const std::vector<unsigned char> &shot, int colour)
{
    int n = 0;
    for (size_t i = 0; i < shot.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(shot[i + c] - int(col_rgb[colour][c] * 255 + 0.5f));
        if (d < 12) ++n;
    }
    return n;
}

// Two RGB pictures of one size compared pixel by pixel: the pixels drawn (not black) in the
// first, and those that differ (drawn in one only, or a channel more than 12 levels apart).
struct rgb_difference {
    int drawn = 0, differ = 0;
};
inline rgb_difference compare_rgb(const std::vector<unsigned char> &first, const std::vector<unsigned char> &second)
{
    rgb_difference r;
    for (size_t p = 0; p + 2 < first.size() && p + 2 < second.size(); p += 3) {
        const bool a = first[p] || first[p + 1] || first[p + 2];
        const bool b = second[p] || second[p + 1] || second[p + 2];
        r.drawn += a;
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(first[p + c]) - int(second[p + c])));
        r.differ += (a != b) || d > 12;
    }
    return r;
}

}  // namespace draw_test
