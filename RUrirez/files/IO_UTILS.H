// Typed files: the file-type index, ':' paths, the two input slots and the output
// stream with their scanners, the mapped file and the scanners over mapped bytes.
#pragma once

#include <initializer_list>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// ---------------------------------------------------------------- file types

// 0 text, 1 folder, 2 .AFL, 3 .WPN, 4 .ACF, 5 .OBJ, 6 .SIT, 7 .MOV, 8 .TXT, 9 .FMS,
// 10 .GAM, 11 .TRA, 12 .CAR, 13 .SPA, 14 .REG, 15 .WAV, 16 .BMP (and .PNG), 17 .ENV,
// 18 custom terrain texture, 19 preferences, 20 airports, 21 navaids.
enum { FTYPE_COUNT = 22 };

// Binary files: weapons, aircraft, cars, spaceships, bitmaps, scenery tiles, preferences.
bool ftype_is_bin(int ftype);
// The extension of a type (".AFL" ...), "" for types without one.
const char *ftype_ext(int ftype);

// ':' folder separators become '/' in place, every one (a Linux path has no drive
// prefix to keep); returns the length.
int set_dir_chars(char *path);
// A name or text from the disk as the user is shown it (the file browser, notices, the logs):
// each byte that is no part of a UTF-8 character written as \xNN, the rest as it is.
std::string IO_shown_name(const char *name);
// The path as the user is shown it: IO_shown_name with every ':' folder separator turned to '/'.
std::string IO_shown_path(const char *path);
// Replaces a 3-letter extension (or appends) with the one of ftype; name holds 500 bytes.
void set_ext(char *name, int ftype);

// 1 when some folder step of the path (between ':' or '/') is "..", which climbs out of
// the folder the path starts in.
int path_climbs(const char *path);

// The path as it exists on disk: when the exact name is missing, every folder and
// the file are looked up again ignoring case; parts not found are kept as given.
std::string IO_real_path(const char *path);
// The path (':' or '/' between folders) as it lies on disk: '/' between folders, and its parts
// found as IO_real_path finds them.
std::string IO_disk_path(const char *path);

// Copies the file `from` to the new file `to` (':' between folders), making its folders; a
// name already at `to` (a link too, even one leading nowhere) is never written over. 1 when
// copied, else 0 after a notice.
int IO_copy_new_file(const char *from, const char *to);
// Makes the folders a new file at `path` (':' between folders) goes into; 1 when they are there,
// else 0 after a notice.
int IO_make_folders_for(const char *path);
// 1 when the file at path (':' between folders) exists and opens for reading.
int IO_can_read(const char *path);
// The recovery files of a document lie beside it: "Foil.afl" gives "Foil (recovered).afl", then
// "Foil (recovered 2).afl" and on (`number`). An editor ended from outside writes an unsaved edit
// to a new one, never over the document itself nor over a recovery file an earlier end kept.
void IO_recovery_path(const char *document, char (&out)[500], int number = 1);
// A recovery file's name that no file has: one past the highest number on disk.
void IO_new_recovery_path(const char *document, char (&out)[500]);
// The latest recovery file on disk (the highest number), "" when there is none.
void IO_last_recovery_path(const char *document, char (&out)[500]);
// Removes the file at path (':' between folders); 1 when it is gone.
int IO_remove_file(const char *path);
// Renames the file `from` to `to` (':' between folders), in place of a file there; 1 when done.
int IO_rename_file(const char *from, const char *to);
// The notices for a data file that is there but does not read whole: damaged (none of it
// is used) or cut short (the rows before the cut are used). Each names the file.
void IO_damaged_file_notice(const char *path);
// While `into` is set (a batch of saves), a failed save is added to it as "<path> (<cause>)"
// instead of told at once; null tells each again.
void IO_collect_save_failures(std::vector<std::string> *into);
void IO_cut_file_notice(const char *path);
// A row's place and sizes as they can be on a planet: anything else is damage.
inline bool IO_good_place(float lat, float lon)
{
    return lat == lat && lon == lon && lat >= -90.0f && lat <= 90.0f && lon >= -180.0f && lon <= 180.0f;
}
inline bool IO_good_size(float v, float most) { return v == v && v >= -most && v <= most; }
// Rows whose numbers are out of range were left out and the rest read: one notice naming
// the file and how many.
void IO_bad_rows_notice(const char *path, int rows);

// ---------------------------------------------------------------- streams

// Hands text through with CR LF and lone CR turned into LF.
class line_end_buf : public std::streambuf {
public:
    void attach(std::streambuf *src);

protected:
    int_type underflow() override;

private:
    std::streambuf *src_ = nullptr;
    char buf_[4096];
};

// Bytes held in memory, read as a file is.
class memory_read_buf : public std::streambuf {
public:
    void attach(const unsigned char *data, std::size_t size);
};

// An input slot: binary files are read as they are, text files with any line end. A file
// held in memory (IO_memory_file) is read from its buffer.
class in_file_stream : public std::istream {
public:
    in_file_stream();
    bool open(const std::string &path, bool binary);
    void close();
    bool is_open() const { return file_.is_open() || in_memory_; }

private:
    std::filebuf file_;
    memory_read_buf memory_;
    bool in_memory_ = false;
    line_end_buf text_;
};

// ---------------------------------------------------------------- files held in memory
// A buffer can stand for a file: the input slots, the mapped file and IO_can_read find it
// under its path (':' or '/' between folders) before looking on disk, so a whole load runs
// from memory (the fuzzers feed the readers so). The buffer is not copied and must outlive
// every read of it. Set and cleared on the main thread while nothing is being read.
void IO_memory_file(const char *path, const void *data, std::size_t size);
// Forgets every buffer and leaves memory-only reading; the blocks the output stream wrote
// are kept for its next writes.
void IO_memory_files_clear();
// With only set, a path without a buffer reads as missing instead of going to the disk,
// and a file written through the output stream becomes a buffer under its path instead.
void IO_memory_files_only(bool only);
bool IO_memory_files_only();
// 1 with the buffer of the path, -1 when the path has none and only memory is read, 0 when
// the disk is to be looked at.
int IO_memory_lookup(const char *path, const unsigned char **data, std::size_t *size);

// The file buffer of the output stream: it keeps the system's error code of the first
// write that failed, so the user is told the real cause (a full disk ...).
class out_file_buf : public std::filebuf {
public:
    int error = 0;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    int sync() override;
};

// A block of bytes the output stream writes into in memory-only reading.
struct memory_block {
    std::unique_ptr<char[]> data;
    std::size_t cap = 0;
};

// What the output stream writes in memory-only reading: a growing block.
class memory_write_buf : public std::streambuf {
public:
    void start();                          // forgets what was written, keeping the block
    memory_block take(std::size_t &size);  // the block and the bytes written in it

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;

private:
    void grow(std::size_t n);
    void advance(std::size_t n);
    memory_block block_;
};

// The output stream: writes go to a temporary file beside the target, and close() renames it
// into place (a link there is replaced, never written through), so a failed write never
// destroys the previous file. In memory-only reading
// the bytes go to a buffer that close() hands to the files in memory under the target's
// path, and the disk is not touched.
class out_file_stream : public std::ostream {
public:
    out_file_stream();
    bool begin(const std::string &target, bool binary);  // opens the temporary file
    bool begin(const char *target, bool binary);         // the same; in memory without a copy of the path
    void close();                                        // commits, or discards and tells the user
    void discard();                                      // drops the temporary file
    bool is_open() const { return in_memory_ || buf_.is_open(); }
    int error() const { return open_error_ ? open_error_ : buf_.error; }  // errno of the failure, 0 unknown
    ~out_file_stream();

private:
    out_file_buf buf_;
    memory_write_buf memory_;
    bool in_memory_ = false;
    int open_error_ = 0;
    std::string target_, temp_;
};

// Tests: when not 0, every write to the output file fails with this system error code.
extern int ouf_test_write_error;

// A reader: two input slots, the slot its scanners read, and what opening a file found
// (binary or text, byte order, line end, version text). Every scanner reads through one
// reader, so two threads read two files at once, each with its own reader. A reader
// belongs to one thread at a time.
struct file_reader {
    in_file_stream inf[2];
    int inf_use = 0;              // the slot every stream scanner reads
    int inf_is_bin[2] = {0, 0};
    int rev_bin = 0;              // the binary data was written in the other byte order
    char eln = '\n';              // line end of the current text input
    char version_text[500] = {};  // the rest of a text file's version line
    // With scan_soft set, a scan that fails sets scan_failed instead of the fatal alert (a
    // reader that can go on without the file, as the scenery editor's tiles).
    int scan_soft = 0;
    int scan_failed = 0;
};

// The default reader, the main thread's: the names below and every scanner without a
// reader argument (stream and mapped) use it. Workers of the pool bring their own.
extern file_reader default_reader;
extern in_file_stream (&inf)[2];
extern int &inf_use;
extern int (&inf_is_bin)[2];
extern int &rev_inf_bin;
extern char &x_eln;
extern char (&C_s)[500];

// The output stream and the copyright lines of the navigation files: main thread only,
// written by ouf_open / MAP_check_file, kept until the next file of their kind.
extern out_file_stream ouf;
extern int ouf_is_bin;
extern char copyright_apt[5000];
extern char copyright_nav[5000];

// 1 when the file is open with the right letter and version; a wrong version is a
// silent 0, or with strict the fatal wrong-version alert.
int inf_open(file_reader &r, char *path, int ftype, int version, int strict);
inline int inf_open(char *path, int ftype, int version, int strict)
{
    return inf_open(default_reader, path, ftype, version, strict);
}
// 1 when the header is written; else a notice and 0.
int ouf_open(char *path, int ftype, int version);

int check_scan(file_reader &r, const char *what);
void lin_scan(file_reader &r, const char *what);
int int_scan(file_reader &r, const char *what);
float flt_scan(file_reader &r, const char *what);
char chr_scan(file_reader &r, const char *what);
void wrd_scan(file_reader &r, char *out, int len, int fixed);
void str_scan(file_reader &r, char *out, int len);
inline int check_scan(const char *what) { return check_scan(default_reader, what); }
inline void lin_scan(const char *what) { lin_scan(default_reader, what); }
inline int int_scan(const char *what) { return int_scan(default_reader, what); }
inline float flt_scan(const char *what) { return flt_scan(default_reader, what); }
inline char chr_scan(const char *what) { return chr_scan(default_reader, what); }
inline void wrd_scan(char *out, int len, int fixed) { wrd_scan(default_reader, out, len, fixed); }
inline void str_scan(char *out, int len) { str_scan(default_reader, out, len); }

// ---------------------------------------------------------------- mapped file

// A read-only view of a whole file for the length of one load; paths may keep ':'.
class XMappedFile {
public:
    XMappedFile(const char *path, unsigned char *&begin_out);
    ~XMappedFile();
    XMappedFile(const XMappedFile &) = delete;
    XMappedFile &operator=(const XMappedFile &) = delete;

    unsigned char *retry(const char *path);  // maps another file with the same object
    unsigned char *begin() const { return mBegin; }
    unsigned char *end() const { return mEnd; }
    int size() const { return static_cast<int>(mEnd - mBegin); }
    bool ok() const { return mBegin != nullptr; }

private:
    void release();
    bool mInMemory = false;  // a buffer of IO_memory_file: nothing to unmap
    unsigned char *mBegin;
    unsigned char *mEnd;
    void *mFile;
    void *mFileMapping;
};

// Checks the typed header of a mapped file; *pos is then the first body byte. The byte
// order it finds is the reader's, for the BIN_MAP scanners over the same bytes.
int MAP_check_file(file_reader &r, int ftype, XMappedFile *mf, const unsigned char *buf, int *pos, int *len,
                   const char *vers);
inline int MAP_check_file(int ftype, XMappedFile *mf, const unsigned char *buf, int *pos, int *len, const char *vers)
{
    return MAP_check_file(default_reader, ftype, mf, buf, pos, len, vers);
}

// A mapped data file's version among `versions` (newest first), its rows from *pos; 0 when it
// is none of them, with the damaged-file notice if `tell` and the file is there to read.
int MAP_file_version(const char *path, int ftype, XMappedFile *mf, const unsigned char *buf, int *pos, int *len,
                     std::initializer_list<const char *> versions, bool tell);

// ---------------------------------------------------------------- mapped scanners
// pos is the next byte, advanced by the call; len the file length. A value that
// does not fit in what is left (or a negative pos) reads as 0 and moves pos to
// len, so no scan ever touches a byte outside the mapping and every loop over pos
// ends.

// Reverses the 4 bytes at p in place.
inline void rev_byte_order4(unsigned char *p)
{
    unsigned char t = p[0]; p[0] = p[3]; p[3] = t;
    t = p[1]; p[1] = p[2]; p[2] = t;
}

// Reverses every whole 4-byte word of the first `bytes` bytes at p in place.
inline void rev_byte_order4_words(void *p, std::size_t bytes)
{
    // Word by word in registers: a whole aircraft body is 160,000 words.
    unsigned char *b = static_cast<unsigned char *>(p);
    for (std::size_t i = 0; i + 3 < bytes; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, b + i, 4);
        w = __builtin_bswap32(w);
        std::memcpy(b + i, &w, 4);
    }
}

inline bool map_take(int &pos, int len, int n)
{
    if (pos >= len) return false;
    if (pos < 0 || n > len - pos) {
        pos = len;
        return false;
    }
    return true;
}

inline unsigned char BIN_MAP_chr_scan(const unsigned char *buf, int &pos, int len)
{
    if (!map_take(pos, len, 1)) return 0;
    return buf[pos++];
}

inline unsigned short BIN_MAP_shr_scan(const unsigned char *buf, int &pos, int len)
{
    if (!map_take(pos, len, 2)) return 0;
    unsigned short v;
    std::memcpy(&v, buf + pos, 2);
    pos += 2;
    return v;
}

// A 4-byte int in the byte order the reader's file header gave.
inline int BIN_MAP_int_scan(const file_reader &r, const unsigned char *buf, int &pos, int len)
{
    if (!map_take(pos, len, 4)) return 0;
    unsigned char b[4];
    std::memcpy(b, buf + pos, 4);
    if (r.rev_bin) rev_byte_order4(b);
    int v;
    std::memcpy(&v, b, 4);
    pos += 4;
    return v;
}
inline int BIN_MAP_int_scan(const unsigned char *buf, int &pos, int len)
{
    return BIN_MAP_int_scan(default_reader, buf, pos, len);
}

// A 4-byte float in the byte order the reader's file header gave.
inline float BIN_MAP_flt_scan(const file_reader &r, const unsigned char *buf, int &pos, int len)
{
    if (!map_take(pos, len, 4)) return 0.0f;
    unsigned char b[4];
    std::memcpy(b, buf + pos, 4);
    if (r.rev_bin) rev_byte_order4(b);
    float v;
    std::memcpy(&v, b, 4);
    pos += 4;
    return v;
}
inline float BIN_MAP_flt_scan(const unsigned char *buf, int &pos, int len)
{
    return BIN_MAP_flt_scan(default_reader, buf, pos, len);
}

// A 4-byte signed value, never reversed.
inline int BIN_MAP_lon_scan(const unsigned char *buf, int &pos, int len)
{
    if (!map_take(pos, len, 4)) return 0;
    std::int32_t v;
    std::memcpy(&v, buf + pos, 4);
    pos += 4;
    return v;
}

inline bool map_is_eoln_byte(unsigned char c) { return c == 0 || c == '\r' || c == '\n'; }

// End of line at pos; the end of the buffer counts as one.
inline bool TXT_MAP_eoln(const unsigned char *buf, int pos, int len)
{
    return pos < 0 || pos >= len || map_is_eoln_byte(buf[pos]);
}

// Steps over every NUL, CR and LF, so empty lines go too.
inline void TXT_MAP_finish_line(const unsigned char *buf, int &pos, int len)
{
    if (pos < 0) pos = len;
    while (pos < len && map_is_eoln_byte(buf[pos])) pos++;
}

// One word up to a blank, CR or LF (out holds max + 1 bytes, may be null).
inline void TXT_MAP_str_scan_space(const unsigned char *buf, int &pos, int len, char *out, int max)
{
    int n = 0;
    if (pos < 0) pos = len;
    if (pos < len) {
        while (pos < len && buf[pos] == ' ') pos++;
        while (pos < len && buf[pos] != ' ' && buf[pos] != '\r' && buf[pos] != '\n') {
            if (out) {
                if (n >= max) break;
                out[n++] = static_cast<char>(buf[pos]);
            }
            pos++;
        }
        if (pos < len) pos++;
    }
    if (out) out[n] = 0;
}

// The rest of the line (out holds max + 1 bytes, may be null), then past the line end.
inline void TXT_MAP_str_scan_eoln(const unsigned char *buf, int &pos, int len, char *out, int max)
{
    int n = 0;
    if (pos < 0) pos = len;
    if (pos < len) {
        while (pos < len && buf[pos] == ' ') pos++;
        while (pos < len && !map_is_eoln_byte(buf[pos])) {
            if (out && n < max) out[n++] = static_cast<char>(buf[pos]);
            pos++;
        }
        TXT_MAP_finish_line(buf, pos, len);
    }
    if (out) out[n] = 0;
}

// False at the end of the buffer or at the "99" line that ends the navigation files.
inline bool TXT_MAP_continue(const unsigned char *buf, int pos, int len)
{
    if (pos < 0 || pos >= len) return false;
    if (pos < len - 2 && buf[pos] == '9' && buf[pos + 1] == '9' &&
        (buf[pos + 2] == '\r' || buf[pos + 2] == '\n'))
        return false;
    return true;
}

// A decimal int: every byte up to a blank, CR or LF counts as a digit; the value
// saturates instead of overflowing.
inline int TXT_MAP_int_scan(const unsigned char *buf, int &pos, int len)
{
    if (pos < 0) pos = len;
    if (pos >= len) return 0;
    while (pos < len && buf[pos] == ' ') pos++;
    long long sign = 1, v = 0;
    if (pos < len && buf[pos] == '-') { sign = -1; pos++; }
    else if (pos < len && buf[pos] == '+') pos++;
    const long long cap = 2147483648LL;
    while (pos < len && buf[pos] != ' ' && buf[pos] != '\r' && buf[pos] != '\n') {
        v = v * 10 + (static_cast<int>(buf[pos]) - '0');
        if (v > cap) v = cap;
        if (v < -cap) v = -cap;
        pos++;
    }
    if (pos < len) pos++;
    v *= sign;
    if (v > 2147483647LL) v = 2147483647LL;
    if (v < -2147483648LL) v = -2147483648LL;
    return static_cast<int>(v);
}

// A decimal float in single precision: signs count wherever they stand, and every
// digit after the first '.' counts as a decimal ("1.2.5" is 1.25). Digits beyond a
// float's reach keep the value's size without making it infinite or NaN.
inline float TXT_MAP_flt_scan(const unsigned char *buf, int &pos, int len)
{
    if (pos < 0) pos = len;
    if (pos >= len) return 0.0f;
    while (pos < len && buf[pos] == ' ') pos++;
    float mant = 0.0f, sign = 1.0f;
    int decimals = 0;  // negative: whole digits dropped from the mantissa
    bool after_point = false;
    while (pos < len && buf[pos] != ' ' && buf[pos] != '\r' && buf[pos] != '\n') {
        const unsigned char c = buf[pos];
        if (c == '-') sign = -1.0f;
        else if (c == '+') sign = 1.0f;
        else if (c == '.') after_point = true;
        else if (std::fabs(mant) < 1e30f) {
            mant = mant * 10.0f + static_cast<float>(static_cast<int>(c) - 48);
            if (after_point && decimals < 100) decimals++;
        } else if (!after_point && decimals > -100) {
            decimals--;
        }
        pos++;
    }
    if (pos < len) pos++;
    float scale = 1.0f;
    for (int i = 0; i < decimals || i < -decimals; i++) scale *= 10.0f;
    const float v = (decimals >= 0 ? mant / scale : mant * scale) * sign;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return v;
}


// Every folder of the installation (wrk_path, afl_path, acf_path, bmp_path ...) below app_path.
void VEZEZU_set_folders();

// ---------------------------------------------------------------- folders and logs

// The installation's folders, each ending with the folder separator; data folders keep ':'
// inside. Filled at start-up by the frame loop's folder set-up (VEZEZU_init), read-only after
// by every tier from the file formats up, any thread.
extern char app_path[500], wrk_path[500];
extern char afl_path[500], wpn_path[500], acf_path[500], aut_obj_path[500], aut_tex_path[500], sit_path[500],
    mov_path[500], log_path[500], fms_path[500], gam_path[500], tra_path[500], car_path[500], spa_path[500],
    reg_path[500], wav_path[500], bmp_path[500], pla_path[500], cus_path[500], ear_path[500], mar_path[500],
    men_path[500], txt_path[500], key_path[500], rad_path[500];
// The preference files' paths, filled with the folders at start-up.
extern char gen_path[500], res_path[500], pil_path[500], eul_path[500];
// The simulator's flight-model report "Vantrel.out" and data output "Data.out": opened by
// VEZEZU_init for the simulator (closed by the next start), null in the tools; main thread.
extern std::FILE *vantrel_out;
extern std::FILE *data_out;
// The program's log (program_log_name(): "Vantrel.out", the simulator's report, or the tool's
// own "Hullwright.out" ...): what the program notes of the machine it runs on, the graphics
// driver's details among them, apart from the user's error file. Opened by VEZEZU_init,
// closed by the next start or VEZEZU_finishup, null when it could not be made; main thread.
extern std::FILE *program_log;
// The reports' ruled rows (REPORT_RULE characters), written to f when it is open: n rules;
// a heading is 3 rules, the text, tail rules (-1: to 100 in all) and a line end.
void report_rule(std::FILE *f, int n);
void report_heading(std::FILE *f, const char *text, int tail = -1);

// The data files of the planet in use: the navigation files go_to_planet (HL_PLANET) sets
// when a planet loads (Skyteller names its own airports file), and the custom scenery
// package the scenery loader (IO_ENV, the simulator's tile loader) picks for the cell in use.
// Main thread; zeroed at the start of VEZEZU_init.
struct data_paths_struct {
    char custom_scene_path[500], awy_path[500], fix_path[500], nav_path[500], apt_path[500];
};
extern data_paths_struct pth;
