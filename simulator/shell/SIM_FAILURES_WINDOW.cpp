// The failures window (11): the common mean time between failures, and for every failure
// kind of the user aircraft its mode and, where the mode needs one, its value.
#include <cstdio>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

namespace {

// A column of consecutive kinds: the first kind, how many, its x, the label text of its
// first kind (-1 the part's name), whether the label text steps with the kind, and whether
// the rows are per engine.
struct failure_run {
    int page, first, count;
    float x;
    int text;
    bool text_steps, per_engine;
    bool new_column;  // the run starts at the top of its column
};

const failure_run runs[] = {
    {1, FAIL_VACUUM, 9, 200.0f, 292, true, false, true},
    {1, FAIL_NAV1, 8, 500.0f, 980, true, false, true},
    {2, FAIL_AILERON_JAMMED_RIGHT, 15, 200.0f, 301, true, false, true},
    {2, FAIL_GEAR_FIRST, 10, 500.0f, 316, true, false, true},
    {2, FAIL_ANTI_ICE, 8, 800.0f, 326, true, false, true},
    {3, FAIL_ENGINE_FIRST, FAIL_ENGINE_GROUP_SIZE, 200.0f, 334, false, true, true},
    {3, FAIL_SEIZURE_FIRST, FAIL_ENGINE_GROUP_SIZE, 200.0f, 335, false, true, false},
    {3, FAIL_CLUTCH_FIRST, FAIL_ENGINE_GROUP_SIZE, 500.0f, 584, false, true, true},
    {3, FAIL_REVERSER_FIRST, FAIL_ENGINE_GROUP_SIZE, 500.0f, 338, false, true, false},
    {4, FAIL_OIL_FIRST, FAIL_ENGINE_GROUP_SIZE, 200.0f, 336, false, true, true},
    {4, FAIL_FUEL_PUMP_FIRST, FAIL_ENGINE_GROUP_SIZE, 200.0f, 337, false, true, false},
    {4, FAIL_GENERATOR_FIRST, FAIL_ENGINE_GROUP_SIZE, 500.0f, 520, false, true, true},
    {4, FAIL_INVERTER_FIRST, FAIL_ENGINE_GROUP_SIZE, 500.0f, 199, false, true, false},
    {4, FAIL_FADEC_FIRST, FAIL_ENGINE_GROUP_SIZE, 800.0f, 523, false, true, true},
    {5, FAIL_PART_FIRST, 12, 200.0f, -1, false, false, true},
    {5, FAIL_PART_FIRST + 12, 8, 500.0f, -1, false, false, true},
    {5, FAIL_PART_FIRST + 20, 16, 800.0f, -1, false, false, true},
};

}  // namespace

int failure_page_rows(int page, int engines, failure_row *rows)
{
    int n = 0;
    float y = 0.0f;
    for (const failure_run &r : runs) {
        if (r.page != page) continue;
        if (r.new_column) y = wnd.win_dy - 90.0f;
        for (int i = 0; i < r.count; ++i) {
            if (r.per_engine && i >= engines) continue;
            rows[n].kind = r.first + i;
            rows[n].x = r.x;
            rows[n].y = y;
            rows[n].text = r.text < 0 ? -1 : r.text_steps ? r.text + i : r.text;
            ++n;
            y -= 40.0f;
        }
    }
    return n;
}

void failures_clear()
{
    for (int &m : flt[0].fail_stat) m = FAIL_MODE_RANDOM;
    flt[0].over_vne = flt[0].over_vle = flt[0].over_vfe = 0;
}

void util_set_fail_sit(int kind, float x, float y, const char *label)
{
    if (kind < 0 || kind >= FAIL_KINDS) return;
    int &mode = flt[0].fail_stat[kind];
    // A mode from a situation file, a peer or memory outside the list reads as "at random".
    if (mode < FAIL_MODE_RANDOM || mode > FAIL_MODE_FAILED) {
        if (xer) {
            std::fprintf(xer, "Failure mode %d of failure kind %d (%s) is not a mode: set to 0.\n", mode, kind,
                         label ? label : "");
            std::fflush(xer);
        }
        mode = FAIL_MODE_RANDOM;
    }
    // The list stands left of x so that the value field at x + 78 stays clear of it.
    BTN_textlist(x - 30.0f, y, &mode, lng.text[93], label ? label : "");
    // Modes 1-4 (mean time, time, speed, altitude) take a value, labelled by texts 89-92:
    // the unit beside the field, the name in its tool tip.
    if (mode >= FAIL_MODE_MEAN_TIME && mode <= FAIL_MODE_ABOVE_ALTITUDE) {
        char left[500], right[500], help[500], field[500];
        label0to12h(lng.text[88 + mode], left, right, help);
        std::snprintf(field, sizeof field, "|%.60s{ %.200s: %.200s", right, left, help);
        BTN_flt(x + 78.0f, y, &flt[0].fail_tm_v[kind], 5, 2, 0, field);
    }
}

// The first page: the common mean time at the top, where the other pages' rows begin, and
// under it what each mode of those rows does (the modes' names from the rows' own list).
void mean_time_page()
{
    const float top = wnd.win_dy - 90.0f;
    BTN_flt(MEAN_TIME_FIELD_X, top, &mean_time_between_failure_hrs, 5, 0, 0, lng.text[190]);
    OGL_string(45, 100.0f, top - 45.0f, lng.text[545], wnd.win_dx - 200.0f, 104);
    OGL_string(45, 100.0f, top - 95.0f, lng.text[546], wnd.win_dx - 200.0f, 104);
    const char *mode = lng.text[93];
    for (int m = 0; m < FAIL_MODES; ++m) {
        char name[100];
        int n = 0;
        while (*mode && *mode != '-' && n < static_cast<int>(sizeof name) - 1) name[n++] = *mode++;
        name[n] = 0;
        if (*mode == '-') ++mode;
        const float y = top - 125.0f - 25.0f * static_cast<float>(m);
        OGL_string(45, 130.0f, y, name, 9999.0f, 104);
        OGL_string(45, 360.0f, y, lng.text[547 + m], wnd.win_dx - 400.0f, 104);
    }
}

void failures_window()
{
    BTN_fillwin(1, 18);
    const int tabs[6] = {544, 976, 977, 893, 894, 895};
    for (int t = 0; t < 6; ++t) BTN_tab(t, 0, &set.failW_tab, lng.text[tabs[t]]);
    if (set.failW_tab == 0) mean_time_page();
    if (BTN_action(918.0f, wnd.win_dy - 35.0f, 0, 1, lng.text[283])) failures_clear();

    failure_row rows[60];
    const int n = failure_page_rows(set.failW_tab, pln[0].num_engines, rows);
    for (int i = 0; i < n; ++i) {
        const failure_row &r = rows[i];
        util_set_fail_sit(r.kind, r.x, r.y, r.text < 0 ? partname(r.kind - FAIL_PART_BASE) : lng.text[r.text]);
    }
    // The gear's skid distances start afresh after the window.
    for (int part = 67; part <= 72; ++part) flt[0].tire_drag_dis[part] = 0.0f;
    BTN_zap_boxes(0);
}
