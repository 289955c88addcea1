// The aircraft file (.acf): reading and writing pln_struct, byte-order correction and the
// conversion of version 600 and 626 files.
#pragma once

#include "ACF_CHECK.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"

enum { ACF_VERSION = 700, ACF_VERSION_626 = 626, ACF_VERSION_600 = 600 };

// io 1 writes pln[p] to its path, io 0 reads that file into pln[p]; check is the mode handed
// to ACF_check after a read (0 notice, 1 fatal). 1 when the file was written or read; an
// airfoil a read found nowhere is left in afl_missing() (IO_AFL.H) for the caller to judge.
int IO_acf(int io, int p, int check);

// The installation's default aircraft, in the installation's path form: what Vantrel flies and
// Hullwright opens at their first start.
constexpr const char *ACF_DEFAULT_NAME = "United-Air.acf";
constexpr const char *ACF_DEFAULT_PATH = "Aircraft:Heavy Metal:B747-400 United:United-Air.acf";

// The version (700, 626 or 600) of the aircraft file at path when the reader would take it
// whole: inside the installation, a known header and a body of exactly that version's size;
// 0 otherwise. Nothing is shown or loaded.
int IO_acf_probe(const char *path);

// A body in the other byte order (is_APL not 0) is put right in place, its texts kept whole.
void rev_bytes_new(int p);

// The legacy record that version 600 and 626 files are read into before conversion.
extern OLD_planestruct old;

// Part number of the legacy layout (0-56) to the current one; others pass unchanged.
int new_en(int old_part);
// Byte-order correction of old, in place.
void rev_bytes_old();
// old into pln[p], filling what the legacy format did not have.
void ACF_old_to_new(int p);

// Hullwright's table of instrument sizes by type (dx_use, dy_use of its settings): the
// conversion of a legacy aircraft sizes every used panel slot from it. Only Hullwright sets it.
extern void (*acf_ins_size_hook)(int ins_type, float *delx, float *dely);

// The folder of the aircraft in pln[p]: its path without the file name at the end.
void acf_folder(int p, char (&out)[500]);
