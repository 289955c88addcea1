// The data table's catalogue: 107 rows, each a title text, a kind, an input flag with its
// mask and eight variables. A receiver reads and a sender writes rows by number and position,
// so the order here is the network interface: never move a variable.
#include <cmath>
#include <cstring>

#include "DATA_OUT.H"
#include "HL_PARTS.H"
#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "LINKS.H"
#include "RENDERING.H"
#include "HL_CLOCK.H"
#include "IO_PRF.H"

namespace {

// How a variable's conversion is made: stored x k x *f1 x *f2 / *div (null factors count 1).
enum var_kind { V_NONE, V_FLOAT, V_INT, V_TEMP, V_DME_FLOAT, V_DME_INT };

// The recipe for one variable, made by the helpers below and turned into a data_var by resolve on
// each call. It holds addresses rather than values, so the table can stay constant while the
// numbers behind it change.
struct var_def {
    var_kind kind = V_NONE;
    void *addr = nullptr;  // V_DME_*: the array's start
    // A fixed multiplier, used for sign changes and for units without a named factor, such as
    // 1/3600 to turn seconds into hours.
    float k = 1.0f;
    // Kept as pointers because they are read at each call: a divisor may be a live quantity, as in
    // the row that divides one aerodynamic force by another.
    const float *f1 = nullptr, *f2 = nullptr, *div = nullptr;
    // The limits count only when ranged is set. The off code is accepted besides lo..hi, and it is
    // -1 unless the row gives another, so a ranged variable takes -1 by default.
    int ranged = 0, lo = 0, hi = 0, off = -1;
    // Set for variables an input must not touch; resolve turns it round into writable, which
    // apply_input tests before storing.
    int read_only = 0;
    int temp = 0;  // V_TEMP: which temporary
};

// One row as it is written in the table. Everything here is fixed; what changes from call to call
// is worked out by resolve.
struct row_def {
    // An index into lng.text, where the entry holds the row's name and column labels in one
    // string.
    int text;
    // Chooses how data_var_applies decides whether variable k exists on this aircraft; 8 shows
    // every variable that has an address.
    int kind;
    // Raised when an input takes control of these variables. Null means that nobody needs to know,
    // and out_dat then supplies dummy_flag.
    int *flag;
    // One character per variable. An 'x' lets that variable raise the flag; it does not decide
    // whether the value is stored.
    const char *mask;
    var_def v[8];
};

// Fills a position that has no variable. The place must still be taken, because later variables
// are known by their position.
constexpr var_def E{};
// A plain float with up to three multipliers. Passing only the address leaves the stored value as
// it is shown.
constexpr var_def F(float *p, float k = 1.0f, const float *f1 = nullptr, const float *f2 = nullptr)
{
    var_def d;
    d.kind = V_FLOAT, d.addr = p, d.k = k, d.f1 = f1, d.f2 = f2;
    return d;
}
// Shorthand for a unit change with named factors and no fixed multiplier.
constexpr var_def FC(float *p, const float *f1, const float *f2 = nullptr) { return F(p, 1.0f, f1, f2); }
// Shows one quantity divided by another: 170 over a divisor of 340 gives a factor of 1/340 and a
// shown value of 0.5. On input the same factor is undone, so 0.5 is stored as 170.
constexpr var_def FDIV(float *p, const float *div)
{
    var_def d = F(p);
    d.div = div;
    return d;
}
// An integer without limits: any input is rounded, held to the range of an int and stored. Use IR
// where the value picks an entry or a mode.
constexpr var_def I(int *p)
{
    var_def d;
    d.kind = V_INT, d.addr = p;
    return d;
}
// An index-like int: input outside lo..hi (and not the off code) is refused.
constexpr var_def IR(int *p, int lo, int hi, int off = -1)
{
    var_def d = I(p);
    d.ranged = 1, d.lo = lo, d.hi = hi, d.off = off;
    return d;
}
// Wraps another helper's result, so any kind of variable can be made read only without a second
// set of helpers.
constexpr var_def RO(var_def d)
{
    d.read_only = 1;
    return d;
}
// Names a place in temps instead of an address. The rows wrap it in RO, since fill_temps
// overwrites these values on every call and an input would be lost.
constexpr var_def TEMP(int n)
{
    var_def d;
    d.kind = V_TEMP, d.temp = n;
    return d;
}
// Takes the start of an array; resolve adds nav.DME_01, so the same position in the row follows
// the selected radio.
constexpr var_def DME_F(float *base)
{
    var_def d;
    d.kind = V_DME_FLOAT, d.addr = base;
    return d;
}
// The integer counterpart of DME_F. The two are separate because the base must be cast to the
// right element type before the index is added.
constexpr var_def DME_I(int *base)
{
    var_def d;
    d.kind = V_DME_INT, d.addr = base;
    return d;
}

// Tuning ranges of the radios, in the units the record keeps.
constexpr int NAV_LO = 10800, NAV_HI = 11799, COM_LO = 11800, COM_HI = 13699, ADF_LO = 0, ADF_HI = 999;
// The autopilot's codes: 9 is off in every mode.
constexpr int AP_OFF = 9;

// Short names for the first aircraft. Rows built on them show and change that aircraft only;
// PLANES is the macro that reaches the others.
flt_struct &f0 = flt[0];
pln_struct &p0 = pln[0];

// Computed for each call: row 0's frame rate and row 98's tracked weapon.
float temps[8];

// Without an 'x' an input to the row is still stored, but it never raises a flag.
const char *const no_mask = "........";
// Takes the flag writes of all rows that have none of their own, so sub_out_dat is handed a valid
// pointer each time.
int dummy_flag;

// Entries 0 to 7 of an array in flt[0], all with the same factors. At least one argument must
// follow the field, because the comma before it is part of the macro; this is why rows without a
// conversion pass 1.0f.
#define FLT8(field, ...) F(&f0.field[0], __VA_ARGS__), F(&f0.field[1], __VA_ARGS__), F(&f0.field[2], __VA_ARGS__), \
    F(&f0.field[3], __VA_ARGS__), F(&f0.field[4], __VA_ARGS__), F(&f0.field[5], __VA_ARGS__),                     \
    F(&f0.field[6], __VA_ARGS__), F(&f0.field[7], __VA_ARGS__)
// Four neighbouring entries starting at a. FLTS(ail1_def, 8) with FLTS(ail1_def, 12) covers 8 to
// 15, the same parts that kind 9 tests.
#define FLTS(field, a) F(&f0.field[a]), F(&f0.field[a + 1]), F(&f0.field[a + 2]), F(&f0.field[a + 3])
// Takes the whole array expression, not a field of flt[0], so it also serves arrays in set.
#define INT8(arr) I(&arr[0]), I(&arr[1]), I(&arr[2]), I(&arr[3]), I(&arr[4]), I(&arr[5]), I(&arr[6]), I(&arr[7])
// The same member of eight aircraft, so variable k belongs to aircraft k and not to part k.
#define PLANES(m) F(&flt[0].m), F(&flt[1].m), F(&flt[2].m), F(&flt[3].m), F(&flt[4].m), F(&flt[5].m), \
    F(&flt[6].m), F(&flt[7].m)

// The same object as con, seen as constant. Conversion factors are named through it, while
// quantities that an input may change are named through con itself.
const cons_struct &cn = con;

// A row's place in this list is its number; the text index in front is not, as 522, 519, 370 and
// 201 show by standing out of sequence. fill_temps and resolve know rows 0, 88 and 98 by number,
// so an inserted row would shift them silently; add new rows at the end. Some rows hold one
// address twice in different units, as row 2 does with f0.AV_msc. An input that fills both stores
// both, and the later position wins, so a sender should put -999 in the one it does not mean.
const row_def rows[DATA_ROWS] = {
    {409, 8, nullptr, no_mask, {RO(TEMP(0)), F(&clk.rtrat), E, E, E, E, E, E}},
    {410, 8, nullptr, no_mask, {F(&msc.totl_time), F(&msc.timr_time), F(&msc.locl_time, 1.0f / 3600.0f),
                                F(&msc.zulu_time, 1.0f / 3600.0f), E, E, E, E}},
    {411, 8, nullptr, no_mask, {FC(&f0.AV_msc, &cn.msctokts), F(&f0.V_ind_kts), FC(&f0.AV_msc, &cn.msctokts, &cn.nm_to_sm),
                                FC(&f0.V_ind_kts, &cn.nm_to_sm), FC(&f0.vh_ind, &cn.msctofpm), E,
                                FC(&f0.V_msc, &cn.msctokts), FC(&f0.V_msc, &cn.msctokts, &cn.nm_to_sm)}},
    {412, 8, nullptr, no_mask, {FDIV(&f0.AV_msc, &cn.lcl_a), F(&f0.g_nrml), F(&f0.g_axil, -1.0f), F(&f0.g_side), E, E,
                                E, E}},
    {413, 8, nullptr, no_mask, {F(&f0.alpha), F(&f0.beta), F(&f0.hpath), F(&f0.vpath), E, E, E, F(&f0.slip)}},
    {414, 8, nullptr, no_mask, {FC(&con.sl_P_pas, &cn.pasto_hg), F(&con.sl_T_cel), FC(&atm.wind_spd_msc, &cn.msctokts),
                                F(&atm.wind_dir_true), E, E, E, E}},
    {415, 8, nullptr, no_mask, {FC(&con.lcl_P_pas, &cn.pasto_hg), F(&con.lcl_T_cel), F(&con.lcl_T_cel_total),
                                FC(&con.lcl_g, &cn.mtrstoft), F(&con.lcl_sig), FC(&f0.Qstatic, &cn.meptoenp),
                                FC(&con.lcl_a, &cn.msctokts), E}},
    {416, 8, nullptr, no_mask, {F(&nav.alt_setting_HG), F(&f0.ENGN_sigma[0]), E, F(&nav.gyro_force[0]),
                                F(&nav.gyro_force[1]), E, F(&nav.gyro_spin[0]), F(&nav.gyro_spin[1])}},
    {417, 8, &net.getting_rawjoy[0], "xxxxx...", {F(&ctl_flown.ptch), F(&ctl_flown.roll), F(&ctl_flown.hdng),
                                                  F(&f0.swdi_rqst), F(&f0.vect_rqst), E, E, E}},
    {418, 8, &net.getting_astab, "xxx.....", {F(&ctl_flown.AS_ptch), F(&ctl_flown.AS_roll), F(&ctl_flown.AS_hdng), E, E, E, E, E}},
    {419, 8, &net.getting_flightcon, "xxxx....", {F(&f0.FC_ptch), F(&f0.FC_roll), F(&f0.FC_hdng), F(&f0.nw_steer), E,
                                                  E, E, E}},
    {420, 8, nullptr, no_mask, {F(&f0.swdi_rat), F(&p0.sweepnow[8]), F(&p0.sweepnow[10]), F(&p0.sweepnow[12]),
                                F(&p0.sweepnow[16]), F(&f0.vect_add), E, E}},
    {421, 8, nullptr, no_mask, {F(&f0.elev_trim), F(&f0.ailn_trim), F(&f0.rudd_trim), F(&f0.rotor_trim),
                                F(&f0.flap_rqst), F(&f0.flap_rat), F(&f0.slat_rat), F(&f0.sbrk_rqst)}},
    {422, 8, &net.getting_gearbrake, "xxxx....", {IR(&set.gear_handle_status, 0, 1), F(&f0.parkbrake),
                                                  F(&f0.l_brake_add), F(&f0.r_brake_add), E, E, E, E}},
    {423, 8, nullptr, no_mask, {FC(&f0.M, &cn.nmtoftlb), FC(&f0.L, &cn.nmtoftlb), FC(&f0.N, &cn.nmtoftlb), E, E, E, E,
                                E}},
    {424, 8, nullptr, no_mask, {F(&f0.Qdot), F(&f0.Pdot), F(&f0.Rdot), E, E, E, E, E}},
    {425, 8, nullptr, no_mask, {F(&f0.Q), F(&f0.P), F(&f0.R), E, E, E, E, E}},
    {426, 8, &net.getting_loc[0], "xxxx....", {F(&f0.the), F(&f0.phi), F(&f0.psi), F(&f0.psi_mag), F(&prg.mag_var),
                                               F(&set.heading_mag), E, E}},
    // The region's corner is read only: moving it without re-centring the scenery would
    // leave every local position against the wrong origin.
    {427, 8, nullptr, no_mask, {F(&f0.lat), F(&f0.lon), FC(&f0.h, &cn.mtrstoft), FC(&f0.y_agl, &cn.mtrstoft), E,
                                FC(&f0.h_ind, &cn.mtrstoft), RO(I(&env.lat_sou)), RO(I(&env.lon_wes))}},
    {428, 8, &net.getting_loc[0], "xxx.....", {F(&f0.x), F(&f0.y), F(&f0.z), E, E, E, FC(&f0.dist, &cn.mtrstoft),
                                               FC(&f0.dist, &cn.mtrstonm)}},
    {429, 8, nullptr, no_mask, {PLANES(x)}},
    {430, 8, nullptr, no_mask, {PLANES(y)}},
    {431, 8, nullptr, no_mask, {PLANES(z)}},
    {432, 0, nullptr, no_mask, {FLT8(ENGN_thro_ref, 1.0f)}},
    {433, 0, nullptr, no_mask, {IR(&f0.ENGN_prop_mode[0], 0, 3), IR(&f0.ENGN_prop_mode[1], 0, 3),
                                IR(&f0.ENGN_prop_mode[2], 0, 3), IR(&f0.ENGN_prop_mode[3], 0, 3),
                                IR(&f0.ENGN_prop_mode[4], 0, 3), IR(&f0.ENGN_prop_mode[5], 0, 3),
                                IR(&f0.ENGN_prop_mode[6], 0, 3), IR(&f0.ENGN_prop_mode[7], 0, 3)}},
    {434, 6, nullptr, no_mask, {FLT8(ENGN_prop, 1.0f, &cn.rsctorpm)}},
    {435, 0, nullptr, no_mask, {FLT8(ENGN_mixt, 1.0f)}},
    {436, 6, nullptr, no_mask, {FLT8(ENGN_heat, 1.0f)}},
    {437, 0, nullptr, no_mask, {INT8(f0.ENGN_ignition)}},
    {438, 6, nullptr, no_mask, {FLT8(ENGN_cowl, 1.0f)}},
    {439, 5, nullptr, no_mask, {FLT8(ENGN_power, 1.0f, &cn.watttohp)}},
    {440, 5, nullptr, no_mask, {FLT8(POINT_thrust, 1.0f, &cn.ntntolbs)}},
    {441, 1, nullptr, no_mask, {FLT8(ENGN_TRQ, 1.0f, &cn.nmtoftlb)}},
    {522, 0, nullptr, no_mask, {FLT8(ENGN_tacrad, 1.0f, &cn.rsctorpm)}},
    {442, 6, nullptr, no_mask, {FLT8(POINT_tacrad, 1.0f, &cn.rsctorpm)}},
    {443, 6, nullptr, no_mask, {FLT8(POINT_pitch_deg, 1.0f)}},
    {444, 5, nullptr, no_mask, {FLT8(DVinc, 1.0f, &cn.msctokts)}},
    {445, 2, nullptr, no_mask, {FLT8(ENGN_MPR, 1.0f)}},
    {446, 5, nullptr, no_mask, {FLT8(ENGN_N1_, 1.0f)}},
    {447, 3, nullptr, no_mask, {FLT8(ENGN_EPR, 1.0f)}},
    {448, 0, nullptr, no_mask, {FLT8(ENGN_FF_, 3600.0f, &cn.kgstolbs)}},
    {449, 0, nullptr, no_mask, {FLT8(ENGN_EGT, 1.0f)}},
    {450, 0, nullptr, no_mask, {FLT8(ENGN_ITT, 1.0f)}},
    {451, 0, nullptr, no_mask, {FLT8(ENGN_oil_press, 1.0f)}},
    {452, 0, nullptr, no_mask, {FLT8(ENGN_oil_temp, 1.0f)}},
    {519, 0, nullptr, no_mask, {FLT8(ENGN_gen_amp, 1.0f)}},
    {453, 0, nullptr, no_mask, {FLT8(ENGN_bat_amp, 1.0f)}},
    {454, 0, nullptr, no_mask, {FLT8(ENGN_bat_volt, 1.0f)}},
    {455, 0, nullptr, no_mask, {INT8(set.fuel_pump_on)}},
    {456, 0, nullptr, no_mask, {INT8(set.generators_on)}},
    {457, 0, nullptr, no_mask, {INT8(set.inverter_on)}},
    {370, 0, nullptr, no_mask, {INT8(set.idle_speed)}},
    {458, 0, nullptr, no_mask, {F(&set.starter_duration[0]), F(&set.starter_duration[1]), F(&set.starter_duration[2]),
                                F(&set.starter_duration[3]), F(&set.starter_duration[4]), F(&set.starter_duration[5]),
                                F(&set.starter_duration[6]), F(&set.starter_duration[7])}},
    {459, 8, nullptr, no_mask, {FC(&f0.fnrml_aero, &cn.ntntolbs), FC(&f0.faxil_aero, &cn.ntntolbs),
                                FC(&f0.fside_aero, &cn.ntntolbs), E, E, E, E, E}},
    {460, 8, nullptr, no_mask, {FC(&f0.fnrml_prop, &cn.ntntolbs), F(&f0.faxil_prop, -1.0f, &cn.ntntolbs),
                                FC(&f0.fside_prop, &cn.ntntolbs), E, E, E, E, E}},
    {461, 7, nullptr, no_mask, {FC(&f0.nrml_force[67], &cn.ntntolbs), FC(&f0.nrml_force[68], &cn.ntntolbs),
                                FC(&f0.nrml_force[69], &cn.ntntolbs), FC(&f0.nrml_force[70], &cn.ntntolbs),
                                FC(&f0.nrml_force[71], &cn.ntntolbs), FC(&f0.nrml_force[72], &cn.ntntolbs), E, E}},
    {462, 7, nullptr, no_mask, {FC(&p0.gear_def[67], &cn.mtrstoft), FC(&p0.gear_def[68], &cn.mtrstoft),
                                FC(&p0.gear_def[69], &cn.mtrstoft), FC(&p0.gear_def[70], &cn.mtrstoft),
                                FC(&p0.gear_def[71], &cn.mtrstoft), FC(&p0.gear_def[72], &cn.mtrstoft), E, E}},
    {463, 8, nullptr, no_mask, {FDIV(&f0.fnrml_aero, &f0.faxil_aero), E, E, E, E, E, E, E}},
    {464, 6, nullptr, no_mask, {FLT8(POINT_prop_eff, 1.0f)}},
    {465, 8, nullptr, no_mask, {FLTS(ail1_def, 8), FLTS(ail1_def, 12)}},
    {466, 8, nullptr, no_mask, {FLTS(splr_def, 8), FLTS(splr_def, 12)}},
    {467, 8, nullptr, no_mask, {F(&f0.elev_def[16]), F(&f0.elev_def[17]), E, E, E, E, E, E}},
    {468, 8, nullptr, no_mask, {F(&f0.rudd_def[18]), F(&f0.rudd_def[19]), E, E, E, E, E, E}},
    {469, 8, nullptr, no_mask, {FLTS(yawb_def, 8), FLTS(yawb_def, 12)}},
    {470, 5, nullptr, no_mask, {FLT8(vertcant, 1.0f)}},
    {471, 5, nullptr, no_mask, {FLT8(sidecant, 1.0f)}},
    {472, 5, nullptr, no_mask, {FLT8(cyclic_elev_disc_tilt, 1.0f)}},
    {473, 5, nullptr, no_mask, {FLT8(cyclic_ailn_disc_tilt, 1.0f)}},
    {474, 6, nullptr, no_mask, {FLT8(cyclic_elev_blad_alph, 1.0f)}},
    {475, 6, nullptr, no_mask, {FLT8(cyclic_ailn_blad_alph, 1.0f)}},
    {476, 8, nullptr, "xxxxx...", {FC(&f0.m_fixed, &cn.kgstolbs), FC(&f0.m_fuel[0], &cn.kgstolbs),
                                   FC(&f0.m_fuel[1], &cn.kgstolbs), FC(&f0.m_fuel[2], &cn.kgstolbs),
                                   FC(&f0.m_jettison, &cn.kgstolbs), E, E, E}},
    {477, 8, nullptr, no_mask, {FC(&p0.m_empty, &cn.kgstolbs), FC(&f0.m_total, &cn.kgstolbs),
                                FC(&p0.m_max, &cn.kgstolbs), E, FC(&f0.cgz_ref_to_default, &cn.mtrstoft), E, E, E}},
    {478, 9, nullptr, no_mask, {FLTS(CL_grndeffect, 8), FLTS(CL_grndeffect, 12)}},
    {479, 9, nullptr, no_mask, {FLTS(CD_grndeffect, 8), FLTS(CD_grndeffect, 12)}},
    {480, 10, nullptr, no_mask, {FLTS(CL_grndeffect, 16), E, E, E, E}},
    {481, 10, nullptr, no_mask, {FLTS(CD_grndeffect, 16), E, E, E, E}},
    {482, 6, nullptr, no_mask, {FLT8(CL_grndeffect, 1.0f)}},
    {483, 6, nullptr, no_mask, {FLT8(CD_grndeffect, 1.0f)}},
    {484, 9, nullptr, no_mask, {FC(&f0.nrml_force[8], &cn.ntntolbs), FC(&f0.nrml_force[9], &cn.ntntolbs),
                                FC(&f0.nrml_force[10], &cn.ntntolbs), FC(&f0.nrml_force[11], &cn.ntntolbs),
                                FC(&f0.nrml_force[12], &cn.ntntolbs), FC(&f0.nrml_force[13], &cn.ntntolbs),
                                FC(&f0.nrml_force[14], &cn.ntntolbs), FC(&f0.nrml_force[15], &cn.ntntolbs)}},
    {485, 9, nullptr, no_mask, {FC(&f0.axil_force[8], &cn.ntntolbs), FC(&f0.axil_force[9], &cn.ntntolbs),
                                FC(&f0.axil_force[10], &cn.ntntolbs), FC(&f0.axil_force[11], &cn.ntntolbs),
                                FC(&f0.axil_force[12], &cn.ntntolbs), FC(&f0.axil_force[13], &cn.ntntolbs),
                                FC(&f0.axil_force[14], &cn.ntntolbs), FC(&f0.axil_force[15], &cn.ntntolbs)}},
    {486, 10, nullptr, no_mask, {FC(&f0.nrml_force[16], &cn.ntntolbs), FC(&f0.nrml_force[17], &cn.ntntolbs),
                                 FC(&f0.nrml_force[18], &cn.ntntolbs), FC(&f0.nrml_force[19], &cn.ntntolbs), E, E, E,
                                 E}},
    {487, 10, nullptr, no_mask, {FC(&f0.axil_force[16], &cn.ntntolbs), FC(&f0.axil_force[17], &cn.ntntolbs),
                                 FC(&f0.axil_force[18], &cn.ntntolbs), FC(&f0.axil_force[19], &cn.ntntolbs), E, E, E,
                                 E}},
    {488, 8, nullptr, no_mask, {IR(&nav.Cfreq[0], COM_LO, COM_HI), IR(&nav.CfreqSTDBY[0], COM_LO, COM_HI),
                                IR(&nav.Cfreq[1], COM_LO, COM_HI), IR(&nav.CfreqSTDBY[1], COM_LO, COM_HI), E, E, E,
                                E}},
    {489, 8, nullptr, no_mask, {IR(&nav.Nfreq[0], NAV_LO, NAV_HI), IR(&nav.NfreqSTDBY[0], NAV_LO, NAV_HI),
                                IR(&nav.Nfreq[1], NAV_LO, NAV_HI), IR(&nav.NfreqSTDBY[1], NAV_LO, NAV_HI),
                                I(&nav.type[0]), I(&nav.type[1]), F(&nav.course_true[0]), F(&nav.course_true[1])}},
    {490, 8, nullptr, no_mask, {F(&nav.OBS_mag[0]), I(&nav.ntf[0]), F(&nav.OBS_mag[1]), I(&nav.ntf[1]), E, E, E, E}},
    {491, 8, &net.getting_nav_NC, "xxxxxxxx", {F(&nav.hdefdot[0]), F(&nav.vdefdot[0]), F(&nav.rel_bearing[0]),
                                               F(&nav.dmedist[0]), F(&nav.hdefdot[1]), F(&nav.vdefdot[1]),
                                               F(&nav.rel_bearing[1]), F(&nav.dmedist[1])}},
    {492, 8, &net.getting_nav_ADF, "..xxxxx.", {IR(&nav.Nfreq[2], ADF_LO, ADF_HI), F(&nav.OBS_mag[2]),
                                                F(&nav.rel_bearing[2]), E, IR(&nav.Nfreq[3], ADF_LO, ADF_HI),
                                                F(&nav.OBS_mag[3]), F(&nav.rel_bearing[3]), E}},
    {493, 8, &net.getting_nav_DME, ".xxxxxxx", {I(&nav.DME_mode), DME_F(nav.dmedist), DME_F(nav.dmesped),
                                                DME_F(nav.dmetime), DME_I(nav.has_dme), IR(&nav.DME_01, 0, 1),
                                                IR(&nav.Nfreq[5], NAV_LO, NAV_HI), I(&nav.has_dme[5])}},
    {494, 8, &net.getting_nav_GPS, "..xxxxxx", {I(&nav.gps_type), I(&nav.gps_use_index), F(&nav.dmedist[4]),
                                                F(&nav.OBS_mag[4]), F(&nav.course_true[4]), F(&nav.hdefdot[4]),
                                                I(&nav.ntf[4]), F(&nav.rel_bearing[4])}},
    {495, 8, nullptr, no_mask, {I(&nav.transponder), I(&set.transponder_id), I(&set.transponder_light), E, E, E, E,
                                E}},
    {496, 8, &net.getting_auto_mode, "xxxxxxxx", {IR(&set.airspeed_mode, 10, 10, AP_OFF),
                                                  IR(&set.heading_mode, 11, 12, AP_OFF),
                                                  IR(&set.altitude_mode, 13, 17, AP_OFF),
                                                  IR(&set.ap_mode_4, 18, 19, AP_OFF),
                                                  IR(&set.ap_mode_5, 20, 21, AP_OFF), IR(&set.backcourse_on, 0, 1),
                                                  E, E}},
    {201, 8, nullptr, no_mask, {F(&set.airspeed), F(&set.heading_mag), F(&set.vertical_velocity), F(&set.altitude),
                                F(&set.current_altitude), F(&set.ap_pitch_hold), E, E}},
    {497, 8, &net.getting_FD, ".xx.....", {IR(&set.autopilot_mode, 0, 2), F(&nav.fd_pitch), F(&nav.fd_roll),
                                           I(&nav.HSIsel), I(&nav.RMIsel), I(&nav.audio_out),
                                           I(&set.EFIS_map_range_selector), E}},
    {498, 8, nullptr, no_mask, {I(&nav.OM_lit), I(&nav.MM_lit), I(&nav.IM_lit), I(&nav.marker_audio_working),
                                I(&nav.gear_audio_working), I(&f0.lo_rotor_warning), E, E}},
    {499, 8, nullptr, no_mask, {I(&set.battery_on), I(&set.avionics_on), I(&f0.nav_lite), I(&f0.bea_lite),
                                I(&f0.str_lite), I(&f0.lan_lite), I(&set.HUD_on), F(&set.HUD_brightness)}},
    {500, 8, nullptr, no_mask, {I(&set.pitot_heat_on), I(&set.anti_ice_on), I(&set.auto_brake_settings),
                                I(&f0.tax_lite), I(&set.yaw_damper_on), I(&set.art_stab_on), I(&set.fadec_on[0]),
                                I(&set.fadec_on[1])}},
    {501, 8, nullptr, no_mask, {I(&set.prop_sync_on), I(&set.arresting_gear), I(&set.ECAM_mode), F(&nav.radalt_bug),
                                I(&set.pre_rotating), I(&set.pre_rotate_level), I(&set.fuel_tank_selector),
                                I(&set.auto_feather_mode)}},
    {502, 8, nullptr, no_mask, {FC(&set.cabin_altitude_set_m_msl, &cn.mtrstoft),
                                FC(&set.cabin_vvi_set_m_msec, &cn.msctofpm),
                                FC(&set.cabin_altitude_actual_m_msl, &cn.mtrstoft),
                                FC(&set.cabin_vvi_actual_m_msec, &cn.msctofpm), F(&set.pressure_test_timeout),
                                I(&set.bleed_air_on), E, E}},
    {503, 8, nullptr, no_mask, {RO(TEMP(0)), RO(TEMP(1)), RO(TEMP(2)), RO(TEMP(3)), RO(TEMP(4)), RO(TEMP(5)),
                                RO(TEMP(6)), RO(TEMP(7))}},
    {504, 8, &net.getting_camera, "xxxxxxx.", {F(&ren.view_xyz[0]), F(&ren.view_xyz[1]), F(&ren.view_xyz[2]),
                                               F(&ren.basic_the), F(&ren.basic_psi), F(&ren.basic_phi),
                                               F(&ren.zoom_act), E}},
    {505, 8, nullptr, no_mask, {F(&set.annunciator_test_timeout), I(&set.master_accept_on), I(&set.master_caution_on),
                                I(&f0.stallwarning), F(&f0.frame_ice), I(&prg.paused), E, E}},
    {506, 8, &net.getting_annuns, "xxxxxxx.", {I(&set.master_caution), I(&set.master_accept),
                                               I(&set.autopilot_disconnect), I(&set.low_vacuum), I(&set.low_voltage),
                                               I(&set.fuel_quantity), I(&set.hydraulic_pressure),
                                               F(&f0.prop_ospeed_test_timeout)}},
    {507, 8, &net.getting_annuns, "xxxxxxxx", {I(&set.fuel_pressure), I(&set.oil_pressure), I(&set.oil_temperature),
                                               I(&set.inverter), I(&set.generator), I(&set.chip_detect),
                                               I(&set.engine_fire), I(&set.auto_ignition)}},
    {508, 8, nullptr, no_mask, {F(&p0.Vso_kts), F(&p0.Vs_kts), F(&p0.Vfe_kts), F(&p0.Vle_kts), F(&p0.Vno_kts),
                                F(&p0.Vne_kts), F(&p0.Mmo), E}},
    {509, 8, nullptr, no_mask, {I(&dvc.eq_ped_nobrk), I(&dvc.eq_ped_wibrk), I(&dvc.eq_cirrusII_fun),
                                I(&dvc.eq_cirrusII_app), I(&dvc.eq_pfc_pedals), I(&dvc.eq_pfc_cirrus), E, E}},
    {524, 8, nullptr, no_mask, {INT8(f0.comp_fail_stat)}},
    {579, 8, nullptr, no_mask, {F(&f0.pitot_ice), F(&f0.prop_ice), F(&f0.inlet_ice), F(&f0.window_ice),
                                F(&f0.frame_ice), E, E, E}},
};

// The number of entries of the list the GPS shows for its type (-1: no list to check).
int gps_list_size(int type)
{
    // The sizes are read from the loaded lists at each call, so a limit follows a list that grows
    // or is reloaded.
    switch (type) {
    case 1: return static_cast<int>(vec_apt.size());
    case 2: case 3: return static_cast<int>(vec_nav.size());
    case 11: return static_cast<int>(vec_fix.size());
    // Callers treat -1 as "no limit known", which differs from 0, an empty list.
    default: return -1;
    }
}

// Runs before resolve hands out addresses into temps. All rows share this array, so its values
// hold only until the next out_dat call.
void fill_temps(int row)
{
    // Clearing first means that row 98 shows zeros while no weapon is tracked, not the numbers of
    // the last one.
    for (float &t : temps) t = 0.0f;
    if (row == 0) {
        // The rate is the inverse of the frame period: 0.02 gives 50. A period of zero, before any
        // frame is timed, gives 0 instead of a division by zero.
        temps[0] = clk.prd > 0.0f ? 1.0f / clk.prd : 0.0f;
    } else if (row == 98 && tracked_wpn_slot >= 0 && tracked_wpn_slot < ACF_WEAPON_SLOTS) {
        // The slot was checked against both ends just above, as an out-of-range number would read
        // outside the weapon array.
        const wpn_struct &w = pln[0].wpn[tracked_wpn_slot];
        // The order is that of the row's variables 1 to 8, so it is fixed by the network interface
        // like the table itself.
        const float v[8] = {w.del_psi, w.del_the, w.Rrad, w.Qrad, w.rudd_rat, w.elev_rat, w.V_msc, w.dist_targ};
        std::memcpy(temps, v, sizeof temps);
    }
}

// Reads the factors as they stand now. With k = 3600 and f1 pointing at 2.2, the result is 7920,
// and a stored 0.1 shows as 792.
float factor_of(const var_def &d)
{
    float c = d.k;
    if (d.f1) c *= *d.f1;
    if (d.f2) c *= *d.f2;
    // A zero divisor gives NAN on purpose: out_value then reports -999 and apply_input skips the
    // variable, so neither side needs a test of its own.
    if (d.div) c = *d.div != 0.0f ? c / *d.div : NAN;
    return c;
}

// Turns a recipe into the address, type, factor and limits that the modes work with. Nothing is
// read from or written to the variable itself here, so it serves input and output alike.
data_var resolve(const var_def &d, int row)
{
    data_var v;
    const int dme = nav.DME_01;
    // Only the first two radios may be selected. Any other number, such as the -1 that the range
    // check lets in, makes the four following variables drop out instead of indexing outside the
    // arrays.
    const bool dme_ok = dme >= 0 && dme <= 1;
    switch (d.kind) {
    // Returned with nothing filled in; the modes skip a variable that has no address.
    case V_NONE: return v;
    case V_FLOAT: v.addr = d.addr; break;
    case V_INT: v.addr = d.addr, v.is_int = 1; break;
    case V_TEMP: v.addr = &temps[d.temp]; break;
    case V_DME_FLOAT:
        if (!dme_ok) return v;
        // With DME_01 = 1 and nav.dmedist as the base, this is the address of nav.dmedist[1].
        v.addr = static_cast<float *>(d.addr) + dme;
        break;
    case V_DME_INT:
        if (!dme_ok) return v;
        v.addr = static_cast<int *>(d.addr) + dme, v.is_int = 1;
        break;
    }
    // Comes after the switch because it depends on is_int. Integers carry a factor of 1 and are
    // never scaled in either direction.
    v.conv = v.is_int ? 1.0f : factor_of(d);
    v.ranged = d.ranged, v.lo = d.lo, v.hi = d.hi, v.off = d.off;
    v.writable = !d.read_only;
    // Both tests are needed: the row holds other variables that must keep their own limits, and
    // the address picks out the index alone.
    if (row == 88 && d.addr == &nav.gps_use_index) {
        const int n = gps_list_size(nav.gps_type);
        // Replaces the limits from the table with those of the current list: 300 entries allow 0
        // to 299. An empty list gives 0 to -1, which no number meets, so only the off code -1 is
        // accepted.
        if (n >= 0) v.ranged = 1, v.lo = 0, v.hi = n - 1, v.off = -1;
    }
    return v;
}

}  // namespace

// The entry point for all modes. It gathers what depends on the moment, meaning the temporaries,
// factors and limits, and leaves the work to sub_out_dat; slot is passed on unread.
void out_dat(int mode, int row, int slot)
{
    // Callers may loop past the table, as reset_data_io does up to 200, and rely on this quiet
    // return.
    if (row < 0 || row >= DATA_ROWS) return;
    const row_def &r = rows[row];
    fill_temps(row);
    data_var vars[8];
    // All eight are resolved before the mode runs, so an input is applied with the factors, radio
    // and limits that stood before it arrived. This is why the GPS row needs the extra step below.
    for (int k = 0; k < 8; ++k) vars[k] = resolve(r.v[k], row);
    // The GPS list is checked against the type this same input sets.
    if (mode == 0 && row == 88 && std::fabs(net_data_values[0] + 999.0f) >= 0.01f) {
        // Reached only when the type was really sent. With -999 there, the current type stays and
        // the limits that resolve set for it remain right.
        const float type = net_data_values[0];
        // Rounds as apply_input will: 10.6 counts as type 11. The bound keeps the conversion to
        // int within range, and a huge value is treated as a type without a list.
        const int n = gps_list_size(std::fabs(type) < 1.0e6f ? static_cast<int>(std::round(type)) : -1);
        // Overwrites what resolve set from the old type. Variable 0 is applied before variable 1,
        // so the new type is already in place when the index is checked and stored. A type without
        // a list gives n = -1 and lifts the check.
        vars[1].ranged = n >= 0, vars[1].lo = 0, vars[1].hi = n - 1, vars[1].off = -1;
    }
    int *flag = r.flag ? r.flag : &dummy_flag;
    // The title is looked up at each call, so a change of the text table shows at once without
    // touching the rows.
    sub_out_dat(mode, row, slot, lng.text[r.text], r.kind, flag, r.mask, vars);
}
