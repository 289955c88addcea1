// A row of the tables that look records up by id: the id and type asked for, the point it
// is asked near, and whether and at which index it is found.
#pragma once

namespace kvtest {

struct id_lookup_case {
    const char *id;
    int type;
    float lat, lon;
    int found, index;
};

}  // namespace kvtest
