// The S-matrix calls of the #OUTPUT section. The conversion of port signals
// and the S-matrix file writer live in the time-to-S library; until the
// kernel links it, a requested S-matrix reports that it was not made rather
// than leave a file that looks complete.
#include "umxqzh_indanoutput.h"

#include "umxqzh_blocklist.h"

namespace {

const char kNoConversion[] = "the time-to-S conversion is not part of this kernel build";

bool IsPort(int type)
{
    return type >= CUmxQZH_BlockList::TYPE_INPUT_X_LEFT && type <= CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM;
}

}  // namespace

int CUmxQZH_IndanOutput::CalculateSMatrix()
{
    m_sSMatrixError.clear();
    m_sSMatrixWarning.clear();
    if (!m_bSMatrix)
        return 0;
    m_sSMatrixError = FormatText("S-matrix: %s", kNoConversion);
    return -1;
}

int CUmxQZH_IndanOutput::WriteZeroSMatrix(const CUmxQZH_BlockList *blocks)
{
    if (!m_bSMatrix || !(m_dSMatrixFreq > 0) || m_sSMatrix.empty() || !blocks || blocks->GetCount() == 0)
        return 0;
    int ports = 0;
    for (const CUmxQZH_BlockList *r = blocks; r && r->GetNumber() != 0; r = r->GetNext()) {
        if (!IsPort(r->GetType()))
            continue;
        // Ports fed from signal files give their columns at their own tones.
        if (r->GetSignal()[0] == '[')
            return 0;
        ++ports;
    }
    // No column writer is linked: the first column already fails.
    return ports == 0 ? 1 : -1;
}
