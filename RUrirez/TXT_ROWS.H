// Row-by-row reading of the navigation text files over a mapped view with the mapped
// scanners: a field is never taken from the next line, so a short row reads its
// missing fields as 0 or empty and the next row starts where it should.
#pragma once

#include "IO_UTILS.H"

struct txt_row_reader {
    const unsigned char *buf;
    int pos;
    int len;
    bool ended = true;  // the current row's line end has been read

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
        if (!TXT_MAP_continue(buf, pos, len)) return false;
        ended = false;
        return true;
    }

    int int_field()
    {
        if (ended) return 0;
        const int v = TXT_MAP_int_scan(buf, pos, len);
        note_end();
        return v;
    }

    float flt_field()
    {
        if (ended) return 0.0f;
        const float v = TXT_MAP_flt_scan(buf, pos, len);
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

    // The rest of the line, at most max characters kept (out holds max + 1).
    void rest_field(char *out, int max)
    {
        if (out) out[0] = 0;
        if (ended) return;
        TXT_MAP_str_scan_eoln(buf, pos, len, out, max);
        ended = true;
    }

    // Drops whatever is left of the row.
    void end_row() { rest_field(nullptr, 0); }

private:
    static bool is_sep(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }
    void note_end()
    {
        if (pos >= len || (pos > 0 && (buf[pos - 1] == '\r' || buf[pos - 1] == '\n'))) ended = true;
    }
};
