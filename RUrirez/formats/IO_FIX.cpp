/*
 * Fills the global tables vec_fix and vec_awy from mapped text files. Each reader clears its
 * table, has the file's version checked, then appends a zero record per row and fills it in column
 * order, so the order of the reads must match the file. A failed check returns 0 with the table
 * already empty.
 */
#include "IO_FIX.H"

#include <cstring>

#include "HL_TYPES.H"
#include "IO_UTILS.H"
#include "TXT_ROWS.H"

namespace {

// Text into a field that keeps a terminator only when the text is shorter.
template <std::size_t N> void put_unterminated(char (&field)[N], const char *text)
{
    const std::size_t n = std::strlen(text);
    // Zeroing first pads a short name: with N = 6, "ABC" is followed by three zero bytes, while
    // "ABCDEF" leaves none, so readers must stop at N.
    std::memset(field, 0, N);
    std::memcpy(field, text, n < N ? n : N);
}

}  // namespace

int IO_fix(int save)
{
    if (save) return 1;
    vec_fix.clear();
    unsigned char *buf = nullptr;
    XMappedFile mf(pth.fix_path, buf);
    int pos = 0, len = 0;
    if (!MAP_file_version(pth.fix_path, 0, &mf, buf, &pos, &len, {"600"}, true)) return 0;
    txt_row_reader row(buf, pos, len);
    char name[8];
    while (row.next_row()) {
        vec_fix.push_back(zero_fix);
        vec_fix_struct &f = vec_fix.back();
        f.lat = row.flt_field();
        f.lon = row.flt_field();
        // The first six characters, blanks included; zero-terminated only when shorter.
        row.rest_field(name, 6);
        put_unterminated(f.name, name);
    }
    // A missing end mark raises only a notice; the rows read so far stay and the result is still
    // 1.
    if (!row.saw_end_mark) IO_cut_file_notice(pth.fix_path);
    return 1;
}

int IO_awy(int save)
{
    if (save) return 1;
    vec_awy.clear();
    unsigned char *buf = nullptr;
    XMappedFile mf(pth.awy_path, buf);
    int pos = 0, len = 0;
    if (!MAP_file_version(pth.awy_path, 0, &mf, buf, &pos, &len, {"640"}, true)) return 0;
    txt_row_reader row(buf, pos, len);
    char word[8], name[16];
    while (row.next_row()) {
        vec_awy.push_back(zero_awy);
        vec_awy_struct &a = vec_awy.back();
        // The words, and the two integers after lohi, are read only to move past their columns.
        row.word_field(word, 7);
        a.lat[0] = row.flt_field();
        a.lon[0] = row.flt_field();
        row.word_field(word, 7);
        a.lat[1] = row.flt_field();
        a.lon[1] = row.flt_field();
        a.lohi = static_cast<char>(row.int_field());
        row.int_field();
        row.int_field();
        // At most 12 characters, without a terminator when it fills the field.
        row.rest_field(name, 12);
        put_unterminated(a.name, name);
    }
    if (!row.saw_end_mark) IO_cut_file_notice(pth.awy_path);
    return 1;
}
