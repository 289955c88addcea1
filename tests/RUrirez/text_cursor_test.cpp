// Typing into a text field: the keys edit at the cursor (Left, Right, Home, End, Backspace,
// Delete), and the characters the window system composes (accented letters among them) go in
// whole, while the keys that typed them stay commands. The same in a widget's field and in the
// name field of the file window that saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "HL_BTN.H"
#include "HL_MENUS.H"
#include "HL_OPENSAVE.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"
#include "PLAT_KEYS.H"
#include "io_temp_dir.H"
#include "stub_program.H"
#include "widget_harness.H"

// Its own namespace: the test programs compile their sources several to a unit.
namespace rurirez_text_cursor_test {

using widget_test::before_messages;
using widget_test::frame_body;
using widget_test::WidgetFrame;

namespace {

// A script of typing: these bytes are keys, every other letter (a whole UTF-8 sequence) is
// typed as the window system sends it: its key, which types nothing by itself, then the
// character.
constexpr char LEFT = '\x01', RIGHT = '\x02', HOME = '\x03', END = '\x04', BACKSPACE = '\b', DEL = '\x7f';

void post_key_down_up(int vk, long flags)
{
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYDOWN, vk, PLAT_KEY_MODS_KNOWN | flags);
    PLAT_post_message(wnd.wind, PLAT_MSG_KEYUP, vk, PLAT_KEY_MODS_KNOWN | flags);
}

// Posts one step of the script starting at s[i]; i moves past it.
void post_step(const std::string &s, std::size_t &i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int keys[] = {0, PLAT_VK_LEFT, PLAT_VK_RIGHT, PLAT_VK_HOME, PLAT_VK_END};
    if (c >= 1 && c <= 4) {
        post_key_down_up(keys[c], 0);
        ++i;
        return;
    }
    if (c == BACKSPACE || c == DEL) {
        post_key_down_up(c == BACKSPACE ? PLAT_VK_BACK : PLAT_VK_DELETE, 0);
        ++i;
        return;
    }
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = n == 1 ? c : c & (0x3Fu >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    // The key of an accented letter is another letter's, or a dead key: it types nothing itself.
    int vk = PLAT_VK_LEFTBRACKET;
    if (c >= 'a' && c <= 'z') vk = PLAT_VK_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') vk = c;
    post_key_down_up(vk, PLAT_KEY_TEXT_APART | (c >= 'A' && c <= 'Z' ? PLAT_KEY_SHIFT : 0));
    PLAT_post_message(wnd.wind, PLAT_MSG_CHAR, static_cast<long>(cp), 0);
    i += n;
}

struct edit_case {
    const char *start;
    std::string script;
    const char *text;
};
const edit_case edits[] = {
    {"Fred", std::string{LEFT, LEFT} + "x", "Frxed"},
    {"Fred", std::string{HOME} + "A", "AFred"},
    {"Fred", {HOME, DEL}, "red"},
    {"Fred", {DEL}, "Fred"},  // Delete at the end takes nothing
    {"Fred", {LEFT, BACKSPACE}, "Frd"},
    {"Fred", std::string{HOME, RIGHT, RIGHT, END} + "s", "Freds"},
    {"Fred", {HOME, LEFT, BACKSPACE}, "Fred"},  // nothing before the start
    {"Fred", std::string{RIGHT, RIGHT} + "o", "Fredo"},  // nothing after the end
    {"", "Z\xC3\xBCr", "Z\xC3\xBCr"},  // "Zür" typed
    {"Z\xC3\xBCr", {LEFT, BACKSPACE}, "Zr"},  // the accented letter goes whole
    {"Z\xC3\xBCr", {HOME, RIGHT, RIGHT, DEL}, "Z\xC3\xBC"},
    {"Trs", std::string{LEFT} + "\xC3\xA8", "Tr\xC3\xA8s"},  // "Très"
};

class TextCursor : public WidgetFrame {
protected:
    void TearDown() override
    {
        before_messages() = nullptr;
        WidgetFrame::TearDown();
    }
};

}  // namespace

TEST_F(TextCursor, AWidgetsFieldEditsAtItsCursor)
{
    for (const edit_case &e : edits) {
        SCOPED_TRACE(std::string(e.start) + " to " + e.text);
        char text[40];
        std::strcpy(text, e.start);
        frame_body() = [&] { BTN_enterstring(100, 200, text, 40, 3, "|Name"); };
        mnu.entry_field = -1;
        click(110, 204);
        ASSERT_EQ(mnu.entry_field, 3);
        const int program_keys = stub_key_calls;
        const std::string &script = e.script;
        for (std::size_t i = 0; i < script.size();) {
            post_step(script, i);
            frame();
        }
        EXPECT_STREQ(text, e.text);
        EXPECT_EQ(mnu.entry_field, 3);  // the cursor keys keep the typing going
        EXPECT_EQ(stub_key_calls, program_keys);
    }
}

TEST_F(TextCursor, TheFileWindowsNameEditsAtItsCursor)
{
    kvtest::temp_dir dir;
    const std::string root = dir.path().string() + "/";
    C_to_C(root.c_str(), app_path);
    C_to_C(root.c_str(), wrk_path);
    for (const edit_case &e : edits) {
        SCOPED_TRACE(std::string(e.start) + " to " + e.text);
        const std::string script = e.script + "\r";
        std::size_t at = 0;
        before_messages() = [&] {
            if (wnd.top_win != WIN_FILE_SAVE) return;
            if (at < script.size() && script[at] == '\r') post_key_down_up(PLAT_VK_RETURN, 0), ++at;
            else if (at < script.size()) post_step(script, at);
        };
        char name[500], path[500] = "";
        std::strcpy(name, e.start);
        // A type without an extension of its own keeps the name as typed.
        EXPECT_EQ(VEZEZU_opensave(WIN_FILE_SAVE, 0, name, path), 1);
        EXPECT_STREQ(name, e.text);
        before_messages() = nullptr;
    }
}

// The key of a letter is a command when no field is typed into, and types nothing by itself
// when the window system sends its text apart; control characters type nothing.
TEST_F(TextCursor, KeysStayCommandsAndTheTextComesApart)
{
    post_key_down_up('W', PLAT_KEY_TEXT_APART);
    frame();
    EXPECT_EQ(stub_last_key, 'w');

    char text[40] = "";
    frame_body() = [&] { BTN_enterstring(100, 200, text, 40, 3, ""); };
    click(110, 204);
    post_key_down_up('A', PLAT_KEY_TEXT_APART);
    frame();
    EXPECT_STREQ(text, "");
    PLAT_post_message(wnd.wind, PLAT_MSG_CHAR, 'a', 0);
    frame();
    EXPECT_STREQ(text, "a");
    // Control characters and the keys that end the typing type nothing as characters.
    for (long cp : {0x09L, 0x7FL, 0x85L, long('-'), long('+')}) PLAT_post_message(wnd.wind, PLAT_MSG_CHAR, cp, 0);
    frame();
    EXPECT_STREQ(text, "a");
}

// An accented name typed into a list's search is found (its letters were dropped, so "Zür"
// searched for "Zr" and found nothing).
TEST_F(TextCursor, AnAccentedNameTypedIntoAListsSearchIsFound)
{
    for (const char *name : {"Zermatt", "Zurich Kloten", "Z\xC3\xBCrich"}) {
        vec_apt_struct apt = zero_apt;
        std::snprintf(apt.name, sizeof apt.name, "%s", name);
        vec_apt.push_back(apt);
    }
    char search[500] = "";
    int sel = 0;
    VEZEZU_window_open(5, 1024.0f, 768.0f, "");
    frame_body() = [&] {
        if (wnd.top_win == 5) BTN_big_name_list(BIG_LIST_AIRPORTS, 20, 300, &sel, 0, 2, search);
    };
    click(100, 300 - 128);  // the search field
    const std::string typed = "Z\xC3\xBCr";
    for (std::size_t i = 0; i < typed.size();) {
        post_step(typed, i);
        frame();
    }
    EXPECT_STREQ(search, "Z\xC3\xBCr");
    EXPECT_EQ(sel, 2);
    vec_apt.clear();
}

}  // namespace rurirez_text_cursor_test
