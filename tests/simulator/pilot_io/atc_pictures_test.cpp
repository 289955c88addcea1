// The communications window drawn at KSBD from the shipped airport and navaid files: its
// menu on the ground and its list of the region's ILSs, left beside the build for the
// README (atc_menu.png, atc_ils_list.png).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HL_GRAPH.H"
#include "HL_TYPES.H"
#include "IO_ACF.H"
#include "IO_APT.H"
#include "IO_NAV.H"
#include "PILOT_IO.H"
#include "SCENERY.H"
#include "draw_test.H"
#include "screen_shot.H"
#include "IO_UTILS.H"
#include "frame_records.H"
#include "HL_TYPES_SET.H"

namespace {

// The test draws the controller's window from real data files and saves two pictures, checking
// that each shows something and that they differ. SetUp keeps the global records and swaps the
// airport and navaid lists into empty members, so the readers start with empty lists; TearDown
// swaps them back. Between the two the test reads the files, marks what lies in the region,
// borrows an aircraft's registration, and sets the window's page, row and column by hand before
// drawing.
class AtcPictures : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        keep_frame_.take(), keep_dvc_ = dvc, keep_msc_ = msc, keep_env_ = env, keep_flt_ = flt[0];
        std::memcpy(keep_tail_, pln[0].tailnum, sizeof keep_tail_);
        keep_apt_.swap(vec_apt);
        keep_nav_.swap(vec_nav);
    }
    void TearDown() override
    {
        // The window's own state is cleared and not restored, as SetUp keeps no copy of it.
        atc_clear_state();
        keep_frame_.put_back(), dvc = keep_dvc_, msc = keep_msc_, env = keep_env_, flt[0] = keep_flt_;
        std::memcpy(pln[0].tailnum, keep_tail_, sizeof keep_tail_);
        keep_apt_.swap(vec_apt);
        keep_nav_.swap(vec_nav);
        DrawTest::TearDown();
    }

private:
    frame_records_copy keep_frame_;
    devices_struct keep_dvc_{};
    misc_struct keep_msc_{};
    enviro_struct keep_env_{};
    flt_struct keep_flt_{};
    char keep_tail_[40];
    std::vector<vec_apt_struct> keep_apt_;
    std::vector<vec_nav_struct> keep_nav_;
};

TEST_F(AtcPictures, MenuAtKsbdAndItsIlsList)
{
    NEED_GL();
    if (!draw_test::load_interface_look()) GTEST_SKIP() << "no interface image";
    const std::string data = std::string(KESTOVAR_INSTALL_DIR) + "/Resources/Earth nav data/";
    C_to_C((data + "apt.dat").c_str(), pth.apt_path);
    C_to_C((data + "nav.dat").c_str(), pth.nav_path);
    ASSERT_EQ(IO_apt(0), 1);
    IO_nav(0);
    // The region around KSBD: 33..35 N, 119..116 W.
    auto inside = [](float lat, float lon) { return lat >= 33.0f && lat <= 35.0f && lon >= -119.0f && lon <= -116.0f; };
    int ksbd = -1;
    for (int a = 0; a < static_cast<int>(vec_apt.size()); ++a) {
        vec_apt_struct &p = vec_apt[a];
        // An airport is placed by its first runway, so one with no runways counts as outside; the
        // empty test must come first or rwy[0] would be read from an empty list.
        p.inreg = !p.rwy.empty() && inside(p.rwy[0].lat, p.rwy[0].lon);
        // Five characters take in the terminating zero, so a longer identifier that begins with
        // KSBD does not match.
        if (std::strncmp(p.id, "KSBD", 5) == 0) ksbd = a;
    }
    for (vec_nav_struct &n : vec_nav) n.inreg = inside(n.lat, n.lon);
    ASSERT_GE(ksbd, 0);
    msc.loc_apt_wrl = ksbd;
    // The default airliner's registration, as a newcomer's first flight calls.
    {
        // Aircraft 9 is borrowed to read the file, and app_path is pointed at the install folder
        // while its path is built. Both are put back before the ASSERT on the result, since a
        // failing ASSERT leaves the function at once and would skip the restoring.
        const auto keep = std::make_unique<pln_struct>(pln[9]);
        const std::string keep_app = app_path;
        C_to_C((std::string(KESTOVAR_INSTALL_DIR) + "/").c_str(), app_path);
        C_plus_C(app_path, ACF_DEFAULT_PATH, pln[9].path);
        const int read = IO_acf(0, 9, 0);
        std::memcpy(pln[0].tailnum, pln[9].tailnum, sizeof pln[0].tailnum);
        pln[9] = *keep;
        C_to_C(keep_app.c_str(), app_path);
        ASSERT_EQ(read, 1);
    }
    flt[0].onground_all = 1;
    inp.mouse_clicked = 0;
    inp.mx = inp.my = -100.0f;
    // With the remembered mouse place equal to the present one the window sees no movement and
    // keeps the row and column set below.
    atc_mouse_x = inp.mx, atc_mouse_y = inp.my;
    atc_window_on = 1;

    auto frame = [] {
        glClearColor(0.45f, 0.55f, 0.7f, 1.0f);  // a sky behind the half-transparent window
        glClear(GL_COLOR_BUFFER_BIT);
        // The batch ends when the lambda returns, so it is closed before shoot() reads the
        // picture.
        OGL_batch_scope batch;
        OGL_grayrect(2, 453, 1022, 748, 0.5f);
        atc_window(0);
    };
    atc_page = 0, atc_row = 0, atc_col = 0;
    frame();
    const auto menu = draw_test::shoot("atc_menu.png");
    EXPECT_GT(draw_test::pixels_of(menu, 86), 50);  // the expected call, filing, in its colour

    atc_page = 5, atc_row = 2, atc_col = 0;
    frame();
    const auto list = draw_test::shoot("atc_ils_list.png");
    char first[500];
    // A picture of an empty list would still differ from the menu, so the first entry's text is
    // checked as well.
    atc_list_text(0, first);
    EXPECT_STRNE(first, "");
    EXPECT_NE(menu, list);
    glClearColor(0, 0, 0, 1);
}

}  // namespace
