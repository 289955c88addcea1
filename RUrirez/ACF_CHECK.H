// Aircraft checks and automatic settings: what follows from the rest of an aircraft record,
// and the first inconsistency that would make it unflyable.
#pragma once

#include "HL_TYPES.H"

// Derives the settings of pln[p] that follow from the rest of the record: sides of parts,
// control-surface element ranges, element areas and chords, equipment flags from the panel,
// sound references and trim limits.
void ACF_autoset(int p);

// Reports the first problem of pln[p] (mode 0 a notice, any other mode a fatal alert) and
// returns; with no problem, takes retired instruments off the panel.
void ACF_check(int p, int mode);
