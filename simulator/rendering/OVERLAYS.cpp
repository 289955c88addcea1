// The last 2-D layer of a flying frame: the sun's glare, the replay strip, the bottom text
// area (data rows or the spoken line), the launch and pause messages, the message being
// typed, the text and checklist displays and the yoke marker.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FLIGHT_MODEL.H"
#include "HL_BTN.H"
#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PILOT_IO.H"
#include "RENDERING.H"
#include "HL_CLOCK.H"
#include "HL_MOVIE.H"
#include "IO_PRF.H"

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

// A text buffer up to its terminator or its end, whichever comes first, copied ended on the
// stack: the overlays draw it every frame, and a frame must not allocate.
template <size_t N> struct ended_text {
    char s[N + 1];
    const char *c_str() const { return s; }
    bool empty() const { return s[0] == 0; }
};
template <size_t N> ended_text<N> bounded(const char (&buf)[N])
{
    ended_text<N> t;
    const void *end = std::memchr(buf, 0, N);
    const size_t n = end ? static_cast<size_t>(static_cast<const char *>(end) - buf) : N;
    std::memcpy(t.s, buf, n);
    t.s[n] = 0;
    return t;
}

bool near(float cx, float cy) { return inp.mx > cx - 10 && inp.mx < cx + 10 && inp.my > cy - 10 && inp.my < cy + 10; }

float strip_y() { return wnd.top_win != WIN_MAIN ? wnd.win_dy - 30.0f : 740.0f; }

bool strip_shown() { return set.replay_mode != 0 && !mvi.movie_in_prog; }

bool checklist_shown() { return msc.has_checklist && msc.show_checklist; }

// The checklist line shown: the list is at most 200 lines, whatever its count says.
int checklist_last() { return msc.checklist_max < 0 ? 0 : msc.checklist_max > 199 ? 199 : msc.checklist_max; }

int checklist_line()
{
    const int now = msc.checklist_now;
    return now < 0 ? 0 : now > checklist_last() ? checklist_last() : now;
}

// The clicks of this layer, all taken before anything is drawn.
void overlay_clicks()
{
    if (!inp.mouse_clicked) return;
    if (strip_shown()) {
        const float y = strip_y();
        for (int i = 0; i < 10; ++i) {
            if (!near(strip_x[i], y)) continue;
            set.replay_mode = i;
            if (net.use_ip[9] && net.got_ip[9] && strip_command[i] && ren_services.udp_send)
                ren_services.udp_send("KSTV", 0, strip_command[i], 15, 9);
        }
    }
    if (atc_window_on && inp.mx >= 2 && inp.mx <= 1022 && inp.my >= 453 && inp.my <= 748) atc_window(1);
    if (checklist_shown() && inp.my >= 608 && inp.my <= 618) {
        int step = 0;
        if (inp.mx >= 208 && inp.mx <= 218) step = -1;
        if (inp.mx >= 219 && inp.mx <= 229) step = 1;
        if (!step) return;
        int line = checklist_line() + step;
        if (line < 0) line = 0;
        if (line > checklist_last()) line = checklist_last();
        msc.checklist_now = line;
        const auto text = bounded(msc.buff_checklist[line]);
        if (!text.empty()) speak_text(text.c_str(), 0);
    }
}

void draw_replay_controls()
{
    OGL_grayrect(412, 720, 612, 750, 0.5f);
    // One text, so the decimal point takes a cell of its own rather than overlapping the digits.
    const float t = std::isfinite(clk.net_time) && clk.net_time > 0.0f ? std::fmin(clk.net_time, 359999.0f) : 0.0f;
    const int hundredths = static_cast<int>(std::lround(double(t) * 100.0));
    char clock[40];
    std::snprintf(clock, sizeof clock, "%02d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    OGL_string(48, 497, 725, clock, 9999, 105);
    const float y = strip_y();
    for (int i = 0; i < 10; ++i) strip_symbol(i, strip_x[i], y, set.replay_mode == i ? 1.0f : 0.5f);
}

void bottom_text_area()
{
    if (atc_window_on) {
        OGL_grayrect(2, 453, 1022, 748, 0.5f);
        atc_window(0);
    } else if (set.text_out == 0 || dvc.verbal_timeout <= clk.elapsed_time) {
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
        OGL_string(48, 25, 733, bounded(dvc.verbal_string).c_str(), 974, 106);
    }
}

// The pause line lies over the panel's instruments or a grey overcast: a nearly opaque dark
// backing framed in the text's blinking colour keeps it readable over either, at every phase.
void pause_message(const char *text)
{
    const float x = 512.0f, y = 570.0f, w = str_dx(text);
    OGL_grayrect(x - w / 2 - 10, y - 7, x + w / 2 + 10, y + 13, 0.9f);
    OGL_framerect(86, 1.0f, x - w / 2 - 10, y - 7, w + 20, 20);
    OGL_string(86, x - w / 2, y, text, 9999, 100);
}

void launch_messages()
{
    const struct {
        int on, line;
    } waiting[] = {{set.catapult_hooked, 565}, {set.aerotow_on, 566},          {set.towline_on, 567},
                   {set.winch_on, 568},        {set.winch_reeling, 569},       {set.carried_on_mothership, 570}};
    for (const auto &w : waiting)
        if (w.on) OGL_boxed_string(86, 512, 700, bounded(lng.text[w.line]).c_str());
    if (prg.paused) pause_message(bounded(lng.text[571]).c_str());
}

void checklist()
{
    const float W = 624.0f;
    OGL_grayrect(200, 560, 200 + W, 624, 0.5f);
    OGL_string(48, 210, 610, "< >", 604, 107);
    OGL_string(48, 210, 595, bounded(msc.buff_checklist[checklist_line()]).c_str(), W - 20, 107);
    OGL_framerect(48, 1, 208, 608, 9, 10);
    OGL_framerect(48, 1, 219, 608, 9, 10);
}

void yoke_marker()
{
    if (plane_from_network(0) || dvc.has_joy || net.getting_rawjoy[0] || net.getting_rawjoy[1] ||
        net.getting_rawjoy[2] || dvc.eq_cirrusII_fun || dvc.eq_cirrusII_app)
        return;
    const float cx = pln[0].HUD_cntrx, cy = pln[0].HUD_cntry;
    if (inp.mouse_is_joy) {
        OGL_framerect(49, 0.25f, cx - 100, cy - 100, 200, 200);
        OGL_line(49, 0.25f, cx - 3, cy, cx + 3, cy);
        OGL_line(49, 0.25f, cx, cy - 3, cx, cy + 3);
    } else {
        OGL_string(49, cx + 100 * ctl_flown.roll - 3, cy - 100 * ctl_flown.ptch - 3, "+", 9999, 100);
    }
}

}  // namespace

void draw_screen_overlays()
{
    overlay_clicks();
    if (std::isfinite(ren.glare_rat) && ren.glare_rat > 0.0f) {
        OGL_setstate(FOG_OFF, 0, LIGHTING_OFF, BLEND_ON, DEPTH_TEST_OFF, DEPTH_WRITE_OFF);
        OGL_fillrect(49, 0.75f * ren.glare_rat, -wnd.xoff, 0.0f, 1024.0f + 2.0f * wnd.xoff, 768.0f + wnd.yoff);
    }
    if (strip_shown()) draw_replay_controls();
    bottom_text_area();
    launch_messages();
    if (net.typing_message) {
        net.str_mess_snd[sizeof net.str_mess_snd - 1] = 0;  // the field edits in place: keep it ended
        BTN_enterstring(62, 584, net.str_mess_snd, 150, 1, "");
    }
    if (msc.has_text_disp && msc.show_text_disp) {
        OGL_grayrect(10, 430, 1014, 750, 0.5f);
        OGL_string(48, 15, 735, bounded(msc.buff_text_disp).c_str(), 994, 107);
    }
    if (checklist_shown()) checklist();
    if (ren_services.draw_element_data) {
        if (set.dump_parts_props) ren_services.draw_element_data(0);
        if (set.dump_parts_wings) ren_services.draw_element_data(1);
        if (set.dump_parts_vstabs) ren_services.draw_element_data(2);
    }
    yoke_marker();
}
