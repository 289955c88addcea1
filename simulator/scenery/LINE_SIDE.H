// The side-of-line predicate the scenery shares: the tile loader's untangling of the mesh
// edges and the runway pavement's inside test.
#pragma once

// Whether P lies on the far side of the line through A and B, or less than m metres on its
// near side (x and z only).
inline bool line_side_test(const float *A, const float *B, const float *P, float m)
{
    const float dx = B[0] - A[0], dz = B[2] - A[2];
    auto X = [&](float z) { return A[0] + (z - A[2]) * dx / dz; };
    auto Z = [&](float x) { return A[2] + (x - A[0]) * dz / dx; };
    if (dx < 0.0f) {
        if (dz > -dx) return P[0] - m < X(P[2]);
        if (dz < dx) return X(P[2]) < P[0] + m;
        return P[2] - m < Z(P[0]);
    }
    if (dx == 0.0f) {
        if (dz > 0.0f) return P[0] - m < A[0];
        if (dz < 0.0f) return A[0] < P[0] + m;
        return false;
    }
    if (dz > dx) return P[0] - m < X(P[2]);
    if (dz < -dx) return X(P[2]) < P[0] + m;
    return Z(P[0]) < P[2] + m;
}
