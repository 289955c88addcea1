#!/usr/bin/env python3
"""Plots columns of a fly_headless CSV trace against time as an SVG picture, one panel a column.

    plot_trace.py TRACE.csv OUT.svg "TITLE" COLUMN[:LABEL[:SCALE]] ...

SCALE multiplies the column (e.g. 3.28084 for metres to feet).
"""
import csv
import sys


def main(argv):
    if len(argv) < 5:
        sys.stderr.write(__doc__)
        return 2
    trace, out, title, specs = argv[1], argv[2], argv[3], argv[4:]
    with open(trace, newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]
    if not rows:
        sys.stderr.write("plot_trace: no rows in %s\n" % trace)
        return 1
    t = [float(r[header.index("t")]) for r in rows]
    panels = []
    for spec in specs:
        parts = spec.split(":")
        name = parts[0]
        if name not in header:
            sys.stderr.write("plot_trace: no column %s\n" % name)
            return 1
        label = parts[1] if len(parts) > 1 else name
        scale = float(parts[2]) if len(parts) > 2 else 1.0
        k = header.index(name)
        panels.append((label, [float(r[k]) * scale for r in rows]))

    W, H, left, right, top, gap = 760, 180, 70, 20, 40, 30
    height = top + len(panels) * (H + gap) + 20
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" '
           'font-size="12">' % (W, height),
           '<rect width="100%" height="100%" fill="white"/>',
           '<text x="%d" y="22" font-size="15">%s</text>' % (left, title)]
    t0, t1 = t[0], t[-1]
    step = max(1, len(t) // 1500)
    for i, (label, v) in enumerate(panels):
        y0 = top + i * (H + gap)
        lo, hi = min(v), max(v)
        if hi - lo < 1e-6:
            hi = lo + 1.0
        pad = 0.05 * (hi - lo)
        lo, hi = lo - pad, hi + pad

        def X(x):
            return left + (x - t0) / (t1 - t0) * (W - left - right)

        def Y(y):
            return y0 + H - (y - lo) / (hi - lo) * H

        svg.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#888"/>'
                   % (left, y0, W - left - right, H))
        for frac in (0.0, 0.5, 1.0):
            y = lo + frac * (hi - lo)
            svg.append('<text x="%d" y="%.1f" text-anchor="end">%.0f</text>' % (left - 6, Y(y) + 4, y))
        svg.append('<text x="%d" y="%d" fill="#1a4fa0">%s</text>' % (left + 6, y0 + 16, label))
        points = " ".join("%.1f,%.1f" % (X(t[j]), Y(v[j])) for j in range(0, len(t), step))
        svg.append('<polyline fill="none" stroke="#1a4fa0" stroke-width="1.5" points="%s"/>' % points)
    last = top + len(panels) * (H + gap) - gap
    for k in range(6):
        x = t0 + k * (t1 - t0) / 5
        svg.append('<text x="%.1f" y="%d" text-anchor="middle">%.0f s</text>'
                   % (left + k * (W - left - right) / 5, last + 16, x))
    svg.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(svg) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
