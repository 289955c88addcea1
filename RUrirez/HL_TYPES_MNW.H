#pragma once

#include <cstdio>

// The alert log "Error.out" in the application folder.
extern std::FILE *xer;
