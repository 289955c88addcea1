// Window, OpenGL context, messages, display mode, cursor and message box: SDL2 for the
// screen, or the scripted backend for tests.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <thread>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PLAT.H"
#include "PLAT_KEYS.H"
#include "PLAT_internal.H"

namespace {

struct plat_window {
    std::string class_name;
    SDL_Window *sdl = nullptr;
    SDL_GLContext gl = nullptr;
};

std::map<std::string, PLAT_window_proc> classes;
std::set<plat_window *> windows;
std::deque<PLAT_msg> queue;
plat_window *main_window = nullptr;  // the window created last: where a quit request goes
long swaps = 0;
long quit_at_swap = 0;
double last_present = -1.0;       // when the last frame was presented (after its wait), -1 none
double refresh_hz = 0.0;          // the display's rate, read when a window opens (0 not yet)
std::FILE *frame_log = nullptr;
double frame_logged_at = -1.0;
bool quit_posted = false;
int cursor_shown = 1;
bool video_up = false;
int last_mouse_x = -1, last_mouse_y = -1;

// The mode a window takes when it opens (0 x 0: the desktop's own, an ordinary window).
SDL_DisplayMode pending_mode = {};

// The scripted display and keyboard.
const int default_desktop[3] = {1024, 768, 16};
int script_desktop[3] = {1024, 768, 16};
int script_original[3] = {1024, 768, 16};
std::vector<int> script_modes;
int script_refuse = 0, script_fail_window = 0, script_fail_context = 0;
double script_refresh = 60.0;
bool script_pace = false;
std::set<int> script_keys;
std::function<void(const char *, const char *)> script_box;

// Why the X server's driver was not taken on an X display ("" when it was, or none was asked).
// Main thread; set at each start of the video.
std::string x11_refusal;

bool ensure_video()
{
    if (video_up) return true;
    // Termination signals are ours (PLAT_signal.cpp), not turned into SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    plat_x_handlers();
    // On an X display the X server's driver is asked for by name first, and its failure (a
    // loaded server that does not answer) is kept to be told: the driver SDL takes next may
    // open another screen at another size.
    x11_refusal.clear();
    const char *display = std::getenv("DISPLAY");
    int status = -1;
    if (display && display[0] && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        status = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (status != 0) x11_refusal = SDL_GetError()[0] ? SDL_GetError() : "no reason given";
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (status != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // What is typed comes as the window system composes it (accented letters, dead keys).
    SDL_StartTextInput();
    video_up = true;
    return true;
}

plat_window *find_sdl_window(Uint32 id)
{
    for (plat_window *w : windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == id) return w;
    return main_window;
}

int vk_from_scancode(SDL_Scancode sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return '0';
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return PLAT_VK_NUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return PLAT_VK_F1 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
    case SDL_SCANCODE_KP_0: return PLAT_VK_NUMPAD0;
    case SDL_SCANCODE_KP_MULTIPLY: return PLAT_VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return PLAT_VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return PLAT_VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return PLAT_VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return PLAT_VK_DIVIDE;
    case SDL_SCANCODE_KP_ENTER: return PLAT_VK_RETURN;
    case SDL_SCANCODE_BACKSPACE: return PLAT_VK_BACK;
    case SDL_SCANCODE_TAB: return PLAT_VK_TAB;
    case SDL_SCANCODE_RETURN: return PLAT_VK_RETURN;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return PLAT_VK_SHIFT;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return PLAT_VK_CONTROL;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return PLAT_VK_ALT;
    case SDL_SCANCODE_PAUSE: return PLAT_VK_PAUSE;
    case SDL_SCANCODE_CAPSLOCK: return PLAT_VK_CAPSLOCK;
    case SDL_SCANCODE_ESCAPE: return PLAT_VK_ESCAPE;
    case SDL_SCANCODE_SPACE: return PLAT_VK_SPACE;
    case SDL_SCANCODE_PAGEUP: return PLAT_VK_PAGEUP;
    case SDL_SCANCODE_PAGEDOWN: return PLAT_VK_PAGEDOWN;
    case SDL_SCANCODE_END: return PLAT_VK_END;
    case SDL_SCANCODE_HOME: return PLAT_VK_HOME;
    case SDL_SCANCODE_LEFT: return PLAT_VK_LEFT;
    case SDL_SCANCODE_UP: return PLAT_VK_UP;
    case SDL_SCANCODE_RIGHT: return PLAT_VK_RIGHT;
    case SDL_SCANCODE_DOWN: return PLAT_VK_DOWN;
    case SDL_SCANCODE_INSERT: return PLAT_VK_INSERT;
    case SDL_SCANCODE_DELETE: return PLAT_VK_DELETE;
    case SDL_SCANCODE_NUMLOCKCLEAR: return PLAT_VK_NUMLOCK;
    case SDL_SCANCODE_SCROLLLOCK: return PLAT_VK_SCROLLLOCK;
    case SDL_SCANCODE_SEMICOLON: return PLAT_VK_SEMICOLON;
    case SDL_SCANCODE_EQUALS: return PLAT_VK_EQUALS;
    case SDL_SCANCODE_COMMA: return PLAT_VK_COMMA;
    case SDL_SCANCODE_MINUS: return PLAT_VK_MINUS;
    case SDL_SCANCODE_PERIOD: return PLAT_VK_PERIOD;
    case SDL_SCANCODE_SLASH: return PLAT_VK_SLASH;
    case SDL_SCANCODE_GRAVE: return PLAT_VK_GRAVE;
    case SDL_SCANCODE_LEFTBRACKET: return PLAT_VK_LEFTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return PLAT_VK_BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET: return PLAT_VK_RIGHTBRACKET;
    case SDL_SCANCODE_APOSTROPHE: return PLAT_VK_QUOTE;
    default: return 0;
    }
}

}  // namespace

// A byte that starts no well-formed sequence is passed over.
int plat_utf8_code_points(const char *text, unsigned *out, int max)
{
    const unsigned char *s = reinterpret_cast<const unsigned char *>(text ? text : "");
    int n = 0;
    for (std::size_t i = 0; s[i] && n < max;) {
        const unsigned char b = s[i];
        int more = 0;
        unsigned cp = b, least = 0;
        if (b >= 0xC2 && b <= 0xDF) more = 1, cp = b & 0x1Fu, least = 0x80;
        else if (b >= 0xE0 && b <= 0xEF) more = 2, cp = b & 0x0Fu, least = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) more = 3, cp = b & 0x07u, least = 0x10000;
        else if (b >= 0x80) {
            ++i;
            continue;
        }
        int k = 1;
        for (; k <= more && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3Fu);
        if (k <= more || (more && cp < least) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            ++i;
            continue;
        }
        i += (std::size_t)more + 1;
        out[n++] = cp;
    }
    return n;
}

// Letters and punctuation follow the keyboard layout; digits, keypad and the rest follow the key's place.
int plat_vk_from_sdl(int scancode, int keycode)
{
    const SDL_Scancode sc = (SDL_Scancode)scancode;
    const SDL_Keycode sym = (SDL_Keycode)keycode;
    if (sym >= 'a' && sym <= 'z') return (int)(sym - 'a' + 'A');
    switch (sym) {
    case SDLK_SEMICOLON: return PLAT_VK_SEMICOLON;
    case SDLK_EQUALS: return PLAT_VK_EQUALS;
    case SDLK_COMMA: return PLAT_VK_COMMA;
    case SDLK_MINUS: return PLAT_VK_MINUS;
    case SDLK_PERIOD: return PLAT_VK_PERIOD;
    case SDLK_SLASH: return PLAT_VK_SLASH;
    case SDLK_BACKQUOTE: return PLAT_VK_GRAVE;
    case SDLK_LEFTBRACKET: return PLAT_VK_LEFTBRACKET;
    case SDLK_BACKSLASH: return PLAT_VK_BACKSLASH;
    case SDLK_RIGHTBRACKET: return PLAT_VK_RIGHTBRACKET;
    case SDLK_QUOTE: return PLAT_VK_QUOTE;
    default: break;
    }
    const bool digit_row = sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0;
    if (!digit_row && sym >= '0' && sym <= '9') return (int)sym;
    return vk_from_scancode(sc);
}

namespace {

void post(plat_window *w, unsigned message, long wparam, long lparam)
{
    // Closing the last window also ends SDL's event stream: one close request is enough.
    if (message == PLAT_MSG_CLOSE)
        for (const PLAT_msg &m : queue)
            if (m.window == w && m.message == message && m.wparam == wparam) return;
    queue.push_back(PLAT_msg{w, message, wparam, lparam});
}

// A window's new size replaces one still waiting: only the last size counts.
void post_size(plat_window *w, int width, int height)
{
    for (auto it = queue.begin(); it != queue.end();)
        it = it->window == w && it->message == PLAT_MSG_SIZE ? queue.erase(it) : it + 1;
    post(w, PLAT_MSG_SIZE, 0, PLAT_mouse_lparam(width, height));
}

void post_mouse_move_if_moved(plat_window *w, int x, int y)
{
    if (x == last_mouse_x && y == last_mouse_y) return;
    last_mouse_x = x;
    last_mouse_y = y;
    post(w, PLAT_MSG_MOUSEMOVE, 0, PLAT_mouse_lparam(x, y));
}

void gather_sdl_events()
{
    if (!video_up) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (main_window) post(main_window, PLAT_MSG_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT: {
            plat_window *w = find_sdl_window(e.window.windowID);
            if (!w) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) post(w, PLAT_MSG_CLOSE, 0, 0);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) post(w, PLAT_MSG_PAINT, 0, 0);
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && w->sdl) {
                int width = 0, height = 0;
                SDL_GL_GetDrawableSize(w->sdl, &width, &height);
                post_size(w, width, height);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            plat_window *w = find_sdl_window(e.text.windowID);
            unsigned points[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            const int n = plat_utf8_code_points(e.text.text, points, SDL_TEXTINPUTEVENT_TEXT_SIZE);
            for (int i = 0; i < n; ++i) post(w, PLAT_MSG_CHAR, (long)points[i], 0);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int vk = plat_vk_from_sdl(e.key.keysym.scancode, e.key.keysym.sym);
            if (vk == 0) break;
            const Uint16 mod = e.key.keysym.mod;
            const long flags = PLAT_KEY_MODS_KNOWN | ((mod & KMOD_SHIFT) ? PLAT_KEY_SHIFT : 0) |
                               ((mod & KMOD_CTRL) ? PLAT_KEY_CTRL : 0) |
                               (SDL_IsTextInputActive() ? PLAT_KEY_TEXT_APART : 0);
            post(find_sdl_window(e.key.windowID), e.type == SDL_KEYDOWN ? PLAT_MSG_KEYDOWN : PLAT_MSG_KEYUP, vk, flags);
            break;
        }
        case SDL_MOUSEMOTION:
            post_mouse_move_if_moved(find_sdl_window(e.motion.windowID), e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            unsigned msg;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) msg = down ? PLAT_MSG_LBUTTONDOWN : PLAT_MSG_LBUTTONUP;
            else if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? PLAT_MSG_RBUTTONDOWN : PLAT_MSG_RBUTTONUP;
            else break;
            plat_window *w = find_sdl_window(e.button.windowID);
            post_mouse_move_if_moved(w, e.button.x, e.button.y);
            post(w, msg, 0, PLAT_mouse_lparam(e.button.x, e.button.y));
            break;
        }
        case SDL_JOYBUTTONDOWN:
            if (main_window) post(main_window, PLAT_MSG_JOYBUTTON, e.jbutton.button, 0);
            break;
        default:
            break;
        }
    }
}

SDL_Window *create_sdl_window(const char *title, int width, int height, int colour_bits, int depth_bits)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int rgb[3] = {colour_bits == 16 ? 5 : 8, colour_bits == 16 ? 6 : 8, colour_bits == 16 ? 5 : 8};
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, rgb[0]);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, rgb[1]);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, rgb[2]);
    const bool fullscreen = pending_mode.w > 0;
    // A window may take any size: the frame loop lays its drawing and its clicks out anew.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    // The deepest depth buffer the driver has, down to 16 bits.
    for (int depth : {depth_bits, 24, 16}) {
        if (depth > depth_bits) continue;
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_Window *win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!win) continue;
        if (fullscreen && SDL_SetWindowDisplayMode(win, &pending_mode) != 0) {
            SDL_DestroyWindow(win);
            return nullptr;
        }
        return win;
    }
    return nullptr;
}

}  // namespace

// ---- Classes and windows ----------------------------------------------------------------

int PLAT_register_class(const char *class_name, PLAT_window_proc proc)
{
    if (!class_name || !proc) return 0;
    classes[class_name] = proc;
    return 1;
}

void PLAT_unregister_class(const char *class_name)
{
    if (class_name) classes.erase(class_name);
}

void *PLAT_create_window(const char *class_name, const char *title, int, int, int width, int height,
                         int colour_bits, int depth_bits)
{
    if (!class_name || !classes.count(class_name)) return nullptr;
    plat_window *w = new plat_window;
    w->class_name = class_name;
    refresh_hz = 0.0;  // the new window's display tells its rate
    last_present = -1.0;
    if (plat_scripted) {
        if (script_fail_window) {
            delete w;
            return nullptr;
        }
    } else {
        if (!ensure_video()) {
            delete w;
            return nullptr;
        }
        w->sdl = create_sdl_window(title ? title : "", width, height, colour_bits, depth_bits);
        if (!w->sdl) {
            delete w;
            return nullptr;
        }
        plat_watch_x_window(w->sdl);
    }
    windows.insert(w);
    main_window = w;
    quit_posted = false;
    post(w, PLAT_MSG_CREATE, 0, 0);
    return w;
}

void PLAT_show_window(void *window, int show_flag)
{
    plat_window *w = static_cast<plat_window *>(window);
    if (!windows.count(w)) return;
    if (w->sdl) {
        if (show_flag) SDL_ShowWindow(w->sdl);
        else SDL_HideWindow(w->sdl);
    }
    if (show_flag) post(w, PLAT_MSG_PAINT, 0, 0);
}

void PLAT_destroy_window(void *window)
{
    plat_window *w = static_cast<plat_window *>(window);
    if (!windows.count(w)) return;
    PLAT_release_gl_context(w);
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    windows.erase(w);
    for (auto it = queue.begin(); it != queue.end();) it = it->window == w ? queue.erase(it) : it + 1;
    if (main_window == w) main_window = nullptr;
    delete w;
    if (windows.empty() && video_up) {
        plat_x_settle();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_up = false;
    }
}

void *PLAT_window_dc(void *window) { return window; }
void *PLAT_begin_paint(void *window) { return window; }
void PLAT_end_paint(void *) {}

int PLAT_create_gl_context(void *dc)
{
    plat_window *w = static_cast<plat_window *>(dc);
    if (!windows.count(w)) return 0;
    if (plat_scripted) return script_fail_context ? 0 : 1;
    if (!w->gl) w->gl = SDL_GL_CreateContext(w->sdl);
    if (!w->gl) return 0;
    if (SDL_GL_MakeCurrent(w->sdl, w->gl) != 0) return 0;
    SDL_GL_SetSwapInterval(1);
    return 1;
}

void PLAT_release_gl_context(void *dc)
{
    plat_window *w = static_cast<plat_window *>(dc);
    if (!windows.count(w) || !w->gl) return;
    SDL_GL_MakeCurrent(w->sdl, nullptr);
    SDL_GL_DeleteContext(w->gl);
    w->gl = nullptr;
}

void *PLAT_gl_proc_address(const char *name)
{
    if (plat_scripted || !video_up || !name) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

void PLAT_sleep(double seconds)
{
    if (seconds <= 0.0) return;
    if (plat_scripted) {
        if (script_pace) plat_script_time += seconds;
        return;
    }
    if (PLAT_clock_stepped()) return PLAT_step_clock_by(seconds);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A swap that came back before a refresh period had passed since the last one was not
// paced by the display: the rest of the period is waited out here. An unattended run, which
// its frames end and nobody watches, presents them as soon as they are drawn.
static void pace_presented_frame()
{
    const double period = 1.0 / PLAT_refresh_rate();
    const double now = PLAT_time_sec();
    if (quit_at_swap <= 0 && last_present >= 0.0 && now >= last_present && now < last_present + period)
        PLAT_sleep(last_present + period - now);
    last_present = PLAT_time_sec();
}

// Every presented frame counts toward an unattended run's end.
static void count_presented_frame()
{
    pace_presented_frame();
    ++swaps;
    if (frame_log) {
        const double now = PLAT_time_sec();
        if (frame_logged_at < 0.0 || now - frame_logged_at >= 0.25) {
            std::fprintf(frame_log, "%.3f %ld\n", now, swaps);
            std::fflush(frame_log);
            frame_logged_at = now;
        }
    }
    if (quit_at_swap > 0 && swaps >= quit_at_swap && !quit_posted && main_window) {
        quit_posted = true;
        // Nobody is there to answer a question or an alert: the run ends as on a signal.
        post(main_window, PLAT_MSG_CLOSE, PLAT_CLOSE_TERMINATE, 0);
    }
}

void PLAT_swap_current()
{
    if (!plat_scripted && video_up) {
        if (SDL_Window *w = SDL_GL_GetCurrentWindow()) SDL_GL_SwapWindow(w);
    }
    count_presented_frame();
}

void PLAT_swap_buffers(void *dc)
{
    plat_window *w = static_cast<plat_window *>(dc);
    if (windows.count(w) && w->sdl) SDL_GL_SwapWindow(w->sdl);
    count_presented_frame();
}

long PLAT_swap_count() { return swaps; }

double PLAT_refresh_rate()
{
    if (plat_scripted) return script_refresh > 0.0 ? script_refresh : 60.0;
    if (refresh_hz <= 0.0 && video_up) {
        SDL_DisplayMode m;
        SDL_Window *w = main_window ? main_window->sdl : nullptr;
        if (w && SDL_GetWindowDisplayMode(w, &m) == 0 && m.refresh_rate > 0) refresh_hz = m.refresh_rate;
        else if (SDL_GetCurrentDisplayMode(0, &m) == 0 && m.refresh_rate > 0) refresh_hz = m.refresh_rate;
    }
    return refresh_hz > 0.0 ? refresh_hz : 60.0;
}

void PLAT_log_frames(const char *path)
{
    if (frame_log) std::fclose(frame_log);
    frame_log = path && path[0] ? PLAT_write_open(path, "a") : nullptr;
    frame_logged_at = -1.0;
}

namespace {
std::vector<std::string> program_arguments;  // written once by the process entry, then only read
}  // namespace

void PLAT_keep_arguments(int argc, const char *const *argv)
{
    program_arguments.clear();
    for (int k = 1; k < argc && argv; ++k) program_arguments.emplace_back(argv[k] ? argv[k] : "");
}

const std::vector<std::string> &PLAT_arguments() { return program_arguments; }

void PLAT_quit_after_frames(long n)
{
    quit_at_swap = n > 0 ? swaps + n : 0;
    quit_posted = false;
}

// ---- Messages ---------------------------------------------------------------------------

int PLAT_peek_message(PLAT_msg *msg)
{
    if (!plat_scripted) gather_sdl_events();
    plat_udp_gather();
    if (main_window && plat_take_termination()) post(main_window, PLAT_MSG_CLOSE, PLAT_CLOSE_TERMINATE, 0);
    if (queue.empty()) return 0;
    if (msg) *msg = queue.front();
    queue.pop_front();
    return 1;
}

long PLAT_dispatch_message(const PLAT_msg *msg)
{
    if (!msg) return 0;
    plat_window *w = static_cast<plat_window *>(msg->window);
    if (!windows.count(w)) return 0;
    auto it = classes.find(w->class_name);
    if (it == classes.end()) return 0;
    return it->second(msg->window, msg->message, msg->wparam, msg->lparam);
}

int PLAT_wait_message(double timeout_s)
{
    // An unattended run ends after its frames, not after their time-outs; on a stepped clock
    // a time-out that runs out passes on the clock alone.
    if (quit_at_swap > 0 && !PLAT_clock_stepped()) timeout_s = 0.0;
    if (!plat_scripted) gather_sdl_events();
    plat_udp_gather();
    if (main_window && plat_take_termination()) post(main_window, PLAT_MSG_CLOSE, PLAT_CLOSE_TERMINATE, 0);
    // Without SDL's window events the controllers' presses are taken here; with them they
    // arrive among the window's events, and a press during the wait ends it.
    if ((plat_scripted || !video_up) && plat_joy_take_presses() > 0 && main_window)
        post(main_window, PLAT_MSG_JOYBUTTON, 0, 0);
    if (!queue.empty()) return 1;
    if (timeout_s <= 0.0) return 0;
    int got = 0;
    if (plat_scripted || !video_up || PLAT_clock_stepped()) {
        PLAT_sleep(timeout_s);
    } else if (!plat_joy_attached()) {
        // A second at a time: a termination signal does not wake the wait, and a tool at rest
        // waits until a message comes.
        const double end = PLAT_time_sec() + timeout_s;
        for (double left = timeout_s; left > 0.0 && !plat_termination_waiting(); left = end - PLAT_time_sec()) {
            if (SDL_WaitEventTimeout(nullptr, (int)(std::min(left, 1.0) * 1000.0 + 0.5))) {
                gather_sdl_events();
                got = queue.empty() ? 0 : 1;
                break;
            }
        }
    } else {
        // The controllers are read every 20 ms of the wait, so that a pressed button ends it.
        const double end = PLAT_time_sec() + timeout_s;
        for (double left = timeout_s; left > 0.0; left = end - PLAT_time_sec()) {
            const bool event = SDL_WaitEventTimeout(nullptr, (int)(std::min(left, 0.02) * 1000.0 + 0.5)) != 0;
            if (!event) plat_joy_update();
            gather_sdl_events();
            if (!queue.empty() || event) break;
        }
        got = queue.empty() ? 0 : 1;
    }
    // The frame after a wait presents a refresh period after it, as on a display that
    // paces the swap.
    last_present = PLAT_time_sec();
    return got;
}

void PLAT_test_resize_window(void *window, int width, int height)
{
    plat_window *w = static_cast<plat_window *>(window);
    if (!windows.count(w)) return;
    if (w->sdl) SDL_SetWindowSize(w->sdl, width, height);
    else post_size(w, width, height);
}

void PLAT_post_message(void *window, unsigned message, long wparam, long lparam)
{
    post(static_cast<plat_window *>(window), message, wparam, lparam);
}

long PLAT_default_window_proc(void *, unsigned, long, long) { return 0; }

int PLAT_key_is_down(int vk)
{
    if (plat_scripted) return script_keys.count(vk) ? 1 : 0;
    if (!video_up) return 0;
    const SDL_Keymod mod = SDL_GetModState();
    if (vk == PLAT_VK_SHIFT) return (mod & KMOD_SHIFT) ? 1 : 0;
    if (vk == PLAT_VK_CONTROL) return (mod & KMOD_CTRL) ? 1 : 0;
    if (vk == PLAT_VK_ALT) return (mod & KMOD_ALT) ? 1 : 0;
    int count = 0;
    const Uint8 *state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc)
        if (state[sc] && vk_from_scancode((SDL_Scancode)sc) == vk) return 1;
    return 0;
}

// ---- Display mode and cursor ------------------------------------------------------------

void PLAT_display_mode(int *width, int *height, int *bits)
{
    int w = 0, h = 0, b = 0;
    if (plat_scripted) {
        w = script_desktop[0];
        h = script_desktop[1];
        b = script_desktop[2];
    } else if (ensure_video()) {
        SDL_DisplayMode m;
        if (SDL_GetCurrentDisplayMode(0, &m) == 0) {
            w = m.w;
            h = m.h;
            b = (int)SDL_BITSPERPIXEL(m.format);
        }
    }
    if (width) *width = w;
    if (height) *height = h;
    if (bits) *bits = b;
}

int PLAT_display_mode_count()
{
    if (plat_scripted) return (int)script_modes.size() / 3;
    if (!ensure_video()) return 0;
    const int n = SDL_GetNumDisplayModes(0);
    return n > 0 ? n : 0;
}

int PLAT_display_mode_at(int index, int *width, int *height, int *bits)
{
    int w = 0, h = 0, b = 0, ok = 0;
    if (plat_scripted) {
        if (index >= 0 && index < PLAT_display_mode_count()) {
            w = script_modes[3 * index];
            h = script_modes[3 * index + 1];
            b = script_modes[3 * index + 2];
            ok = 1;
        }
    } else if (ensure_video()) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, index, &m) == 0) {
            w = m.w;
            h = m.h;
            b = (int)SDL_BITSPERPIXEL(m.format);
            ok = 1;
        }
    }
    if (width) *width = w;
    if (height) *height = h;
    if (bits) *bits = b;
    return ok;
}

int PLAT_change_display_mode(int width, int height, int bits)
{
    if (plat_scripted) {
        if (script_refuse) return 0;
        script_desktop[0] = width;
        script_desktop[1] = height;
        script_desktop[2] = bits;
        return 1;
    }
    if (!ensure_video()) return 0;
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        if (m.w != width || m.h != height || (int)SDL_BITSPERPIXEL(m.format) != bits) continue;
        pending_mode = m;
        // A window already open switches now; otherwise the next window opens in the mode.
        if (main_window && main_window->sdl) {
            if (SDL_SetWindowDisplayMode(main_window->sdl, &m) != 0 ||
                SDL_SetWindowFullscreen(main_window->sdl, SDL_WINDOW_FULLSCREEN) != 0) {
                pending_mode = SDL_DisplayMode{};
                return 0;
            }
        }
        return 1;
    }
    return 0;
}

void PLAT_restore_display_mode()
{
    if (plat_scripted) {
        for (int i = 0; i < 3; ++i) script_desktop[i] = script_original[i];
        return;
    }
    const bool was_switched = pending_mode.w > 0;
    pending_mode = SDL_DisplayMode{};
    if (was_switched && main_window && main_window->sdl) SDL_SetWindowFullscreen(main_window->sdl, 0);
}

void PLAT_show_cursor(int show)
{
    cursor_shown = show ? 1 : 0;
    if (!plat_scripted && video_up) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int PLAT_cursor_shown() { return cursor_shown; }

// ---- Message box ------------------------------------------------------------------------

std::string PLAT_video_driver()
{
    if (plat_scripted) return "scripted";
    const char *name = video_up ? SDL_GetCurrentVideoDriver() : nullptr;
    std::string text = name ? name : "none";
    if (!x11_refusal.empty()) text += " (the X driver failed: " + x11_refusal + ")";
    return text;
}

int PLAT_display_available(std::string *why)
{
    auto named = [](const char *variable) {
        const char *v = std::getenv(variable);
        return v && v[0];
    };
    // A driver the user named is the user's choice, whatever it shows.
    const bool chosen = named("SDL_VIDEODRIVER");
    std::string reason;
    if (plat_scripted) reason = "the scripted backend has no screen";
    // No display named: SDL is not started at all, as each driver it would try says why not.
    else if (!chosen && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) reason = "DISPLAY is not set";
    else if (!ensure_video()) reason = std::string("no video driver started: ") + SDL_GetError();
    else {
        const char *name = SDL_GetCurrentVideoDriver();
        bool unseen = false;
        for (const char *none : {"offscreen", "dummy", "evdev"}) unseen = unseen || (name && std::strcmp(name, none) == 0);
        if (!unseen || chosen) return 1;
        reason = x11_refusal.empty() ? std::string("no video driver that shows a window started")
                                     : "the X display " + std::string(std::getenv("DISPLAY")) +
                                           " does not answer: " + x11_refusal;
    }
    if (why) *why = reason;
    return 0;
}

void PLAT_message_box(const char *title, const char *text)
{
    if (!title) title = "";
    if (!text) text = "";
    // Our own notice window where there is an X server: it hears a termination signal and
    // leaves it to the frame loop, which saves as at any time (one already waiting shows none).
    if (!plat_scripted && (plat_termination_waiting() || plat_x_message_box(title, text) != 0)) return;
    // The system's box blocks with no way to hear a signal: one then ends the program from the
    // signal's watcher.
    struct box_guard {
        box_guard() { plat_box_enter(); }
        ~box_guard() { plat_box_leave(); }
    } guard;
    if (plat_scripted && script_box) {
        script_box(title, text);
        return;
    }
    if (PLAT_display_available() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, nullptr) == 0)
        return;
    std::fprintf(stderr, "%s\n%s\n", title, text);
    std::fflush(stderr);
}

void PLAT_beep()
{
    // The screen has no bell of its own; the message box that follows is the signal.
}

// ---- Scripted backend -------------------------------------------------------------------

void PLAT_use_scripted_backend()
{
    plat_scripted = true;
    PLAT_script_reset();
}

void PLAT_use_system_backend()
{
    PLAT_script_reset();
    plat_scripted = false;
}

int PLAT_is_scripted() { return plat_scripted ? 1 : 0; }

void PLAT_script_set_key(int vk, int down)
{
    if (down) script_keys.insert(vk);
    else script_keys.erase(vk);
}

void PLAT_script_set_desktop_mode(int width, int height, int bits)
{
    script_desktop[0] = script_original[0] = width;
    script_desktop[1] = script_original[1] = height;
    script_desktop[2] = script_original[2] = bits;
}

void PLAT_script_set_mode_list(const std::vector<int> &width_height_bits) { script_modes = width_height_bits; }
void PLAT_script_refuse_mode_switch(int refuse) { script_refuse = refuse; }
void PLAT_script_fail_window(int fail) { script_fail_window = fail; }
void PLAT_script_fail_context(int fail) { script_fail_context = fail; }
void PLAT_script_message_box(std::function<void(const char *title, const char *text)> box) { script_box = box; }
void PLAT_script_lose_display() { plat_end_now(); }
void PLAT_script_set_refresh_rate(double hz) { script_refresh = hz; }
void PLAT_script_pace(int on) { script_pace = on != 0; }

void PLAT_script_reset()
{
    while (!windows.empty()) PLAT_destroy_window(*windows.begin());
    queue.clear();
    classes.clear();
    main_window = nullptr;
    swaps = 0;
    quit_at_swap = 0;
    quit_posted = false;
    last_present = -1.0;
    script_refresh = 60.0;
    script_pace = false;
    cursor_shown = 1;
    last_mouse_x = last_mouse_y = -1;
    pending_mode = SDL_DisplayMode{};
    for (int i = 0; i < 3; ++i) script_desktop[i] = script_original[i] = default_desktop[i];
    script_modes.clear();
    script_refuse = script_fail_window = script_fail_context = 0;
    script_keys.clear();
    script_box = nullptr;
    plat_script_time = 0.0;
}
