// The X server's errors about the program's own window. When another client destroys the
// window, the drawing that follows draws on nothing; Xlib's own handler would end the
// program at once with nothing saved. Here the program ends as a termination signal ends it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "PLAT_internal.H"

namespace {

XErrorHandler earlier = nullptr;
bool installed = false;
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

}  // namespace

void plat_watch_x_window(SDL_Window *window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    watched = info.info.x11.window;
    display = info.info.x11.display;
    if (installed) return;
    installed = true;
    earlier = XSetErrorHandler(on_x_error);
}

void plat_x_settle()
{
    // Errors still on their way (a window destroyed twice) reach this handler, not the one
    // the video's shut-down puts back.
    if (display) XSync(display, False);
    display = nullptr;
    watched = 0;
}
