// Temporary stand-ins for functions whose real code has not landed yet.
// Whoever lands a real one deletes its stand-in here.
#include "HL_TYPES.H"

// ---- For the aircraft file, until the start-up globals, the typed-file layer, the airfoil
// file, the random generator and the aircraft checks land.
#include <cctype>
#include <cstring>
#include <utility>

#include "HL_WINDOWS.H"
#include "IO_ACF.H"

char app_path[500];

std::ifstream inf[2];
int inf_use = 0;
int rev_inf_bin = 0;
std::ofstream ouf;

int set_dir_chars(char *path)
{
    const int n = static_cast<int>(std::strlen(path));
    for (int i = 2; i < n; ++i)
        if (path[i] == ':') path[i] = '/';
    return n;
}

int inf_open(char *path, int ftype, int version, int)
{
    set_dir_chars(path);
    std::ifstream &in = inf[inf_use];
    if (in.is_open()) in.close();
    in.clear();
    in.open(path, ftype == 4 || ftype == 3 ? std::ios::binary : std::ios::in);
    if (!in.good()) return 0;
    const int letter = in.get();
    if (letter != 'i' && letter != 'a') return 0;
    rev_inf_bin = letter == 'a';
    if (version > 0) {
        unsigned char b[4];
        if (!in.read(reinterpret_cast<char *>(b), 4)) return 0;
        if (rev_inf_bin) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        int v;
        std::memcpy(&v, b, 4);
        if (v != version) return 0;
    }
    return in.good();
}

int ouf_open(char *path, int, int version)
{
    const int n = set_dir_chars(path);
    if (n > 3)
        for (int i = n - 3; i < n; ++i) path[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    if (ouf.is_open()) ouf.close();
    ouf.clear();
    ouf.open(path, std::ios::binary | std::ios::trunc);
    ouf.put('i');
    ouf.write(reinterpret_cast<const char *>(&version), 4);
    if (!ouf.good()) {
        VEZEZU_alert(0, "I could not save the file!", path, "", "", ALERT_NOTICE);
        return 0;
    }
    return 1;
}

void load_foil_for_part(char *, int, int, int, int) {}

int kv_rand() { return 0; }

void ACF_autoset(int) {}
void ACF_check(int, int) {}
