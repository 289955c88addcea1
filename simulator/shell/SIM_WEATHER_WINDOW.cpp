// The weather window (8: the sky, the sea, meteorites) and the date/time window (9). The
// set-up panel draws the clouds, visibility, precipitation and the time; these windows add
// real weather, the wind layers, thermals, the runway condition, the radar map and the sea.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "IO_MSC.H"
#include "IO_PRF.H"

namespace {

// The runway rule's memory: the rain setting of the previous frame.
bool rain_seen = false;
// Holds a real setting only once rain_seen is true. The first frame seeds it from the current
// rain.
float rain_before = 0.0f;

}  // namespace

// Works from the lowest layer up and only ever raises: the first is at least 1000 ft and each next
// one at least 1000 ft above the one below. For example 500, 1500, 1800 becomes 1000, 2000, 3000.
void wind_layers_apart(float ft[3])
{
    float low = 1000.0f;
    for (int k = 0; k < 3; ++k) {
        if (!(ft[k] >= low)) ft[k] = low;  // a value that is not a number is raised too
        low = ft[k] + 1000.0f;
    }
}

// Changes the code when the rain crosses 0.4 or 0.8, not by its level, so a condition picked by
// hand stays while the rain rests away from those two values.
int runway_condition_after(float rain, float prev, int code)
{
    // The tests run in sequence on the same code, so one jump can cross both thresholds: rain from
    // 0.3 to 0.9 takes code 0 to 1 here and to 2 on the next line.
    if (rain >= 0.4f && prev <= 0.4f && code < 1) code = 1;
    if (rain >= 0.8f && prev <= 0.8f && code < 2) code = 2;
    // The 0.8 test comes before the 0.4 test on the way down too, so a fall from 0.9 to 0.3 takes
    // code 2 to 1 and then to 0.
    if (rain <= 0.8f && prev >= 0.8f && code > 1) code = 1;
    if (rain <= 0.4f && prev >= 0.4f && code > 0) code = 0;
    return code;
}

// Compares this frame's rain with the last one's. The old value is replaced only after the
// comparison, or no crossing would ever be seen.
void runway_condition_frame()
{
    if (!rain_seen) rain_before = atm.rain_set, rain_seen = true;
    atm.rway_fric_code = runway_condition_after(atm.rain_set, rain_before, atm.rway_fric_code);
    rain_before = atm.rain_set;
}

// The next frame seeds the memory afresh, so rain changed in the meantime is not taken for a
// crossing.
void weather_window_reset() { rain_seen = false; }

// Picks the list of condition names by temperature: 184 above freezing, 185 at zero and below. The
// stored code is the same for both lists.
int runway_items_text() { return con.sl_T_cel > 0.0f ? 184 : 185; }

// Length and speed both follow from the amplitude, so this must run after it changes. The speed in
// knots is 1.34 times the root of the length in feet: 1 m of amplitude gives 12 m, about 39.4 ft,
// and so about 8.4 kt, stored in metres per second.
void sea_state_derive()
{
    atm.wave_length = 12.0f * atm.wave_amp;
    atm.wave_speed = 1.34f * std::sqrt(fltmax2(atm.wave_length * con.mtrstoft, 0.0f)) * con.ktstomsc;
}

// 60 nautical miles (111120 m) on Mars, 25 (46300 m) elsewhere.
float planet_max_visibility_m() { return (prg.planet == 1 ? 60.0f : 25.0f) * 1852.0f; }

void randomize_weather()
{
    const float s = kv_rand_unit();
    // Squaring favours mild weather: a draw of 0.5 gives a severity of 0.25.
    const float severity = s * s;
    // One draw shared by rain, storms, clouds and visibility, so they worsen together. The floor
    // of 0.01 keeps it above zero.
    const float w = 0.01f + 0.99f * kv_rand_unit();
    const float x = 2.0f * kv_rand_unit() - 1.0f;
    // Keeps the sign but pulls the value towards zero: -0.5 becomes -0.25.
    atm.rate_change = x * std::fabs(x);
    atm.rain_set = (kv_rand_unit() + 0.5f) * w;
    atm.tstm_set = (kv_rand_unit() + 0.5f) * w;
    atm.burst_prob = (kv_rand_unit() + 0.5f) * severity;
    atm.wind_tbl = (kv_rand_unit() + 0.5f) * severity;
    randomize_wind_layers(1.0f);

    // Over terrain above the highest layer the clouds stand on the ground: no inverted range.
    const float lo = env.local_y_cg + 15.2f;
    const float hi = fltmax2(lo, 30000.0f * con.fttomtrs);
    // A larger f or w gives a lower height. With lo 100, hi 9144, w 0.5 and f 0.6 the result is
    // 100 + 9044 * 0.7, about 6431 m. A product above 1 is held at lo.
    auto value = [&](float f) { return fltlim(lo + (hi - lo) * (1.0f - f * w), lo, hi); };
    atm.base_h_MSL[0] = value(0.5f + 0.25f * kv_rand_unit());
    atm.tops_h_MSL[0] = value(0.75f + 0.25f * kv_rand_unit());
    atm.base_h_MSL[1] = value(1.0f + 0.25f * kv_rand_unit());
    atm.tops_h_MSL[1] = value(1.25f + 0.25f * kv_rand_unit());
    for (int i = 0; i < 2; ++i) atm.cld_type[i] = intlim(static_cast<int>(4.0f * (0.5f + 1.5f * kv_rand_unit()) * w), 0, 4);

    const float vmax = planet_max_visibility_m();
    // Worsens with w and stops at 185.2 m, a tenth of a nautical mile. With a 46300 m limit, w 0.2
    // and a factor of 1 it gives about 37077 m.
    atm.vis_rep = fltlim(185.2f + (vmax - 185.2f) * (1.0f - (0.5f + 1.5f * kv_rand_unit()) * w), 185.2f, vmax);
    con.sl_T_cel = -10.0f + 40.0f * kv_rand_unit();
    con.sl_P_pas = (29.8f + 0.4f * kv_rand_unit()) * con.hg_topas;
}

// Scales the aircraft's place in the map's extent to the frame. Larger z lies lower in the frame,
// so v is taken off y2. A plane outside the map is held at the frame's edge.
void plane_symbol_point(float x1, float y1, float x2, float y2, float *x, float *y)
{
    const float dx = ren.hix - ren.lox, dz = ren.hiz - ren.loz;
    // A map without extent would divide by zero, so the symbol goes to the middle.
    const float u = dx > 0.0f ? (flt[0].x - ren.lox) / dx : 0.5f;
    const float v = dz > 0.0f ? (flt[0].z - ren.loz) / dz : 0.5f;
    *x = fltlim(x1 + u * (x2 - x1), x1, x2);
    *y = fltlim(y2 - v * (y2 - y1), y1, y2);
}

void reseed_terrain()
{
    // Multiplies before dividing, as integer division first would lose the draw. A draw of 16384
    // gives 500.
    atm.weather_seed = kv_rand() * 1001 / 32768;
    // The grid to reset depends on the planet: 30 blocks on Mars, 6 elsewhere.
    const int columns = prg.planet == 1 ? 6 : 3, rows = prg.planet == 1 ? 5 : 2;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) settings_call.reset_block(c, r);
}

namespace {

void real_weather()
{
    // Held at zero for as long as the sky page is drawn.
    atm.realwxr_checktime = 0.0f;
    BTN_bool(365.0f, 690.0f, &atm.use_realwxr, lng.text[96], 0);
    BTN_flt_range(640.0f, 690.0f, &set.check_real_weather_time_sec, 3, 0, 60.0f, 900.0f, lng.text[97]);
    BTN_flt_range(880.0f, 690.0f, &set.real_weather_max_vis_nm, 2, 0, 5.0f, 25.0f, lng.text[98]);
    OGL_string(46, 360.0f, 660.0f, lng.text[atm.has_realwxr ? 99 : 100], 620.0f, 104);
}

void wind_layers()
{
    float ft[3];
    for (int k = 0; k < 3; ++k) ft[k] = atm.set_wind_alt_mtrs[k] * con.mtrstoft;
    const int labels[3] = {174, 173, 172};
    for (int k = 2; k >= 0; --k)
        BTN_flt(860.0f, 615.0f - 30.0f * static_cast<float>(2 - k), &ft[k], 5, 0, 0, lng.text[labels[k]]);
    // Runs between the fields and the store, so an altitude typed too close to the layer below is
    // pushed up before it reaches atm.
    wind_layers_apart(ft);
    for (int k = 0; k < 3; ++k) atm.set_wind_alt_mtrs[k] = ft[k] * con.fttomtrs;

    // The speeds show in whole knots as the radio and the briefing tell them (the gust is the
    // speed and the shear speed added).
    struct quantity {
        // Points at the first of three layer values in atm, so the sliders change the weather
        // directly.
        float *v;
        float hi;
        int text;
        bool knots;
    };
    const quantity q[5] = {{atm.set_wind_spd_kts, 100.0f, 175, true},
                           {atm.set_wind_dir_true, 360.0f, 176, false},
                           {atm.set_shear_spd_kts, 50.0f, 177, true},
                           {atm.set_shear_dir, 180.0f, 178, false},
                           {atm.set_turb_inc, 9.0f, 179, false}};
    for (int i = 0; i < 5; ++i)
        for (int layer = 2; layer >= 0; --layer) {
            // Each quantity takes a block 104 high with the top layer first: quantity 1, layer 0
            // lies at 610 - 104 - 60 = 446.
            const float y = 610.0f - 104.0f * static_cast<float>(i) - 30.0f * static_cast<float>(2 - layer);
            BTN_hor_slider(430.0f, y, 6 + layer, 0.0f, q[i].hi, &q[i].v[layer], 1, layer == 1 ? lng.text[q[i].text] : "",
                           "");
            // Read after the slider, so the number shows a move made in this frame.
            const float v = q[i].v[layer];
            const float shown = q[i].knots ? static_cast<float>(told_kts(v)) : std::round(v);
            OGL_number(45, 634.0f, y - 4.0f, shown, 3, 0, 0, 104);
        }
}

void thermals_and_runways()
{
    BTN_flt(860.0f, 505.0f, &atm.therm_alt_ft, 5, 0, 0, lng.text[180]);
    BTN_hor_slider(735.0f, 475.0f, 6, 0.0f, 0.5f, &atm.therm_prt, 1, lng.text[181], "");
    OGL_number(45, 950.0f, 471.0f, std::round(atm.therm_prt * 100.0f), 3, 0, 0, 104);
    BTN_hor_slider(735.0f, 445.0f, 6, 0.0f, 1500.0f, &atm.therm_vvi_fpm, 1, lng.text[182], "");
    OGL_number(45, 950.0f, 441.0f, std::round(atm.therm_vvi_fpm), 4, 0, 0, 104);

    // Must come before the list, so that the list shows the code after a crossing and a pick made
    // there is not overwritten in the same frame.
    runway_condition_frame();
    BTN_textlist(760.0f, 410.0f, &atm.rway_fric_code, lng.text[runway_items_text()], lng.text[186]);
    if (atm.rway_fric_code != 0) BTN_textlist(900.0f, 410.0f, &atm.rway_patchy, lng.text[525], lng.text[183]);
}

void radar_map()
{
    const float x1 = 675.0f, y1 = 60.0f, x2 = 992.0f, y2 = 370.0f;
    BTN_frame2(13, x1, y1, x2 - x1, y2 - y1, lng.text[347]);
    if (atm.rain_set > 0.0f) {
        const float a = x1 + 5.0f, b = y1 + 5.0f, c = x2 - 5.0f, d = y2 - 5.0f;
        settings_call.radar_image(a, b, c, d, a, b, a, d, c, d, c, b, 1.0f);
    }
    float x, y;
    // The symbol is placed after the radar image so that it is drawn over it.
    plane_symbol_point(x1, y1, x2, y2, &x, &y);
    settings_call.plane_symbol(x, y, 49, 0, 99, 0);
    if (BTN_action(0.5f * (x1 + x2), 35.0f, 0, 1, lng.text[348])) reseed_terrain();
}

void sky_page()
{
    flight_setup_panel(8);
    BTN_frame2(13, 345.0f, 645.0f, 647.0f, 64.0f, "");
    BTN_frame2(13, 345.0f, 60.0f, 320.0f, 574.0f, "");
    BTN_frame2(13, 675.0f, 540.0f, 317.0f, 94.0f, "");
    BTN_frame2(13, 675.0f, 385.0f, 317.0f, 144.0f, "");
    real_weather();
    wind_layers();
    thermals_and_runways();
    radar_map();
    if (BTN_action(0.5f * wnd.win_dx, 35.0f, 0, 1, lng.text[349])) {
        randomize_weather();
        settings_call.startwind(WIN_MAIN, "from randomize weather");
        return;
    }
    // Mars has no clouds, rain or storms, whatever the panel holds.
    if (prg.planet == 1) {
        // Comes after the panel and the sliders, so values they set in this frame are cleared in
        // the same pass.
        atm.cld_type[0] = atm.cld_type[1] = 0;
        atm.rain_set = atm.tstm_set = 0.0f;
        atm.use_realwxr = 0;
    }
}

void sea_page()
{
    BTN_frame2(13, 200.0f, 420.0f, 600.0f, 200.0f, lng.text[4]);
    BTN_frame2(13, 200.0f, 180.0f, 600.0f, 200.0f, lng.text[5]);
    float amp_ft = atm.wave_amp * con.mtrstoft;
    BTN_flt_range(450.0f, 540.0f, &amp_ft, 3, 1, 0.0f, 20.0f, lng.text[187]);
    atm.wave_amp = amp_ft * con.fttomtrs;
    // The direction is stored as a whole number, so the field edits a float copy. The cast back
    // cuts the fraction: 359.9 becomes 359.
    float dir = static_cast<float>(atm.wave_dir);
    BTN_flt_range(450.0f, 480.0f, &dir, 3, 0, 0.0f, 360.0f, lng.text[188]);
    atm.wave_dir = static_cast<int>(dir);
    // Follows the amplitude store, so the length and speed below match the field.
    sea_state_derive();
    OGL_number(46, 450.0f, 300.0f, atm.wave_length * con.mtrstoft, 3, 0, 0, 104);
    OGL_string(45, 490.0f, 300.0f, "ft", 9999.0f, 104);
    OGL_number(46, 450.0f, 260.0f, atm.wave_speed * con.msctokts, 3, 0, 0, 104);
    OGL_string(45, 490.0f, 260.0f, "kts", 9999.0f, 104);
}

}  // namespace

void weather_window()
{
    BTN_fillwin(1, 18);
    const int tabs[3] = {397, 398, 526};
    for (int t = 0; t < 3; ++t) BTN_tab(t, 0, &set.wxrW_tab, lng.text[tabs[t]]);
    switch (set.wxrW_tab) {
    case 1: sea_page(); break;
    case 2: BTN_textlist(500.0f, 400.0f, &atm.meteorite_code, lng.text[170], lng.text[171]); break;
    default: sky_page(); break;
    }
    // The randomize button may have opened the main window during this frame. The call is then
    // skipped, as this window is no longer on top.
    if (wnd.top_win == SIM_WIN_WEATHER) BTN_zap_boxes(0);
}

void date_time_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 10.0f, 140.0f, 552.0f, 96.0f, lng.text[405]);
    BTN_frame2(13, 10.0f, 10.0f, 552.0f, 120.0f, lng.text[404]);
    flight_setup_panel(9);
    BTN_zap_boxes(0);
}
