// The simulator's one-time set-up of its own state: sound and speech, the star lists and the
// sea models (the rendering makes them), the key bindings, the radio chatter, and the
// first-run defaults that the preference files then overwrite.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_OPENSAVE.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_WINDOWS.H"
#include "IN_LINE.H"
#include "IO_MSC.H"
#include "IO_UTILS.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "SCENERY.H"
#include "SHELL.H"
#include "HL_REPORT.H"
#include "HL_PLANET.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MOVIE.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IO_ENV.H"
#include "HL_BTN.H"

float map3d_zoom;

namespace {

// The key file: "I" or "A", the version 2, then one line per keyboard command whose first
// character is its key. A file of another version or of fewer lines is reported, and the
// commands it does not give keep their keys.
void read_key_file()
{
    char path[500];
    C_plus_C(key_path, "Vantrel.txt", path);
    unsigned char *buf = nullptr;
    XMappedFile file(path, buf);
    // An empty file maps to nothing, yet it is there: it is a key file without its lines.
    if (!file.ok() && !IO_can_read(path)) return;
    if (file.ok())
        key_file_parse(file.begin(), static_cast<int>(file.end() - file.begin()), path);
    else
        key_file_parse(nullptr, 0, path);
}

// The ATC chatter: each channel 59-108 gets a sound file of the chatter folder drawn at
// random; folders are never drawn. No sound files at all: one notice, the channels stay empty.
void assign_chatter()
{
    C_to_C(rad_path, wrk_path);
    const int n = opensave_getitems(15);
    int sounds[OPENSAVE_MAX_ITEMS];
    int m = 0;
    for (int k = 0; k < n && k < OPENSAVE_MAX_ITEMS; ++k)
        if (g_file_type[k] != 1) sounds[m++] = k;
    if (m == 0) {
        report_alert(0, "I could not find any radio chatter sounds in this folder:", IO_shown_path(rad_path).c_str(),
                     "Vantrel flies on without radio chatter.", "", ALERT_NOTICE);
        return;
    }
    for (int channel = SND_CHATTER_FIRST; channel <= SND_CHATTER_LAST; ++channel) {
        const int k = sounds[static_cast<int>(static_cast<long long>(kv_rand()) * m / 32768)];
        load_sound(channel, g_path[k]);
    }
}

void default_tables()
{
    const float ft = con.fttomtrs;
    // Special-start aircraft.
    C_plus_C(app_path, "Aircraft:Space Ships:Space Shuttle:Shuttle Orbiter.acf", set.spaceship_path);
    C_plus_C(app_path, "Aircraft:General Aviation:Columbia 400-Turbo-HITS:Columbia 400.acf", set.towplane_path);
    C_plus_C(app_path, "Aircraft:Heavy Metal:KC-10:KC-10.acf", set.tanker_path);
    C_plus_C(app_path, "Aircraft:Heavy Metal:KC-10:KC-10.acf", set.tanker2_path);
    C_plus_C(app_path, "Aircraft:Heavy Metal:B-52G NASA:B-52G NASA.acf", set.mothership_path);
    set.tanker_speed_kts = 400.0f;
    set.tanker_alt_ft = 25000.0f;
    set.tanker_heading = 0.0f;
    set.mother_speed_kts = 500.0f;
    set.mother_alt_ft = 45000.0f;
    set.mother_heading = 0.0f;

    go_to_planet(0, 0);

    // Weather and time.
    start_weather();
    precip_grid_regenerate();
    msc.zulu_time = 9000.0f;
    msc.locl_time = 66600.0f;
    msc.locl_date_jan1 = 90;

    // Settings.
    set.check_real_weather_time_sec = 300.0f;
    set.real_weather_max_vis_nm = 15.0f;
    set.text_out = set.radio_chatter_on = 1;
    set.warn_bb = set.dim_gload = 1;
    set.draw_aircrafts = 5;
    set.draw_forestfires = set.draw_oilrigs = set.show_ships = 1;
    set.draw_parked_aircraft = 1;
    set.auto_coordinate_helos = 1;
    set.yoke_input_rat = 1.0f;
    set.EFIS_map_range_selector = 2;
    set.HUD_brightness = 0.75f;
    set.start_h_MSL = 5000.0f * ft;
    set.start_V_msc = 200.0f * con.ktstomsc;
    set.autogen_level = 2;
    set.autogen_distance = 6;
    set.network_data_rate = 20.0f;
    set.startup_running = set.reset_on_crash = 1;
    set.warn_nonobvious_stuff = set.warn_framerate_low = 1;

    // Radios and instruments.
    for (int i = 0; i < 2; ++i) {
        nav.Nfreq[i] = nav.NfreqSTDBY[i] = 11170;
        nav.Cfreq[i] = nav.CfreqSTDBY[i] = 12100;
        nav.Nfreq[2 + i] = nav.NfreqSTDBY[2 + i] = 210;
    }
    nav.Nfreq[5] = 11170;
    nav.transponder = 1200;
    nav.marker_out = 1;
    nav.audio_out = 10;
    nav.gps_type = 1;
    nav.gps_use_index = 1600;
    nav.gps_apt_index = 1600;
    nav.gps_vor_index = 2100;
    nav.gps_ndb_index = 700;
    nav.gps_fix_index = 0;
    nav.alt_setting_HG = 29.92f;

    // Platform and view.
    clk.prd = 0.05f;
    clk.prd_max = 0.08f;
    for (float &v : dvc.joy_sens_rat) v = 1.0f;
    dvc.voice_on = dvc.sound_on = 1;
    clk.rtrat = 1.0f;
    mapv.map_zoom = 1.0f;
    mvi.movie_dx = 320;
    mvi.movie_dy = 240;
    mvi.movie_framerate = 20.0f;
    dvc.vol_rat = 1.0f;
    C_to_C("untitled.mov", mvi.movie_entered_name);
    C_plus_C(app_path, "untitled.mov", mvi.movie_entered_path);
    map3d_zoom = 1.0f;
    ren.FOV = 70.0f;
    ren.sel_cld_num_rat = ren.sel_cld_rad_rat = 1.0f;
    ren.sel_plot_shadow = 1;
    mean_time_between_failure_hrs = 250.0f;
    for (float &v : dvc.lo_raw_dat) v = 9.9e9f;
    for (float &v : dvc.hi_raw_dat) v = -9.9e9f;
    for (int i = 0; i < 20; ++i) {
        C_to_C("255.255.255.0", net.str_ipad_them[i]);
        C_to_C("49000", net.str_port_them[i]);
    }
    const bool mars = prg.planet == 1;
    flt[0].i = (mars ? 384 : 450) / 2;
    flt[0].j = (mars ? 320 : 400) / 2;
}

}  // namespace

const char *const no_sound_line = "No sound device: Vantrel runs silent.";

void sim_no_sound_notice()
{
    if (dvc.sound_avail) return;
    if (set.no_sound_told) {
        if (xer) {
            std::fprintf(xer, "%s\n", no_sound_line);
            std::fflush(xer);
        }
        return;
    }
    set.no_sound_told = 1;
    report_alert(0, no_sound_line, "The Sound window says so while it lasts; this notice is shown once.", "", "",
                 ALERT_NOTICE);
}

void sim_init()
{
    dvc.sound_avail = init_sound();
    // The voice is heard through the sound device: without one there is no speech to offer.
    dvc.voice_avail = dvc.sound_avail ? init_speech() : 0;
    // The clouds' and the map's framebuffers, pictures and textures belong to an earlier
    // run's drawing context, gone with its window: this one makes its own, as a first start does.
    clouds_reset();
    map_reset();
    build_star_lists();
    build_sea_meshes();
    build_car_meshes();
    read_key_file();
    load_sky_colors("skycolors.bmp");
    if (dvc.sound_avail) assign_chatter();
    C_plus_C(app_path, set.default_acf_path, pln[0].path);
    C_to_C(set.default_acf_name, pln[0].name);
    C_to_C(set.default_apt_id, msc.apt_id_str);
    for (float &v : msc.PFC_dat_min) v = 9999.9f;
    for (float &v : msc.PFC_dat_max) v = -9999.9f;
    default_tables();
}

void key_file_parse(const unsigned char *buf, int len, const char *path)
{
    const unsigned char *p = buf, *end = buf ? buf + (len > 0 ? len : 0) : nullptr;
    auto next_line = [&](const unsigned char **start, int *n) {
        if (p >= end) return false;
        *start = p;
        while (p < end && *p != '\n' && *p != '\r') ++p;
        *n = static_cast<int>(p - *start);
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
        return true;
    };
    const unsigned char *line;
    int n;
    const bool letter = next_line(&line, &n) && n >= 1 && (line[0] == 'I' || line[0] == 'A');
    const bool version = letter && next_line(&line, &n) && n >= 1 && line[0] == '2' &&
                         (n == 1 || line[1] == ' ' || line[1] == '\t');
    if (!version) {
        report_alert(0, "The key file is not of the version this Vantrel reads:", IO_shown_path(path).c_str(),
                     "The keyboard keeps its current keys.", "", ALERT_NOTICE);
        return;
    }
    int k = 0;
    for (; k < KEY_COMMANDS && next_line(&line, &n); ++k)
        if (n >= 1) set.key_map[k] = static_cast<char>(line[0]);
    if (k < KEY_COMMANDS)
        report_alert(0, "The key file ends before its 96 lines:", IO_shown_path(path).c_str(),
                     "The keyboard commands it does not name keep their keys.", "", ALERT_NOTICE);
}
