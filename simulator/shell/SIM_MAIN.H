// Vantrel's entry; the shell's services are declared in SHELL.H.
#pragma once

#include "SHELL.H"
