// A real window and legacy OpenGL context (needs a display: Xvfb in CI).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <string>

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

// The top-level window titled `title`, 0 none.
Window find_titled(Display *d, const std::string &title)
{
    Window root = 0, parent = 0, *kids = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        char *name = nullptr;
        if (XFetchName(d, kids[i], &name) && name) {
            if (title == name) found = kids[i];
            XFree(name);
        }
    }
    if (kids) XFree(kids);
    return found;
}

// Another client destroys the window while the program still draws: the GL driver asks the
// window's size, gets a failure, and is answered the last size, not whatever lay on the
// stack (which made it draw into a buffer of any size and crash). The window is the process's
// second, made after the first one's close shut the video down: the X errors about it still
// end nothing at once (the video's shut-down had put back Xlib's handler, which exits).
TEST(PlatGL, AWindowDestroyedByAnotherClientKeepsItsLastSizeForTheDriver)
{
    PLAT_use_system_backend();
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    ASSERT_TRUE(PLAT_register_class("GLTest", count_proc));
    void *first = PLAT_create_window("GLTest", "Kestovar GL test first", 0, 0, 64, 64, 16, 32);
    ASSERT_NE(first, nullptr);
    PLAT_destroy_window(first);
    const std::string title = "Kestovar GL test destroyed " + std::to_string(getpid());
    void *w = PLAT_create_window("GLTest", title.c_str(), 0, 0, 320, 240, 16, 32);
    ASSERT_NE(w, nullptr);
    PLAT_show_window(w, 1);
    ASSERT_EQ(PLAT_create_gl_context(PLAT_window_dc(w)), 1);
    auto draw = [&] {
        glViewport(0, 0, 320, 240);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        PLAT_swap_buffers(PLAT_window_dc(w));
    };
    draw();

    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Window x_window = find_titled(other, title);
    ASSERT_NE(x_window, 0u);
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    ASSERT_NE(XGetGeometry(other, x_window, &root, &x, &y, &width, &height, &border, &depth), 0);
    const unsigned was_width = width, was_height = height;
    XDestroyWindow(other, x_window);
    XSync(other, False);

    for (int frame = 0; frame < 3; ++frame) draw();
    // Looked up as the driver finds it: in the process's global scope.
    using get_geometry = Status (*)(Display *, Drawable, Window *, int *, int *, unsigned *, unsigned *,
                                    unsigned *, unsigned *);
    const auto driver_sees = reinterpret_cast<get_geometry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
    ASSERT_NE(driver_sees, nullptr);
    width = height = 0xdeadbeefu;
    EXPECT_EQ(driver_sees(other, x_window, &root, &x, &y, &width, &height, &border, &depth), 0);
    EXPECT_EQ(width, was_width);
    EXPECT_EQ(height, was_height);
    // The driver still draws into the window's own buffer.
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    unsigned char corner[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(300, 220, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_GT(corner[1], 200);
    XCloseDisplay(other);
    PLAT_destroy_window(w);
    PLAT_unregister_class("GLTest");
}

}  // namespace
