// Absorber blocks: their absorbing factors, once the node admittances are
// known.
#include "umxqzhnodediel.h"

#include "umxqzh_blocklist.h"

const CUmxLibError &CUmxQZHNodeDiel::InitAbsorberCoefficients(const CUmxQZH_IndanParam &, double *, int, int,
                                                              int64_t)
{
    if (m_Status.IsError() || m_nType != CUmxQZH_BlockList::TYPE_ABSORBER)
        return m_Status;
    ReportNotBuilt("the ABSORBER coefficients");
    return m_Status;
}
