// Vantrel on the built installation: after each window the shell opens is closed again, after
// each view command and the look-up key, after choosing an airport and after a crash reset,
// the flying screen still shows the scene, never one flat colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HL_TYPES.H"
#include "HL_TYPES_SET.H"
#include "HL_WINDOWS.H"
#include "PLAT.H"
#include "SHELL.H"
#include "kv_install.H"
#include "scene_run.H"
#include "HL_GRAPH.H"
#include "IO_PRF.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace blank_view_test {

namespace {

constexpr long SETTLE = 20;  // frames before the first step, and between opening and looking
constexpr long STEP = 8;     // frames a step takes

// The steps: open window w (1-24) and close it; a view command; the look-up key; the airport
// window left through its select button; a crash with reset.
struct step {
    std::string name;
    int window = 0, view = 0;
    bool lookup = false, select_airport = false, crash = false;
};
std::vector<step> steps()
{
    std::vector<step> s;
    for (int w = 1; w <= 24; ++w) s.push_back({"window " + std::to_string(w), w});
    for (int v = 1000; v <= 1024; ++v) s.push_back({"view " + std::to_string(v), 0, v});
    s.push_back({"look-up key", 0, 0, true});
    s.push_back({"look-up key again", 0, 0, true});
    s.push_back({"select airport", 2, 0, false, true});
    s.push_back({"crash reset", 0, 0, false, false, true});
    return s;
}
const std::vector<step> script = steps();
std::vector<std::pair<std::string, float>> looked;

void before(long n)
{
    if (n < SETTLE) return;
    const long k = (n - SETTLE) / STEP, f = (n - SETTLE) % STEP;
    if (k >= static_cast<long>(script.size())) return;
    const step &s = script[static_cast<size_t>(k)];
    if (f == 0) {
        if (s.window) VEZEZU_startwind(s.window, "blank view test");
        if (s.view) APPLICATION_handlemenu(s.view);
        if (s.lookup) APPLICATION_handlemenu(CMD_VIEW_FORWARD);  // the forward view asked again raises the view
        if (s.crash) {
            set.reset_on_crash = 1;
            msc.init_time = 10.0f;
            flt[0].onground_any = 1;
            flt[0].vy = -30.0f;
        }
    }
    if (f == 2 && s.window) VEZEZU_startwind(WIN_MAIN, s.select_airport ? "select airport" : "blank view test");
}

void after(long n)
{
    if (n < SETTLE) return;
    const long k = (n - SETTLE) / STEP, f = (n - SETTLE) % STEP;
    if (k >= static_cast<long>(script.size()) || f != STEP - 1) return;
    if (wnd.top_win != WIN_MAIN) {
        looked.push_back({script[static_cast<size_t>(k)].name + " (a window stayed open)", 1.0f});
        return;
    }
    looked.push_back({script[static_cast<size_t>(k)].name,
                      scene_run::commonest_share(scene_run::read_screen(dsp.x_res_now, dsp.y_res_now))});
}

TEST(BlankView, EveryWindowViewAndResetLeavesTheSceneShowing)
{
    if (!PLAT_display_available()) GTEST_SKIP() << "no display";
    kvtest::temp_dir dir;
    kvtest::lay_out_install(dir.path(), true, true);
    looked.clear();
    alert_test_hook = [](int type, const char *const *) {
        if (type == ALERT_FATAL) throw fatal_alert{type};
    };
    scene_run::hooks h;
    h.before_draw = before;
    h.after_draw = after;
    EXPECT_EQ(scene_run::run(dir.str(), SETTLE + STEP * static_cast<long>(script.size()) + 3 * STEP, h), 0);
    alert_test_hook = nullptr;
    ASSERT_EQ(looked.size(), script.size());
    for (const auto &l : looked) EXPECT_LT(l.second, 0.9f) << l.first;
}

}  // namespace

}  // namespace blank_view_test
