// Vantrel: entry point and its answers to the library's calls.
#include "SIM_MAIN.H"

#include "HL_TYPES.H"
#include "Hl_MNW.H"
#include "IO_PRF.H"

int WinMain(void *instance, void *previous_instance, char *, int show_flag)
{
    SIM_install_services();
    return VEZEZU_main(APP_VANTREL, instance, previous_instance, show_flag, SIM_program_hooks(), SIM_own_setup);
}
