// The labels of the windows' fields and the one loop that draws and runs a field table.
#include <cmath>
#include <cstring>

#include "HL_BTN.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"
#include "IO_PRF.H"

namespace {

// out = left + "|" + right + " { " + help (the caller's parts), cut like every text.
void join_label(const char *left, const char *right, const char *help, char (&out)[500])
{
    // This first copy overwrites out, so none of the three parts may lie in it; both callers split
    // the label into buffers of their own first.
    C_to_C(left, out);
    app_C(out, "|");
    app_C(out, right);
    app_C(out, " { ");
    app_C(out, help);
}

}  // namespace

// Splits the label, then rebuilds it with the axis sentence wrapped around its help: help "wheel"
// with axis 'y' reads "This is how far above the reference point the wheel is." Another axis
// letter gets no opening words but still the closing ones. The result is the caller's buffer, so
// it lasts as long as that does.
const char *xyz_name(const char *label, char axis, char (&out)[500])
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    const char *where = axis == 'x'   ? "This is how far to the side of the reference point the "
                        : axis == 'y' ? "This is how far above the reference point the "
                        : axis == 'z' ? "This is how far behind the reference point the "
                                      : "";
    join_label(left, right, where, out);
    app_C(out, help);
    app_C(out, " is. The reference point may be any point on the aircraft, but you have to use the SAME reference "
               "point for ALL the data you enter on the aircraft. The nose of the aircraft is a typical reference "
               "point.");
    return out;
}

// A dropped half becomes empty while the "|" and the help stay, so the result still splits like
// any other label.
const char *label_part(const char *label, char (&out)[500], int keep_left, int keep_right)
{
    char left[500], right[500], help[500];
    label0to12h(label, left, right, help);
    join_label(keep_left ? left : "", keep_right ? right : "", help, out);
    return out;
}

void label_side_at(float x, float y, const char *label, int right)
{
    char left[500], right_part[500], help[500];
    label0to12h(label, left, right_part, help);
    BTN_util_draw_label(x, y, 2, right ? right_part : left);
}

namespace {

// A number field's widget over `shown`, the stored value as the field shows it: true when typed.
bool typed(float x, float y, float &shown, int digits, int decimals, float lo, float hi, const char *label)
{
    // An arrow steps from the value shown, not from a stored one beyond the limits.
    shown = fltlim(std::isfinite(shown) ? shown : 0.0f, lo, hi);
    return BTN_flt_range(x, y, &shown, digits, decimals, lo, hi, label) != 0;
}

}  // namespace

// The widget works on a limited copy, and stored is written only after an edit. With limits -90 to
// 90, a stored 120 shows as 90 but stays 120 until the user changes the field.
int pln_number(float x, float y, float &stored, int digits, int decimals, float lo, float hi, const char *label)
{
    float shown = stored;
    if (!typed(x, y, shown, digits, decimals, lo, hi, label)) return 0;
    pln_store(stored, shown);
    return 1;
}

int pln_digits(float x, float y, float &stored, int digits, int decimals, int negative, const char *label)
{
    const float hi = BTN_flt_max(digits, decimals);
    return pln_number(x, y, stored, digits, decimals, negative ? -hi : 0.0f, hi, label);
}

int pln_whole(float x, float y, int &stored, int digits, float lo, float hi, const char *label)
{
    // Rounds inwards, so that the whole number shown lies within fractional limits: with lo 0.5 a
    // stored 0 shows as 1, with hi 7.5 a stored 9 shows as 7.
    int shown = stored < lo ? static_cast<int>(std::ceil(lo)) : stored > hi ? static_cast<int>(std::floor(hi)) : stored;
    if (!BTN_int_range(x, y, &shown, digits, lo, hi, label)) return 0;
    pln_store(stored, shown);
    return 1;
}

int pln_choice(float x, float y, int &stored, const char *items, const char *label)
{
    int shown = stored;
    if (!BTN_textlist(x, y, &shown, items ? items : "", label)) return 0;
    pln_store(stored, shown);
    return 1;
}

int pln_check(float x, float y, int &stored, const char *label)
{
    int shown = stored;
    if (!BTN_bool(x, y, &shown, label, 0)) return 0;
    pln_store(stored, shown);
    return 1;
}

// The widget edits stored in place, so a copy taken beforehand tells whether anything changed.
// When len is not within 1 to 500, 500 bytes are copied and compared, and stored must hold that
// many.
void pln_text(float x, float y, char *stored, int len, int field, const char *label)
{
    char was[500];
    const std::size_t n = len > 0 && len <= static_cast<int>(sizeof was) ? static_cast<std::size_t>(len) : sizeof was;
    std::memcpy(was, stored, n);
    BTN_enterstring(x, y, stored, len, field, label);
    if (std::memcmp(was, stored, n) != 0) pln_window_changed();
}

// Measures each item between the dashes and halves the widest plus 28: a widest item of 62 gives
// 45, a null or empty list 14.
float list_half_width(const char *items)
{
    char item[500];
    float widest = 0.0f;
    for (const char *p = items ? items : ""; *p;) {
        const char *dash = std::strchr(p, '-');
        const std::size_t n = dash ? static_cast<std::size_t>(dash - p) : std::strlen(p);
        const std::size_t kept = n < sizeof item ? n : sizeof item - 1;
        std::memcpy(item, p, kept);
        item[kept] = 0;
        widest = std::fmax(widest, BTN_label_width(item));
        // Steps over the dash too; after the last item p stands on the terminator, which ends the
        // loop.
        p += dash ? n + 1 : n;
    }
    return 0.5f * (widest + 28.0f);
}

// Passes k to every row's accessor, so one table can serve many parts. Returns 1 when at least one
// field was edited.
int pln_fields(const pln_field *fields, int count, int k, int keep_left, int keep_right)
{
    int changed = 0;
    char label[500], part[500];
    for (int i = 0; i < count; ++i) {
        const pln_field &f = fields[i];
        const char *text = f.label >= 0 && f.label < 1000 ? lng.text[f.label] : "";
        // text may point into part or label from here on, so both buffers are declared outside
        // these branches.
        if (!keep_left || !keep_right) text = label_part(text, part, keep_left, keep_right);
        if (f.axis) text = xyz_name(text, f.axis, label);
        if (f.widget == PF_CHECK || f.widget == PF_INT_RANGE || f.widget == PF_LIST) {
            int *v = f.flag ? f.flag(k) : nullptr;
            if (!v) continue;
            // The |= calls the widget whatever changed already holds; a short-circuiting || would
            // stop drawing fields after the first edit.
            if (f.widget == PF_CHECK) changed |= pln_check(f.x, f.y, *v, text);
            else if (f.widget == PF_INT_RANGE) changed |= pln_whole(f.x, f.y, *v, f.digits, f.lo, f.hi, text);
            else changed |= pln_choice(f.x, f.y, *v, f.items, text);
            continue;
        }
        float *v = f.number ? f.number(k) : nullptr;
        if (!v) continue;
        // A factor left at 0 counts as 1, which also keeps the division below from dividing by
        // zero.
        const float factor = f.shown > 0.0f ? f.shown : 1.0f;
        float lo = f.lo, hi = f.hi;
        // Only PF_RANGE uses the row's own limits; the other number fields take theirs from the
        // digits that fit.
        if (f.widget != PF_RANGE) {
            hi = BTN_flt_max(f.digits, f.decimals);
            lo = f.widget == PF_SIGNED ? -hi : 0.0f;
        }
        // Limits apply to the scaled value: with factor 2 a stored 10 shows as 20, and typing 30
        // stores 15.
        float shown = std::isfinite(*v) ? *v * factor : 0.0f;
        if (typed(f.x, f.y, shown, f.digits, f.decimals, lo, hi, text)) {
            pln_store(*v, shown / factor);
            changed = 1;
        }
    }
    return changed;
}
