// Logical windows, alerts, the three-button question and the start-up screen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "HL_GRAPH.H"  // the window ids
#include "HL_MENUS.H"
#include "HL_REPORT.H"

// The frame loop's quit and close flags and this frame's Return, Escape and list keys: the
// frame loop sets and clears them (a quit from the window, a close request, the keys), the
// modal windows and the programs' Quit set gdone, the modal windows clear the keys when they
// open. Main thread.
extern int gdone;            // quit flag of the frame loop
extern int close_requested;  // the window was asked to close; the program's Quit has not taken it yet
extern int return_hit;       // Return was pressed this frame
extern int escape_hit;       // Escape was pressed this frame: a question or file window's Cancel
extern int list_step;        // Up (-1) or Down (+1) pressed this frame in a file window: its list's move

// The menus of the open window, the widgets' text entry and help line: the menus module
// builds and lays out the menus (HL_MENUS, from the programs' menu tables); the widgets (HL_BTN)
// add the pop-up menu and take the text entry; the windows place the menu bar when a window
// opens; the frame loop and the programs' list windows set the search type. Main thread;
// zeroed at the start of VEZEZU_init. Defined with the windows, which the menus and widgets
// call already, so that the three modules' links make no loop.
struct menus_struct {
    char menu_name[MENU_COUNT][MENU_TEXT_SIZE];
    int menu_prnt[MENU_COUNT];
    char item_name[MENU_COUNT][MENU_ITEMS][MENU_TEXT_SIZE];
    int item_code[MENU_COUNT][MENU_ITEMS];
    int is_korean[MENU_COUNT][MENU_ITEMS];
    float menux1[MENU_COUNT], menuy1[MENU_COUNT], menux2[MENU_COUNT], menuy2[MENU_COUNT];
    float itemx1[MENU_COUNT][MENU_ITEMS], itemy1[MENU_COUNT][MENU_ITEMS], itemx2[MENU_COUNT][MENU_ITEMS],
        itemy2[MENU_COUNT][MENU_ITEMS];
    // 1 + the number of menus that may hold something since they were last cleared (menus
    // from there up are clear); 0 when not known. Kept here so a copy of the record keeps it.
    int menus_written;
    char help_message[500];
    int search_type, entry_field;
};
extern menus_struct mnu;
// Code that fills a menu's fields itself (the widget pop-up) says so, so the next read of
// a menu file clears the menu.
inline void VEZEZU_menu_written(int menu)
{
    if (mnu.menus_written > 0 && mnu.menus_written < menu + 2) mnu.menus_written = menu + 2;
}

// Opens the logical window `win`; `why` names the caller and is not used otherwise.
// While a modal window (996-999) waits for its answer, a request for another window
// arriving from inside its frames (keys, network commands) waits until it is answered.
void VEZEZU_startwind(int win, const char *why);

// Shows four lines and waits for the button; a fatal alert (17) ends the program. Every
// alert but the about box is logged at once. A notice raised while an alert is up (by the
// frames it runs, or by the window its closing opens) or inside a hold follows it: those
// waiting are shown as one, the first in full and the rest named ("and 5 more: ...").
void VEZEZU_alert(int return_win, const char *l1, const char *l2, const char *l3, const char *l4, int type);

// Between the two, notices wait and are shown folded into one at the end (a step that may find
// several damaged files says so once). Holds nest; the outermost release shows them.
void VEZEZU_alerts_hold();
void VEZEZU_alerts_release();
struct alert_hold_scope {
    alert_hold_scope() { VEZEZU_alerts_hold(); }
    ~alert_hold_scope() { VEZEZU_alerts_release(); }
    alert_hold_scope(const alert_hold_scope &) = delete;
    alert_hold_scope &operator=(const alert_hold_scope &) = delete;
};

// What runs for a message from outside (a network datagram) must never wait for a key: while
// a teller is installed, a notice is logged as always and handed to it instead of being shown
// in the alert window, and the question and the file browser do not open (they answer as if
// closed). A fatal alert still ends the program. Returns the teller it replaced.
using remote_notice_teller = void (*)(const char *const lines[4]);
remote_notice_teller VEZEZU_remote_notices(remote_notice_teller told);
// Whether a teller is installed: nothing modal may open now.
bool VEZEZU_remote_input();
struct remote_input_scope {
    explicit remote_input_scope(remote_notice_teller told) : was(VEZEZU_remote_notices(told)) {}
    ~remote_input_scope() { VEZEZU_remote_notices(was); }
    remote_input_scope(const remote_input_scope &) = delete;
    remote_input_scope &operator=(const remote_input_scope &) = delete;
    remote_notice_teller was;
};

// Asks `line` between language texts 610 and 611: 1 (first button), 2 (second) or,
// with `three`, 3 (third button, which Escape answers too); 0 when the program was ended from
// outside before an answer.
int VEZEZU_nuke_alert(const char *line, int three);

// Four lines as an alert shows them, with OK and Cancel (language texts 602 and 606; Return
// answers OK, Escape Cancel): 1 for OK. A question_test_hook is asked with the first line and
// `three` 0, and its 1 is OK; inside a remote_input_scope it answers Cancel.
int VEZEZU_confirm(const char *l1, const char *l2, const char *l3, const char *l4);

// The start after an end from outside kept an unsaved edit of `document` (the name shown) in
// the file `kept`: a notice says where it is, then the user may open it. 1 when the changes
// are to be opened, 2 when they are left where they are ("Not now"), 0 when the program was
// ended before an answer (the file is then still to be offered).
int VEZEZU_offer_kept_edit(const char *program, const char *document, const char *kept);

// One kind of document an editor keeps when it is ended from outside with unsaved changes, and
// offers back at its next start. Its changed-flag, which the preferences store, says at the
// start whether an edit was kept.
struct kept_edit {
    kept_edit(const char *program_, int *changed_, std::function<std::string()> shown_,
              std::function<std::string()> latest_, std::function<int()> keep_,
              std::function<int(const std::string &)> take_)
        : program(program_), changed(changed_), shown(std::move(shown_)), latest(std::move(latest_)),
          keep(std::move(keep_)), take(std::move(take_))
    {
    }
    const char *program;                              // the offer names it ("Wingsmith")
    int *changed;                                     // the document's changed-flag
    std::function<std::string()> shown;               // the document as the offer names it
    std::function<std::string()> latest;              // the recovery file kept last, "" when none
    std::function<int()> keep;                        // the edit into new recovery files: 1 when kept
    std::function<int(const std::string &kept)> take;  // the kept edit read back: 1 when read
    bool stored = false;   // the preferences said an edit was kept
    std::string kept;      // the recovery file found for it at the start
    bool waiting = false;  // offered and not answered: offered again at the next start
};
// The latest recovery file of `document` ("" when none), and the name a new one takes
// (IO_last_recovery_path, IO_new_recovery_path), for a kept_edit's own functions.
std::string kept_edit_latest(const char *document);
std::string kept_edit_new(const char *document);
// At an end from outside: a changed document's edit goes into its recovery file; the flag then
// says whether it is there.
void kept_edit_keep(kept_edit &k);
// After the preferences are read: whether an edit was kept, and where; the flag is cleared.
void kept_edit_found(kept_edit &k);
// Once the document is loaded: the kept edit is offered; taken, it is the document's unsaved
// changes again and its recovery file goes; unanswered (the program ended first), it waits.
void kept_edit_offer(kept_edit &k);
// Writes the preferences through `write` with the flag of each kept edit still waiting set, so
// that the next start offers it again.
void kept_edit_write_prefs(const std::vector<kept_edit *> &edits, const std::function<void()> &write);

// Asks `line` between `lead` and `tail` with the two answers `yes` and `no` (Escape answers
// `no`): 1 for yes (a question_test_hook answering 1).
int VEZEZU_ask(const char *lead, const char *line, const char *tail, const char *yes, const char *no);

// The question before a command drops unsaved work. Nothing is asked when `dirty` is 0.
// The first answer saves through `save`, and the command goes on only when that worked;
// the second lets the work go; the third (offered with `three`), or the program's end from
// outside before an answer, stops the command. 1: the command goes on.
int VEZEZU_save_question(int dirty, const char *name, int three, const std::function<int()> &save);

// A program's Quit (menu, Ctrl+Q, closing the window): when `questions` lets it go on, the
// program's preferences are written and the frame loop ends. 0 when the user stopped it.
int VEZEZU_quit(const std::function<int()> &questions);

// A command over many files (re-saving every aircraft or every airfoil) reads each through
// VEZEZU_batch_read, so that it never stops at one that does not read: what the readers would
// tell of it goes to the error log, and the first line of that to *told (empty when nothing was
// told; told may be null). Fatal reports stay fatal. Returns what `read` returned.
int VEZEZU_batch_read(const std::function<int()> &read, std::string *told);
// The files a batch left as they were, in one notice: `head`, then the files ("; " between
// them) in the alert's other lines, those that do not fit counted; the error log lists them all.
void VEZEZU_batch_notice(const char *head, const std::vector<std::string> &left);

// Draws and presents the start-up screen with the message and the progress bar.
void VEZEZU_showinit(const char *msg);

// Cuts the 1024 x 768 scratch image into the 12 background textures (TEX_BACKGROUND).
void VEZEZU_update_back_texes();

// Set by every window opening: the next 3-D drawing sets up its lights again.
extern int plot_init_lights;
// Set while an alert of type 14 is up.
extern int check_sys_event;
// The progress counter of the start-up screen and the time of its last call.
extern int counter_now;
extern float prev_call_time;
// The part of the progress bar the last VEZEZU_showinit filled (0.02 .. 1).
extern float showinit_fraction;

// The product's version line, shown in the about box and on the start-up screen.
extern const char *const kestovar_version_line;

// ---------------------------------------------------------------- fitting text

// The text in rows no wider than `width` (as `measure` counts a one-character text), broken
// at blanks, and inside a word too long for a row; past `max_rows` the last row ends in "...".
std::vector<std::string> fit_rows(const char *text, float width, int max_rows, float (*measure)(const char *));
// One alert line in rows of the alert window.
std::vector<std::string> alert_rows(const char *line, float width, int max_rows);
// The unsaved-changes question about `name` (texts 610 and 611) in the rows its window gives it
// (twelve at most); only a name too long for them is shortened with "...".
std::vector<std::string> question_rows(const char *name, float width);

// ---------------------------------------------------------------- programs' windows

// A program with its own window table (the simulator, Hullwright) sets
// program_hooks.startwind (Hl_MNW.H); every request then goes to it, after the modal
// guard. Its version opens the window with VEZEZU_window_open and builds the
// background with VEZEZU_window_background, or runs the platform's own steps with
// VEZEZU_startwind_platform.
void VEZEZU_startwind_platform(int win, const char *why);
// Size, title, placement and input state of the new window.
void VEZEZU_window_open(int win, float dx, float dy, const char *title);
// The background picture: the scratch image in colour 36, "intro.bmp" for window -1,
// then the background textures. `picture` (may be null) draws over the colour.
void VEZEZU_window_background(int win, void (*picture)(int win));

// One frame of a modal window's loop. Window requests made inside it (by keys,
// clicks or network commands) wait until the modal window has its answer.
void VEZEZU_modal_frame();
// A modal window closes to `win` (the requests that waited follow it).
void VEZEZU_modal_close(int win, const char *why);

// The frame loop's steps that the windows run: one frame inside a modal window's loop,
// and the finish before a fatal alert ends the program. The frame loop installs them at
// start-up (Hl_MNW.cpp); a null step does nothing.
struct windows_loop_services {
    void (*frame)();
    void (*finishup)();
};
extern windows_loop_services windows_loop;

// ---------------------------------------------------------------- test seams

// When set, alerts are answered by this instead of a window (they are still logged).
// For a fatal alert the program ends after the hook returns; a test hook throws
// fatal_alert to stay alive.
extern std::function<void(int type, const char *const lines[4])> alert_test_hook;
// When set, questions are answered by this instead of a window (1, 2 or 3).
extern std::function<int(const char *line, int three)> question_test_hook;

// What a test hook may throw for a fatal alert.
struct fatal_alert {
    int type;
};
