// The topology file of the prepared grid.
#include "umxqzhrectnode.h"

void CUmxQZHRectNode::PutTopology()
{
    if (m_Error.IsError() || !HasNodes() || !m_pCoefficients || !IsTopologyOutput())
        return;
    // A requested file that is not written must not pass unnoticed.
    m_Error.SetErrorText("Writing the topology file is not available in this build");
}
