#include "HL_PUFFS.H"

#include <cmath>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES_VEC.H"

namespace {

std::vector<std::size_t> free_slots;
long long dropped, visits;

float spread() { return 0.85f + kv_rand_draw_unit(0.3f); }

// A slot to write: the last freed one still free, else a new one at the end.
bool take_slot(std::size_t *k)
{
    while (!free_slots.empty()) {
        const std::size_t s = free_slots.back();
        free_slots.pop_back();
        ++visits;
        // vec_puf may have been cut or refilled by hand since the slot was listed.
        if (s < vec_puf.size() && vec_puf[s].in_play == 0) {
            *k = s;
            return true;
        }
    }
    if (vec_puf.size() >= PUFF_STORE_CAP) return false;
    // The store takes its whole room at its first puff, so a growing flow of puffs never
    // allocates in a frame.
    if (vec_puf.capacity() < PUFF_STORE_CAP) vec_puf.reserve(PUFF_STORE_CAP);
    ++visits;
    vec_puf.push_back(zero_puf);
    *k = vec_puf.size() - 1;
    return true;
}

}  // namespace

void add_puff(float x, float y, float z, float vx, float vy, float vz, float miny, float size, float dsize,
              float agemax, int color, float alpha, int isrev)
{
    for (float v : {x, y, z, vx, vy, vz, miny, size, dsize, agemax, alpha})
        if (!std::isfinite(v)) return;
    if (!(agemax >= 1.0f)) return;
    std::size_t k;
    if (!take_slot(&k)) {
        ++dropped;
        return;
    }
    const float k1 = spread(), k2 = spread(), k3 = spread();
    const float k4 = 0.1f + kv_rand_draw_unit(0.1f);
    vec_puf_struct &p = vec_puf[k];
    p.in_play = 1;
    p.s_x = x, p.s_y = y, p.s_z = z;
    p.s_vx = vx * k1, p.s_vy = vy * k1, p.s_vz = vz * k1;
    p.s_miny = miny;
    p.s_size = size * k2;
    p.s_dsize = k4 * size * dsize;
    p.s_agemax = agemax * k3;
    p.s_color = color;
    p.s_alpha = alpha;
    p.s_rot = kv_rand_draw_unit(360.0f);
    p.s_age = 0.0f;
    p.s_isrev = isrev;
}

void puff_free(std::size_t k)
{
    if (k >= vec_puf.size() || vec_puf[k].in_play == 0) return;
    vec_puf[k].in_play = 0;
    if (free_slots.capacity() < PUFF_STORE_CAP) free_slots.reserve(PUFF_STORE_CAP);
    free_slots.push_back(k);
}

void puffs_clear()
{
    vec_puf.clear();
    free_slots.clear();
    dropped = visits = 0;
}

long long puffs_dropped() { return dropped; }

long long puff_slot_visits() { return visits; }
