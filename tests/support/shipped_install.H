// A flight-model test on the shipped installation: its paths and Vantrel's texts (the
// report's part names come from them), the program's constants, and the records a
// headless flight reads cleared. The caller adds its own clearing, then the language
// set-up and its aircraft.
#pragma once

#include <cstring>
#include <string>

#include "FLIGHT_MODEL.H"
#include "HL_BITMAP.H"
#include "HL_MENUS.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "SHELL.H"
#include "IO_UTILS.H"

// One global kept for a test: the value found is put back when the fixture goes.
template <class T>
class global_kept {
public:
    explicit global_kept(T &v) : v_(v), was_(v) {}
    ~global_kept() { v_ = was_; }
    global_kept(const global_kept &) = delete;
    global_kept &operator=(const global_kept &) = delete;

private:
    T &v_;
    T was_;
};

// A shipped aircraft's file name, letters and digits only ("United-Air" from its path): a
// name for a test of a table over the shipped aircraft.
inline std::string shipped_aircraft_name(const std::string &path)
{
    std::string file = path.substr(path.rfind(':') + 1), name;
    for (char c : file.substr(0, file.rfind('.')))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
    return name;
}

inline void use_shipped_install()
{
    headless_install(KESTOVAR_INSTALL_DIR);
    VEZEZU_read_texts("Vantrel.txt");
    std::memset(&set, 0, sizeof set);
    std::memset(&atm, 0, sizeof atm);
    std::memset(&msc, 0, sizeof msc);
    std::memset(&net, 0, sizeof net);
    std::memset(&dvc.damp_rat, 0, sizeof dvc.damp_rat);
    fm_services = {};
    // No failure pending from another test (the rate is the start's again).
    fail_now = 0;
    vantrel_out = nullptr;
    std::memset(&pln[0], 0, sizeof pln[0]);
    std::memset(&flt[0], 0, sizeof flt[0]);
}

// Plane slot 1 as a stand at rest where the user's aircraft is, carrying it, so its engines
// and rotors can settle before it is let go (set.carried_on_mothership back to 0).
inline void hold_on_stand()
{
    const flt_struct &f = flt[0];
    std::memset(&flt[1], 0, sizeof flt[1]);
    flt_struct &stand = flt[1];
    stand.x = f.x, stand.y = f.y, stand.z = f.z;
    stand.cos_the = stand.cos_psi = stand.cos_phi = 1.0f;
    euler_to_quat(0.0f, 0.0f, 0.0f, stand.q);
    set.carried_on_mothership = 1;
}

// Slot 0's engines running as a flight set-up in the air leaves them, at the throttle, with the
// battery and avionics on.
inline void engines_running_in_flight(float throttle)
{
    const pln_struct &a = pln[0];
    flt_struct &f = flt[0];
    set.battery_on = set.avionics_on = 1;
    set.fuel_tank_selector = 4;
    for (int t = 0; t < 3; ++t) f.m_fuel[t] = a.m_fuel_tot * a.tank_rat[t] * 0.5f;
    for (int i = 0; i < 8; ++i) {
        set.igniters_on[i] = set.idle_speed[i] = set.generators_on[i] = set.fuel_pump_on[i] = 1;
        set.clutch_ratio[i] = 1.0f;
        f.ENGN_thro_ref[i] = throttle;
        f.ENGN_prop[i] = a.RSC_redline_PROP;
        f.ENGN_mixt[i] = 1.0f;
        f.ENGN_ignition[i] = 3;
        f.ENGN_burning_fuel[i] = 1;
        f.ENGN_burn_duration[i] = 100.0f;
        f.ENGN_prop_mode[i] = 1;
        f.ENGN_oil_quan[i] = f.ENGN_bat_volt[i] = f.ENGN_mixt_pow_rat[i] = 1.0f;
        f.ENGN_sigma[i] = f.ENGN_oil_lube_rat[i] = 1.0f;
        f.ENGN_oil_temp[i] = 0.5f;
        f.ENGN_tacrad[i] = a.RSC_redline_ENGN;
        f.POINT_tacrad[i] = a.RSC_redline_PROP;
        f.POINT_pitch_deg[i] = (a.min_pitch[i] + a.max_pitch[i]) / 2.0f;
    }
    set.clutch_engage = 1;
}
