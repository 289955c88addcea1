// Another X client ending a program's hold on the display: `x_end_client <pid> destroy`
// destroys the program's window, `x_end_client <pid> kill` has the server close the program's
// connection (as a logout or xkill does). The window is the top-level one named "Kestovar"
// whose _NET_WM_PID is the process id: other tests draw on the same display meanwhile.
// Exits 0 when exactly one window was found and ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Other tests' windows may go between the listing and the look: no error ends this client.
int ignore_error(Display *, XErrorEvent *) { return 0; }

long pid_of(Display *d, Window w, Atom pid_atom)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long *>(data));
    if (data) XFree(data);
    return pid;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "destroy") != 0 && std::strcmp(argv[2], "kill") != 0)) {
        std::fprintf(stderr, "usage: x_end_client <pid> destroy|kill\n");
        return 2;
    }
    const long want = std::atol(argv[1]);
    const bool kill = std::strcmp(argv[2], "kill") == 0;
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &n);
    int found = 0;
    for (unsigned i = 0; i < n; ++i) {
        char *name = nullptr;
        const bool ours = XFetchName(d, kids[i], &name) && name && std::strcmp(name, "Kestovar") == 0 &&
                          pid_of(d, kids[i], pid_atom) == want;
        if (name) XFree(name);
        if (!ours) continue;
        if (kill) XKillClient(d, kids[i]);
        else XDestroyWindow(d, kids[i]);
        ++found;
    }
    if (kids) XFree(kids);
    XSync(d, False);
    XCloseDisplay(d);
    std::printf("%d window%s ended\n", found, found == 1 ? "" : "s");
    return found == 1 ? 0 : 1;
}
