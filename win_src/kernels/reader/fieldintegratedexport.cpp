// Emitter files of the directional pattern: the field and its normal
// derivative sampled along a rectangular contour of the distribution.
#include "fieldintegrated.h"

void CFieldIntegrated::ExportWithParam(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError())
        return;
    m_Param = param;
    ExportDirectionalPattern();
}

void CFieldIntegrated::ExportDirectionalPattern()
{
}
