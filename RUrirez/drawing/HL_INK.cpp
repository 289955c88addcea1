// Quads of a mostly transparent picture drawn only where it has ink: the scissor test keeps
// the rasteriser to the boxes around the picture's ink, found once per picture and texel
// rectangle from the texture itself. The quad's corners are the caller's, so every pixel
// still drawn samples the texels it sampled before; a pixel left out would have sampled only
// transparent texels and blended nothing.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HL_BITMAP.H"
#include "HL_GRAPH.H"
#include "HL_TEX_SLOTS.H"
#include "HL_TYPES.H"

bool OGL_ink_only = true;

namespace {

// A rectangle of texels (or of window pixels), x0..x1 by y0..y1, ends excluded.
struct texel_box {
    int x0, y0, x1, y1;
    long area() const { return x1 > x0 && y1 > y0 ? long(x1 - x0) * long(y1 - y0) : 0; }
};

// A texture's rectangle and the boxes of it that hold ink (none: the rectangle is wholly
// transparent; the rectangle itself: no cut pays).
struct ink_pieces {
    int texture;
    unsigned loads;
    texel_box rect;
    std::vector<texel_box> boxes;
};
std::vector<ink_pieces> found;

// A hole smaller than this many texels is not worth the three draws it costs.
constexpr long least_hole = 64 * 64;

// Texel (x, y) or a neighbour a linear sample mixes in holds ink; coordinates wrap as the
// atlas's repeat does, so the rectangle's edges see the texels a sample there reaches.
struct ink_map {
    int w, h;
    std::vector<unsigned char> alpha;
    bool ink(int x, int y) const { return alpha[size_t(((y % h) + h) % h) * size_t(w) + size_t(((x % w) + w) % w)] != 0; }
    bool near_ink(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (ink(x + dx, y + dy)) return true;
        return false;
    }
    // The box of the texels of b near ink (empty when none is).
    texel_box tight(const texel_box &b) const
    {
        texel_box t{b.x1, b.y1, b.x0, b.y0};
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                if (near_ink(x, y)) t = {std::min(t.x0, x), std::min(t.y0, y), std::max(t.x1, x + 1), std::max(t.y1, y + 1)};
        return t.area() ? t : texel_box{0, 0, 0, 0};
    }
};

// The largest rectangle of b with no texel near ink (the histogram walk, a row at a time).
texel_box largest_hole(const ink_map &m, const texel_box &b)
{
    const int w = b.x1 - b.x0;
    std::vector<int> run(size_t(w), 0), stack;
    texel_box best{0, 0, 0, 0};
    for (int y = b.y0; y < b.y1; ++y) {
        for (int i = 0; i < w; ++i) run[size_t(i)] = m.near_ink(b.x0 + i, y) ? 0 : run[size_t(i)] + 1;
        stack.clear();
        for (int i = 0; i <= w; ++i) {
            const int hgt = i < w ? run[size_t(i)] : 0;
            while (!stack.empty() && run[size_t(stack.back())] >= hgt) {
                const int top = run[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const texel_box c{b.x0 + left, y + 1 - top, b.x0 + i, y + 1};
                if (c.area() > best.area()) best = c;
            }
            stack.push_back(i);
        }
    }
    return best;
}

// What of box a lies outside box e, as up to four boxes added to out.
void cut_away(const texel_box &a, const texel_box &e, std::vector<texel_box> &out)
{
    if (e.x0 >= a.x1 || e.x1 <= a.x0 || e.y0 >= a.y1 || e.y1 <= a.y0 || !e.area()) {
        out.push_back(a);
        return;
    }
    const int y0 = std::max(a.y0, e.y0), y1 = std::min(a.y1, e.y1);
    for (const texel_box &b : {texel_box{a.x0, a.y0, a.x1, y0}, texel_box{a.x0, y1, a.x1, a.y1}, texel_box{a.x0, y0, e.x0, y1},
                               texel_box{e.x1, y0, a.x1, y1}})
        if (b.area()) out.push_back(b);
}

const ink_pieces *pieces_of(int texture, const texel_box &rect)
{
    const unsigned loads = OGL_texture_loads(texture);
    for (const ink_pieces &p : found)
        if (p.texture == texture && p.loads == loads && p.rect.x0 == rect.x0 && p.rect.y0 == rect.y0 &&
            p.rect.x1 == rect.x1 && p.rect.y1 == rect.y1)
            return &p;
    // The picture is read once for the rectangle, from the texture as the driver holds it.
    ink_map m{0, 0, {}};
    const int read = OGL_texture_alpha(texture, &m.alpha, &m.w, &m.h);
    if (read == 0) return nullptr;  // waits for a list's end: next time
    ink_pieces p{texture, loads, rect, {rect}};
    if (read > 0) {
        const int w = m.w, h = m.h;
        // The rectangle in this texture's texels (a lower resolution loads it smaller).
        const texel_box r{rect.x0 * w / 4096, rect.y0 * h / 4096, (rect.x1 * w + 4095) / 4096, (rect.y1 * h + 4095) / 4096};
        p.boxes.clear();
        const texel_box ink = m.tight(r);
        const texel_box hole = ink.area() ? largest_hole(m, ink) : texel_box{0, 0, 0, 0};
        if (!ink.area()) {
        } else if (hole.area() < least_hole) {
            p.boxes.push_back(ink);
        } else {
            // The ink around the hole: the bands above and below it, the pieces beside it.
            for (const texel_box &b : {texel_box{ink.x0, ink.y0, ink.x1, hole.y0}, texel_box{ink.x0, hole.y1, ink.x1, ink.y1},
                                       texel_box{ink.x0, hole.y0, hole.x0, hole.y1}, texel_box{hole.x1, hole.y0, ink.x1, hole.y1}})
                if (b.area()) {
                    const texel_box t = m.tight(b);
                    if (t.area()) p.boxes.push_back(t);
                }
        }
        // Back in the rectangle's units (4096ths of the texture).
        for (texel_box &b : p.boxes) b = {b.x0 * 4096 / w, b.y0 * 4096 / h, b.x1 * 4096 / w, b.y1 * 4096 / h};
    }
    // What was found in an earlier picture of the slot goes.
    const auto stale = [&](const ink_pieces &o) { return o.texture == texture && o.loads != loads; };
    found.erase(std::remove_if(found.begin(), found.end(), stale), found.end());
    found.push_back(p);
    return &found.back();
}

}  // namespace

int OGL_texture_alpha(int slot, std::vector<unsigned char> *alpha, int *w, int *h)
{
    OGL_bind(slot, 0);
    if (OGL_texture_deferred(slot)) return 0;
    GLint tw = 0, th = 0, alpha_bits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha_bits);
    *w = tw, *h = th;
    if (tw <= 0 || th <= 0 || tw > 4096 || th > 4096 || alpha_bits <= 0) return -1;
    alpha->resize(size_t(tw) * size_t(th));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha->data());
    return 1;
}

void OGL_2dquads_ink(int texture, int colour, float alpha, const float *xyst, int quads, int texture_units, int blend)
{
    if (!xyst || quads <= 0) return;
    // The window boxes of a quad, kept with their room from call to call.
    static std::vector<texel_box> shown, parts, left;
    for (int n = 0; n < quads; ++n) {
        const float *v = xyst + 16 * n;
        // The quad's texel rectangle, in 4096ths of the texture: its corners' coordinates.
        float s_lo = v[2], s_hi = v[2], t_lo = v[3], t_hi = v[3];
        for (int c = 1; c < 4; ++c) {
            s_lo = std::min(s_lo, v[4 * c + 2]), s_hi = std::max(s_hi, v[4 * c + 2]);
            t_lo = std::min(t_lo, v[4 * c + 3]), t_hi = std::max(t_hi, v[4 * c + 3]);
        }
        // The map from texture coordinates to the panel: the quad is a parallelogram, its
        // corners 1 and 3 beside corner 0.
        const float ds1 = v[6] - v[2], dt1 = v[7] - v[3], ds3 = v[14] - v[2], dt3 = v[15] - v[3];
        const float det = ds1 * dt3 - ds3 * dt1;
        const bool usable = OGL_ink_only && texture > 0 && texture < TEX_SLOT_COUNT && std::isfinite(det) &&
                            std::fabs(det) > 1e-12f && s_lo >= 0.0f && t_lo >= 0.0f && s_hi <= 1.0f && t_hi <= 1.0f;
        const ink_pieces *p = nullptr;
        if (usable) {
            p = pieces_of(texture, {int(std::floor(s_lo * 4096)), int(std::floor(t_lo * 4096)), int(std::ceil(s_hi * 4096)),
                                    int(std::ceil(t_hi * 4096))});
        }
        if (!p || (p->boxes.size() == 1 && p->boxes[0].x0 <= p->rect.x0 && p->boxes[0].y0 <= p->rect.y0 &&
                   p->boxes[0].x1 >= p->rect.x1 && p->boxes[0].y1 >= p->rect.y1)) {
            OGL_2dquads(texture, colour, alpha, v, 1, texture_units, blend);
            continue;
        }
        if (p->boxes.empty()) continue;  // no texel of it shows
        // A point (s, t) on the panel, then in window pixels as the scissor box counts them.
        auto to_window = [&](float s, float t, float *x, float *y) {
            const float a = ((s - v[2]) * dt3 - (t - v[3]) * ds3) / det, b = ((t - v[3]) * ds1 - (s - v[2]) * dt1) / det;
            *x = layout_pixel_x(lookup_x(wnd.win_x + v[0] + a * (v[4] - v[0]) + b * (v[12] - v[0])));
            *y = layout_pixel_y(lookup_y(wnd.win_y + v[1] + a * (v[5] - v[1]) + b * (v[13] - v[1])));
        };
        int kept[4] = {0, 0, 0, 0};
        const bool was_on = OGL_scissor_box_get(kept);
        // Each box on the window, then cut free of the boxes before it: a pixel under two of
        // them would blend the picture twice.
        shown.clear();
        for (const texel_box &b : p->boxes) {
            float x_lo = 1e30f, x_hi = -1e30f, y_lo = 1e30f, y_hi = -1e30f;
            for (int c = 0; c < 4; ++c) {
                float x, y;
                to_window(float(c == 1 || c == 2 ? b.x1 : b.x0) / 4096, float(c >= 2 ? b.y1 : b.y0) / 4096, &x, &y);
                x_lo = std::min(x_lo, x), x_hi = std::max(x_hi, x), y_lo = std::min(y_lo, y), y_hi = std::max(y_hi, y);
            }
            // A pixel of slack each way: the box's edges need not fall on pixel centres.
            texel_box w{int(std::floor(x_lo)) - 1, int(std::floor(y_lo)) - 1, int(std::ceil(x_hi)) + 1, int(std::ceil(y_hi)) + 1};
            if (was_on)
                w = {std::max(w.x0, kept[0]), std::max(w.y0, kept[1]), std::min(w.x1, kept[0] + kept[2]),
                     std::min(w.y1, kept[1] + kept[3])};
            parts.assign(1, w);
            for (const texel_box &e : shown) {
                left.clear();
                for (const texel_box &a : parts) cut_away(a, e, left);
                parts.swap(left);
            }
            for (const texel_box &a : parts)
                if (a.area()) shown.push_back(a);
        }
        // The cut pays where the pixels it leaves out outweigh the draws it adds: a software
        // rasteriser takes in a draw for about what it shades in 1,500 pixels.
        long whole = 0, cut = 0;
        {
            float x_lo = 1e30f, x_hi = -1e30f, y_lo = 1e30f, y_hi = -1e30f;
            for (int c = 0; c < 4; ++c) {
                float x, y;
                to_window(v[4 * c + 2], v[4 * c + 3], &x, &y);
                x_lo = std::min(x_lo, x), x_hi = std::max(x_hi, x), y_lo = std::min(y_lo, y), y_hi = std::max(y_hi, y);
            }
            texel_box w{int(std::floor(x_lo)), int(std::floor(y_lo)), int(std::ceil(x_hi)), int(std::ceil(y_hi))};
            if (was_on)
                w = {std::max(w.x0, kept[0]), std::max(w.y0, kept[1]), std::min(w.x1, kept[0] + kept[2]),
                     std::min(w.y1, kept[1] + kept[3])};
            whole = w.area();
            for (const texel_box &a : shown) cut += a.area();
        }
        if (whole - cut <= 1500 * long(shown.size())) {
            OGL_2dquads(texture, colour, alpha, v, 1, texture_units, blend);
            continue;
        }
        for (const texel_box &a : shown) {
            const int box[4] = {a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
            OGL_scissor_box_set(true, box);
            OGL_2dquads(texture, colour, alpha, v, 1, texture_units, blend);
        }
        OGL_scissor_box_set(was_on, kept);
    }
}
