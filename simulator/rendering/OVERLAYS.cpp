// The last 2-D layer of a flying frame: the sun's glare, the replay strip, the bottom text
// area (data rows or the spoken line), the pause message, the message being typed, the text
// and checklist displays and the yoke marker.
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "RENDERING.H"

namespace {

// The strip's controls 0-9: centres along x; the remote command each sends (null: none).
const float strip_x[10] = {512, 428, 448, 471, 489, 512, 535, 553, 576, 596};
const char *const strip_command[10] = {nullptr,           nullptr,           "str_rep_fr     ", "str_rep_rr     ",
                                       "str_rep_sr     ", "str_rep_pause  ", "str_rep_sf     ", "str_rep_rf     ",
                                       "str_rep_ff     ", nullptr};

void triangle(float alpha, float ax, float ay, float bx, float by, float cx, float cy)
{
    OGL_line(48, alpha, ax, ay, bx, by);
    OGL_line(48, alpha, bx, by, cx, cy);
    OGL_line(48, alpha, cx, cy, ax, ay);
}

void strip_symbol(int i, float x, float y, float a)
{
    switch (i) {
    case 1: case 9: OGL_framerect(48, a, x - 5, y - 5, 10, 10); break;
    case 2:
        triangle(a, x - 10, y, x, y + 5, x, y - 5);
        triangle(a, x, y, x + 10, y + 5, x + 10, y - 5);
        break;
    case 3: triangle(a, x - 5, y, x + 5, y + 5, x + 5, y - 5); break;
    case 4:
        triangle(a, x, y, x + 10, y + 5, x + 10, y - 5);
        OGL_framerect(48, a, x - 5, y - 5, 4, 10);
        break;
    case 5:
        OGL_framerect(48, a, x - 5, y - 5, 4, 10);
        OGL_framerect(48, a, x + 1, y - 5, 4, 10);
        break;
    case 6:
        triangle(a, x - 10, y + 5, x, y, x - 10, y - 5);
        OGL_framerect(48, a, x + 1, y - 5, 4, 10);
        break;
    case 7: triangle(a, x - 5, y + 5, x + 5, y, x - 5, y - 5); break;
    case 8:
        triangle(a, x - 10, y + 5, x, y, x - 10, y - 5);
        triangle(a, x, y + 5, x + 10, y, x, y - 5);
        break;
    default: break;  // control 0 has no symbol
    }
}

void draw_replay_controls()
{
    OGL_grayrect(412, 720, 612, 750, 0.5f);
    const float m = static_cast<float>(static_cast<int>(mnw.net_time / 60.0f));
    OGL_number(48, 497, 725, m, 2, 0, 0, 105);
    OGL_string(48, 509, 725, ":", 9999, 105);
    OGL_number(48, 515, 725, mnw.net_time - 60.0f * m, 4, 2, 0, 105);
    const float y = mnw.top_win != 0 ? mnw.win_dy - 30.0f : 740.0f;
    for (int i = 0; i < 10; ++i) {
        const float x = strip_x[i];
        if (mnw.mouse_clicked && mnw.mx > x - 10 && mnw.mx < x + 10 && mnw.my > y - 10 && mnw.my < y + 10) {
            set.replay_mode = i;
            if (net.use_ip[9] && net.got_ip[9] && strip_command[i] && ren_services.udp_send)
                ren_services.udp_send("KSTV", 0, strip_command[i], 15, 9);
        }
        strip_symbol(i, x, y, set.replay_mode == i ? 1.0f : 0.5f);
    }
}

void bottom_text_area()
{
    if (mnw.mouse_clicked && atc_window_on && mnw.mx >= 2 && mnw.mx <= 1022 && mnw.my >= 453 && mnw.my <= 748)
        atc_window(1);
    if (atc_window_on) {
        OGL_grayrect(2, 453, 1022, 748, 0.5f);
        atc_window(0);
    } else if (set.text_out == 0 || mnw.verbal_timeout <= mnw.elapsed_time) {
        int n = 0;
        for (int i = 0; i < 200; ++i) {
            if (!set.data_to_screen[i]) continue;
            if (ren_services.out_dat) {
                ren_services.out_dat(7, i, n);
                ren_services.out_dat(6, i, n);
            }
            ++n;
        }
    } else {
        OGL_grayrect(2, 660, 1022, 748, 0.5f);
        OGL_string(48, 25, 733, mnw.verbal_string, 974, 106);
    }
}

void checklist()
{
    const float W = 624.0f;
    OGL_grayrect(200, 560, 200 + W, 624, 0.5f);
    OGL_string(48, 210, 610, "< >", 604, 107);
    const int now = msc.checklist_now >= 0 && msc.checklist_now < 200 ? msc.checklist_now : 0;
    OGL_string(48, 210, 595, msc.buff_checklist[now], W - 20, 107);
    OGL_framerect(48, 1, 208, 608, 9, 10);
    OGL_framerect(48, 1, 219, 608, 9, 10);
    if (!mnw.mouse_clicked || mnw.my < 608 || mnw.my > 618) return;
    int step = 0;
    if (mnw.mx >= 208 && mnw.mx <= 218) step = -1;
    if (mnw.mx >= 219 && mnw.mx <= 229) step = 1;
    if (!step) return;
    const int last = msc.checklist_max < 199 ? msc.checklist_max : 199;
    int line = msc.checklist_now + step;
    if (line < 0) line = 0;
    if (line > last) line = last;
    msc.checklist_now = line;
    speak_text(msc.buff_checklist[line], 0);
}

void yoke_marker()
{
    if (plane_from_network(0) || mnw.has_joy || net.getting_rawjoy[0] || net.getting_rawjoy[1] ||
        net.getting_rawjoy[2] || mnw.eq_cirrusII_fun || mnw.eq_cirrusII_app)
        return;
    const float cx = pln[0].HUD_cntrx, cy = pln[0].HUD_cntry;
    if (mnw.mouse_is_joy) {
        OGL_framerect(49, 0.25f, cx - 100, cy - 100, 200, 200);
        OGL_line(49, 0.25f, cx - 3, cy, cx + 3, cy);
        OGL_line(49, 0.25f, cx, cy - 3, cx, cy + 3);
    } else {
        OGL_string(49, cx + 100 * mnw.YK_roll - 3, cy - 100 * mnw.YK_ptch - 3, "+", 9999, 100);
    }
}

}  // namespace

void draw_screen_overlays()
{
    if (ren.glare_rat > 0.0f) {
        OGL_setstate(1, 0, 3, 5, 9, 11);
        OGL_fillrect(49, 0.75f * ren.glare_rat, -mnw.xoff, 0.0f, 1024.0f + 2.0f * mnw.xoff, 768.0f + mnw.yoff);
    }
    if (set.replay_mode != 0 && !mnw.movie_in_prog) draw_replay_controls();
    bottom_text_area();
    if (mnw.paused) OGL_boxed_string(86, 512, 570, mnw.text[571]);
    if (net.typing_message) BTN_enterstring(62, 584, net.str_mess_snd, 150, 1, "");
    if (msc.has_text_disp && msc.show_text_disp) {
        OGL_grayrect(10, 430, 1014, 750, 0.5f);
        OGL_string(48, 15, 735, msc.buff_text_disp, 994, 107);
    }
    if (msc.has_checklist && msc.show_checklist) checklist();
    if (ren_services.draw_element_data) {
        if (set.dump_parts_props) ren_services.draw_element_data(0);
        if (set.dump_parts_wings) ren_services.draw_element_data(1);
        if (set.dump_parts_vstabs) ren_services.draw_element_data(2);
    }
    yoke_marker();
    plot_init_lights = 0;
}
