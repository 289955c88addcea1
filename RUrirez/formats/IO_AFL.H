// The airfoil model (lift, drag and moment from about thirty parameters, tables over
// the full circle of angles of attack) and the .afl file that holds one curve set.
#pragma once

#include <cstddef>
#include <string>

#include "HL_TYPES.H"

// Lift and drag factors of reversed flow (within 20 degrees of 180).
constexpr float cl_rat = 0.5f;
constexpr float cd_rat = 4.0f;

// The angle in degrees of table row `row`: whole degrees from -180 to -21, tenths from
// -20 to +20 (rows 160..560), whole degrees from +21 to +180.
float ret_alpha(int row);

// The model on one airfoil record. Curve set [rt][re]: rt 0 root, 1 tip; re 0 lower,
// 1 higher Reynolds number. Degenerate parameters give infinite or NaN coefficients.
float afl_ret_cl(const airfoil_struct &afl, float alpha, int rt, int re);
float afl_ret_cd(const airfoil_struct &afl, float alpha, int rt, int re);
float afl_ret_cm(const airfoil_struct &afl, float alpha);

// The plain cambered section a new airfoil starts from, in set [rt][re] with zero-angle
// lift `lift` (Wingsmith's New uses set [0][0] and 0.25).
void afl_default_section(airfoil_struct &afl, int rt, int re, float lift);
// The shape parameters of a new airfoil, shared by every set; the linear lift range keeps
// its value.
void afl_default_shape(airfoil_struct &afl);

// Fills cl, cd and cm of set [rt][re] over all 721 rows. Values that come out unusable
// (NaN, infinite or beyond +-1e10) are stored as 0 and counted; returns that count.
int afl_fill_tables(airfoil_struct &afl, int rt, int re);

// afl_fill_tables, then one notice for the whole table when any value was unusable.
void afl_gen_cl_cd_cm(airfoil_struct &afl, int rt, int re);

// Zeroes the unusable values of the three tables of set [rt][re]; returns how many.
int afl_repair_tables(airfoil_struct &afl, int rt, int re);

// --- The .afl text -----------------------------------------------------------------

enum {
    AFL_NO_VERSION = 0,   // not a typed text file of a version we read: try elsewhere
    AFL_READ = 1,         // read into the record
    AFL_DAMAGED = 2,      // a readable version whose body is cut short or garbled
    AFL_NOT_AIRFOIL = 3,  // the device-type number is not 1234
};

struct afl_parse_result {
    int status = AFL_NO_VERSION;
    int version = 0;
    int generated_bad = 0;  // unusable values repaired while generating tables (613, 363)
    int bad_numbers = 0;    // parameters that were no usable number, given the plain airfoil's
};

// Reads the whole text of an .afl file into set [rt][re] of `afl`. The record changes
// only when the result is AFL_READ. Numbers are read in the C notation whatever the
// user's locale. Never reads outside text[0..len).
afl_parse_result afl_parse(const char *text, std::size_t len, airfoil_struct &afl, int rt, int re);

// The body of a version-700 file (everything after the two header lines).
std::string afl_body_700(const airfoil_struct &afl, int rt, int re);

// Reads or writes one curve set of `afl` as an .afl file. `path` uses ':' between
// folders. Read: 1 when read; 0 when the file is missing or of another version, and
// 0 with a notice when it is cut short or garbled (the record is then unchanged). A
// file whose device-type number is not 1234 is a fatal alert. Unusable table values
// are zeroed with one notice. Write: 1 when the whole file is in place, else 0 (the
// failure is reported and an older file of that name stays as it was).
int afl_read_file(airfoil_struct &afl, int rt, int re, const char *path);
int afl_write_file(const airfoil_struct &afl, int rt, int re, const char *path);

// Between afl_cache_begin and afl_cache_end (one aircraft load) each airfoil file is found,
// mapped and parsed once: later reads of the same path, for any curve set, take the tables
// read the first time; a path that could not be read is not tried (nor told about) again.
void afl_cache_begin();
void afl_cache_end();

// What reading the file at `path` would find (AFL_READ, AFL_DAMAGED, AFL_NOT_AIRFOIL, or
// AFL_NO_VERSION when missing or of another version), without alerts or changing a record.
int afl_file_status(const char *path);

// Loads airfoil file `name` into set [rt][re]: from `acf_folder` + "airfoils:" + name
// first, then from `common_folder` + name (folders end with a separator). Returns 1 or
// 2 for the folder that gave it, 0 when neither did (the set keeps what it held); the
// two paths tried go to tried1 and tried2 when given.
int afl_load_from_folders(airfoil_struct &afl, int rt, int re, const char *name, const char *acf_folder,
                          const char *common_folder, std::string *tried1 = nullptr, std::string *tried2 = nullptr);

// --- The airfoils of the plane slots: curve set [rt][re] of pln[p].afl[part] ------
// Out-of-range slots, parts (0..43) or sets give 0 and change nothing.

float ret_cl(float alpha, int p, int part, int rt, int re);
float ret_cd(float alpha, int p, int part, int rt, int re);
float ret_cm(float alpha, int p, int part);  // the moment parameters exist once per part

// Fills the three tables of the set from the parameters; one notice when some value
// came out unusable (it is stored as 0).
void gen_cl_cd_cm(int p, int part, int rt, int re);

// io 0 reads `path` into the set, io 1 writes the set to `path` as a version-700 file;
// 1 on success, else 0 (see afl_read_file and afl_write_file). Other io give 0.
int IO_afl(int io, int p, int part, int rt, int re, const char *path);

// Loads airfoil file `name` into curve set [rt][re] of part `part` of pln[p]: from the
// aircraft's own "airfoils" folder first, then from the common airfoil folder. A set found
// nowhere keeps what it held and is noted in afl_missing().
void load_foil_for_part(const char *name, int p, int part, int rt, int re);
// The same with the aircraft's folder (as acf_folder gives it) already known: a load asks
// for four airfoils of every wing part. 1 when the set was loaded, else 0 (it keeps what it
// held).
int load_foil_in_folder(const char *name, int p, int part, int rt, int re, const char *folder);

// The first airfoil found in neither folder since afl_missing_clear() (an aircraft read
// clears it): its file name, the part asking for it and the two paths tried, ':' between
// folders. `any` is false when none was missing. A file found unusable is told of once from
// then on, however many tables and loads of the aircraft name it.
struct afl_missing_record {
    bool any;
    char name[500];
    int part;
    char own[1100], common[1100];
};
const afl_missing_record &afl_missing();
void afl_missing_clear();
