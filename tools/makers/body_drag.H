// The drag coefficient the aircraft maker gives a fuselage, on its frontal area, from its
// geometry: a streamlined body of its fineness, the base drag of a blunt end, and the drag of
// what the body carries (bare gear legs, cooling air, a rotor's hub and mast).
#pragma once

#include <cmath>

// Reynolds number of a body `length` (m) long at `speed` (m/s) at sea level.
inline float body_reynolds(float length, float speed)
{
    return speed * length / 1.46e-5f;  // sea-level kinematic viscosity, m2/s
}

// A streamlined body of `length` and mean diameter `diameter` (m) at `speed` (m/s) at sea
// level: the skin friction of a turbulent flat plate at the length's Reynolds number, and the
// wetted skin and the pressure drag of the after-body grow with length over diameter.
inline float streamlined_body_cd(float length, float diameter, float speed)
{
    if (!(length > 0.0f && diameter > 0.0f && speed > 0.0f)) return 0.0f;
    const float Cf = 0.455f / std::pow(std::log10(body_reynolds(length, speed)), 2.58f);
    const float f = length / diameter;
    return Cf * (3.0f * f + 4.5f / std::sqrt(f) + 21.0f / (f * f));
}

// The drag of a body's blunt base on its frontal area: the dead air behind the base sucks at
// it the harder the thinner the boundary layer that the forebody (drag `forebody_cd` on the
// frontal area) lays down before it: a base pressure coefficient of 0.029 over the root of
// the forebody's drag on the base's area. `base_share` is the base's area over the frontal
// area: a body ending in a point has none.
inline float base_drag_cd(float forebody_cd, float base_share)
{
    if (!(base_share > 0.0f && forebody_cd > 0.0f)) return 0.0f;
    const float share = std::fmin(base_share, 1.0f);
    return share * 0.029f / std::sqrt(forebody_cd / share);
}

// A fuselage `length` long of `width` and `height` (m) whose last section is `base_share` of
// its widest, at `speed` (m/s): a streamlined body, and the base's drag where the base reaches
// out of the turbulent boundary layer at the tail (0.37 of the length over the fifth root of
// its Reynolds number); a tail end inside it is closed by the boundary layer, as a point.
inline float fuselage_cd(float length, float width, float height, float base_share, float speed)
{
    if (!(width > 0.0f && height > 0.0f)) return 0.0f;
    const float d = std::sqrt(width * height);
    const float streamlined = streamlined_body_cd(length, d, speed);
    if (!(streamlined > 0.0f && base_share > 0.0f)) return streamlined;
    const float boundary_layer = 0.37f * length / std::pow(body_reynolds(length, speed), 0.2f);
    const float base_radius = 0.5f * d * std::sqrt(std::fmin(base_share, 1.0f));
    return base_radius > boundary_layer ? streamlined + base_drag_cd(streamlined, base_share) : streamlined;
}

// The drag area (m2, drag over dynamic pressure) of what a light aircraft's body carries
// outside its parts: bare fixed gear legs (round tubes or spring bars `leg_width` wide,
// `leg_length` of them together exposed to the flow), broadside at a cylinder's 1.1 below its
// critical Reynolds number, and the cooling air of a cowl's inlets (`inlet_area`), which
// enters at about 0.4 of the airspeed and leaves the cylinders' fins at half of it: it loses
// rho A 0.4 V (V - 0.5 V), 0.4 times the dynamic pressure on the inlets' area.
inline float carried_drag_area(float leg_width, float leg_length, float inlet_area)
{
    const float legs = leg_width > 0.0f && leg_length > 0.0f ? 1.1f * leg_width * leg_length : 0.0f;
    const float cooling = inlet_area > 0.0f ? 0.4f * inlet_area : 0.0f;
    return legs + cooling;
}

// The drag area (m2) of a rotor's hub and the mast it stands on, above the body: the hub with
// its blade grips, pitch links and swashplate (`hub_front`, its frontal area) is a cluster of
// bluff parts, about 0.8 on that area as unfaired hubs measure in the wind tunnel; the exposed
// mast (`mast_dia` across, `mast_len` of it above the cowling) a round tube broadside, as a
// bare leg.
inline float rotor_hub_drag_area(float hub_front, float mast_dia, float mast_len)
{
    const float hub = hub_front > 0.0f ? 0.8f * hub_front : 0.0f;
    return hub + carried_drag_area(mast_dia, mast_len, 0.0f);
}
