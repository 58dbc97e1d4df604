// Field frames of a run: the .ex file rewritten in every phase, stamped for
// the field viewer once it is complete.
#include "umxqzhrectnode.h"

#include "umxfieldfile.h"
#include "umxmemory.h"
#include "umxoutputformat.h"
#include "umxoutputfile.h"
#include "umxrunoptions.h"

#include <cstring>

int CUmxQZHRectNode::IsFieldUnread() const
{
    return IsFileUnread(m_Indan.GetOutput().GetFieldName(CUmxQZH_IndanOutput::FIELD_EX));
}

void CUmxQZHRectNode::WaitForFieldRead()
{
    const CUmxQZH_IndanOutput &output = m_Indan.GetOutput();
    if (!output.GetSynchronization() || IsAutoRun())
        return;
    if (IsFieldWaitAbandoned()) {
        if (IsFieldUnread())
            return;
        SetFieldWaitAbandoned(0);
    }
    const int maxPauses = GetFieldWaitMaxPauses();
    for (int pauses = 0;;) {
        if (!IsFieldUnread() || !output.GetSynchronization() || !output.GetFieldOutput() || !IsRun())
            return;
        if (pauses >= maxPauses) {
            SetFieldWaitAbandoned(1);
            return;
        }
        SleepMs(GetFieldWaitPauseMs());
        ++pauses;
        if (IsFieldWaitAbandoned())
            return;
    }
}

void CUmxQZHRectNode::PutField(int phase)
{
    if (m_Error.IsError() || !IsFieldOutput())
        return;
    WaitForFieldRead();

    sFieldFileHeader header;
    header.nT = m_nT;
    header.dTime = m_dTime;
    header.dDelta = m_dDelta;
    header.dXmin = m_dXmin;
    header.dYmin = m_dYmin;
    header.sLongUnit = m_Param.GetLongUnitName();
    header.dLongUnit = m_Param.GetLongUnit();
    header.sTimeUnit = m_Param.GetTimeUnitName();
    header.dTimeUnit = m_Param.GetTimeUnit();
    header.nX = m_nX;
    header.nY = m_nY;
    // The whole frame goes out in one write: a viewer polling the file sees
    // it grow for as short a time as possible.
    std::string out = FieldFileHeaderText(header);
    const char *format = GetFormatdOutField();
    const bool raw = *format == '\0';
    // The frame is held whole beside the grid: weighed with it when FIELDS
    // was on at the set-up, else only where the memory takes it.
    const char *what = "a field frame needs";
    std::string refusal;
    if (raw
        && !ReserveText(out, static_cast<size_t>(umxsetup::FieldTextBytes(m_nX, m_nY, 1, sizeof(double))), what,
                        m_bFramesWeighed != 0, refusal)) {
        m_Error.SetError(refusal);
        return;
    }
    std::string text;
    for (int j = 0; j < m_nY; ++j) {
        constexpr int values = umxmode::kValuesPerNode;
        const double *row = m_pNodes + phase + values * static_cast<int64_t>(j) * m_nX;
        if (raw) {
            out += "\r\n";
            for (int i = 0; i < m_nX; ++i) {
                const double value = row[values * i];
                char bytes[sizeof value];
                std::memcpy(bytes, &value, sizeof value);
                out.append(bytes, sizeof bytes);
            }
            continue;
        }
        text.assign("\r\n");
        for (int i = 0; i < m_nX; ++i)
            text += FormatText(GetFormatdOutField(), row[values * i]);
        if (!ReserveText(out, text.size(), what, false, refusal)) {
            m_Error.SetError(refusal);
            return;
        }
        out += text;
    }

    const char *name = m_Indan.GetOutput().GetFieldName(CUmxQZH_IndanOutput::FIELD_EX);
    const int error = PutWholeFieldFile(name, out);
    if (error == kFieldFileNotOpened)
        return;
    // A frame that did not reach the disk whole ends the run: the viewer
    // would show the last whole frame as the field of now.
    if (error) {
        m_Error.SetError(OutputWriteErrorText(name, error));
        return;
    }
    SetReadStamp(name, false);
    if (IsAutoFieldDisplay())
        StartFieldDisplayOnce();
}
