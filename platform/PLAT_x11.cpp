// The program's X-only pieces. The X server's errors about the program's own window: when
// another client destroys the window, the drawing that follows draws on nothing; Xlib's own
// handler would end the program at once with nothing saved, here it ends as a termination
// signal ends it. A connection the server closed (a logout, a killed client) cannot carry
// another frame: the program saves what a termination signal saves and ends from Xlib's
// handler, its last chance. And the notices' window (below).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "PLAT_internal.H"

namespace {

XErrorHandler earlier = nullptr;
XIOErrorHandler earlier_io = nullptr;
unsigned long watched = 0;     // the X window of the program's window, 0 none
Display *display = nullptr;    // its connection

int on_x_error(Display *display, XErrorEvent *e)
{
    // A drawable or window that no longer exists: ours, gone (the program draws on nothing else).
    if (e->error_code == BadDrawable || e->error_code == BadWindow || (watched && e->resourceid == watched)) {
        plat_raise_termination();
        return 0;
    }
    return earlier ? earlier(display, e) : 0;
}

int on_x_io_error(Display *d)
{
    // Only a program with a way out saves here; without one Xlib's own ending follows.
    plat_end_now();
    return earlier_io ? earlier_io(d) : 0;
}

}  // namespace

void plat_x_handlers()
{
    // The video's start keeps the handlers it finds and its shut-down puts them back, so these
    // stay in place for the errors that come while the video shuts down.
    const XErrorHandler current = XSetErrorHandler(on_x_error);
    if (current != on_x_error) earlier = current;
    const XIOErrorHandler current_io = XSetIOErrorHandler(on_x_io_error);
    if (current_io != on_x_io_error) earlier_io = current_io;
}

void plat_watch_x_window(SDL_Window *window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.window;
    display = info.info.x11.display;
    plat_x_handlers();
}

void plat_x_settle()
{
    // Errors still on their way (a window destroyed twice) reach this handler, not the one
    // the video's shut-down puts back.
    if (display) XSync(display, False);
    display = nullptr;
    watched = 0;
}

// ---- A destroyed window's size --------------------------------------------------------
// Mesa's software GLX asks a window's size with XGetGeometry and uses the answer unchecked:
// once another client has destroyed the window the answer is whatever lay on its stack, and
// the rasterizer drew into a buffer of that size and crashed. This definition stands in front
// of Xlib's (the programs export it): a failed ask answers the drawable's last size, or zeros.

namespace {

struct known_geometry {
    Drawable drawable = 0;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
};

std::mutex geometry_lock;
known_geometry geometries[16];  // the drawables last asked about, oldest replaced
unsigned next_geometry = 0;

}  // namespace

extern "C" Status XGetGeometry(Display *d, Drawable drawable, Window *root, int *x, int *y, unsigned *width,
                               unsigned *height, unsigned *border, unsigned *depth)
{
    using get_geometry = Status (*)(Display *, Drawable, Window *, int *, int *, unsigned *, unsigned *,
                                    unsigned *, unsigned *);
    static const get_geometry xlib = reinterpret_cast<get_geometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    known_geometry got;
    got.drawable = drawable;
    const Status status = xlib ? xlib(d, drawable, &got.root, &got.x, &got.y, &got.width, &got.height,
                                      &got.border, &got.depth)
                               : 0;
    {
        std::lock_guard<std::mutex> hold(geometry_lock);
        known_geometry *slot = nullptr;
        for (known_geometry &k : geometries)
            if (k.drawable == drawable) slot = &k;
        if (status) {
            if (!slot) slot = &geometries[next_geometry++ % 16];
            *slot = got;
        } else {
            got = slot ? *slot : known_geometry{};
        }
    }
    if (root) *root = got.root;
    if (x) *x = got.x;
    if (y) *y = got.y;
    if (width) *width = got.width;
    if (height) *height = got.height;
    if (border) *border = got.border;
    if (depth) *depth = got.depth;
    return status;
}

// ---- The notice window ------------------------------------------------------------------
// A notice of our own on its own connection to the X server: no process is forked for it, so
// nothing of it outlives the program (the server takes the window away with the connection);
// Return, Escape, space, the OK button and the window's close box answer it; a termination
// signal closes it and hands the signal on to the frame loop, which saves as at any time.

namespace {

std::vector<std::string> box_lines(const char *text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char *c = text; *c; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (*c != '\r') {
            line += *c;
        }
    }
    lines.push_back(line);
    return lines;
}

Display *box_display = nullptr;
XErrorHandler before_box = nullptr;

// The notice's own errors (focus asked for before the window shows) end nothing.
int on_box_error(Display *display, XErrorEvent *e)
{
    if (display == box_display) return 0;
    return before_box ? before_box(display, e) : 0;
}

}  // namespace

int plat_x_message_box(const char *title, const char *text)
{
    // A busy server may turn a connection away for a moment: a few tries before the fallback.
    Display *d = nullptr;
    for (int k = 0; k < 5 && !d; ++k) {
        d = XOpenDisplay(nullptr);
        if (!d) poll(nullptr, 0, 20);
    }
    if (!d) return 0;
    box_display = d;
    before_box = XSetErrorHandler(on_box_error);
    const int screen = DefaultScreen(d);
    // The server's own "fixed" font, else whatever font a new drawing context starts with.
    XFontStruct *loaded = XLoadQueryFont(d, "fixed");
    XFontStruct *font = loaded ? loaded : XQueryFont(d, XGContextFromGC(DefaultGC(d, screen)));
    if (!font) {
        XCloseDisplay(d);
        XSetErrorHandler(before_box);
        box_display = nullptr;
        return 0;
    }
    const std::vector<std::string> lines = box_lines(text);
    const int line_h = font->ascent + font->descent + 2, pad = 16;
    int text_w = 0;
    for (const std::string &l : lines) text_w = std::max(text_w, XTextWidth(font, l.c_str(), static_cast<int>(l.size())));
    const int button_w = 80, button_h = line_h + 10;
    const int w = std::min(std::max(text_w, button_w) + 2 * pad, DisplayWidth(d, screen));
    const int h = std::min(static_cast<int>(lines.size()) * line_h + button_h + 3 * pad, DisplayHeight(d, screen));
    const unsigned long black = BlackPixel(d, screen), white = WhitePixel(d, screen);
    const Window win = XCreateSimpleWindow(d, RootWindow(d, screen), (DisplayWidth(d, screen) - w) / 2,
                                           (DisplayHeight(d, screen) - h) / 2, static_cast<unsigned>(w),
                                           static_cast<unsigned>(h), 1, black, white);
    XStoreName(d, win, title);
    Atom close_atom = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, win, &close_atom, 1);
    XSizeHints hints{};
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = w;
    hints.min_height = hints.max_height = h;
    XSetWMNormalHints(d, win, &hints);
    XSelectInput(d, win, ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapRaised(d, win);
    const GC gc = XCreateGC(d, win, 0, nullptr);
    if (loaded) XSetFont(d, gc, font->fid);
    XSetForeground(d, gc, black);
    const int bx = (w - button_w) / 2, by = h - pad - button_h;

    int result = 1;
    bool open = true, focused = false;
    while (open) {
        while (open && XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            switch (e.type) {
            case Expose:
                if (e.xexpose.count != 0) break;
                XClearWindow(d, win);
                for (size_t i = 0; i < lines.size(); ++i)
                    XDrawString(d, win, gc, pad, pad + font->ascent + static_cast<int>(i) * line_h, lines[i].c_str(),
                                static_cast<int>(lines[i].size()));
                XDrawRectangle(d, win, gc, bx, by, button_w, button_h);
                XDrawString(d, win, gc, bx + (button_w - XTextWidth(font, "OK", 2)) / 2, by + 5 + font->ascent, "OK", 2);
                break;
            case MapNotify:
                // The keys come to the notice without a click on it first.
                if (!focused) XSetInputFocus(d, win, RevertToParent, CurrentTime);
                focused = true;
                break;
            case KeyPress: {
                const KeySym k = XLookupKeysym(&e.xkey, 0);
                if (k == XK_Return || k == XK_KP_Enter || k == XK_Escape || k == XK_space) open = false;
                break;
            }
            case ButtonRelease:
                if (e.xbutton.x >= bx && e.xbutton.x <= bx + button_w && e.xbutton.y >= by && e.xbutton.y <= by + button_h)
                    open = false;
                break;
            case ClientMessage:
                if (static_cast<Atom>(e.xclient.data.l[0]) == close_atom) open = false;
                break;
            default: break;
            }
        }
        if (!open) break;
        if (plat_termination_waiting()) {
            result = -1;
            break;
        }
        // The signal's flag is looked at a few times a second while the notice waits.
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
    }
    XFreeGC(d, gc);
    XDestroyWindow(d, win);
    if (loaded) XFreeFont(d, loaded);
    else XFreeFontInfo(nullptr, font, 1);
    XCloseDisplay(d);
    XSetErrorHandler(before_box);
    box_display = nullptr;
    return result;
}
