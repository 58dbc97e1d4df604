// The band nodes of absorber and magnetic-wall blocks after the sweep of a
// phase: each is recomputed from its neighbours outside the block, with a
// mirror weighting and, for absorbers, a load.
#include "umxqzhnodediel.h"

#include "umxqzh_blocklist.h"

#include <cmath>

namespace {

// Fields and coefficients are flat arrays of doubles, so node b starts at b * kValues in both.
constexpr int kValues = umxmode::kValuesPerNode;
// Plasma state of a band node: oldest value, last two partial sums.
constexpr int kS1 = umxmode::kDielNodeWorkValues >= 8 ? 5 : 0;
// With fewer than eight work slots the three constants collapse to slot 0. BoundaryNodeValue is no
// template, so its unused branch is still compiled and needs them to exist in every mode.
constexpr int kS2 = umxmode::kDielNodeWorkValues >= 8 ? 6 : 0;
constexpr int kS3 = umxmode::kDielNodeWorkValues >= 8 ? 7 : 0;

// index counts nodes while length counts doubles, and the whole record has to fit: with four
// values per node and length 40, node 9 ends at 39 and passes, node 10 ends at 43 and fails.
bool InsideArray(int64_t index, int64_t length)
{
    return index * kValues >= 0 && index * kValues + kValues - 1 < length;
}

}  // namespace

// Returns true once it has written the phase's value, false to leave the node to the wall formulas
// of UpdateWallBand. It does no range test itself: the caller has to check b, b - 1, b + 1, b - nX
// and b + nX first.
bool CUmxQZHNodeDiel::BoundaryNodeValue(double *field, const double *coefficients, int nX, int64_t element,
                                        int phase)
{
    if constexpr (umxmode::kHMode) {
        return false;
    } else {
        sDielNode &node = m_Nodes[element];
        const int64_t b = node.nIndex;
        const double *c = coefficients + b * kValues;
        // A zero here sends the node to the plain wall formula, with its saved sums untouched.
        if (c[3] == 0)
            return false;
        // p, q and r are the slots one, two and three phases back: phase 0 gives 3, 2 and 1. None
        // of them is the slot being written.
        const int p = (phase + 3) % 4;
        const int q = (phase + 2) % 4;
        const int r = (phase + 1) % 4;
        const double L = field[(b - 1) * kValues + p];
        const double R = field[(b + 1) * kValues + p];
        const double D = field[(b - nX) * kValues + p];
        const double U = field[(b + nX) * kValues + p];
        double S, u, t;
        // u brings the neighbour weights of each type to a total of 4. Type 3 has weights 1/2 +
        // 1/2 + 1 + 1 = 3 and 3 * 4/3 = 4; type 21 has 1 and 1 * 4 = 4. t scales the load by the
        // same factor against the wall formulas: 0.5 * 4/3 = 2/3, 1 * 2 = 2, 1.5 * 4 = 6.
        switch (node.nType) {
        case 3: S = (L + U) / 2 + R + D; u = 4.0 / 3; t = 2.0 / 3; break;
        case 6: S = L + D + (R + U) / 2; u = 4.0 / 3; t = 2.0 / 3; break;
        case 9: S = (L + D) / 2 + R + U; u = 4.0 / 3; t = 2.0 / 3; break;
        case 12: S = L + U + (R + D) / 2; u = 4.0 / 3; t = 2.0 / 3; break;
        case 7: S = (L + R) / 2 + D; u = 2; t = 2; break;
        case 11: S = (U + D) / 2 + R; u = 2; t = 2; break;
        case 13: S = (L + R) / 2 + U; u = 2; t = 2; break;
        case 14: S = L + (U + D) / 2; u = 2; t = 2; break;
        case 21: S = (L + U) / 2; u = 4; t = 6; break;
        case 22: S = (U + R) / 2; u = 4; t = 6; break;
        case 23: S = (R + D) / 2; u = 4; t = 6; break;
        case 24: S = (L + D) / 2; u = 4; t = 6; break;
        default: return false;
        }
        // The first node to get here clears the sums of the whole block, once. This has to stay
        // ahead of the reads of s1, s2 and s3 below.
        if (m_bBoundaryOnce == 0) {
            for (sDielNode &each : m_Nodes) {
                each.dWork[kS1] = 0;
                each.dWork[kS2] = 0;
                each.dWork[kS3] = 0;
            }
            m_bBoundaryOnce = 1;
        }
        double *value = field + b * kValues;
        const double A = value[p];
        const double B = value[q];
        const double P = value[r];
        const double y = node.dShare;
        const double s1 = node.dWork[kS1];
        const double s2 = node.dWork[kS2];
        const double s3 = node.dWork[kS3];
        const double G = u * S + c[1] * A + c[2] * B + t * y * B;
        // Example for type 7 with no share, no history, neighbours of 1, c[3] = 4 and the other
        // coefficients 0: S = 2, G = 4, and the result is 4 * 2 / (4 + 2) = 1.333.
        value[phase] = (s3 + G - c[4] * s2 + c[3] * B - c[5] * (A + P)) * 2 / (std::fabs(c[1]) + 4 + c[2] + c[3] / 2
                                                                               + t * y)
                     + c[4] * (A + P) - s1 - 2 * B;
        // The sums move back one phase. P is kept because the next phase writes into the slot it
        // was read from.
        node.dWork[kS3] = s2;
        node.dWork[kS1] = P;
        node.dWork[kS2] = G;
        return true;
    }
}

// Neighbours are read from slots other than the one written, so the order of the nodes in the list
// does not change the result.
void CUmxQZHNodeDiel::UpdateWallBand(int phase, double *field, const double *coefficients, int nX, int64_t length)
{
    // The level the phase reads: the other component in H, the previous
    // phase's slot in X; the node's own term sits at a different index too.
    const int p = umxmode::kHMode ? 1 - phase : (phase + 3) % 4;
    constexpr int ownTerm = umxmode::kHMode ? 0 : 1;
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        sDielNode &node = m_Nodes[i];
        const int64_t b = node.nIndex;
        // A node whose neighbours do not all lie in the array keeps the value it had.
        if (!InsideArray(b, length) || !InsideArray(b - 1, length) || !InsideArray(b + 1, length)
            || !InsideArray(b - nX, length) || !InsideArray(b + nX, length))
            continue;
        if (coefficients && BoundaryNodeValue(field, coefficients, nX, i, phase))
            continue;
        const double L = field[(b - 1) * kValues + p];
        const double R = field[(b + 1) * kValues + p];
        const double D = field[(b - nX) * kValues + p];
        const double U = field[(b + nX) * kValues + p];
        const double o = field[b * kValues + p];
        // Without coefficients the node's own term drops out of both numerator and denominator.
        const double c = coefficients ? coefficients[b * kValues + ownTerm] : 0;
        // The level the closing loop saved on the previous call; each formula below ends by
        // subtracting it.
        const double g = node.dWork[0];
        const double y = node.dShare;
        double S;
        double *out = field + b * kValues + phase;
        switch (node.nType) {
        case 3:
        case 6:
        case 9:
        case 12:
            // The weights add up to 3, the constant in the divisor. With every neighbour, o and g
            // equal to 1 and c not negative, the result is 2 - 1 = 1, so a uniform field stays as
            // it is.
            S = node.nType == 3 ? (L + U) / 2 + R + D
              : node.nType == 6 ? (R + U) / 2 + L + D
              : node.nType == 9 ? (L + D) / 2 + R + U
                                : (R + D) / 2 + L + U;
            *out = (S + 0.75 * c * o + 0.5 * y * g) * 2 / (std::fabs(0.75 * c) + 3 + 0.5 * y) - g;
            break;
        case 7:
        case 11:
        case 13:
        case 14:
            // Here the weights add up to 2, again matching the divisor.
            S = node.nType == 7 ? (L + R) / 2 + D
              : node.nType == 11 ? (U + D) / 2 + R
              : node.nType == 13 ? (L + R) / 2 + U
                                 : (U + D) / 2 + L;
            *out = (S + 0.5 * c * o + y * g) * 2 / (std::fabs(0.5 * c) + 2 + y) - g;
            break;
        case 21:
        case 22:
        case 23:
        case 24:
            // Both neighbours count half; the halving is done in the formula below, not in this
            // sum.
            S = node.nType == 21 ? L + U : node.nType == 22 ? R + U : node.nType == 23 ? R + D : L + D;
            *out = (S / 2 + 0.25 * c * o + 1.5 * y * g) * 2 / (std::fabs(0.25 * c) + 1 + 1.5 * y) - g;
            break;
        case 15:
        case 16:
            *out = 0;
            break;
        case 1:
        case 2:
        case 4:
        case 5:
        case 8:
        case 10: {
            // The type is shown as four binary digits, highest first: 5 becomes 0101. Returning
            // here also skips the closing loop, so the saved levels stay those of the previous
            // call.
            char bits[5];
            for (int k = 0; k < 4; ++k)
                bits[k] = (node.nType >> (3 - k)) & 1 ? '1' : '0';
            bits[4] = '\0';
            m_Status.SetError(FormatText("Bad Absorber or Magnetic Type %s", bits));
            return;
        }
        default:
            break;
        }
    }
    // Saving waits until all nodes are done, since the formulas above still need the old dWork[0].
    // Slot p was not written in this call, so it still holds the level that was read.
    for (int64_t i = 0; i < m_nNumNode; ++i) {
        sDielNode &node = m_Nodes[i];
        if (InsideArray(node.nIndex, length))
            node.dWork[0] = field[node.nIndex * kValues + p];
    }
}
