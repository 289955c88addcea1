// Flying the user's aircraft without a window: set up in the air, trimmed for a glide, then
// frame after frame of the weather steps and the per-plane cycle, with scripted controls and
// simple holds, each frame a row of a CSV trace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "CONTACT.H"
#include "CONTROLS.H"
#include "ELEMENTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_PLANET.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "IN_LINE.H"
#include "IO_MSC.H"
#include "IO_UTILS.H"
#include "SCENERY.H"
#include "TRIM.H"
#include "HL_CLOCK.H"
#include "HL_SCRATCH.H"

namespace {

// The holds in force, with their integrators.
struct headless_state {
    bool bank_hold = false, slip_hold = false, speed_hold = false, line_hold = false;
    float bank = 0.0f, slip = 0.0f, speed = 0.0f, speed_ptch = 0.0f, line = 0.0f;
    float bank_sum = 0.0f, slip_sum = 0.0f, speed_sum = 0.0f, line_sum = 0.0f;
};

// The line the run started on, through the place it started along its heading (local
// frame): on a runway its centre line.
struct {
    float x = 0.0f, z = 0.0f, psi = 0.0f;
} start_line;

// The stick and pedals the harness moved since the last frame (HL_PTCH, HL_ROLL, HL_HDNG):
// the next frame's inputs, over the stick as the last frame left it.
struct stick_moves {
    float value[3] = {};
    bool moved[3] = {};
};
stick_moves held_stick;

plane_inputs frame_inputs()
{
    plane_inputs in = inputs_as_left(0);
    float *axes[3] = {&in.YK_ptch, &in.YK_roll, &in.YK_hdng};
    for (int k = 0; k < 3; ++k)
        if (held_stick.moved[k]) *axes[k] = held_stick.value[k];
    held_stick = stick_moves();
    return in;
}

void centre_stick()
{
    held_stick = stick_moves();
    controls_centre();
}

// The place the headless flights fly over (the variation table reads it).
const float start_lat = 34.5f, start_lon = -117.5f;

void terrain_pass()
{
    flt_struct &f = flt[0];
    float nx, ny, nz;
    env.local_y_cg = terrain_height_at(f.x, f.z, &nx, &ny, &nz, &f.i, &f.j, 1, "headless");
    // The height above sea level, not the flat frame's y: away from the frame's origin the
    // earth's curve drops below the frame (about 95 m at 35 km).
    float lat, lon;
    latlonel_with_xyz(&lat, &lon, &f.h, f.x, f.y, f.z);
    f.y_agl = f.y - pln[0].h_eqlbm - env.local_y_cg;
}

// Velocity of true airspeed v along heading psi and path angle gamma (degrees), carried by
// the wind at the plane.
void fly_along(flt_struct &f, float v, float psi, float gamma)
{
    const float cg = std::cos(gamma * con.degtorad), sg = std::sin(gamma * con.degtorad);
    f.vx = v * cg * std::sin(psi * con.degtorad) + atm.wind_X_msc;
    f.vy = v * sg + atm.wind_Y_msc;
    f.vz = -v * cg * std::cos(psi * con.degtorad) + atm.wind_Z_msc;
}

void attitude(flt_struct &f, float the, float psi, float phi)
{
    f.the = the, f.psi = fltwrap(psi, 0.0f, 360.0f), f.phi = phi;
    euler_to_quat(f.the, f.psi, f.phi, f.q);
    f.sin_the = std::sin(f.the * con.degtorad), f.cos_the = std::cos(f.the * con.degtorad);
    f.sin_psi = std::sin(f.psi * con.degtorad), f.cos_psi = std::cos(f.psi * con.degtorad);
    f.sin_phi = std::sin(f.phi * con.degtorad), f.cos_phi = std::cos(f.phi * con.degtorad);
}

// The true airspeed of a calibrated one in the local air; in air without pressure (space) the
// speed itself.
float true_speed(float cas_msc)
{
    return con.lcl_P_pas > 0.0f && con.lcl_a > 0.0f ? true_of_calibrated(cas_msc, con.lcl_P_pas, con.lcl_a) : cas_msc;
}

// The gear handle and every leg at once, as a flight set-up leaves them: a retractable gear is
// up in the air, any gear down on the ground (a handle left up retracts it under the parked
// aircraft).
void gear_at_once(bool down)
{
    pln_struct &a = pln[0];
    place_gear_handle(down || !a.gear_retract);
    const bool out = set.gear_handle_status != 0;
    for (int k = PART_GEAR0; k < ACF_PARTS; ++k) {
        a.gear_deploy[k] = out ? 1.0f : 0.0f;
        a.gear_latN[k] = out ? a.gear_latE[k] : a.gear_latR[k];
        a.gear_lonN[k] = out ? a.gear_lonE[k] : a.gear_lonR[k];
        a.gear_axiN[k] = out ? a.gear_axiE[k] : a.gear_axiR[k];
    }
}

// Residuals of a steady glide at (alpha, gamma, trim), its path `slip` degrees to the right of
// the heading: acceleration along and across the path (m/s2) and pitch acceleration (deg/s2),
// from one sub-step of no length; the roll and yaw accelerations stay in Pdot and Rdot.
struct glide {
    float alpha, gamma, trim, slip = 0.0f;
};
void residual(const glide &g, float v, float psi, float r[3])
{
    flt_struct &f = flt[0];
    place_lever(0, lever::elev_trim, g.trim);
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = 0.0f;
    attitude(f, g.gamma + g.alpha, psi, 0.0f);
    const float path = psi + g.slip;
    fly_along(f, v, path, g.gamma);
    user_plane_update(0, frame_inputs());
    plane_shape_step(0, clk.prd);
    plane_flow_values(0);
    const float prd = clk.prd;
    clk.prd = 0.0f;
    // A sub-step reads the downwash and dynamic-pressure centroids the one before it left, so
    // each look starts from the elements' still air and builds the state's own: the first
    // build gives the centroids, the second the wing's downwash with them, the third the tails
    // in it. The same state then gives the same residuals, whatever was looked at before.
    elements_at_rest();
    for (int build = 0; build < 3; ++build) {
        plane_forces_reset();
        plane_forces();
    }
    clk.prd = prd;
    fly_along(f, v, path, g.gamma);
    const float cg = std::cos(g.gamma * con.degtorad), sg = std::sin(g.gamma * con.degtorad);
    const float sp = std::sin(path * con.degtorad), cp = std::cos(path * con.degtorad);
    // Unit vectors along the path and up across it, world axes.
    const float along[3] = {cg * sp, sg, -cg * cp}, up[3] = {-sg * sp, cg, sg * cp};
    r[0] = f.ax * along[0] + f.ay * along[1] + f.az * along[2];
    r[1] = f.ax * up[0] + f.ay * up[1] + f.az * up[2];
    r[2] = f.Qdot;
}

// The acceleration of the flight slot 0 is in to the right of its path (m/s2), level.
float side_accel(const glide &g, float psi)
{
    const flt_struct &f = flt[0];
    const float path = (psi + g.slip) * con.degtorad;
    return f.ax * std::cos(path) + f.az * std::sin(path);
}

bool finite_state(const flt_struct &f)
{
    const float v[] = {f.x, f.y, f.z, f.vx, f.vy, f.vz, f.the, f.psi, f.phi, f.P, f.Q, f.R, f.alpha, f.beta};
    for (float x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Proportional-integral holds on the stick and pedals.
void holds(headless_state &s, float dt)
{
    const flt_struct &f = flt[0];
    if (s.bank_hold) {
        const float e = s.bank - f.phi;
        s.bank_sum = fltlim(s.bank_sum + e * dt, -50.0f, 50.0f);
        headless_stick(HL_ROLL, fltlim(0.05f * e + 0.02f * s.bank_sum - 0.03f * f.P, -1.0f, 1.0f));
    }
    if (s.slip_hold) {
        const float e = s.slip - f.beta;
        s.slip_sum = fltlim(s.slip_sum + e * dt, -20.0f, 20.0f);
        headless_stick(HL_HDNG, fltlim(0.3f * e + 0.2f * s.slip_sum, -1.0f, 1.0f));
    }
    if (s.line_hold) {
        // The pedals steer for the line a few seconds' travel ahead (30 m at least), as a pilot
        // looks down the runway: back on it in a few seconds at any speed; the heading's error
        // summed trims out the engines' torque and the slipstream's swirl.
        const float rad = start_line.psi * con.degtorad;
        const float right = (f.x - start_line.x) * std::cos(rad) + (f.z - start_line.z) * std::sin(rad) - s.line;
        const float ahead = fltmax2(4.0f * f.V_msc, 30.0f);
        const float want = start_line.psi - std::atan2(right, ahead) * con.radtodeg;
        const float e = fltwrap(want - f.psi, -180.0f, 180.0f);
        s.line_sum = fltlim(s.line_sum + e * dt, -20.0f, 20.0f);
        headless_stick(HL_HDNG, fltlim(0.2f * e + 0.05f * s.line_sum - 0.1f * f.R, -1.0f, 1.0f));
    }
    if (s.speed_hold) {
        // The rate of the speed damps the exchange of speed and height.
        const float V = std::sqrt(f.vx * f.vx + f.vy * f.vy + f.vz * f.vz);
        const float rate = V > 0.1f ? (f.ax * f.vx + f.ay * f.vy + f.az * f.vz) / V : 0.0f;
        const float e = pitot_cas_kts(0) * con.ktstomsc - s.speed;
        s.speed_sum = fltlim(s.speed_sum + e * dt, -50.0f, 50.0f);
        headless_stick(HL_PTCH, fltlim(s.speed_ptch + 0.04f * e + 0.01f * s.speed_sum + 0.3f * rate, -1.0f, 1.0f));
    }
}

// The engines a lever event moves.
int engine_count() { return intlim(pln[0].num_engines, 0, 8); }
bool moves(const headless_event &e, int engine) { return e.engine < 0 || e.engine == engine; }

void levers(const headless_event &e)
{
    const pln_struct &a = pln[0];
    const float x = fltlim(e.value, 0.0f, 1.0f);
    for (int k = 0; k < engine_count(); ++k) {
        if (!moves(e, k)) continue;
        switch (e.what) {
        case HL_THRO: place_throttle(0, k, x * a.throt_max_FWD); break;
        case HL_PROP: place_prop(0, k, a.RSC_mingreen_PROP + x * (a.RSC_redline_PROP - a.RSC_mingreen_PROP)); break;
        case HL_MIXT: place_mixture(0, k, x); break;
        case HL_COLL: {
            if (a.prop_type[k] != 3) break;
            // 0 the flattest blade pitch, 1 the steepest, as the lever is documented.
            const float pitch = a.min_pitch[k] + x * (a.max_pitch[k] - a.min_pitch[k]);
            set_prop_pitch(k, pitch);
            break;
        }
        default: break;
        }
    }
}

void apply(const headless_event &e, headless_state &s)
{
    switch (e.what) {
    case HL_THRO:
    case HL_PROP:
    case HL_MIXT:
    case HL_COLL: levers(e); break;
    case HL_BRAKE: place_lever(0, lever::parkbrake, fltlim(e.value, 0.0f, 1.0f)); break;
    case HL_GEAR: place_gear_handle(e.value >= 0.5f); break;
    case HL_SBRK: place_lever(0, lever::sbrk_rqst, fltlim(e.value, 0.0f, 1.0f)); break;
    case HL_PTCH: headless_stick(HL_PTCH, e.value), s.speed_hold = false; break;
    case HL_ROLL: headless_stick(HL_ROLL, e.value), s.bank_hold = false; break;
    case HL_HDNG: headless_stick(HL_HDNG, e.value), s.slip_hold = s.line_hold = false; break;
    case HL_TRIM: place_lever(0, lever::elev_trim, e.value); break;
    case HL_FLAP:
        flt[0].flap_rat = fltlim(e.value, 0.0f, 1.0f);
        place_lever(0, lever::flap_rqst, flt[0].flap_rat);
        break;
    case HL_BANK: s.bank_hold = true, s.bank = e.value; break;
    case HL_SPEED: s.speed_hold = true, s.speed = e.value, s.speed_ptch = headless_stick(HL_PTCH); break;
    case HL_SLIP: s.slip_hold = true, s.line_hold = false, s.slip = e.value; break;
    case HL_LINE: s.line_hold = true, s.slip_hold = false, s.line = e.value, s.line_sum = 0.0f; break;
    default: break;
    }
}

// The wing's reference area: the plan area of the wing panels (wings 1 to 4, parts 8 to 15),
// not the tails or fins.
float wing_area()
{
    const pln_struct &a = pln[0];
    float S = 0.0f;
    for (int part = 8; part < 16; ++part)
        if (have_this_part(0, part, 6) && std::fabs(a.dihednow[part]) < 45.0f)
            S += 0.5f * (a.Croot[part] + a.Ctip[part]) * a.semilen_SEG[part];
    return S;
}

// The columns after the first, fixed ones: height above sea level, true and body-axis
// airspeed, the mass, each engine's figures, the wing's coefficients, the ground and NAV1's
// needles.
std::string more_columns()
{
    std::string h = ",h_msl,KTAS,V_axis_kts,mass";
    for (int e = 0; e < std::max(engine_count(), 1); ++e) {
        const std::string n = std::to_string(e + 1);
        for (const char *c : {"thrust", "power", "engn_rpm", "prop_rpm", "N1_", "MP", "FF"}) h += "," + (c + n);
    }
    return h + ",CL,CD,on_ground,surface,nav1_loc,nav1_gs";
}

void row(std::string &out, float t)
{
    const flt_struct &f = flt[0];
    const float v[] = {t,        f.x,      f.y,     f.z,     f.y_agl, f.vx,      f.vy,      f.vz,      f.the,
                       f.psi,    f.phi,    f.alpha, f.beta,  f.P,     f.Q,       f.R,       pitot_cas_kts(0), f.AV_msc,
                       f.vpath,  f.g_nrml, f.FC_ptch, f.FC_roll, f.FC_hdng, f.elev_trim};
    // The height above sea level (y is the flat frame's), true airspeed and the body axis's
    // share of it at sea level's density (the flight record's indicated airspeed).
    std::vector<float> more = {f.h, f.AV_msc * con.msctokts, f.V_ind_kts, f.m_total};
    const float rpm = 60.0f / (2.0f * con.pi);
    for (int e = 0; e < std::max(engine_count(), 1); ++e)
        for (float x : {f.POINT_thrust[e], f.ENGN_power[e], f.ENGN_tacrad[e] * rpm,
                        f.POINT_tacrad[e] * rpm, f.ENGN_N1_[e], f.ENGN_MPR[e], f.ENGN_FF_[e]})
            more.push_back(x);
    // Below a pascal of dynamic pressure (about 1.3 m/s of air) the coefficients would be a
    // few newtons over nothing: at rest they read 0, not 1e8.
    const float qS = f.Qstatic * wing_area();
    const bool moving = f.Qstatic > 1.0f && qS > 0.0f;
    more.push_back(moving ? f.fnrml_aero / qS : 0.0f);
    more.push_back(moving ? f.faxil_aero / qS : 0.0f);
    more.push_back(static_cast<float>(f.onground_any));
    more.push_back(static_cast<float>(env.surf_tex));
    more.push_back(nav.hdefdot[0]);
    more.push_back(nav.vdefdot[0]);
    char buf[32];
    for (size_t k = 0; k < sizeof v / sizeof v[0]; ++k) {
        std::snprintf(buf, sizeof buf, k ? ",%.9g" : "%.9g", static_cast<double>(v[k]));
        out += buf;
    }
    for (float x : more) {
        std::snprintf(buf, sizeof buf, ",%.9g", static_cast<double>(x));
        out += buf;
    }
    out += '\n';
}


// The sea-level day the run's weather set: a start moves the plane, not the day, though its
// planet reset returns the constants to the standard day.
// A steady day keeps the planet's standard pressure; the start's weather has its own.
struct {
    bool set = false, pressure = false;
    float T_cel = 0.0f, P_pas = 0.0f;
} weather_day;

void keep_weather_day(bool pressure) { weather_day = {true, pressure, con.sl_T_cel, con.sl_P_pas}; }

}  // namespace

const char *const headless_csv_header =
    "t,x,y,z,y_agl,vx,vy,vz,the,psi,phi,alpha,beta,P,Q,R,KCAS,AV_msc,vpath,g_nrml,FC_ptch,FC_roll,FC_hdng,"
    "elev_trim";

void headless_start(float height_m, float psi, float ias_msc, unsigned seed)
{
    flt_struct &f = flt[0];
    kv_srand(seed);
    go_to_planet(0, 0);
    if (weather_day.set) con.sl_T_cel = weather_day.T_cel;
    if (weather_day.pressure) con.sl_P_pas = weather_day.P_pas;
    clk.cntr = 0, clk.elapsed_time = 0.0f, clk.net_time = 0.0f, prg.cycout = 0;
    centre_stick();
    // The autopilot off, as a flight set-up leaves it, and the controls' memory fresh.
    set.airspeed_mode = set.heading_mode = set.altitude_mode = set.ap_mode_4 = set.ap_mode_5 = 9;
    user_controls_reset();
    msc.totl_time = msc.init_time = 0.0f;
    msc.stab_ptch_test = msc.stab_hdng_test = 0;
    atm.wind_X_msc = atm.wind_Y_msc = atm.wind_Z_msc = 0.0f;
    weather_reset();
    plane_forces_reset();
    contact_points_reset();
    ground_contact_reset();
    user_plane_sounds_reset();
    f.FC_ptch = f.FC_roll = f.FC_hdng = 0.0f;
    for (lever t : {lever::elev_trim, lever::ailn_trim, lever::rudd_trim}) place_lever(0, t, 0.0f);
    f.P = f.Q = f.R = f.Prad = f.Qrad = f.Rrad = f.Pdot = f.Qdot = f.Rdot = 0.0f;
    f.ax = f.ay = f.az = 0.0f;
    f.g_nrml = f.g_axil = f.g_side = 0.0f;
    f.turnrate_roll = f.turnrate_noroll = f.slip = f.dist = 0.0f;
    f.onground_all = f.onground_any = 0;
    for (auto &part : f.downwash_deg)
        for (float &d : part) d = 0.0f;
    f.lat = start_lat, f.lon = start_lon;
    f.x = f.z = 0.0f;
    start_line = {0.0f, 0.0f, psi};
    f.i = f.j = 0;
    f.y = height_m;
    terrain_pass();
    f.y = env.local_y_cg + pln[0].h_eqlbm + height_m;
    f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
    terrain_pass();
    local_air_and_weather();
    gear_at_once(ias_msc < 1.0f);
    attitude(f, 0.0f, psi, 0.0f);
    fly_along(f, true_speed(ias_msc), psi, 0.0f);
    f.h_ind = f.h, f.vh_ind = 0.0f;
    plane_shape_step(0, clk.prd);
    plane_flow_values(0);
    local_air_and_weather();
}

void headless_install(const char *folder)
{
    // The scratch image: 1024 x 1024 RGBA, as the frame loop's own.
    alignas(16) static unsigned char scratch[1024 * 1024 * 4];
    if (!scratch_array) scratch_array = scratch;
    std::string install = folder ? folder : "";
    if (install.empty() || install.back() != '/') install += '/';
    C_to_C(install.c_str(), app_path);
    VEZEZU_set_folders();
    VEZEZU_set_constants();
    init_rand_rat();
    app_id = APP_VANTREL;
    // The program's default of 0 hours would fail parts at random within minutes.
    mean_time_between_failure_hrs = 250.0f;
    sim_setupforlang(0);
    weather_day.set = weather_day.pressure = false;
}

int headless_load_plane()
{
    // The flight record as a fresh process has it: the engines, propeller wash and every lag of
    // an earlier flight would otherwise start the next one.
    flt[0] = flt_struct{};
    return load_plane(0);
}

void headless_gear(bool down) { gear_at_once(down); }

void headless_park(float psi, unsigned seed)
{
    flt_struct &f = flt[0];
    headless_start(0.0f, psi, 0.0f, seed);
    attitude(f, pln[0].the_eqlbm, psi, 0.0f);
    f.vx = f.vy = f.vz = 0.0f;
    place_lever(0, lever::parkbrake, 1.0f);
    place_lever(0, lever::l_brake_add, 0.0f);
    place_lever(0, lever::r_brake_add, 0.0f);
    plane_shape_step(0, clk.prd);
    plane_flow_values(0);
    terrain_pass();
}

void headless_place(float x, float z, float lat, float lon, float psi)
{
    flt_struct &f = flt[0];
    f.lat = lat, f.lon = lon;
    f.x = x, f.z = z;
    f.i = f.j = 0;
    start_line = {x, z, psi};
    terrain_pass();
    f.y = env.local_y_cg + pln[0].h_eqlbm;
    f.double_x = f.x, f.double_y = f.y, f.double_z = f.z;
    attitude(f, pln[0].the_eqlbm, psi, 0.0f);
    f.vx = f.vy = f.vz = 0.0f;
    f.h_ind = f.y, f.vh_ind = 0.0f;
    plane_shape_step(0, clk.prd);
    plane_flow_values(0);
    terrain_pass();
    local_air_and_weather();
}

const char *headless_result_text(int result)
{
    switch (result) {
    case HL_DONE: return "done";
    case HL_NOT_FINITE: return "a value of the flight turned non-finite";
    case HL_NO_LOAD: return "the mass or fuel is outside the aircraft's limits";
    case HL_NO_ELEVATOR: return "out of elevator: the steady flight needs more trim than the elevator has";
    case HL_NO_LIFT: return "out of lift: the speed is below what the wing holds up";
    case HL_NO_POWER: return "out of power: the steady flight climbs or dives beyond 30 or 60 degrees";
    default: return "no steady flight found";
    }
}

int headless_load(float weight_kg, float fuel)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    if (!(fuel <= 1.0f) || !std::isfinite(weight_kg) || weight_kg < 0.0f) return 0;
    float tanks[3] = {f.m_fuel[0], f.m_fuel[1], f.m_fuel[2]};
    if (fuel >= 0.0f) {
        const int n = intlim(a.num_tanks, 0, 3);
        float shares = 0.0f;
        for (int t = 0; t < n; ++t) shares += fltmax2(a.tank_rat[t], 0.0f);
        for (int t = 0; t < 3; ++t)
            tanks[t] = t < n ? fuel * a.m_fuel_tot * (shares > 0.0f ? fltmax2(a.tank_rat[t], 0.0f) / shares : 1.0f / n)
                             : 0.0f;
    }
    float fixed = f.m_fixed;
    if (weight_kg > 0.0f) {
        const float J = a.jett_is_slung ? 0.0f : f.m_jettison;
        fixed = weight_kg - a.m_empty - J - (tanks[0] + tanks[1] + tanks[2]);
        // A little over the maximum is rounding in the figures given, not an overload.
        if (fixed < -0.5f || weight_kg > a.m_max * 1.0005f + 0.5f) return 0;
        fixed = fltmax2(fixed, 0.0f);
    }
    for (int t = 0; t < 3; ++t) f.m_fuel[t] = tanks[t];
    f.m_fixed = fixed;
    return 1;
}

headless_loading::headless_loading()
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    for (int t = 0; t < 3; ++t) fuel[t] = f.m_fuel[t];
    fixed = f.m_fixed, jettison = f.m_jettison, frame_ice = f.frame_ice, jato_left = f.jato_left;
    for (size_t k = 0; k < std::size(weapon_total); ++k) {
        weapon_total[k] = a.wpn[k].total_weapon_mass_now;
        weapon_fuel[k] = a.wpn[k].fuel_warhead_mass_now;
    }
}

void headless_loading::back() const
{
    pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int t = 0; t < 3; ++t) f.m_fuel[t] = fuel[t];
    f.m_fixed = fixed, f.m_jettison = jettison, f.frame_ice = frame_ice, f.jato_left = jato_left;
    for (size_t k = 0; k < std::size(weapon_total); ++k) {
        a.wpn[k].total_weapon_mass_now = weapon_total[k];
        a.wpn[k].fuel_warhead_mass_now = weapon_fuel[k];
    }
}

float headless_mass()
{
    const pln_struct &a = pln[0];
    const flt_struct &f = flt[0];
    return (1.0f + f.frame_ice) * a.m_empty + f.m_fixed + (a.jett_is_slung ? 0.0f : f.m_jettison) + f.m_fuel[0] +
           f.m_fuel[1] + f.m_fuel[2];
}

void headless_weather(float isa_dt, float dir_deg, float kts)
{
    con.sl_T_cel = 15.0f + isa_dt;
    // Steady weather: no change of it with time, no report read, no storms or random layers.
    atm.rate_change = 0.0f, atm.use_realwxr = 0;
    atm.wind_tbl = 0.0f, atm.burst_prob = 0.0f, atm.tstm_set = 0.0f;
    for (int k = 0; k < 3; ++k) {
        atm.set_wind_alt_mtrs[k] = 1000.0f * static_cast<float>(k);
        atm.set_wind_dir_true[k] = fltwrap(dir_deg, 0.0f, 360.0f);
        atm.set_wind_spd_kts[k] = kts;
        atm.set_turb_inc[k] = atm.set_shear_dir[k] = atm.set_shear_spd_kts[k] = 0.0f;
    }
    keep_weather_day(false);
}

void headless_start_weather()
{
    start_weather();
    atm.rate_change = 0.0f, atm.use_realwxr = 0;
    keep_weather_day(true);
}

namespace {

int solve_trim(float ias_msc, float along = 0.0f);
// With `sink`, the collective holds that vertical speed (m/s) instead of staying at its lever;
// `frame` flies one frame of the given length.
int flown_trim(float ias_msc, const float *sink = nullptr, void (*frame)(float) = headless_frame);

// A helicopter or gyroplane: a thrust point whose disc has cyclic and disc dynamics.
bool rotorcraft()
{
    const pln_struct &a = pln[0];
    for (int k = 0; k < intlim(a.num_thrustpoints, 0, ACF_ENGINES); ++k)
        if (a.prop_type[k] == 3 || a.prop_type[k] == 7) return true;
    return false;
}

// The trim is a steady state: the engines run at their levers, and no lag or integrator
// advances while it is sought, whatever the last flight left in the frame time and the spooled
// throttles. `along` as solve_trim's.
int steady_trim(float ias_msc, float along)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    for (int e = 0; e < ACF_ENGINES; ++e)
        f.ENGN_thro_use[e] = fltlim(f.ENGN_thro_ref[e], fltmin2(0.0f, a.throt_max_FWD), fltmax2(0.0f, a.throt_max_FWD));
    if (rotorcraft()) return flown_trim(ias_msc);
    const float prd = clk.prd;
    clk.prd = 0.0f;
    const int ok = solve_trim(ias_msc, along);
    clk.prd = prd;
    return ok;
}

}  // namespace

int headless_trim(float ias_msc) { return headless_trim_result(ias_msc) == HL_DONE ? 1 : 0; }

void headless_settle(const std::function<void()> &start, float ias_msc, int seconds,
                     const std::function<void()> &each_second)
{
    if (rotorcraft()) return;
    const headless_loading loaded;
    for (int s = 0; s < seconds; ++s) {
        start();
        if (headless_trim_result(ias_msc) != HL_DONE) start();
        for (int n = 0; n < 60; ++n) headless_frame(1.0f / 60.0f), loaded.back();
        if (each_second) each_second();
    }
    start();
}

int headless_trim_result(float ias_msc) { return steady_trim(ias_msc, 0.0f); }

namespace {

// The Newton step d with J d = -r (Cramer's rule); false when J is singular.
bool solve3(const double J[3][3], const float r[3], double d[3])
{
    const auto det3 = [](const double M[3][3]) {
        return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
               M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    };
    const double det = det3(J);
    if (!(std::fabs(det) > 1e-12)) return false;
    for (int k = 0; k < 3; ++k) {
        double M[3][3];
        for (int m = 0; m < 3; ++m)
            for (int n = 0; n < 3; ++n) M[m][n] = n == k ? -r[m] : J[m][n];
        d[k] = det3(M) / det;
    }
    return true;
}

// Sets the aileron and rudder trims, within their limits, and the sideslip that hold the
// steady flight g straight without roll or yaw acceleration or a push sideways (an engine's
// torque and slipstream, flown out wings level): a few Newton steps on the three. Returns
// whether they changed.
bool trim_roll_and_yaw(glide &g, float v, float psi)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const auto accel = [&](const float x[3], float out[3]) {
        place_lever(0, lever::ailn_trim, x[0]);
        place_lever(0, lever::rudd_trim, x[1]);
        glide at = g;
        at.slip = x[2];
        float r[3];
        residual(at, v, psi, r);
        out[0] = f.Pdot, out[1] = f.Rdot, out[2] = side_accel(at, psi);
    };
    const float start[3] = {f.ailn_trim, f.rudd_trim, g.slip};
    float x[3] = {start[0], start[1], start[2]};
    const float h[3] = {0.01f, 0.01f, 0.05f};
    for (int it = 0; it < 8; ++it) {
        float r[3];
        accel(x, r);
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) break;
        if (std::fabs(r[0]) < 1e-4f && std::fabs(r[1]) < 1e-4f && std::fabs(r[2]) < 1e-4f) break;
        double J[3][3];
        for (int k = 0; k < 3; ++k) {
            float xk[3] = {x[0], x[1], x[2]}, rk[3];
            xk[k] += h[k];
            accel(xk, rk);
            for (int m = 0; m < 3; ++m) J[m][k] = (static_cast<double>(rk[m]) - r[m]) / h[k];
        }
        double d[3];
        if (!solve3(J, r, d)) break;
        x[0] = fltlim(x[0] + static_cast<float>(d[0]), -a.min_trim_ailn, a.max_trim_ailn);
        x[1] = fltlim(x[1] + static_cast<float>(d[1]), -a.min_trim_rudd, a.max_trim_rudd);
        x[2] = fltlim(x[2] + static_cast<float>(d[2]), -10.0f, 10.0f);
    }
    place_lever(0, lever::ailn_trim, x[0]);
    place_lever(0, lever::rudd_trim, x[1]);
    g.slip = x[2];
    return x[0] != start[0] || x[1] != start[1] || x[2] != start[2];
}

int solve_trim(float ias_msc, float along)
{
    flt_struct &f = flt[0];
    const float v = true_speed(ias_msc), psi = f.psi;
    const auto accel = [&](const glide &at, float r[3]) {
        residual(at, v, psi, r);
        r[0] -= along;
    };
    glide g = {2.0f, -3.0f, 0.0f};
    int pinned = 0;  // steps in a row that wanted past a limit
    bool past_stall = false;
    bool lateral_trimmed = false;
    const float steps[3] = {0.05f, 0.05f, 0.002f};
    // Where no angle of attack up to the search's limit lifts the weight on this path, the
    // wing cannot hold it up, whatever else stops the search.
    const auto short_of_lift = [&](const glide &at) {
        for (float alpha = at.alpha; alpha <= 30.0f; alpha += 1.0f) {
            float r[3];
            accel({alpha, at.gamma, at.trim, at.slip}, r);
            if (!(r[1] < 0.0f)) return false;
        }
        return true;
    };
    for (int it = 0; it < 60; ++it) {
        float r[3];
        accel(g, r);
        if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) return HL_NO_TRIM;
        if (std::fabs(r[0]) < 1e-3f && std::fabs(r[1]) < 1e-3f && std::fabs(r[2]) < 1e-2f) {
            // Then roll and yaw, as a pilot trims the engine's torque and the slipstream out;
            // their drag asks for one more look at the rest.
            if (!lateral_trimmed) {
                lateral_trimmed = true;
                if (trim_roll_and_yaw(g, v, psi)) continue;
            }
            accel(g, r);
            plane_forces_reset();
            return HL_DONE;
        }
        // Newton step on a finite-difference Jacobian.
        double J[3][3];
        for (int k = 0; k < 3; ++k) {
            glide h = g;
            float *x = k == 0 ? &h.alpha : k == 1 ? &h.gamma : &h.trim;
            // At the trim's upper stop its effect is looked for below it.
            const float step = k == 2 && g.trim + steps[k] > pln[0].max_trim_elev ? -steps[k] : steps[k];
            *x += step;
            float rk[3];
            accel(h, rk);
            for (int m = 0; m < 3; ++m) J[m][k] = (static_cast<double>(rk[m]) - r[m]) / step;
        }
        // Where more angle of attack gives no more lift the wing is past its stall.
        past_stall = !(J[1][0] > 0.0);
        double d[3];
        if (!solve3(J, r, d)) {
            // No angle that lifts the weight is out of lift, whatever the elevator has left.
            if (past_stall || (r[1] < 0.0f && short_of_lift(g))) return HL_NO_LIFT;
            // A trim that moves nothing any more is at the elevator's stop.
            if (J[0][2] == 0.0 && J[1][2] == 0.0 && J[2][2] == 0.0 && std::fabs(r[2]) >= 1e-2f) return HL_NO_ELEVATOR;
            return HL_NO_TRIM;
        }
        // A step past a limit stops at it; the search gives up only when it stays there. A
        // step that does not lessen the residuals is halved (the lift curve bends near the
        // stall, where a full step overshoots back and forth).
        const auto size = [](const float x[3]) { return std::fabs(x[0]) + std::fabs(x[1]) + 0.1f * std::fabs(x[2]); };
        const float now = size(r);
        glide want = g, next = g;
        float k = 1.0f;
        for (int half = 0; half < 6; ++half, k *= 0.5f) {
            want = {g.alpha + k * fltlim(static_cast<float>(d[0]), -3.0f, 3.0f),
                    g.gamma + k * fltlim(static_cast<float>(d[1]), -3.0f, 3.0f),
                    g.trim + k * fltlim(static_cast<float>(d[2]), -0.2f, 0.2f), g.slip};
            next = {fltlim(want.alpha, -30.0f, 30.0f), fltlim(want.gamma, -60.0f, 30.0f), fltlim(want.trim, -1.0f, 1.0f),
                    g.slip};
            float rn[3];
            accel(next, rn);
            if (std::isfinite(size(rn)) && size(rn) < now) break;
        }
        g = next;
        const bool outside = want.alpha != g.alpha || want.gamma != g.gamma || want.trim != g.trim;
        pinned = outside ? pinned + 1 : 0;
        if (pinned >= 4) {
            if (std::fabs(want.trim) > 1.0f) return HL_NO_ELEVATOR;
            if (std::fabs(want.alpha) > 30.0f) return HL_NO_LIFT;
            return HL_NO_POWER;
        }
    }
    // No convergence: a search that ends at a limit names it.
    if (std::fabs(g.trim) >= 0.999f) return HL_NO_ELEVATOR;
    if (std::fabs(g.alpha) >= 29.9f) return HL_NO_LIFT;
    if (g.gamma >= 29.9f || g.gamma <= -59.9f) return HL_NO_POWER;
    if (past_stall) return HL_NO_LIFT;
    // Near the top of the lift curve the halved steps creep.
    return short_of_lift(g) ? HL_NO_LIFT : HL_NO_TRIM;
}

// The share of the collective's travel (0 flattest, 1 steepest) of the first rotor, and the
// collective set to a share on every rotor.
float collective_now()
{
    const pln_struct &a = pln[0];
    for (int k = 0; k < intlim(a.num_thrustpoints, 0, ACF_ENGINES); ++k)
        if (a.prop_type[k] == 3 && a.max_pitch[k] != a.min_pitch[k])
            return (flt[0].POINT_pitch_deg[k] - a.min_pitch[k]) / (a.max_pitch[k] - a.min_pitch[k]);
    return 0.5f;
}
void collective_to(float share) { levers({0.0f, HL_COLL, share}); }

// A rotor's inflow, disc tilt and speed take seconds to settle, and a sub-step of no length
// leaves them where they are; so a rotorcraft's trim is flown, a minute at most: the cyclic
// holds the airspeed along the heading it started on and the wings level, the pedals the
// heading (pedals that follow the slip by themselves leave it crabbed off that course), and the
// collective stays at its lever, the climb or sink settling where its power leaves it (or
// holds the sink asked for). Done when speed, rates and vertical speed have held still for
// the last 10 s.
int flown_trim(float ias_msc, const float *sink, void (*frame)(float))
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    const float v = true_speed(ias_msc), psi = f.psi, dt = 1.0f / 60.0f;
    for (int k = 0; k < intlim(a.num_thrustpoints, 0, ACF_ENGINES); ++k)
        if (f.ENGN_tacrad[k] > 0.0f && (a.prop_type[k] == 3 || a.prop_type[k] == 7) && a.prop_gear_rat[k] != 0.0f) {
            f.ENGN_tacrad[k] = fltmax2(f.ENGN_tacrad[k], a.RSC_redline_ENGN);
            f.POINT_tacrad[k] = f.ENGN_tacrad[k] / a.prop_gear_rat[k];
        }
    float speed_sum = 0.0f, right_sum = 0.0f, tail = 0.0f, vy_ref = f.vy, sink_sum = 0.0f;
    const float collective0 = collective_now();
    int still = 0;
    bool pitch_stop = false;
    // The steady flight is sought at the mass loaded, not at what a minute's fuel leaves.
    const headless_loading loaded;
    for (int n = 0; n < 60 * 60; ++n) {
        if (sink) {
            // About 30 m/s of climb over the collective's travel: a few seconds to settle. The
            // sink is held to 10 ft/min, which ten minutes down a final would turn into 30 m.
            const float e = *sink - f.vy;
            sink_sum = fltlim(sink_sum + e * dt, -100.0f, 100.0f);
            collective_to(fltlim(collective0 + 0.02f * e + 0.01f * sink_sum, 0.0f, 1.0f));
        }
        // Air speed along the heading and to its right.
        const float ax = f.vx - atm.wind_X_msc, az = f.vz - atm.wind_Z_msc;
        const float sp = std::sin(psi * con.degtorad), cp = std::cos(psi * con.degtorad);
        const float fwd = ax * sp - az * cp, right = ax * cp + az * sp;
        const float e = fwd - v;  // too fast: nose up
        // Fast, the cyclic stands far forward with the fuselage near level: the integral may
        // carry the pitch reference as far as its own limit.
        speed_sum = fltlim(speed_sum + e * dt, -20.0f / 0.15f, 20.0f / 0.15f);
        const float the_ref = fltlim(1.0f * e + 0.15f * speed_sum, -20.0f, 20.0f);
        right_sum = fltlim(right_sum + right * dt, -40.0f, 40.0f);
        const float phi_ref = fltlim(-1.0f * right - 0.15f * right_sum, -10.0f, 10.0f);
        const float ptch = 0.1f * (the_ref - f.the) - 0.05f * f.Q;
        pitch_stop = std::fabs(ptch) > 1.0f;
        headless_stick(HL_PTCH, fltlim(ptch, -1.0f, 1.0f));
        headless_stick(HL_ROLL, fltlim(0.1f * (phi_ref - f.phi) - 0.05f * f.P, -1.0f, 1.0f));
        const float yaw = fltwrap(f.psi - psi, -180.0f, 180.0f);
        tail = fltlim(tail - dt * 0.05f * yaw, -1.0f, 1.0f);
        headless_stick(HL_HDNG, fltlim(tail - 0.05f * yaw - 0.03f * f.R, -1.0f, 1.0f));
        frame(dt);
        loaded.back();
        if (!finite_state(f)) return HL_NOT_FINITE;
        if (f.onground_any) return HL_NO_POWER;
        // Steady: on speed, no rates, and the vertical speed held for 10 s.
        const bool on = std::fabs(e) < 0.5f && std::fabs(f.P) < 1.0f && std::fabs(f.Q) < 1.0f &&
                        std::fabs(f.R) < 1.0f && std::fabs(f.vy - vy_ref) < 0.3f + 0.05f * std::fabs(vy_ref) &&
                        (!sink || std::fabs(f.vy - *sink) < 0.05f);
        if (!on || still == 0) vy_ref = f.vy;
        still = on ? still + 1 : 0;
        if (n >= 20 * 60 && still >= 10 * 60) return HL_DONE;
    }
    return pitch_stop ? HL_NO_ELEVATOR : HL_NO_TRIM;
}

// A frame of the flight model, its engines and hydraulics alone, for a trim flown out of
// sight inside a flight set-up: no clocks, logbook, weather, failures or crash.
void quiet_frame(float prd)
{
    clk.prd = prd;
    terrain_pass();
    hydraulics_and_vacuum();
    update_engine_states();
    plane_cycle(0, frame_inputs(), prd);
    terrain_pass();
}

}  // namespace

void trim_attitude(float the, float psi, float phi) { attitude(flt[0], the, psi, phi); }
float trim_true_speed(float cas_msc) { return true_speed(cas_msc); }
void trim_residual(float alpha, float gamma, float trim, float v, float psi, float r[3])
{
    residual({alpha, gamma, trim}, v, psi, r);
}
int trim_steady(float ias_msc, float along, float *gamma_deg)
{
    const int result = steady_trim(ias_msc, along);
    const flt_struct &f = flt[0];
    const float ax = f.vx - atm.wind_X_msc, ay = f.vy - atm.wind_Y_msc, az = f.vz - atm.wind_Z_msc;
    const float v = std::sqrt(ax * ax + ay * ay + az * az);
    *gamma_deg = v > 0.0f ? std::asin(fltlim(ay / v, -1.0f, 1.0f)) * con.radtodeg : 0.0f;
    return result;
}
bool headless_rotorcraft() { return rotorcraft(); }
int trim_flown(float ias_msc, const float *sink, void (*frame)(float)) { return flown_trim(ias_msc, sink, frame); }
void trim_quiet_frame(float prd) { quiet_frame(prd); }
void trim_centre_stick() { centre_stick(); }
void trim_terrain_pass() { terrain_pass(); }

void headless_frame(float prd)
{
    const float t0 = clk.elapsed_time;
    clk.prd = prd;
    clk.elapsed_time += prd;
    ++clk.cntr;
    const float t1 = clk.elapsed_time;
    auto crossed = [&](float per_s) { return std::floor(t0 * per_s) != std::floor(t1 * per_s); };
    clk.puff02 = crossed(0.2f), clk.puff1 = crossed(1.0f), clk.puff10 = crossed(10.0f);
    clk.puff20 = crossed(20.0f), clk.puff25 = crossed(25.0f);
    terrain_pass();
    update_systems();
    plane_cycle(0, frame_inputs(), prd);
    terrain_pass();
    // The altimeter at the standard setting and the lagged vertical speed, as the frame reads
    // them: the climb along the plane's own vertical, which away from the flat frame's origin
    // leans from the frame's y.
    flt_struct &f = flt[0];
    const float k = fltmin2(2.0f * prd, 1.0f);
    const double R = local_frame_radius(), ux = f.x, uy = f.y + R, uz = f.z;
    const double up = std::sqrt(ux * ux + uy * uy + uz * uz);
    const float climb = up > 0.0 ? static_cast<float>((f.vx * ux + f.vy * uy + f.vz * uz) / up) : f.vy;
    f.h_ind = f.h;
    f.vh_ind = k * climb + (1.0f - k) * f.vh_ind;
}

namespace {

// The holds a caller flying frame by frame has set.
headless_state held;

}  // namespace

void headless_set(const headless_event &e) { apply(e, held); }

void headless_stick(headless_control axis, float value)
{
    if (axis < HL_PTCH || axis > HL_HDNG) return;
    held_stick.value[axis] = value;
    held_stick.moved[axis] = true;
}

float headless_stick(headless_control axis)
{
    if (axis < HL_PTCH || axis > HL_HDNG) return 0.0f;
    const float left[3] = {ctl_flown.ptch, ctl_flown.roll, ctl_flown.hdng};
    return held_stick.moved[axis] ? held_stick.value[axis] : left[axis];
}

void headless_holds_off() { held = headless_state(); }

void headless_step(float prd)
{
    holds(held, prd);
    headless_frame(prd);
}

int headless_fly(const headless_run &run, std::string *csv)
{
    const float ias = run.ias_factor * pln[0].est_Vs_msc;
    if (!headless_load(run.weight_kg, run.fuel)) return HL_NO_LOAD;
    // The start weather's winds are drawn once: a final's start drew them before its trim.
    if (!run.start_weather) headless_weather(run.isa_dt, run.wind_dir, run.wind_kts);
    else if (!run.placed || run.parked) headless_start_weather();
    const float fps = run.fps > 0.0f ? run.fps : 60.0f, prd = 1.0f / fps;
    const int frames = static_cast<int>(run.seconds * fps + 0.5f);
    std::vector<headless_event> events = run.events;
    std::stable_sort(events.begin(), events.end(),
                     [](const headless_event &a, const headless_event &b) { return a.t < b.t; });
    headless_state s;
    // The levers set from the start are in place before the trim, so it trims with that power.
    auto start_levers = [&] {
        for (const headless_event &e : events)
            if (e.t <= 0.5f * prd && e.what >= HL_THRO) apply(e, s);
    };
    if (run.parked) {
        if (!run.placed) headless_park(run.heading, run.seed);
        if (run.engines_running) engines_running(0.0f);
        start_levers();
    } else if (!run.placed) {
        const auto start = [&] {
            headless_start(run.height_m, run.heading, ias, run.seed);
            // The steady wind blows from the start, and the plane flies in it.
            if (run.wind_kts > 0.0f) {
                const float w = run.wind_kts * con.ktstomsc, d = run.wind_dir * con.degtorad;
                atm.wind_X_msc = -w * std::sin(d), atm.wind_Z_msc = w * std::cos(d);
                fly_along(flt[0], true_speed(ias), run.heading, 0.0f);
            }
        };
        start();
        if (run.engines_running) engines_running(0.0f);
        else if (pln[0].num_engines > 0) engines_stopped();
        start_levers();
        // The engines and propellers turn at their levers (or windmill) before the trim.
        if (pln[0].num_engines > 0) headless_settle(start, ias, 20);
        const int trimmed = headless_trim_result(ias);
        if (trimmed != HL_DONE) return trimmed;
    }
    if (csv) *csv += std::string(headless_csv_header) + more_columns() + "\n";
    size_t next = 0;
    for (int n = 0; n < frames; ++n) {
        const float t = static_cast<float>(n) * prd;
        while (next < events.size() && events[next].t <= t + 0.5f * prd) apply(events[next++], s);
        if (run.each_frame) run.each_frame();
        holds(s, prd);
        headless_frame(prd);
        if (!finite_state(flt[0])) return HL_NOT_FINITE;
        if (csv) row(*csv, t + prd);
        if (!run.parked && flt[0].y_agl <= 0.0f) break;
    }
    return 0;
}
