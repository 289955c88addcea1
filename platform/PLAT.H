// The thin layer between the programs and the operating system: window and OpenGL
// context, window messages, display mode, cursor, message box, clock, folders, modules
// and the small synchronisation objects. Nothing above this layer includes a system header.
//
// A scripted backend stands in for the screen in tests: its clock only moves when the
// test moves it, its windows and contexts exist only on paper, and its message queue is
// filled by the test.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// ---- Clock ----------------------------------------------------------------------------

// Monotonic seconds since the process started (or the scripted clock in tests).
double PLAT_time_sec();

// A stepped clock, for a test's unattended run on the system backend: from PLAT_step_clock(1)
// the clock stands and moves only by PLAT_step_clock_by (the frame loop moves it by each
// frame's period), and a sleep or a wait for messages that runs out moves it by its time
// instead of waiting. PLAT_step_clock(0) goes back to the wall, on from where it stood.
void PLAT_step_clock(int on);
int PLAT_clock_stepped();
void PLAT_step_clock_by(double seconds);
// Sleeps for the given seconds; the scripted backend (when it paces) and a stepped clock
// move the clock by them instead.
void PLAT_sleep(double seconds);

// ---- Window messages ------------------------------------------------------------------

enum {
    PLAT_MSG_CREATE = 0x0001,       // the window was created (first message it sees)
    PLAT_MSG_DESTROY = 0x0002,      // the window is being destroyed
    PLAT_MSG_SIZE = 0x0005,         // the window's drawing area has a new size: lparam PLAT_mouse_lparam(width, height)
    PLAT_MSG_PAINT = 0x000F,        // the window must be drawn again
    PLAT_MSG_CLOSE = 0x0010,        // the user asked to close the window; wparam PLAT_CLOSE_TERMINATE:
                                    // a termination signal asks the process to end
    PLAT_MSG_KEYDOWN = 0x0100,      // wparam: virtual key (PLAT_VK_...)
    PLAT_MSG_KEYUP = 0x0101,        // wparam: virtual key
    PLAT_MSG_CHAR = 0x0102,         // wparam: a character typed, as its Unicode code point (a letter
                                    // composed from a dead key or an input method comes whole)
    PLAT_MSG_MOUSEMOVE = 0x0200,    // lparam: PLAT_mouse_lparam(x, y), client pixels, y from the top
    PLAT_MSG_LBUTTONDOWN = 0x0201,
    PLAT_MSG_LBUTTONUP = 0x0202,
    PLAT_MSG_RBUTTONDOWN = 0x0204,
    PLAT_MSG_RBUTTONUP = 0x0205,
    PLAT_MSG_JOYBUTTON = 0x0300,    // a controller's button went down (its state is still polled)
    PLAT_MSG_USER = 0x0400          // the program's own message (posted with PLAT_post_message)
};

enum { PLAT_CLOSE_WINDOW = 0, PLAT_CLOSE_TERMINATE = 1 };

// Termination signals (SIGTERM, SIGINT, SIGHUP) arrive as PLAT_MSG_CLOSE with PLAT_CLOSE_TERMINATE
// at the next peek. While a blocking system message box is up no frame runs, so
// `end_while_blocked` (which must not return) is called from another thread then; and when
// the connection to the display is lost (a logout, the client killed), from the call that
// found it lost. Null puts the system's default back.
void PLAT_catch_termination(void (*end_while_blocked)());
// Ends the process at once with the status, running nothing of the program's (no destructors,
// no exit handlers: other threads may still be running), after removing the names of the
// shared blocks it writes.
[[noreturn]] void PLAT_exit_now(int status);
// Foreign code (a plug-in's) runs on the main thread from PLAT_foreign_enter to
// PLAT_foreign_leave; a call made from within it is part of it. A termination signal that comes
// while such a call runs is taken by the frame loop once the call returns; when it has not
// returned `end_after` seconds after it began, the program ends through `end_while_blocked`.
// A call that has run `report_after` seconds is told to `slow` once, on another thread.
// Heard only once PLAT_catch_termination has set a way out.
void PLAT_foreign_watch(void (*slow)(double seconds), double report_after, double end_after);
void PLAT_foreign_enter();
void PLAT_foreign_leave();

// Mouse position (and a window's size) packed into lparam: x in the low 16 bits, y in the high
// 16 bits, both signed.
inline long PLAT_mouse_lparam(int x, int y) { return (long)((x & 0xFFFF) | ((y & 0xFFFF) << 16)); }
inline int PLAT_mouse_x(long lparam) { return (short)(lparam & 0xFFFF); }
inline int PLAT_mouse_y(long lparam) { return (short)((lparam >> 16) & 0xFFFF); }

// Virtual-key codes of the key messages: letters are their upper-case character, the top-row
// digits their digit, the rest as below.
enum {
    PLAT_VK_BACK = 8, PLAT_VK_TAB = 9, PLAT_VK_RETURN = 13, PLAT_VK_SHIFT = 16, PLAT_VK_CONTROL = 17,
    PLAT_VK_ALT = 18, PLAT_VK_PAUSE = 19, PLAT_VK_CAPSLOCK = 20, PLAT_VK_ESCAPE = 27, PLAT_VK_SPACE = 32,
    PLAT_VK_PAGEUP = 33, PLAT_VK_PAGEDOWN = 34, PLAT_VK_END = 35, PLAT_VK_HOME = 36,
    PLAT_VK_LEFT = 37, PLAT_VK_UP = 38, PLAT_VK_RIGHT = 39, PLAT_VK_DOWN = 40,
    PLAT_VK_INSERT = 45, PLAT_VK_DELETE = 46,
    PLAT_VK_0 = 48,  // '0' .. '9' are 48 .. 57
    PLAT_VK_A = 65,  // 'A' .. 'Z' are 65 .. 90
    PLAT_VK_NUMPAD0 = 96,  // keypad 0 .. 9 are 96 .. 105
    PLAT_VK_MULTIPLY = 106, PLAT_VK_ADD = 107, PLAT_VK_SUBTRACT = 109, PLAT_VK_DECIMAL = 110,
    PLAT_VK_DIVIDE = 111,
    PLAT_VK_F1 = 112,  // F1 .. F12 are 112 .. 123
    PLAT_VK_NUMLOCK = 144, PLAT_VK_SCROLLLOCK = 145,
    PLAT_VK_SEMICOLON = 186, PLAT_VK_EQUALS = 187, PLAT_VK_COMMA = 188, PLAT_VK_MINUS = 189,
    PLAT_VK_PERIOD = 190, PLAT_VK_SLASH = 191, PLAT_VK_GRAVE = 192, PLAT_VK_LEFTBRACKET = 219,
    PLAT_VK_BACKSLASH = 220, PLAT_VK_RIGHTBRACKET = 221, PLAT_VK_QUOTE = 222
};

// 1 while the key is held (Shift and Control are what the key handling asks about).
int PLAT_key_is_down(int vk);

struct PLAT_msg {
    void *window;
    unsigned message;
    long wparam;
    long lparam;
};

typedef long (*PLAT_window_proc)(void *window, unsigned message, long wparam, long lparam);

// ---- Window and OpenGL context --------------------------------------------------------

// A named window class: the procedure that receives the messages of its windows.
int PLAT_register_class(const char *class_name, PLAT_window_proc proc);
void PLAT_unregister_class(const char *class_name);

// Creates a window of the class with a double-buffered RGBA pixel format of colour_bits
// (16: 5-6-5, otherwise 8 bits a channel) and the deepest depth buffer of depth_bits, 24
// or 16 available. The window's first message, PLAT_MSG_CREATE, waits in the queue.
// Fullscreen when a display mode was switched, else an ordinary window. Null on failure.
void *PLAT_create_window(const char *class_name, const char *title, int x, int y, int width, int height,
                         int colour_bits, int depth_bits);
void PLAT_show_window(void *window, int show_flag);
void PLAT_destroy_window(void *window);

// The drawing surface of a window (the window itself here), and the paint bracket.
void *PLAT_window_dc(void *window);
void *PLAT_begin_paint(void *window);
void PLAT_end_paint(void *window);

// Creates the OpenGL context of the window's pixel format and makes it current: 1 or 0.
int PLAT_create_gl_context(void *dc);
void PLAT_release_gl_context(void *dc);
// An OpenGL entry point by name, null when the driver has none.
void *PLAT_gl_proc_address(const char *name);

// Presents the back buffer. When the display returned early from the swap (it ignores the
// swap interval), the call waits out the rest of the refresh period since the last one: no
// program draws faster than the refresh rate, but an unattended run presents at once.
void PLAT_swap_buffers(void *dc);
// Presents the back buffer of whichever window's context is current.
void PLAT_swap_current();
// Frames presented since the process started.
long PLAT_swap_count();
// After n more presented frames a PLAT_MSG_CLOSE with PLAT_CLOSE_TERMINATE is posted to the
// window last created (unattended runs; 0 switches it off).
void PLAT_quit_after_frames(long n);
// The display's refresh rate in frames a second (60 when the system does not tell).
double PLAT_refresh_rate();
// Appends "<seconds> <frames presented>" to the file at most four times a second while
// frames are presented (the timed tools read it; null stops).
void PLAT_log_frames(const char *path);
// Keeps blocks up to 32 MB in the heap and up to 256 MB of its freed top with the process,
// so memory freed and taken again each frame is not faulted in anew: true when the C library
// took it (not under a sanitizer's allocator).
bool PLAT_keep_freed_memory();
// The bytes the heaps hold from the system, used or free, and those of the blocks mapped on
// their own (both 0 where the C library cannot tell).
void PLAT_heap_sizes(std::size_t *held, std::size_t *mapped);

// Takes the oldest waiting message (after gathering what the system has): 1, or 0 when none.
int PLAT_peek_message(PLAT_msg *msg);
// Hands a message to its window's class procedure.
long PLAT_dispatch_message(const PLAT_msg *msg);
// Waits until a message waits or timeout_s seconds have passed: 1 a message waits, 0 the
// time ran out. The scripted backend never sleeps: it answers from its queue at once.
// While an unattended run counts down its frames (PLAT_quit_after_frames) it does not wait.
int PLAT_wait_message(double timeout_s);
// Queues a message for a window (the next peek delivers it).
void PLAT_post_message(void *window, unsigned message, long wparam, long lparam);
// Tests: asks the window system for a new size of the window, as a user or a window manager
// does; the window hears of it by PLAT_MSG_SIZE (at once on the scripted backend).
void PLAT_test_resize_window(void *window, int width, int height);
// What the system does with a message the procedure saw: nothing is left to do here.
long PLAT_default_window_proc(void *window, unsigned message, long wparam, long lparam);

// ---- Display mode and cursor ----------------------------------------------------------

// The desktop's current mode.
void PLAT_display_mode(int *width, int *height, int *bits);
// The display's modes, in the order the system lists them.
int PLAT_display_mode_count();
int PLAT_display_mode_at(int index, int *width, int *height, int *bits);
// Switches to the mode (taken up by the next window created): 1 done, 0 refused.
int PLAT_change_display_mode(int width, int height, int bits);
// Back to the desktop's own mode.
void PLAT_restore_display_mode();

void PLAT_show_cursor(int show);
int PLAT_cursor_shown();

// ---- The command line -----------------------------------------------------------------
// The arguments the program was started with, after its name: kept by the process entry
// before anything else runs. None in a test program, which has an entry of its own.
void PLAT_keep_arguments(int argc, const char *const *argv);
const std::vector<std::string> &PLAT_arguments();

// ---- Message box ----------------------------------------------------------------------

// A modal system message box; with no display the text goes to stderr instead.
void PLAT_message_box(const char *title, const char *text);
void PLAT_beep();
// 1 when a screen the user sees can be opened: a display is named (DISPLAY, WAYLAND_DISPLAY)
// and the video came up on it, or on the driver SDL_VIDEODRIVER names. Without one SDL would
// take a driver that shows nothing (offscreen, dummy) and a program would run unseen: 0,
// with the reason in why when given. 0 under the scripted backend.
int PLAT_display_available(std::string *why = nullptr);
// The window system's driver the screen was opened with ("x11"; "none" before it is opened,
// "scripted" under the scripted backend), and why the X driver failed when another was taken
// on an X display.
std::string PLAT_video_driver();

// ---- Files and folders ----------------------------------------------------------------

// The executable's full path (or the test's stand-in folder + "program"); its length.
int PLAT_exe_path(char *out, int size);
// Tests run the programs from a folder of their own: the executable seems to live there.
void PLAT_override_exe_folder(const char *folder);

struct PLAT_dir_entry {
    std::string name;
    int is_dir;
};
// The entries of a folder (no "." and ".."), sorted by name; 0 when it cannot be read.
int PLAT_list_dir(const char *path, std::vector<PLAT_dir_entry> &entries);
// Every file the programs write is opened here (the saves' temporary files, logs, notes,
// pictures, movies, copies): a link in its place (a symbolic one, or a second name of another
// file) is removed first and the name is opened without following one, so nothing is ever
// written into where a link leads; a name that is no plain file (a folder, a pipe, a device) is
// refused. `mode` as fopen's: "w" empties, "a" adds at the end, "+" reads too, "x" makes a new
// file only (any name already there, a link too, is left as it is: EEXIST). Null with errno.
std::FILE *PLAT_write_open(const char *path, const char *mode);
// A program's log, written at its end: emptied when it is opened, unless another running
// process has it open the same way (a second copy of the program in the same folder), which
// *shared then says: both then add their lines at its end. Opened as PLAT_write_open opens.
// Null when it cannot be opened.
std::FILE *PLAT_log_open(const char *path, int *shared);

// ---- Mapped files ----------------------------------------------------------------------

// Read-only whole-file mapping, in three handles: the open file, the mapping
// (which knows the size) and the view. Every call returns null on failure. A view of a file
// up to 16 MB is the file read into a buffer the platform keeps for the next view (an unmap
// stops every thread of the process); its bytes are the caller's to read until it is unviewed.
void *PLAT_map_open_file(const char *path);
void *PLAT_map_create(void *file);  // null for an empty, oversized or non-regular file
unsigned char *PLAT_map_view(void *mapping);
int PLAT_map_size(void *mapping);
void PLAT_map_unview(unsigned char *view, int size);
void PLAT_map_close_file(void *file);
void PLAT_map_close_mapping(void *mapping);

// ---- Modules loaded at run time -------------------------------------------------------

void *PLAT_module_load(const char *path);
void *PLAT_module_symbol(void *module, const char *name);
void PLAT_module_free(void *module);
// The running note: a small file of `size` bytes naming the library whose code runs now, with
// the process that wrote it. It is written with ordinary writes, never through a mapping, so a
// full disk is a failed write and never a signal; what was last written is in the file however
// the process ends (a crash, an exit() or a kill), and a symbolic link of its name is replaced,
// never written through. The process that keeps the note holds a lock on it while it runs.
// PLAT_note_keep gives the note's handle, or -1 with the system's reason in error; in `was` the
// text the last keeper left (a keeper that has ended), or the text now (this process keeps it
// through another handle), "" when none. When another running process keeps it,
// *held_elsewhere is set and -1 given: that note is not this process's.
int PLAT_note_keep(const char *path, int size, char *was, int was_size, int *held_elsewhere, char *error,
                   int error_size);
// Writes the text (cut to the note's size) with this process's id; 1, or 0 with the reason.
int PLAT_note_write(int note, const char *text, char *error, int error_size);
// The note's text now (whichever handle of the process wrote it), "" when it cannot be read.
void PLAT_note_read(int note, char *text, int size);
void PLAT_note_drop(int note);

// ---- Serial ports and shared memory ----------------------------------------------------
// A serial device opened raw at 9600 baud, 8 data bits, no parity, 1 stop bit, without
// becoming the controlling terminal, non-blocking, exclusive, both queues flushed. The
// descriptor, or -1 with the step and the system's reason in error.
int PLAT_serial_open(const char *path, char *error, int error_size);
// The bytes the port took (0 when it takes none now), or -1 with the reason.
int PLAT_serial_write(int fd, const void *data, int len, char *error, int error_size);
// The bytes waiting, at most size (0 when none), or -1 when the device failed or hung up.
int PLAT_serial_read(int fd, void *buf, int size, char *error, int error_size);
// The bytes waiting to be read.
int PLAT_serial_waiting(int fd);
void PLAT_serial_close(int fd);
// The serial devices present (/dev/ttyS*, ttyUSB*, ttyACM*), in order, at most max.
int PLAT_serial_list(char (*names)[64], int max);
// A pseudo-terminal (tests): the master's descriptor, raw and non-blocking, and the path of
// its other side in slave_path; -1 when none can be had.
int PLAT_pty_open(char *slave_path, int size);
// A named shared block of size bytes (mode 0644) that this process writes for others to read,
// made afresh or taken over from a copy that ended: its handle, or -1 with the reason; when
// another running process writes it, *held_elsewhere is set and it is left to that one.
int PLAT_shm_open(const char *name, int size, int *held_elsewhere, char *error, int error_size);
// Writes the bytes at the block's start. Never faults: a block another program shrank is
// written whole again (PLAT_SHM_RESTORED); one whose name now leads to another block, or that
// cannot be written, is not written (PLAT_SHM_GONE).
enum { PLAT_SHM_WRITTEN = 0, PLAT_SHM_RESTORED = 1, PLAT_SHM_GONE = 2 };
int PLAT_shm_write(int block, const void *data, int size);
// Closes it, and removes its name while the name still leads to it (made by this process or
// taken over). A block still open when the process ends is removed the same way, however it
// ends short of SIGKILL: an exit, PLAT_exit_now, a crash.
void PLAT_shm_close(int block);

// ---- Processors and synchronisation ---------------------------------------------------

int PLAT_processor_count();

class PLAT_critical_section {
public:
    void enter() { m.lock(); }
    void leave() { m.unlock(); }
    std::mutex m;
};

// A counting semaphore with a ceiling; wait(-1) waits without limit.
class PLAT_semaphore {
public:
    explicit PLAT_semaphore(long initial = 0, long maximum = 0x7FFFFFFF) : count(initial), max_count(maximum) {}
    int release(long n = 1);        // 1, or 0 when the ceiling would be passed
    int wait(double timeout_s);     // 1 taken, 0 timed out
private:
    std::mutex m;
    std::condition_variable cv;
    long count;
    long max_count;
};

// An event: set() wakes every waiter; a manual-reset event stays set until reset().
class PLAT_event {
public:
    explicit PLAT_event(bool manual_reset = true, bool initially_set = false)
        : manual(manual_reset), state(initially_set) {}
    void set();
    void reset();
    int wait(double timeout_s);     // 1 signalled, 0 timed out
private:
    std::mutex m;
    std::condition_variable cv;
    bool manual;
    bool state;
};

// ---- UDP sockets ----------------------------------------------------------------------
// IPv4 datagram sockets, non-blocking, bound to every local address. Addresses are 32-bit
// numbers in host order (127.0.0.1 is 0x7F000001). The address is not shared: a port
// another socket holds is refused, never taken over.
enum { PLAT_UDP_NONE = -1, PLAT_UDP_FAILED = -2, PLAT_UDP_PORT_IN_USE = -3 };

// Opens a socket on the port (0: any free port), asking for receive and send buffers of
// buffer_bytes each (the system may grant less). The handle (0 or more), or
// PLAT_UDP_PORT_IN_USE, or PLAT_UDP_FAILED with the system's reason in error.
int PLAT_udp_open(int port, int buffer_bytes, char *error, int error_size);
// The port a socket is bound to (0 when unknown).
int PLAT_udp_port(int sock);
// Takes the next waiting datagram: its whole length, of which the first `size` bytes are
// in buf (the rest is lost), and its sender's address; PLAT_UDP_NONE when nothing waits,
// PLAT_UDP_FAILED on an error (that datagram is lost).
int PLAT_udp_recv(int sock, unsigned char *buf, int size, unsigned *from);
// Sends one datagram: the bytes accepted, or -1.
int PLAT_udp_send(int sock, const void *data, int len, unsigned to, int port);
void PLAT_udp_close(int sock);
// The frame loop learns of waiting datagrams as a window message: while the socket has
// one, the next gathering of the message queue posts (message, 0, lparam) to the window,
// once; calling this again arms the next notice. sock < 0 removes every notice of window.
void PLAT_udp_notify(int sock, void *window, unsigned message, long lparam);

// A dotted IPv4 text (four numbers 0-255): 1 with the address, else 0.
int PLAT_ipv4_parse(const char *text, unsigned *addr);
// The dotted text of an address into out (at least 16 bytes).
void PLAT_ipv4_text(unsigned addr, char *out, int size);
// This machine's first IPv4 address that is not a loopback one, as text; "127.0.0.1" when
// it has none. 1 when a non-loopback address was found.
int PLAT_host_ipv4(char *out, int size);
// Every IPv4 address of this machine's interfaces, loopback ones too, at most max of them
// into out: how many. A datagram whose sender is one of them came from this machine: the
// system drops one arriving from outside with a local sender (unless accept_local is set).
enum { PLAT_HOST_ADDRESSES = 32 };
int PLAT_host_ipv4_all(unsigned *out, int max);

// ---- Scripted backend (tests) ---------------------------------------------------------

// From now on: no screen, the clock stands until the test moves it, windows and contexts
// are created on paper, modes come from the script. PLAT_use_system_backend goes back.
void PLAT_use_scripted_backend();
void PLAT_use_system_backend();
int PLAT_is_scripted();

void PLAT_script_set_time(double seconds);
void PLAT_script_advance_time(double seconds);
void PLAT_script_set_key(int vk, int down);
// The scripted display: its current mode, its mode list, whether it refuses a switch,
// whether window or context creation fails.
void PLAT_script_set_desktop_mode(int width, int height, int bits);
void PLAT_script_set_mode_list(const std::vector<int> &width_height_bits);
void PLAT_script_refuse_mode_switch(int refuse);
void PLAT_script_fail_window(int fail);
void PLAT_script_fail_context(int fail);
// The system message box of the scripted display: the test's function shows it, and it
// stays up until the function returns.
void PLAT_script_message_box(std::function<void(const char *title, const char *text)> box);
// The scripted display's connection is lost, as when the X server closes it: the program's
// way out given to PLAT_catch_termination runs now and ends the process.
void PLAT_script_lose_display();
// The scripted display's refresh rate (60 after a reset).
void PLAT_script_set_refresh_rate(double hz);
// With on, the waits of the scripted backend (the rest of a frame after a swap, a
// message wait that runs out) move its clock by what they would wait; off (after a
// reset) they wait nothing and the clock moves only when the test moves it.
void PLAT_script_pace(int on);
// Drops every waiting message and forgets windows, classes and counters.
void PLAT_script_reset();

// ---------------------------------------------------------------------------
// PNG decoding for the image loaders (PLAT_png.cpp). An opened image has its
// header read and its row transformations set so that every row comes out as
// 8-bit RGB (channels 3) or RGBA (channels 4).
struct plat_png;
// Opens the PNG held in [data, data + size) (signature included). Warnings go
// to warn; on failure returns null with libpng's message in error.
plat_png *PLAT_png_open(const unsigned char *data, unsigned long size, int channels, void (*warn)(const char *msg),
                        char *error, unsigned long error_size);
int PLAT_png_width(const plat_png *png);
int PLAT_png_height(const plat_png *png);
// Decodes the whole image, file row i into rows[i]; each row must hold width x
// channels bytes. Returns 1, or 0 with libpng's message in error.
int PLAT_png_read(plat_png *png, unsigned char *const *rows, char *error, unsigned long error_size);
void PLAT_png_close(plat_png *png);
// Writes width x height RGB pixels, row 0 the bottom row, as a PNG file. Returns 1 on success.
int PLAT_png_write_rgb(const char *path, const unsigned char *rgb, int width, int height);

// ---------------------------------------------------------------------------
// Movies (PLAT_movie.cpp, FFmpeg): VP8 in WebM, times in units of 1/600 s.
struct plat_movie;
// What recording lacks here: "" when the WebM muxer, the VP8 encoder and the scaler are
// there, else a line naming the missing library or encoder.
const char *PLAT_movie_missing();
// Creates the movie file at `path` ('/' between folders; a link there is replaced, never written
// through) for dx x dy frames (even sizes) at about fps a second: null with the reason (the
// step and FFmpeg's message) in why.
plat_movie *PLAT_movie_open(const char *path, int dx, int dy, int fps, std::string &why);
// Scales a src_w x src_h RGBA picture (bottom row first) to the movie's size and encodes it
// as the frame shown from t600: false with the reason (a full disk, an encoder error).
bool PLAT_movie_frame(plat_movie *m, const unsigned char *rgba, int src_w, int src_h, long long t600,
                      std::string &why);
// Drains the encoder, writes the end of the file and closes it; what was written stays
// playable also when this fails (false with the reason).
bool PLAT_movie_close(plat_movie *m, std::string &why);
// The process's files may grow to `bytes`; a write past it fails instead of ending the process.
void PLAT_limit_file_size(long long bytes);
// A movie read back: container, codec, frame size and each decoded frame's time (seconds).
struct plat_movie_info {
    std::string format, codec;
    int width = 0, height = 0;
    std::vector<double> times;
};
// Decodes the whole file; the first keep_frames frames as RGB rows (top row first) into
// rgb_frames when given. False with the reason when it does not open or decode.
bool PLAT_movie_decode(const char *path, plat_movie_info &info, std::vector<std::vector<unsigned char>> *rgb_frames,
                       int keep_frames, std::string &why);

// ---------------------------------------------------------------------------
// OpenGL without the program window (PLAT_gltest.cpp), for the drawing tests:
// a hidden window of the given size with a legacy context made current.
// Returns 0 when there is no display to open it on.
int PLAT_gltest_open(int width, int height);
// A driver entry point while the hidden window of PLAT_gltest_open is open; null otherwise.
void *PLAT_gltest_proc_address(const char *name);
void PLAT_gltest_close();

// ---- Game controllers -----------------------------------------------------------------
// Up to three controllers, polled (device arrivals and removals included) at each
// PLAT_joy_poll, so no window is needed. A controller keeps its slot while attached; one
// attached later takes the slot its kind last held, else the first free slot. A slot
// whose controller is gone keeps its counts so the slots after it do not shift.
enum { PLAT_JOY_SLOTS = 3, PLAT_JOY_AXES = 8, PLAT_JOY_HATS = 4, PLAT_JOY_BUTTONS = 16 };
struct PLAT_joy_slot {
    int used;                     // a controller has sat in this slot (the counts are valid)
    int present;                  // it is attached now
    int n_axes, n_hats;           // at most PLAT_JOY_AXES, PLAT_JOY_HATS
    float axis[PLAT_JOY_AXES];    // -100..100
    int hat[PLAT_JOY_HATS];       // hundredths of a degree, 0 up, 9000 right; -1 centred
    int button[PLAT_JOY_BUTTONS]; // 1 pressed (a button the controller lacks never is)
    int right_stick_x;            // axis index of the right stick's x when the kind is known, else -1
};
// Starts controller support; 0 when there is none (no message, nothing else fails).
int PLAT_joy_init();
// Polls every controller and fills the three slots.
void PLAT_joy_poll(PLAT_joy_slot out[PLAT_JOY_SLOTS]);
void PLAT_joy_close();

// Test hooks: with virtual_only set, controllers other than virtual ones are ignored.
// attach returns a handle (or -1); set_* move the virtual controller's controls.
void PLAT_joy_test_virtual_only(int on);
int PLAT_joy_test_attach(int n_axes, int n_hats, int n_buttons);
void PLAT_joy_test_detach(int handle);
void PLAT_joy_test_axis(int handle, int axis, int raw);     // raw -32768..32767
void PLAT_joy_test_hat(int handle, int hat, int sdl_bits);  // 1 up, 2 right, 4 down, 8 left
void PLAT_joy_test_button(int handle, int button, int down);

// ---- Sound and speech -------------------------------------------------------------------
// Sound through OpenAL Soft on the default device: `count` sources, each with its own
// buffer, positioned on the listener (no distance model, no Doppler: the callers work out
// gain and pitch themselves). 1 when the device and its context opened, else 0 and every
// other sound call does nothing.
int PLAT_sound_open(int count);
void PLAT_sound_close();
// Puts PCM samples (8 or 16 bits, 1 or 2 channels, any rate) into a source's buffer; 1 done.
int PLAT_sound_fill(int source, const void *pcm, int bytes, int channels, int bits, int rate);
// Plays from the start, looping or once; a source still playing keeps playing untouched.
void PLAT_sound_play(int source, int loop);
// Stops and rewinds.
void PLAT_sound_stop(int source);
int PLAT_sound_playing(int source);
// Source gain (1 = as recorded) and pitch (1 = the recorded rate).
void PLAT_sound_tune(int source, float gain, float pitch);
// Seconds into its buffer the source has played (0 stopped or rewound).
float PLAT_sound_position(int source);
// What the device holds for the source (tests read it); 0 when there is no such source.
int PLAT_sound_tuning(int source, float *gain, float *pitch, int *looping);
// Tests: from the next PLAT_sound_open on, sound opens on a loopback device (mono, `rate`
// samples a second) that plays nothing by itself: its sources advance only by the samples
// PLAT_sound_render mixes, so what is heard follows the test's steps, never the clock.
// A rate of 0 goes back to the default device.
void PLAT_sound_use_loopback(int rate);
// Mixes the next `frames` samples of the open loopback device into `out` (1 = full scale);
// 0 when no loopback device is open.
int PLAT_sound_render(float *out, int frames);

// Speech through eSpeak NG, its samples streamed through one more source of the same
// device (silent without one). 1 when the synthesiser started with the English voice.
int PLAT_speech_open();
// Cuts off what is being said and drops what waits, then speaks the UTF-8 text in the
// background.
void PLAT_speech_say(const char *utf8);
struct PLAT_speech_counts {
    int texts;           // texts handed to the synthesiser
    int cuts;            // times speech in progress or waiting was dropped
    long samples;        // samples of the current text streamed so far
    long stale_samples;  // samples of an earlier text that arrived after it was cut (dropped)
};
PLAT_speech_counts PLAT_speech_state();
// Waits until the synthesiser has finished the current text (tests).
void PLAT_speech_wait();
void PLAT_speech_close();
