// The card programs. The node update and the port moves differ by mode;
// the metal kernel and the wall-band kernel are one text for both, named by
// the mode, with the mode's own test that a node and its neighbours lie
// inside the interleaved node array. Contraction into fused multiply-add is
// switched off and every expression keeps the grouping of the processor's
// code, so both give the same bits.
#include "umxgpuh_program.h"

#include "umxgpux.h"
#include "umxkernelmode.h"

namespace {

const char *const kPrologue = "#pragma OPENCL EXTENSION cl_khr_fp64 : enable\n#pragma OPENCL FP_CONTRACT OFF\n\n";

// Text after the kernel's name.
const char *const kMetalKernel = R"CLC((__global double *w, __global const long *idx, long nOff, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    w[idx[nOff + i]] = 0;
}
)CLC";

// Each work item handles entry e = nOff + i and returns when i reaches nNum, because the range is
// rounded up to whole groups. The old ru[e] enters the update as g before the last line replaces
// it with o[n], so that order must stay. In each formula the neighbour weights add up to the
// constant in the divisor: with all neighbours 1 and c, y and g zero, code 3 gives S = 3 and 3 * 2
// / 3 = 2, code 7 gives 2 * 2 / 2 = 2. Codes 15 and 16 force zero; an unlisted code leaves w[n] as
// it was.
const char *const kWallBandKernel = R"CLC((__global double *w, __global const double *o, __global const double *y0,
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
)CLC";

// Updates d in place: d[n] still holds its earlier value when it is subtracted, and only s is read
// at the neighbours, so work items do not depend on each other. The edge test drops the padding of
// the rounded range: with nX = 100, id 97 gives x = 98 and is computed, id 98 gives x = 99 and
// returns.
const char *const kPassH = R"CLC(__kernel void hpass(__global double *d, __global const double *s, __global const double *y0,
                    __global const double *y1, int nX, int nY)
{
    const long x = (long)get_global_id(0) + 1;
    const long y = (long)get_global_id(1) + 1;
    if (x > nX - 2 || y > nY - 2)
        return;
    const long n = y * nX + x;
    double r = s[n - 1] + s[n + 1];
    r = r + s[n - nX];
    r = r + s[n + nX];
    r = r + s[n] * y0[n];
    d[n] = y1[n] * r - d[n];
}
)CLC";

// nArr counts doubles, two per node, and the test uses the node's second value at 2 * m + 1. With
// nArr = 6, m = 2 gives 5 and passes, m = 3 gives 7 and fails, and m = -1 gives -1 and fails.
const char *const kInsideH = R"CLC(static int inside(long m, long nArr)
{
    return 0 < 2 * m + 1 && 2 * m + 1 < nArr;
}
)CLC";

// Entry i of the index list owns the pair pk[2 * i] and pk[2 * i + 1], so entry 3 uses pk[6] and
// pk[7]. Scatter has no position list here, so its node list must follow the order of the pack.
const char *const kPortsH = R"CLC(__kernel void hgather(__global const double *u0, __global const double *u1, __global const long *idx,
                      __global double *pk, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    const long n = idx[i];
    pk[2 * i] = u0[n];
    pk[2 * i + 1] = u1[n];
}

__kernel void hscatter(__global double *u0, __global double *u1, __global const long *idx,
                       __global const double *pk, long nNum)
{
    const long i = (long)get_global_id(0);
    if (i >= nNum)
        return;
    const long n = idx[i];
    u0[n] = pk[2 * i];
    u1[n] = pk[2 * i + 1];
}
)CLC";

// Both name tables are indexed by the KERNEL_ values of GpuContext and must keep that order.
const char *const kNamesX[] = {"xpass", "xmetal", "xabs", "xgather", "xscatter"};
const char *const kNamesH[] = {"hpass", "hmetal", "habs", "hgather", "hscatter"};

}  // namespace

const char *UmxGpuKernelName(int kernel)
{
    // The index is not checked; it must lie between 0 and 4.
    return umxmode::kHMode ? kNamesH[kernel] : kNamesX[kernel];
}

std::string UmxGpuProgramSource()
{
    const bool h = umxmode::kHMode;
    std::string source = kPrologue;
    source += h ? kPassH : kUmxGpuPassX;
    source += "\n__kernel void ";
    // The shared kernel text starts at its argument list, so the name has to be appended directly
    // before it.
    source += UmxGpuKernelName(1);
    source += kMetalKernel;
    source += "\n";
    // The wall-band kernel calls inside(), so the mode's definition must come ahead of it in the
    // source.
    source += h ? kInsideH : kUmxGpuInsideX;
    source += "\n__kernel void ";
    source += UmxGpuKernelName(2);
    source += kWallBandKernel;
    source += "\n";
    source += h ? kPortsH : kUmxGpuPortsX;
    return source;
}
