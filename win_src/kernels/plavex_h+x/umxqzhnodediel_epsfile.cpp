// Permittivity-distribution files of dielectric blocks.
#include "umxqzhnodediel.h"

#include "umxqzh_blocklist.h"

const CUmxLibError &CUmxQZHNodeDiel::WriteEpsFile(CUmxQZH_BlockList *block, const CUmxQZH_IndanParam &,
                                                  const char *)
{
    if (m_Status.IsError())
        return m_Status;
    if (!block) {
        m_Status.SetErrorText("Init Diel Node pointer is NULL");
        return m_Status;
    }
    // A map named in brackets must never be dropped without a word.
    if (!m_sFirstField.empty() && m_sFirstField[0] == '[')
        ReportNotBuilt("writing a permittivity file named in [ ]");
    return m_Status;
}
