// What Hullwright's windows edit with: where an edit is told, the labels of their fields, the
// field table with the one loop that draws and runs it, and the smoothing of body sections.
#pragma once

#include <cstring>

// ---- Telling an edit (PLN_FRAME) -------------------------------------------------------------
// An edit is told where it is made: the field loop and the field widgets below when a stored
// value changed, and every drag, button, key or command when it changed the record. What is
// told is what the save questions ask about.

// The aircraft changed; the weapon being edited changed.
void pln_aircraft_changed();
void pln_weapon_changed();
// What the open window edits changed: the weapon editor's is the weapon, any other's the
// aircraft.
void pln_window_changed();

// A value a widget gave stored into the record, its change told: every field's store.
template <class T> void pln_store(T &stored, const T &value)
{
    if (std::memcmp(&stored, &value, sizeof stored) == 0) return;
    stored = value;
    pln_window_changed();
}

// A part of the record an action may change, kept as it was: when the watch ends, the change is
// told (through `told`) if the action changed any byte of it. A drag back to where the point
// stood, or a copy onto its equal, changes nothing. The copy is on the stack: small parts only.
template <class T> class pln_watch {
public:
    explicit pln_watch(T &part, void (*told)() = pln_window_changed) : part_(part), told_(told)
    {
        std::memcpy(before_, &part, sizeof before_);
    }
    ~pln_watch()
    {
        if (std::memcmp(before_, &part_, sizeof before_) != 0) told_();
    }
    pln_watch(const pln_watch &) = delete;
    pln_watch &operator=(const pln_watch &) = delete;

private:
    T &part_;
    void (*told_)();
    unsigned char before_[sizeof(T)];
};

// ---- Labels (PLN_FIELDS) ---------------------------------------------------------------------
// A widget label is a left part, "|", a right part, " { " and a help text (label0to12h).

// out = the label of a position along `axis` ('x' to the side, 'y' up, 'z' back; any other
// leaves the axis sentence out): its parts, and the help telling where it is measured from.
const char *xyz_name(const char *label, char axis, char (&out)[500]);
// out = the label with its left or right part kept or emptied, and its help.
const char *label_part(const char *label, char (&out)[500], int keep_left, int keep_right);

// One part of a label (its right part with right, else its left) drawn from x onward: the
// name of a field that has no room beside it, standing over or under it instead.
void label_side_at(float x, float y, const char *label, int right);

// An airfoil file name (40 characters in the record) through the chooser; a chosen name too
// long for it is refused with a notice and the old one kept (PLN_FOILS).
void airfoil_file(float x, float y, char (&name)[40], const char *label);

// ---- Field tables (PLN_FIELDS) --------------------------------------------------------------
// A window is a table of its fields, read by pln_fields: each field says where it stands, its
// label, the member it edits (through an accessor taking the window's index: a part, a slot,
// an engine) and its widget, range and units.

enum pln_widget {
    PF_NUMBER,     // a number from 0 to the largest its digits show
    PF_SIGNED,     // the same from minus that value
    PF_RANGE,      // a number kept within lo..hi
    PF_INT_RANGE,  // a whole number within lo..hi
    PF_CHECK,      // a check box
    PF_LIST,       // a pop-up choice among items (texts separated by '-')
};

struct pln_field {
    pln_widget widget;
    float x, y;                // place in the window (layout units)
    int label;                 // language text of the label
    char axis;                 // 'x', 'y', 'z': a position, labelled through xyz_name; else 0
    float *(*number)(int k);   // the float a number field edits, for index k
    int *(*flag)(int k);       // the int of a whole-number field, check box or choice
    int digits, decimals;
    float lo, hi;              // PF_RANGE, PF_INT_RANGE
    // A number shown and typed in other units is the stored value times this factor; only a
    // typed change is stored back (divided by it), so a value left alone keeps its exact bits.
    float shown;
    const char *items;         // PF_LIST
};

// One number field over a stored value. The widget keeps what it shows within lo..hi every
// frame, so it is handed a copy: the stored value changes only when the user types, and then
// keeps to the limits, and a change is told (pln_window_changed). A stored value that is not a
// finite number shows as 0. 1 when typed. The field widgets below store and tell alike.
int pln_number(float x, float y, float &stored, int digits, int decimals, float lo, float hi, const char *label);
// The same for a whole number (BTN_int_range).
int pln_whole(float x, float y, int &stored, int digits, float lo, float hi, const char *label);
// The same for a choice among items (BTN_textlist): a stored choice past the last item shows
// as the nearest one and is kept until another is chosen.
int pln_choice(float x, float y, int &stored, const char *items, const char *label);
// A check box over a stored flag (BTN_bool). 1 when clicked.
int pln_check(float x, float y, int &stored, const char *label);
// A text field over a stored text of len bytes (BTN_enterstring, `field` its entry number): the
// edit is live while it is typed, and told in the frame it changed the text.
void pln_text(float x, float y, char *stored, int len, int field, const char *label);
// Half the width of BTN_textlist's box over these items (its widest item and 28 more, centred
// 10 right of the list's x); the box as drawn reaches about 3 further each way.
float list_half_width(const char *items);
// A number field over all the values its digits show (BTN_flt), negative ones too with
// negative != 0.
int pln_digits(float x, float y, float &stored, int digits, int decimals, int negative, const char *label);

// Draws and runs the fields for index k; 1 when one of them changed its value, each change told
// as the field widgets tell theirs. A stored
// value that is not a finite number shows as 0 and stays as it is until typed over. In a
// window of columns the labels keep their left part (keep_left) only in the first column and
// their right part (keep_right) only in the last.
int pln_fields(const pln_field *fields, int count, int k, int keep_left = 1, int keep_right = 1);
template <int N> int pln_fields(const pln_field (&fields)[N], int k) { return pln_fields(fields, N, k); }
template <int N> int pln_fields(const pln_field (&fields)[N], int k, int keep_left, int keep_right)
{
    return pln_fields(fields, N, k, keep_left, keep_right);
}

// ---- Body smoothing (PLN_SMOOTH) ------------------------------------------------------------

// Mean Y of one section of body (a part, or a weapon slot's shape) over its first n points.
float smoothit_ret_y_center(int body, int section, int points);
// Mean radius of the inner sections 1 .. sections - 2 about each section's centre, 0.01 at
// least.
float smoothit_ret_ave_rad(int body, int sections, int points);
// One 20 % step of pln[0]'s body (is_weapon: the shape of that weapon slot) toward elliptical
// sections, flat in Z; mode 1 also smooths along the body and keeps its mean radius. Every
// point stays within the body's radius.
void smoothit_main(int body, int mode, int is_weapon);
