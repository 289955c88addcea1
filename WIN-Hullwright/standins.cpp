// Stand-ins for the window groups that have not landed: their windows open with title, size,
// tabs and background and nothing inside. One block per group; whoever lands a group's file
// deletes its block here in the same commit.
#include "PLN_WINDOWS.H"

// Speeds, limits, names and lights (PLN_SPEEDS).
void speeds_window(int, float) {}

// Panel layout and custom instruments (PLN_PANEL).
void panel_windows(int, float) {}

// Engines (PLN_ENGINES).
void engine_window(int, float) {}

// Systems and control surfaces (PLN_SYSTEMS).
void systems_windows(int, float) {}

// Wings, stabilizers, additional wings and pylons (PLN_WINGS).
void wing_windows(int, float) {}

// Bodies and the body shape editor (PLN_BODIES).
void body_windows(int, float) {}

// Landing gear (PLN_GEAR).
void gear_window(int, float) {}

// Weight and balance (PLN_WEIGHT).
void weight_window(int, float) {}

// Part airfoils, vectoring and rotors (PLN_FOILS).
void foil_windows(int, float) {}

// Control mixing and stability augmentation (PLN_MIXING).
void mixing_windows(int, float) {}

// Weapon list and weapon editor (PLN_WEAPONS).
void weapon_windows(int, float) {}
