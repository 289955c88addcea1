// The rendering and language window (6): requested display mode, language, aircraft count,
// scenery and effect options, the view, and what the driver and the texture slots report.
// Display mode, texture resolution and language take effect where their owners read them.
#include <cstdio>

#include "HL_BITMAP.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_REPORT.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "RENDERING.H"
#include "SHELL.H"
#include "SIM_SETTINGS.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

// Draws the rendering settings window and edits the settings as it draws. Most controls receive
// the address of a global field in set, ren, dsp, wnd or lng, so a setting changes inside the call
// that draws it; values shown in another form go through a local and are written back. Most
// captions are looked up in lng.text during the pass, so a language change reloads them partway
// through. The status block comes near the end: it turns texture slot ranges into counts and
// percentages, then into lines of text.
void tex_slots_in_use(tex_slot_range r, int *count, int *percent)
{
    int n = 0;
    // Both ends of the range are inclusive, and the TEX_SLOTS test stops a range that runs past
    // the last slot. The percentage is of the range's full width, rounded down: 1 used slot in a
    // range of 3 gives 33. The width is the divisor, so r.hi must not be below r.lo.
    for (int id = r.lo; id <= r.hi && id < TEX_SLOTS; ++id)
        if (ren.vram[id] > 0) ++n;
    *count = n;
    *percent = n * 100 / (r.hi - r.lo + 1);
}

void texture_slot_line(int text, tex_slot_range r, char *out, int size)
{
    int n = 0, pct = 0;
    tex_slots_in_use(r, &n, &pct);
    const double v[2] = {double(n), double(pct)};
    // The index is tested before the lookup, and a translated text serves as the format only if it
    // passes the check for two integers; otherwise the English one does.
    const char *t = text >= 0 && text < TEXT_COUNT && text_is_format(lng.text[text], "dd") ? lng.text[text]
                                                                                           : "%d slots, %d percent";
    text_with_numbers(t, v, 2, out, size);
}

namespace {

// Must equal Korean's position in language_labels, since the buttons store that index in lng.lang.
enum { KOREAN = 5 };
const char *const language_labels[LANG_COUNT] = {"|English", "|French",  "|German",   "|Italian",
                                                 "|Spanish", "|Korean", "|Portuguese"};

// Texts and menus of the chosen language at once. Korean needs a two-byte font the
// installation does not have: its English texts load, and the user is told so.
void language_chosen()
{
    // Relies on lng.lang already holding the new choice, so this runs after the language buttons.
    if (lng.lang == KOREAN)
        report_alert(0, "Korean texts need a two-byte font that this installation does not have yet.",
                     "The texts and menus stay in English.", "", "", ALERT_NOTICE);
    // The flight keeps its aircraft: only the texts and menus are read again.
    VEZEZU_setupforlang(0);
    VEZEZU_read_menus("Vantrel.txt");
}


void information(float x, float y)
{
    BTN_util_draw_label(x, y, 1, lng.text[143]);
    BTN_util_draw_label(x, y - 20.0f, 1, lng.text[144]);
    BTN_util_draw_label(x, y - 40.0f, 1, lng.text[126]);
    for (int k = 0; k < 3; ++k) OGL_string(46, x + 130.0f, y - 20.0f * k, gl_info_string(k), 650.0f, 104);

    char out[500];
    const double mb = texture_memory_used();
    text_with_numbers(text_is_format(lng.text[145], "f") ? lng.text[145] : "%.1f MB", &mb, 1, out, sizeof out);
    OGL_string(45, x, y - 70.0f, out, 9999.0f, 104);
    const tex_slot_range ranges[3] = {TEX_OBJECTS, TEX_CUSTOM_TERRAIN, TEX_BORDER_MASKS};
    for (int k = 0; k < 3; ++k) {
        // Texts 146 to 148 pair with the ranges by position, so both must keep the same order.
        texture_slot_line(146 + k, ranges[k], out, sizeof out);
        OGL_string(45, x, y - 90.0f - 20.0f * static_cast<float>(k), out, 9999.0f, 104);
    }
}

}  // namespace

void rendering_window()
{
    BTN_fillwin(1, 18);
    BTN_frame2(13, 10.0f, 626.0f, 820.0f, 110.0f, lng.text[402]);
    BTN_frame2(13, 10.0f, 446.0f, 820.0f, 170.0f, lng.text[539]);
    BTN_frame2(13, 10.0f, 196.0f, 400.0f, 240.0f, lng.text[401]);
    BTN_frame2(13, 420.0f, 196.0f, 410.0f, 240.0f, lng.text[400]);
    BTN_frame2(13, 10.0f, 10.0f, 820.0f, 176.0f, "");

    // Requested display: taken up when the display is next set up.
    BTN_int_range(110.0f, 700.0f, &dsp.x_res_req, 4, 1024.0f, 9999.0f, lng.text[121]);
    BTN_int_range(110.0f, 660.0f, &dsp.y_res_req, 4, 768.0f, 9999.0f, lng.text[122]);
    BTN_textlist(420.0f, 700.0f, &wnd.tex_res, lng.text[118], lng.text[119]);
    BTN_bool(640.0f, 700.0f, &dsp.set_res_req, lng.text[120], 0);
    // The list works on 0 or 1 while the setting holds 16 or 32. Any depth other than 32 shows as
    // entry 0 and is stored back as 16, even without a click.
    int depth = dsp.col_res_req == 32 ? 1 : 0;
    BTN_textlist(420.0f, 660.0f, &depth, lng.text[123], lng.text[214]);
    dsp.col_res_req = depth == 1 ? 32 : 16;

    bool language = false;
    for (int l = 0; l < LANG_COUNT; ++l)
        if (BTN_is_int(40.0f, 597.0f - 20.0f * static_cast<float>(l), &lng.lang, l, language_labels[l]))
            language = true;
    // Waits until the button loop has finished, yet comes before the captions below are looked up.
    if (language) language_chosen();

    // The old count is kept because the control overwrites the setting; plugins are told only when
    // the two differ.
    const int aircraft = set.draw_aircrafts;
    BTN_int_range(160.0f, 400.0f, &set.draw_aircrafts, 2, 1.0f, float(PLANE_SLOTS), lng.text[124]);
    if (set.draw_aircrafts != aircraft) settings_call.plugin_event(7, static_cast<int>(clk.elapsed_time), 0, 0, 0);
    BTN_int_range(160.0f, 360.0f, &set.autogen_level, 1, 0.0f, 5.0f, lng.text[135]);
    BTN_int_range(160.0f, 320.0f, &set.autogen_distance, 2, 0.0f, 20.0f, lng.text[136]);

    const float cx[3] = {270.0f, 470.0f, 600.0f};
    int *const flags[11] = {&set.draw_vectors,          &set.draw_oilrigs,     &set.draw_textured_lites,
                            &set.show_cars,             &set.show_ships,       &ren.sel_plot_shadow,
                            &set.draw_local_apt_detail, &set.draw_forestfires, &set.dim_gload,
                            &set.show_taxilines,        &set.draw_parked_aircraft};
    const int labels[11] = {133, 131, 127, 134, 132, 540, 627, 130, 128, 129, 125};
    // Flags and labels pair by index and fill three columns row by row: k = 10 lands in column 1,
    // row 3, at x 470, y 486, with text 125.
    for (int k = 0; k < 11; ++k)
        BTN_bool(cx[k % 3], 576.0f - 30.0f * static_cast<float>(k / 3), flags[k], lng.text[labels[k]], 0);

    BTN_flt_range(160.0f, 270.0f, &ren.sel_cld_num_rat, 2, 1, 0.0f, 9.9f, lng.text[541]);
    BTN_flt_range(160.0f, 230.0f, &ren.sel_cld_rad_rat, 2, 1, 0.0f, 9.9f, lng.text[542]);
    if (ren.shadow_final_tex != 0)
        OGL_2dquad(ren.shadow_final_tex, 0, 1.0f, 300.0f, 226.0f, 0.0f, 0.0f, 300.0f, 326.0f, 0.0f, 1.0f, 400.0f,
                   326.0f, 1.0f, 1.0f, 400.0f, 226.0f, 1.0f, 0.0f, 1, 0);

    BTN_flt_range(560.0f, 400.0f, &ren.FOV, 4, 1, 15.0f, 160.0f, lng.text[137]);
    // The stored limit is a frame period, shown as a rate: 0.08 becomes 12.5. A zero or negative
    // period also shows 12.5, avoiding the division, and 0.08 is then stored unless the user
    // changes it.
    float fps = clk.prd_max > 0.0f ? 1.0f / clk.prd_max : 12.5f;
    BTN_flt_range(560.0f, 360.0f, &fps, 3, 1, 12.5f, 99.9f, lng.text[138]);
    clk.prd_max = 1.0f / fps;
    BTN_flt_range(560.0f, 320.0f, &ren.off_lat_deg, 4, 1, -180.0f, 180.0f, lng.text[139]);
    BTN_flt_range(560.0f, 280.0f, &ren.off_vrt_deg, 4, 1, -180.0f, 180.0f, lng.text[141]);
    BTN_flt_range(560.0f, 240.0f, &ren.off_phi_deg, 4, 1, -180.0f, 180.0f, lng.text[583]);
    BTN_flt_range(740.0f, 320.0f, &ren.off_lat_rat, 3, 2, -9.9f, 9.9f, lng.text[140]);
    BTN_flt_range(740.0f, 280.0f, &ren.off_vrt_rat, 3, 2, -9.9f, 9.9f, lng.text[142]);
    BTN_bool(700.0f, 400.0f, &ren.vert1, lng.text[537], 0);
    BTN_bool(700.0f, 370.0f, &ren.vert2, lng.text[538], 0);

    information(30.0f, 160.0f);

    // No roads, no cars on them.
    if (!set.draw_vectors) set.show_cars = 0;
    BTN_zap_boxes(0);
}
