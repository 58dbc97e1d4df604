// The field and topology files of a run.
#include "umxqzhrectnode.h"

void CUmxQZHRectNode::PutTopology()
{
    if (m_Error.IsError() || !HasNodes() || !m_pCoefficients || !IsTopologyOutput())
        return;
    // A requested file that is not written must not pass unnoticed.
    m_Error.SetErrorText("Writing the topology file is not available in this build");
}

void CUmxQZHRectNode::PutField(int phase)
{
    (void)phase;
    if (m_Error.IsError() || !IsFieldOutput())
        return;
    m_Error.SetErrorText("Writing field files is not available in this build");
}
