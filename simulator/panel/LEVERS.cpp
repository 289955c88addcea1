// The lever quadrant: throttles with their beta and reverse guard, propeller, mixture,
// carburettor heat and cowl flaps per engine (a group of levers dragged together on the strip
// at its centre), the speedbrake with its detents, wing sweep, thrust vector, collective and
// displacement.
#include <cmath>

#include "FLIGHT_MODEL.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "PANEL_PRIVATE.H"
#include "HL_GRAPH.H"

float lever_group_x[5];

namespace {

// The lever group of a type: 0 throttle, 1 propeller, 2 mixture, 3 carburettor heat, 4 cowl
// flaps; -1 none.
int lever_group(int t)
{
    if (t >= 47 && t <= 54) return (t - 47) / 2;
    return t == 55 ? 4 : -1;
}

}  // namespace

void panel_lever_groups()
{
    const pln_struct &a = pln[0];
    float sum[5] = {};
    for (int i = 0; i < 200; ++i) {
        const int g = lever_group(a.ins_type[i]);
        if (g >= 0 && std::isfinite(a.ins_x[i])) sum[g] += a.ins_x[i];
    }
    for (int g = 0; g < 5; ++g) lever_group_x[g] = a.num_engines > 0 ? sum[g] / float(a.num_engines) : -9999.0f;
}

void panel_levers(int instance, float travel)
{
    const int t = ins_type_now;
    if (instance < 0 || instance >= 8 || !std::isfinite(travel)) return;
    const int e = instance;
    const float s = ins_size_now;
    flt_struct &f = flt[0];
    const pln_struct &a = pln[0];
    const float L = travel * s * 0.5f - 5.0f;
    const bool vernier = t == 47 || t == 49 || t == 51 || t == 53;
    float w = vernier ? 16.0f : 10.0f;
    const float yo = vernier ? -travel * s * 0.5f : 0.0f;

    // Indicator pointers under the handles.
    if (t == 58 || t == 458) panel_draw_sprite(t == 58 ? 19.0f : 11.0f, (L - 2) + f.swdi_rat * ((12 - L) - (L - 2)), 1);
    if (t == 59) panel_draw_sprite(19, (L - 2) + f.vect_add * ((12 - L) - (L - 2)) / 120.0f, 1);

    // The strip at the group's centre moves every lever of the group.
    const int g = lever_group(t);
    const float gx = g >= 0 && std::isfinite(lever_group_x[g]) ? std::trunc(lever_group_x[g]) : -9999.0f;
    const float gr = gx - wnd.win_x;
    const bool group = panel_hotspot_rect(gr - w, -L - 5 + yo, gr + w, L + 5 + yo, 1) != 0;
    if (group) w *= 2;

    switch (t) {
    case 47:
    case 48: {
        const int mode_before = f.ENGN_prop_mode[e];
        const bool own = panel_hotspot_rect(-w, -L - 10 + yo, w, L + 10 + yo, 1) != 0;
        const float lo = -L + yo, hi = L + yo;
        const float my = inp.my - wnd.win_y;
        const float p = hi == lo ? 0.5f : clampf((my - lo) / (hi - lo), 0, 1);
        float v = throttle_with_reverser(p, e, own || group);
        // A quick click cannot pull a throttle out of the forward range; a held drag can.
        if (mode_before == 1 && f.ENGN_prop_mode[e] != 1 && !inp.delay_dragging) {
            place_prop_mode(0, e, 1);
            place_throttle(0, e, 0.0f);
            v = throttle_with_reverser(0, e, 0);
        }
        if (std::isfinite(v)) panel_draw_sprite(0, clampf(lo + v * (hi - lo), std::fmin(lo, hi), std::fmax(lo, hi)), 0);
        const int n = a.num_engines < 8 ? a.num_engines : 8;
        if (a.vectEQ)
            for (int k = 0; k < n; ++k) place_throttle(0, k, f.ENGN_thro_ref[e]);
        if (group)
            for (int k = 0; k < n; ++k) place_prop_mode(0, k, f.ENGN_prop_mode[e]);
        break;
    }
    case 49:
    case 50: {
        float v = f.ENGN_prop[e];
        if (panel_lever_drag(a.RSC_redline_PROP, a.RSC_mingreen_PROP, &v, L + yo, -L + yo, w, group))
            place_prop(0, e, v);
        break;
    }
    case 51:
    case 52: {
        float v = f.ENGN_mixt[e];
        if (panel_lever_drag(1, 0, &v, L + yo, -L + yo, w, group)) place_mixture(0, e, v);
        break;
    }
    case 53:
    case 54: {
        float v = f.ENGN_heat[e];
        if (panel_lever_drag(0, 1, &v, L + yo, -L + yo, w, group)) place_heat(0, e, v);
        break;
    }
    case 55: panel_lever_drag(0, 1, &f.ENGN_cowl[e], L + yo, -L + yo, w, group); break;
    case 56:
    case 57: {
        float dragged = f.sbrk_rqst;
        panel_lever_drag(-0.5f, 1, &dragged, L - 8, 28 - L, w, 0);
        // Detents every half: armed, retracted, half and full.
        float v = std::isfinite(dragged) ? dragged : 0.0f;
        if (a.num_engines >= 1) v = (v < 0 ? -std::floor(-v * 2 + 0.5f) : std::floor(v * 2 + 0.5f)) * 0.5f;
        place_lever(0, lever::sbrk_rqst, clampf(v, a.autosbrkEQ ? -0.5f : 0.0f, 1));
        break;
    }
    case 58:
    case 458: {
        float v = f.swdi_rqst;
        if (panel_lever_drag(0, 1, &v, L - 2, 12 - L, w, 0)) place_lever(0, lever::swdi_rqst, v);
        break;
    }
    case 59: {
        float v = f.vect_rqst;
        if (panel_lever_drag(a.vect_min, a.vect_max, &v, L - 2, 12 - L, w, 0)) place_lever(0, lever::vect_rqst, v);
        break;
    }
    case 61: panel_lever_drag(1.05f, 0.95f, &f.displace_rat, L, -L, w, 0); break;
    case 60: {
        const int n = a.num_thrustpoints < 8 ? a.num_thrustpoints : 8;
        for (int k = 0; k < n; ++k) {
            float v = f.POINT_pitch_deg[k];
            if (a.prop_type[k] == 3 && panel_lever_drag(a.min_pitch[k], a.max_pitch[k], &v, L, -L, w, 0))
                place_blade_pitch(0, k, v);
        }
        break;
    }
    default: break;
    }
}
