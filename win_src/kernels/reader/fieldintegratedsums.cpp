// Running Fourier sums of the field over the window, and the .SIN, .COS,
// .AMP and .FAZ files made from them.
#include "fieldintegrated.h"

#include "umxfieldfile.h"
#include "umxmemory.h"
#include "umxoutputfile.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The digits go into the angles of Integrate; all tones share this constant, so their phases stay
// comparable.
constexpr double kPi = 3.141592653589;
// Bytes of a node in the M mode: two sums, amplitude and phase.
constexpr double kBytesPerNode = 32;
// Takes the place of a quarter of the free memory when that cannot be read: at 32 bytes a node, a
// grid with one tone is kept whole up to 7.8125 million nodes.
constexpr double kFullStoreLimit = 2.5e8;

// The first touch of a large grid's sums takes seconds on a busy machine:
// zeroed a megabyte at a time; a stop leaves them empty.
void ZeroUnlessStopped(std::vector<double> &sums, size_t count)
{
    // 131072 doubles of 8 bytes make the megabyte. The reserve below takes the whole block at
    // once, so pieces are appended without moving what is already zeroed.
    constexpr size_t kPiece = size_t{1} << 17;
    sums = std::vector<double>();
    sums.reserve(count);
    while (sums.size() < count) {
        if (umxsetup::StopRequested()) {
            sums = std::vector<double>();
            return;
        }
        // The last piece is cut to what remains, so the size ends exactly at count; FillSums and
        // InitSumFile compare sizes to tell a finished fill from a stopped one.
        sums.insert(sums.end(), std::min(kPiece, count - sums.size()), 0.0);
    }
}

}  // namespace

void CFieldIntegrated::InitField(int nX, int nY, const CUmxQZH_IndanParam &param, double dDelta, double dXmin,
                                 double dYmin, double dT)
{
    // PrepareField settles the sizes and the store without allocating sums, so a caller that runs
    // the two halves itself can ask PeakBytes between them.
    PrepareField(nX, nY, param, dDelta, dXmin, dYmin, dT);
    StartSums();
}

void CFieldIntegrated::PrepareField(int nX, int nY, const CUmxQZH_IndanParam &param, double dDelta, double dXmin,
                                    double dYmin, double dT)
{
    if (m_Status.IsError() || !m_bActive)
        return;
    // A window flag left over from an earlier run would let the first step add to, or close, a
    // window it never entered.
    m_dTime = 0;
    m_bInWindow = 0;
    m_bSumFilesCut = 0;
    m_nT = 0;
    m_dT = dT;
    m_dDelta = dDelta;
    m_dXmin = dXmin;
    m_dYmin = dYmin;
    m_Param = param;
    if (nX < 1) {
        m_Status.SetErrorText("Bad nX < 1");
        return;
    }
    m_nX = nX;
    if (nY < 1) {
        m_Status.SetErrorText("Bad nY < 1");
        return;
    }
    m_nY = nY;
    // Comes last because the border is worked out from the grid size, step and origin stored
    // above.
    ChooseStore();
}

void CFieldIntegrated::StartSums()
{
    if (m_Status.IsError() || !m_bActive)
        return;
    // FillSums acts in the M mode alone and InitSumFile outside it alone, so the three calls can
    // stand together without a test here.
    FillSums();
    InitSumFile(m_sSinFile, m_SinFileSums);
    InitSumFile(m_sCosFile, m_CosFileSums);
}

double CFieldIntegrated::PeakBytes() const
{
    if (!m_bActive || m_nX <= 0 || m_nY <= 0)
        return 0;
    // The node count is multiplied in double, since nX * nY can pass the range of int.
    return SumsPeakBytes(m_bMultiFrequency, static_cast<double>(m_nX) * m_nY, static_cast<double>(StoreLength()),
                         m_nFreq);
}

double CFieldIntegrated::SumsPeakBytes(bool multiFrequency, double gridNodes, double storeNodes, int tones)
{
    constexpr double kDouble = sizeof(double);
    // Outside the M mode: the two sums of the files, then the amplitude
    // and phase read back from them.
    if (!multiFrequency)
        return 4 * kDouble * gridNodes;
    // One pair of sums for each tone plus one pair for amplitude and phase, 8 bytes a number: 1000
    // stored nodes need 32000 bytes for one tone and 64000 for three. A count of 0 is taken as one
    // tone.
    return 2 * kDouble * std::max(storeNodes, 0.0) * (std::max(tones, 1) + 1);
}

bool CFieldIntegrated::ChoosesBorder(int nX, int nY, int tones, double availableBytes)
{
    // A negative amount means unknown. Otherwise the limit is a quarter of it: 4e9 bytes available
    // give 1e9, which a grid of more than 31.25 million nodes exceeds.
    const double limit = availableBytes < 0 ? kFullStoreLimit : availableBytes / 4;
    // Several tones get the border whatever the grid; one tone needs at least 32 nodes on both
    // sides. kBytesPerNode leads the product to keep it in double.
    return tones > 1 || (nX >= 32 && nY >= 32 && kBytesPerNode * nX * nY > limit);
}

long long CFieldIntegrated::DefaultBorderSize(int nX, int nY, double xMin, double yMin, double delta)
{
    // With all four edges passed as unset, BorderOf uses the default contour, so the size can be
    // had without stored contour fields.
    return BorderOf(nX, nY, xMin, yMin, delta, kContourNotSet, kContourNotSet, kContourNotSet, kContourNotSet).size;
}

void CFieldIntegrated::SetFrequencyList(const char *text, double unitFactor)
{
    // Cleared first, so a null, empty or over-long text leaves no list instead of the former one.
    m_nFreq = 0;
    if (!text)
        return;
    const size_t length = std::strlen(text);
    if (length < 1 || length > 2047)
        return;
    const char *p = text;
    while (m_nFreq < kMaxFrequencies) {
        double value = 0;
        int used = 0;
        // %n is not counted in the result, so 1 means a number was read, and used tells where the
        // next one begins. "1 2.5 x" with a factor of 1e9 gives 1e9 and 2.5e9 and ends at the x.
        if (std::sscanf(p, "%lg%n", &value, &used) != 1)
            break;
        m_pdFreq[m_nFreq++] = value * unitFactor;
        p += used;
    }
}

bool CFieldIntegrated::ForcedBorder() const
{
    const char *force = std::getenv("UMX_FORCE_BORDER");
    return force && force[0] == '1';
}

void CFieldIntegrated::AllocateSums()
{
    if (!ChooseStore())
        return;
    // Asked after ChooseStore, so the peak is that of the store just chosen, and before FillSums,
    // so a refusal comes with no sums allocated.
    const std::string refusal = MemoryRefusal("the directional pattern needs", PeakBytes());
    if (!refusal.empty()) {
        m_Status.SetError(refusal);
        return;
    }
    FillSums();
}

bool CFieldIntegrated::ChooseStore()
{
    if (m_Status.IsError() || !m_bActive || !m_bMultiFrequency || m_nX <= 0 || m_nY <= 0)
        return false;
    // Assigning a fresh vector gives the memory back, which clear() would not do; the old sums are
    // released before the available memory is read.
    m_Sin = std::vector<double>();
    m_Cos = std::vector<double>();
    unsigned long long memTotal = 0;
    unsigned long long memAvailable = 0;
    // Stays at -1 when the machine's memory cannot be read, which sends ChoosesBorder to its fixed
    // limit.
    double available = -1;
    if (ReadMachineMemory(memTotal, memAvailable)) {
        // An address space limit can leave less than the machine has.
        const long long room = AvailableMemoryBytes();
        // The smaller of the two counts. The sign is tested before the cast, which would turn a
        // negative room into a huge number.
        available = static_cast<double>(room >= 0 && static_cast<unsigned long long>(room) < memAvailable
                                            ? static_cast<unsigned long long>(room)
                                            : memAvailable);
    }
    DecideBorder(available);
    return true;
}

void CFieldIntegrated::FillSums()
{
    if (m_Status.IsError() || !m_bActive || !m_bMultiFrequency || m_nX <= 0 || m_nY <= 0)
        return;
    // A contour ten steps inside a grid too small for it keeps no node: its
    // export says so at the end of the window.
    long long length = std::max(StoreLength(), 0LL);
    // Each tone has its own stretch of equal length, laid one after another; Integrate reaches
    // tone k at k * m_nBorderSize.
    if (m_nFreq > 1)
        length *= m_nFreq;
    // Stopped: no sums, and the step's set-up ends as stopped.
    ZeroUnlessStopped(m_Sin, static_cast<size_t>(length));
    // If the first fill was stopped, a count of 0 empties this vector without starting a second
    // long fill.
    ZeroUnlessStopped(m_Cos, m_Sin.size() == static_cast<size_t>(length) ? static_cast<size_t>(length) : 0);
}

void CFieldIntegrated::DecideBorder(double availableBytes)
{
    // ComputeBorder alone raises this flag and refreshes the frame fields, so they are to be read
    // only while it is 1.
    m_bBorder = 0;
    if (ForcedBorder() || ChoosesBorder(m_nX, m_nY, m_nFreq, availableBytes))
        ComputeBorder();
}

void CFieldIntegrated::ComputeBorder()
{
    m_bBorder = 1;
    const sBorder border =
        BorderOf(m_nX, m_nY, m_dXmin, m_dYmin, m_dDelta, m_dDirPatXmin, m_dDirPatXmax, m_dDirPatYmin, m_dDirPatYmax);
    m_nBorderX0 = border.x0;
    m_nBorderX1 = border.x1;
    m_nBorderY0 = border.y0;
    m_nBorderY1 = border.y1;
    m_nBorderW = border.width;
    m_nBorderM = border.middleRows;
    m_nBorderSize = border.size;
}

CFieldIntegrated::sBorder CFieldIntegrated::BorderOf(int nX, int nY, double xMin, double yMin, double delta,
                                                     double contourXmin, double contourXmax, double contourYmin,
                                                     double contourYmax)
{
    // An edge below kContourUnsetBelow was not given and takes its default. The four are settled
    // one by one, so some may be given and others left out.
    const double xmin = contourXmin < kContourUnsetBelow ? DefaultContourLow(xMin, delta) : contourXmin;
    const double xmax = contourXmax < kContourUnsetBelow ? DefaultContourHigh(xMin, nX, delta) : contourXmax;
    const double ymin = contourYmin < kContourUnsetBelow ? DefaultContourLow(yMin, delta) : contourYmin;
    const double ymax = contourYmax < kContourUnsetBelow ? DefaultContourHigh(yMin, nY, delta) : contourYmax;
    sBorder b;
    // Adding 0.5 rounds to the nearest node; the 1 added here and taken off below puts the frame
    // one node outside the contour. With origin 0, step 1, 100 nodes and a contour from 10 to 89,
    // x0 is 9 and x1 is 90.
    b.x1 = static_cast<int>((xmax - xMin) / delta + 0.5) + 1;
    b.y1 = static_cast<int>((ymax - yMin) / delta + 0.5) + 1;
    b.x0 = std::max(static_cast<int>((xmin - xMin) / delta + 0.5) - 1, 0);
    b.y0 = std::max(static_cast<int>((ymin - yMin) / delta + 0.5) - 1, 0);
    // Held inside the grid, as max does for the lower edges, because AccumulateBorder uses these
    // indices to read the field values.
    if (b.x1 >= nX)
        b.x1 = nX - 1;
    if (b.y1 >= nY)
        b.y1 = nY - 1;
    b.width = b.x1 - b.x0 + 1;
    b.middleRows = std::max(b.y1 - b.y0 - 4, 0);
    // Three full rows at each end take 6 * width, and two side strips three nodes wide take 6 *
    // middleRows. With the contour above on both axes, width is 82 and middleRows 77, so the size
    // is 954.
    b.size = static_cast<long long>(b.width + b.middleRows) * 6;
    return b;
}

// Maps a grid node to its place within one tone's stretch, or to -1 when it lies outside the frame
// or in its interior. The order is low rows, high rows, left strip, right strip, and has to agree
// with the size from BorderOf.
long long CFieldIntegrated::BorderPosition(int i, int j) const
{
    const int i0 = m_nBorderX0, i1 = m_nBorderX1, j0 = m_nBorderY0, j1 = m_nBorderY1;
    const long long w = m_nBorderW, m = m_nBorderM;
    if (i < i0 || i > i1 || j < j0 || j > j1)
        return -1;
    // Rows are tested before columns, so a corner node belongs to a band of rows and has one place
    // only.
    if (j <= j0 + 2)
        return w * (j - j0) + (i - i0);
    // Row j1 - 2 becomes row 3 and j1 becomes row 5, right behind the three low rows.
    if (j >= j1 - 2)
        return w * (j - j1 + 5) + (i - i0);
    if (i <= i0 + 2)
        return 6 * w + 3LL * (j - j0 - 3) + (i - i0);
    // With i0 and j0 of 9, i1 of 90, w of 82 and m of 77, node (88, 12) gets 492 + 231 + 0 + 0 =
    // 723.
    if (i >= i1 - 2)
        return 6 * w + 3 * m + 3LL * (j - j0 - 3) + (i - i1 + 2);
    return -1;
}

std::string CFieldIntegrated::OpenFailureText(const std::string &name) const
{
    return FormatText("Can't open file %s of FIELD_DISTRIBUTION: the file is used by another program or the folder "
                      "is read-only",
                      name.c_str());
}

// Writes the header and then the rows, taking each node's number from value(k), where k runs along
// x first. Only Written means a whole file. Failed has also set m_Status, while Stopped leaves the
// status alone so that the work can be taken up again.
template <class Value>
CFieldIntegrated::eWrite CFieldIntegrated::WriteDistributionFile(const std::string &name, const char *mode, int nT,
                                                                 double time, Value value)
{
    // Nothing begun: the file stays as the last write left it.
    if (umxsetup::StopRequested())
        return eWrite::Stopped;
    FILE *file = OpenFieldFile(name.c_str(), mode);
    if (!file) {
        // Stopped while the file was busy: nothing begun.
        if (umxsetup::StopRequested())
            return eWrite::Stopped;
        m_Status.SetError(OpenFailureText(name));
        return eWrite::Failed;
    }
    sFieldFileHeader header;
    header.nT = nT;
    header.dTime = time;
    header.dDelta = m_dDelta;
    header.dXmin = m_dXmin;
    header.dYmin = m_dYmin;
    header.sLongUnit = m_Param.GetLongUnitName();
    header.dLongUnit = m_Param.GetLongUnit();
    header.sTimeUnit = m_Param.GetTimeUnitName();
    header.dTimeUnit = m_Param.GetTimeUnit();
    header.nX = m_nX;
    header.nY = m_nY;
    const std::string text = FieldFileHeaderText(header);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    std::vector<double> row(static_cast<size_t>(m_nX));
    bool stopped = false;
    for (int j = 0; j < m_nY && written; ++j) {
        // A grid's file takes seconds on a busy disk: looked at row by row.
        if (umxsetup::StopRequested()) {
            stopped = true;
            break;
        }
        const long long first = static_cast<long long>(j) * m_nX;
        for (int i = 0; i < m_nX; ++i)
            row[i] = value(first + i);
        // A row is a two-byte line end and nX raw doubles, so the file must be opened in a binary
        // mode.
        written = std::fwrite("\r\n", 1, 2, file) == 2 && std::fwrite(row.data(), sizeof(double), row.size(), file)
                                                              == row.size();
    }
    // Taken before fclose, which may change errno.
    int error = written ? 0 : errno;
    // Buffered data may reach the disk only here, so a failing close counts as a failed write.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    // Cut short, it would pass for sums or a distribution it does not hold.
    if (stopped) {
        std::remove(name.c_str());
        return eWrite::Stopped;
    }
    // A file that is not whole keeps no stamp: the viewer must not take it.
    if (!written) {
        m_Status.SetError(OutputWriteErrorText(name.c_str(), error));
        return eWrite::Failed;
    }
    return eWrite::Written;
}

void CFieldIntegrated::InitSumFile(const std::string &name, std::vector<double> &sums)
{
    if (m_bMultiFrequency || !m_bActive || m_Status.IsError())
        return;
    if (name.empty()) {
        m_Status.SetErrorText("Bad File name for Field Distribution (lenght of file name < 1)");
        return;
    }
    const size_t count = static_cast<size_t>(m_nX) * m_nY;
    ZeroUnlessStopped(sums, count);
    if (sums.size() != count)
        return;
    // A stopped set-up leaves no file of zeros cut short (nor the other one
    // begun): its step is set up anew.
    if (WriteDistributionFile(name, "wb", 0, 0, [](long long) { return 0.0; }) == eWrite::Written)
        SetReadStamp(name.c_str(), false);
}

void CFieldIntegrated::AccumulateSumFile(const std::string &name, std::vector<double> &sums, const double *values,
                                         double factor)
{
    if (m_bMultiFrequency || !m_bActive || m_Status.IsError())
        return;
    if (name.empty()) {
        m_Status.SetErrorText("Bad File name for Field Distribution (lenght of file name < 1)");
        return;
    }
    const size_t count = static_cast<size_t>(m_nX) * m_nY;
    // Sums left empty, or sized for another grid, start again from zero.
    if (sums.size() != count)
        sums.assign(count, 0.0);
    const double dT = m_dT;
    const long long stride = m_nStride;
    // Adds one rectangle of the time integral. The factor is the cosine or sine at this step, and
    // stride leads from one node's value to the next.
    for (size_t k = 0; k < count; ++k)
        sums[k] += values[stride * static_cast<long long>(k)] * factor * dT;
    // The file keeps its size and header; every value is rewritten in place,
    // unless a stop took the file away.
    switch (WriteDistributionFile(name, m_bSumFilesCut ? "wb" : "r+b", 0, 0, [&sums](long long k) { return sums[k]; })) {
    case eWrite::Written:
        SetReadStamp(name.c_str(), false);
        break;
    case eWrite::Stopped:
        // The sums in memory already hold this step, so the next write can make the file anew from
        // them with nothing lost.
        m_bSumFilesCut = 1;
        break;
    case eWrite::Failed:
        break;
    }
}

void CFieldIntegrated::FinishSumFiles()
{
    if (m_bMultiFrequency || !m_bActive || m_Status.IsError())
        return;
    if (m_sSinFile.empty() || m_sCosFile.empty() || m_sFazFile.empty() || m_sAmpFile.empty()) {
        m_Status.SetErrorText("Bad File name for Field Distribution (lenght of file name < 1)");
        return;
    }
    const size_t count = static_cast<size_t>(m_nX) * m_nY;
    // Both are reset together, so the results do not mix a zeroed sum with a live one.
    if (m_SinFileSums.size() != count || m_CosFileSums.size() != count) {
        m_SinFileSums.assign(count, 0.0);
        m_CosFileSums.assign(count, 0.0);
    }
    const std::vector<double> &sin = m_SinFileSums;
    const std::vector<double> &cos = m_CosFileSums;
    // After a stop a file may be gone or lag behind the sums, so both are written whole before the
    // results are made.
    if (m_bSumFilesCut) {
        for (const auto &file : {std::make_pair(&m_sSinFile, &sin), std::make_pair(&m_sCosFile, &cos)}) {
            const std::vector<double> &sums = *file.second;
            const eWrite result = WriteDistributionFile(*file.first, "wb", 0, 0, [&sums](long long k) { return sums[k]; });
            if (result != eWrite::Written) {
                if (result == eWrite::Stopped)
                    m_bInWindow = 1;
                return;
            }
        }
        // Reached only with both files whole; a stop or failure in between leaves the flag up.
        m_bSumFilesCut = 0;
    }
    if (!WriteWindowResults(sin, cos))
        return;
    SetReadStamp(m_sSinFile.c_str(), false);
    SetReadStamp(m_sCosFile.c_str(), false);
    SetReadStamp(m_sFazFile.c_str(), false);
    SetReadStamp(m_sAmpFile.c_str(), false);
}

void CFieldIntegrated::FinishSums()
{
    // A border holds no values for the whole grid, so there is nothing to write here; Integrate
    // goes on to the pattern export.
    if (m_Status.IsError() || !m_bActive || !m_bMultiFrequency || m_bBorder)
        return;
    if (m_Sin.empty() || m_Cos.empty()) {
        m_Status.SetErrorText("Isn't initial prSin or prCos Array for Field Integrate");
        return;
    }
    if (m_sFazFile.empty() || m_sAmpFile.empty()) {
        m_Status.SetErrorText("Bad File name for Field Distribution (lenght of file name < 1)");
        return;
    }
    if (!WriteWindowResults(m_Sin, m_Cos))
        return;
    SetReadStamp(m_sFazFile.c_str(), false);
    SetReadStamp(m_sAmpFile.c_str(), false);
}

bool CFieldIntegrated::WriteWindowResults(const std::vector<double> &sin, const std::vector<double> &cos)
{
    // The sums carry dT, so dividing by the window length gives a mean. A field A * cos over whole
    // periods sums to A * window / 2 in cos and 0 in sin, which gives amplitude A and phase 0.
    const double window = m_dTmax - m_dTmin;
    const double angle = m_Param.GetAngleUnit();
    eWrite result = WriteDistributionFile(m_sFazFile, "w+b", m_nT, m_dTime,
                                          [&](long long k) { return std::atan2(sin[k], cos[k]) / angle; });
    if (result == eWrite::Written)
        result = WriteDistributionFile(m_sAmpFile, "w+b", m_nT, m_dTime, [&](long long k) {
            return 2 * std::sqrt(sin[k] * sin[k] + cos[k] * cos[k]) / window;
        });
    // Stopped: the window stays open, so the step that goes on closes it
    // again and writes both whole.
    if (result == eWrite::Stopped)
        m_bInWindow = 1;
    return result == eWrite::Written;
}

void CFieldIntegrated::AccumulateSums(const double *values, double c, double s)
{
    if (m_Status.IsError() || !m_bActive || !m_bMultiFrequency)
        return;
    if (m_Sin.empty() || m_Cos.empty()) {
        m_Status.SetErrorText("Isn't initial prSin or prCos Array for Field Integrate");
        return;
    }
    // One tone has a single stretch, at offset 0.
    if (m_bBorder) {
        AccumulateBorder(values, 0, c, s);
        return;
    }
    const long long count = static_cast<long long>(m_nX) * m_nY;
    const long long stride = m_nStride;
    const double dT = m_dT;
    double *sin = m_Sin.data();
    double *cos = m_Cos.data();
    for (long long k = 0; k < count; ++k) {
        const double v = values[stride * k];
        cos[k] += v * c * dT;
        sin[k] += v * s * dT;
    }
}

// Adds one step to the stretch that begins at offset. It visits the whole frame and lets
// BorderPosition reject the interior.
void CFieldIntegrated::AccumulateBorder(const double *values, long long offset, double c, double s)
{
    if (!m_bMultiFrequency || m_Sin.empty() || m_Cos.empty() || !m_bBorder || m_nBorderY1 < m_nBorderY0)
        return;
    const long long stride = m_nStride;
    const double dT = m_dT;
    for (int j = m_nBorderY0; j <= m_nBorderY1; ++j) {
        for (int i = m_nBorderX0; i <= m_nBorderX1; ++i) {
            const long long position = BorderPosition(i, j);
            if (position < 0)
                continue;
            const double v = values[stride * (static_cast<long long>(j) * m_nX + i)];
            m_Cos[offset + position] += v * c * dT;
            m_Sin[offset + position] += v * s * dT;
        }
    }
}

// Takes one time step through the window. The first time in range opens it, and the first at or
// past m_dTmax closes it without being added. For a window from 10 to 20 with steps of 1, the
// times 10 to 19 are added: ten steps, the same length the amplitude is divided by.
void CFieldIntegrated::Integrate(int nT, const double *values, double t)
{
    if (m_Status.IsError() || !m_bActive)
        return;
    m_nT = nT;
    m_dTime = t;
    if (!m_bInWindow) {
        if (t < m_dTmin || t > m_dTmax)
            return;
        m_bInWindow = 1;
    } else if (t >= m_dTmax) {
        // Cleared before the two finishers, because a stop inside them sets it back to 1. Each
        // returns at once in the other's mode.
        m_bInWindow = 0;
        FinishSumFiles();
        FinishSums();
        // A stop cut the results short: the next call closes the window.
        if (m_bInWindow)
            return;
        ExportDirectionalPattern();
        return;
    }
    const double c = std::cos(t * 2 * kPi * m_dFreq);
    AccumulateSumFile(m_sCosFile, m_CosFileSums, values, c);
    const double s = std::sin(t * 2 * kPi * m_dFreq);
    AccumulateSumFile(m_sSinFile, m_SinFileSums, values, s);
    // Several tones imply the border (see ChoosesBorder), each with its own stretch; otherwise the
    // one frequency is m_dFreq.
    if (m_nFreq > 1) {
        for (int k = 0; k < m_nFreq; ++k) {
            const double w = t * 2 * kPi * m_pdFreq[k];
            AccumulateBorder(values, k * m_nBorderSize, std::cos(w), std::sin(w));
        }
    } else {
        AccumulateSums(values, c, s);
    }
}
