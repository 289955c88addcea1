// The user plane's sounds after it has moved: engine sounds, the rain and hail loops, the
// marker beacons, the stall and gear horn, the low-rotor caution, radio chatter, the steps
// of air traffic control and the carrier's signal officer, the ground-proximity warnings and
// the altitude callouts. Each tone, horn start and callout is edge-triggered on a kept state.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_SOUND_CHANNELS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

namespace {

const float callout_ft[11] = {1000, 500, 400, 300, 200, 100, 50, 40, 30, 20, 10};

struct kept_state {
    int rain, hail;
    int lamp_outer, lamp_middle, lamp_inner;
    int horn;
    float chatter_next;
    int chatter_started;
    float gpws_next;
    int below[11];
};
kept_state kept;

void play(int channel, int loop)
{
    if (fm_services.play_sound) fm_services.play_sound(channel, loop, 1.0f, 1.0f);
}
void stop(int channel)
{
    if (fm_services.stop_sound) fm_services.stop_sound(channel);
}

int avionics_powered() { return fm_services.avionics_have_power ? fm_services.avionics_have_power() : 1; }

void weather_loops()
{
    if (!clk.puff10) return;
    const int rain = atm.rain_rat_amb > 0.01f, hail = atm.hail_rat_amb > 0.01f;
    if (rain != kept.rain) {
        if (rain && fm_services.play_sound) fm_services.play_sound(SND_RAIN, 1, 1.0f, 0.0f);
        if (!rain) stop(SND_RAIN);
    }
    if (hail != kept.hail) {
        if (hail && fm_services.play_sound) fm_services.play_sound(SND_HAIL, 1, 1.0f, 0.0f);
        if (!hail) stop(SND_HAIL);
    }
    kept.rain = rain, kept.hail = hail;
}

void marker_beacons()
{
    const flt_struct &f = flt[0];
    nav.OM_lit = nav.MM_lit = nav.IM_lit = 0;
    bool in_outer = false, in_middle = false, in_inner = false;
    if (!f.onground_all) {
        for (const vec_nav_struct &n : vec_nav) {
            if (!n.inreg) continue;
            const float dlat = std::fabs(f.lat - n.lat), dlon = std::fabs(f.lon - n.lon);
            if (n.type == 7 && dlat < 0.008f && dlon < 0.008f) in_outer = true;
            if (n.type == 8 && dlat < 0.004f && dlon < 0.004f) in_middle = true;
            if (n.type == 9 && dlat < 0.002f && dlon < 0.002f) in_inner = true;
        }
    }
    // Tenths of a second within each second.
    const int t = ((intround(static_cast<double>(clk.net_time) * 10.0) % 10) + 10) % 10;
    const bool audio = nav.marker_out && nav.marker_audio_working;
    if (in_outer) {
        nav.OM_lit = t <= 4;  // dashes of half a second, one a second
        if (nav.OM_lit && !kept.lamp_outer && audio) play(SND_OUTER_DASH, 0);
    }
    if (in_middle) {
        nav.MM_lit = t <= 1 || (t >= 4 && t <= 8);  // a dot, then a dash
        if (nav.MM_lit && !kept.lamp_middle && audio) play(t <= 1 ? SND_MIDDLE_DOT : SND_MIDDLE_DASH, 0);
    }
    if (in_inner) {
        nav.IM_lit = t <= 1 || t == 3 || t == 4 || t == 6 || t == 7;  // three dots a second
        if (nav.IM_lit && !kept.lamp_inner && audio) play(SND_INNER_DOT, 0);
    }
    // A marker tone muted from the panel sounds again at the next marker.
    if (!in_outer && !in_middle && !in_inner) nav.marker_audio_working = 1;
    kept.lamp_outer = nav.OM_lit, kept.lamp_middle = nav.MM_lit, kept.lamp_inner = nav.IM_lit;
}

void horn()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const bool gear = a.gearhornEQ && a.gear_retract && f.ENGN_thro_use[0] < 0.01f && set.gear_handle_status == 0;
    if (!gear) nav.gear_audio_working = 1;  // silencing lasts until the condition clears
    const int on = f.stallwarning || (gear && nav.gear_audio_working);
    if ((a.has_stallwarn || a.gearhornEQ) && on != kept.horn) {
        if (on)
            play(SND_STALL_HORN, 1);
        else
            stop(SND_STALL_HORN);
    }
    kept.horn = on;
}

void low_rotor()
{
    flt_struct &f = flt[0];
    if (!clk.puff02 || !pln[0].lorotorwarnEQ) return;
    f.lo_rotor_warning = f.POINT_tacrad[0] < pln[0].RSC_mingreen_PROP;
    if (f.lo_rotor_warning) play(SND_CAUTION, 0);
}

bool atc_exchange_active() { return fm_services.atc_flight_plan_active && fm_services.atc_flight_plan_active(); }
const char *atc_request() { return fm_services.atc_pilot_request ? fm_services.atc_pilot_request() : nullptr; }

void radio_chatter()
{
    if (!set.radio_chatter_on || prg.planet != 0) return;
    if (clk.elapsed_time <= dvc.verbal_timeout || atc_exchange_active() || atc_request()) return;
    if (!kept.chatter_started) {
        kept.chatter_started = 1;
        kept.chatter_next = 5.0f + 25.0f * kv_rand_unit();
    }
    if (msc.totl_time <= kept.chatter_next) return;
    const int c = SND_CHATTER_FIRST + static_cast<int>(50LL * kv_rand() / 32768);
    const float length = fm_services.sound_length ? fm_services.sound_length(c) : 0.0f;
    // A busier radio shortens the silence from up to two minutes to a few seconds.
    const float busy = fltlim(msc.radio_busy_fac, 0.0f, 1.0f);
    kept.chatter_next = msc.totl_time + length + (60.0f - 58.0f * busy) * (0.5f + 1.5f * kv_rand_unit());
    play(c, 0);
}

void air_traffic_control()
{
    if (clk.puff1) {
        if (atc_exchange_active() && fm_services.atc_flight_plan_step) fm_services.atc_flight_plan_step(0);
        const char *request = atc_request();
        if (request && fm_services.atc_reply) fm_services.atc_reply(request);
    }
    if (clk.puff02 && fm_services.atc_lso_calls) fm_services.atc_lso_calls();
}

void ground_proximity_and_callouts()
{
    const flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    if (!clk.puff1 || !(a.warn1EQ || a.warn2EQ) || !set.warn_bb) return;
    const float h = con.mtrstoft * f.y_agl;
    if (h < 2500.0f && msc.totl_time > kept.gpws_next) {
        kept.gpws_next = msc.totl_time + 2.0f;
        const float vs = con.msctofpm * f.vy;
        float sink = -1000.0f - 1.6f * h, pull = -1500.0f - 2.2f * h;
        if (a.warn2EQ) sink = -1000.0f - 4.0f * h, pull = -1500.0f - 5.5f * h;
        if (vs < pull)
            play(SND_PULL_UP, 0);
        else if (vs < sink)
            play(SND_SINK_RATE, 0);
        else if (set.gear_handle_status == 0 && h < 500.0f && f.vy < 0.0f && f.V_ind_kts < a.Vfe_kts)
            play(SND_TOO_LOW_GEAR, 0);
    }
    for (int k = 0; k < 11; ++k) {
        const int below = h < callout_ft[k];
        if (below && !kept.below[k] && !f.onground_all) play(SND_CALLOUT_1000 + k, 0);
        kept.below[k] = below;  // kept on the ground too: a climb re-arms each threshold it passes
    }
}

}  // namespace

void user_plane_sounds_reset() { kept = kept_state{}; }

void user_plane_sounds()
{
    const flt_struct &f = flt[0];
    if (fm_services.update_engine_sounds) fm_services.update_engine_sounds(f.x, f.y, f.z);
    weather_loops();
    if (!avionics_powered()) return;
    marker_beacons();
    horn();
    low_rotor();
    radio_chatter();
    air_traffic_control();
    ground_proximity_and_callouts();
}
