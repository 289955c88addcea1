// Click areas: every instrument tests its own while it draws, relative to the slot origin
// and scaled by the slot's size, so an area moves and grows with its instrument.
#include "PANEL.H"

#include "HL_TYPES.H"
#include "HL_CLOCK.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"

namespace {

// The outline first (whatever follows), then the test: no menu open, the trigger of the frame
// and the mouse inside, both bounds included.
int area_test(float x1, float y1, float x2, float y2, int trigger)
{
    const float s = ins_size_now;
    if (msc.show_hotspots) panel_gfx.framerect(59, 1.0f, x1 * s, y1 * s, (x2 - x1) * s, (y2 - y1) * s);
    if (prg.menu_up != -1 || !trigger) return 0;
    const float mx = inp.mx - wnd.win_x, my = inp.my - wnd.win_y;
    return x1 * s <= mx && mx <= x2 * s && y1 * s <= my && my <= y2 * s ? 1 : 0;
}

}  // namespace

int panel_hotspot_rect(float x1, float y1, float x2, float y2, int hold)
{
    return area_test(x1, y1, x2, y2, hold ? inp.now_dragging : inp.mouse_clicked);
}

int panel_hotspot(float x, float y, float half, int hold)
{
    return panel_hotspot_rect(x - half, y - half, x + half, y + half, hold);
}

float panel_hotspot_half(float x, float y, float half, float click_step, float rate, int use_rate)
{
    // A click whose button came up within the same frame (a quick click at a low frame rate)
    // is still a click.
    if (!area_test(x - half, y - half, x + half, y + half, inp.now_dragging || inp.mouse_clicked)) return 0.0f;
    float v = inp.mouse_clicked ? click_step : 0.0f;
    if (inp.delay_dragging && use_rate) v = rate * clk.prd;
    const float s = ins_size_now;
    const float d = (inp.mx - (x * s + wnd.win_x)) + (inp.my - (y * s + wnd.win_y));
    return d > 0.0f ? v : (d < 0.0f ? -v : 0.0f);
}

int panel_knob_dir(float x, float y)
{
    const int inner = static_cast<int>(panel_hotspot_half(x, y, 5, 2, 2, 0));
    if (inner != 0) return inner;
    return static_cast<int>(panel_hotspot_half(x, y, 15, 1, 1, 0));
}

void roc_button_pulse(int plane, int code, float duration)
{
    if (plane < 0 || plane >= PLANE_SLOTS) return;
    if (code > 0) ins_type_now = code;
    const int hot = panel_hotspot(0, 0, 12, 1);
    if (hot || code > 0) {
        flt[plane].rocket_mode = ins_type_now;
        flt[plane].rocket_timeout = clk.elapsed_time + duration;
    }
}
