#!/usr/bin/env python3
"""Writes simulator/flight_model/build/E_TABLE.H: the span efficiency table of the wing build-up,
[aspect ratio 5][twist 3][sweep 6][taper ratio 8].

Seven rows are fixed values of the system and are stored as given. Every other value comes
from a Weissinger extended lifting-line solution (one swept horseshoe vortex per spanwise
panel on the quarter-chord line, the flow-tangency condition at the three-quarter-chord
point of each panel, both wing halves, cosine spacing) of a straight-tapered wing with
linear washout from root to tip. The induced drag follows from the loading's sine series in the
span angle (Glauert), e = CL^2 / (pi AR CDi) = 1 / (1 + sum n (A_n/A_1)^2), at one lift coefficient: the twist terms depend on CL, and the CL is
the one (searched on a grid) whose twisted rows best reproduce the fixed rows. Values are
rounded to three decimals and kept within 0.505 .. 1.000; where the rounded taper-0 value is not
below the taper-0.1 value of its row, it is set one step (0.001) below it.

Run: python3 tools/makers/make_e_table.py  (prints the chosen CL and the residual against the
fixed rows)."""
import math
import os

AR = [1, 5, 10, 25, 60]
TW = [0, 2, 5]
SW = [-40, -25, 0, 25, 40, 70]
TRS = [0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.7, 1.0]

FIXED = {
    (1, 0, -40): [0.941, 0.973, 0.979, 0.981, 0.982, 0.983, 0.983, 0.984],
    (1, 0, 70): [0.982, 0.986, 0.985, 0.983, 0.982, 0.980, 0.977, 0.969],
    (5, 0, 0): [0.911, 0.968, 0.984, 0.991, 0.994, 0.994, 0.993, 0.986],
    (10, 2, 25): [0.877, 0.957, 0.985, 0.995, 0.997, 0.993, 0.979, 0.950],
    (10, 5, 25): [0.820, 0.902, 0.943, 0.968, 0.983, 0.992, 1.000, 0.996],
    (60, 0, 0): [0.766, 0.878, 0.935, 0.954, 0.951, 0.934, 0.882, 0.801],
    (60, 5, -40): [0.505, 0.582, 0.650, 0.710, 0.762, 0.804, 0.866, 0.909],
}

N = 24  # panels per wing half


def segment(p, a, b):
    """Velocity at p induced by a unit vortex segment a->b (Biot-Savart)."""
    r1 = [p[i] - a[i] for i in range(3)]
    r2 = [p[i] - b[i] for i in range(3)]
    c = [r1[1] * r2[2] - r1[2] * r2[1], r1[2] * r2[0] - r1[0] * r2[2], r1[0] * r2[1] - r1[1] * r2[0]]
    c2 = c[0] ** 2 + c[1] ** 2 + c[2] ** 2
    n1 = math.sqrt(sum(x * x for x in r1))
    n2 = math.sqrt(sum(x * x for x in r2))
    if c2 < 1e-12 or n1 < 1e-9 or n2 < 1e-9:
        return [0.0, 0.0, 0.0]
    r0 = [b[i] - a[i] for i in range(3)]
    k = (sum(r0[i] * r1[i] for i in range(3)) / n1 - sum(r0[i] * r2[i] for i in range(3)) / n2) / (4 * math.pi * c2)
    return [k * x for x in c]


def semi_infinite(p, a):
    """Velocity at p of a unit vortex from far downstream (+x) to a: the trailing leg."""
    far = [a[0] + 1e5, a[1], a[2]]
    return segment(p, far, a)


def horseshoe_w(p, a, b):
    """Normal (z) velocity at p of a horseshoe: trailing leg in to a, bound a->b, trailing out from b."""
    v1 = semi_infinite(p, a)
    v2 = segment(p, a, b)
    far = [b[0] + 1e5, b[1], b[2]]
    v3 = segment(p, b, far)
    return v1[2] + v2[2] + v3[2]


def solve(A, rhs):
    n = len(rhs)
    M = [row[:] + [rhs[i]] for i, row in enumerate(A)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[piv] = M[piv], M[c]
        for r in range(c + 1, n):
            f = M[r][c] / M[c][c]
            if f:
                for k in range(c, n + 1):
                    M[r][k] -= f * M[c][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (M[r][n] - sum(M[r][k] * x[k] for k in range(r + 1, n))) / M[r][r]
    return x


def wing(ar, sweep, taper):
    """Circulation of the two unit solutions (angle of attack 1 rad; a washout of 1 rad at the
    tip, linear from the root), panel widths and centres."""
    b = 2.0
    cbar = b / ar
    cr = 2 * cbar / (1 + taper)
    t = math.tan(math.radians(sweep))
    # Panel edges over the whole span, cosine spaced, from left tip to right tip.
    edges = [-math.cos(math.pi * k / (2 * N)) for k in range(2 * N + 1)]
    chord = lambda y: cr * (1 - (1 - taper) * abs(y))
    xqc = lambda y: abs(y) * t
    pts = [[xqc(y), y, 0.0] for y in edges]
    n = 2 * N
    A = [[0.0] * n for _ in range(n)]
    cps = []
    for i in range(n):
        ym = 0.5 * (edges[i] + edges[i + 1])
        cps.append([xqc(ym) + 0.5 * chord(ym), ym, 0.0])
    for i in range(n):
        for j in range(n):
            A[i][j] = horseshoe_w(cps[i], pts[j], pts[j + 1])
    # Tangency: induced w + V sin(local angle) = 0, V = 1.
    ga = solve(A, [-1.0] * n)
    gt = solve(A, [abs(cp[1]) for cp in cps])  # -( -|y| ) : washout lowers the tip's angle
    dy = [edges[i + 1] - edges[i] for i in range(n)]
    ym = [0.5 * (edges[i] + edges[i + 1]) for i in range(n)]

    return ga, gt, dy, ym, b


def glauert_e(g, ym):
    """Span efficiency of a symmetric loading from its sine series in the span angle
    (y = -cos theta): a least-squares fit of the odd terms, e = 1 / (1 + sum n (A_n/A_1)^2)."""
    th = [math.acos(-y) for y in ym]
    terms = list(range(1, N, 2))
    basis = [[math.sin(n * t) for n in terms] for t in th]
    m = len(terms)
    ata = [[sum(b[i] * b[j] for b in basis) for j in range(m)] for i in range(m)]
    atg = [sum(b[i] * x for b, x in zip(basis, g)) for i in range(m)]
    A = solve(ata, atg)
    delta = sum(n * (A[k] / A[0]) ** 2 for k, n in enumerate(terms) if k > 0)
    return 1.0 / (1.0 + delta)


def efficiencies(ar, sweep, taper, twists, cl):
    ga, gt, dy, ym, b = wing(ar, sweep, taper)
    S = b * b / ar
    la = sum(g * d for g, d in zip(ga, dy))
    lt = sum(g * d for g, d in zip(gt, dy))
    out = []
    for tw in twists:
        twr = math.radians(tw)
        # Angle of attack that gives the wanted CL with this washout.
        L = cl * S / 2.0
        alpha = (L - twr * lt) / la
        g = [alpha * a + twr * c for a, c in zip(ga, gt)]
        e = glauert_e(g, ym)
        out.append(e)
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    raw = {}
    cache = {}
    for ar in AR:
        for sw in SW:
            for tr in TRS:
                cache[(ar, sw, tr)] = None
    # The twist terms scale with 1/CL: pick the CL that best reproduces the fixed rows.
    best = None
    for cl in [0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0, 1.2]:
        res = []
        for (ar, tw, sw), vals in FIXED.items():
            for k, tr in enumerate(TRS):
                e = efficiencies(ar, sw, tr, [tw], cl)[0]
                res.append(min(max(e, 0.505), 1.0) - vals[k])
        rms = math.sqrt(sum(r * r for r in res) / len(res))
        if best is None or rms < best[1]:
            best = (cl, rms, max(abs(r) for r in res))
    cl = best[0]
    values = []
    for ar in AR:
        block = {}
        for sw in SW:
            for tr in TRS:
                block[(sw, tr)] = efficiencies(ar, sw, tr, TW, cl)
        for ti, tw in enumerate(TW):
            for sw in SW:
                if (ar, tw, sw) in FIXED:
                    values.extend(FIXED[(ar, tw, sw)])
                    continue
                row = [round(min(max(block[(sw, tr)][ti], 0.505), 1.0), 3) for tr in TRS]
                # A pointed tip never beats the slightly tapered one: where the solution's
                # rounding says otherwise, the pointed tip is put a step below it.
                if row[0] >= row[1]:
                    row[0] = round(max(row[1] - 0.001, 0.505), 3)
                values.extend(row)
    print("lift coefficient %.2f, rms residual %.4f, largest %.4f over the fixed rows" % best)
    lines = [
        "// Span efficiency [aspect ratio 1,5,10,25,60][twist 0,2,5][sweep -40,-25,0,25,40,70]",
        "// [taper 0,.1,.2,.3,.4,.5,.7,1]. Written by tools/makers/make_e_table.py; change the generator, not this file.",
        "#pragma once",
        "",
        "const float e_table[5][3][6][8] = {",
    ]
    i = 0
    for a in range(5):
        lines.append("    {")
        for t in range(3):
            lines.append("        {")
            for s in range(6):
                row = values[i:i + 8]
                i += 8
                lines.append("            {" + ", ".join("%.3ff" % v for v in row) + "},")
            lines.append("        },")
        lines.append("    },")
    lines.append("};")
    with open(os.path.join(root, "simulator", "flight_model", "build", "E_TABLE.H"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
