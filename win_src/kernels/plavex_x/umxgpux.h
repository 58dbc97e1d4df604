// The card program of the X-mode kernel. Every expression keeps the
// grouping of the processor's node update and wall band pass, so both give
// the same bits; contraction into fused multiply-add is switched off.
#pragma once

inline constexpr const char *kUmxGpuProgramX = R"CLC(#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#pragma OPENCL FP_CONTRACT OFF

__kernel void xpass(__global double *w, __global const double *s, __global const double *o1,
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

__kernel void xmetal(__global double *w, __global const long *idx, long nOff, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    w[idx[nOff + i]] = 0;
}

static int inside(long m, long nArr)
{
    return 0 < 6 * m + 5 && 6 * m + 5 < nArr;
}

__kernel void xabs(__global double *w, __global const double *o, __global const double *y0,
                   __global const long *idx, __global const int *typ, __global const double *ry,
                   __global double *ru, long nOff, long nNum, long nX, long nArr)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    const long e = nOff + i;
    const long n = idx[e];
    if (inside(n, nArr) && inside(n - 1, nArr) && inside(n + 1, nArr) && inside(n - nX, nArr)
        && inside(n + nX, nArr)) {
        const double L = o[n - 1];
        const double R = o[n + 1];
        const double D = o[n - nX];
        const double U = o[n + nX];
        const double v = o[n];
        const double c = y0[n];
        const double g = ru[e];
        const double y = ry[e];
        double S;
        switch (typ[e]) {
        case 3:
        case 6:
        case 9:
        case 12:
            S = typ[e] == 3 ? (L + U) / 2 + R + D
              : typ[e] == 6 ? (R + U) / 2 + L + D
              : typ[e] == 9 ? (L + D) / 2 + R + U
                            : (R + D) / 2 + L + U;
            w[n] = (S + 0.75 * c * v + 0.5 * y * g) * 2 / (fabs(0.75 * c) + 3 + 0.5 * y) - g;
            break;
        case 7:
        case 11:
        case 13:
        case 14:
            S = typ[e] == 7 ? (L + R) / 2 + D
              : typ[e] == 11 ? (U + D) / 2 + R
              : typ[e] == 13 ? (L + R) / 2 + U
                             : (U + D) / 2 + L;
            w[n] = (S + 0.5 * c * v + y * g) * 2 / (fabs(0.5 * c) + 2 + y) - g;
            break;
        case 21:
        case 22:
        case 23:
        case 24:
            S = typ[e] == 21 ? L + U : typ[e] == 22 ? R + U : typ[e] == 23 ? R + D : L + D;
            w[n] = (S / 2 + 0.25 * c * v + 1.5 * y * g) * 2 / (fabs(0.25 * c) + 1 + 1.5 * y) - g;
            break;
        case 15:
        case 16:
            w[n] = 0;
            break;
        default:
            break;
        }
    }
    ru[e] = o[n];
}

__kernel void xgather(__global const double *u0, __global const double *u1, __global const double *u2,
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
