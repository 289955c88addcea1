// Row-by-row reading of the navigation text files over a mapped view with the mapped
// scanners: a field is never taken from the next line, so a short row reads its
// missing fields as 0 or empty and the next row starts where it should.
#pragma once

#include <cstring>

#include "IO_UTILS.H"

struct txt_row_reader {
    const unsigned char *buf;
    int pos;
    int len;
    bool ended = true;  // the current row's line end has been read
    bool saw_end_mark = false;  // the "99" line was met: the file is whole
    bool bad_number = false;    // a number field of the current row held a byte no number has

    txt_row_reader(const unsigned char *b, int p, int l) : buf(b), pos(p), len(l) {}

    // Steps over empty and blank lines; false at the end of the data or at the "99"
    // line that ends the file. Otherwise a row starts.
    bool next_row()
    {
        for (;;) {
            if (pos < 0 || pos >= len) return false;
            int p = pos;
            while (p < len && buf[p] == ' ') p++;
            if (p < len && map_is_eoln_byte(buf[p])) {
                pos = p;
                TXT_MAP_finish_line(buf, pos, len);
                continue;
            }
            break;
        }
        if (!TXT_MAP_continue(buf, pos, len) ||
            (pos == len - 2 && buf[pos] == '9' && buf[pos + 1] == '9')) {
            saw_end_mark = pos < len;
            return false;
        }
        ended = false;
        bad_number = false;
        return true;
    }

    int int_field()
    {
        if (ended) return 0;
        const int from = pos;
        const int v = TXT_MAP_int_scan(buf, pos, len);
        check_number(from);
        note_end();
        return v;
    }

    float flt_field()
    {
        if (ended) return 0.0f;
        const int from = pos;
        const float v = TXT_MAP_flt_scan(buf, pos, len);
        check_number(from);
        note_end();
        return v;
    }

    // One word, at most max characters kept (out holds max + 1); the rest of a longer
    // word is stepped over.
    void word_field(char *out, int max)
    {
        out[0] = 0;
        if (ended) return;
        TXT_MAP_str_scan_space(buf, pos, len, out, max);
        if (pos > 0 && pos <= len && !is_sep(buf[pos - 1])) {
            while (pos < len && !is_sep(buf[pos])) pos++;
            if (pos < len) pos++;
        }
        note_end();
    }

    // The rest of the line without its leading blanks, at most max characters kept (out
    // holds max + 1), then past the line end.
    void rest_field(char *out, int max)
    {
        if (out) out[0] = 0;
        if (ended) return;
        ended = true;
        if (pos < 0) pos = len;
        if (pos >= len) return;
        while (pos < len && buf[pos] == ' ') pos++;
        const int end = line_end(buf, pos, len);
        if (out) {
            const int n = end - pos < max ? end - pos : max;
            if (n > 0) std::memcpy(out, buf + pos, static_cast<std::size_t>(n));
            out[n > 0 ? n : 0] = 0;
        }
        pos = end;
        TXT_MAP_finish_line(buf, pos, len);
    }

    // Drops whatever is left of the row.
    void end_row() { rest_field(nullptr, 0); }

private:
    // The first NUL, CR or LF at or after p, or len: found by memchr, since most of a row
    // that is skipped or kept whole needs no look at each byte.
    static int line_end(const unsigned char *buf, int p, int len)
    {
        int end = len;
        for (const int c : {'\n', '\r', '\0'}) {
            const void *hit = std::memchr(buf + p, c, static_cast<std::size_t>(end - p));
            if (hit) end = static_cast<int>(static_cast<const unsigned char *>(hit) - buf);
        }
        return end;
    }

    static bool is_sep(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }
    // The scanners take any byte as a digit: "1e39" would read as a number of the wrong size.
    void check_number(int from)
    {
        for (int p = from < 0 ? 0 : from; p < pos && p < len; p++) {
            const unsigned char c = buf[p];
            if ((c < '0' || c > '9') && c != '-' && c != '+' && c != '.' && !is_sep(c)) bad_number = true;
        }
    }
    void note_end()
    {
        if (pos >= len || (pos > 0 && (buf[pos - 1] == '\r' || buf[pos - 1] == '\n'))) ended = true;
    }
};
