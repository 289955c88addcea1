// Smoothing a body's cross-section table: each step moves every section a fifth of the way
// to an ellipse and its ring flat in Z; mode 1 also evens the sections along the body and
// keeps the body's mean radius.
#include <cmath>

#include "ACF_BUILD.H"
#include "HL_MATH_FUN.H"
#include "HL_PARTS.H"
#include "HL_TYPES.H"
#include "IN_LINE.H"
#include "PLN_EDIT.H"

namespace {

bool body_ok(int body) { return body >= 0 && body < ACF_PARTS; }

}  // namespace

float smoothit_ret_y_center(int body, int section, int points)
{
    if (!body_ok(body) || section < 0 || section >= 20 || points <= 0) return 0.0f;
    points = intmin2(points, 18);
    float sum = 0.0f;
    for (int j = 0; j < points; ++j) sum += pln[0].body_Y[body][section][j];
    return sum / static_cast<float>(points);
}

float smoothit_ret_ave_rad(int body, int sections, int points)
{
    if (!body_ok(body)) return 0.01f;
    sections = intmin2(sections, 20);
    points = intmin2(points, 18);
    const pln_struct &a = pln[0];
    double sum = 0.0;
    int n = 0;
    for (int s = 1; s < sections - 1; ++s) {
        const float yc = smoothit_ret_y_center(body, s, points);
        for (int j = 0; j < points; ++j) {
            sum += std::sqrt(sqr(a.body_X[body][s][j]) + sqr(a.body_Y[body][s][j] - yc));
            ++n;
        }
    }
    const float mean = n > 0 ? static_cast<float>(sum / n) : 0.0f;
    return fltlim(mean, 0.01f, 9.9e9f);
}

void smoothit_main(int body, int mode, int is_weapon)
{
    if (!body_ok(body)) return;
    pln_struct &a = pln[0];
    const int S = intlim(f_body_s_DIM(0, body, is_weapon), 0, 20), n = intlim(f_body_r_DIM(body, is_weapon), 0, 18);
    if (S < 3 || n < 4) return;  // no rings to smooth (the gear legs have none)
    float(&X)[20][18] = a.body_X[body];
    float(&Y)[20][18] = a.body_Y[body];
    float(&Z)[20][18] = a.body_Z[body];

    const float r0 = smoothit_ret_ave_rad(body, S, n);

    // Along the body, each section toward the straight line between its neighbours (in
    // place: a section sees its predecessor as already smoothed).
    if (mode == 1)
        for (int s = 1; s < S - 1; ++s)
            for (int j = 0; j < n; ++j) {
                const float z0 = Z[s - 1][j], z = Z[s][j], z1 = Z[s + 1][j];
                if (!(z0 < z && z < z1)) continue;
                const float d = fallout(z1 - z0, -0.01f, 0.01f);
                const float xl = ((z1 - z) * X[s - 1][j] + (z - z0) * X[s + 1][j]) / d;
                const float yl = ((z1 - z) * Y[s - 1][j] + (z - z0) * Y[s + 1][j]) / d;
                X[s][j] += 0.1f * (xl - X[s][j]);
                Y[s][j] += 0.1f * (yl - Y[s][j]);
            }

    // Each ring toward the ellipse through its side and its top and bottom.
    for (int s = 0; s < S; ++s) {
        const float yc = smoothit_ret_y_center(body, s, n);
        const float half_width = X[s][(n - 2) / 4];
        const float half_height = (Y[s][0] - Y[s][(n - 2) / 2]) * 0.5f;
        for (int j = 0; j < n; ++j) {
            const float ang = acf_section_angle(j, n);
            X[s][j] = 0.8f * X[s][j] + 0.2f * half_width * std::sin(ang);
            Y[s][j] = 0.8f * Y[s][j] + 0.2f * (yc + half_height * std::cos(ang));
        }
    }

    // The body keeps its size.
    if (mode == 1) {
        const float r1 = smoothit_ret_ave_rad(body, S, n);
        const float k = r0 / r1;
        for (int s = 0; s < S; ++s) {
            const float yc = smoothit_ret_y_center(body, s, n);
            for (int j = 0; j < n; ++j) {
                Y[s][j] = yc + (Y[s][j] - yc) * k;
                X[s][j] *= k;
            }
        }
    }

    // Each ring flat in Z: its two halves toward the lines from the top point to the bottom
    // one and back.
    const int h = n / 2;
    for (int s = 0; s < S; ++s) {
        const float top = Z[s][0], bottom = Z[s][h];
        for (int j = 0; j < n; ++j) {
            const float line = j <= h ? top + (bottom - top) * static_cast<float>(j) / static_cast<float>(h)
                                      : bottom + (top - bottom) * static_cast<float>(j - h) / static_cast<float>(n - h);
            Z[s][j] = 0.8f * Z[s][j] + 0.2f * line;
        }
    }

    const float r = std::fabs(a.body_r[body]);
    for (int s = 0; s < S; ++s)
        for (int j = 0; j < n; ++j) {
            X[s][j] = fltlim(X[s][j], -r, r);
            Y[s][j] = fltlim(Y[s][j], -r, r);
        }
}
