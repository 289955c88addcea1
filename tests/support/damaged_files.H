// The ways a file a user opens is not what its name says: empty, random bytes, cut short, or
// a file of another kind under its name. Each editor's tests open every kind of file the editor
// opens in each of these forms.
#pragma once

#include <string>
#include <vector>

#include "io_temp_dir.H"

namespace kvtest {

struct damaged_file {
    const char *damage;
    std::string bytes;
};

// The damaged forms of a good file of the kind, with `other_kind` the bytes of another kind.
inline std::vector<damaged_file> damaged_forms(const std::string &good, const std::string &other_kind)
{
    return {{"empty", ""},
            {"random bytes", noise_bytes(good.size() > 64 ? good.size() : 4096)},
            {"cut short", good.substr(0, good.size() / 2)},
            {"another kind", other_kind}};
}

}  // namespace kvtest
