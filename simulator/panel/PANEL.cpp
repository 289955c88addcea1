// The panel's table of calls upward, filled by the shell at start-up.
#include "PANEL.H"

panel_services pnl_services;
