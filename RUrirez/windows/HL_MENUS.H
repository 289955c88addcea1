// Menus and language texts from the per-language files, menu clicks, and the
// keyboard dispatch from the platform's key codes to the program.
#pragma once

#include "HL_TYPES.H"

enum {
    MENU_COUNT = 1020,     // menus 0 .. 1019
    MENU_ITEMS = 200,      // items per menu
    MENU_POPUP = 1019,     // reserved for the widget pop-up
    MENU_TEXT_SIZE = 40,   // a title or item text holds at most 39 bytes
    TEXT_COUNT = 1000,     // language texts 0 .. 999
    LANG_COUNT = 7         // 0 English .. 6 Portuguese
};

// ---------------------------------------------------------------- languages

// The sub-folder of a language ("english:" ...); English for a value outside 0-6.
const char *lang_folder(int lang);
// The language whose files are loaded in lng and mnu; a language without its own files
// yet falls back to English (0), so its texts are never taken for Korean glyphs.
extern int lang_loaded;

// Loads the menus and texts of lng.lang (the program's "<Program>.txt" files).
void VEZEZU_setupforlang(int reload);
// Clears all menus and loads them from the menu folder of the loaded language.
void VEZEZU_read_menus(const char *file);
// Clears all texts and loads them from the text folder of the loaded language.
void VEZEZU_read_texts(const char *file);
// Defines a menu; parent 0 puts it on the menu bar, else parent menu x 200 + item.
void VEZEZU_create_menu(int menu, int parent, const char *title);
// Defines an item and lays out the whole menu again (columns wrap near the bottom).
void VEZEZU_append_menu(int menu, int item, int code, const char *text, int not_korean);
// Clears the names a menu list rebuilds: item < 0 the menu's title, parent, bar place and every
// item's name; otherwise only that item's name. Out-of-range menus and items are left alone.
void VEZEZU_clear_menu_names(int menu, int item);
// The program's file name for menus and texts: "Vantrel.txt" ... by app_id.
const char *program_language_file();

// A program's part, program_hooks.setupforlang (Hl_MNW.H), runs before the files are
// read: the simulator sets its default aircraft and airport and, with reload, reloads
// aircraft 0.

// A language text used as a printf format must hold exactly the conversions its caller
// passes, in order: 'd' an int (%d, %i), 'f' a double (%f, %e, %g); "%%" is a plain
// percent sign. A text from a file that asks for anything else (a string, a pointer, a
// count) is refused, so the caller uses its own format instead.
bool text_is_format(const char *text, const char *kinds);
// out (size bytes) = the text with its conversions replaced by the numbers, in order, each
// written by our own format with the conversion's decimals ("%.2f" two, "%d" none); "%%" is
// a percent sign, and a conversion of another kind or past the numbers given is left out.
void text_with_numbers(const char *text, const double *values, int count, char *out, int size);

// ---------------------------------------------------------------- the menu bar

// The bar lies along the window's top edge (layout_window_top): its titles' boxes run from
// menu_bar_bottom, 18 below that edge, up to it; its frame is centred at menu_bar_centre_y.
float menu_bar_bottom();
float menu_bar_centre_y();
// After the window took a new size: the bar's menus and their items are laid out again at the
// bar's new height.
void VEZEZU_menu_bar_follow();
// The frame's lower edge. While the bar shows it hides what lies above this, so a panel keeps
// its instruments below it (at yoff 0, where the aircraft makers lay panels out, 743).
float menu_bar_lower_edge();

// ---------------------------------------------------------------- clicks

// A mouse press (also the menu-bar slide of the frame and Return with force_close).
void VEZEZU_handleclick(int force_close);

// The program's say (program_hooks of Hl_MNW.H): menu_item_enabled refuses items,
// menu_code decides whether a chosen code runs (the simulator's plug-ins), and
// main_screen_click follows a click on the main screen that no menu took.

// The item under the mouse in the open menu (-1 none): the last choosable item
// whose box, one unit lower at the top, holds the mouse.
int VEZEZU_menu_item_at(int menu, float x, float y);
// A choosable item: named, not the separator "-" nor the gap "=".
bool menu_item_choosable(int menu, int item);

// ---------------------------------------------------------------- keys

// Special keys carry codes of the form 0xKK00 (kind 1 for Tab, arrows, keypad).
enum {
    KEY_TAB = 0x3000,
    KEY_LEFT = 0x7B00, KEY_UP = 0x7E00, KEY_RIGHT = 0x7C00, KEY_DOWN = 0x7D00,
    KEY_SHIFT_UP = 50000, KEY_SHIFT_LEFT = 50001, KEY_SHIFT_DOWN = 50002, KEY_SHIFT_RIGHT = 50003,
    KEY_PAD1 = 0x5300, KEY_PAD2 = 0x5400, KEY_PAD3 = 0x5500, KEY_PAD4 = 0x5600,
    KEY_PAD5 = 0x5700, KEY_PAD6 = 0x5800, KEY_PAD8 = 0x5B00,
    KEY_F1 = 0x7A00, KEY_F2 = 0x7800, KEY_F3 = 0x6300, KEY_F4 = 0x7600, KEY_F5 = 0x6000,
    KEY_F6 = 0x6100, KEY_F7 = 0x6200, KEY_F8 = 0x6400, KEY_F9 = 0x6500,
    KEY_F11 = 0x6700, KEY_F12 = 0x6F00, KEY_INSERT = 0x6D00,
    KEY_DELETE = 29999, KEY_SHIFT = -999, KEY_RETURN = 0x2400, KEY_NONE = -9999
};
enum { KIND_CHAR = 0, KIND_SPECIAL = 1, KIND_PANEL = 2, KIND_CTRL = 3 };

// What one key press is: its code, its character and its kind, and whether the character is
// typed into a text field (Page Up, Page Down, End and Home carry one only as a command).
struct key_press {
    int code;
    char character;
    int kind;
    bool in_text = true;
};
key_press key_translate(unsigned virtual_key, bool shift, bool ctrl, int lang);

// One key-down message: reads Shift and Ctrl from the live key state.
void VEZEZU_handlekey(unsigned virtual_key);
// The same with the modifiers given; without `types` the key's character goes into no text
// (the window system sends what it typed as characters of their own). While a text field is
// typed into, Left, Right, Home and End move its cursor and Delete takes the letter after it.
void VEZEZU_handlekey_mods(unsigned virtual_key, bool shift, bool ctrl, bool types = true);
// A character the window system typed (a Unicode code point): into the text at its cursor.
void VEZEZU_handlechar(unsigned code_point);

// Programs with function-key commands set program_hooks.function_key: F1-F9, Insert,
// F11, F12 arrive there as 50-61, with Shift 62-73, and go nowhere else.
