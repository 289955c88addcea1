// Vantrel run in this process on an installation, started as the program starts, with a
// caller's work before and after each frame's drawing: the scene pictures and the scene's
// timed tool use it. Needs a display (Xvfb in the test command).
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "HL_PROGRAM.H"
#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "Hl_MNW.H"
#include "IN_LINE.H"
#include "IO_PRF.H"
#include "PLAT.H"
#include "SHELL.H"
#include "scratch_install.H"
#include "HL_CLOCK.H"
#include "IO_UTILS.H"

namespace scene_run {

struct hooks {
    std::function<void(long frame)> frame_start;  // the frame's message pump is next
    std::function<void(long frame)> before_draw;  // the frame's drawing is next
    std::function<void(long frame)> after_draw;   // drawn, not yet shown
    // The frame loop's clock moves by each frame's period, not with the wall: what it times
    // (the ten-a-second recording, blinks, the crash's wait) comes after the same frames however
    // loaded the machine. The timed tools keep the wall's.
    bool stepped_clock = true;
    // Whether each frame starts from the full visibility (below); a hook may clear it to let the
    // frame rate thin the view as it does for the user.
    bool full_visibility = true;
};

inline hooks &current()
{
    static hooks h;
    return h;
}
inline void (*&original_draw())()
{
    static void (*f)() = nullptr;
    return f;
}
inline long &frame_count()
{
    static long n = 0;
    return n;
}
inline long &frames_wanted()
{
    static long n = 0;
    return n;
}

inline void (*&original_menu_slide())()
{
    static void (*f)() = nullptr;
    return f;
}

inline void wrapped_menu_slide()
{
    if (current().frame_start) current().frame_start(frame_count());
    if (original_menu_slide()) original_menu_slide()();
}

inline void wrapped_draw()
{
    const long n = frame_count()++;
    // Full visibility however slow the machine, and no notice of it: the frame-rate governor
    // would thin the view of a loaded run, and pictures and timings must not depend on the load.
    if (current().full_visibility) atm.vis_frmult = 1.0f;
    set.warn_framerate_low = 0;
    // Each frame flies one refresh period (a hook may set its own): the frames are presented
    // unpaced, and what a run shows must not hang on how fast the machine draws them.
    clk.prd = 1.0f / 60.0f;
    if (current().before_draw) current().before_draw(n);
    if (original_draw()) original_draw()();
    if (current().after_draw) current().after_draw(n);
    // The run ends at the swap of its last drawn frame: the start-up screen's swaps while a
    // region loads grow with the machine's load and must not eat the frames asked for.
    if (n + 1 == frames_wanted()) PLAT_quit_after_frames(1);
}

// A timed run is not a first start: the welcome notice's marker is written as Vantrel writes
// it after showing the notice, so the run meets no notice that is no problem.
inline void mark_welcome_seen(const std::string &install)
{
    C_to_C((install + "/").c_str(), app_path);
    C_plus_C(app_path, "Resources:Preferences:Kestovar 7 EULA.prf", eul_path);
    if (!handle_prefs(3, PRF_READ, eul_path)) handle_prefs(3, PRF_WRITE, eul_path);
}

// Starts Vantrel on the installation folder and runs it for `frames` frames; gives the
// program's exit status.
inline int run(const std::string &install, long frames, const hooks &h)
{
    static int instance;
    current() = h;
    frame_count() = 0;
    frames_wanted() = frames;
    PLAT_override_exe_folder(install.c_str());
    // Only a backstop: a run that stops drawing still ends.
    PLAT_quit_after_frames(frames * 10 + 3000);
    SIM_install_services();
    program_hooks_struct table = SIM_program_hooks();
    original_draw() = table.frame_draw;
    table.frame_draw = wrapped_draw;
    original_menu_slide() = table.frame_after_menu_slide;
    table.frame_after_menu_slide = wrapped_menu_slide;
    // The wall's clock back when the run ends, by a fatal alert's throw as well.
    struct stepped_clock_on {
        explicit stepped_clock_on(bool on) { PLAT_step_clock(on); }
        ~stepped_clock_on() { PLAT_step_clock(0); }
    } clock_scope(h.stepped_clock);
    const int status = VEZEZU_main(APP_VANTREL, &instance, nullptr, 1, table, SIM_own_setup);
    PLAT_override_exe_folder(nullptr);
    current() = hooks{};
    return status;
}

// A timed tool's run on a scratch copy of the installation: it starts from the shipped
// settings whatever an earlier run saved at its quit, and the installation keeps its own.
// The window is width x height.
inline int run_on_copy_of(const std::string &install, long frames, const hooks &h, int width = 1024, int height = 768)
{
    const kvtest::scratch_install copy(install, width, height);
    mark_welcome_seen(copy.str());
    return run(copy.str(), frames, h);
}

// The zulu time, in seconds of the day, of a local solar hour at longitude lon (degrees east).
inline float zulu_for(float solar_hour, double lon)
{
    float zulu = (solar_hour - static_cast<float>(lon) / 15.0f) * 3600.0f;
    while (zulu < 0.0f) zulu += 86400.0f;
    while (zulu >= 86400.0f) zulu -= 86400.0f;
    return zulu;
}

// A clear sky with 40 km of visibility at a local solar hour for longitude lon (degrees
// east): midsummer by day, midwinter at night; the system clock and the real weather off.
// The full visibility whatever the machine's load (slow frames would thin it), and no
// notice over slow frames in the way of the pictures.
inline void clear_sky_at(float solar_hour, double lon)
{
    atm.vis_frmult = 1.0f;
    set.warn_framerate_low = 0;
    msc.use_sys_time = 0;
    atm.use_realwxr = 0;
    msc.locl_date_jan1 = solar_hour > 6.0f && solar_hour < 18.0f ? 172 : 355;
    msc.zulu_time = zulu_for(solar_hour, lon);
    atm.vis_rep = 40000.0f;
    atm.cld_type[0] = atm.cld_type[1] = 0;
    atm.rain_set = atm.tstm_set = 0.0f;
}

// The back buffer as RGB rows from the bottom.
inline std::vector<unsigned char> read_screen(int w, int h)
{
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The share of a picture (RGB rows) its commonest colour takes: 1 for a screen of one colour.
inline float commonest_share(const std::vector<unsigned char> &px)
{
    std::map<unsigned, int> n;
    int best = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3) best = std::max(best, ++n[(px[i] << 16) | (px[i + 1] << 8) | px[i + 2]]);
    return px.empty() ? 1.0f : static_cast<float>(best) / static_cast<float>(px.size() / 3);
}

// Pixels that differ between two w x h frames (the colour differences summing to more than
// 24), and how many of them lie in the box x1..x2, y1..y2.
struct difference {
    int all = 0, in_box = 0;
};
inline difference differ(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b, int w, int h,
                         int x1, int y1, int x2, int y2)
{
    difference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 3;
            const int e = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
            if (e <= 24) continue;
            ++d.all;
            if (x >= x1 && x <= x2 && y >= y1 && y <= y2) ++d.in_box;
        }
    return d;
}

}  // namespace scene_run
