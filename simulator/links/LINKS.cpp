// The links' table of calls to the shell, filled by the shell at start-up.
#include "LINKS.H"

links_services lnk_services;
