// Preference files: the field primitives that fix the on-disk form of every
// preference field, and the frame that every program's handle_prefs runs.
#pragma once

// Direction codes of the primitives and of handle_prefs.
enum { PRF_READ = 7, PRF_WRITE = 8 };

// The display's resolution: the resolution file's requested values (read and written by
// PRF_frame; the simulator's rendering options and network commands change them) and the
// resolution in use (set by PRF_frame when the file is read, by the frame loop when it opens
// the window and when the window takes a new size). Main thread; zeroed at the start of
// VEZEZU_init.
struct display_struct {
    int x_res_now, y_res_now, col_res_now, set_res_now;
    int x_res_req, y_res_req, col_res_req, set_res_req;
};
extern display_struct dsp;

// The language: its number, the resolution file's fifth value (PRF_frame; the programs'
// language menus and plug-ins change it), and its texts, which the language set-up (HL_MENUS)
// loads from the language's files and the programs fill in for their own lines. Main thread;
// zeroed at the start of VEZEZU_init.
struct language_struct {
    int lang;
    char text[1000][500];
};
extern language_struct lng;

// One field of the open preference file: an int, a float, a text of len bytes.
// Reading stores the value only when apply is not 0; writing always writes.
// A file that ends before a field leaves the field as it was.
void xint_io(int apply, int *field, int use);
void xflt_io(int apply, float *field, int use);
void xstr_io(int apply, char *field, int use, int len);
// Paths in the preference files. One below the installation folder is stored relative to it,
// so that a copied or moved installation finds its own files; one elsewhere is stored whole.
void PRF_path_to_store(const char *path, char (&out)[500]);
// The path a stored one names: a relative one below this installation folder; a whole one as it
// is, unless this installation holds a file at the same place below it (an older file's whole
// path into an installation since moved or copied). 0, `out` empty, when it passes 499 characters.
int PRF_path_from_store(const char *stored, char (&out)[500]);
// A path field of 500 bytes, stored and read back so; a path that would not fit leaves the
// field as it was and gives 0.
int xpath_io(int apply, char (&field)[500], int use);
// A record stored as its raw bytes (a tool's whole settings record).
void xblk_io(int apply, void *block, int use, int len);
// A run of n ints or floats, the same as n calls of xint_io / xflt_io; a binary file
// takes the run in one read or write (large tables are thousands of fields).
void xints_io(int apply, int *field, int n, int use);
void xflts_io(int apply, float *field, int n, int use);
template <int N> void xints_io(int apply, int (&field)[N], int use) { xints_io(apply, field, N, use); }
template <int N> void xflts_io(int apply, float (&field)[N], int use) { xflts_io(apply, field, N, use); }

// ---- Checking what a preference file holds before it is used -------------------------
// A reader takes its fields into a scratch copy, checks them and applies them only when
// every one is sound; otherwise it calls PRF_reject() and the frame ignores the whole file
// with a notice, the defaults kept.

// Reads exactly len raw bytes, and the file must end there: 1, else 0.
int PRF_read_block(void *block, int len);
// The text ends inside its field of len bytes and holds only printable characters.
int PRF_text_ok(const char *field, int len);
// A plain file name: a sound text with no folder in it.
int PRF_name_ok(const char *field, int len);
// Empty, or a path inside the installation: relative, or under app_path, never climbing out.
int PRF_path_ok(const char *field, int len);
inline int PRF_flag_ok(int v) { return v == 0 || v == 1; }
// The file being read is damaged: PRF_frame ignores it, tells the user and returns 0.
void PRF_reject();

// Whole hours and the remaining whole minutes of a time in seconds.
void sec_to_hrs_min(float sec, int *h, int *m);

// The body of every program's handle_prefs(kind, use, path): checks the kind and
// direction ("Bad pref arg!"), opens the file with the kind's version and type,
// runs the shared resolution block for kind 1 or the program's own fields for the
// other kinds (only when the file opened), closes it and clamps clk.prd.
// Returns 1 when the file opened.
int PRF_frame(int kind, int use, char *path, void (*program_fields)(int kind, int use));

// Fields whose value indexes or divides: a value read outside lo..hi (or, for a float, not
// finite and positive) leaves the field as it was. Writing is plain xint_io / xflt_io.
void xint_io_in(int apply, int *field, int use, int lo, int hi);
void xflt_io_pos(int apply, float *field, int use);
void xflt_io_finite(int apply, float *field, int use);
// The same over a run of n fields, each checked on its own.
void xints_io_in(int apply, int *field, int n, int use, int lo, int hi);
void xflts_io_finite(int apply, float *field, int n, int use);
template <int N> void xints_io_in(int apply, int (&field)[N], int use, int lo, int hi)
{
    xints_io_in(apply, field, N, use, lo, hi);
}
template <int N> void xflts_io_finite(int apply, float (&field)[N], int use) { xflts_io_finite(apply, field, N, use); }

// The head of the simulator's preference, situation and movie files (the user aircraft,
// airport, time, weather and planet constants), which Skyteller reads too. The aircraft
// path is a path field (xpath_io): one that would not fit is refused and 0 comes back.
int PRF_vantrel_world_fields(int use);
// The same rows under the name Skyteller reads them by: one routine for both programs.
void PRF_general_rows(int use);
