// The in-window file browser: choosing a file to open (window WIN_FILE_OPEN) or a name to
// save under (WIN_FILE_SAVE) in a modal window drawn with the widget set, one folder at a time,
// filtered by file type.
#pragma once

enum { OPENSAVE_MAX_ITEMS = 1000, OPENSAVE_NAME_CHARS = 40 };
// The longest file name a save may give, in bytes, its extension with it: the file systems' limit.
enum { OPENSAVE_NAME_BYTES = 255 };

// The listing of the folder shown: names as shown (a name too long for its slot is shown
// shortened), full paths (a folder's ends with the separator), and types (1 folder, else
// the file type of the extension).
// The browser fills all three when it lists a folder (main thread); the names and types are
// declared with the list widget that shows them (HL_BTN.H).
extern char g_path[OPENSAVE_MAX_ITEMS][500];
// The item of the folder pop-up that is the folder shown.
extern int level;
// The last listing found more entries than the table holds and shows the first ones.
extern int opensave_truncated;

// Runs the browser: win WIN_FILE_OPEN to open, WIN_FILE_SAVE to save; ftype the file type. name (500 bytes)
// is the proposed name on entry and receives the chosen file's name, path (500 bytes) its
// full path. 1 when a file was chosen, 0 when cancelled. A click on an entry chooses it;
// a double-click on it or Return opens it (a folder: the browser shows it). A name typed to
// save under may be as long as a file's name (OPENSAVE_NAME_BYTES); the browser says so where
// it must cut one.
int VEZEZU_opensave(int win, int ftype, char *name, char *path);
// Two clicks at one place at most this far apart (seconds of the frame clock) are a double-click.
constexpr float opensave_double_click = 0.5f;
// Lists wrk_path (which must end with a folder separator) into the table: the number of
// entries, sorted by name.
int opensave_getitems(int ftype);
// Sets the type of table entry item by its extension and tells whether it is listed.
int opensave_takeit(int item, int ftype);
// The folder a browser for files of the type starts in (500 bytes; wrk_path for types
// without a folder of their own).
void opensave_start_folder(int ftype, char *folder);
// A name ending with the type's extension (".ACF" ...) in either case has it turned to small
// letters, as the installation's files and the writer name them; 1 when it had it.
int opensave_small_extension(char *name, int ftype);
// A name typed in save mode names a file in the folder shown: not empty, and no '/', ':'
// or "..".
int opensave_name_ok(const char *name);
