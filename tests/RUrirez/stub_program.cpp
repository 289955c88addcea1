// A stand-in program for the shared library's tests: it answers the library's calls and does nothing.
#include "stub_program.H"

#include "HL_TYPES.H"
#include "HL_GRAPH.H"

int stub_update_calls;
int stub_prefs_reads;
int stub_prefs_writes;
int stub_menu_calls;
int stub_last_menu_code;
int stub_key_calls;
int stub_last_key_kind, stub_last_key;
int stub_top_win_at_key;
void (*stub_key_action)(int kind, int key);

namespace {

void APPLICATION_update() { ++stub_update_calls; }
void APPLICATION_handlemenu(int code)
{
    ++stub_menu_calls;
    stub_last_menu_code = code;
}
void APPLICATION_handlekey(int kind, int key)
{
    ++stub_key_calls;
    stub_last_key_kind = kind;
    stub_last_key = key;
    stub_top_win_at_key = wnd.top_win;
    if (stub_key_action) stub_key_action(kind, key);
}
int handle_prefs(int, int use, char *)
{
    if (use == 7) ++stub_prefs_reads;
    if (use == 8) ++stub_prefs_writes;
    return 0;
}

}  // namespace

program_hooks_struct stub_program_hooks()
{
    program_hooks_struct hooks{};
    hooks.APPLICATION_update = APPLICATION_update;
    hooks.APPLICATION_handlemenu = APPLICATION_handlemenu;
    hooks.APPLICATION_handlekey = APPLICATION_handlekey;
    hooks.handle_prefs = handle_prefs;
    return hooks;
}

namespace {
// The library's tests run with the stand-in program's table in place.
const int stub_installed = (program_hooks = stub_program_hooks(), 1);
}  // namespace
