// Icing, fuel, hydraulics, vacuum and cabin pressure of the user plane, each a step of the
// systems update in its order.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "HL_CLOCK.H"

float hydraulic_pressure_ratio = 1.0f;
int ram_air_turbine_on = 0;

namespace {

// Refilled on each hydraulics_and_vacuum call and handed out by engine_speed_ratio; slots without
// an engine hold 0.
float speed_ratio[ACF_ENGINES];
float hydraulics_ok_time = 0.0f;  // the last time the hydraulics were not failed

// With no bus service installed, power counts as present, so fuel transfer still works.
bool bus_power() { return fm_services.bus_has_power ? fm_services.bus_has_power() != 0 : true; }

// A is the net growth per step, shared by all five surfaces. At -10 degrees inside one type 4
// layer without rain it is 0.005 - 0.001 = 0.004, so 250 steps build up 1.0 of ice.
void airframe_ice(float T)
{
    flt_struct &f = flt[0];
    float A = 0.0f;
    if (T >= -15.0f && T <= 0.0f)
        for (int layer = 0; layer < 2; ++layer) {
            if (atm.cld_type[layer] != 4) continue;
            if (f.y >= atm.base_h_MSL[layer] && f.y <= atm.tops_h_MSL[layer]) A += 0.005f;
            // Rain counts for each type 4 layer even when the plane is outside that layer's height
            // band.
            if (atm.rain_rat_amb > 0.0f) A += 0.005f * atm.rain_rat_amb;
        }
    A -= T > 0.0f ? 0.0004f * T : 0.001f;  // melts in warm air, sublimes slowly in cold

    const bool heat_works = !kind_failed(flt[0], FAIL_ANTI_ICE);
    auto grow = [&](float *ice, bool protected_surface) {
        // Heat takes 0.01 off the rate rather than stopping growth: 0.004 becomes -0.006 and the
        // ice melts, but a rate above 0.01 still builds up.
        const float rate = A - (heat_works && protected_surface ? 0.01f : 0.0f);
        *ice += rate;
        // Written as a negated test so that a NaN also resets to zero.
        if (!(*ice > 0.0f)) *ice = 0.0f;
    };
    const bool master = set.anti_ice_on != 0;
    grow(&f.pitot_ice, master || set.pitot_heat_on);
    grow(&f.frame_ice, master || set.anti_ice_surf_heat || set.anti_ice_surf_boot);
    grow(&f.prop_ice, master || set.anti_ice_prop_heat);
    grow(&f.window_ice, master || set.anti_ice_window_heat);
    grow(&f.inlet_ice, master || set.anti_ice_inlet_heat);
}

void carburettor_ice(float T)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // Outside this band, or with all wheels down, the ice is frozen at its present value; it
    // neither grows nor melts.
    if (T < -5.0f || T > 25.0f || f.onground_all) return;
    for (int e = 0; e < acf_engines(a); ++e) {
        if (a.engn_type[e] != ENGN_TYPE_PISTON_CARB) continue;
        float &ice = f.ENGN_crbice[e];
        const float heat = f.ENGN_heat[e], w = f.ENGN_tacrad[e];
        // Below idle speed, or with heat at exactly 0.5, no branch applies and the ice stays as it
        // was.
        if (heat < 0.5f) {
            if (w >= a.RSC_idlespeed_ENGN && w <= a.RSC_mingreen_ENGN)
                ice += 0.005f;  // the throttled venturi chills most
            else if (w > a.RSC_mingreen_ENGN)
                ice -= 0.01f;
        } else if (heat > 0.5f) {
            // Carburettor heat clears a fully iced engine, 1.0, in five steps.
            ice -= 0.2f;
        }
        ice = fltlim(ice, 0.0f, 1.0f);
    }
}

}  // namespace

void airframe_and_carb_icing()
{
    if (!clk.puff1) return;
    const float T = con.lcl_T_cel_total;
    airframe_ice(T);
    carburettor_ice(T);
}

void fuel_dump_and_transfer()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    // Dumping empties a tank's share in 300 seconds; no tanks, nothing to dump.
    if (set.dumping_fuel && a.num_tanks > 0)
        for (float &m : f.m_fuel) m -= a.m_fuel_tot / a.num_tanks * clk.prd / 300.0f;
    // Dumping subtracts the same amount from every slot, used or not, so this clamp must follow it
    // to bring overdrawn tanks back to zero.
    for (int t = 0; t < ACF_TANKS; ++t) f.m_fuel[t] = fltlim(f.m_fuel[t], 0.0f, a.m_fuel_tot * a.tank_rat[t]);

    // The selector counts tanks from 1; any value outside 1 to ACF_TANKS means no transfer.
    const int k = set.fuel_tank_transfer;
    if (k < 1 || k > ACF_TANKS || !bus_power()) return;
    const int dest = k - 1;
    const float capacity = a.m_fuel_tot * a.tank_rat[dest];
    if (dest >= a.num_tanks || !(f.m_fuel[dest] < capacity)) return;
    int sources = 0;
    for (int t = 0; t < ACF_TANKS; ++t)
        if (t != dest && f.m_fuel[t] > 0.0f) ++sources;
    if (sources == 0) return;
    // Fuel moves, it is never made: the sources give no more than they hold, the destination
    // takes no more than it has room for.
    const float want = fltmin2(0.001f * a.m_fuel_tot * clk.prd, capacity - f.m_fuel[dest]);
    float moved = 0.0f;
    for (int t = 0; t < ACF_TANKS; ++t) {
        if (t == dest || !(f.m_fuel[t] > 0.0f)) continue;
        // A source that runs short is not made up for by the others in this frame: with 3 kg
        // wanted from three tanks and one holding 0.4, 1 + 1 + 0.4 = 2.4 kg moves.
        const float give = fltmin2(want / sources, f.m_fuel[t]);
        f.m_fuel[t] -= give;
        moved += give;
    }
    f.m_fuel[dest] += moved;
}

// Fills both arrays with world positions, plane 0 as receiver and plane 1 as tanker, and returns
// the distance between them.
float refuel_probes(float user[3], float tanker[3])
{
    float *xyz[2] = {user, tanker};
    for (int p = 0; p < 2; ++p) {
        // This yields only the offset from the plane's origin, turned to world axes; its position
        // is added below.
        acf_to_wrl(pln[p].refuel_X, pln[p].refuel_Y, pln[p].refuel_Z, &xyz[p][0], &xyz[p][1], &xyz[p][2], p);
        xyz[p][0] += static_cast<float>(flt[p].x);
        xyz[p][1] += static_cast<float>(flt[p].y);
        xyz[p][2] += static_cast<float>(flt[p].z);
    }
    return std::sqrt(sqr(user[0] - tanker[0]) + sqr(user[1] - tanker[1]) + sqr(user[2] - tanker[2]));
}

void air_refuelling()
{
    const pln_struct &a = pln[0];
    const int n = a.num_tanks;
    if (!a.has_refuel || !pln[1].has_refuel || n <= 0) return;
    float r[3], t[3];
    if (refuel_probes(r, t) >= 5.0f) return;
    // 7370 lb a minute, about 55.7 kg/s, is split evenly over the tanks; the share of a full tank
    // is cut off by the clamp, not passed on.
    const float rate = con.lbstokgs * 7370.0f / 60.0f;  // kg/s
    flt_struct &f = flt[0];
    for (int k = 0; k < ACF_TANKS && k < n; ++k)
        f.m_fuel[k] = fltlim(f.m_fuel[k] + rate / static_cast<float>(n) * clk.prd, 0.0f, a.m_fuel_tot * a.tank_rat[k]);
}

void hydraulics_and_vacuum()
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const int n = acf_engines(a);
    // The ratios must be filled before the pressure and vacuum steps below, which both read them.
    for (int e = 0; e < ACF_ENGINES; ++e) {
        float r = 0.0f;
        if (e < n && have_this_part(0, e, 0)) {
            const int type = a.engn_type[e];
            if (engn_type_is_prop(type))
                r = a.RSC_redline_PROP != 0.0f ? f.POINT_tacrad[e] / a.RSC_redline_PROP : 0.0f;
            else if (engn_type_is_jet(type))
                r = f.ENGN_N1_[e] / 100.0f;
            else if (engn_type_is_roc(type))
                r = 1.0f;
        }
        speed_ratio[e] = r;
    }

    // Without engine-driven pumps the controls keep full pressure.
    if (!kind_failed(flt[0], FAIL_HYDRAULICS)) hydraulics_ok_time = clk.elapsed_time;
    if (!a.ff_hydraulic || n == 0) {
        hydraulic_pressure_ratio = 1.0f;
        ram_air_turbine_on = 0;
    } else if (f.y < 20000.0f) {
        float mean = 0.0f;
        for (int e = 0; e < n; ++e) mean += speed_ratio[e];
        // A mean speed ratio of 0.1 already gives full pressure; below 0.075 the ram air turbine
        // takes over.
        float pressure = 10.0f * mean / n;
        if (pressure < 0.75f) {
            // Turbine pressure follows airspeed: 150 kt with a Vne of 300 gives 0.5.
            pressure = a.Vne_kts != 0.0f ? f.V_ind_kts / a.Vne_kts : 0.0f;
            ram_air_turbine_on = 1;
        } else {
            ram_air_turbine_on = 0;
        }
        // After a failure the pressure fades over 180 seconds from the last good moment, so 90
        // seconds in it is halved.
        if (kind_failed(flt[0], FAIL_HYDRAULICS))
            pressure *= fltlim(1.0f - (clk.elapsed_time - hydraulics_ok_time) / 180.0f, 0.0f, 1.0f);
        hydraulic_pressure_ratio = fltlim(pressure, 0.0f, 1.0f);
    }

    // The first engine's type alone decides whether vacuum depends on engine speed.
    if (!engn_type_is_prop(a.engn_type[0])) {
        f.vacuum = 1.0f;
    } else {
        float v = 0.0f;
        for (int e = 0; e < n; ++e)
            if (engn_type_is_prop(a.engn_type[e]))
                v = fltmax2(v, std::sqrt(fltmax2(0.0f, 2.0f * speed_ratio[e]))) * std::sqrt(fltmax2(0.0f, con.lcl_sig));
        f.vacuum = fltlim(v, 0.0f, 1.0f);
    }
    // Comes last so that a failure overrides either branch above.
    if (kind_failed(flt[0], FAIL_VACUUM)) f.vacuum = 0.0f;
}

void cabin_pressure()
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    // The altimeter's 1000 ft per inch of mercury below standard, in metres.
    const float pressure_alt = (29.92f - con.sl_P_pas * con.pasto_hg) * 1000.0f * con.fttomtrs + f.h;
    // References into set, so each assignment below changes the shared cabin state directly.
    float &cabin = set.cabin_altitude_actual_m_msl, &rate = set.cabin_vvi_actual_m_msec;
    if (a.max_press_diff <= 0.01f) {
        cabin = pressure_alt;
        rate = f.vh_ind;
        return;
    }
    float target = set.cabin_altitude_set_m_msl;
    // During the pressure test the cabin aims 100 ft below the plane's own height, whatever
    // altitude is set.
    if (clk.elapsed_time < set.pressure_test_timeout) target = f.h - 100.0f * con.fttomtrs;
    target = fltmin2(target, pressure_alt);
    if (!set.bleed_air_on) {
        rate = 0.05f * (pressure_alt - cabin);  // the cabin leaks toward the outside
    } else {
        const float lim = std::fabs(set.cabin_vvi_set_m_msec);
        // The limit's sign is dropped so that the lower bound stays below the upper one.
        rate = fltlim(0.1f * (target - cabin), -lim, lim);
    }
    // A zero ceiling is one never set: no limit rather than a cabin above the outside air.
    if (set.max_allowable_altitude > 0.0f && pressure_alt > set.max_allowable_altitude)
        rate = 0.1f * (set.cabin_altitude_set_m_msl + pressure_alt - set.max_allowable_altitude - cabin);
    // The ceiling rule above replaces the limited rate and is not clipped itself: with a 12000 m
    // ceiling, 12500 m outside and 2000 m set, the cabin heads for 2500 m.
    cabin += rate * clk.prd;
}

float engine_speed_ratio(int e) { return e >= 0 && e < ACF_ENGINES ? speed_ratio[e] : 0.0f; }

void fuel_ice_reset()
{
    hydraulic_pressure_ratio = 1.0f;
    ram_air_turbine_on = 0;
    // Restarting from the present time keeps a failure right after the reset from fading against
    // an old timestamp.
    hydraulics_ok_time = clk.elapsed_time;
    for (float &r : speed_ratio) r = 0.0f;
}
