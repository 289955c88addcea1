// Stand-ins for the window groups that have not landed: their windows open with title, size,
// tabs and background and nothing inside. One block per group; whoever lands a group's file
// deletes its block here in the same commit.
#include "PLN_WINDOWS.H"

// Speeds, limits, names and lights (PLN_SPEEDS).
void speeds_window(int, float) {}

// Panel layout and custom instruments (PLN_PANEL).
void panel_windows(int, float) {}

// Weight and balance (PLN_WEIGHT).
void weight_window(int, float) {}

// Part airfoils, vectoring and rotors (PLN_FOILS).
void foil_windows(int, float) {}

// Control mixing and stability augmentation (PLN_MIXING).
void mixing_windows(int, float) {}

// Weapon list and weapon editor (PLN_WEAPONS); the editor's body page (tab 3) is the body
// shape editor's, which the real group calls the same way.
void weapon_windows(int win, float top) { body_windows(win, top); }
