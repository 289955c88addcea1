// The cabin pressurisation panel: the cabin-altitude selector with the highest aircraft
// altitude that still holds it, the cabin climb-rate selector, the cabin altimeter and VVI
// (the aircraft's own instruments shown the cabin's figures), and the pressure-test button.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_CLOCK.H"

namespace {

// Lends `field` another value for one call and gives the aircraft's own back on every way
// out of it.
class lend_value {
public:
    lend_value(float &field, float value) : field_(field), kept_(field) { field_ = value; }
    ~lend_value() { field_ = kept_; }
    lend_value(const lend_value &) = delete;
    lend_value &operator=(const lend_value &) = delete;

private:
    float &field_;
    float kept_;
};

float clamp(float v, float lo, float hi) { return !(v >= lo) ? lo : (v > hi ? hi : v); }

}  // namespace

float cabin_ceiling(float cabin_m, float max_diff)
{
    const float rho0 = con.sl_r_met;
    const float p = density_at_altitude(prg.planet, cabin_m) * 101325.0f / rho0;
    // The outside density when the cabin is at its largest pressure difference.
    const float x = (p - max_diff) * rho0 / 101325.0f;
    if (!(x > 0.0f) || !std::isfinite(x)) return 0.0f;
    float h = cabin_m + 0.15f * max_diff;
    for (int i = 0; i < 10; ++i) h *= 0.25f + 0.75f * density_at_altitude(prg.planet, h) / x;
    return std::isfinite(h) ? h : 0.0f;
}

void panel_pressurization()
{
    set_struct &s = set;
    switch (ins_type_now) {
    case 418: {
        float v = s.cabin_altitude_set_m_msl + panel_hotspot_half(0, -19, 15, 10, 250, 1);
        v = clamp(v, 0.0f, 12500.0f * con.fttomtrs);
        s.cabin_altitude_set_m_msl = v;
        const float diff = pln[0].max_press_diff;
        // A limit that is no number, or a negative one, leaves the last ceiling as it was; a
        // ceiling that cannot be found reads as none (0) to the cabin update.
        if (diff >= 0.0f && std::isfinite(diff)) s.max_allowable_altitude = cabin_ceiling(v, diff);
        panel_draw_counter(-15, 19, v * con.mtrstoft / 100.0f, 3);
        panel_draw_counter(-15, 1, s.max_allowable_altitude * con.mtrstoft / 100.0f, 3);
        break;
    }
    case 419: {
        const float lo = 250.0f * con.fpmtomsc, hi = 2500.0f * con.fpmtomsc;
        const float v = clamp(s.cabin_vvi_set_m_msec + panel_hotspot_half(0, 0, 20, 0.1f, 2.5f, 1), lo, hi);
        s.cabin_vvi_set_m_msec = v;
        panel_draw_needle(0, 0, hi > lo ? -135.0f + 270.0f * (v - lo) / (hi - lo) : 0.0f, 58);
        break;
    }
    case 420: {
        const lend_value cabin(flt[0].h_ind, s.cabin_altitude_actual_m_msl);
        panel_altimeter();
        break;
    }
    case 421: {
        const lend_value cabin(flt[0].vh_ind, s.cabin_vvi_actual_m_msec);
        panel_vvi();
        break;
    }
    default: break;
    }
}

void panel_press_test(int code)
{
    if (code == 417 || (code == -1 && panel_hotspot(4, -1, 12, 0))) set.pressure_test_timeout = clk.elapsed_time + 0.2f;
}
