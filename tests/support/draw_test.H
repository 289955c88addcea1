// Shared set-up of the drawing tests: a hidden GL window when a display is at
// hand, the 1024 x 768 layout, fatal alerts turned into exceptions, temp dirs.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"

namespace draw_test {

inline std::string &last_alert(int line = 0)
{
    static std::string lines[4];
    return lines[line];
}

inline bool gl_ready()
{
    static int state = -1;
    if (state < 0) {
        state = PLAT_gltest_open(1024, 768);
        // Frames drawn before this context was current bound nothing in it.
        OGL_forget_bindings();
        OGL_forget_state();
    }
    return state == 1;
}

// The test context current again, with nothing taken as bound in it: a program run in this
// process makes its own window's context current and releases it when it ends.
inline bool gl_current()
{
    if (!gl_ready() || !PLAT_gltest_open(1024, 768)) return false;
    OGL_forget_bindings();
    return true;
}

// The fixed state the programs set once at start-up.
inline void fixed_gl_state()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glAlphaFunc(GL_GREATER, 0.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    OGL_forget_state();  // a test starts as a frame does, whatever the last one switched itself
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    ren.num_tex_units = units > 4 ? 4 : units;
}

// A 1000 x 1000 viewport onto an orthographic box of +-10 units, nothing culled: the view the
// feedback-mode tests read a drawing back in (a window unit is a fiftieth of a box unit).
inline void feedback_box()
{
    glViewport(0, 0, 1000, 1000);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
}

inline void layout(int w, int h)
{
    dsp.x_res_now = w;
    dsp.y_res_now = h;
    VEZEZU_set_layout_scale();
}

// The scratch image for tests that do not start a whole program.
inline unsigned char *test_scratch()
{
    alignas(16) static unsigned char image[SCRATCH_BYTES];
    return image;
}

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!scratch_array) scratch_array = test_scratch();
        alert_test_hook = [](int type, const char *const lines[4]) {
            for (int i = 0; i < 4; i++) last_alert(i) = lines[i];
            if (type == ALERT_FATAL) {
                // Uncaught, the throw shows only as an unknown exception: say what it was.
                std::fprintf(stderr, "fatal alert: %s | %s | %s | %s\n", lines[0], lines[1], lines[2], lines[3]);
                throw fatal_alert{type};
            }
        };
        for (int i = 0; i < 4; i++) last_alert(i).clear();
        app_id = APP_VANTREL;
        wnd.win_x = wnd.win_y = 0;
        wnd.top_win = WIN_MAIN;
        wnd.tex_res = 4;
        wnd.lookup_rat_use = 0;
        dsp.col_res_now = 32;
        layout(1024, 768);
        to_array = 0;
        r_manual_lighting = g_manual_lighting = b_manual_lighting = 1.0f;
        rgb_gload = 1.0f;  // no g-load dimming left by a flown or greyed-out test
        VEZEZU_set_constants();  // the sine tables, as at start-up
        OGL_fill_palette();
        if (gl_current()) {
            fixed_gl_state();
            // Whatever matrices the last test left, the 2-D layout is set up from identity.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_TEXTURE);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // The sun a scene drawn before set up is not this test's: the light a fresh context has.
            const float dark[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, towards_viewer[4] = {0, 0, 1, 0};
            glLightfv(GL_LIGHT0, GL_AMBIENT, dark);
            glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
            glLightfv(GL_LIGHT0, GL_POSITION, towards_viewer);
            glFrontFace(GL_CCW);  // and its winding: a test that took the programs' clockwise fronts leaves them
            while (glGetError() != GL_NO_ERROR) {
            }  // and no error an earlier test's drawing left unread
            OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
            OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    void TearDown() override
    {
        // A call OpenGL refused did nothing: something meant to be drawn or set was not.
        if (gl_ready()) {
            const GLenum error = glGetError();
            EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "the test's drawing left a GL error pending";
            while (glGetError() != GL_NO_ERROR) {
            }
        }
        alert_test_hook = nullptr;
        char_test_hook = nullptr;
        app_id = APP_VANTREL;
        to_array = 0;
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }
    // A fresh folder for this test's files, ending with '/'.
    std::string temp_dir()
    {
        if (dir_.empty()) {
            std::random_device rd;
            dir_ = std::filesystem::temp_directory_path() / ("kv_draw_" + std::to_string(rd()) + std::to_string(rd()));
            std::filesystem::create_directories(dir_);
        }
        return dir_.string() + "/";
    }
    // The colour of one screen pixel of the back buffer.
    static std::vector<int> pixel(int x, int y)
    {
        unsigned char p[4] = {};
        glFinish();
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

private:
    std::filesystem::path dir_;
};

#define NEED_GL()                                                   \
    do {                                                            \
        if (!draw_test::gl_ready()) GTEST_SKIP() << "no display";  \
    } while (0)

}  // namespace draw_test
