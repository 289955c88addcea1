// Sections: load_plane_geo (the geometry of HL_ACF_GEO and the texture step); drawing: parts,
// engines, gear, lights, weapons, the 3-D and 2-D aircraft.
#include "HL_DRPLANE.H"

#include <GL/gl.h>

#include <cmath>

#include "HL_ACF_TEX.H"
#include "HL_DEFLECT.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TRI_BATCH.H"
#include "IN_LINE.H"
#include "IO_ENV.H"
#include "HL_CLOCK.H"

// Every pointer in this struct is tested before use in the code below, directly or through
// link_int, so a program that leaves one unset simply goes without that feature.
acf_draw_links_struct acf_draw_links;

namespace {

enum { MAX_SECTIONS = ACF_GEO_SECTIONS, WING_POINTS = ACF_WING_POINTS, WPN_SECTIONS = ACF_WPN_SECTIONS,
       WPN_POINTS = ACF_WPN_POINTS };

// A link that was never set reads as 0, which every caller takes as "switched off".
int link_int(const int *v) { return v ? *v : 0; }

// A quotient whose divisor may be zero (a degenerate part): nothing over nothing is nothing.
float over(float num, float den) { return den != 0.0f ? num / den : 0.0f; }

float rad(float deg) { return deg * con.degtorad; }
float deg_of(float r) { return r * con.radtodeg; }

int sections(int p, int part) { return acf_part_sections(p, part); }

}  // namespace

// Geometry is built on every call, while paint and textures are optional. Asking for surface_lines
// alone still makes the paint template, with its outline flag false. A slot outside 0 to
// PLANE_SLOTS - 1 is ignored.
void load_plane_geo(int load_textures, int outline_bmp, int surface_lines, int p)
{
    if (p < 0 || p >= PLANE_SLOTS) return;
    acf_build_geometry(p);
    // The texture step: the paint template and the textures read the geometry above.
    if (outline_bmp || surface_lines) acf_paint_template(p, outline_bmp != 0);
    if (load_textures) acf_load_textures(p);
    // The shadow is built only in the simulator and only when textures were asked for, after they
    // have been loaded.
    if (load_textures && app_id == APP_VANTREL) acf_build_shadow(p);
}

// ===========================================================================
// Drawing.

namespace {

// The aircraft's triangles are gathered here, moved by the parts' own matrices on the
// processor, and drawn in one draw per paint: the driver allocates for every draw it gets.
tri_batch batch;

// What was gathered, in the GL frame the aircraft is drawn in.
void draw_gathered() { batch.draw(num_texes); }

// What one drawing shows: slot p's design, paint and parts, in a flight state (its pose,
// turning wheels and blades, lights, slats and brakes) and a shape, the slot's own or a
// picture's copies. The drawing only reads them.
struct look {
    // The slot number stays beside the references because the unit and part queries take it. Field
    // a must be pln[p], since gather_sbrk reads the design through p, but f and s may belong to a
    // picture and differ from the slot's own.
    int p;
    const pln_struct &a;
    const flt_struct &f;
    const acf_shape &s;
    // Passes this look's present tilt, not the slot's, so a picture with its own shape decides for
    // itself which parts show.
    int has(int part, int kind) const { return have_this_part(p, part, kind, s.vertcant_now); }
};

// A simulator routine that draws with GL itself, called in the batch's current frame after
// what was gathered so far is out (it may draw translucent things that must come after it).
template <class F> void in_batch_frame(F call)
{
    // Must come before the call: the gathered triangles would otherwise be drawn over or behind
    // whatever the routine blends on top.
    draw_gathered();
    glPushMatrix();
    // Batch vertices are moved on the processor, so GL's own matrix knows nothing of the part's
    // frame. It has to be multiplied in here for a routine that issues plain GL calls.
    glMultMatrixf(batch.matrix());
    call();
    glPopMatrix();
}

// Outside surfaces face the viewer clockwise (the programs' front faces); a mirror-image
// right-hand part and the blades come out the other way round.
void front_faces_for(float lat_sign) { batch.front_ccw(lat_sign > 0.0f); }

// Declared ahead because draw_wing needs it and its body comes later. The whole part of c picks a
// contour point and the fraction is the way to the next one; side is the direction along the
// contour in which the plate extends.
void gather_sbrk(int p, int part, int s, float c, int side, float angle);

// The normal's section is separate from the point's. Bodies and blades pass the same section twice
// and shade smoothly along their length; wings pass the element's first section for both ends, so
// each element has one normal across its span at a given contour point.
void vtx(const pln_struct &a, int part, int s, int k, int normal_section)
{
    // Normal and texture position are set before the vertex, which takes the values current at
    // that moment.
    batch.normal(a.n_xyz[part][normal_section][k]);
    batch.st(a.st[part][s][k]);
    batch.vertex(a.a_xyz[part][s][k]);
}

// Strips between every two consecutive sections, each vertex with its own normal.
void section_strips(const pln_struct &a, int part, int S, int R)
{
    // S sections give S - 1 strips, so a part with no section or only one draws nothing here.
    for (int s = 0; s + 1 < S; ++s) {
        batch.begin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < R; ++k) {
            // The higher section goes first in each pair. That order fixes the winding, and
            // swapping the two lines would turn every strip inside out.
            vtx(a, part, s + 1, k, s + 1);
            vtx(a, part, s, k, s);
        }
        batch.end();
    }
}

// A degenerate hinge, whose two ends coincide, gives a zero axis that defines no rotation, so the
// turn is skipped and the surface stays where it is.
void rotate_about(float angle, const float axis[3])
{
    if (axis[0] != 0.0f || axis[1] != 0.0f || axis[2] != 0.0f) batch.rotate(angle, axis[0], axis[1], axis[2]);
}

// The engine's frame: its disc on the thrust line, turned by the thrust vector.
void engine_frame(const look &l, int k)
{
    const pln_struct &a = l.a;
    const acf_shape &s = l.s;
    // The next four rotations and the shift between them move only the origin: the offset
    // vectarmY, vectarmZ is swung by the present tilt and the side cant, then both turns are
    // undone in reverse order. With a zero offset they cancel out entirely.
    batch.translate(a.Xarm[k], a.Yarm[k], a.Zarm[k]);
    batch.rotate(-s.vertcant_now[k], -1, 0, 0);
    batch.rotate(-a.sidecant[k], 0, 1, 0);
    batch.translate(0, a.vectarmY, a.vectarmZ);
    batch.rotate(a.sidecant[k], 0, 1, 0);
    batch.rotate(s.vertcant_now[k], -1, 0, 0);
    // Only these last two turns set the direction the disc faces, and they come from the look's
    // shape, not from the tilt used to swing the offset.
    batch.rotate(-s.vertcant[k], -1, 0, 0);
    batch.rotate(-s.sidecant[k], 0, 1, 0);
}

// Works in the batch's current frame and leaves it moved; gather_part's push and pop around the
// call restore it.
void draw_engine(const look &l, int part)
{
    const pln_struct &a = l.a;
    const flt_struct &f = l.f;
    const int p = l.p;
    engine_frame(l, part);
    batch.rotate(f.tire_prop_rot[part], 0, 0, 1);
    // Above this rate the separate blades are never drawn. The simulator's linked routine, if set,
    // draws a disc in the same frame, which already holds the engine's position and spin.
    if (f.POINT_tacrad[part] > 15.0f) {
        if (app_id == APP_VANTREL && acf_draw_links.draw_spin_disc)
            in_batch_frame([p, part] { acf_draw_links.draw_spin_disc(p, part); });
        return;
    }
    const int S = sections(p, part);
    // A damaged file's blade count cannot make the drawing run away.
    const int blades = static_cast<int>(fltlim(a.num_blades[part], 0.0f, 100.0f));
    // The blades wind the other way; gather_part puts the caller's winding back.
    front_faces_for(1.0f);
    // Blades are spaced evenly, so 4 blades stand at 0, 90, 180 and 270 degrees. With none the
    // loop does not run and the division by the count is never reached.
    for (int i = 0; i < blades; ++i) {
        batch.push();
        batch.rotate(360.0f * static_cast<float>(i) / static_cast<float>(blades), 0, 0, 1);
        // Coning and then pitch are applied inside the blade's own turned frame. Moved ahead of
        // the spacing rotation, they would tilt the whole disc rather than one blade.
        batch.rotate(deg_of(f.POINT_cone_rad[part]), 0, 1, 0);
        // The blade is stored at 90 degrees of pitch, so that setting turns it by nothing; a pitch
        // of 20 turns it by -70, with the sign flipped for a disc of the opposite direction.
        batch.rotate(a.prop_dir[part] * (l.s.POINT_pitch_deg[part] - 90.0f), 1, 0, 0);
        section_strips(a, part, S, WING_POINTS);
        // Guards the index S - 1. The fan closes the last section, leaving out points 5 and 8 just
        // as the undeflected wing contour does.
        if (S > 0) {
            batch.begin(GL_TRIANGLE_FAN);
            for (int k = 0; k <= 12; ++k)
                if (k != 5 && k != 8) batch.vertex(a.a_xyz[part][S - 1][k]);
            batch.end();
        }
        batch.pop();
    }
}

// A tyre (or an editor marker): two side discs and three tread bands about the x axis.
void draw_disc(float x, float y, float z, float half_width, float shoulder, float side_radius, float tread_radius,
               float angle1, float angle2)
{
    // The texture coordinate zigzags: 0 at multiples of 60 degrees and a small step at the 30s
    // between, so one narrow slice of the paint repeats around the tyre with no seam at 360.
    auto s_at = [](int deg) { return deg % 60 == 0 ? 0.0f : 0.012903226f; };
    // The tables are indexed by whole degrees up to and including 360, the repeated point that
    // closes each ring.
    auto rim = [](int deg, float xx, float r) { batch.vertex(xx, r * lookup_cos[deg], -r * lookup_sin[deg]); };
    batch.push();
    batch.translate(x, y, z);
    // The first angle turns the disc about the vertical, the second rolls it about its own axle.
    // In this order the axle keeps its heading while the wheel spins.
    batch.rotate(angle1, 0, -1, 0);
    batch.rotate(angle2, -1, 0, 0);

    // The side at negative x runs from 360 down to 0 and the opposite side from 0 up to 360, so
    // that both discs are wound to face outward.
    batch.begin(GL_TRIANGLE_FAN);
    batch.normal(-1, 0, 0);
    batch.st(0, 0);
    batch.vertex(-half_width, 0, 0);
    for (int deg = 360; deg >= 0; deg -= 30) {
        batch.st(s_at(deg), 0.029296875f);
        rim(deg, -half_width, side_radius);
    }
    batch.end();

    batch.begin(GL_TRIANGLE_FAN);
    batch.normal(1, 0, 0);
    batch.st(0, 0.126953125f);
    batch.vertex(half_width, 0, 0);
    for (int deg = 0; deg <= 360; deg += 30) {
        batch.st(s_at(deg), 0.09765625f);
        rim(deg, half_width, side_radius);
    }
    batch.end();

    // Each band joins two rings, each with its x, radius and texture row. One normal serves both
    // rings, split into a part along the axle and a radial part that is turned with the angle.
    struct band {
        float x1, r1, t1, x2, r2, t2, nx, nr;
    };
    const band bands[3] = {
        {-half_width, side_radius, 0.029296875f, -shoulder, tread_radius, 0.048828125f, -0.85f, 0.5f},
        {-shoulder, tread_radius, 0.048828125f, shoulder, tread_radius, 0.078125f, 0.0f, 1.0f},
        {shoulder, tread_radius, 0.078125f, half_width, side_radius, 0.09765625f, 0.85f, 0.5f},
    };
    // The three bands run from the negative side to the positive, each starting on the ring where
    // the previous one ended, so the tread closes without gaps.
    for (const band &bd : bands) {
        batch.begin(GL_QUAD_STRIP);
        for (int deg = 360; deg >= 0; deg -= 30) {
            batch.normal(bd.nx, bd.nr * lookup_cos[deg], -bd.nr * lookup_sin[deg]);
            batch.st(s_at(deg), bd.t1);
            rim(deg, bd.x1, bd.r1);
            batch.st(s_at(deg), bd.t2);
            rim(deg, bd.x2, bd.r2);
        }
        batch.end();
    }
    batch.pop();
}

void cap_normal(float g, float sd, float cd, float sign) { batch.normal(sign * g * sd, cd, 0.0f); }

// Moves the frame for sweep and dihedral, then draws each element as a main surface, a control
// surface turned on its hinge, hinged plates and end caps. Deflections come from the look's shape,
// while brake, slat and yaw plate amounts come from its flight record, so both must agree for a
// picture to be consistent.
void draw_wing(const look &l, int part)
{
    const pln_struct &a = l.a;
    const flt_struct &f = l.f;
    const acf_shape &sh = l.s;
    const int p = l.p;
    const int els = acf_elements(a, part);
    // The sine and cosine of the dihedral build the axes used below: (cd, g * sd) runs along the
    // span and (g * sd, cd) stands across it.
    const float d = rad(a.dihed1[part]), g = a.lat_sign[part], sd = std::sin(d), cd = std::cos(d);
    // Wing vertices are stored in aircraft coordinates, not relative to the arm, so every turn
    // about the arm needs the shift there and the shift back.
    batch.translate(a.Xarm[part], a.Yarm[part], a.Zarm[part]);
    // The values are changes from the built geometry, in degrees; anything up to 0.01 is skipped.
    // The factor g mirrors the turn for the part on the other side.
    if (fastfabs(sh.foil_swe_inc[part]) > 0.01f) batch.rotate(-sh.foil_swe_inc[part] * g, g * sd, cd, 0);
    if (fastfabs(sh.foil_dih_inc[part]) > 0.01f) batch.rotate(sh.foil_dih_inc[part] * g, 0, 0, 1);
    batch.translate(-a.Xarm[part], -a.Yarm[part], -a.Zarm[part]);
    for (int e = 0; e < els; ++e) {
        // Each element owns two sections, 2e and 2e + 1, so element 3 uses sections 6 and 7.
        // Neighbours share none, which lets each turn separately.
        const int i = 2 * e;
        batch.push();
        // Turns this element alone about the span line through the arm; the push above keeps it
        // from carrying over to the next element.
        if (fastfabs(sh.elem_inc_inc[part][e]) > 0.01f) {
            batch.translate(a.Xarm[part], a.Yarm[part], a.Zarm[part]);
            batch.rotate(sh.elem_inc_inc[part][e], cd, g * sd, 0);
            batch.translate(-a.Xarm[part], -a.Yarm[part], -a.Zarm[part]);
        }
        float A = 0.0f;
        // The tests run in rising priority: a later one overwrites an earlier one, so an element
        // marked both ail1 and flap moves as a flap. The flap's sign is reversed against the
        // others.
        if (a.ail1[part][e]) A = sh.ail1_def[part];
        if (a.ail2[part][e]) A = sh.ail2_def[part];
        if (a.elev[part][e]) A = sh.elev_def[part];
        if (a.rudd[part][e]) A = sh.rudd_def[part];
        if (a.flap[part][e]) A = -sh.flap_def[part];
        // Tested exactly against zero because it selects a different set of contour points, not
        // just an angle: the smallest deflection already splits the element into two pieces.
        const bool deflected = A != 0.0f;

        // The main surface, closed at the hinge line when the control surface is turned.
        batch.begin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < WING_POINTS; ++k) {
            // Turned, the contour skips 6 and 7 and runs straight from 5 to 8, leaving the rear to
            // surface_strip. Unturned, it skips 5 and 8 and goes round through 6 and 7 in one
            // piece.
            if (deflected ? (k == 6 || k == 7) : (k == 5 || k == 8)) continue;
            vtx(a, part, i + 1, k, i);
            vtx(a, part, i, k, i);
        }
        batch.end();

        auto surface_strip = [&] {
            batch.begin(GL_TRIANGLE_STRIP);
            // Repeating point 5 closes the loop, so the surface also has a front wall between 8
            // and 5 that becomes visible once it turns.
            for (int k : {5, 6, 7, 8, 5}) {
                vtx(a, part, i + 1, k, i);
                vtx(a, part, i, k, i);
            }
            batch.end();
        };
        if (deflected) {
            batch.push();
            // The hinge passes through this stored point of the element's first section, along the
            // stored axis. The angle is negated and mirrored by g so both sides of the aircraft
            // use the same deflection sign.
            const float *co = a.co_xyz[part][i];
            batch.translate(co[0], co[1], co[2]);
            rotate_about(-A * g, a.ca_xyz[part][i]);
            batch.translate(-co[0], -co[1], -co[2]);
            surface_strip();
            // Only the outer ends of the whole part are capped, here and at the last element. They
            // are drawn inside the hinge frame so that they turn with the surface.
            if (e == 0) {
                batch.begin(GL_TRIANGLES);
                cap_normal(g, sd, cd, -1.0f);
                for (int k : {8, 7, 5}) {
                    batch.st(a.st[part][i][k]);
                    batch.vertex(a.a_xyz[part][i][k]);
                }
                batch.end();
            }
            if (e == els - 1) {
                batch.begin(GL_TRIANGLES);
                cap_normal(g, sd, cd, 1.0f);
                for (int k : {5, 7, 8}) {
                    batch.st(a.st[part][i + 1][k]);
                    batch.vertex(a.a_xyz[part][i + 1][k]);
                }
                batch.end();
            }
            batch.pop();
            // A slotted flap also shows where it is stowed.
            if (a.flap[part][e] && a.flap_type == 5) surface_strip();
        }

        // Hinged plates.
        const bool tail = part == PART_VSTAB0 || part == PART_VSTAB0 + 1;
        // On the fin the brake splits open: one plate runs on from point 5 and one back from point
        // 8, with opposite angles. With sbrk_rat 0.5 and sbrk_up 60 they stand at -30 and +30
        // degrees.
        if (a.sbrk[part][e] && tail && f.sbrk_rat > 0.01f) {
            gather_sbrk(p, part, i, 5.0f, 1, -f.sbrk_rat * a.sbrk_up);
            gather_sbrk(p, part, i, 8.0f, -1, f.sbrk_rat * a.sbrk_up);
        }
        if (a.yawb[part][e] && f.FC_hdng > 0.01f) {
            gather_sbrk(p, part, i, 5.0f, 1, -f.FC_hdng * a.yawb_ud);
            gather_sbrk(p, part, i, 8.0f, -1, f.FC_hdng * a.yawb_ud);
        }
        // The hinge lies between contour points 4 and 5. A control_crat of 0.15 gives 5 - 0.5 =
        // 4.5, and 0.3 or more gives 4.01. The limits 0.01 and 0.99 keep the whole part at 4;
        // reaching 5 would move the plate to the next stretch of contour.
        if (a.sbrk[part][e] && !tail && f.sbrk_rat > 0.01f)
            gather_sbrk(p, part, i, 5.0f - fltlim(control_crat(p, part, static_cast<float>(e), CRAT_SBRK) / 0.3f, 0.01f, 0.99f),
                      1, -f.sbrk_rat * a.sbrk_up);
        // Point 11 is the code gather_sbrk treats as a leading edge hinge; full extension swings
        // the plate by 120 degrees.
        if (a.slat[part][e] && f.slat_rat > 0.01f) gather_sbrk(p, part, i, 11.0f, 1, 120.0f * f.slat_rat);
        // Unlike the brakes and slats, the spoiler plate has no threshold and is drawn even at
        // zero deflection, lying on the surface.
        if (a.splr[part][e])
            gather_sbrk(p, part, i, 5.0f - fltlim(control_crat(p, part, static_cast<float>(e), CRAT_SPLR) / 0.3f, 0.01f, 0.99f),
                      1, -sh.splr_def[part]);

        // Root and tip caps.
        if (e == 0) {
            // The root fan counts down and the tip fan counts up, so the two ends face opposite
            // ways.
            batch.begin(GL_TRIANGLE_FAN);
            cap_normal(g, sd, cd, -1.0f);
            for (int k = 12; k >= 0; --k) {
                // Points 6 and 7 have moved away with the turned surface, which carries its own
                // triangular cap.
                if (deflected && (k == 6 || k == 7)) continue;
                batch.st(a.st[part][0][k]);
                batch.vertex(a.a_xyz[part][0][k]);
            }
            batch.end();
        }
        if (e == els - 1) {
            batch.begin(GL_TRIANGLE_FAN);
            cap_normal(g, sd, cd, 1.0f);
            for (int k = 0; k <= 12; ++k) {
                if (deflected && (k == 6 || k == 7)) continue;
                batch.st(a.st[part][i + 1][k]);
                batch.vertex(a.a_xyz[part][i + 1][k]);
            }
            batch.end();
        }
        batch.pop();
    }
}

// Draws wing-type parts that have no moving surfaces and no frame of their own: the vertices are
// used where they are stored.
void draw_other_wing(const pln_struct &a, int part)
{
    const int els = acf_elements(a, part), S = 2 * els;
    for (int e = 0; e < els; ++e) {
        batch.begin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < WING_POINTS; ++k) {
            // The normal comes from the element's first section at both ends, as on the main
            // wings.
            vtx(a, part, 2 * e + 1, k, 2 * e);
            vtx(a, part, 2 * e, k, 2 * e);
        }
        batch.end();
    }
    // Without elements there is no last section, and S - 1 below would index before the array.
    if (S == 0) return;
    batch.begin(GL_TRIANGLE_FAN);
    for (int k = 12; k >= 0; --k)
        if (k != 5 && k != 8) {
            batch.st(a.st[part][0][k]);
            batch.vertex(a.a_xyz[part][0][k]);
        }
    batch.end();
    batch.begin(GL_TRIANGLE_FAN);
    for (int k = 0; k <= 12; ++k)
        if (k != 5 && k != 8) {
            batch.st(a.st[part][S - 1][k]);
            batch.vertex(a.a_xyz[part][S - 1][k]);
        }
    batch.end();
}

// Body vertices, unlike those of the wings, are relative to the part's arm, so the frame is moved
// there and not back.
void draw_body(const look &l, int part)
{
    const pln_struct &a = l.a;
    batch.translate(a.Xarm[part], a.Yarm[part], a.Zarm[part]);
    // From PART_ENGINE_BODY0 up, body n belongs to engine n and tilts with it: the third such part
    // follows engine 2.
    if (part >= PART_ENGINE_BODY0) {
        const int k = part - PART_ENGINE_BODY0;
        batch.rotate(-l.s.vertcant_now[k], -1, 0, 0);
        batch.rotate(-a.sidecant[k], 0, 1, 0);
    }
    section_strips(a, part, sections(l.p, part), f_body_r_DIM(part, 0));
}

// Places the frame at the wheel node, draws the strut up to the attachment, then orients the frame
// for the carried body and the tyres. All three share the node as origin, so the order of the
// turns matters.
void draw_gear(const look &l, int part)
{
    const pln_struct &a = l.a;
    const flt_struct &f = l.f;
    const acf_shape &s = l.s;
    // The wheel node with the strut's compression added to its height; gear_def of 0 is the strut
    // at rest.
    const float N[3] = {s.gear_xnodef[part], s.gear_ynodef[part] + s.gear_def[part], s.gear_znodef[part]};
    const float D[3] = {N[0] - a.Xarm[part], N[1] - a.Yarm[part], N[2] - a.Zarm[part]};
    batch.translate(N[0], N[1], N[2]);

    // The strut, from the wheel node up to the attachment.
    const float a1 = deg_of(std::atan2(-D[0], -D[2])), a2 = deg_of(std::atan2(-D[1], pythag(D[0], D[2])));
    const float L = pythag(D[0], D[1], D[2]);
    const float r = a.gear_type[part] == 1 ? a.gear_radius[part] : 0.25f * a.gear_radius[part];
    // These two turns point local z from the node to the attachment. For a leg hanging straight
    // down by 2, a2 is atan2(2, 0) = 90 degrees, z points up, and the tube runs from 0 to L = 2.
    batch.rotate(a1, 0, 1, 0);
    batch.rotate(a2, -1, 0, 0);
    batch.begin(GL_QUAD_STRIP);
    // Eight sides; the step at 360 repeats the first edge to close the tube.
    for (int ang = 0; ang <= 360; ang += 45) {
        const float c = lookup_cos[ang], s = lookup_sin[ang];
        const float tex_s = static_cast<float>(ang) / 360.0f * 16.0f / 1024.0f;
        batch.normal(-c, s, 0);
        batch.st(tex_s, 0.1279296875f);
        batch.vertex(-r * c, r * s, L);
        batch.st(tex_s, 0.2529296875f);
        batch.vertex(-r * c, r * s, 0);
    }
    batch.end();
    // Undoes the strut's turns in reverse order, leaving the frame at the node and level for what
    // follows.
    batch.rotate(-a2, -1, 0, 0);
    batch.rotate(-a1, 0, 1, 0);

    // Skids pitch along the line from their front to their rear leg.
    if (a.is_skid_gear && (part == 67 || part == 68)) {
        // Leg 67 is paired with 69, and 68 with 70. The height difference includes both struts'
        // compression, so the skid follows its legs: 1 up over 4 along is 14 degrees. Legs with no
        // fore-and-aft distance give 0 through over().
        const int rear = part + 2;
        const float dy = s.gear_ynodef[part] + s.gear_def[part] - s.gear_ynodef[rear] - s.gear_def[rear];
        const float dz = s.gear_znodef[rear] - s.gear_znodef[part];
        batch.rotate(-deg_of(std::atan(over(dy, dz))), -1, 0, 0);
    }
    // Longitudinal and lateral angles are taken as differences between the gear's E and N values,
    // so where the two agree the wheels stay upright; the axial turn and the steering come after.
    batch.rotate(a.gear_lonE[part] - s.gear_lonN[part], -1, 0, 0);
    batch.rotate(s.gear_latN[part] - a.gear_latE[part], 0, 0, 1);
    batch.rotate(s.gear_axiN[part], 0, 1, 0);
    if (a.gear_steers[part]) batch.rotate(f.nw_steer, 0, -1, 0);

    // The body the leg carries (a wheel pant, a float, a skid).
    const int carried = part - 6;
    // The body has the leg's number less 6. It is drawn here, in the leg's frame, because
    // gather_part draws nothing for the small bodies and plot_look passes over them.
    if (l.has(carried, 6)) section_strips(a, carried, sections(l.p, carried), f_body_r_DIM(carried, 0));

    // Tyre offsets are multiples of these: sideways in half widths w, fore and aft in side radii
    // rr. For type 5 with w 0.2 and radius 0.5, rr is 0.4 and the four tyres sit at x of 0.3 and z
    // of 0.6, either side of the node.
    const float w = a.gear_swidth[part], rr = 0.8f * a.gear_radius[part];
    static const float tyres[9][6][2] = {
        {}, {}, {{0, 0}},
        {{-1.5f, 0}, {1.5f, 0}},
        {{0, -1.5f}, {0, 1.5f}},
        {{-1.5f, -1.5f}, {1.5f, -1.5f}, {-1.5f, 1.5f}, {1.5f, 1.5f}},
        {{-1.5f, -2.5f}, {1.5f, -2.5f}, {-1.5f, 0}, {1.5f, 0}, {-1.5f, 2.5f}, {1.5f, 2.5f}},
        {{-1.5f, 0}, {1.5f, 0}, {-4.5f, 0}, {4.5f, 0}},
        {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}, {-4.5f, 2}, {4.5f, 2}},
    };
    // Must match the filled entries of the table above, type by type. Types 0 and 1 have no tyres,
    // so such a leg shows only its strut and any carried body.
    static const int tyre_count[9] = {0, 0, 1, 2, 2, 4, 6, 4, 6};
    const int type = a.gear_type[part];
    // The type indexes both tables, so a value beyond them ends the drawing here, after the strut
    // and body are already gathered.
    if (type < 0 || type > 8) return;
    for (int t = 0; t < tyre_count[type]; ++t)
        draw_disc(tyres[type][t][0] * w, 0, tyres[type][t][1] * rr, w, 0.7f * w, rr, a.gear_radius[part], 0,
                  f.tire_prop_rot[part]);
}

// The lit paint is added on a second texture unit when the driver can add textures.
bool lit_on_second_unit(bool lit) { return lit && add_env_avail && ren.num_tex_units >= 2; }

// A paint's lit version sits in the slot right after it, which is why one slot number serves both
// units.
void bind_paint(int slot, bool two_units)
{
    OGL_bind(slot, 0);
    if (two_units) OGL_bind(slot + 1, 1);
}

void point_lite(const float xyz[3], float r, float g, float b, float alpha, float size, int kind)
{
    util_point_lite_draw(xyz[0], xyz[1], xyz[2], r, g, b, alpha, size, 0, 0, kind);
}

// A point along a wing-type part at the look's sweep and dihedral.
float along(const look &l, int part, float x, char axis) { return el_base_loc_at(l.a, l.s, part, x, axis); }

void tip_of(const look &l, int part, float xyz[3])
{
    // One per cent beyond the last element, so the light stands clear of the tip cap instead of
    // inside it: 10 elements give 10.1.
    const float x = static_cast<float>(l.a.els[part]) * 1.01f;
    xyz[0] = along(l, part, x, 'X');
    xyz[1] = along(l, part, x, 'Y');
    xyz[2] = along(l, part, x, 'Z');
}

// All points are sent between the init and close calls. The reference pose comes from the look's
// flight record, so a picture's lights follow the picture and not the slot's aircraft.
void draw_lights(const look &l)
{
    const pln_struct &a = l.a;
    const flt_struct &f = l.f;
    const int p = l.p;
    util_point_lite_init(1);
    util_point_lite_setref(f.x, f.y, f.z, f.the, f.psi, f.phi);
    auto at = [](float x, float y, float z, float out[3]) { out[0] = x, out[1] = y, out[2] = z; };
    float xyz[3];
    if (a.has_lanlite1) at(a.lanlite1X, a.lanlite1Y, a.lanlite1Z, xyz), point_lite(xyz, 1, 1, 1, 1, 4, 'k');
    if (a.has_lanlite2) at(a.lanlite2X, a.lanlite2Y, a.lanlite2Z, xyz), point_lite(xyz, 1, 1, 1, 1, 4, 'k');
    if (a.has_taxilite) at(a.lanlite3X, a.lanlite3Y, a.lanlite3Z, xyz), point_lite(xyz, 1, 1, 1, 1, 4, 'k');
    // The phase is shifted by 1.5 for each slot, so several aircraft do not share one beacon
    // phase.
    const float beacon = pulse(static_cast<float>(p) * 1.5f);
    if (a.has_fuserb1) at(a.fuserb1X, a.fuserb1Y, a.fuserb1Z, xyz), point_lite(xyz, 1, 0, 0, beacon, 2, 'j');
    if (a.has_fuserb2) at(a.fuserb2X, a.fuserb2Y, a.fuserb2Z, xyz), point_lite(xyz, 1, 0, 0, beacon, 2, 'j');
    if (a.has_taillite) at(a.tailliteX, a.tailliteY, a.tailliteZ, xyz), point_lite(xyz, 1, 1, 1, 1, 1.5f, 'j');
    if (a.has_navlites) {
        // The outermost wing tip carries the navigation lights.
        int tip = 9;
        // Candidates are 11, 13 and 15, each considered only if the odd part before it also
        // exists. The greatest tip X wins; the partner on the other side is always tip - 1.
        for (int part = 11; part <= 15; part += 2)
            if (l.has(part, 6) && l.has(part - 2, 6) &&
                along(l, part, static_cast<float>(a.els[part]), 'X') >
                    along(l, tip, static_cast<float>(a.els[tip]), 'X'))
                tip = part;
        // While the strobe flashes it replaces the coloured light on both tips. Otherwise the odd
        // part's tip is green and its partner's red.
        const bool strobe = f.str_inflash != 0;
        if (l.has(tip, 6)) {
            tip_of(l, tip, xyz);
            if (strobe) point_lite(xyz, 1, 1, 1, 1, 4, 'k');
            else point_lite(xyz, 0, 1, 0, 1, 1.5f, 'j');
        }
        if (l.has(tip - 1, 6)) {
            tip_of(l, tip - 1, xyz);
            if (strobe) point_lite(xyz, 1, 1, 1, 1, 4, 'k');
            else point_lite(xyz, 1, 0, 0, 1, 1.5f, 'j');
        }
        // The beacon on top of the fin, or of both fins when they are equally tall.
        const bool h18 = l.has(18, 6), h19 = l.has(19, 6);
        bool on18 = h18, on19 = false;
        if (h18 && h19) {
            const float y18 = along(l, 18, static_cast<float>(a.els[18]), 'Y');
            const float y19 = along(l, 19, static_cast<float>(a.els[19]), 'Y');
            // Tips within 0.01 of each other count as equal and both get the beacon; otherwise
            // only the taller one does.
            if (fastfabs(y18 - y19) < 0.01f) on19 = true;
            else if (y19 > y18) on18 = false, on19 = true;
        }
        for (int part : {18, 19})
            if (part == 18 ? on18 : on19) {
                tip_of(l, part, xyz);
                point_lite(xyz, 1, 0, 0, f.bea_alpha, 2.5f, 'j');
            }
    }
    util_point_lite_close();
}

void draw_markers(const look &l)
{
    const pln_struct &a = l.a;
    const flt_struct &f = l.f;
    OGL_setstate(FOG_OFF, 0, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
    // Markers keep their size on the screen.
    const float m = 0.005f * pythag(ren.view_xyz[0] - f.x, ren.view_xyz[1] - f.y, ren.view_xyz[2] - f.z);
    // The size factor grows with the distance to the viewer: 200 away gives a disc of radius 1,
    // and 400 away gives 2, which looks the same.
    auto marker = [m](float x, float y, float z) { draw_disc(x, y, z, m, 0.38f * m, 0.38f * m, m, 0, 0); };
    for (int i = 0; i < ACF_WEAPON_SLOTS; ++i)
        if (a.wpn_name[i][0]) marker(a.Xwpn_att[i], a.Ywpn_att[i], a.Zwpn_att[i]);
    marker(a.peX, a.peY, a.peZ);
    marker(0, a.cgY, a.cgZ);
    for (int k = 0; k < acf_engines(a); ++k) marker(a.Xarm[k], a.Yarm[k], a.Zarm[k]);
    if (a.has_refuel) marker(a.refuel_X, a.refuel_Y, a.refuel_Z);
    if (a.jett_is_slung || a.jett_is_acf) marker(a.jett_X, a.jett_Y, a.jett_Z);
    // The count comes from the design and is limited to the size of the tank arrays before it is
    // used as a bound.
    for (int t = 0; t < intlim(a.num_tanks, 0, ACF_TANKS); ++t) marker(a.tank_X[t], a.tank_Y[t], a.tank_Z[t]);
    marker(0, a.tow_hook_Y, a.tow_hook_Z);
    marker(0, a.win_hook_Y, a.win_hook_Z);
    // The markers go out at once, under the state set at the top of this function.
    draw_gathered();
}

// One face of a gear door, its normal from its first three corners.
void door_face(const float *p1, const float *p2, const float *p3, const float *p4)
{
    // Two edges that meet at p2. Giving a flat door's corners in reverse order flips one edge and
    // with it the normal, which is how plot_look gets the second face.
    float u[3] = {p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]}, v[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}, n[3];
    find_normal_vects(u, v, n);
    batch.normal(n);
    const float s1 = 0.0f, t1 = 0.3828125f, s2 = 0.015625f, t2 = 0.5078125f;
    batch.st(s1, t1), batch.vertex(p1);
    batch.st(s1, t2), batch.vertex(p2);
    batch.st(s2, t2), batch.vertex(p3);
    batch.st(s2, t1), batch.vertex(p4);
}

// One face of a fin, wound so that it faces the side its normal points to.
void fin_face(const float c[4][3], const float st[4][2], float ny)
{
    const float u[3] = {c[1][0] - c[0][0], c[1][1] - c[0][1], c[1][2] - c[0][2]};
    const float v[3] = {c[2][0] - c[0][0], c[2][1] - c[0][1], c[2][2] - c[0][2]};
    // The height component of the face's cross product tells how the corners wind. For corners
    // (0,0,0), (0,0,1), (1,0,1) it is +1, so the face pointing up is reversed to come out
    // clockwise and the one pointing down is kept. The mirrored half gives -1 and the opposite
    // choice.
    const float cross_y = u[2] * v[0] - u[0] * v[2];
    const bool reverse = cross_y * ny > 0.0f;
    batch.normal(0, ny, 0);
    for (int i = 0; i < 4; ++i) {
        // One index serves both texture position and corner, so the paint stays attached when the
        // order is reversed.
        const int j = reverse ? 3 - i : i;
        batch.st(st[j]);
        batch.vertex(c[j]);
    }
}

// One part gathered into the batch in the batch's current frame.
void gather_part(const look &l, int part)
{
    // The winding is saved and put back around each part, since engines and mirrored wings change
    // it. Parts start from clockwise fronts.
    const bool faces = batch.front_is_ccw();
    batch.front_ccw(false);
    batch.push();
    // The tests rely on the part numbers rising from range to range, so their order matters.
    // Numbers from PART_SMALL_BODY0 up to PART_GEAR0 match none and draw nothing; their legs draw
    // them.
    if (part < PART_WING0) {
        draw_engine(l, part);
    } else if (part < PART_XARM_WING0) {
        front_faces_for(l.a.lat_sign[part]);
        draw_wing(l, part);
    } else if (part < ACF_FOIL_PARTS) {
        front_faces_for(l.a.lat_sign[part]);
        draw_other_wing(l.a, part);
    } else if (part < PART_SMALL_BODY0) {
        draw_body(l, part);
    } else if (part >= PART_GEAR0) {
        draw_gear(l, part);
    }
    batch.pop();
    batch.front_ccw(faces);
}

// The shape slot p's owner left it in, for a drawing of the slot as it stands.
const acf_shape &slot_shape(int p)
{
    // One shared object: the returned reference is overwritten by the next call, so two shapes
    // from here cannot be held at the same time.
    static acf_shape shape;  // 10 kB: kept off the stack
    acf_shape_of(p, &shape);
    return shape;
}

}  // namespace

// Gathers and draws a single part in the slot's present state. It binds no paint and sets no
// drawing state, so the caller has to do both first.
void plot_plane_part(int p, int part)
{
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_PARTS) return;
    batch.clear();
    gather_part(look{p, pln[p], flt[p], slot_shape(p)}, part);
    draw_gathered();
}

// The arguments are checked inside gather_sbrk; if they are out of range the batch simply stays
// empty.
void draw_sbrk(int p, int part, int s, float c, int side, float angle)
{
    batch.clear();
    gather_sbrk(p, part, s, c, side, angle);
    draw_gathered();
}

namespace {

void gather_sbrk(int p, int part, int s, float c, int side, float angle)
{
    // The plate spans sections s and s + 1, so both must exist.
    if (p < 0 || p >= PLANE_SLOTS || part < 0 || part >= ACF_FOIL_PARTS || s < 0 || s + 1 >= MAX_SECTIONS) return;
    const pln_struct &a = pln[p];
    // A c of 4.5 gives point 4 and fraction 0.5, a hinge halfway between points 4 and 5.
    int k = static_cast<int>(c);
    const float f = c - static_cast<float>(k);
    // The hinge point and the plate's first point may differ: for 11 the plate starts at point 11
    // but turns about point 0, and for 0 it starts at 11 while the hinge stays at 0.
    const int kh = k == 11 ? 0 : k;  // slats hinge on the leading edge
    const int kp = k == 0 ? 11 : k;
    // The last normal is read two points along from kp in the direction of side, so that index has
    // to be inside the contour as well as the hinge's neighbour.
    if (kh < 0 || kh + 1 >= WING_POINTS || kp + 2 * side < 0 || kp + 2 * side >= WING_POINTS) return;
    float h0[3], h1[3], axis[3];
    for (int ax = 0; ax < 3; ++ax) {
        // The hinge line joins the interpolated points on the two sections. It interpolates toward
        // kh + 1 whatever the side; the calls above with side -1 pass a whole c, where the
        // fraction is 0 and the side makes no difference.
        h0[ax] = (1.0f - f) * a.a_xyz[part][s][kh][ax] + f * a.a_xyz[part][s][kh + 1][ax];
        h1[ax] = (1.0f - f) * a.a_xyz[part][s + 1][kh][ax] + f * a.a_xyz[part][s + 1][kh + 1][ax];
        axis[ax] = h1[ax] - h0[ax];  // the rotation takes the axis at any length
    }
    batch.push();
    batch.translate(h0[0], h0[1], h0[2]);
    // Mirrored by the part's side, so callers pass the same angle for left and right.
    rotate_about(angle * a.lat_sign[part], axis);
    batch.translate(-h0[0], -h0[1], -h0[2]);
    batch.begin(GL_TRIANGLE_STRIP);
    // The strip makes a plate with two faces: from the edge at c to point k1, then back to kp, the
    // second stretch taking its normal from the far side at kp + 2 * side.
    const int k1 = kp + side;
    for (int sec : {s + 1, s}) {
        float pt[3], st[2];
        for (int ax = 0; ax < 3; ++ax) pt[ax] = (1.0f - f) * a.a_xyz[part][sec][kp][ax] + f * a.a_xyz[part][sec][k1][ax];
        for (int ax = 0; ax < 2; ++ax) st[ax] = (1.0f - f) * a.st[part][sec][kp][ax] + f * a.st[part][sec][k1][ax];
        batch.normal(a.n_xyz[part][s][kp]);
        batch.st(st);
        batch.vertex(pt);
    }
    for (int sec : {s + 1, s}) vtx(a, part, sec, k1, s);
    batch.normal(a.n_xyz[part][s][kp + 2 * side]);
    for (int sec : {s + 1, s}) {
        batch.st(a.st[part][sec][kp]);
        batch.vertex(a.a_xyz[part][sec][kp]);
    }
    batch.end();
    batch.pop();
}

}  // namespace

// Draws one weapon with its own texture, clearing the batch and drawing it straight away. In
// flight the pose comes from flt[p], not from a picture's flight record.
void plot_weapon(int p, int slot, int in_world)
{
    if (p < 0 || p >= PLANE_SLOTS || slot < 0 || slot >= ACF_WEAPON_SLOTS) return;
    const pln_struct &a = pln[p];
    const wpn_struct &w = a.wpn[slot];
    draw_gathered();  // what is pending has its own paint
    batch.clear();
    if (num_texes > 0) OGL_bind(weapon_slot_tex(p, slot), 0);
    batch.push();
    if (in_world && app_id == APP_VANTREL) {
        // The simulator draws only weapons in flight this way: back out of the aircraft's frame
        // into the world, then into the weapon's own.
        const flt_struct &f = flt[p];
        // These turns are the inverse of the aircraft's own placement, in reverse order: roll,
        // pitch, heading, then position. After them the frame is the world's, and the weapon's
        // position and attitude follow in the normal order.
        batch.rotate(f.phi, 0, 0, 1);
        batch.rotate(f.the, -1, 0, 0);
        batch.rotate(f.psi, 0, 1, 0);
        batch.translate(-f.x, -f.y, -f.z);
        batch.translate(w.x, w.y, w.z);
        batch.rotate(-w.psi, 0, 1, 0);
        batch.rotate(-w.the, -1, 0, 0);
        batch.rotate(-w.phi, 0, 0, 1);
    } else {
        // Brings the weapon's own attachment point onto the aircraft's. A station at x 3 and a
        // weapon hung at its own x 0.5 give a shift of 2.5. Programs other than the simulator come
        // here whatever in_world says.
        batch.translate(a.Xwpn_att[slot] - w.Xwpn_att, a.Ywpn_att[slot] - w.Ywpn_att, a.Zwpn_att[slot] - w.Zwpn_att);
    }
    for (int i = 0; i + 1 < WPN_SECTIONS; ++i) {
        batch.begin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < WPN_POINTS; ++k)
            for (int sec : {i + 1, i}) {
                batch.normal(a.wpn_n_xyz[slot][sec][k]);
                batch.st(a.wpn_st[slot][sec][k]);
                batch.vertex(a.body_X[slot][sec][k], a.body_Y[slot][sec][k], a.body_Z[slot][sec][k]);
            }
        batch.end();
    }
    for (int i = 0; i < 4; ++i) {
        const float L = w.mis_fin_semilen[i], cr = w.mis_fin_cr[i], ct = w.mis_fin_ct[i];
        // Needs a length and at least one chord, so a pointed fin with a tip chord of 0 is still
        // drawn.
        if (L <= 0.01f || (cr <= 0.01f && ct <= 0.01f)) continue;
        const float z0 = w.mis_fin_z[i], S = rad(w.mis_fin_sweep[i]), s0 = 42.0f * static_cast<float>(i) / 512.0f;
        // The length is measured along the swept fin: length 1 at 30 degrees reaches 0.87 outward
        // and 0.5 aft.
        const float reach = L * std::cos(S), back = L * std::sin(S);
        for (int half = 0; half < 2; ++half) {
            const float tip_x = half == 0 ? -reach : reach;
            batch.push();
            // Each half has its own dihedral, and the sign is opposite so that positive values
            // turn both halves the same way relative to the body. The corners put a quarter of the
            // chord ahead of z0: with z0 1 and cr 2 the root runs from 0.5 to 2.5.
            batch.rotate(half == 0 ? -w.mis_fin_dihed[i][0] : w.mis_fin_dihed[i][1], 0, 0, 1);
            // Corners: root forward, root aft, tip aft, tip forward.
            const float c[4][3] = {{0, 0, z0 - 0.25f * cr},
                                   {0, 0, z0 + 0.75f * cr},
                                   {tip_x, 0, z0 + 0.75f * ct + back},
                                   {tip_x, 0, z0 - 0.25f * ct + back}};
            const float fwd = s0 + 0.5137f, aft = s0 + 0.5898f;
            const float up_tip = half == 0 ? 0.0f : 1.0f, dn_tip = half == 0 ? 1.0f : 0.0f;
            const float up_st[4][2] = {{fwd, 0.5f}, {aft, 0.5f}, {aft, up_tip}, {fwd, up_tip}};
            const float dn_st[4][2] = {{fwd, 0.5f}, {aft, 0.5f}, {aft, dn_tip}, {fwd, dn_tip}};
            batch.begin(GL_QUADS);
            // The same corners go in twice with opposite normals, so the thin fin shows from both
            // sides.
            fin_face(c, up_st, 1.0f);
            fin_face(c, dn_st, -1.0f);
            batch.end();
            batch.pop();
        }
    }
    batch.pop();
    draw_gathered();
}

namespace {

// Mode 1 draws the painted aircraft and its lights, mode 2 a wireframe without lights, and mode 0
// the lights alone. State changed on the way, such as the front face, polygon mode, gloss and
// second texture unit, is put back before the return.
void plot_look(const look &l, int mode)
{
    OGL_flush_2d();  // 2-D drawing gathered so far goes out before the matrices change
    const int p = l.p;
    const pln_struct &a = l.a;
    const int lite_tex = link_int(acf_draw_links.lite_tex);
    // The lit paint needs the program's switch, a texture for this design, and any mode but
    // wireframe.
    const bool lit = lite_tex && a.has_litemap_tex && mode != 2;
    const bool sim = app_id == APP_VANTREL;
    GLint faces;
    glGetIntegerv(GL_FRONT_FACE, &faces);
    batch.clear();

    if (mode == 1 || mode == 2) {
        if (a.is_glossy && mode == 1) OGL_setspec(lite_tex ? 0.4f : 1.0f);
        bool two_units = false;
        if (mode == 2) {
            OGL_setstate(FOG_ON, 0, LIGHTING_OFF, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            OGL_setcolorINDEX(48, 1.0f);
            glPolygonMode(GL_FRONT, GL_LINE);
        } else {
            two_units = lit_on_second_unit(lit);
            OGL_setstate(FOG_ON, two_units ? 2 : 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
            if (two_units) {
                // The lit paint adds to the paint.
                glActiveTexture(GL_TEXTURE1);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
                // Unit 0 is made active again so that the texture calls after this act on the main
                // paint.
                glActiveTexture(GL_TEXTURE0);
            }
        }
        // These parts use the other paint. They are gathered first, in a pass of their own, so
        // that the whole aircraft needs just one change of texture.
        auto second_paint = [](int part) { return (part >= 20 && part <= 27) || (part >= 47 && part <= 52); };
        if (mode != 2) bind_paint(paint2_slot(p), two_units);
        for (int part = 0; part < ACF_PARTS; ++part)
            if (second_paint(part) && l.has(part, 6)) gather_part(l, part);
        // The batch is drawn with whatever is bound at that moment, so it must go out before the
        // next paint is bound.
        draw_gathered();
        if (mode != 2) bind_paint(paint_slot(p), two_units);
        for (int part = ACF_PARTS - 1; part >= 0; --part) {
            // Skips what the first pass drew and the small bodies, which the gear legs draw in
            // their own frames.
            if (second_paint(part) || (part >= PART_SMALL_BODY0 && part < PART_GEAR0)) continue;
            if (l.has(part, 6)) {
                gather_part(l, part);
            } else if (sim && part < PART_WING0 && l.has(part, 0) && acf_draw_links.draw_spin_disc) {
                // An engine without a bladed disc (a jet or rocket) shows its flame.
                batch.push();
                engine_frame(l, part);
                in_batch_frame([p, part] { acf_draw_links.draw_spin_disc(p, part); });
                batch.pop();
            }
        }
        // Doors are gathered without gather_part, so the clockwise front is set for them here.
        batch.front_ccw(false);
        for (int d = 0; d < 10; ++d) {
            if (a.gear_door_typ[d] == 0) continue;
            batch.push();
            batch.translate(a.gear_door_loc[d][0], a.gear_door_loc[d][1], a.gear_door_loc[d][2]);
            batch.rotate(-a.gear_door_axi_rot[d], 0, 1, 0);
            // Within the door's frame, set by its location and axis heading, only this turn
            // changes as the door opens.
            batch.rotate(l.s.gear_door_ang_now[d], 0, 0, 1);
            const auto &c = a.gear_door_geo[d];
            batch.begin(GL_QUADS);
            door_face(c[0], c[1], c[2], c[3]);
            // The corners in reverse give the inner face, so a door is visible from both sides.
            door_face(c[3], c[2], c[1], c[0]);
            batch.end();
            batch.pop();
        }
        // Must go out before plot_weapon binds a weapon's texture.
        draw_gathered();
        // The simulator draws ordnance with the world.
        if (!sim)
            for (int slot = 0; slot < ACF_WEAPON_SLOTS; ++slot)
                if (have_this_wepn(p, slot)) plot_weapon(p, slot, 1);
        if (sim && acf_draw_links.draw_force_vectors) acf_draw_links.draw_force_vectors(p);

        if (two_units) {
            glActiveTexture(GL_TEXTURE1);
            // Unit 1 returns to the usual mode and the state to one unit; left on add, it would
            // brighten whatever is drawn next with two textures.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glActiveTexture(GL_TEXTURE0);
            OGL_setstate(FOG_ON, 1, LIGHTING_ON, BLEND_OFF, DEPTH_TEST_ON, DEPTH_WRITE_ON);
        }
        if (a.is_glossy && mode != 2) OGL_setspec(0.0f);
        if (mode == 2) glPolygonMode(GL_FRONT, GL_FILL);
    }
    if (mode == 0 || mode == 1) draw_lights(l);
    if (link_int(acf_draw_links.draw_wire)) draw_markers(l);
    glFrontFace(static_cast<GLenum>(faces));
}

}  // namespace

// Draws slot p as it stands. Even for a slot out of range, pending 2-D drawing is sent out, so
// callers can rely on that flush.
void plot_plane_3D(int p, int mode)
{
    if (p < 0 || p >= PLANE_SLOTS) {
        OGL_flush_2d();
        return;
    }
    plot_look(look{p, pln[p], flt[p], slot_shape(p)}, mode);
}

// Design and paint come from slot p, but pose and shape from the caller, and nothing is written
// back to the slot. The references need to live only for the length of the call.
void plot_plane_as(int p, int mode, const flt_struct &pose, const acf_shape &shape)
{
    if (p < 0 || p >= PLANE_SLOTS) {
        OGL_flush_2d();
        return;
    }
    plot_look(look{p, pln[p], pose, shape}, mode);
}

acf_2d_view plane_2D_view(const acf_2d_view &asked)
{
    const pln_struct &a = pln[0];
    const float h = pythag(a.size_x, a.size_z);
    const float zoom = ren.zoom_act > 0.0f ? ren.zoom_act : 1.0f;
    acf_2d_view v = asked;
    // The asked z is ignored: depth follows from size and zoom. With h 10 and zoom 1, z is -20 and
    // x and y are held within 30 either way; with zoom 2, z is -10 and the limit is 20.
    v.z = -2.0f * h / zoom;
    v.x = fltlim(asked.x, v.z - h, h - v.z);
    v.y = fltlim(asked.y, v.z - h, h - v.z);
    return v;
}

void plot_plane_2D(float x1, float y1, float x2, float y2)
{
    const flt_struct &f = flt[0];
    plot_plane_2D(x1, y1, x2, y2, acf_2d_view{f.x, f.y, f.z, f.the, f.psi, f.phi});
}

// Draws slot 0 into a window rectangle from private copies of its flight record and shape, so
// animation and view never touch the slot. The copies are static, so calls must not overlap.
void plot_plane_2D(float x1, float y1, float x2, float y2, const acf_2d_view &view)
{
    OGL_flush_2d();  // 2-D drawing gathered so far goes out before the matrices change
    const pln_struct &a = pln[0];
    const bool wire = link_int(acf_draw_links.draw_wire) != 0;
    const bool animate = link_int(acf_draw_links.move_cons) != 0;
    const int mode = wire ? 2 : 1;
    const float b = link_int(acf_draw_links.lite_tex) && !wire ? 0.4f : 1.0f;

    // The picture's own flight record and shape: the controls still, or swinging when the
    // editor animates them; every retractable leg down, or swinging; the struts at rest.
    static flt_struct pose;  // 64 kB: kept off the stack
    static acf_shape shape;
    pose = flt[0];
    acf_controls c = acf_controls_of(0);
    const float t = clk.elapsed_time;
    // Each control swings at its own rate: the sines give -1 to 1 for roll, heading and pitch, and
    // the 0.5 + 0.5 form gives 0 to 1 for the ratios.
    c.FC_roll = animate ? std::sin(1.2f * t) : 0.0f;
    c.FC_hdng = animate ? std::sin(t) : 0.0f;
    c.FC_ptch = animate ? std::sin(0.8f * t) : 0.0f;
    c.flap_rat = animate ? 0.5f + 0.5f * std::sin(0.6f * t) : 0.0f;
    c.swdi_rat = animate ? 0.5f + 0.5f * std::sin(0.3f * t) : 0.0f;
    // The same values go into the pose as well, because draw_wing takes the yaw plates, slats and
    // brakes from the flight record and not from the shape.
    pose.FC_roll = c.FC_roll, pose.FC_hdng = c.FC_hdng, pose.FC_ptch = c.FC_ptch;
    pose.flap_rat = pose.slat_rat = c.flap_rat;
    pose.swdi_rat = c.swdi_rat;
    pose.sbrk_rat = animate ? 0.5f + 0.5f * std::sin(0.4f * t) : 0.0f;
    acf_shape_of(0, &shape);
    for (int part = 0; part < ACF_PARTS; ++part) {
        if (!have_this_part(0, part, 5)) continue;
        // The blades turn at a quarter turn a second.
        if (part < PART_WING0 && animate) pose.tire_prop_rot[part] = fltwrap(-a.prop_dir[part] * 90.0f * t, 0, 360);
        if (part >= PART_GEAR0) {
            // Fixed gear keeps the deployment it already had; retractable legs are shown fully
            // down unless animated.
            if (a.gear_retract) c.gear_deploy[part] = animate ? 0.5f + 0.5f * std::sin(t) : 1.0f;
            shape.gear_def[part] = 0.0f;
        }
    }
    // Has to follow the loop, since it works the shape out from the controls and the gear
    // deployment set there.
    acf_shape_settled(0, c, &shape);

    // An orthographic view from ahead-on of the whole aircraft.
    const float h = pythag(a.size_x, a.size_z);
    // No aircraft to size the view by, or no room to show it in: a view of no extent is refused.
    if (!(h > 0.0f) || !(x2 > x1) || !(y2 > y1)) return;
    const acf_2d_view v = plane_2D_view(view);
    // D comes to h / zoom and is half the width of the view. With h 10 and zoom 2 the view is 10
    // units wide, and the rectangle's aspect sets its height.
    const float D = -0.5f * v.z, aspect = over(y2 - y1, x2 - x1);
    pose.x = v.x, pose.y = v.y, pose.z = v.z;
    pose.the = v.the, pose.psi = v.psi, pose.phi = v.phi;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aircraft stands 2D in front of the eye, so these planes leave 2D behind it and 6D on the
    // near side.
    glOrtho(-D, D, -D * aspect, D * aspect, -4.0f * D, 4.0f * D);
    // The viewport is the scissor box the preview is clipped to.
    const float left = layout_pixel_x(lookup_x(wnd.win_x + x1)), right = layout_pixel_x(lookup_x(wnd.win_x + x2));
    const float bottom = layout_pixel_y(lookup_y(wnd.win_y + y1)), top = layout_pixel_y(lookup_y(wnd.win_y + y2));
    glViewport(static_cast<GLint>(left), static_cast<GLint>(bottom), static_cast<GLsizei>(right - left),
               static_cast<GLsizei>(top - bottom));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Clearing depth obeys the depth mask; with writing left off, the clear on the next line would
    // do nothing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    const float ambient[4] = {0.3f * b, 0.3f * b, 0.3f * b, 1}, diffuse[4] = {0.4f * b, 0.4f * b, 0.4f * b, 1};
    const float toward_viewer[4] = {0, 0, 1, 0}, black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // GL transforms a light's position by the matrix current at this call, so it is set while the
    // matrix is still the identity. The last component 0 makes it a direction: light from the
    // viewer, whatever the aircraft's attitude.
    glLightfv(GL_LIGHT0, GL_POSITION, toward_viewer);
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_START, 10.0f);
    glFogf(GL_FOG_END, 100000.0f);

    OGL_scissors(x1, y1, x2 - x1, y2 - y1);
    glPushMatrix();
    // Position, heading, pitch and roll in this order; plot_weapon's way back to the world undoes
    // exactly this sequence.
    glTranslatef(pose.x, pose.y, pose.z);
    glRotatef(-pose.psi, 0, 1, 0);
    glRotatef(-pose.the, -1, 0, 0);
    glRotatef(-pose.phi, 0, 0, 1);
    float middle_y, middle_z;
    acf_middle(0, &middle_y, &middle_z);
    // Applied last, hence first to the vertices: the aircraft's middle comes to the origin, so it
    // turns about its middle in the view.
    glTranslatef(0, -middle_y, -middle_z);
    plot_plane_as(0, mode, pose, shape);
    glPopMatrix();
    OGL_scissors_end();
    OGL_viewport(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
}
