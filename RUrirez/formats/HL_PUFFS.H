// The puff store: every live smoke, dust, spray and water puff of the simulator sits in
// vec_puf. A dead slot goes on a free list and is reused before the vector grows, so adding
// a puff takes the same time however many there are.
#pragma once

#include <cstddef>

// No more puffs than this live at once; a puff beyond is dropped and counted.
const std::size_t PUFF_STORE_CAP = 20000;

// Adds one puff: position, own velocity (m/s), floor (the centre stays size above it),
// half-size and its growth (m, m/s), life (s), palette colour, opacity at birth and the
// reversed-propeller mark. Velocity, size and life get a random spread of +-15 %, the
// growth 10-20 % of size x dsize, the spin a random start. A life below 1 s or a value
// that is not finite adds nothing.
void add_puff(float x, float y, float z, float vx, float vy, float vz, float miny, float size, float dsize,
              float agemax, int color, float alpha, int isrev);
// Frees slot k of vec_puf (in_play 0) and lists it for reuse; a free or unknown slot is left.
void puff_free(std::size_t k);
// Empties vec_puf and its free list: whoever clears the puffs calls this.
void puffs_clear();
// Puffs refused because the store was full, since the last puffs_clear.
long long puffs_dropped();
// Slots add_puff has looked at since the last puffs_clear (one per add while the list is sound).
long long puff_slot_visits();
