// The pilot input and output's table of calls upward, filled by the shell at start-up.
#include "PILOT_IO.H"

pilot_io_services pio_services;
