// Wingsmith's screen: the 27 parameter fields, the lift, drag and moment curves over the
// value grid and the angle ticks, and the read-out under the mouse.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AFL_MAIN.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_AFL.H"
#include "IO_PRF.H"

int scale_type = SCALE_LIFT;
float scan_x = 0.0f;

namespace {

bool scan_x_set = false;

enum { COL_LABEL = 45, COL_READOUT = 48, COL_AXES = 49, COL_LIFT = 50, COL_DRAG = 51, COL_MOMENT = 59 };

// One parameter field: its member, grid cell, digits and what its changes show.
struct field_spec {
    float airfoil_struct::*member;  // a per-part member, or null for a member of set [0][0]
    float *(*set_member)(airfoil_struct &);
    float i, j;                     // grid cell
    int digits, decimals, negative;
    int scale;  // SCALE_..., or -1: the grid stays as it was
    // A narrower range than the digits can show, where the curves need one (lo < hi).
    float lo = 0.0f, hi = 0.0f;
};

float *re_num(airfoil_struct &a) { return &a.re_num[0][0]; }
float *t_rat(airfoil_struct &a) { return &a.t_rat[0]; }
float *mach_div(airfoil_struct &a) { return &a.mach_div[0]; }
float *clB(airfoil_struct &a) { return &a.clB[0][0]; }
float *clM(airfoil_struct &a) { return &a.clM[0][0]; }

using A = airfoil_struct;
// Fields 0..24 in the order of their labels (language texts 0..24); 25 and 26 are the stall angles.
const field_spec fields[25] = {
    {nullptr, re_num, 2, 13.5f, 3, 1, 0, -1},
    {nullptr, t_rat, 2, 12.5f, 4, 3, 0, -1},
    {nullptr, mach_div, 2, 11.5f, 4, 3, 0, -1},
    {nullptr, clB, 0, 9.5f, 5, 4, 1, SCALE_LIFT},
    // The drag is lowest where the linear lift meets DminCL: with no lift slope that is at no angle.
    {nullptr, clM, 1, 9.5f, 5, 4, 0, SCALE_LIFT, 0.0001f, 9.9999f},
    // The linear range ends a degree inside the stall angles, which keep inside +-20 degrees.
    {&A::Llinrange, nullptr, 2, 9.5f, 5, 3, 0, SCALE_LIFT, 0.0f, 18.999f},
    {&A::Lpow, nullptr, 3, 9.5f, 5, 4, 0, SCALE_LIFT},
    {&A::Lstall, nullptr, 0, 8.5f, 5, 4, 0, SCALE_LIFT},
    {&A::Ldrop1, nullptr, 1, 8.5f, 5, 4, 0, SCALE_LIFT},
    {&A::Lpowstl, nullptr, 2, 8.5f, 5, 4, 0, SCALE_LIFT},
    {&A::Ldrop2, nullptr, 3, 8.5f, 5, 4, 0, SCALE_LIFT},
    {&A::Dmin, nullptr, 0, 6.5f, 5, 4, 0, SCALE_DRAG},
    {&A::DminCL, nullptr, 1, 6.5f, 5, 4, 1, SCALE_DRAG},
    {&A::Dal10, nullptr, 2, 6.5f, 5, 4, 0, SCALE_DRAG},
    {&A::Dpow, nullptr, 3, 6.5f, 5, 4, 0, SCALE_DRAG},
    {&A::Bloc, nullptr, 0, 5.5f, 5, 4, 1, SCALE_DRAG},
    {&A::Bwidth, nullptr, 1, 5.5f, 5, 4, 0, SCALE_DRAG},
    {&A::Bdepth, nullptr, 2, 5.5f, 5, 4, 0, SCALE_DRAG},
    {&A::Bpower, nullptr, 3, 5.5f, 5, 4, 0, SCALE_DRAG},
    {&A::cmal2, nullptr, 1, 3.5f, 5, 3, 1, SCALE_MOMENT},
    {&A::cmal3, nullptr, 3, 3.5f, 5, 3, 1, SCALE_MOMENT},
    {&A::cm1, nullptr, 0, 2.5f, 5, 4, 1, SCALE_MOMENT},
    {&A::cm2, nullptr, 1, 2.5f, 5, 4, 1, SCALE_MOMENT},
    {&A::cm3, nullptr, 2, 2.5f, 5, 4, 1, SCALE_MOMENT},
    {&A::cm4, nullptr, 3, 2.5f, 5, 4, 1, SCALE_MOMENT},
};

float *value_of(const field_spec &f, airfoil_struct &a) { return f.member ? &(a.*f.member) : f.set_member(a); }

// The grid cell (i, j) of a field of `digits` digits, as the widgets place their cells.
float cell_x(float i, int digits) { return 75.0f * (i + 1.0f) - 10.0f * digits; }
float cell_y(float j) { return 25.0f + 50.0f * j; }

// The fields stand four to a row with no room beside them, so a field's label is shown
// over it: its left part, then its right part (the unit) in brackets, in the colour of
// the curve it shapes. The field itself keeps the help text.
const char *field_label(int k, int scale, float x, float y, int digits, char (&help_only)[500])
{
    char left[500], right[500], help[500];
    label0to12h(lng.text[k], left, right, help);
    char caption[500];
    C_to_C(left, caption);
    if (right[0]) {
        app_C(caption, " (");
        app_C(caption, right);
        app_C(caption, ")");
    }
    const int colour = scale == SCALE_LIFT     ? COL_LIFT
                       : scale == SCALE_DRAG   ? COL_DRAG
                       : scale == SCALE_MOMENT ? COL_MOMENT
                                               : COL_LABEL;
    OGL_string(colour, x + 5.0f * digits - 0.5f * str_dx(caption), y + 25.0f, caption, 9999.0f, 'g');
    C_plus_C("{ ", help, help_only);
    return help_only;
}

// The 27 fields, labelled by language texts 0..26; 1 when any was clicked.
int parameter_fields(airfoil_struct &a)
{
    int changed = 0;
    char help[500];
    for (int k = 0; k < 25; ++k) {
        const field_spec &f = fields[k];
        const float x = cell_x(f.i, f.digits), y = cell_y(f.j);
        const char *label = field_label(k, f.scale, x, y, f.digits, help);
        const float max = BTN_flt_max(f.digits, f.decimals);
        const float lo = f.lo < f.hi ? f.lo : f.negative ? -max : 0.0f, hi = f.lo < f.hi ? f.hi : max;
        if (BTN_flt_range(x, y, value_of(f, a), f.digits, f.decimals, lo, hi, label)) {
            changed = 1;
            if (f.scale >= 0) scale_type = f.scale;
        }
    }
    // The stall angles keep to their own ranges.
    const float x0 = cell_x(0, 5), x3 = cell_x(3, 5), y = cell_y(1.5f);
    changed |= BTN_flt_range(x0, y, &a.almin[0][0], 5, 3, -19.999f, -10.001f, field_label(25, -1, x0, y, 5, help));
    changed |= BTN_flt_range(x3, y, &a.almax[0][0], 5, 3, 10.001f, 19.999f, field_label(26, -1, x3, y, 5, help));
    return changed;
}

// A value with its decimals, in the plain proportional font the labels use; its width.
float draw_value(int colour, float x, float y, float v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < 1e7f ? v : 0.0f);
    OGL_string(colour, x, y, text, 9999.0f, 'g');
    return str_dx(text);
}

float plot_x_of_angle(float angle, float a_lo, float a_hi)
{
    return screen_x1 + (angle - a_lo) / (a_hi - a_lo) * (screen_x2 - screen_x1);
}

void draw_value_grid()
{
    const float s = scale_type == SCALE_DRAG ? cds() : scale_type == SCALE_MOMENT ? cms : cls;
    const int colour = scale_type == SCALE_DRAG ? COL_DRAG : scale_type == SCALE_MOMENT ? COL_MOMENT : COL_LIFT;
    // Whole steps of 0.05 of the plot's half height, so the lines fall on the same rows whatever the scale.
    auto row_y = [](int k) {
        return fltlim(screen_y1 + (k * 0.05f + 1.0f) * 0.5f * (screen_y2 - screen_y1), screen_y1, screen_y2);
    };
    // All values, then all lines: a value touches only its own line, which still comes after it,
    // and each run is one batch.
    for (int k = -20; k <= 20; ++k)
        if (k != 0) draw_value(colour, 336.0f, row_y(k) - 3.0f, k * 0.05f / s, 3);
    for (int k = -20; k <= 20; ++k)
        if (k != 0) OGL_line(colour, 0.4f, screen_x1, row_y(k), screen_x2, row_y(k));
    const float mid = (screen_y1 + screen_y2) * 0.5f;
    OGL_line(COL_AXES, 1.0f, screen_x1, mid, screen_x2, mid);
}

void draw_angle_ticks(int a_lo, int a_hi)
{
    // The faint ticks, then the strong ones: ticks never share a pixel, and each kind is one batch.
    const float mid = (screen_y1 + screen_y2) * 0.5f;
    for (int strong = 0; strong <= 1; ++strong)
        for (int a = a_lo; a <= a_hi; ++a) {
            if ((a == -10 || a == 0 || a == 10) != (strong == 1)) continue;
            const float x = plot_x_of_angle((float)a, (float)a_lo, (float)a_hi);
            OGL_line(COL_AXES, strong ? 1.0f : 0.25f, x, mid - 5.0f, x, mid + 5.0f);
        }
}

// One curve as line strips, cut wherever it leaves the plot.
void draw_curve(const float *table, float scale, int colour)
{
    OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
    OGL_setcolorINDEX(colour, 1.0f);
    glLineWidth(2.0f);  // the curves stand out from the grid lines of their own colour
    glBegin(GL_LINE_STRIP);
    bool drawn = false;  // points in the strip under way: a run of points off the plot starts one new strip
    for (int row = plot_row_lo(); row <= plot_row_hi(); ++row) {
        if (elementpoint(row, table[row] * scale)) {
            drawn = true;
        } else if (drawn) {
            glEnd();
            glBegin(GL_LINE_STRIP);
            drawn = false;
        }
    }
    glEnd();
    glLineWidth(1.0f);
}

}  // namespace

float cds() { return set.full_range ? 0.5f : 50.0f; }

int plot_row_lo() { return set.full_range ? 0 : 160; }
int plot_row_hi() { return set.full_range ? 720 : 560; }

int elementpoint_xy(int row, float value, float *x, float *y)
{
    float px;
    if (!set.full_range) {
        px = interp(160.0f, screen_x1, 560.0f, screen_x2, (float)row);
    } else if (row < 160) {
        px = interp(0.0f, screen_x1, 160.0f, screen_x_n160, (float)row);
    } else if (row < 560) {
        px = interp(160.0f, screen_x_n160, 560.0f, screen_x_p160, (float)row);
    } else {
        px = interp(560.0f, screen_x_p160, 720.0f, screen_x2, (float)row);
    }
    *x = px;
    *y = fltlim(screen_y1 + (value + 1.0f) * 0.5f * (screen_y2 - screen_y1), screen_y1, screen_y2);
    return (value >= -1.0f && value <= 1.0f) ? 1 : 0;  // NaN is outside too
}

int elementpoint(int row, float value)
{
    float x, y;
    if (!elementpoint_xy(row, value, &x, &y)) return 0;
    glVertex2f(wnd.win_x + x + 0.5f, wnd.win_y + y + 0.5f);
    return 1;
}

int row_at_x(float x)
{
    float row;
    if (!set.full_range) {
        row = interp(screen_x1, 160.0f, screen_x2, 560.0f, x);
    } else if (x < screen_x_n160) {
        row = interp(screen_x1, 0.0f, screen_x_n160, 160.0f, x);
    } else if (x < screen_x_p160) {
        row = interp(screen_x_n160, 160.0f, screen_x_p160, 560.0f, x);
    } else {
        row = interp(screen_x_p160, 560.0f, screen_x2, 720.0f, x);
    }
    return intlim((int)std::lround(row), plot_row_lo(), plot_row_hi());
}

void APPLICATION_update()
{
    airfoil_struct &a = pln[0].afl[0];
    const int r_lo = plot_row_lo(), r_hi = plot_row_hi();
    const int a_lo = (int)std::lround(ret_alpha(r_lo)), a_hi = (int)std::lround(ret_alpha(r_hi));

    BTN_fillwin(0, 18);
    BTN_frame2(15, 10.0f, 10.0f, 306.0f, 66.0f, "");
    BTN_frame2(15, 326.0f, 10.0f, 688.0f, 730.0f, "");

    // The parameters; the stall angles stay outside the linear range. The field ranges keep the
    // curves defined; a click that still leaves one without a number at some angle (a steep drag
    // law with its least drag close to 10 degrees, where the drag is given) is taken back whole.
    static airfoil_struct before;
    if (inp.mouse_clicked) before = a;
    const int changed = parameter_fields(a);
    a.almin[0][0] = fltlim(a.almin[0][0], -20.0f, -a.Llinrange - 1.0f);
    a.almax[0][0] = fltlim(a.almax[0][0], a.Llinrange + 1.0f, 20.0f);
    if (inp.mouse_clicked && changed) {
        if (afl_fill_tables(a, 0, 0) > 0) {
            a = before;
            VEZEZU_alert(0, "I have kept the value before that click:",
                         "with the new one a curve would have no number at some angle.",
                         "The least drag lies too near 10 degrees, where the drag is given.", "", ALERT_NOTICE);
        } else {
            set.airfoil_mod = 1;
        }
    }

    // The read-out line follows the mouse over the plot.
    if (!scan_x_set) {
        scan_x = (screen_x1 + screen_x2) * 0.5f;
        scan_x_set = true;
    }
    if (inp.mx >= screen_x1 && inp.mx <= screen_x2 && inp.my >= screen_y1 && inp.my <= screen_y2) scan_x = inp.mx;
    OGL_line(COL_AXES, 1.0f, scan_x, screen_y1, scan_x, screen_y2);

    draw_value_grid();
    draw_angle_ticks(a_lo, a_hi);
    draw_curve(a.cl[0][0], cls, COL_LIFT);
    draw_curve(a.cd[0][0], cds(), COL_DRAG);
    draw_curve(a.cm[0][0], cms, COL_MOMENT);

    // The read-out: the angle under the line, the file, and the three values of that row, in
    // the box's body under its title band (the band takes the box's top 21 units, 55 to 76).
    const float angle = a_lo + (scan_x - screen_x1) / (screen_x2 - screen_x1) * (a_hi - a_lo);
    const float w = draw_value(COL_READOUT, 20.0f, 45.0f, angle, 2);
    OGL_string(COL_READOUT, 24.0f + w, 45.0f, "deg", 9999.0f, 'g');
    // A long name ends in "..." short of the values' column rather than running under it.
    // Fitted again only when the name changes: a steady frame allocates nothing.
    static std::string fitted_for, fitted;
    if (fitted_for != set.C_file) {
        fitted_for = set.C_file;
        const std::vector<std::string> name = fit_rows(set.C_file, 226.0f, 1, str_dx);
        fitted = name.empty() ? std::string() : name[0];
    }
    if (!fitted.empty()) OGL_string(COL_READOUT, 20.0f, 25.0f, fitted.c_str(), 9999.0f, 'g');
    const int row = row_at_x(scan_x);
    draw_value(COL_LIFT, 270.0f, 45.0f, a.cl[0][0][row], 4);
    draw_value(COL_DRAG, 270.0f, 35.0f, a.cd[0][0][row], 4);
    draw_value(COL_MOMENT, 270.0f, 25.0f, a.cm[0][0][row], 4);
    OGL_string(COL_LIFT, 250.0f, 45.0f, "Cl", 9999.0f, 'g');
    OGL_string(COL_DRAG, 250.0f, 35.0f, "Cd", 9999.0f, 'g');
    OGL_string(COL_MOMENT, 250.0f, 25.0f, "Cm", 9999.0f, 'g');
}
