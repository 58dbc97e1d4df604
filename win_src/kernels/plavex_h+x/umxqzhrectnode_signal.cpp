// The port-signal file of a step: its header, the wideband lines that say
// where each port's incident signal comes from, and the start of every row.
#include "umxqzhrectnode.h"

#include "umxfieldfile.h"
#include "umxoutputfile.h"
#include "umxoutputformat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kMaxFrequencyList = 30000;

// Everything written so far must reach the disk.
int StreamError(FILE *file)
{
    errno = 0;
    if (std::fflush(file) != 0)
        return errno ? errno : EIO;
    return std::ferror(file) ? EIO : 0;
}

}  // namespace

const char *CUmxQZHRectNode::SignalFileName() const
{
    return m_Indan.GetOutput().GetSignalName();
}

FILE *CUmxQZHRectNode::OpenSignalStream(const char *name, const char *mode, std::string *errorText)
{
    FILE *file = OpenOutputFile(name, mode, errorText);
    if (file)
        m_bSignalOpen = 1;
    return file;
}

void CUmxQZHRectNode::OpenSignalFile()
{
    if (m_Error.IsError())
        return;
    const CUmxQZH_IndanOutput &output = m_Indan.GetOutput();
    const char *name = output.GetSignalName();
    if (!*name) {
        m_Error.SetErrorText("Output file name is NULL");
        return;
    }
    const char *fieldName = output.GetFieldName(CUmxQZH_IndanOutput::FIELD_EX);
    const char *topologyName = output.GetTopologyName();
    if (!*fieldName || !*topologyName) {
        m_Error.SetErrorText("Output field file name is NULL");
        return;
    }
    // A FILE name may hit a file that is not ours ("../" in it, a name
    // reused): neither the signal file nor the topology file replaces one.
    std::string openError;
    if (!MayReplaceOutputFile(name, kSignalFileMark, true))
        openError = ForeignFileErrorText(name, "port-signal", kSignalFileMark);
    else if (output.GetTopologyOutput() && !MayReplaceOutputFile(topologyName, kTopologyFileMark, true))
        openError = ForeignFileErrorText(topologyName, "topology", kTopologyFileMark);
    FILE *file = openError.empty() ? OpenSignalStream(name, "w", &openError) : nullptr;
    if (!file) {
        // Stopped while the file was busy: the step stops, nothing failed.
        if (!IsRun())
            return;
        m_Error.SetError(FormatText("Can't open output file for write data. %s", openError.c_str()));
        return;
    }
    // No field or topology file of an earlier run may stay beside the new
    // signal file.
    std::remove(fieldName);
    if (MayReplaceOutputFile(topologyName, kTopologyFileMark, false))
        std::remove(topologyName);
    std::fputs(kSignalFileMark, file);
    std::fputs(" FormVer2.0 2000 ", file);
    std::fprintf(file, "\n!File name %s", name);
    std::fprintf(file, "\n#UMX_GROTS_Freq %lg", m_Param.GetFreq());
    std::fprintf(file, "\n#UMX_GROTS_InpNum %d", -2);
    std::fputs("\n!nT\tnBlock\tUp\tUo", file);
    if (const int error = StreamError(file))
        m_Error.SetError(OutputWriteErrorText(name, error));
}

void CUmxQZHRectNode::PutWideband()
{
    if (m_Error.IsError())
        return;
    if (m_pBlocks)
        PutWidebandHeader();
}

void CUmxQZHRectNode::PutWidebandHeader()
{
    const char *name = SignalFileName();
    if (!*name || m_nBlock <= 0 || !m_pBlocks)
        return;
    int ports = 0;
    int fromFile = 0;
    for (int i = 0; i < m_nBlock; ++i) {
        if (!m_pBlocks[i].IsPort())
            continue;
        ++ports;
        if (m_pBlocks[i].IsSignalFromFile())
            ++fromFile;
    }
    if (ports == 0)
        return;
    FILE *file = FindOutputFile(name);
    if (!file) {
        std::string openError;
        file = OpenSignalStream(name, "a", &openError);
        if (!file) {
            m_Error.SetError(openError);
            return;
        }
    }
    std::fprintf(file, "\n#UMX_GROTS_Wideband %d", fromFile > 0 ? 1 : 0);
    for (int i = 0; i < m_nBlock; ++i) {
        const char *list = m_pBlocks[i].GetSignalFrequencyList();
        if (!*list)
            continue;
        const std::string text(list, std::min(std::strlen(list), kMaxFrequencyList));
        std::fputs("\n#UMX_GROTS_SigFreq ", file);
        const char *cursor = text.c_str();
        double value = 0;
        int used = 0;
        while (std::sscanf(cursor, "%lg%n", &value, &used) == 1) {
            std::fprintf(file, " %.10lg", value * m_Param.GetFreqUnit());
            cursor += used;
        }
        break;
    }
    for (int i = 0; i < m_nBlock; ++i) {
        const CUmxQZHNodeDiel &block = m_pBlocks[i];
        if (!block.IsPort())
            continue;
        std::fprintf(file, "\n#UMX_GROTS_Port %d %.10lg %.10lg %.10lg %d", block.GetBlockNumber(), m_dDelta,
                     block.GetPortWidth(), m_Param.GetFreq(), block.IsSignalFromFile() ? 1 : 0);
    }
}

void CUmxQZHRectNode::PutSignalTime()
{
    if (m_Error.IsError())
        return;
    const char *name = SignalFileName();
    if (!*name) {
        m_Error.SetErrorText("Output file name is NULL");
        return;
    }
    const int64_t start = UmxMonotonicNs();
    FILE *file = FindOutputFile(name);
    if (file) {
        // Pushes the previous row to disk; a row that did not get there
        // ends the run, so nothing is computed from a short file.
        if (const int error = StreamError(file)) {
            m_Error.SetError(OutputWriteErrorText(name, error));
            return;
        }
    } else {
        std::string openError;
        file = OpenSignalStream(name, "a", &openError);
        if (!file) {
            m_Error.SetError(openError);
            return;
        }
    }
    std::fputc('\n', file);
    std::fprintf(file, GetFormatnT(), m_nT);
    std::fprintf(file, GetFormatdT(), m_dTime);
    m_Timing.nPhase[TIMING_C4_SIGNALS] += UmxMonotonicNs() - start;
}
