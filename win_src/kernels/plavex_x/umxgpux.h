// The X-mode parts of the card program: the node update of the six values
// of a node, the position test of the wall band and the port moves. Every
// expression keeps the grouping of the processor's node update, so both
// give the same bits. The metal and wall-band kernels are shared with the H
// mode (umxgpuh_program.cpp).
#pragma once

inline constexpr const char *kUmxGpuPassX = R"CLC(__kernel void xpass(__global double *w, __global const double *s, __global const double *o1,
                    __global const double *o2, __global double *a, __global const double *b,
                    __global const double *y0, __global const double *y1, __global const double *y2,
                    __global const double *y3, __global const double *y4, __global const double *y5,
                    int nX, int nY)
{
    const long x = (long)get_global_id(0) + 1;
    const long y = (long)get_global_id(1) + 1;
    if (x > nX - 2 || y > nY - 2)
        return;
    const long n = y * nX + x;
    const double cur = s[n];
    const double prev = o2[n];
    const double pair = o1[n];
    double r = s[n - 1] + s[n + 1];
    r = r + s[n - nX];
    r = r + s[n + nX];
    r = r + y1[n] * cur;
    r = r + y2[n] * prev;
    const double inner = (((r + a[n]) - y4[n] * b[n]) + y3[n] * prev) - y5[n] * (cur + pair);
    const double tail = (-w[n] - 2 * prev) + y4[n] * (pair + cur);
    w[n] = y0[n] * inner + tail;
    a[n] = r;
}
)CLC";

inline constexpr const char *kUmxGpuInsideX = R"CLC(static int inside(long m, long nArr)
{
    return 0 < 6 * m + 5 && 6 * m + 5 < nArr;
}
)CLC";

inline constexpr const char *kUmxGpuPortsX = R"CLC(__kernel void xgather(__global const double *u0, __global const double *u1, __global const double *u2,
                      __global const double *u3, __global const double *u4, __global const double *u5,
                      __global const long *idx, __global double *pk, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    const long n = idx[i];
    pk[6 * i] = u0[n];
    pk[6 * i + 1] = u1[n];
    pk[6 * i + 2] = u2[n];
    pk[6 * i + 3] = u3[n];
    pk[6 * i + 4] = u4[n];
    pk[6 * i + 5] = u5[n];
}

__kernel void xscatter(__global double *u0, __global double *u1, __global double *u2, __global double *u3,
                       __global double *u4, __global double *u5, __global const long *idx,
                       __global const long *pos, __global const double *pk, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    const long n = idx[i];
    const long p = 6 * pos[i];
    u0[n] = pk[p];
    u1[n] = pk[p + 1];
    u2[n] = pk[p + 2];
    u3[n] = pk[p + 3];
    u4[n] = pk[p + 4];
    u5[n] = pk[p + 5];
}
)CLC";
