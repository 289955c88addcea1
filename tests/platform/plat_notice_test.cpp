// The notice window on a real X server: the keys a user answers with close it, a termination
// signal closes it and stays waiting for the frame loop (which saves), and no other process
// stands behind it. A second connection plays the user: it finds the notice by its title.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "PLAT.H"
#include "PLAT_internal.H"

namespace {

// The window titled `title` among the root's children (and theirs), 0 none.
Window find_titled(Display *d, Window w, const char *title)
{
    char *name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool same = std::strcmp(name, title) == 0;
        XFree(name);
        if (same) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = find_titled(d, kids[i], title);
    if (kids) XFree(kids);
    return found;
}

// Processes whose parent is this one.
int children()
{
    int n = 0;
    const std::string me = std::to_string(getpid());
    DIR *dir = opendir("/proc");
    if (!dir) return 0;
    while (dirent *e = readdir(dir)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::ifstream status(std::string("/proc/") + e->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("PPid:", 0) == 0) {
                std::istringstream in(line.substr(5));
                std::string ppid;
                in >> ppid;
                n += ppid == me;
                break;
            }
    }
    closedir(dir);
    return n;
}

// Other tests' windows come and go on the same server while the user looks through the tree:
// a window gone between the listing and the look is no error of the notice's.
Display *user_display = nullptr;
int (*before_user)(Display *, XErrorEvent *) = nullptr;
int on_user_error(Display *d, XErrorEvent *e)
{
    if (d == user_display) return 0;
    return before_user ? before_user(d, e) : 0;
}

// Shows the notice while a user thread waits for its window and then does `answer` to it.
struct user_result {
    bool found = false;
    int children = -1;
};
user_result show_and_answer(const char *title, const std::function<void(Display *, Window)> &answer)
{
    user_result r;
    std::atomic<bool> done{false};
    // The user's connection opens before the notice's, not beside it; a busy server may turn
    // one away for a moment.
    Display *d = nullptr;
    for (int k = 0; k < 50 && !d; ++k) {
        d = XOpenDisplay(nullptr);
        if (!d) poll(nullptr, 0, 20);
    }
    if (!d) {
        ADD_FAILURE() << "no connection to the X server for the user";
        return r;
    }
    user_display = d;
    before_user = XSetErrorHandler(on_user_error);
    // Windows mapped anywhere wake the user, who looks for the notice among them.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::thread user([&] {
        // Waits for the window's state, not a clock; gives up once the notice has returned.
        while (!done.load()) {
            const Window w = find_titled(d, DefaultRootWindow(d), title);
            XWindowAttributes a;
            if (w && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
                r.found = true;
                r.children = children();
                answer(d, w);
                break;
            }
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            while (XPending(d) > 0) {
                XEvent e;
                XNextEvent(d, &e);
            }
        }
    });
    PLAT_message_box(title, "Kestovar could not read a file.\nThe flight goes on without it.");
    done.store(true);
    user.join();
    XCloseDisplay(d);
    XSetErrorHandler(before_user);
    user_display = nullptr;
    return r;
}

bool have_x()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

void press(Display *d, Window w, KeySym key)
{
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.display = d;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = XKeysymToKeycode(d, key);
    e.xkey.same_screen = True;
    XSendEvent(d, w, True, KeyPressMask, &e);
    XFlush(d);
}

TEST(PlatNotice, EachAnsweringKeyClosesItAndNoOtherProcessStandsBehindIt)
{
    if (!have_x()) GTEST_SKIP() << "no X server";
    PLAT_use_system_backend();
    for (KeySym key : {XK_Return, XK_KP_Enter, XK_Escape, XK_space}) {
        SCOPED_TRACE(XKeysymToString(key));
        const std::string title = std::string("Notice answered with ") + XKeysymToString(key);
        const user_result r = show_and_answer(title.c_str(), [key](Display *d, Window w) { press(d, w, key); });
        ASSERT_TRUE(r.found) << "the notice showed";
        EXPECT_EQ(r.children, 0) << "a process of its own shows the notice";
    }
}

std::atomic<int> ended_from_watcher{0};

TEST(PlatNotice, ATerminationSignalClosesItAndWaitsForTheFrameLoop)
{
    if (!have_x()) GTEST_SKIP() << "no X server";
    PLAT_use_system_backend();
    PLAT_catch_termination([] { ended_from_watcher.store(1); });
    const user_result r = show_and_answer("Notice ended by a signal", [](Display *, Window) { kill(getpid(), SIGTERM); });
    ASSERT_TRUE(r.found);
    EXPECT_EQ(ended_from_watcher.load(), 0) << "the program's way out is the frame loop's, which saves";
    EXPECT_EQ(plat_take_termination(), 1) << "the signal waits for the frame loop";
    // With the signal still waiting, a notice that follows shows nothing and returns at once.
    PLAT_catch_termination([] { ended_from_watcher.store(1); });
    plat_raise_termination();
    PLAT_message_box("Notice after the signal", "not shown");
    EXPECT_EQ(plat_take_termination(), 1);
    EXPECT_EQ(ended_from_watcher.load(), 0);
    PLAT_catch_termination(nullptr);
}

}  // namespace
