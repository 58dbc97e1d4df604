// The text of the block chain that the topology file carries for the viewer.
#include "umxqzh_blocklist.h"

int CUmxQZH_BlockList::WriteBlocks(std::string &text) const
{
    for (const CUmxQZH_BlockList *record = this; record; record = record->GetNext()) {
        // The empty end record is not written; reaching it gives the result 1.
        if (record->m_nNumber == 0)
            return 1;
        // Each maximum stands before its minimum, and X0 and Y0 each lead their own group, so
        // whatever reads this line must keep to that order.
        std::string block = FormatText("%s\n%s\n%s\n%s\n%s\n%lg %lg %lg %lg %lg %lg %d %lld %d %d\n",
                                        record->m_sKeyword.c_str(), record->m_sMaterial.c_str(),
                                        record->m_sSignal.c_str(), record->m_sPhase.c_str(),
                                        record->m_sPortEps.c_str(), record->m_dX0, record->m_dMax1, record->m_dMin1,
                                        record->m_dY0, record->m_dMax2, record->m_dMin2, record->m_nNumber,
                                        static_cast<long long>(record->m_nMemory), record->m_nType, record->m_nPointCount);
        const double *xs = record->GetPointsX();
        const double *ys = record->GetPointsY();
        // Without stored coordinates the getters return null and no point lines follow, whatever
        // the point count says.
        for (int k = 0; xs && ys && k < record->m_nPointCount; ++k)
            block += FormatText("%lg %lg\n", xs[k], ys[k]);
        text += block;
    }
    return 0;
}

int CUmxQZH_BlockList::GetBlockListText(std::string &text) const
{
    // This assignment replaces the caller's text, whereas WriteBlocks only appends to it.
    text = "#BlockListBegin\n";
    const int result = WriteBlocks(text);
    text += "#BlockListEnd";
    return result;
}
