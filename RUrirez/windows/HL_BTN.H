// The immediate-mode widget set: every call draws its widget from the interface texture
// (TEX_INTERFACE_ATLAS) in layout units of the open window, answers this frame's click in the same
// call, puts its help text into the tool tip and returns 1 when the user acted on it.
// A widget label is "left|right{ help": the text before '|' is drawn left of the widget,
// the text after it right of the widget, and the text after "{ " is the tool tip.
#pragma once

#include "HL_OPENSAVE.H"

// The text being typed into the field being edited (at most 499 characters): the text
// field widget starts and ends an edit, the keys (HL_MENUS) type into it, the file browser
// puts the name to save under. Main thread.
extern char g_cs_input[500];
// The file browser's listing as the list widget shows it: names and types (1 folder, else
// the file type of the extension), filled by the browser (HL_OPENSAVE) when it lists a
// folder. Defined here so that the widgets need nothing of the browser, which they open
// through btn_file_browser. Main thread.
extern char g_file[OPENSAVE_MAX_ITEMS][OPENSAVE_NAME_CHARS];
extern int g_file_type[OPENSAVE_MAX_ITEMS];

// ---- Frames ----------------------------------------------------------------------------

// One-dimensional frame centred at (x, y), dx wide (types 0-5, 7-10).
void BTN_frame1(int type, float x, float y, float dx, int colour);
// The lowest layout y that frame, centred at height y, covers (y itself for a type outside the set).
float BTN_frame1_bottom(int type, float y);
// The vertical slider track (type 6), centred at (x, y), len long.
void BTN_frame0(int type, float x, float y, float len);
// A panel around the inside rectangle (x, y) .. (x + dx, y + dy) (types 11-17); dy even.
void BTN_frame2(int type, float x, float y, float dx, float dy, const char *title);
// How far the titled header of a view's frame (type 15) reaches down inside its rectangle:
// what the view draws stays below y + dy - BTN_VIEW_HEADER.
constexpr float BTN_VIEW_HEADER = 22.0f;
// One quad centred at (x, y), 2 half_dx x 2 half_dy, of the texture window of the same
// size centred at pixel (s, t).
void BTN_util_element(float x, float y, float s, float t, float half_dx, float half_dy, int colour);

// The open window's frame: look 0 the second look, else the window with a title bar;
// inner 1 a title-bar strip, 18 nothing, any other a panel of that type inset by 10.
void BTN_fillwin(int look, int inner);
// How far inside its edges a panel of BTN_frame2's kind is wholly opaque, in texels of its tile
// (which its ends lay one to a layout unit); -1 where that is not known: no drawing context, the
// interface picture at another size, or no opaque middle.
int BTN_frame2_opaque_inset(int type);
// BTN_fillwin, then a panel of BTN_frame2's kind (no title) over it: the pieces of the frames
// under the panels that those panels hide with opaque texels are left out.
void BTN_fillwin_under(int look, int inner, int type, float x, float y, float dx, float dy);
// Off, the window's frames draw every piece under the panels over them (tests compare the two).
// Written by tests only.
extern bool BTN_covered_pieces;
// The two close boxes at the top corners of the open window.
void BTN_zap_boxes(int pressed);
// The text cursor (colour 46, of the alpha given) in the text drawn at (x, y), where typing
// goes (BTN_text_cursor): the text is g_cs_input as a field shows it.
void BTN_util_draw_cursor(float x, float y, const char *text, float alpha);

// ---- Typing at the cursor --------------------------------------------------------------
// Typing goes into g_cs_input at its cursor, a byte offset at the start of a letter (a UTF-8
// letter of several bytes is one). The cursor holds while g_cs_input is what this editing last
// left there: a text put there otherwise (a field that starts, a name offered) is typed at its
// end. The keys (HL_MENUS) edit through these; main thread.
int BTN_text_cursor();
void BTN_text_cursor_to_end();
// Puts the UTF-8 text at the cursor, after which the cursor stands; nothing when the whole of
// it does not fit in the 499 characters.
void BTN_text_insert(const char *utf8);
// Cuts the text to at most `most` bytes, whole letters; the cursor stays, or ends the text.
void BTN_text_cut(int most);
// Takes away the letter before the cursor (Backspace), or with forward the one after it (Delete).
void BTN_text_erase(int forward);
enum { TEXT_LEFT, TEXT_RIGHT, TEXT_HOME, TEXT_END };
void BTN_text_move(int where);

// ---- Labels ----------------------------------------------------------------------------

// Splits a widget label into its left part, right part and help text (500 bytes each).
// A '}' in the label is fatal.
void label0to12h(const char *label, char *left, char *right, char *help);
// The width of the part of a label drawn left of its widget (or on a button), and the width
// BTN_action gives a button with that label.
float BTN_label_width(const char *label);
float BTN_action_width(const char *label);
// How a label is laid out: the text of its first and second line (500 bytes each);
// returns the number of lines, 1 or 2. Align 1 never splits.
int BTN_util_split_label(const char *text, int align, char *line1, char *line2);
// Draws a label (colour 45): align 0 ends at x, 2 starts at x (both split long texts
// into two lines), 1 starts at x on one line.
void BTN_util_draw_label(float x, float y, int align, const char *text);

// ---- Buttons and flags -----------------------------------------------------------------

// Push button centred at (x, y): 1 in the frame it was clicked. With flash (and not lit)
// the press is shown at once, before the caller acts on it.
int BTN_action(float x, float y, int lit, int flash, const char *label);
// Check box (square, or circular when circular != 0) toggling *value 0 <-> 1.
int BTN_bool(float x, float y, int *value, const char *label, int circular);
// The check box over a one-byte flag.
int BTN_xchr(float x, float y, char *value, const char *label);
// Radio button: on while *value == mine; a click sets *value = mine.
int BTN_is_int(float x, float y, int *value, int mine, const char *label);
// Tab of column col and row row at the top of the open window; a click sets *current = col.
// Tabs answer clicks even while a menu is open.
int BTN_tab(int col, int row, int *current, const char *label);

// ---- Numbers and characters ------------------------------------------------------------

// A value field with an up and a down arrow for each of boxes positions.
void BTN_util_draw_boxed_button(float x, float y, float dx, float offset, int boxes);
// Which digit or character of a field starting at x, 10 units a cell, the mouse is over:
// 0 .. cells - 1 (a border belongs to the cell on its right, the field's right edge to the
// last cell), or -1 outside.
int BTN_util_cell_at(float x, int cells, float mx);
// A number of `digits` digits (`decimals` after the point), each stepped by its arrows;
// *value is clamped to [lo, hi] every frame. 1 when a digit was clicked.
int BTN_flt_range(float x, float y, float *value, int digits, int decimals, float lo, float hi, const char *label);
// BTN_flt_range over all the values the digits can show (negative ones too when negative != 0).
int BTN_flt(float x, float y, float *value, int digits, int decimals, int negative, const char *label);
// The largest value BTN_flt allows for the digits and decimals.
float BTN_flt_max(int digits, int decimals);
// The same placed at grid cell (i, j): x = 75 (i + 1) - 10 digits, y = 25 + 50 j.
int BTN_fltij(int i, int j, float *value, int digits, int decimals, int negative, const char *label);
int BTN_flt_rangeij(int i, int j, float *value, int digits, int decimals, float lo, float hi, const char *label);
// A field of len characters, each a wheel over blank, digits, A-Z and '-'. text holds at
// least len + 1 bytes. 1 when a character changed.
int BTN_chars(float x, float y, char *text, int len, const char *label);

// ---- Text entry ------------------------------------------------------------------------

// A text field of len - 1 characters (text holds len bytes) edited through the key handler
// while it is the active field `field`: 1 in the frame it became active.
int BTN_enterstring(float x, float y, char *text, int len, int field, const char *label);

// ---- Sliders and dials -----------------------------------------------------------------

// Vertical scroll bar on x from y1 (bottom, hi) to y2 (top, lo): 1 while being dragged.
int BTN_vert_slider(float x, float y1, float y2, int lo, int hi, int *value);
// The map view control: a dial that sets *heading (degrees, 0 up, clockwise) and two
// buttons that zoom out (/ 1.5) and in (x 1.5). 1 when it was clicked.
int BTN_translate(float x, float y, float *heading, float *zoom);
// Horizontal bar from x of the width of its type, filled to *value between lo and hi; when
// editable a knob drags it. 1 while being dragged.
int BTN_hor_slider(float x, float y, int type, float lo, float hi, float *value, int editable, const char *label,
                   const char *value_text);
// The width of a horizontal bar of the type.
float BTN_hor_slider_width(int type);

// ---- List widgets ----------------------------------------------------------------------

// The pop-up state of the text lists: the list whose pop-up is open (0 none), the list
// whose item was just chosen (0 none) and that item. The menu system sets the last two
// when an item of the pop-up menu 1019 is clicked.
extern int active_popup_code, select_popup_code, popup_menu_select;

// A pop-up choice among the texts of items, separated by '-'. 1 in the frame an item
// was chosen; *value is clamped to the items.
int BTN_textlist(float x, float y, int *value, const char *items, const char *label);
// The code that names a text list: its position.
int BTN_textlist_code(float x, float y);

// The long list's box, shared with the file browser.
enum {
    io_x_lft = 20, io_x_rgt = 300, io_y_bot = -110, io_y_top = 110,
    io_dx = io_x_rgt - io_x_lft, io_cx = (io_x_lft + io_x_rgt) / 2,
    io_dy = io_y_top - io_y_bot, io_cy = (io_y_bot + io_y_top) / 2
};
// List types.
enum { BIG_LIST_NAVAIDS = 993, BIG_LIST_AIRPORTS = 994, BIG_LIST_FILES = 995 };

// A scrolling list of rows first .. last with the row *sel in the middle: navaids,
// airports with their search field (text holds the search text, 500 bytes; while it
// holds any, only the rows whose id begins with it or whose name holds it are listed), or
// the file browser's listing (BIG_LIST_FILES, or the browser's window id WIN_FILE_OPEN or
// WIN_FILE_SAVE). 1 when a row or the search field was clicked
// or Return took a match of the field.
int BTN_big_name_list(int type, float x, float y, int *sel, int first, int last, char *text);
// The id search of the navaid and airport lists over rows first .. last: the row
// the id names, else the first whose id begins with the text; -1 when nothing matches (an
// empty id matches nothing).
int big_list_find_id(int type, const char *text, int first, int last);


// ---- Shared widgets of the drawing library ---------------------------------------------

// A panel laid out inside the open window: negative x or y give a 10-unit margin,
// negative dx or dy fill to the window's right edge or up to its title bar (leaving
// reserve free). *next_x, *next_y receive where the next one may start.
void BTN_subwin(float reserve, int type, float x, float y, float dx, float dy, const char *title, float *next_x,
                float *next_y);
// A file-name field with a folder button that runs the file browser (win WIN_FILE_OPEN or
// WIN_FILE_SAVE) for files of type ftype; name and path hold 500 bytes. 1 in the frame the folder
// button was clicked (the browser has then run).
int BTN_select_file(float x, float y, char *name, char *path, int ftype, int win, const char *label);
// The file browser BTN_select_file runs: VEZEZU_opensave, which the browser's module
// installs (null: the button does nothing).
extern int (*btn_file_browser)(int win, int ftype, char *name, char *path);
// An integer edited as a number without decimals; *value moves in whole units.
int BTN_int_range(float x, float y, int *value, int digits, float lo, float hi, const char *label);
