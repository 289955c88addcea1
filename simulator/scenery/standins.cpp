// Stand-ins for the scenery's services that have not landed yet, one block per module.
// Whoever lands a module deletes its block here: a service left without its real code
// then fails the link.
#include "SCENERY.H"

#include <cstring>

#include "HL_TYPES.H"
#include "IN_LINE.H"

// ---- Linear features per mesh cell: the region keeps none yet.
const std::vector<vec_lin_struct> &regn_cell_lines(int, int, int)
{
    static const std::vector<vec_lin_struct> none;
    return none;
}
