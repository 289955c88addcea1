// Start-up and shut-down of every program, on the scripted backend in a temporary installation.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "HL_WINDOWS.H"
#include "Hl_MNW.H"
#include "PLAT.H"
#include "kv_install.H"
#include "stub_program.H"
#include "HL_SCRATCH.H"
#include "IO_PRF.H"
#include "IO_UTILS.H"

namespace {

namespace fs = std::filesystem;

class Init : public ::testing::Test {
protected:
    void SetUp() override
    {
        PLAT_use_scripted_backend();
        PLAT_override_exe_folder(dir.str().c_str());
        app_id = APP_WINGSMITH;
        program_hooks = stub_program_hooks();
        stub_prefs_reads = stub_prefs_writes = 0;
        alert_test_hook = [this](int type, const char *const lines[4]) {
            types.push_back(type);
            alerts.push_back({lines[0], lines[1], lines[2], lines[3]});
            if (type == ALERT_FATAL) throw fatal_alert{type};
        };
    }
    void TearDown() override
    {
        VEZEZU_finishup();
        alert_test_hook = nullptr;
        PLAT_override_exe_folder(nullptr);
        PLAT_use_system_backend();
        app_id = APP_VANTREL;
        program_hooks = stub_program_hooks();
    }

    std::string installed(const std::string &rel) const { return dir.str() + "/" + rel; }

    kvtest::temp_dir dir;
    std::vector<int> types;
    std::vector<std::array<std::string, 4>> alerts;
};

TEST_F(Init, StartsInItsInstallationFolderAndLogsThere)
{
    kvtest::lay_out_install(dir.path(), false);
    VEZEZU_init();
    EXPECT_EQ(ogl_ready, 1);
    EXPECT_EQ(gdone, 0);
    EXPECT_EQ(wnd.top_win, WIN_START);
    EXPECT_EQ(std::string(app_path), dir.str() + "/");
    EXPECT_EQ(std::string(wrk_path), std::string(app_path));
    EXPECT_EQ(std::string(bmp_path), std::string(app_path) + "Resources:bitmaps:");
    EXPECT_EQ(std::string(rad_path), std::string(app_path) + "Resources:sounds:radio chatter:");
    EXPECT_EQ(std::string(res_path), std::string(app_path) + "Resources:Preferences:Kestovar 7 Resolution.prf");
    // No resolution file yet: defaults, then the language chooser before anything else.
    EXPECT_EQ(stub_prefs_reads, 1);
    EXPECT_EQ(dsp.x_res_now, 1024);
    EXPECT_EQ(dsp.col_res_now, 16);
    EXPECT_EQ(wnd.tex_res, 5);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], ALERT_LANGUAGE);
    EXPECT_EQ(lng.lang, 0);
    ASSERT_NE(scratch_array, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(scratch_array) % 16, 0u);

    VEZEZU_finishup();
    EXPECT_EQ(stub_prefs_writes, 1);
    EXPECT_EQ(ogl_ready, 0);
    // The driver's details go to the program's log, never to the user's error file.
    const std::string log = kvtest::read_file(installed(program_log_name()));
    EXPECT_EQ(log.rfind("OpenGL Situation:\n", 0), 0u) << log;
    EXPECT_NE(log.find("found_opengl_12  :"), std::string::npos);
    EXPECT_NE(log.find("max_iso_filtering:"), std::string::npos);
    EXPECT_EQ(kvtest::read_file(installed(error_log_name())).find("OpenGL"), std::string::npos);
}

// The records are static storage: the first start of a process finds them zero and writes
// none of them (paging in what it never reads was a tenth of a start); a later start in the
// same process clears what the one before left.
TEST_F(Init, OnlyALaterStartClearsTheRecords)
{
    kvtest::lay_out_install(dir.path(), false);
    if (VEZEZU_first_start()) {
        atm.rain_set = 0.5f;
        VEZEZU_init();
        EXPECT_EQ(atm.rain_set, 0.5f) << "the first start wrote a record it found zero";
        VEZEZU_finishup();
    }
    EXPECT_FALSE(VEZEZU_first_start());
    atm.rain_set = 0.5f;
    net.use_ip[3] = 1;
    VEZEZU_init();
    EXPECT_EQ(atm.rain_set, 0.0f);
    EXPECT_EQ(net.use_ip[3], 0);
    VEZEZU_finishup();
}

struct program_case {
    int app;
    const char *prefs;     // the program's preference file
    bool logs;             // Vantrel.out and Data.out
    int tex_res;
    const char *alert_log; // the program's own alert log
    const char *log;       // the program's own log
};

TEST_F(Init, EachProgramGetsItsPreferencePathsAndLogs)
{
    const program_case cases[] = {
        {APP_VANTREL, "Vantrel", true, 3, "Vantrel Error.out", "Vantrel.out"},
        {APP_HULLWRIGHT, "Hullwright", false, 5, "Hullwright Error.out", "Hullwright.out"},
        {APP_TERRASHAPER, "Terrashaper", false, 5, "Terrashaper Error.out", "Terrashaper.out"},
        {APP_WINGSMITH, "Wingsmith", false, 5, "Wingsmith Error.out", "Wingsmith.out"},
        // Skyteller reads the simulator's preferences
        {APP_SKYTELLER, "Vantrel", false, 5, "Skyteller Error.out", "Skyteller.out"},
    };
    kvtest::lay_out_install(dir.path(), true);
    std::vector<std::string> logs_so_far;
    for (const auto &c : cases) {
        app_id = c.app;
        VEZEZU_init();
        EXPECT_EQ(std::string(gen_path),
                  std::string(app_path) + "Resources:Preferences:Kestovar 7 " + c.prefs + ".prf") << c.app;
        EXPECT_EQ(std::string(pil_path), c.app == APP_VANTREL
                                             ? std::string(app_path) + "Resources:Preferences:Kestovar 7 Pilot.prf"
                                             : std::string(app_path)) << c.app;
        EXPECT_EQ(wnd.tex_res, c.tex_res) << c.app;
        EXPECT_EQ(vantrel_out != nullptr, c.logs) << c.app;
        EXPECT_EQ(data_out != nullptr, c.logs) << c.app;
        EXPECT_EQ(ren.num_land_texes > 0, c.app == APP_VANTREL || c.app == APP_TERRASHAPER) << c.app;
        VEZEZU_finishup();
        // Its own logs, and the logs of the programs that ran before it are still whole: the
        // graphics driver's details in the program's log, none in the user's error file.
        ASSERT_TRUE(fs::exists(installed(c.alert_log))) << c.app;
        logs_so_far.push_back(c.log);
        for (const std::string &log : logs_so_far)
            EXPECT_EQ(kvtest::read_file(installed(log)).rfind("OpenGL Situation:", 0), 0u)
                << log << " after program " << c.app;
        EXPECT_EQ(kvtest::read_file(installed(c.alert_log)).find("OpenGL"), std::string::npos) << c.alert_log;
    }
    EXPECT_FALSE(fs::exists(installed("Error.out")));
}

TEST_F(Init, DisplayFailureResetsTheResolutionFileAndShutdownKeepsIt)
{
    kvtest::lay_out_install(dir.path(), false);
    PLAT_script_fail_context(1);
    EXPECT_THROW(VEZEZU_init(), fatal_alert);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()[0].rfind("I could not set up the graphics for Vantrel!", 0), 0u);
    EXPECT_EQ(alerts.back()[3].rfind("If you reset the resolution", 0), 0u);
    const std::string expected = std::string("i") + std::string("\x19\xfc\xff\xff", 4);  // version -999
    EXPECT_EQ(kvtest::read_file(installed("Resources/Preferences/Kestovar 7 Resolution.prf")), expected);

    VEZEZU_finishup();  // what the fatal alert does next
    EXPECT_EQ(stub_prefs_writes, 0);
    EXPECT_EQ(kvtest::read_file(installed("Resources/Preferences/Kestovar 7 Resolution.prf")), expected);
}

TEST_F(Init, RefusedDisplayModeIsTheSameFailure)
{
    kvtest::lay_out_install(dir.path(), false);
    PLAT_script_set_desktop_mode(1280, 1024, 24);
    PLAT_script_set_mode_list({1024, 768, 16});
    PLAT_script_refuse_mode_switch(1);
    EXPECT_THROW(VEZEZU_init(), fatal_alert);
    EXPECT_EQ(res_file_reset, 1);
}

TEST_F(Init, MissingInterfaceImageIsFatal)
{
    fs::create_directories(dir.path() / "Resources" / "Preferences");
    EXPECT_THROW(VEZEZU_init(), fatal_alert);
    EXPECT_EQ(alerts.back()[0], "I cannot open the graphics interface file!");
    EXPECT_EQ(res_file_reset, 0);
}

// An interface image that is there but holds no picture (empty, or a bare header) starts the
// program plain, with one notice naming it, and stays as it is.
TEST_F(Init, DamagedInterfaceImageIsANoticeNamingIt)
{
    for (const std::string &bytes : {std::string(), std::string("BM")}) {
        kvtest::lay_out_install(dir.path(), false);
        const fs::path image = dir.path() / "Resources" / "bitmaps" / "interface.png";
        ASSERT_TRUE(fs::exists(image));
        kvtest::write_file(image, bytes);
        alerts.clear();
        types.clear();
        VEZEZU_init();
        EXPECT_EQ(ogl_ready, 1);
        // The language question of a first start may come too; the notice is the one alert.
        std::vector<std::array<std::string, 4>> notices;
        for (std::size_t k = 0; k < types.size(); ++k)
            if (types[k] != ALERT_LANGUAGE) notices.push_back(alerts[k]);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0][0], "This file is damaged, so I have left it out:");
        EXPECT_EQ(notices[0][1], image.string());
        EXPECT_EQ(kvtest::read_file(image), bytes);
        VEZEZU_finishup();
    }
}

TEST_F(Init, AFailedStartWritesNoPreferenceFile)
{
    // No "Resources" folder at all, then one without its interface image: the fatal alert
    // is the only one, and the shut-down that follows leaves the preference files alone.
    for (bool with_preferences : {false, true}) {
        SCOPED_TRACE(with_preferences);
        if (with_preferences) fs::create_directories(dir.path() / "Resources" / "Preferences");
        alerts.clear();
        types.clear();
        stub_prefs_writes = 0;
        EXPECT_THROW(VEZEZU_init(), fatal_alert);
        VEZEZU_finishup();  // what the fatal alert does next
        EXPECT_EQ(stub_prefs_writes, 0);
        ASSERT_EQ(types.size(), 1u);
        EXPECT_EQ(types[0], ALERT_FATAL);
        EXPECT_EQ(alerts[0][0], "I cannot open the graphics interface file!");
    }
    // A start that got through writes the resolution file at the end.
    kvtest::lay_out_install(dir.path(), false);
    stub_prefs_writes = 0;
    VEZEZU_init();
    VEZEZU_finishup();
    EXPECT_EQ(stub_prefs_writes, 1);
}

// Every program opens at the size asked for (the tools too, naming themselves), or at one the
// display can show.
TEST_F(Init, ASizeTheDisplayCannotShowFallsBackAndIsWrittenBack)
{
    kvtest::lay_out_install(dir.path(), true);
    // The resolution file asks for this size, switching the display mode.
    static int ask_x, ask_y, written_x, written_y;
    program_hooks.handle_prefs = [](int kind, int use, char *) {
        if (kind != 1) return 0;
        if (use == 7) {
            dsp.x_res_req = dsp.x_res_now = ask_x;
            dsp.y_res_req = dsp.y_res_now = ask_y;
        } else {
            written_x = dsp.x_res_req;
            written_y = dsp.y_res_req;
        }
        return 1;
    };
    const struct {
        int ask_x, ask_y;
        std::vector<int> modes;
        int want_x, want_y;
        const char *notice;  // its second line, "" for none
        int desktop_x = 1024, desktop_y = 768;
    } cases[] = {
        {9999, 9999, {1024, 768, 16, 1920, 1080, 16, 1280, 1024, 16}, 1920, 1080,
         "I am using 1920 x 1080 instead, the largest this display offers."},
        {9999, 9999, {800, 600, 16}, 1024, 768, "I am using the default of 1024 x 768 instead.", 800, 600},
        {1600, 1200, {1024, 768, 16, 1280, 1024, 16}, 1280, 1024,
         "I am using 1280 x 1024 instead, the largest this display offers."},
        {1280, 1024, {1024, 768, 16, 1280, 1024, 16}, 1280, 1024, ""},
        {1024, 768, {1280, 1024, 24}, 1024, 768, "", 1280, 1024},  // not listed, but the desktop holds it
    };
    const struct {
        int app;
        const char *name;
    } programs[] = {{APP_VANTREL, "Vantrel"}, {APP_HULLWRIGHT, "Hullwright"}};
    for (const auto &program : programs) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + std::to_string(c.ask_x) + " x " + std::to_string(c.ask_y));
            app_id = program.app;
            PLAT_script_reset();
            PLAT_script_set_mode_list(c.modes);
            PLAT_script_set_desktop_mode(c.desktop_x, c.desktop_y, 16);
            ask_x = c.ask_x;
            ask_y = c.ask_y;
            alerts.clear();
            types.clear();
            VEZEZU_init();
            EXPECT_EQ(dsp.x_res_now, c.want_x);
            EXPECT_EQ(dsp.y_res_now, c.want_y);
            const bool noticed = !alerts.empty() && types[0] == ALERT_NOTICE;
            EXPECT_EQ(noticed, c.notice[0] != 0);
            if (noticed) {
                EXPECT_EQ(alerts[0][0], "This display cannot show the resolution of " + std::to_string(c.ask_x) + " x " +
                                            std::to_string(c.ask_y) + " that " + program.name + " was set to.");
                EXPECT_EQ(alerts[0][1], c.notice);
            }
            VEZEZU_finishup();
            EXPECT_EQ(written_x, c.want_x);
            EXPECT_EQ(written_y, c.want_y);
        }
    }
}

TEST_F(Init, DisplayModeIsSwitchedOnlyWhenAListedModeMatches)
{
    VEZEZU_clear_frame_records();
    dsp.set_res_now = 1;
    dsp.x_res_now = 1024;
    dsp.y_res_now = 768;
    dsp.col_res_now = 16;
    int w, h, b;

    PLAT_script_set_desktop_mode(1024, 768, 16);  // already there
    EXPECT_EQ(VEZEZU_setres(1), 1);

    PLAT_script_set_desktop_mode(1280, 1024, 24);  // no such mode: left as it is
    PLAT_script_set_mode_list({1024, 768, 32, 800, 600, 16});
    EXPECT_EQ(VEZEZU_setres(1), 1);
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w, 1280);

    PLAT_script_set_mode_list({800, 600, 16, 1024, 768, 16});  // switched, and back at the end
    EXPECT_EQ(VEZEZU_setres(1), 1);
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w * 10000 + h * 10 + b / 16, 1024 * 10000 + 768 * 10 + 1);
    EXPECT_EQ(VEZEZU_setres(0), 1);
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w, 1280);

    dsp.set_res_now = 0;  // the program does not touch the display
    EXPECT_EQ(VEZEZU_setres(1), 1);
    PLAT_display_mode(&w, &h, &b);
    EXPECT_EQ(w, 1280);
}

TEST(Constants, UnitsAndTables)
{
    VEZEZU_set_constants();
    EXPECT_NEAR(con.g, 9.79828f, 1e-4f);
    EXPECT_NEAR(con.nmtomtrs, 1852.0f, 1e-2f);
    EXPECT_NEAR(con.ktstomsc, 0.514444f, 1e-5f);
    EXPECT_NEAR(con.radtodeg, 57.29578f, 1e-4f);
    EXPECT_FLOAT_EQ(con.kgstolbs, 1.0f / con.lbstokgs);
    EXPECT_FLOAT_EQ(con.mtltoenl, 1.0f / con.enItomtI);
    EXPECT_FLOAT_EQ(con.hg_tomil, 1.0f / con.milto_hg);
    EXPECT_NEAR(con.endtomed, con.g * con.lbstokgs / std::pow(con.fttomtrs, 4.0f), 1e-3f);
    EXPECT_EQ(con.mtrtopix, 0.0f);
    EXPECT_EQ(con.metric_temp, 0);
    EXPECT_NEAR(lookup_sin[90], 1.0f, 1e-6f);
    EXPECT_NEAR(lookup_cos[180], -1.0f, 1e-6f);
    EXPECT_NEAR(lookup_sin[360], 0.0f, 1e-6f);
    EXPECT_NEAR(lookup_sin[30], 0.5f, 1e-6f);
}

struct scale_case {
    int w, h;
    float scale, xoff, yoff;
};

// The layout is centred across the window; the spare height lies above it in the simulator
// and below it in the tools; a window smaller than the layout keeps its spare too (one narrower
// than the layout and taller than 4:3 was drawn stretched over the spare).
TEST(LayoutScale, LayoutIsCentredAcrossAndTheSpareHeightKeptAboveOrBelow)
{
    const scale_case cases[] = {
        {1024, 768, 1.0f, 0.0f, 0.0f},
        {1280, 1024, 1.25f, 0.0f, 51.2f},
        {1600, 1024, 1.3333333f, 88.0f, 0.0f},
        {1600, 1200, 1.5625f, 0.0f, 0.0f},
        {900, 700, 0.87890625f, 0.0f, 28.4444f},
        {1000, 600, 0.78125f, 128.0f, 0.0f},
    };
    const int keep_app = app_id;
    for (const auto &c : cases) {
        dsp.x_res_now = c.w;
        dsp.y_res_now = c.h;
        VEZEZU_set_layout_scale();
        EXPECT_NEAR(wnd.xy_scale, c.scale, 1e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR(wnd.xoff, c.xoff, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(wnd.yoff, c.yoff, 1e-3f) << c.w << "x" << c.h;
        for (int app : {APP_VANTREL, APP_WINGSMITH}) {
            app_id = app;
            const float bottom = app == APP_VANTREL ? 0.0f : -c.yoff;
            EXPECT_NEAR(layout_window_bottom(), bottom, 1e-3f) << c.w << "x" << c.h;
            EXPECT_NEAR(layout_pixel_y(layout_window_top()), float(c.h), 1e-2f) << c.w << "x" << c.h;
            EXPECT_NEAR(layout_pixel_x(1024.0f + wnd.xoff), float(c.w), 1e-2f) << c.w << "x" << c.h;
            EXPECT_NEAR(pixel_layout_y(layout_pixel_y(300.0f)), 300.0f, 1e-3f);
        }
    }
    app_id = keep_app;
}

TEST(RandomTable, FilledWithinItsRange)
{
    init_rand_rat();
    float lo = 1.0f, hi = 0.0f;
    for (float r : randrat) {
        lo = r < lo ? r : lo;
        hi = r > hi ? r : hi;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 0.9999f);
    EXPECT_GT(hi - lo, 0.9f);
}

TEST(OpenGLReport, AnyVersionFromOnePointTwoOnHasItsFeatures)
{
    const struct {
        const char *version;
        int has12;
    } cases[] = {
        {"1.1 Mesa", 0}, {"1.2", 1}, {"1.5.0 Vendor", 1}, {"2.1 Mesa 22.3.6", 1}, {"3.0", 1},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 1}, {"1.10", 1}, {"", 0}, {"OpenGL", 0}, {nullptr, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(gl_version_has_12(c.version), c.has12) << (c.version ? c.version : "null");
}

TEST(OpenGLReport, ExtensionSearchIsASubstringSearch)
{
    const char *ext = "GL_ARB_multitexture GL_EXT_texture_env_add GL_NV_fog_distance";
    EXPECT_TRUE(gl_has_extension(ext, "GL_NV_fog_distance"));  // the last name
    EXPECT_TRUE(gl_has_extension(ext, "GL_ARB_multitexture"));
    EXPECT_FALSE(gl_has_extension(ext, "GL_ARB_texture_env_add"));
    EXPECT_FALSE(gl_has_extension(nullptr, "GL_ARB_multitexture"));
}

// A software rasteriser gets no anisotropic filtering of the runways (its sampling of a far,
// grazing runway stalls single frames); a hardware driver gets its most.
TEST(OpenGLReport, OnlyAHardwareDriverFiltersAnisotropically)
{
    const struct {
        const char *renderer;
        float most, used;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 16.0f, 1.0f},
        {"softpipe", 16.0f, 1.0f},
        {"Mesa X11 swrast", 2.0f, 1.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 16.0f, 16.0f},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", 16.0f, 16.0f},
        {"", 8.0f, 8.0f},
        {nullptr, 4.0f, 4.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0.0f, 1.0f},  // no extension: the query left it unset
    };
    for (const auto &c : cases)
        EXPECT_EQ(gl_anisotropy_to_use(c.renderer, c.most), c.used) << (c.renderer ? c.renderer : "null");
}

TEST(FatalAlertDeathTest, EndsTheProcessWithAFailureStatus)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    const auto failed = [](int status) {
        for (int code = 1; code < 256; ++code)
            if (::testing::ExitedWithCode(code)(status)) return true;
        return false;
    };
    // The scripted backend has no screen, so the message box goes to stderr instead of waiting.
    EXPECT_EXIT(
        {
            PLAT_use_scripted_backend();
            VEZEZU_alert(0, "fatal", "", "", "", ALERT_FATAL);
        },
        failed, "");
}

}  // namespace

namespace {

TEST_F(Init, LoadsTheInterfaceAndInstrumentFontsIntoANewContext)
{
    kvtest::lay_out_install(dir.path(), false);
    o_tex[3] = TEX_FONT_LINEAR_LIT;  // bound in an earlier context
    VEZEZU_init();
    EXPECT_EQ(o_tex[3], -1);
    EXPECT_EQ(ren.vram[TEX_INTERFACE_ATLAS], 512 * 512 * 4);
    // The instrument fonts load at their first bind (an aircraft's own replace them first).
    for (int slot = TEX_FONT_NEAREST; slot <= TEX_FONT_LINEAR_LIT; ++slot) {
        EXPECT_TRUE(OGL_texture_deferred(slot)) << slot;
        OGL_load_deferred(slot);
        EXPECT_EQ(ren.vram[slot], 512 * 512 * 4) << slot;
    }
    // The interface colours were read before the fonts took the scratch image.
    EXPECT_NEAR(col_rgb[46][1], 212 / 255.0f, 1e-6);
    EXPECT_NEAR(col_rgb[41][0], (col_rgb[37][0] + col_rgb[40][0]) * 0.5f, 1e-6);
}

TEST_F(Init, EmptiesTheSceneryVectors)
{
    kvtest::lay_out_install(dir.path(), false);
    vec_apt.push_back(zero_apt);
    vec_nav.push_back(zero_nav);
    vec_fix.push_back(zero_fix);
    vec_awy.push_back(zero_awy);
    vec_rwy_geo.push_back(zero_rwy_geo);
    vec_MOD.push_back(zero_mod);
    vec_INS.push_back(zero_ins);
    vec_puf.push_back(zero_puf);
    vec_bro.push_back(zero_bro);
    vec_car_any.push_back(zero_car_any);
    VEZEZU_init();
    EXPECT_TRUE(vec_apt.empty() && vec_nav.empty() && vec_fix.empty() && vec_awy.empty() && vec_rwy_geo.empty());
    EXPECT_TRUE(vec_MOD.empty() && vec_INS.empty() && vec_puf.empty() && vec_bro.empty() && vec_car_any.empty());
}

}  // namespace
