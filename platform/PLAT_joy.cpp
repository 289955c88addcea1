// Game controllers through SDL's joystick API, polled by the caller once a frame.
#include "PLAT.H"
#include "PLAT_internal.H"

#include <SDL.h>

#include <cstring>
#include <map>

namespace {

struct slot_rec {
    SDL_Joystick *joy = nullptr;
    SDL_JoystickID id = -1;
    SDL_JoystickGUID guid{};
    int used = 0, n_axes = 0, n_hats = 0, n_buttons = 0, right_x = -1;
};

bool g_init = false;
bool g_virtual_only = false;
slot_rec g_slot[PLAT_JOY_SLOTS];
std::map<int, SDL_Joystick *> g_test;  // handle (instance id) -> the test's own reference

int device_index_of(SDL_JoystickID id)
{
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

bool is_open(SDL_JoystickID id)
{
    for (auto &s : g_slot)
        if (s.joy && s.id == id) return true;
    return false;
}

int right_stick_x_of(int device)
{
    if (!SDL_IsGameController(device)) return -1;
    SDL_GameController *gc = SDL_GameControllerOpen(device);
    if (!gc) return -1;
    SDL_GameControllerButtonBind b = SDL_GameControllerGetBindForAxis(gc, SDL_CONTROLLER_AXIS_RIGHTX);
    int r = b.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? b.value.axis : -1;
    SDL_GameControllerClose(gc);
    return r < PLAT_JOY_AXES ? r : -1;
}

// Opens controllers that arrived since the last poll into the slot their kind last
// held, else the first slot never used or whose controller is gone.
void take_new_devices()
{
    for (int d = 0; d < SDL_NumJoysticks(); ++d) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(d);
        if (id < 0 || is_open(id)) continue;
        if (g_virtual_only && !SDL_JoystickIsVirtual(d)) continue;
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(d);
        int pick = -1;
        for (int s = 0; s < PLAT_JOY_SLOTS && pick < 0; ++s)
            if (!g_slot[s].joy && g_slot[s].used && !std::memcmp(&g_slot[s].guid, &guid, sizeof guid)) pick = s;
        for (int s = 0; s < PLAT_JOY_SLOTS && pick < 0; ++s)
            if (!g_slot[s].joy) pick = s;
        if (pick < 0) return;  // three in use: the rest are not opened
        SDL_Joystick *j = SDL_JoystickOpen(d);
        if (!j) continue;  // a device that fails to open is left alone
        slot_rec &s = g_slot[pick];
        s.joy = j;
        s.id = id;
        s.guid = guid;
        s.used = 1;
        s.n_axes = SDL_JoystickNumAxes(j);
        s.n_hats = SDL_JoystickNumHats(j);
        s.n_buttons = SDL_JoystickNumButtons(j);
        if (s.n_axes < 0) s.n_axes = 0;
        if (s.n_axes > PLAT_JOY_AXES) s.n_axes = PLAT_JOY_AXES;
        if (s.n_hats < 0) s.n_hats = 0;
        if (s.n_hats > PLAT_JOY_HATS) s.n_hats = PLAT_JOY_HATS;
        if (s.n_buttons < 0) s.n_buttons = 0;
        if (s.n_buttons > PLAT_JOY_BUTTONS) s.n_buttons = PLAT_JOY_BUTTONS;
        s.right_x = right_stick_x_of(d);
    }
}

int hat_direction(Uint8 h)
{
    switch (h) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;  // centred, or an impossible pair such as up and down
    }
}

SDL_Joystick *test_joy(int handle)
{
    auto it = g_test.find(handle);
    return it == g_test.end() ? nullptr : it->second;
}

}  // namespace

int PLAT_joy_init()
{
    if (g_init) return 1;
    // Controllers are read whether or not one of our windows has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return 0;
    // We poll the sticks, so their motion makes no events that pile up without a window; a
    // pressed button is an event, so that a resting frame loop wakes at once. We read the
    // controllers ourselves (each poll, and every 20 ms of a wait): SDL left to do it would
    // turn every wait into a loop of 1 ms sleeps.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_EventState(SDL_JOYBUTTONDOWN, SDL_ENABLE);
    g_init = true;
    SDL_JoystickUpdate();
    take_new_devices();
    return 1;
}

void PLAT_joy_poll(PLAT_joy_slot out[PLAT_JOY_SLOTS])
{
    std::memset(out, 0, sizeof(PLAT_joy_slot) * PLAT_JOY_SLOTS);
    for (int s = 0; s < PLAT_JOY_SLOTS; ++s) out[s].right_stick_x = -1;
    if (!g_init) return;
    SDL_JoystickUpdate();
    for (auto &s : g_slot)
        if (s.joy && !SDL_JoystickGetAttached(s.joy)) {
            SDL_JoystickClose(s.joy);
            s.joy = nullptr;
            s.id = -1;
        }
    take_new_devices();
    for (int k = 0; k < PLAT_JOY_SLOTS; ++k) {
        slot_rec &s = g_slot[k];
        PLAT_joy_slot &o = out[k];
        o.used = s.used;
        o.n_axes = s.n_axes;
        o.n_hats = s.n_hats;
        o.right_stick_x = s.right_x;
        for (int h = 0; h < PLAT_JOY_HATS; ++h) o.hat[h] = -1;
        if (!s.joy) continue;
        o.present = 1;
        for (int a = 0; a < s.n_axes; ++a) {
            int v = SDL_JoystickGetAxis(s.joy, a);
            o.axis[a] = v < 0 ? v * 100.0f / 32768.0f : v * 100.0f / 32767.0f;
        }
        for (int h = 0; h < s.n_hats; ++h) o.hat[h] = hat_direction(SDL_JoystickGetHat(s.joy, h));
        for (int b = 0; b < s.n_buttons; ++b) o.button[b] = SDL_JoystickGetButton(s.joy, b) ? 1 : 0;
    }
}

bool plat_joy_attached() { return g_init && SDL_NumJoysticks() > 0; }

void plat_joy_update()
{
    if (g_init) SDL_JoystickUpdate();
}

int plat_joy_take_presses()
{
    if (!g_init) return 0;
    SDL_JoystickUpdate();
    SDL_Event e[16];
    int presses = 0, n;
    while ((n = SDL_PeepEvents(e, 16, SDL_GETEVENT, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONDOWN)) > 0) presses += n;
    return presses;
}

void PLAT_joy_close()
{
    if (!g_init) return;
    for (auto &s : g_slot) {
        if (s.joy) SDL_JoystickClose(s.joy);
        s = slot_rec();
    }
    for (auto &t : g_test) SDL_JoystickClose(t.second);
    g_test.clear();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    g_init = false;
}

void PLAT_joy_test_virtual_only(int on) { g_virtual_only = on != 0; }

int PLAT_joy_test_attach(int n_axes, int n_hats, int n_buttons)
{
    if (!g_init && !PLAT_joy_init()) return -1;
    int d = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, n_axes, n_buttons, n_hats);
    if (d < 0) return -1;
    SDL_Joystick *j = SDL_JoystickOpen(d);
    if (!j) return -1;
    int id = SDL_JoystickInstanceID(j);
    g_test[id] = j;
    return id;
}

void PLAT_joy_test_detach(int handle)
{
    SDL_Joystick *j = test_joy(handle);
    if (!j) return;
    int d = device_index_of(handle);
    SDL_JoystickClose(j);
    g_test.erase(handle);
    if (d >= 0) SDL_JoystickDetachVirtual(d);
}

void PLAT_joy_test_axis(int handle, int axis, int raw)
{
    if (SDL_Joystick *j = test_joy(handle)) SDL_JoystickSetVirtualAxis(j, axis, (Sint16)raw);
}

void PLAT_joy_test_hat(int handle, int hat, int sdl_bits)
{
    if (SDL_Joystick *j = test_joy(handle)) SDL_JoystickSetVirtualHat(j, hat, (Uint8)sdl_bits);
}

void PLAT_joy_test_button(int handle, int button, int down)
{
    if (SDL_Joystick *j = test_joy(handle)) SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
}
