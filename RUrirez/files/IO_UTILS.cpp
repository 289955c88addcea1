// Sections:
//   file types and paths
//   stream classes ..... the input slots and the committing output stream
//   opening ............ inf_open (per reader), ouf_open
//   stream scanners .... per reader, and the default reader's
//   mapped file ........ XMappedFile, MAP_check_file
//   files in memory .... buffers that stand for files
#include "IO_UTILS.H"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

#include "HL_MATH_FUN.H"
#include "HL_TYPES.H"
#include "HL_REPORT.H"
#include "PLAT.H"

// The installation's folders and the program's logs (declared in IO_UTILS.H).
char app_path[500], wrk_path[500];
char afl_path[500], wpn_path[500], acf_path[500], aut_obj_path[500], aut_tex_path[500], sit_path[500],
    mov_path[500], log_path[500], fms_path[500], gam_path[500], tra_path[500], car_path[500], spa_path[500],
    reg_path[500], wav_path[500], bmp_path[500], pla_path[500], cus_path[500], ear_path[500], mar_path[500],
    men_path[500], txt_path[500], key_path[500], rad_path[500];
char gen_path[500], res_path[500], pil_path[500], eul_path[500];
std::FILE *vantrel_out;
std::FILE *data_out;
std::FILE *program_log;
data_paths_struct pth;

void report_rule(std::FILE *f, int n)
{
    if (!f) return;
    for (int i = 0; i < n; ++i) std::fputc(REPORT_RULE, f);
}

// A negative tail asks for a closing rule that brings the line to 100 characters: 3 before the
// text, then the text, then 97 - len after it. A heading of 20 bytes gets 77, and one of 97 bytes
// or more gets none. The length is in bytes, so letters beyond ASCII shorten the rule.
void report_heading(std::FILE *f, const char *text, int tail)
{
    if (!f || !text) return;
    report_rule(f, 3);
    std::fputs(text, f);
    if (tail < 0) {
        const int len = static_cast<int>(std::strlen(text));
        tail = 97 - len > 0 ? 97 - len : 0;
    }
    report_rule(f, tail);
    std::fputc('\n', f);
}

namespace fs = std::filesystem;

// The names below are references into this one reader, so code using the plain globals and code
// handed default_reader share the same slots, byte order and line-end character. It has to be
// defined before them, since initialisation within a file runs from top to bottom.
file_reader default_reader;
in_file_stream (&inf)[2] = default_reader.inf;
int &inf_use = default_reader.inf_use;
int (&inf_is_bin)[2] = default_reader.inf_is_bin;
int &rev_inf_bin = default_reader.rev_bin;
char &x_eln = default_reader.eln;
char (&C_s)[500] = default_reader.version_text;
out_file_stream ouf;
int ouf_is_bin = 0;
char copyright_apt[5000];
char copyright_nav[5000];

namespace {

using traits = std::char_traits<char>;

// Indexed by file type. An empty entry is a type with no extension of its own; set_ext reads the
// table for types 2 to 17 alone.
const char *const ext_of_type[FTYPE_COUNT] = {
    "",     "",     ".AFL", ".WPN", ".ACF", ".OBJ", ".SIT", ".MOV", ".TXT", ".FMS", ".GAM",
    ".TRA", ".CAR", ".SPA", ".REG", ".WAV", ".BMP", ".ENV", "",     "",     "",     ""};

// Formatted decimal int with the stream's rules (white space skipped, at least one
// digit), but a value out of range saturates instead of failing or overflowing.
bool text_int(std::istream &s, int &out)
{
    // The sentry skips leading white space and fails on a stream that has already failed or ended,
    // so a second read at the end of a file is reported and out is left alone.
    std::istream::sentry ok(s);
    if (!ok) return false;
    std::streambuf *sb = s.rdbuf();
    traits::int_type c = sb->sgetc();
    long long sign = 1, v = 0;
    bool digits = false;
    if (c == '-' || c == '+') {
        if (c == '-') sign = -1;
        c = sb->snextc();
    }
    while (!traits::eq_int_type(c, traits::eof()) && c >= '0' && c <= '9') {
        digits = true;
        v = v * 10 + (c - '0');
        // Clamping at each digit keeps v far below the limit of long long, however many digits
        // follow. The bound is one above the largest int so that -2147483648 still comes out
        // exactly; for a positive number the check after the sign takes it down to 2147483647. So
        // 99999999999 gives 2147483647.
        if (v > 2147483648LL) v = 2147483648LL;
        c = sb->snextc();
    }
    // Reaching the end right after a digit sets eofbit alone, so a number that is the last thing
    // in a file is still a good read.
    if (traits::eq_int_type(c, traits::eof())) s.setstate(std::ios::eofbit);
    if (!digits) {
        s.setstate(std::ios::failbit);
        return false;
    }
    v *= sign;
    if (v > 2147483647LL) v = 2147483647LL;
    out = static_cast<int>(v);
    return true;
}

// A 4-byte int or float of a binary file, in the byte order its letter gave; out is
// left as it was when the file ends first.
bool read_bin4(const file_reader &r, std::istream &s, void *out)
{
    // Read aside first: a file with two bytes left would otherwise leave half a value in out.
    unsigned char b[4];
    if (!s.read(reinterpret_cast<char *>(b), 4)) return false;
    if (r.rev_bin) rev_byte_order4(b);
    std::memcpy(out, b, 4);
    return true;
}

// The scanners fetch their stream here. A wrong index raises a fatal alert, and slot 0 is returned
// after it so that there is still a valid reference to give back.
in_file_stream &cur_inf(file_reader &r)
{
    if (r.inf_use != 0 && r.inf_use != 1) {
        report_alert(0, "Bad file-use index!", "", "", "", ALERT_FATAL);
        return r.inf[0];
    }
    return r.inf[r.inf_use];
}

bool is_word_end(const file_reader &r, int c)
{
    // get() hands back a byte as 0 to 255, so eln is taken as unsigned before comparing; as a
    // signed char, a value from 0x80 up would not match.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == (unsigned char)r.eln;
}

// What keeps a file from being written, in a user's words, for the causes that are just that;
// null for any other.
const char *unwritable_cause(int err)
{
    switch (err) {
    case EACCES: return "It, or the folder it sits in, is read-only.";
    case EPERM: return "It is locked against changes (immutable), or the folder it sits in is.";
    case EROFS: return "It is on a disk that is mounted read-only.";
    default: return nullptr;
    }
}

// A missing folder, or no cause known, gets the old notice; a file that cannot be written is
// named as such; any other cause is named with the system's own words.
std::vector<std::string> *save_failures = nullptr;

// Picks the message by cause: a file that cannot be written first, then a missing folder (which
// also covers err 0, no cause known), then the system's text for the rest. With a list set by
// IO_collect_save_failures the failure becomes one line in that list and no alert is shown.
void save_failed_notice(const char *path, int err)
{
    const char *unwritable = unwritable_cause(err);
    const bool folder = err == 0 || err == ENOENT || err == ENOTDIR;
    if (save_failures) {  // a batch of saves tells them all at its end
        save_failures->push_back(IO_shown_path(path) + " (" +
                                 (unwritable ? std::string("it cannot be written")
                                  : folder   ? std::string("its folder is missing")
                                             : std::string(std::strerror(err))) +
                                 ")");
        return;
    }
    if (unwritable) {
        report_alert(0, "I could not save the file: it cannot be written.", IO_shown_path(path).c_str(),
                     "The file that was there before is left as it was.", unwritable, ALERT_NOTICE);
        return;
    }
    if (!folder) {
        char l1[500];
        std::snprintf(l1, sizeof l1, "I could not save the file! %s.", std::strerror(err));
        report_alert(0, l1, IO_shown_path(path).c_str(), "The file that was there before is left as it was.", "",
                     ALERT_NOTICE);
        return;
    }
    const bool scenery_editor = app_id == APP_TERRASHAPER;
    report_alert(0,
                 "I could not save the file! Could the directory that the file sits in be missing? Or flagged as "
                 "READ-ONLY by the operating system? (Windows machines typically do this).",
                 IO_shown_path(path).c_str(),
                 scenery_editor ? "It is recommended that you only use Terrashaper to modify existing .env files, "
                                  "not create new ones."
                                : "Could the file be flagged as read-only? This happens in Windows if you copy it "
                                  "from a CD!",
                 scenery_editor ? "Copy scenery folders from the DATA folder on your Vantrel CD, and use those "
                                  "files as starting-points for your work."
                                : "Try putting this app in the background and then flag the file as NOT read-only, "
                                  "or creating the folder listed in the path above.",
                 ALERT_NOTICE);
}

// An entry does not own its bytes. They belong either to the caller of IO_memory_file or to a
// block in memory_files::written, and must outlive the entry.
struct memory_file {
    std::string path;  // with '/' between folders
    const unsigned char *data;
    std::size_t size;
};
struct memory_files {
    std::vector<memory_file> held;  // a few at a time: looked through in order
    // The blocks the output stream wrote. One replaced by a later write stays until the
    // clear, as a replaced file on disk stays readable through a mapping made before.
    std::vector<memory_block> written;
    // Blocks free for the next writes: a run of loads and saves reuses the same few.
    std::vector<memory_block> spare;
    // When set, a path that is not held counts as missing: IO_memory_lookup answers -1 and the
    // readers stay off the disk. It also sends the output stream's files to memory.
    bool only = false;
};
// Built at the first call, so it can be used while other files' globals are still being
// initialised.
memory_files &memory()
{
    static memory_files m;
    return m;
}

// A block of at least cap bytes, a spare one when there is one.
memory_block memory_block_of(std::size_t cap)
{
    std::vector<memory_block> &spare = memory().spare;
    // Looks from the back, so the block freed last is tried first. The block returned may be
    // larger than asked for, and its bytes are whatever was there before; callers go by its cap
    // and their own count of bytes written.
    for (std::size_t i = spare.size(); i-- > 0;) {
        if (spare[i].cap < cap) continue;
        memory_block b = std::move(spare[i]);
        spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(i));
        return b;
    }
    memory_block b;
    b.data.reset(new char[cap]);
    b.cap = cap;
    return b;
}

// Takes the block over in both cases: up to 8 are kept as spares, and beyond that the assignment
// of an empty block releases the memory. The caller's block is empty afterwards.
void memory_block_free(memory_block &&b)
{
    std::vector<memory_block> &spare = memory().spare;
    if (b.data && spare.size() < 8) spare.push_back(std::move(b));
    b = memory_block();
}

std::string memory_key(const char *path)
{
    std::string key = path ? path : "";
    for (char &c : key)
        if (c == ':') c = '/';
    return key;
}

// The same path, ':' and '/' alike, compared without making a copy.
bool same_path(const std::string &key, const char *path)
{
    // Most paths differ in length, or match byte for byte.
    const std::size_t n = std::strlen(path);
    if (n != key.size()) return false;
    if (std::memcmp(key.data(), path, n) == 0) return true;
    // The lengths agree but the bytes do not. Without a ':' in path there is no separator to
    // translate, so the two really differ and the slow loop can be skipped.
    if (!std::memchr(path, ':', n)) return false;
    std::size_t i = 0;
    for (; i < key.size(); i++) {
        const char c = path[i] == ':' ? '/' : path[i];
        if (c != key[i]) return false;  // a shorter path ends here at its 0
    }
    return path[i] == 0;
}

// The path to open: as given when memory answers for it, else as found on disk.
std::string opening_path(const char *path)
{
    const unsigned char *data;
    std::size_t size;
    // The answer -1 (memory only, and not held) also keeps the path as given. Searching the disk
    // for it would be wasted, as in_file_stream::open asks memory again and fails there.
    return IO_memory_lookup(path, &data, &size) != 0 ? memory_key(path) : IO_real_path(path);
}

}  // namespace

// ---------------------------------------------------------------- files in memory

void IO_memory_file(const char *path, const void *data, std::size_t size)
{
    // A path already held has its entry pointed at the new bytes, so a later write replaces an
    // earlier one and lookups do not meet two entries of one name. The bytes are not copied.
    for (memory_file &f : memory().held) {
        if (same_path(f.path, path ? path : "")) {
            f.data = static_cast<const unsigned char *>(data);
            f.size = size;
            return;
        }
    }
    memory().held.push_back({memory_key(path), static_cast<const unsigned char *>(data), size});
}

// Entries go before the blocks they point into. The blocks return to the spares and may be
// overwritten by the next write, so pointers obtained from IO_memory_lookup, and mappings made
// from them, must no longer be used after this call.
void IO_memory_files_clear()
{
    memory_files &m = memory();
    m.held.clear();
    for (memory_block &b : m.written) memory_block_free(std::move(b));
    m.written.clear();
    m.only = false;
}

void IO_memory_files_only(bool only) { memory().only = only; }

bool IO_memory_files_only() { return memory().only; }

// Three answers: 1 when the path is held, 0 when the caller should go to the disk, -1 when memory
// alone counts and the path is not there. data and size are set just for 1, so callers must test
// for a positive answer before using them.
int IO_memory_lookup(const char *path, const unsigned char **data, std::size_t *size)
{
    const memory_files &m = memory();
    if (m.held.empty() && !m.only) return 0;
    if (path) {
        for (const memory_file &f : m.held) {
            if (same_path(f.path, path)) {
                *data = f.data;
                *size = f.size;
                return 1;
            }
        }
    }
    return m.only ? -1 : 0;
}

// ---------------------------------------------------------------- file types and paths

bool ftype_is_bin(int ftype)
{
    // This choice decides how a file is handled throughout: a binary one is read raw behind a
    // one-letter header, while a text one goes through line_end_buf and the formatted scanners.
    return ftype == 3 || ftype == 4 || ftype == 12 || ftype == 13 || ftype == 16 || ftype == 17 || ftype == 19;
}

const char *ftype_ext(int ftype) { return (ftype >= 0 && ftype < FTYPE_COUNT) ? ext_of_type[ftype] : ""; }

// Changes the caller's buffer in place and returns its length, which ouf_open uses to find the
// extension.
int set_dir_chars(char *path)
{
    if (!path) return 0;
    int n = 0;
    for (; path[n]; n++)
        if (path[n] == ':') path[n] = '/';
    return n;
}

// The list is the caller's and is kept by pointer, so it must live until this is called again with
// null. That second call also brings the alerts back.
void IO_collect_save_failures(std::vector<std::string> *into) { save_failures = into; }

void IO_damaged_file_notice(const char *path)
{
    report_alert(0, "This file is damaged, so I have left it out:", IO_shown_path(path).c_str(),
                 "Replace it with a good copy.", "", ALERT_NOTICE);
}

void IO_cut_file_notice(const char *path)
{
    report_alert(0, "This file is cut short, so I have read only the part that is there:", IO_shown_path(path).c_str(),
                 "Replace it with a good copy.", "", ALERT_NOTICE);
}

void IO_bad_rows_notice(const char *path, int rows)
{
    char count[64];
    std::snprintf(count, sizeof count, "%d damaged %s left out.", rows, rows == 1 ? "row was" : "rows were");
    report_alert(0, "Some rows of this file are damaged, so I have read the others:", IO_shown_path(path).c_str(),
                 count, "Replace it with a good copy.", ALERT_NOTICE);
}

std::string IO_shown_name(const char *name)
{
    std::string shown;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(name ? name : "");
    for (std::size_t i = 0; p[i];) {
        unsigned cp = 0;
        const int n = utf8_char(p + i, &cp);
        if (n > 0) {
            shown.append(reinterpret_cast<const char *>(p + i), static_cast<std::size_t>(n));
            i += static_cast<std::size_t>(n);
            continue;
        }
        static const char hex[] = "0123456789ABCDEF";
        // A byte that utf8_char does not accept is written out as four visible characters. A lone
        // 0xE9 has the halves 14 and 9 and shows as \xE9. Decoding then goes on at the very next
        // byte, so one stray byte does not swallow the letters after it.
        const char escaped[4] = {'\\', 'x', hex[p[i] >> 4], hex[p[i] & 15]};
        shown.append(escaped, 4);
        ++i;
    }
    return shown;
}

std::string IO_shown_path(const char *path)
{
    std::string shown = IO_shown_name(path);
    for (char &c : shown)
        if (c == ':') c = '/';
    return shown;
}

// Swaps a three-letter extension for the one of ftype: with type 4, "plane.txt" becomes
// "plane.ACF". A type outside 2 to 17 just loses its old extension. The buffer must hold 500
// bytes, since the name can grow up to that size.
void set_ext(char *name, int ftype)
{
    if (!name) return;
    const int cap = 500;
    size_t n = std::strlen(name);
    // More than 4, so a name that is nothing but an extension, such as ".acf", is not cut down to
    // an empty one.
    if (n > 4 && name[n - 4] == '.') {
        n -= 4;
        name[n] = 0;
    }
    if (ftype < 2 || ftype > 17) return;
    const char *ext = ext_of_type[ftype];
    const size_t e = std::strlen(ext);
    // With a four-character extension n becomes 495: the extension fills 495 to 498 and the
    // closing zero takes the last byte, 499.
    if (n + e >= static_cast<size_t>(cap)) n = cap - 1 - e;  // keep the extension, cut the name
    std::memcpy(name + n, ext, e + 1);
}

// Looks for ".." as a whole step between separators, with ':' and '/' alike. "a/../b" and "a:.."
// climb; "a..b" and "..." do not, because the dots there are part of a name.
int path_climbs(const char *path)
{
    if (!path) return 0;
    for (const char *c = path; *c; ++c) {
        const bool step_start = c == path || c[-1] == ':' || c[-1] == '/';
        if (step_start && c[0] == '.' && c[1] == '.' && (c[2] == 0 || c[2] == ':' || c[2] == '/')) return 1;
    }
    return 0;
}

// Finds a file whose name on disk differs in upper and lower case from the one asked for. It walks
// the path step by step, keeping in cur the part already matched, so "data/Maps/a.txt" can lead to
// "Data/maps/A.TXT". The separators must be '/' by now, as ':' is not split here.
std::string IO_real_path(const char *path)
{
    if (!path || !*path) return std::string(path ? path : "");
    std::error_code ec;
    if (fs::exists(fs::path(path), ec)) return path;

    const std::string p(path);
    std::string cur;  // the part found so far, ending with '/' (or empty)
    size_t i = 0;
    if (p[0] == '/') {
        cur = "/";
        i = 1;
    }
    for (;;) {
        size_t j = p.find('/', i);
        const bool last = j == std::string::npos;
        if (last) j = p.size();
        const std::string comp = p.substr(i, j - i);
        std::string next = cur + comp;
        // An exact match for a step wins, and the folder is listed just when there is none. Empty
        // steps (from "//"), "." and ".." are passed on as they are, since they are not names to
        // look up.
        if (!comp.empty() && comp != "." && comp != ".." && !fs::exists(fs::path(next), ec)) {
            std::string best;
            fs::directory_iterator it(cur.empty() ? fs::path(".") : fs::path(cur), ec), end;
            for (; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                // Several names may differ in case alone. Taking the smallest in byte order makes
                // the result independent of the order in which the system lists the folder.
                if (lo_case_strcmp(name.c_str(), comp.c_str()) == 0 && (best.empty() || name < best)) best = name;
            }
            // The folders found so far keep their true spelling and the remainder is added
            // untouched, so a file about to be created lands in the existing folder rather than in
            // a second one spelled differently. A folder that cannot be listed ends here too.
            if (best.empty()) return cur + p.substr(i);  // nothing like it: the rest stays as given
            next = cur + best;
        }
        if (last) return next;
        cur = next + "/";
        i = j + 1;
    }
}

namespace {

// Copies the bytes of `from` into the new file `to`; 0, or the system's reason. A name already
// at `to` (a link too, even one that leads nowhere) is never written.
int copy_into_new_file(const std::string &from, const std::string &to)
{
    std::FILE *in = std::fopen(from.c_str(), "rb");
    if (!in) return errno ? errno : ENOENT;
    // The x makes creation fail when the name exists, so the check and the creation are one step
    // and a file that appears in between is not overwritten.
    std::FILE *out = PLAT_write_open(to.c_str(), "wbx");
    if (!out) {
        const int err = errno ? errno : EIO;
        std::fclose(in);
        return err;
    }
    int err = 0;
    char block[65536];
    for (std::size_t n; !err && (n = std::fread(block, 1, sizeof block, in)) > 0;)
        if (std::fwrite(block, 1, n, out) != n) err = errno ? errno : EIO;
    if (!err && std::ferror(in)) err = EIO;
    // Buffered bytes may reach the disk no sooner than this, so a full disk can show up here
    // first. An error met earlier is kept, as it is the real cause.
    if (std::fclose(out) != 0 && !err) err = errno ? errno : EIO;
    std::fclose(in);
    // Reached just after this function created the file itself, so what is removed is its own
    // partial copy and not somebody else's file.
    if (err) std::remove(to.c_str());
    return err;
}

}  // namespace

int IO_copy_new_file(const char *from, const char *to)
{
    if (!from || !to || IO_memory_files_only()) return 0;
    char src[500], dst[500];
    C_to_C(from, src);
    C_to_C(to, dst);
    set_dir_chars(src);
    set_dir_chars(dst);
    const fs::path target(IO_real_path(dst));
    std::error_code ec;
    // symlink_status looks at the link and not at what it leads to, so a link to nowhere also
    // counts as a name in use. IO_real_path has matched the case before, so a file spelled in
    // other case is found as well.
    if (fs::exists(fs::symlink_status(target, ec))) {
        report_alert(0, "There is a file of that name already; I left it as it was:", IO_shown_path(dst).c_str(), "",
                     "", ALERT_NOTICE);
        return 0;
    }
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const int err = ec ? ec.value() : copy_into_new_file(IO_real_path(src), target.string());
    if (err) {
        save_failed_notice(dst, err);
        return 0;
    }
    return 1;
}

std::string IO_disk_path(const char *path)
{
    char p[500];
    C_to_C(path ? path : "", p);
    set_dir_chars(p);
    return IO_real_path(p);
}

int IO_make_folders_for(const char *path)
{
    if (!path || IO_memory_files_only()) return 0;
    const fs::path target(IO_disk_path(path));
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (!ec) return 1;
    save_failed_notice(path, ec.value());
    return 0;
}

int IO_can_read(const char *path)
{
    if (!path) return 0;
    char p[500];
    C_to_C(path, p);
    set_dir_chars(p);
    const unsigned char *data;
    std::size_t size;
    const int held = IO_memory_lookup(p, &data, &size);
    // Memory's answer is final when it has one: held is readable, and -1 is not, whatever the disk
    // has.
    if (held != 0) return held > 0 ? 1 : 0;
    std::ifstream f(IO_real_path(p), std::ios::binary);
    return f.is_open() ? 1 : 0;
}

// Puts the mark between name and extension: "docs/plan.txt" gives "docs/plan (recovered).txt" for
// number 1 and "docs/plan (recovered 2).txt" for number 2. last_recovery_number takes these names
// apart again, so the two must keep the same form.
void IO_recovery_path(const char *document, char (&out)[500], int number)
{
    const std::string doc = document ? document : "";
    const std::size_t name_at = doc.find_last_of(":/") == std::string::npos ? 0 : doc.find_last_of(":/") + 1;
    std::size_t ext_at = doc.rfind('.');
    // A dot in a folder's name is no extension: for "v1.2/plan" the last dot lies before the name,
    // so the mark goes at the end.
    if (ext_at == std::string::npos || ext_at < name_at) ext_at = doc.size();
    const std::string mark = number > 1 ? " (recovered " + std::to_string(number) + ")" : " (recovered)";
    const std::string tail = mark + doc.substr(ext_at);
    // A path too long for the marks loses the end of its name, never the extension.
    const std::size_t room = sizeof out - 1 > tail.size() ? sizeof out - 1 - tail.size() : 0;
    // With ".txt" the tail " (recovered).txt" has 16 characters, which leaves 499 - 16 = 483 for
    // folder and name.
    C_to_C((doc.substr(0, std::min(ext_at, room)) + tail).c_str(), out);
}

namespace {

// The highest number among the document's recovery files in its folder, 0 when there is none.
int last_recovery_number(const char *document)
{
    char first[500];
    IO_recovery_path(document, first);
    set_dir_chars(first);
    const fs::path path(first);
    const std::string name = path.filename().string();
    const std::size_t mark_at = name.rfind(" (recovered)");
    if (mark_at == std::string::npos) return 0;
    // The name for number 1 is cut around the 12 characters of its mark. For "plan
    // (recovered).txt" the head is "plan (recovered" and the tail is ").txt", so in "plan
    // (recovered 7).txt" what lies between them is " 7".
    const std::string head = name.substr(0, mark_at) + " (recovered", tail = ")" + name.substr(mark_at + 12);
    int last = 0;
    std::error_code ec;
    for (fs::directory_iterator it(path.has_parent_path() ? path.parent_path() : fs::path("."), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // The length test comes first: without it head and tail could match overlapping parts of a
        // short name, and the subtraction below would wrap around.
        if (n.size() < head.size() + tail.size() || n.compare(0, head.size(), head) != 0 ||
            n.compare(n.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string middle = n.substr(head.size(), n.size() - head.size() - tail.size());
        // Stays 0 for a name that is not one of ours. Nothing in the middle means number 1;
        // otherwise it must be a space and one to six digits, which atoi can hold.
        int number = 0;
        if (middle.empty()) number = 1;
        else if (middle.size() > 1 && middle.size() <= 7 && middle[0] == ' ' &&
                 middle.find_first_not_of("0123456789", 1) == std::string::npos)
            number = std::atoi(middle.c_str() + 1);
        last = std::max(last, number);
    }
    return last;
}

}  // namespace

void IO_new_recovery_path(const char *document, char (&out)[500])
{
    // One above the highest number found, so gaps are not filled: with 1 and 3 in the folder the
    // next is 4, and a higher number is a later recovery. With none there it is 0 + 1, the name
    // without a number.
    IO_recovery_path(document, out, last_recovery_number(document) + 1);
}

void IO_last_recovery_path(const char *document, char (&out)[500])
{
    const int last = last_recovery_number(document);
    if (last > 0) IO_recovery_path(document, out, last);
    else out[0] = 0;
}

int IO_remove_file(const char *path)
{
    if (!path) return 0;
    char p[500];
    C_to_C(path, p);
    set_dir_chars(p);
    std::error_code ec;
    fs::remove(IO_real_path(p), ec);
    // Success means that the name is gone, so removing a file that was not there also gives 1.
    return !ec && !fs::exists(IO_real_path(p), ec);
}

int IO_rename_file(const char *from, const char *to)
{
    if (!from || !to) return 0;
    char src[500], dst[500];
    C_to_C(from, src);
    C_to_C(to, dst);
    set_dir_chars(src);
    set_dir_chars(dst);
    std::error_code ec;
    // The source is looked up without regard to case but the target is used as spelled. Looked up
    // too, renaming "Plan" to "plan" would resolve back to "Plan" and change nothing. An existing
    // file at the target is replaced where the system allows it.
    fs::rename(IO_real_path(src), dst, ec);
    return ec ? 0 : 1;
}

// ---------------------------------------------------------------- stream classes

void line_end_buf::attach(std::streambuf *src)
{
    src_ = src;
    // An empty get area makes the next read call underflow, and drops characters left over from
    // the previous source.
    setg(buf_, buf_, buf_);
}

line_end_buf::int_type line_end_buf::underflow()
{
    if (gptr() < egptr()) return traits::to_int_type(*gptr());
    if (!src_) return traits::eof();
    int n = 0;
    while (n < static_cast<int>(sizeof buf_)) {
        const int_type c = src_->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) break;
        char ch = traits::to_char_type(c);
        if (ch == '\r') {
            // Turns "\r\n" and a lone "\r" into one "\n": "a\r\nb\rc" reads as "a\nb\nc". The
            // character after the "\r" is looked at in the source and not in buf_, so a pair split
            // across two fillings still counts as one line end.
            if (traits::eq_int_type(src_->sgetc(), traits::to_int_type('\n'))) src_->sbumpc();
            ch = '\n';
        }
        buf_[n++] = ch;
    }
    if (n == 0) return traits::eof();
    setg(buf_, buf_, buf_ + n);
    return traits::to_int_type(buf_[0]);
}

void memory_read_buf::attach(const unsigned char *data, std::size_t size)
{
    // The get area is only ever read through; streambuf wants it writable in its type.
    char *b = const_cast<char *>(reinterpret_cast<const char *>(data));
    setg(b, b, b + (data ? size : 0));
}

in_file_stream::in_file_stream()
{
    // file_ is built after the istream base, so the stream can be given its buffer no earlier than
    // here.
    init(&file_);
    imbue(std::locale::classic());  // numbers in files never follow the user's locale
}

bool in_file_stream::open(const std::string &path, bool binary)
{
    // text_ reads from file_ or memory_, so it is detached before either of them is closed or
    // emptied.
    text_.attach(nullptr);
    if (file_.is_open()) file_.close();
    memory_.attach(nullptr, 0);
    in_memory_ = false;
    const unsigned char *data;
    std::size_t size;
    const int held = IO_memory_lookup(path.c_str(), &data, &size);
    std::streambuf *source = &file_;
    if (held > 0) {
        memory_.attach(data, size);
        in_memory_ = true;
        source = &memory_;
    } else if (held < 0 || !file_.open(path, std::ios::in | std::ios::binary)) {
        rdbuf(&file_);
        // Must follow rdbuf, which clears the error state; set before it, the failure would be
        // lost and the stream would look good.
        setstate(std::ios::failbit);
        return false;
    }
    if (binary) {
        rdbuf(source);
    } else {
        // The file itself is opened in binary mode for text as well, so line ends arrive untouched
        // and are translated here, the same way on each platform and for files in memory.
        text_.attach(source);
        rdbuf(&text_);
    }
    return true;
}

void in_file_stream::close()
{
    text_.attach(nullptr);
    if (in_memory_) {
        memory_.attach(nullptr, 0);
        in_memory_ = false;
        rdbuf(&file_);
        return;
    }
    // Closing a file that is not open fails and sets failbit, which is why inf_open clears the
    // stream again after calling this.
    if (!file_.close()) setstate(std::ios::failbit);
}

// Holds an errno value. While it is not 0, the disk buffer refuses writes and records this value
// as their cause, so the handling of failed saves can be run without a failing disk.
int ouf_test_write_error = 0;

out_file_buf::int_type out_file_buf::overflow(int_type c)
{
    if (ouf_test_write_error) {
        if (!error) error = ouf_test_write_error;
        return traits::eof();
    }
    // Cleared first so that an older errno is not taken for the cause of this write. Of several
    // failures the first is kept, as the later ones tend to follow from it.
    errno = 0;
    const int_type r = std::filebuf::overflow(c);
    if (traits::eq_int_type(r, traits::eof()) && !error) error = errno;
    return r;
}

std::streamsize out_file_buf::xsputn(const char *s, std::streamsize n)
{
    if (ouf_test_write_error) {
        if (!error) error = ouf_test_write_error;
        return 0;
    }
    errno = 0;
    const std::streamsize r = std::filebuf::xsputn(s, n);
    if (r < n && !error) error = errno;
    return r;
}

int out_file_buf::sync()
{
    // Fails just when bytes are waiting: a flush with nothing to write would not touch the disk
    // either.
    if (ouf_test_write_error && pbase() != pptr()) {
        if (!error) error = ouf_test_write_error;
        return -1;
    }
    errno = 0;
    const int r = std::filebuf::sync();
    if (r != 0 && !error) error = errno;
    return r;
}

// Puts the write position at the start of the block, so a block left from a discarded write is
// used again. With no block the area is empty and the first write goes to grow.
void memory_write_buf::start() { setp(block_.data.get(), block_.data.get() + block_.cap); }

// Hands the block to the caller together with the number of bytes written, which is usually less
// than its cap. The count has to be read before setp resets the pointers it comes from.
memory_block memory_write_buf::take(std::size_t &size)
{
    size = static_cast<std::size_t>(pptr() - pbase());
    setp(nullptr, nullptr);
    memory_block b = std::move(block_);
    block_ = memory_block();
    return b;
}

// Room for at least n more bytes after those written. Starts small and doubles: most files
// written here are short, and every fresh byte costs the most under the memory checkers.
void memory_write_buf::grow(std::size_t n)
{
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    // A first write of 1000 bytes goes 256, 512, 1024 and then takes one block. Doubling keeps the
    // total copying in proportion to the file's size.
    std::size_t cap = block_.cap < 128 ? 256 : block_.cap * 2;
    while (cap - used < n) cap *= 2;
    memory_block more = memory_block_of(cap);
    if (used) std::memcpy(more.data.get(), block_.data.get(), used);
    memory_block_free(std::move(block_));
    block_ = std::move(more);
    setp(block_.data.get(), block_.data.get() + block_.cap);
    // setp puts the write position back to the start, so it is moved past the bytes already
    // copied; otherwise the next write would land on top of them.
    advance(used);
}

// pbump takes an int.
void memory_write_buf::advance(std::size_t n)
{
    while (n > 0) {
        const int step = n > 0x40000000u ? 0x40000000 : static_cast<int>(n);
        pbump(step);
        n -= static_cast<std::size_t>(step);
    }
}

memory_write_buf::int_type memory_write_buf::overflow(int_type c)
{
    // An eof here carries no character to store, so it succeeds without growing the block.
    if (traits::eq_int_type(c, traits::eof())) return traits::not_eof(c);
    grow(1);
    *pptr() = traits::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize memory_write_buf::xsputn(const char *s, std::streamsize n)
{
    if (n <= 0) return 0;
    // The room for the whole run is made at once, so a large write costs one copy of the earlier
    // bytes and not one for each doubling.
    if (epptr() - pptr() < n) grow(static_cast<std::size_t>(n));
    std::memcpy(pptr(), s, static_cast<std::size_t>(n));
    advance(static_cast<std::size_t>(n));
    return n;
}

out_file_stream::out_file_stream() : std::ostream(nullptr) { init(&buf_); }

namespace {

// A new temporary file beside the target, created exclusively so that two writers of one
// target never share it; "" (and the cause in err) when none could be made.
std::string create_unique_temp(const std::string &target, int &err)
{
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    for (int attempt = 0; attempt < 64; attempt++) {
        char suffix[32];
        // The multiplier is odd, so different counts give different products in 32 bits, and the
        // names made by one process differ until the counter wraps. The random seed separates
        // programs running at the same time.
        std::snprintf(suffix, sizeof suffix, ".%08x.kvtmp~", seed ^ (counter.fetch_add(1) * 2654435761u));
        const std::string name = target + suffix;
        errno = 0;
        if (std::FILE *f = PLAT_write_open(name.c_str(), "wbx")) {
            std::fclose(f);
            return name;
        }
        // A name in use is worth another try; any other cause, such as a missing or read-only
        // folder, would meet the next name as well.
        if (errno != EEXIST) {
            err = errno;
            return "";
        }
    }
    err = EEXIST;
    return "";
}

}  // namespace

bool out_file_stream::begin(const std::string &target, bool binary) { return begin(target.c_str(), binary); }

bool out_file_stream::begin(const char *target, bool binary)
{
    if (in_memory_) discard();
    // Settled once for the whole file: switching memory-only mode in the middle of a write does
    // not change where that file ends up.
    in_memory_ = memory().only;
    if (in_memory_) {
        // Memory-only reading never looks at the disk, so the path is the buffer's name.
        target_.assign(target);
        for (char &c : target_)
            if (c == ':') c = '/';
        temp_.clear();
        open_error_ = 0;
        buf_.error = 0;
        memory_.start();
        set_rdbuf(&memory_);
        // set_rdbuf leaves the error state alone, so a failure from the previous file has to be
        // cleared here.
        clear();
        return true;
    }
    // A symbolic link is replaced by the file, never written through to where it leads.
    target_ = target;
    temp_.clear();
    open_error_ = 0;
    buf_.error = 0;
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(target_), ec);
    // Replacing a file by renaming needs write permission on its folder and not on the file, so
    // without this test a read-only file would be overwritten at close.
    if (!ec && fs::exists(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none) {
        setstate(std::ios::failbit);  // a read-only file stays as it is
        open_error_ = EACCES;
        temp_.clear();
        return false;
    }
    errno = 0;
    temp_ = create_unique_temp(target_, open_error_);
    if (temp_.empty() ||
        !buf_.open(temp_, binary ? std::ios::out | std::ios::trunc | std::ios::binary : std::ios::out | std::ios::trunc)) {
        // The cause from create_unique_temp, if there is one, goes first; errno is used when the
        // temporary file was made but could not be opened again.
        if (!open_error_) open_error_ = errno;
        if (!temp_.empty()) std::remove(temp_.c_str());
        setstate(std::ios::failbit);
        temp_.clear();
        return false;
    }
    clear();
    return true;
}

void out_file_stream::discard()
{
    if (in_memory_) {
        memory_.start();
        in_memory_ = false;
        set_rdbuf(&buf_);  // keeps the state: a failed write stays failed
        return;
    }
    if (is_open()) buf_.close();
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
}

// Commits the file. On disk the temporary file is closed first, then given the old file's
// permissions, then renamed over the target, so readers see either the whole old file or the whole
// new one. A failure at any step before the rename succeeds leaves the old file in place.
void out_file_stream::close()
{
    if (!is_open()) {
        setstate(std::ios::failbit);
        return;
    }
    if (in_memory_) {
        const bool ok = !fail();
        if (ok) {
            std::size_t size = 0;
            memory_block owned = memory_.take(size);
            IO_memory_file(target_.c_str(), owned.data.get(), size);
            // Moving the block moves the pointer and not the bytes, so the address just registered
            // stays valid. The block must be kept here because the entry does not own it.
            memory().written.push_back(std::move(owned));
        }
        discard();
        if (!ok) save_failed_notice(target_.c_str(), error());
        return;
    }
    bool ok = !fail();
    errno = 0;
    // The last buffered bytes are written by this call, so a full disk may show here after writes
    // that seemed to succeed. The rename must not happen then.
    if (!buf_.close()) {
        if (!buf_.error) buf_.error = errno;
        ok = false;
    }
    if (ok) {
        std::error_code ec;
        if (fs::exists(fs::path(target_), ec))
            fs::permissions(fs::path(temp_), fs::status(fs::path(target_), ec).permissions(), ec);
        // The temporary file lies beside the target, hence on the same disk, where a rename swaps
        // the name without copying.
        fs::rename(fs::path(temp_), fs::path(target_), ec);
        if (ec && !buf_.error) buf_.error = ec.value();
        ok = !ec;
    }
    if (!ok) {
        std::remove(temp_.c_str());
        setstate(std::ios::failbit);
        save_failed_notice(target_.c_str(), error());
    }
    temp_.clear();
}

out_file_stream::~out_file_stream()
{
    // Never finished (the program ended mid-write): the previous file stays.
    discard();
}

// ---------------------------------------------------------------- opening

int inf_open(file_reader &r, char *path, int ftype, int version, int strict)
{
    if (r.inf_use != 0 && r.inf_use != 1) {
        report_alert(0, "Bad file-use index!", "", "", "", ALERT_FATAL);
        return 0;
    }
    if (!path) return 0;
    set_dir_chars(path);
    in_file_stream &s = r.inf[r.inf_use];
    s.clear();
    s.close();
    // close() sets failbit when the slot was not open; left standing, it would make a good new
    // file look unreadable.
    s.clear();
    const bool bin = ftype_is_bin(ftype);
    r.inf_is_bin[r.inf_use] = bin ? 1 : 0;
    s.open(opening_path(path), bin);
    if (!s.good()) return 0;

    const int letter = s.get();
    if (bin) {
        if (letter != 'a' && letter != 'i') return 0;
    } else {
        const int eol = s.get();
        if (s.fail() || (letter != 'A' && letter != 'I')) return 0;
        // The character after the letter tells the readers what ends a line in this file. It comes
        // through line_end_buf, so a file with "\r\n" line ends gives "\n" here.
        r.eln = static_cast<char>(eol);
    }
    // The letter gives the byte order for the 4-byte fields that follow: 'a' makes read_bin4
    // reverse them, 'i' takes them as stored. It has to be set before the version is read, since
    // that is such a field. The capital letters of text files leave it alone.
    if (letter == 'a') r.rev_bin = 1;
    if (letter == 'i') r.rev_bin = 0;

    if (version > 0) {
        // A header cut short is an unreadable file, not a scanning error.
        int found = 0;
        if (bin) {
            if (!read_bin4(r, s, &found)) return 0;
        } else if (!text_int(s, found)) {
            return 0;
        }
        if (found != version) {
            // Without strict a wrong version is a quiet 0, so a caller can try another version or
            // fall back to defaults; with it the user gets a fatal alert.
            if (!strict) return 0;
            report_alert(0, "The following file is the wrong version for this version of Vantrel:", IO_shown_path(path).c_str(),
                         "Throw that file away. You should only use the files that came with the program.",
                         "You may have to re-install Vantrel from the CD.", ALERT_FATAL);
            return 0;
        }
        // Takes the rest of the version line, which leaves the stream at the first line of data.
        if (!bin) str_scan(r, r.version_text, 500);
    }
    return s.fail() ? 0 : 1;
}

int ouf_open(char *path, int ftype, int version)
{
    if (!path) return 0;
    const int n = set_dir_chars(path);
    if (n > 3)
        for (int i = n - 3; i < n; i++) xchr_to_lower(&path[i]);
    ouf.clear();
    ouf.close();
    ouf.clear();
    const bool bin = ftype_is_bin(ftype);
    ouf_is_bin = bin ? 1 : 0;
    ouf.imbue(std::locale::classic());
    // ouf is one stream shared by all writers, so flags, precision, fill and width left by the
    // last one are reset before they can shape this file's numbers.
    ouf.flags(std::ios::dec);
    ouf.precision(6);
    ouf.fill(' ');
    ouf.width(0);
    if (IO_memory_files_only() ? ouf.begin(path, bin) : ouf.begin(IO_real_path(path), bin)) {
        if (!bin) {
            ouf.setf(std::ios::fixed, std::ios::floatfield);
            // The same header inf_open expects: for version 710 the text is "I", a line end, then
            // "710 version" and a line end. The space ends the number, and the words after it are
            // what str_scan takes.
            ouf << "I\n" << version << " ";
            if (ftype == 20) ouf << copyright_apt << "\n";
            else if (ftype == 21) ouf << copyright_nav << "\n";
            else ouf << "version\n";
        } else {
            const std::int32_t v = version;
            ouf.put('i');
            ouf.write(reinterpret_cast<const char *>(&v), 4);
        }
    }
    if (!ouf.good()) {
        const int err = ouf.error();
        ouf.discard();
        // Keeps the stream failed, so writes by a caller that ignores the result go nowhere.
        ouf.setstate(std::ios::failbit);
        save_failed_notice(path, err);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- stream scanners

int check_scan(file_reader &r, const char *what)
{
    in_file_stream &s = cur_inf(r);
    if (!s.fail()) return 1;
    // These two names close the file and give a quiet 0, leaving the caller to carry on. For other
    // names a reader with scan_soft just notes the failure, and the rest get a fatal alert.
    if (what && (std::strcmp(what, "prefs") == 0 || std::strcmp(what, "checklist") == 0)) {
        s.close();
        s.setstate(std::ios::failbit);
        return 0;
    }
    if (r.scan_soft) {
        r.scan_failed = 1;
        return 0;
    }
    report_alert(0, "File-scanning error!", "", "file:", IO_shown_path(what ? what : "").c_str(), ALERT_FATAL);
    return 0;
}

void lin_scan(file_reader &r, const char *what)
{
    in_file_stream &s = cur_inf(r);
    bool consumed = false;
    for (;;) {
        const int c = s.get();
        if (s.fail()) {
            // The last line of a file needs no line end.
            if (consumed && s.eof() && !s.bad()) s.clear(std::ios::eofbit);
            break;
        }
        consumed = true;
        if (c == (unsigned char)r.eln) break;
    }
    check_scan(r, what);
}

int int_scan(file_reader &r, const char *what)
{
    in_file_stream &s = cur_inf(r);
    int v = 0;
    if (r.inf_is_bin[r.inf_use]) {
        read_bin4(r, s, &v);
    } else if (!text_int(s, v)) {
        // A failed scan gives 0 whatever was there, and check_scan then decides how loud the
        // failure is.
        v = 0;
    }
    check_scan(r, what);
    return v;
}

float flt_scan(file_reader &r, const char *what)
{
    in_file_stream &s = cur_inf(r);
    float v = 0.0f;
    if (r.inf_is_bin[r.inf_use]) {
        read_bin4(r, s, &v);
    } else if (!(s >> v)) {
        v = 0.0f;
    }
    check_scan(r, what);
    return v;
}

char chr_scan(file_reader &r, const char *what)
{
    in_file_stream &s = cur_inf(r);
    char c = 0;
    if (r.inf_is_bin[r.inf_use]) {
        const int b = s.get();
        if (!s.fail()) c = static_cast<char>(b);
    } else if (!(s >> c)) {
        c = 0;
    }
    check_scan(r, what);
    return c;
}

// Leading blanks and line ends are skipped in both modes. Unfixed, the word runs to the next blank
// and is cut to len - 1 characters, though the whole word is consumed. Fixed, it takes len - 1
// characters with blanks among them, then drops one more: len 5 on "KSEA 12" gives "KSEA" and
// leaves "12". The end of the file is not reported; out is then what was found, perhaps empty.
void wrd_scan(file_reader &r, char *out, int len, int fixed)
{
    if (!out || len < 1) return;
    in_file_stream &s = cur_inf(r);
    int n = 0;
    bool started = false;
    for (;;) {
        const int c = s.get();
        if (s.fail()) break;
        if (!started) {
            if (is_word_end(r, c)) continue;
            started = true;
        }
        if (!fixed) {
            if (is_word_end(r, c)) break;
            if (n < len - 1) out[n++] = static_cast<char>(c);
        } else {
            if (n >= len - 1) break;  // the field's separator: read and dropped
            out[n++] = static_cast<char>(c);
        }
    }
    out[n] = 0;
}

void str_scan(file_reader &r, char *out, int len)
{
    if (!out || len < 1) return;
    in_file_stream &s = cur_inf(r);
    if (r.inf_is_bin[r.inf_use]) {
        // The binary field is taken as stored, and no closing zero is added.
        s.read(out, len);
        return;
    }
    int n = 0;
    bool started = false, consumed = false;
    for (;;) {
        const int c = s.get();
        if (s.fail()) {
            // The last line of a file needs no line end.
            if (consumed && s.eof() && !s.bad()) s.clear(std::ios::eofbit);
            break;
        }
        consumed = true;
        if (c == (unsigned char)r.eln || c == '\r' || c == '\n') break;
        if (!started && (c == ' ' || c == '\t')) continue;
        started = true;
        // At most len - 2 characters are kept, 498 for a buffer of 500. The rest of a longer line
        // is still read, so the next scan starts on a new line.
        if (n < len - 2) out[n++] = static_cast<char>(c);
    }
    out[n] = 0;
}

// ---------------------------------------------------------------- mapped file

XMappedFile::XMappedFile(const char *path, unsigned char *&begin_out)
    : mBegin(nullptr), mEnd(nullptr), mFile(nullptr), mFileMapping(nullptr)
{
    begin_out = retry(path);
}

XMappedFile::~XMappedFile() { release(); }

void XMappedFile::release()
{
    // A buffer in memory belongs to someone else, so it is just forgotten; unmapping it would hand
    // the platform an address it did not map.
    if (mInMemory) {
        mInMemory = false;
        mBegin = mEnd = nullptr;
        return;
    }
    if (mBegin) PLAT_map_unview(mBegin, static_cast<int>(mEnd - mBegin));
    if (mFile) PLAT_map_close_file(mFile);
    if (mFileMapping) PLAT_map_close_mapping(mFileMapping);
    mBegin = mEnd = nullptr;
    mFile = mFileMapping = nullptr;
}

unsigned char *XMappedFile::retry(const char *path)
{
    // Lets one object be used for several files in turn. Handles left by an attempt that stopped
    // halfway are also closed here, or by the destructor.
    release();
    if (!path) return nullptr;
    const unsigned char *data;
    std::size_t size;
    const int held = IO_memory_lookup(path, &data, &size);  // takes ':' as '/' itself
    if (held < 0) return nullptr;
    if (held > 0) {
        // An empty buffer is no mapping, as an empty file on disk is none.
        if (!data || size == 0 || size > 0x7fffffffu) return nullptr;
        mInMemory = true;
        mBegin = const_cast<unsigned char *>(data);
        mEnd = mBegin + size;
        return mBegin;
    }
    std::string disk(path);
    set_dir_chars(&disk[0]);
    mFile = PLAT_map_open_file(IO_real_path(disk.c_str()).c_str());
    if (!mFile) return nullptr;
    mFileMapping = PLAT_map_create(mFile);
    if (!mFileMapping) return nullptr;
    unsigned char *view = PLAT_map_view(mFileMapping);
    if (!view) {
        report_alert(0, "Xmapped file ran out of memory", "", "", "", ALERT_FATAL);
        return nullptr;
    }
    mBegin = view;
    mEnd = view + PLAT_map_size(mFileMapping);
    return mBegin;
}

int MAP_check_file(file_reader &r, int ftype, XMappedFile *mf, const unsigned char *buf, int *pos, int *len,
                   const char *vers)
{
    if (!pos || !len) return 0;
    *pos = 0;
    *len = 0;
    if (!buf || !mf || !mf->ok() || !mf->begin() || mf->size() <= 0) return 0;
    if (buf != mf->begin()) return 0;  // the length below is the mapping's
    *len = mf->size();
    if (!vers) return 0;
    // This marker stands for a file without a header: it is accepted as it is, with pos at 0 and
    // len at the full size.
    if (std::strncmp(vers, "NOT KESTOVAR", 12) == 0) return 1;

    const int n = *len;
    int p = 0;
    if (ftype_is_bin(ftype)) {
        // The letter and the 4-byte version, the same five bytes ouf_open writes.
        if (n < 5) return 0;
        const unsigned char letter = BIN_MAP_chr_scan(buf, p, n);
        if (letter == 'a') r.rev_bin = 1;
        if (letter == 'i') r.rev_bin = 0;
        const int found = BIN_MAP_int_scan(r, buf, p, n);
        if (letter != 'a' && letter != 'i') return 0;
        if (found != str_to_int(vers)) return 0;
    } else {
        if (buf[0] != 'A' && buf[0] != 'I') return 0;
        TXT_MAP_str_scan_eoln(buf, p, n, nullptr, 0);
        for (int i = 0; i < 3; i++) {
            if (p + i >= n || buf[p + i] != static_cast<unsigned char>(vers[i])) return 0;
            if (vers[i] == 0) break;
        }
        TXT_MAP_str_scan_space(buf, p, n, nullptr, 0);
        // A version line with nothing after the number has no text to keep.
        const bool line_ended = p > 0 && (buf[p - 1] == '\r' || buf[p - 1] == '\n');
        if (line_ended) {
            TXT_MAP_finish_line(buf, p, n);
            // Emptied so that the text of a file read earlier is not shown or saved as belonging
            // to this one.
            if (ftype == 20) copyright_apt[0] = 0;
            if (ftype == 21) copyright_nav[0] = 0;
        } else if (ftype == 20) {
            TXT_MAP_str_scan_eoln(buf, p, n, copyright_apt, 4999);
        } else if (ftype == 21) {
            TXT_MAP_str_scan_eoln(buf, p, n, copyright_nav, 4999);
        } else {
            TXT_MAP_str_scan_eoln(buf, p, n, nullptr, 0);
        }
    }
    *pos = p;
    return 1;
}

int MAP_file_version(const char *path, int ftype, XMappedFile *mf, const unsigned char *buf, int *pos, int *len,
                     std::initializer_list<const char *> versions, bool tell)
{
    // Tries the versions in the order given and returns the number of the first that fits.
    // MAP_check_file sets pos and len afresh on each try, so a failed one leaves nothing behind
    // for the next.
    for (const char *v : versions)
        if (MAP_check_file(ftype, mf, buf, pos, len, v)) return str_to_int(v);
    // A file that is not there or cannot be opened is no damaged file, so the notice is limited to
    // one that can be read.
    if (tell && IO_can_read(path)) IO_damaged_file_notice(path);
    return 0;
}

// ---- The installation's folders ------------------------------------------------------

namespace {
// Pairs a folder, written with ':' between steps, with the global buffer that receives its full
// path.
const struct {
    const char *folder;
    char *path;
} folder_table[24] = {
    {"Airfoils:", afl_path},
    {"Weapons:", wpn_path},
    {"Aircraft:", acf_path},
    {"Resources:AutoGen objects:", aut_obj_path},
    {"Resources:AutoGen textures:", aut_tex_path},
    {"Output:situations:", sit_path},
    {"Output:movies:", mov_path},
    {"Output:logbooks:", log_path},
    {"Output:FMS plans:", fms_path},
    {"Oswick Mod Resources:saved games:", gam_path},
    {"Rovamo Resources:tracks:", tra_path},
    {"Rovamo Resources:cars:", car_path},
    {"Velmarch Resources:spaceships:", spa_path},
    {"Velmarch Resources:regions:", reg_path},
    {"Resources:sounds:", wav_path},
    {"Resources:bitmaps:", bmp_path},
    {"Oswick Mod Resources:planets:", pla_path},
    {"Custom Scenery:", cus_path},
    {"Resources:Earth nav data:", ear_path},
    {"Resources:Mars nav data:", mar_path},
    {"Resources:menus:", men_path},
    {"Resources:text:", txt_path},
    {"Resources:keys:", key_path},
    {"Resources:sounds:radio chatter:", rad_path},
};
}  // namespace

// app_path must be filled before this runs, since the working folder and the table's paths are
// built from it. If app_path changes, they keep the old place until this is called again.
void VEZEZU_set_folders()
{
    C_to_C(app_path, wrk_path);
    for (const auto &f : folder_table) C_plus_C(app_path, f.folder, f.path, STR_LEN);
}
