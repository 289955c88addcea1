// Writes the instrument atlas's needle and sprite tables (tools/makers/INSTRUMENT_ATLAS.H) as the
// header the panel compiles in; stops on two atlas rectangles that overlap in one image.
// Usage: make_atlas_tables <header>
#include <cstdio>

#include "INSTRUMENT_ATLAS.H"

int main(int argc, char **argv)
{
    const char *const maker = "make_atlas_tables";
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <header>\n", maker);
        return 2;
    }
    if (!instrument_atlas::atlas_layout_sound(maker)) return 1;
    instrument_atlas::write_atlas_header(maker, argv[1]);
    return 0;
}
