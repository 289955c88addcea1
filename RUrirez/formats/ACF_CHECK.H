// Aircraft checks and automatic settings: what follows from the rest of an aircraft record,
// and the first inconsistency that would make it unflyable.
#pragma once

#include "HL_TYPES.H"

// Derives the settings of pln[p] that follow from the rest of the record: sides of parts,
// control-surface element ranges, element areas and chords, equipment flags from the panel,
// sound references and trim limits.
void ACF_autoset(int p);

// How ACF_check tells a problem: a notice, a fatal alert, or not at all (the caller lists it).
enum { ACF_CHECK_NOTICE = 0, ACF_CHECK_FATAL = 1, ACF_CHECK_QUIET = 2 };

// Reports the first problem of pln[p] as the mode says (any mode but 0 and 2 is fatal) and
// returns 1; with no problem, takes retired instruments off the panel and returns 0.
int ACF_check(int p, int mode);
