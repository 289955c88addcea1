// A real window and legacy OpenGL context (needs a display: Xvfb in CI).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "PLAT.H"

namespace {

int created;
long count_proc(void *, unsigned message, long, long)
{
    if (message == PLAT_MSG_CREATE) ++created;
    return 0;
}

TEST(PlatGL, DrawsAndReadsBackPixelsFromARealContext)
{
    PLAT_use_system_backend();
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(PLAT_register_class("GLTest", count_proc));
    void *w = PLAT_create_window("GLTest", "Kestovar GL test", 0, 0, 320, 240, 16, 32);
    ASSERT_NE(w, nullptr);
    PLAT_msg m;
    while (PLAT_peek_message(&m)) PLAT_dispatch_message(&m);
    EXPECT_EQ(created, 1);
    PLAT_show_window(w, 1);
    ASSERT_EQ(PLAT_create_gl_context(PLAT_window_dc(w)), 1);

    // A legacy context: the fixed-function calls work.
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(PLAT_gl_proc_address("glActiveTextureARB"), nullptr);

    glViewport(0, 0, 320, 240);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 320, 0, 240, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(0, 120);
    glVertex2f(160, 120);
    glVertex2f(160, 0);
    glEnd();
    glFinish();

    unsigned char red_corner[4] = {}, blue_corner[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, red_corner);
    glReadPixels(300, 220, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, blue_corner);
    EXPECT_GT(red_corner[0], 200);
    EXPECT_LT(red_corner[2], 50);
    EXPECT_LT(blue_corner[0], 50);
    EXPECT_GT(blue_corner[2], 200);

    const long before = PLAT_swap_count();
    PLAT_swap_buffers(PLAT_window_dc(w));
    EXPECT_EQ(PLAT_swap_count(), before + 1);
    PLAT_destroy_window(w);
    PLAT_unregister_class("GLTest");
}

}  // namespace
