// Window 603, how the controls are mixed and coupled with the equipment flags, the rockets,
// the speed brake, the chute and the shifting mass; window 605, the stability augmentation
// gains, the speeds they blend between, and three sentences telling what they do.
#include <cstring>

#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "PLN_EDIT.H"
#include "PLN_WINDOWS.H"
#include "IO_PRF.H"

namespace {

#define MEMBER(member) [](int) { return &pln[0].member; }
#define NUM(w, x, y, label, member, d, n) {w, x, y, label, 0, MEMBER(member), nullptr, d, n, 0, 0, 0, nullptr}
#define POS(x, y, label, axis, member, d, n) {PF_SIGNED, x, y, label, axis, MEMBER(member), nullptr, d, n, 0, 0, 0, nullptr}
#define CHECK(x, y, label, member) {PF_CHECK, x, y, label, 0, nullptr, MEMBER(member), 0, 0, 0, 0, 0, nullptr}

const pln_field mixing[] = {
    NUM(PF_SIGNED, 905, 665, 436, mass_shift, 6, 1),
    NUM(PF_SIGNED, 915, 615, 437, mass_shift_dx, 5, 2),
    NUM(PF_SIGNED, 915, 565, 454, mass_shift_dz, 5, 2),
    NUM(PF_SIGNED, 915, 465, 499, wing_tilt_roll, 5, 2),
    NUM(PF_SIGNED, 915, 415, 522, wing_tilt_ptch, 5, 2),
    POS(135, 665, 216, 'z', jato_Z, 4, 1),
    POS(135, 615, 217, 'y', jato_Y, 4, 1),
    NUM(PF_NUMBER, 135, 565, 218, jato_theta, 3, 0),
    NUM(PF_NUMBER, 135, 515, 219, jato_thrust, 7, 0),
    NUM(PF_NUMBER, 135, 465, 220, jato_dur, 3, 0),
    NUM(PF_NUMBER, 135, 415, 221, jato_sfc, 4, 2),
    NUM(PF_SIGNED, 500, 665, 222, stab_roll, 3, 1),
    NUM(PF_SIGNED, 500, 615, 223, stab_hdng, 3, 1),
    NUM(PF_SIGNED, 500, 565, 224, ail1_pitch, 3, 1),
    NUM(PF_SIGNED, 500, 515, 225, ail1_flaps, 3, 1),
    NUM(PF_SIGNED, 500, 465, 464, rudd_with_ailn, 3, 2),
    NUM(PF_SIGNED, 500, 415, 228, elev_with_flap, 3, 1),
    NUM(PF_SIGNED, 670, 565, 226, ail2_pitch, 3, 1),
    NUM(PF_SIGNED, 670, 515, 227, ail2_flaps, 3, 1),
    NUM(PF_NUMBER, 670, 465, 229, ail2_vmax, 3, 0),
    NUM(PF_NUMBER, 670, 415, 371, splr_vmax, 3, 0),
    NUM(PF_NUMBER, 610, 315, 230, tvec_ptch, 3, 1),
    NUM(PF_NUMBER, 610, 265, 231, tvec_roll, 3, 1),
    NUM(PF_NUMBER, 610, 215, 232, tvec_hdng, 3, 1),
    NUM(PF_NUMBER, 610, 165, 366, diff_thro_ptch, 3, 2),
    NUM(PF_NUMBER, 610, 115, 367, diff_thro_roll, 3, 2),
    NUM(PF_NUMBER, 610, 65, 233, diff_thro_hdng, 3, 2),
    // Each axis's thrust-vector steering phased in at 0 or at 90 degrees of vector.
    CHECK(690, 325, 332, phase_ptch_tvect_in_at_00),
    CHECK(690, 305, 318, phase_ptch_tvect_in_at_90),
    CHECK(690, 275, 332, phase_roll_tvect_in_at_00),
    CHECK(690, 255, 318, phase_roll_tvect_in_at_90),
    CHECK(690, 225, 332, phase_hdng_tvect_in_at_00),
    CHECK(690, 205, 318, phase_hdng_tvect_in_at_90),
    NUM(PF_NUMBER, 900, 315, 434, flap_roll, 3, 1),
    NUM(PF_NUMBER, 900, 265, 435, flap_ptch, 3, 1),
    CHECK(45, 320, 234, autosbrkEQ),
    CHECK(45, 280, 235, autofbrkEQ),
    CHECK(45, 240, 236, autosweepEQ),
    CHECK(45, 200, 325, flaps_with_gearEQ),
    CHECK(215, 320, 237, autoslatEQ),
    CHECK(215, 280, 238, antiiceEQ),
    CHECK(215, 240, 239, arrestingEQ),
    CHECK(215, 200, 326, rev_on_touchdown),
    CHECK(385, 320, 241, gearhornEQ),
    CHECK(385, 280, 295, lorotorwarnEQ),
    CHECK(385, 240, 319, auto_trimEQ),
    CHECK(385, 200, 329, flaps_with_vecEQ),
    POS(160, 115, 242, 'z', brake_Z, 4, 1),
    POS(160, 65, 243, 'z', chute_Z, 4, 1),
    POS(220, 115, 244, 'y', brake_Y, 4, 1),
    POS(220, 65, 245, 'y', chute_Y, 4, 1),
    NUM(PF_NUMBER, 400, 115, 246, brake_area, 3, 0),
    NUM(PF_NUMBER, 380, 65, 247, chute_area, 5, 0),
};

// The first column 16 right of where "max yaw rate" and "max sideslip" crossed the frame's left
// edge.
const pln_field augmentation[] = {
    NUM(PF_NUMBER, 96, 565, 270, ASmaxp_lo, 3, 0),
    NUM(PF_NUMBER, 96, 515, 271, ASmaxh_lo, 3, 0),
    NUM(PF_NUMBER, 96, 465, 272, ASmaxr_lo, 3, 0),
    NUM(PF_NUMBER, 440, 565, 276, ASp_lo_rate, 5, 4),
    NUM(PF_NUMBER, 800, 565, 268, ASploV, 4, 0),
    NUM(PF_NUMBER, 440, 515, 277, ASh_lo_rate, 5, 4),
    NUM(PF_NUMBER, 800, 515, 268, AShloV, 4, 0),
    NUM(PF_NUMBER, 440, 465, 278, ASr_lo_rate, 5, 4),
    NUM(PF_NUMBER, 800, 465, 268, ASrloV, 4, 0),
    NUM(PF_NUMBER, 96, 385, 524, ASmaxg_hi, 3, 1),
    NUM(PF_NUMBER, 96, 335, 273, ASmaxp_hi, 3, 0),
    NUM(PF_NUMBER, 96, 285, 274, ASmaxh_hi, 3, 0),
    NUM(PF_NUMBER, 96, 235, 275, ASmaxr_hi, 3, 0),
    NUM(PF_NUMBER, 230, 385, 525, ASg_hi_pos, 5, 4),
    NUM(PF_NUMBER, 230, 335, 279, ASp_hi_pos, 5, 4),
    NUM(PF_NUMBER, 230, 285, 280, ASh_hi_pos, 5, 4),
    NUM(PF_NUMBER, 440, 385, 354, ASg_hi_rate, 5, 4),
    NUM(PF_NUMBER, 440, 335, 281, ASp_hi_rate, 5, 4),
    NUM(PF_NUMBER, 800, 335, 269, ASphiV, 4, 0),
    NUM(PF_NUMBER, 440, 285, 282, ASh_hi_rate, 5, 4),
    NUM(PF_NUMBER, 800, 285, 269, AShhiV, 4, 0),
    NUM(PF_NUMBER, 440, 235, 283, ASr_hi_rate, 5, 4),
    NUM(PF_NUMBER, 800, 235, 269, ASrhiV, 4, 0),
};

#undef CHECK
#undef POS
#undef NUM
#undef MEMBER

void mixing_window(float top)
{
    float right = 0.0f, above = 0.0f, unused = 0.0f, second_top = 0.0f, mid_right = 0.0f, top_right = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, 490.0f, 160.0f, lng.text[448], &right, &above);
    BTN_subwin(top, 13, -1.0f, above, 490.0f, 190.0f, lng.text[447], &unused, &second_top);
    BTN_subwin(top, 13, -1.0f, second_top, 300.0f, -1.0f, lng.text[445], &top_right, &unused);
    BTN_subwin(top, 13, right, -1.0f, 285.0f, second_top - 30.0f, lng.text[449], &mid_right, &unused);
    BTN_subwin(top, 13, top_right, second_top, 475.0f, -1.0f, lng.text[446], &unused, &unused);
    BTN_subwin(top, 13, mid_right, -1.0f, -1.0f, second_top - 30.0f, lng.text[494], &unused, &above);
    BTN_subwin(top, 13, mid_right, above, -1.0f, 140.0f, lng.text[493], &unused, &above);
    BTN_subwin(top, 13, mid_right, above, -1.0f, -1.0f, lng.text[649], &unused, &unused);
    pln_fields(mixing, 0);
}

// A value in a sentence: truncated to a whole number (a ratio first made a per cent).
void sentence_number(char (&out)[500], float value, float scale)
{
    const double v = static_cast<double>(value) * scale;
    // Past what an int holds the sentence says the limit rather than overflowing.
    const int whole = !(v == v) ? 0 : v >= 2147483647.0 ? 2147483647 : v <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(v);
    char digits[16];
    int_to_str(whole, digits, 1);
    app_C(out, digits);
    app_C(out, " ");
}

}  // namespace

// The three sentences of window 605, built from the present values: each a text, then
// pairs of a number (its member and scale) and the text after it.
void augmentation_sentences(char (&s1)[500], char (&s2)[500], char (&s3)[500])
{
    struct piece {
        float pln_struct::*member;
        float scale;
        int text_after;
    };
    struct sentence {
        int first_text;
        piece pieces[4];
        int count;
    };
    static const sentence sentences[3] = {
        {531, {{&pln_struct::ASploV, 1, 559}, {&pln_struct::ASmaxp_lo, 1, 560}, {&pln_struct::ASp_lo_rate, 100, 561}}, 3},
        {562,
         {{&pln_struct::ASphiV, 1, 563}, {&pln_struct::ASmaxp_hi, 1, 564}, {&pln_struct::ASp_hi_pos, 100, 565},
          {&pln_struct::ASp_hi_rate, 100, 566}},
         4},
        {567,
         {{&pln_struct::ASphiV, 1, 568}, {&pln_struct::ASmaxg_hi, 1, 569}, {&pln_struct::ASg_hi_pos, 100, 570},
          {&pln_struct::ASg_hi_rate, 100, 571}},
         4},
    };
    char(*const out[3])[500] = {&s1, &s2, &s3};
    for (int i = 0; i < 3; ++i) {
        char(&s)[500] = *out[i];
        C_to_C(lng.text[sentences[i].first_text], s);
        for (int k = 0; k < sentences[i].count; ++k) {
            const piece &p = sentences[i].pieces[k];
            sentence_number(s, pln[0].*p.member, p.scale);
            app_C(s, lng.text[p.text_after]);
        }
    }
}

namespace {

void augmentation_window(float top)
{
    pln_struct &a = pln[0];
    float above = 0.0f, unused = 0.0f;
    BTN_subwin(top, 13, -1.0f, -1.0f, -1.0f, 190.0f, "", &unused, &above);
    BTN_subwin(top, 13, -1.0f, above, -1.0f, 220.0f, lng.text[459], &unused, &above);
    BTN_subwin(top, 13, -1.0f, above, -1.0f, -1.0f, lng.text[458], &unused, &unused);
    BTN_frame2(15, 20, 20, wnd.win_dx - 40.0f, 170, "");

    char s1[500], s2[500], s3[500];
    augmentation_sentences(s1, s2, s3);
    // Under the box's gold header, which ends 22 below its top (190): the first line stood on it.
    OGL_string(48, 30, 150, s1, 652, 105);
    OGL_string(48, 30, 105, s2, 652, 105);
    OGL_string(48, 30, 60, s3, 652, 105);

    struct blend {
        float pln_struct::*lo, pln_struct::*hi;
    };
    static const blend blends[3] = {{&pln_struct::ASploV, &pln_struct::ASphiV},
                                    {&pln_struct::AShloV, &pln_struct::AShhiV},
                                    {&pln_struct::ASrloV, &pln_struct::ASrhiV}};
    float was[3][2];
    for (int i = 0; i < 3; ++i) was[i][0] = a.*blends[i].lo, was[i][1] = a.*blends[i].hi;
    pln_fields(augmentation, 0);
    // A blend whose speed was typed keeps its upper speed at least one above its lower one; a
    // pair only looked at stays as stored (0 and 0 in many aircraft).
    for (int i = 0; i < 3; ++i) {
        float &lo = a.*blends[i].lo, &hi = a.*blends[i].hi;
        const bool typed = std::memcmp(&lo, &was[i][0], sizeof lo) != 0 || std::memcmp(&hi, &was[i][1], sizeof hi) != 0;
        if (typed && hi < lo + 1.0f) hi = lo + 1.0f;
    }
}

}  // namespace

void mixing_windows(int win, float top)
{
    if (win == PLN_WIN_MIXING) mixing_window(top);
    else if (win == PLN_WIN_AUGMENTATION) augmentation_window(top);
}
