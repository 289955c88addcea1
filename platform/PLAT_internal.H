// State the platform's own files share; nothing outside platform/ includes this.
#pragma once

extern bool plat_scripted;          // the scripted backend is in use
extern double plat_script_time;     // its clock, seconds

// The virtual-key code of a key event: SDL's scancode and keycode numbers in, 0 for keys
// the programs do not know.
int plat_vk_from_sdl(int scancode, int keycode);
// The Unicode code points of a UTF-8 text (SDL's text input), at most max: how many.
int plat_utf8_code_points(const char *text, unsigned *out, int max);

// A termination signal arrived since the last call (the frame loop takes it once).
int plat_take_termination();
// Whether a termination signal waits for the frame loop (it stays waiting).
int plat_termination_waiting();
// The same as a termination signal, raised by the platform itself (the window is gone).
void plat_raise_termination();
// Around a blocking system message box: a termination signal then ends the program
// from the watcher thread.
void plat_box_enter();
void plat_box_leave();
// No frame can run any more (the display is gone): the program's way out for a blocked
// frame loop runs now, on this thread, and does not return; false when none is set.
bool plat_end_now();

// PLAT_write_open's descriptor: open(2)'s flags (O_CREAT, O_NOFOLLOW and O_CLOEXEC are added;
// O_TRUNC empties the file once it is known to be a plain one), -1 with errno.
int plat_open_to_write(const char *path, int flags);

// Removes the names of the shared blocks this process writes (PLAT_serial); safe in a signal
// handler.
void plat_remove_owned_blocks();

// The X server's errors and a lost connection to it (X11 only), before the video starts so
// that its shut-down puts these back: a destroyed window ends the program as a termination
// signal does; a lost connection ends it at once through plat_end_now, which saves.
void plat_x_handlers();
// Watches the X server's errors about this window: once it is gone, the program ends as on a
// termination signal.
struct SDL_Window;
void plat_watch_x_window(SDL_Window *window);
// A notice on the X server: 1 answered, -1 closed by a termination signal (which stays
// waiting for the frame loop), 0 no X server to show it on.
int plat_x_message_box(const char *title, const char *text);
// Takes the X server's errors still on their way while the handler above is in place (before
// the video shuts down), then forgets the connection.
void plat_x_settle();

// Posts the waiting notifications of the UDP sockets that have datagrams to read (the
// message queue's gathering step calls it).
void plat_udp_gather();

// Controllers are read when the program polls them and while a wait for input runs: a button
// pressed since the last reading becomes an event (SDL_JOYBUTTONDOWN); the sticks make none.
// Whether a controller is attached (the wait then reads them every 20 ms).
bool plat_joy_attached();
// Reads the controllers now (nothing when controllers were never started).
void plat_joy_update();
// Reads them, takes the button presses waiting among SDL's events and returns how many there
// were (for the scripted backend, which takes no window events from SDL).
int plat_joy_take_presses();
