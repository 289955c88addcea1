/* The sample plug-in: a plug-in menu with one item, "Show sample readout". While shown it
 * reads the indicated airspeed, altitude and heading, sets the heading bug to the heading
 * and writes one line of text at the top left of the screen. It starts hidden. */
#include <math.h>
#include <stdio.h>

#include "kestovar_plugin.h"

#define EXPORT __attribute__((visibility("default")))

static const kv_plugin_api *api;
static kv_dataref *airspeed, *altitude, *heading, *heading_bug;
static int menu = -1, item_code = -1, shown = 0;

/* 12345 as "12,345" (out holds at least 16 bytes). */
static void thousands(int value, char *out)
{
    char digits[16];
    const int negative = value < 0;
    unsigned v = negative ? 0u - (unsigned)value : (unsigned)value;
    int n = 0, k = 0;
    do {
        if (n > 0 && n % 3 == 0) digits[k++] = ',';
        digits[k++] = (char)('0' + v % 10);
        v /= 10;
        ++n;
    } while (v && k < 14);
    if (negative) digits[k++] = '-';
    for (int i = 0; i < k; ++i) out[i] = digits[k - 1 - i];
    out[k] = 0;
}

EXPORT int kv_plugin_start(const kv_plugin_api *a)
{
    api = a;
    airspeed = api->find_dataref("sim/flightmodel/position/indicated_airspeed");
    altitude = api->find_dataref("sim/flightmodel/misc/h_ind");
    heading = api->find_dataref("sim/flightmodel/position/magpsi");
    heading_bug = api->find_dataref("sim/cockpit/autopilot/heading_mag");
    menu = api->host->create_menu(0, 0, "Sample");
    if (menu >= 0) item_code = api->host->append_menu_item(menu, 0, "Show sample readout", 0);
    api->host->debug_string("Sample plug-in: started\n");
    return 1;
}

EXPORT void kv_plugin_stop(void)
{
    if (menu >= 0) api->host->destroy_menu(menu);
    menu = item_code = -1;
    api->host->debug_string("Sample plug-in: stopped\n");
}

EXPORT void kv_plugin_enable(void) { api->host->debug_string("Sample plug-in: enabled\n"); }

EXPORT void kv_plugin_disable(void)
{
    shown = 0;
    api->host->debug_string("Sample plug-in: disabled\n");
}

EXPORT int kv_plugin_menu(int code)
{
    if (code != item_code || item_code < 0) return 1;
    shown = !shown;
    return 0;
}

EXPORT int kv_plugin_check_menu(int m, int item, int *state)
{
    if (m != menu || item != 0 || !state) return 1;
    *state = shown;
    return 0;
}

EXPORT int kv_plugin_draw(int phase)
{
    if (phase != KV_PHASE_OVERLAYS_AFTER || !shown) return 1;
    const int kt = (int)lroundf(api->get_float(airspeed));
    /* The altitude is kept in metres. */
    const int ft = (int)lroundf(api->get_float(altitude) / 0.3048f);
    int hdg = (int)lroundf(api->get_float(heading)) % 360;
    if (hdg <= 0) hdg += 360;
    api->set_float(heading_bug, (float)hdg);
    char feet[16], line[96];
    thousands(ft, feet);
    snprintf(line, sizeof line, "Sample plug-in: %d kt %s ft hdg %03d", kt, feet, hdg);
    float white[3] = {1.0f, 1.0f, 1.0f};
    api->host->draw_string(white, 10, 730, line, NULL, 0);
    return 1;
}
