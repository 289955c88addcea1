// The script of the stand-in button-panel driver: what the test sets (module counts, dial
// and switch values) and the calls the driver recorded, one a line. The driver exports it
// as `panel_script`.
#pragma once

extern "C" {
struct panel_driver_script {
    int init_result;
    int radios, buttons, toggles, levers;
    int outer[4], inner[4];
    int button_bits, toggle_bits, lever_dial, lever_bits;
    char calls[8192];
};
}
