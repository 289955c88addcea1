/*
 * Moves one field at a time between memory and the shared inf or ouf stream, as text or raw bytes;
 * use picks the direction, so one list of calls can serve both reading and writing. Fields carry
 * no names, so the order of calls is the file format. A read with apply 0 still consumes its field
 * and keeps later ones aligned. A field that cannot be read keeps its old value.
 */
#include "IO_PRF.H"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <vector>

#include "HL_TYPES.H"
#include "HL_WINDOWS.H"
#include "IO_UTILS.H"

namespace {

std::istream &in_slot() { return inf[(inf_use == 1) ? 1 : 0]; }
bool in_is_bin() { return inf_is_bin[(inf_use == 1) ? 1 : 0] != 0; }

// Binary fields are raw bytes, never byte-swapped; only a whole field is taken.
bool read_raw(void *dst, int len)
{
    std::istream &s = in_slot();
    if (len <= 0 || s.fail()) return false;
    s.read(static_cast<char *>(dst), len);
    return s.gcount() == len;
}

// A text file that has ended leaves the remaining fields as they are; anything
// else that is not a number is the scanners' own error.
bool text_has_more()
{
    std::istream &s = in_slot();
    if (s.fail()) return false;
    s >> std::ws;
    if (s.eof()) {
        // Marks the stream failed so that each later field stops at the first test.
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

}  // namespace

void xint_io(int apply, int *field, int use)
{
    if (use == PRF_READ) {
        int v = 0;
        if (in_is_bin()) {
            if (!read_raw(&v, 4)) return;
        } else {
            if (!text_has_more()) return;
            v = int_scan("io");
        }
        if (apply) *field = v;
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(reinterpret_cast<const char *>(field), 4);
        } else {
            // The width is a minimum: 42 is written as four spaces and 42.
            ouf << std::setw(6) << *field;
        }
    }
}

void xflt_io(int apply, float *field, int use)
{
    if (use == PRF_READ) {
        float v = 0.0f;
        if (in_is_bin()) {
            if (!read_raw(&v, 4)) return;
        } else {
            if (!text_has_more()) return;
            v = flt_scan("io");
        }
        if (apply) *field = v;
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(reinterpret_cast<const char *>(field), 4);
        } else {
            const std::ios::fmtflags keep = ouf.flags();
            const std::streamsize prec = ouf.precision();
            // Without a fixed or scientific flag, precision counts significant digits: 1234.5678
            // is written as 1234.57. ouf is shared, so its flags and precision are put back
            // afterwards.
            ouf.unsetf(std::ios::floatfield);
            ouf << std::setprecision(6) << std::setw(12) << *field;
            ouf.flags(keep);
            ouf.precision(prec);
        }
    }
}

void xstr_io(int apply, char *field, int use, int len)
{
    if (len <= 0) return;
    if (use == PRF_READ) {
        if (in_is_bin()) {
            // Reading into a buffer first leaves field untouched when the file ends partway
            // through it.
            std::vector<char> buf(static_cast<size_t>(len));
            if (!read_raw(buf.data(), len) || !apply) return;
            std::memcpy(field, buf.data(), static_cast<size_t>(len));
            // The whole field as stored; a field from a foreign file still ends in a zero.
            if (!std::memchr(field, 0, static_cast<size_t>(len))) field[len - 1] = 0;
        } else {
            if (!text_has_more()) return;
            char buf[500];
            const int n = len < 500 ? len : 500;
            wrd_scan(buf, n, 0);
            if (apply) {
                const size_t k = std::strlen(buf);  // at most n - 1 <= len - 1 characters
                std::memcpy(field, buf, k + 1);
            }
        }
    } else if (use == PRF_WRITE) {
        if (ouf_is_bin) {
            ouf.write(field, len);
        } else {
            const void *end = std::memchr(field, 0, static_cast<size_t>(len));
            const std::streamsize n = end ? static_cast<const char *>(end) - field : len;
            ouf.write(field, n);
        }
    }
}

// Blocks have no text form: the bytes are copied as they are, whichever mode the file is in.
void xblk_io(int apply, void *block, int use, int len)
{
    if (len <= 0) return;
    if (use == PRF_READ) {
        std::vector<char> buf(static_cast<size_t>(len));
        if (read_raw(buf.data(), len) && apply) std::memcpy(block, buf.data(), static_cast<size_t>(len));
    } else if (use == PRF_WRITE) {
        ouf.write(static_cast<const char *>(block), len);
    }
}

// 3725.9 becomes 3725 whole seconds, giving 1 hour and 2 minutes. Negative times give both parts
// negative or zero, and a value that is not a number fails the range test and gives 0.
void sec_to_hrs_min(float sec, int *h, int *m)
{
    // Whole seconds first; a value no clock can hold counts as none.
    const double s = std::trunc(static_cast<double>(sec));
    const long long whole = (s > -2e9 && s < 2e9) ? static_cast<long long>(s) : 0;
    if (h) *h = static_cast<int>(whole / 3600);
    if (m) *m = static_cast<int>((whole % 3600) / 60);
}
