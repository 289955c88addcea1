// Declarations of library calls whose real code has not landed yet, grouped by the module
// that will own them. Their temporary bodies are in STANDINS.cpp. Whoever lands the real
// module includes its header where this one is included and deletes its block here.
#pragma once
