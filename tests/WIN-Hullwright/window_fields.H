// Driving Hullwright's windows as a user does: the default airliner read, a window opened by
// its command, and clicks on the widgets at the places the window lays them out (a digit's
// arrows, a check box, a list's pop-up item, a drag in a view).
#pragma once

#include <cstring>

#include "HL_BTN.H"
#include "hullwright_harness.H"
#include "HL_GRAPH.H"
#include "HL_MENUS.H"
#include "HL_WINDOWS.H"
#include "HL_TYPES.H"

namespace hullwright_test {

class WindowFields : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        C_to_C("United-Air.acf", pln[0].name);
        C_to_C(installed("Aircraft/Heavy Metal/B747-400 United/United-Air.acf").c_str(), pln[0].path);
        ASSERT_EQ(read_acf(1, 0), 1);
        alerts.clear();
    }

    // The window opened by its command and drawn once.
    void open(int win)
    {
        APPLICATION_handlemenu(win);
        ASSERT_EQ(wnd.top_win, win);
        frame();
    }

    // One click on the up (or down) arrow of digit `digit` of the number field at (x, y).
    static void step(float x, float y, int digit, bool up = true)
    {
        click(x + 10.0f * digit + 5.0f, up ? y + 15.0f : y - 12.0f);
    }
    static void steps(float x, float y, int digit, int n)
    {
        for (int i = 0; i < (n < 0 ? -n : n); ++i) step(x, y, digit, n > 0);
    }
    // A check box at (x, y).
    static void tick(float x, float y) { click(x, y + 4.0f); }
    // The list at (x, y) opened and its item chosen.
    static void choose(float x, float y, int item)
    {
        click(x + 10.0f, y + 3.0f);
        ASSERT_EQ(prg.menu_up, 1019);
        click((mnu.itemx1[1019][item] + mnu.itemx2[1019][item]) * 0.5f,
              (mnu.itemy1[1019][item] + mnu.itemy2[1019][item]) * 0.5f);
    }
    // The button goes down at (x1, y1), the mouse moves to (x2, y2) and the button goes up.
    static void drag(float x1, float y1, float x2, float y2)
    {
        post_move(x1, y1);
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONDOWN, 0, 0);
        frame();
        post_move(x2, y2);
        frame();
        PLAT_post_message(wnd.wind, PLAT_MSG_LBUTTONUP, 0, 0);
        frame();
    }
};

}  // namespace hullwright_test
