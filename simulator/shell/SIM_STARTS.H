// The special starts' steps inside init_flt (private to the shell): each runs at its place
// in the flight set-up's order of steps and does nothing for the other start kinds.
#pragma once

#include "FLIGHT_MODEL.H"

// Peer slot 0 is enabled and answering: plane slot 1 is the other player's.
int multiplayer();
// The start's notice, type 16, back to the flight.
void start_notice(const char *l1, const char *l2, const char *l3, const char *l4);

// Refusals before anything changes (PCATD approval, a missing partner, no Edwards): 1 when
// the start is refused.
int special_refused(int how);
// The carrier catapult re-centres the region on the carrier.
void special_recenter(int how);
// Options the start needs switched on, and its aircraft loaded with their briefings.
void special_options(int how);
void special_aircraft(int how);
// The start flags of set.
void special_flags(int how);
// The partner in slot 1 for formation, tanker and mothership starts.
void special_second_aircraft(int how);
// Nearest strip or helipad: selects that airport and runway and moves the region there; 1
// when the start goes on as a runway start.
int special_strip(int how);
// The placements of the ship, catapult, water, formation, refuelling, drop, fire, building
// and re-entry starts; 0 when the region has nothing suitable (the call then ends). The
// building start gives back its pad's deck in *pad, where its approach is trimmed down to.
int special_place(int how, final_aim *pad);
// The tow plane ahead on the runway, after the runway placement.
void special_towplane(int how);
