// The flight set-up panel: the controls the airport (2), weather (8), date/time (9) and
// quick-flight (13) windows share, drawn and handled in the same call once per frame. It
// edits the weather, the time and the airport selection directly, so every change counts
// at once.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_DRPLANE.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "SIM_SETUP_PANEL.H"
#include "HL_CLOCK.H"
#include "IO_MSC.H"
#include "IO_PRF.H"

// Keeps linked flight settings consistent while widgets edit them. flight_setup_panel picks the
// sections by mode; each section copies shared state into display units, lets the widgets change
// the copies, applies the linking rules and stores the result in metres, pascals or seconds. The
// small functions at the top are those rules: cloud base against tops, storms against rain, zulu
// against local time. Texts are mostly built before their slider runs, so they follow a drag one
// call later. The airport section may open another window, and then the rest of the panel is
// skipped.
void cloud_tops_moved(int type, float *base_ft, float *tops_ft)
{
    const float T = type == 1 ? 0.0f : 1000.0f;
    // Type 4 only needs a layer at least T thick, while the other types are held at exactly T.
    // Tops moved to 3500 ft over a 3000 ft base pull a type 4 base to 2500, but tops at 10000
    // leave it alone; type 2 would get a base of 9000.
    if (*base_ft + T > *tops_ft || type != 4) *base_ft = *tops_ft - T;
}

// The mirror of cloud_tops_moved: here the base was edited, so the tops give way. With type 1 both
// heights become equal; with type 2 a base of 4000 ft puts the tops at 5000.
void cloud_base_moved(int type, float *base_ft, float *tops_ft)
{
    const float T = type == 1 ? 0.0f : 1000.0f;
    if (*tops_ft - T < *base_ft || type != 4) *tops_ft = *base_ft + T;
}

// Storms may not exceed rain. The value just dragged wins and the other follows: rain lowered to
// 0.3 under storms of 0.5 brings the storms down to 0.3, and storms_moved raises the rain in the
// opposite case.
void rain_moved()
{
    if (atm.tstm_set > atm.rain_set) atm.tstm_set = atm.rain_set;
}

void storms_moved()
{
    if (atm.rain_set < atm.tstm_set) atm.rain_set = atm.tstm_set;
}

// Rain and storms need at least one of the two layers to be type 4; otherwise both go to zero.
void weather_needs_overcast()
{
    if (atm.cld_type[0] != 4 && atm.cld_type[1] != 4) atm.tstm_set = atm.rain_set = 0.0f;
}

void visibility_text(float nm, char *out)
{
    char digits[32];
    // Tenths are cut, not rounded, and the point is put in before the last digit: 12.34 becomes
    // 123 and then 12.3, while 0.55 becomes 5 and then .5 with no leading zero.
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(10.0f * nm));
    std::string t = digits;
    t.insert(t.size() - 1, ".");
    if (t.size() >= 2 && t[0] == '0' && t[1] == '.') t.erase(0, 1);
    // The limits are tested from the lowest up, so a value equal to a limit takes the next word:
    // exactly 3 nm gives 221, and 10 nm or more gives 224.
    const int word = nm < 0.5f ? 217 : nm < 1.0f ? 218 : nm < 2.0f ? 219 : nm < 3.0f ? 220 : nm < 5.0f ? 221
                   : nm < 7.0f ? 222 : nm < 10.0f ? 223 : 224;
    t += " ";
    t += lng.text[word];
    C_to_C(t.c_str(), out, 500);
}

// The zone is the longitude divided by 15 and rounded to whole hours, with no political borders.
// Noon (43200 s) at longitude -75 and offset 0 gives zone -5, so 43200 + 18000 = 61200 s, or
// 17:00. The wrap brings sums past midnight back into one day.
float zulu_from_local(float local_s, float offset_hours, float lon)
{
    return fltwrap(offset_hours * 3600.0f + local_s - 3600.0f * static_cast<float>(intround(lon / 15.0f)), 0.0f,
                   86400.0f);
}

// Puts one integer into a text from the language table without handing that text to snprintf as a
// format. The first d, i or u conversion takes the value, so "%04d" with 930 gives 0930; a later
// or different conversion is copied as plain characters, and a null format counts as empty.
void format_number(const char *format, int value, char *out)
{
    std::string t;
    bool used = false;
    for (const char *p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            t += *p;
            continue;
        }
        if (p[1] == '%') {
            t += '%';
            ++p;
            continue;
        }
        // Flags and width of one integer conversion; nothing else is taken from the text.
        const char *q = p + 1;
        bool zero = false;
        for (; *q == '0' || *q == '-' || *q == ' ' || *q == '+'; ++q) {
            if (*q == '0') zero = true;
        }
        int width = 0;
        while (*q >= '0' && *q <= '9' && width < 100) width = width * 10 + (*q++ - '0');
        while (*q >= '0' && *q <= '9') ++q;
        if (!used && (*q == 'd' || *q == 'i' || *q == 'u')) {
            char num[160];
            // Only zero padding and width are honoured; the other flags are skipped over. A very
            // large width is cut off by the size of num.
            std::snprintf(num, sizeof num, zero ? "%0*d" : "%*d", width, value);
            t += num;
            used = true;
            p = q;
        } else {
            t += '%';
        }
    }
    C_to_C(t.c_str(), out, 500);
}

namespace {

// Gives clock time as one number: 34200 s is 9 hours and 570 minutes in all, so 900 + 570 - 540 =
// 930. The end of the slider, 86400 s, reads 2400.
int hhmm(float seconds)
{
    const int h = static_cast<int>(seconds / 3600.0f);
    return 100 * h + static_cast<int>(seconds / 60.0f) - 60 * h;
}

// The texts run from the heaviest step down, in the steps the radio and the briefing tell.
const char *level_text(float v, int base) { return lng.text[base + WX_VERY_HEAVY - weather_step(v)]; }

void frames(int mode)
{
    // ny carries the position from one frame to the next, so the order of the calls sets the
    // stacking. rx is kept from the first call and starts the second column that mode 13 adds.
    float nx = 0.0f, ny = 0.0f, rx = 0.0f;
    BTN_subwin(0.0f, 13, -1.0f, -1.0f, 325.0f, 310.0f, "", &rx, &ny);
    BTN_subwin(0.0f, 13, -1.0f, ny, 325.0f, 100.0f, "", &nx, &ny);
    BTN_subwin(mode == 8 ? 34.0f : 0.0f, 13, -1.0f, ny, 325.0f, -1.0f, "", &nx, &ny);
    if (mode == 13) {
        BTN_subwin(0.0f, 13, rx, -1.0f, -1.0f, 110.0f, "", &nx, &ny);
        BTN_subwin(0.0f, 13, rx, ny, -1.0f, -1.0f, "", &nx, &ny);
        BTN_bool(447.0f, 270.0f, &prg.start_qfl, lng.text[94], 0);
    }
}

void date_and_time(int mode)
{
    const float ox = mode == 9 ? 0.0f : 370.0f, oy = mode == 9 ? 0.0f : -120.0f;
    // The year here has twelve months of 30 days, counted from zero. Day 45 is month 1, day 15,
    // and shows as the 16th of the second month.
    const int month = msc.locl_date_jan1 / 30, day = msc.locl_date_jan1 % 30;
    BTN_hor_slider(ox + 36.0f, oy + 200.0f, 9, 0.0f, 86400.0f, &msc.locl_time, 1, "", "");
    for (int hour = 0; hour <= 24; hour += 2)
        OGL_number(45, ox + 271.0f + static_cast<float>(hour - 12) * 500.0f / 24.0f, oy + 188.0f,
                   static_cast<float>(100 * hour), 4, 0, 0, 103);
    float day_of_year = static_cast<float>(msc.locl_date_jan1);
    if (mode == 9) {
        BTN_hor_slider(36.0f, 80.0f, 9, 0.0f, 359.0f, &day_of_year, 1, "", "");
        // Each month's name centred under its part of the slider, every other one lower.
        for (int m = 0; m < 12; ++m) {
            const char *name = lng.text[710 + m];
            OGL_string(45, 36.0f + (static_cast<float>(m) + 0.5f) * 500.0f / 12.0f - str_dx(name) / 2.0f,
                       m % 2 ? 56.0f : 66.0f, name, 9999.0f, 103);
        }
        BTN_frame1(9, 105.0f, 38.0f, 150.0f, 0);
    }
    BTN_frame1(9, ox + 105.0f, oy + 158.0f, 150.0f, 0);
    BTN_flt_range(ox + 330.0f, oy + 155.0f, &msc.sys_offset_hours, 2, 0, -24.0f, 24.0f, lng.text[629]);
    BTN_bool(ox + 430.0f, oy + 155.0f, &msc.use_sys_time, lng.text[95], 0);
    if (mode == 9) BTN_bool(430.0f, 35.0f, &msc.use_sys_time, lng.text[169], 0);
    char local[500], zulu[500];
    format_number(lng.text[215], hhmm(msc.locl_time), local);
    format_number(lng.text[216], hhmm(msc.zulu_time), zulu);
    OGL_string(46, ox + 35.0f, oy + 153.0f, local, 9999.0f, 104);
    OGL_string(46, ox + 35.0f + str_dx(local) + 10.0f, oy + 153.0f, zulu, 9999.0f, 104);
    if (mode == 9) {
        OGL_string(46, 35.0f, 33.0f, lng.text[710 + intlim(month, 0, 11)], 9999.0f, 104);
        OGL_number(46, 140.0f, 33.0f, static_cast<float>(day + 1), 2, 0, 0, 104);
    }
    // In mode 13 there is no date slider, so the value goes back unchanged.
    msc.locl_date_jan1 = static_cast<int>(day_of_year);
    // Zulu time is derived again on each call, so a change of time, offset or longitude reaches it
    // without a separate update.
    msc.zulu_time = zulu_from_local(msc.locl_time, msc.sys_offset_hours, flt[0].lon);
}

void weather()
{
    // With no airport the cloud base may go down to sea level.
    const int apt = msc.loc_apt_wrl;
    // The field height in feet is the lower limit for the base and the zero of the height above
    // ground. At a field of 1200 ft, entering 3000 above ground sets the base to 4200.
    const float E = apt >= 0 && apt < static_cast<int>(vec_apt.size()) ? vec_apt[apt].h * con.mtrstoft : 0.0f;
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 550.0f : 660.0f;
        // Read before the type list below, so a newly picked type steers the linking rules from
        // the next call.
        const int type = atm.cld_type[i];
        float tops = atm.tops_h_MSL[i] * con.mtrstoft, base = atm.base_h_MSL[i] * con.mtrstoft;
        float agl = base - E;
        if (BTN_flt_range(125.0f, y, &tops, 5, 0, 0.0f, 50000.0f, lng.text[102])) {
            cloud_tops_moved(type, &base, &tops);
            // Once base moves, agl must be worked out again, or the field for height above ground
            // further down would start from the old base.
            agl = base - E;
        }
        if (BTN_flt_range(125.0f, y - 50.0f, &base, 5, 0, E, 50000.0f, lng.text[103])) {
            cloud_base_moved(type, &base, &tops);
            agl = base - E;
        }
        if (BTN_flt_range(235.0f, y - 50.0f, &agl, 5, 0, 0.0f, 50000.0f, lng.text[104])) {
            base = agl + E;
            cloud_base_moved(type, &base, &tops);
        }
        BTN_textlist(262.0f, y, &atm.cld_type[i], lng.text[101], "");
        atm.tops_h_MSL[i] = tops * con.fttomtrs;
        atm.base_h_MSL[i] = base * con.fttomtrs;
    }

    if (!con.metric_temp) {
        float F = con.sl_T_cel * 1.8f + 32.0f;
        BTN_flt_range(160.0f, 400.0f, &F, 3, 0, -450.0f, 450.0f, lng.text[105]);
        con.sl_T_cel = (F - 32.0f) / 1.8f;
    } else {
        BTN_flt_range(160.0f, 400.0f, &con.sl_T_cel, 3, 0, -250.0f, 250.0f, lng.text[106]);
    }
    if (!con.metric_press) {
        float inHg = con.sl_P_pas * con.pasto_hg;
        BTN_flt_range(150.0f, 350.0f, &inHg, 4, 2, 0.0f, 250.0f, lng.text[107]);
        con.sl_P_pas = inHg * con.hg_topas;
    } else {
        float hPa = con.sl_P_pas * 0.01f;
        BTN_flt_range(150.0f, 350.0f, &hPa, 4, 0, 0.0f, 8000.0f, lng.text[108]);
        con.sl_P_pas = hPa * 100.0f;
    }
    BTN_is_int(230.0f, 410.0f, &con.metric_temp, 0, lng.text[109]);
    BTN_is_int(230.0f, 390.0f, &con.metric_temp, 1, lng.text[110]);
    BTN_is_int(230.0f, 360.0f, &con.metric_press, 0, lng.text[111]);
    BTN_is_int(230.0f, 340.0f, &con.metric_press, 1, lng.text[112]);

    // Runs before the sliders so that they show zero when no layer is type 4. Rain dragged up
    // without such a layer is cleared again on the next call.
    weather_needs_overcast();

    float vis = atm.vis_rep * con.mtrstonm;
    char text[500];
    visibility_text(vis, text);
    BTN_hor_slider(135.0f, 290.0f, 0, 0.0f, prg.planet == 1 ? 60.0f : 25.0f, &vis, 1, lng.text[240], text);
    if (BTN_hor_slider(135.0f, 240.0f, 0, 0.0f, 1.0f, &atm.rain_set, 1, lng.text[241], level_text(atm.rain_set, 225)))
        rain_moved();
    if (BTN_hor_slider(135.0f, 190.0f, 0, 0.0f, 1.0f, &atm.tstm_set, 1, lng.text[242], level_text(atm.tstm_set, 225)))
        storms_moved();
    if (BTN_hor_slider(135.0f, 140.0f, 0, 0.0f, 1.0f, &atm.wind_tbl, 1, lng.text[243], level_text(atm.wind_tbl, 225)))
        randomize_wind_layers(0.5f);
    BTN_hor_slider(135.0f, 90.0f, 0, 0.0f, 1.0f, &atm.burst_prob, 1, lng.text[244], level_text(atm.burst_prob, 230));
    const float r = atm.rate_change;
    // Five texts run from a strong positive rate down to a strong negative one: 0.3 gives 236, and
    // values from -0.1 up to 0.1 are split at the limits, with -0.1 itself falling to 238.
    const int change = r > 0.5f ? 235 : r > 0.1f ? 236 : r > -0.1f ? 237 : r > -0.5f ? 238 : 239;
    BTN_hor_slider(135.0f, 40.0f, 5, -1.0f, 1.0f, &atm.rate_change, 1, lng.text[245], lng.text[change]);
    atm.vis_rep = vis * con.nmtomtrs;
}

// 0 when a button closed the window (the panel stops drawing for this frame).
int airport(int mode)
{
    const float ox = mode == 13 ? 336.0f : 0.0f, oy = mode == 13 ? 428.0f : 0.0f;
    const int picked = BTN_big_name_list(BIG_LIST_AIRPORTS, ox + 20.0f, oy + 180.0f, &msc.loc_apt_wrl, 0,
                                         static_cast<int>(vec_apt.size()) - 1, g_cs_input);
    // Return in the search field flies from its first match, as the select button does.
    if (picked && return_hit && mnu.entry_field == 0) {
        VEZEZU_startwind(WIN_MAIN, "select airport");
        return 0;
    }
    if (BTN_action(ox + 43.0f, oy + 28.0f, 0, 1, lng.text[582])) {
        VEZEZU_startwind(WIN_MAIN, "cancel airport");
        return 0;
    }
    if (BTN_action(ox + 247.0f, oy + 28.0f, 0, 1, lng.text[246])) {
        VEZEZU_startwind(WIN_MAIN, "select airport");
        return 0;
    }
    BTN_frame2(15, ox + 331.0f, oy + 10.0f, 290.0f, 290.0f, "");
    // Read after the list has run, so the name and diagram show an airport picked in this same
    // call.
    const int a = msc.loc_apt_wrl;
    // The name stands on the frame's gold header, as the aircraft's title does.
    if (a >= 0 && a < static_cast<int>(vec_apt.size()))
        OGL_string(48, ox + 341.0f, oy + 300.0f - 15.0f, vec_apt[a].name, 275.0f, 105);
    // The diagram fills the frame under its gold header.
    draw_apt_diagram(a, ox + 331.0f, oy + 10.0f, ox + 621.0f, oy + 300.0f - BTN_VIEW_HEADER);
    return 1;
}

// The user's aircraft turning in heading and roll: a picture of its own, which leaves the
// flight as it is.
void aircraft_preview()
{
    // Plotting needs the camera at zero, yet the flight uses the same fields, so they are saved
    // here and must be restored before this function returns.
    const float view[6] = {ren.view_xyz[0], ren.view_xyz[1], ren.view_xyz[2], ren.basic_the, ren.basic_psi,
                           ren.basic_phi};
    // At 30 degrees a second a full turn takes 12 seconds; the same angle serves heading and roll.
    const float turn = fltwrap(30.0f * clk.elapsed_time, 0.0f, 360.0f);
    ren.view_xyz[0] = ren.view_xyz[1] = ren.view_xyz[2] = 0.0f;
    ren.basic_the = ren.basic_psi = ren.basic_phi = 0.0f;
    BTN_frame2(15, 667.0f, 166.0f, 290.0f, 262.0f, "");
    plot_plane_2D(672.0f, 171.0f, 952.0f, 423.0f, acf_2d_view{0.0f, 0.0f, 0.0f, 0.0f, turn, turn});
    const bool author = intround(clk.elapsed_time / 4.0f) % 2 == 1;
    OGL_string(48, 677.0f, 413.0f, lng.text[author ? 247 : 248], 275.0f, 106);
    // The text itself starts a line under the gold header the title stands on.
    OGL_string(48, 677.0f, 166.0f + 262.0f - BTN_VIEW_HEADER - 13.0f, author ? pln[0].author : pln[0].descrip, 275.0f, 106);
    OGL_string(48, 677.0f, 191.0f, pln[0].path, 275.0f, 106);
    OGL_string(48, 677.0f, 181.0f, pln[0].ICAO, 275.0f, 106);
    // The camera goes back as it was.
    for (int k = 0; k < 3; ++k) ren.view_xyz[k] = view[k];
    ren.basic_the = view[3];
    ren.basic_psi = view[4];
    ren.basic_phi = view[5];
    if (BTN_action(812.0f, 149.0f, 0, 1, lng.text[249]) &&
        VEZEZU_opensave(WIN_FILE_OPEN, 4, pln[0].name, pln[0].path)) {
        // The plane is loaded before the flight starts again, as at start-up, because the start is
        // chosen for the aircraft.
        load_aircraft(0);
        init_flt(START_AT_AIRPORT, airport_start_for_aircraft(START_ON_RUNWAY));
    }
}

}  // namespace

void flight_setup_panel(int mode)
{
    if (mode != 2 && mode != 8 && mode != 9 && mode != 13) return;
    // Frames come first so that the controls are drawn over them.
    if (mode == 8 || mode == 13) frames(mode);
    if (mode == 9 || mode == 13) date_and_time(mode);
    if (mode == 8 || mode == 13) weather();
    // A zero from airport means another window has been opened, so the preview must not be drawn
    // into it.
    if ((mode == 2 || mode == 13) && !airport(mode)) return;
    if (mode == 13) aircraft_preview();
}
