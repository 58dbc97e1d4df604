// Emitter files of the directional pattern: the field and its normal
// derivative sampled along a rectangular contour of the distribution.
#include "fieldintegrated.h"

#include "filenocase.h"
#include "umxemitterfile.h"
#include "umxfieldfile.h"
#include "umxoutputfile.h"

#include <cerrno>
#include <cmath>
#include <complex>
#include <cstring>

namespace {

// kTwoPi and kQuarterTurn are exactly twice and half this value as written here; change the three
// together.
constexpr double kPi = 3.141592653589;
constexpr double kTwoPi = 6.283185307178;
constexpr double kLight = 299792458.0;
// The smallest normal float, used as the lower bound of frequency and step. It also refuses zero
// and negative values, which matters because the sampling divides by both.
constexpr double kSmallestFloat = 1.1754943508222875e-38;
constexpr double kQuarterTurn = 1.5707963267945;

int ErrorNumber()
{
    // A stream call can fail without setting errno. EIO then keeps the code nonzero, and the
    // callers need that because they test it as their failure flag.
    return errno ? errno : EIO;
}

// The write failure of the emitter file, then which file and why: a full
// disk and a file-size limit read alike without it.
std::string EmitterWriteErrorText(const char *failure, const std::string &name, int error)
{
    return std::string(failure) + ": " + OutputWriteErrorText(name.c_str(), error);
}

}  // namespace

// One header of a .AMP or .FAZ file as read from its text lines. The zeros stand for lines that
// were not reached.
struct CFieldIntegrated::sHeader
{
    int nT = 0;
    double dTime = 0, dDelta = 0, dXmin = 0, dYmin = 0;
    int nAccuracy = 0;
    char sLong[256] = {}, sTime[256] = {};
    double dLong = 0, dTimeUnit = 0;
    int nX = 0, nY = 0;
};

void CFieldIntegrated::ExportWithParam(const CUmxQZH_IndanParam &param)
{
    if (m_Status.IsError())
        return;
    // Stored first because the angle unit of these parameters converts the phases, both when they
    // are made from the sums and when they are sampled.
    m_Param = param;
    ExportDirectionalPattern();
}

// Reads the header lines in their fixed order and leaves the file at the first byte after the nY
// line. LoadAmpPhase relies on that position: it reads the binary values straight from there.
bool CFieldIntegrated::ReadFieldHeader(FILE *file, sHeader &h)
{
    std::vector<char> line(10000);
    // Takes the next line and returns the text behind its key, or null with the status set when
    // the line is missing or begins otherwise. The keys include their trailing blank, so the value
    // starts right at the returned pointer.
    auto next = [&](const char *key) {
        if (!std::fgets(line.data(), static_cast<int>(line.size()), file)
            || std::strncmp(line.data(), key, std::strlen(key)) != 0) {
            m_Status.SetErrorText("bad data file");
            return static_cast<const char *>(nullptr);
        }
        return static_cast<const char *>(line.data() + std::strlen(key));
    };
    const char *p = next("#UMX_GraphicsOutputFieldFile FormVer2.0 2000 ");
    if (!p || !(p = next("#UMXGROFLD_nT ")) || std::sscanf(p, "%d", &h.nT) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_Time ")) || std::sscanf(p, "%lg", &h.dTime) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_Delta ")) || std::sscanf(p, "%lg", &h.dDelta) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_Xmin ")) || std::sscanf(p, "%lg", &h.dXmin) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_Ymin ")) || std::sscanf(p, "%lg", &h.dYmin) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_Accuracy ")) || std::sscanf(p, "%d", &h.nAccuracy) != 1)
        return false;
    // The width of 255 leaves room for the closing zero in the 256 characters of the unit name.
    if (!(p = next("#UMXGROFLD_LongUnit ")) || std::sscanf(p, "%255s %lg", h.sLong, &h.dLong) != 2)
        return false;
    if (!(p = next("#UMXGROFLD_TimeUnit ")) || std::sscanf(p, "%255s %lg", h.sTime, &h.dTimeUnit) != 2)
        return false;
    if (!(p = next("#UMXGROFLD_nX ")) || std::sscanf(p, "%d", &h.nX) != 1)
        return false;
    if (!(p = next("#UMXGROFLD_nY ")) || std::sscanf(p, "%d", &h.nY) != 1)
        return false;
    return true;
}

void CFieldIntegrated::ReadDistributionHeaders()
{
    if (m_Status.IsError())
        return;
    if (m_sFazFile.empty() || m_sAmpFile.empty()) {
        m_Status.SetErrorText("Bad File name for Field Distribution (lenght of file name < 1)");
        return;
    }
    sHeader amp, faz;
    // Both headers are read before anything is taken over, so the members change only when the two
    // files agree.
    for (auto [name, header] : {std::make_pair(&m_sAmpFile, &amp), std::make_pair(&m_sFazFile, &faz)}) {
        FILE *file = OpenFileNoCase(name->c_str(), "rb");
        if (!file) {
            m_Status.SetError(FormatText("can't open data file {%s}", name->c_str()));
            return;
        }
        ReadFieldHeader(file, *header);
        std::fclose(file);
    }
    // Amplitude and phase are later combined node by node, so the two files must describe the same
    // step, time and grid. The comparison is exact, and of the units only the factors count, not
    // their names.
    if (amp.nT != faz.nT || amp.nAccuracy != faz.nAccuracy || amp.nX != faz.nX || amp.nY != faz.nY
        || amp.dTime != faz.dTime || amp.dDelta != faz.dDelta || amp.dXmin != faz.dXmin || amp.dYmin != faz.dYmin
        || amp.dLong != faz.dLong || amp.dTimeUnit != faz.dTimeUnit) {
        m_Status.SetError(FormatText("Data in file {%s} and data in file {%s} is different ", m_sAmpFile.c_str(),
                                     m_sFazFile.c_str()));
        return;
    }
    if (m_Status.IsError())
        return;
    // The accuracy is the size of a stored value in bytes; LoadAmpPhase reads values of 8 bytes
    // and could not use another size.
    if (amp.nAccuracy != 8) {
        m_Status.SetError(FormatText("Accuracy data in file {%s} = %d and program accuracy = %d is different ",
                                     m_sAmpFile.c_str(), amp.nAccuracy, 8));
        return;
    }
    // From here on the grid is the one of the files, replacing whatever grid the object held.
    // Contour defaults, checks and sampling all follow it.
    m_nT = amp.nT;
    m_dTime = amp.dTime;
    m_dDelta = amp.dDelta;
    m_dXmin = amp.dXmin;
    m_dYmin = amp.dYmin;
    m_nX = amp.nX;
    m_nY = amp.nY;
}

void CFieldIntegrated::SetContourDefaults()
{
    if (m_Status.IsError())
        return;
    // Each side is filled on its own, so a task may set some and leave the others. The test is a
    // threshold well above the marker instead of an equality. With an origin of 0, a step of 1 and
    // 100 nodes the defaults are 10 and 90.
    if (m_dDirPatXmin < kContourUnsetBelow)
        m_dDirPatXmin = DefaultContourLow(m_dXmin, m_dDelta);
    if (m_dDirPatXmax < kContourUnsetBelow)
        m_dDirPatXmax = DefaultContourHigh(m_dXmin, m_nX, m_dDelta);
    if (m_dDirPatYmin < kContourUnsetBelow)
        m_dDirPatYmin = DefaultContourLow(m_dYmin, m_dDelta);
    if (m_dDirPatYmax < kContourUnsetBelow)
        m_dDirPatYmax = DefaultContourHigh(m_dYmin, m_nY, m_dDelta);
}

CFieldIntegrated::sContourLines CFieldIntegrated::DefaultContourLines(double xMin, double yMin, int nX, int nY,
                                                                      double delta, bool borderStore)
{
    // The export reads origin and step back from the file header when the sums are not in the
    // border store. The same rounding has to be applied here, because SidePoints cuts to an
    // integer: a quotient of 79.9999 instead of 80 would lose a point and its emitter lines.
    if (!borderStore) {
        xMin = FieldHeaderReal(xMin);
        yMin = FieldHeaderReal(yMin);
        delta = FieldHeaderReal(delta);
    }
    sContourLines lines;
    lines.alongX = SideEmitterLines(DefaultContourLow(xMin, delta), DefaultContourHigh(xMin, nX, delta), delta);
    lines.alongY = SideEmitterLines(DefaultContourLow(yMin, delta), DefaultContourHigh(yMin, nY, delta), delta);
    return lines;
}

int CFieldIntegrated::CheckContour()
{
    if (m_Status.IsError())
        return 0;
    const char *head = "Isn't correct data for make directional pattern data file: ";
    std::string text;
    // The limit is nine steps where the default contour keeps ten, so rounding in the default does
    // not fail the check. On 100 nodes with origin 0 and step 1, the sides may lie between 9 and
    // 91, which leaves room for the samples one step to either side of the contour. Only the first
    // violation is reported.
    if (m_dXmin + 9 * m_dDelta > m_dDirPatXmin)
        text = std::string(head) + "dDirPatXmin < dXmin+9*delta ";
    else if (m_dDirPatXmax > m_dXmin + m_nX * m_dDelta - 9 * m_dDelta)
        text = std::string(head) + "dDirPatXmax > dXmax-9*delta ";
    else if (m_dYmin + 9 * m_dDelta > m_dDirPatYmin)
        text = std::string(head) + "dDirPatYmin < dYmin+9*delta ";
    else if (m_dDirPatYmax > m_dYmin + m_nY * m_dDelta - 9 * m_dDelta)
        text = std::string(head) + "dDirPatYmax > dYmax-9*delta ";
    else if (m_dFreq < kSmallestFloat)
        text = FormatText("%sFrequency (%lg) < %lg", head, m_dFreq, kSmallestFloat);
    else if (m_dDelta < kSmallestFloat)
        text = FormatText("%sDelta (%lg) < %lg", head, m_dDelta, kSmallestFloat);
    if (text.empty())
        return 1;
    m_Status.SetError(text);
    return 0;
}

// Creates the file anew with the frequency and the number of emitter lines, and restarts the
// numbering. It has to run before WriteEmitters, which only appends.
void CFieldIntegrated::StartEmitterFile()
{
    if (m_Status.IsError())
        return;
    if (m_sDatFile.empty()) {
        m_Status.SetErrorText("Output File name is NULL for Directional pattern");
        return;
    }
    m_nEmitter = 0;
    FILE *file = OpenFileNoCase(m_sDatFile.c_str(), "w");
    if (!file) {
        m_Status.SetErrorText("Error when open output data file for directional pattern");
        return;
    }
    const char *writeError = "Error when write output data file for directional pattern";
    int error = 0;
    errno = 0;
    if (std::fputs(EmitterFrequencyText(m_dFreq / 1e9).c_str(), file) < 0) {
        error = ErrorNumber();
    } else {
        // The count is written ahead of the lines themselves, so it must come from the same
        // SidePoints as the loop in EmitSide. Sides of 80 and 50 points give 480 + 300 = 780
        // lines.
        const int nx = SideEmitterLines(m_dDirPatXmin, m_dDirPatXmax, m_dDelta);
        const int ny = SideEmitterLines(m_dDirPatYmin, m_dDirPatYmax, m_dDelta);
        if (nx <= 0)
            m_Status.SetError(std::string(writeError) + " N of emitters along X axies < 1");
        else if (ny <= 0)
            m_Status.SetError(std::string(writeError) + " N of emitters along Y axies < 1");
        else if (std::fputs((EmitterCountText(nx + ny) + "1.\n").c_str(), file) < 0)
            error = ErrorNumber();
    }
    // Output is buffered, so a full disk may show only when the file is closed. The first failure
    // wins, since its cause is the more direct one.
    errno = 0;
    if (std::fclose(file) != 0 && !error)
        error = ErrorNumber();
    if (error && !m_Status.IsError())
        m_Status.SetError(EmitterWriteErrorText(writeError, m_sDatFile, error));
}

void CFieldIntegrated::ComputeAmpPhase()
{
    if (m_Status.IsError())
        return;
    if (m_Sin.empty() || m_Cos.empty()) {
        m_Status.SetErrorText("Isn't initial prSin or prCos Array for Field Integrate");
        return;
    }
    // The sums of the tones lie one after another, each as long as the store. With 1000 nodes
    // kept, tone index 2 starts at 2000, while the amplitude and phase arrays hold just the
    // current tone.
    const long long length = StoreLength();
    const long long offset = m_nFreqIndex * length;
    m_Amp.assign(static_cast<size_t>(length), 0.0);
    m_Faz.assign(static_cast<size_t>(length), 0.0);
    const double window = m_dTmax - m_dTmin;
    for (long long i = 0; i < length && offset + i < static_cast<long long>(m_Sin.size()); ++i) {
        const double s = m_Sin[offset + i], c = m_Cos[offset + i];
        // Over whole periods the square of a sine averages to one half, hence the factor 2 over
        // the window length. Sums of 3 and 4 with a window of 2 give 2 * 5 / 2 = 5.
        m_Amp[i] = 2 * std::sqrt(s * s + c * c) / window;
        // Kept in the angle unit, as in the .FAZ file; AmpPhaseAt multiplies by the unit again.
        // The two arguments of atan2 keep the full circle and allow both sums to be zero.
        m_Faz[i] = std::atan2(s, c) / m_Param.GetAngleUnit();
    }
}

void CFieldIntegrated::LoadAmpPhase()
{
    if (m_Status.IsError())
        return;
    m_Amp = std::vector<double>();
    m_Faz = std::vector<double>();
    FILE *amp = OpenFileNoCase(m_sAmpFile.c_str(), "rb");
    if (!amp) {
        m_Status.SetError(FormatText("can't open data file {%s}", m_sAmpFile.c_str()));
        return;
    }
    FILE *faz = OpenFileNoCase(m_sFazFile.c_str(), "rb");
    if (!faz) {
        std::fclose(amp);
        m_Status.SetError(FormatText("can't open data file {%s}", m_sFazFile.c_str()));
        return;
    }
    sHeader ha, hf;
    ReadFieldHeader(amp, ha);
    ReadFieldHeader(faz, hf);
    if (!m_Status.IsError()) {
        // The size comes from the grid that ReadDistributionHeaders took over, so that method must
        // have run before. The headers are read again here mainly to move both files to their
        // data.
        const size_t count = static_cast<size_t>(m_nX) * m_nY;
        m_Amp.assign(count, 0.0);
        m_Faz.assign(count, 0.0);
        size_t k = 0;
        for (int j = 0; j < m_nY && !m_Status.IsError(); ++j) {
            for (int i = 0; i < m_nX; ++i, ++k) {
                if (std::fread(&m_Faz[k], 8, 1, faz) != 1) {
                    m_Status.SetErrorText("when read Faza data file");
                    // This leaves only the row; the status tested in the outer loop then ends the
                    // reading, and both files are still closed below.
                    break;
                }
                if (std::fread(&m_Amp[k], 8, 1, amp) != 1) {
                    m_Status.SetErrorText("when read Amplit. data file");
                    break;
                }
            }
            // Two bytes follow the values of each row in both files. They have to be consumed, or
            // every later row would be read out of place.
            char skip[2];
            if (std::fread(skip, 1, 2, faz) != 2 || std::fread(skip, 1, 2, amp) != 2)
                break;
        }
    }
    std::fclose(amp);
    std::fclose(faz);
}

void CFieldIntegrated::AmpPhaseAt(double x, double y, double &amplitude, double &phase) const
{
    amplitude = 0;
    phase = 0;
    // Adding half a step before the cut picks the nearest node: with origin 0 and step 1, x = 2.6
    // becomes 3.1 and gives node 3.
    const int i = static_cast<int>((x + m_dDelta / 2 - m_dXmin) / m_dDelta);
    const int j = static_cast<int>((y + m_dDelta / 2 - m_dYmin) / m_dDelta);
    long long position;
    if (m_bBorder) {
        position = BorderPosition(i, j);
    } else {
        if (i < 0 || j < 0 || i >= m_nX || j >= m_nY)
            return;
        position = static_cast<long long>(j) * m_nX + i;
    }
    // A point with no stored value yields amplitude and phase 0. This also covers the -1 that
    // BorderPosition returns for a node the border store does not keep.
    if (position < 0 || position >= static_cast<long long>(m_Amp.size()))
        return;
    amplitude = m_Amp[position];
    phase = m_Faz[position] * m_Param.GetAngleUnit();
}

// Gives the field on a vertical side (a1, f1) and its scaled derivative along X (a2, f2).
// Neighbours are added as complex numbers, because averaging phases directly would go wrong where
// they jump by a full turn.
void CFieldIntegrated::SampleVerticalSide(double x, double y, double &a1, double &f1, double &a2, double &f2) const
{
    auto at = [this](double px, double py) {
        double a, f;
        AmpPhaseAt(px, py, a, f);
        return std::polar(a, f);
    };
    const double d = m_dDelta;
    // The wavelength over two pi, in grid steps. Multiplying a difference across the side by it
    // brings the derivative to the scale of the field itself.
    const double k = kLight / (kTwoPi * m_dFreq) / d;
    const std::complex<double> p = at(x, y - d / 2) + at(x, y + d / 2);
    a1 = std::abs(p) / 2;
    f1 = std::atan2(p.imag(), p.real());
    // Two nodes one step to the left minus two nodes one step to the right, so the difference
    // spans two steps. Dividing by 4 averages the pair and accounts for that span: a plane wave of
    // amplitude A across the side gives a2 close to A when the step is small against the
    // wavelength.
    const std::complex<double> q =
        at(x - d, y - d / 2) + at(x - d, y + d / 2) - at(x + d, y + d / 2) - at(x + d, y - d / 2);
    a2 = std::abs(q) * k / 4;
    // The derivative of a wave is a quarter turn away from the wave. Adding the turn makes f2
    // equal f1 for a wave whose phase grows with x, and half a turn apart for the opposite one;
    // EmitSide relies on this.
    f2 = std::atan2(q.imag(), q.real()) + kQuarterTurn;
}

void CFieldIntegrated::SampleHorizontalSide(double x, double y, double &a1, double &f1, double &a2, double &f2) const
{
    auto at = [this](double px, double py) {
        double a, f;
        AmpPhaseAt(px, py, a, f);
        return std::polar(a, f);
    };
    const double d = m_dDelta;
    const double k = kLight / (kTwoPi * m_dFreq) / d;
    const std::complex<double> p = at(x - d / 2, y) + at(x + d / 2, y);
    a1 = std::abs(p) / 2;
    f1 = std::atan2(p.imag(), p.real());
    // The same difference turned by a right angle: the two nodes below minus the two above, so f2
    // matches f1 for a phase that grows with y.
    const std::complex<double> q =
        at(x - d / 2, y - d) + at(x + d / 2, y - d) - at(x + d / 2, y + d) - at(x - d / 2, y + d);
    a2 = std::abs(q) * k / 4;
    f2 = std::atan2(q.imag(), q.real()) + kQuarterTurn;
}

void CFieldIntegrated::WriteEmitters(double x, double y, double a1, double f1, double aSin, double fSin, double aCos,
                                     double fCos, double fiMin, double fiMax)
{
    const char *error = "Error when add emitter to output data file for directional pattern";
    // The file is opened and closed for each contour point, so the lines land behind those
    // StartEmitterFile and earlier points wrote.
    FILE *file = OpenFileNoCase(m_sDatFile.c_str(), "a");
    if (!file) {
        m_Status.SetErrorText(error);
        return;
    }
    const double f = m_dFreq;
    const double factor = (m_dDelta * f / kLight) * std::sqrt(m_dDelta / 3 * 0.999996 / 0.9361811) / std::sqrt(f / kLight);
    const struct
    {
        // Each point gets all three lines, even those with amplitude 0, because the count at the
        // head of the file assumes three per point.
        double a, phase;
        const char *formula;
    } lines[] = {{a1, f1, "1."}, {aCos, fCos, "cos(f)"}, {aSin, fSin, "sin(f)"}};
    int failure = 0;
    errno = 0;
    for (const auto &line : lines) {
        sEmitterLine emitter;
        emitter.dXMm = x * 1000;
        emitter.dYMm = y * 1000;
        emitter.dAmplitude = factor * line.a;
        emitter.dFazaDegree = line.phase / kPi * 180;
        emitter.dFiMinDegree = fiMin;
        emitter.dFiMaxDegree = fiMax;
        emitter.sFormula = line.formula;
        // The number runs on over all four sides and starts at 1 for each file.
        if (std::fputs(EmitterLineText(++m_nEmitter, emitter).c_str(), file) < 0) {
            failure = ErrorNumber();
            break;
        }
    }
    errno = 0;
    if (std::fclose(file) != 0 && !failure)
        failure = ErrorNumber();
    if (failure && !m_Status.IsError())
        m_Status.SetError(EmitterWriteErrorText(error, m_sDatFile, failure));
}

namespace {

bool DeltaTooSmall(double delta, CUmxLibError &status)
{
    // Written as "not less than" so that a NaN step is refused as well. EmitSide calls this before
    // SidePoints divides by the step.
    if (delta >= kSmallestFloat)
        return false;
    status.SetError(FormatText("Isn't correct data for make directional pattern data file: Delta (%lg) < %lg", delta,
                               kSmallestFloat));
    return true;
}

}  // namespace

// Emitters half a step apart along one side of the contour; far is the
// right (top) side of the vertical (horizontal) pair, where the phase test
// that silences a node is turned round.
void CFieldIntegrated::EmitSide(bool vertical, bool far, double fiMin, double fiMax)
{
    if (m_Status.IsError() || DeltaTooSmall(m_dDelta, m_Status))
        return;
    // The points sit in the middle of the steps. A side from 10 to 90 with step 1 has 80 points,
    // from 10.5 to 89.5, and the samples half a step either way then fall on grid nodes.
    const int n = vertical ? SidePoints(m_dDirPatYmin, m_dDirPatYmax, m_dDelta)
                           : SidePoints(m_dDirPatXmin, m_dDirPatXmax, m_dDelta);
    for (int k = 0; k < n; ++k) {
        if (m_Status.IsError())
            continue;
        const double x = vertical ? (far ? m_dDirPatXmax : m_dDirPatXmin) : m_dDirPatXmin + (k + 0.5) * m_dDelta;
        const double y = vertical ? m_dDirPatYmin + (k + 0.5) * m_dDelta : (far ? m_dDirPatYmax : m_dDirPatYmin);
        double a1, f1, a2, f2;
        if (vertical)
            SampleVerticalSide(x, y, a1, f1, a2, f2);
        else
            SampleHorizontalSide(x, y, a1, f1, a2, f2);
        // Equal phases mean a wave running towards larger x or y. That is inward on the near side,
        // where the point is silenced, and outward on the far side, where it is kept. The point is
        // still written with zero amplitudes so that the number of lines holds.
        if (far ? std::cos(f2 - f1) <= 0 : std::cos(f2 - f1) >= 0)
            a1 = a2 = 0;
        // The derivative goes with cos(f) on vertical sides and with sin(f) on horizontal ones,
        // following the direction of the normal; the other line stays zero. Both phases change
        // sign on the way into the file.
        if (vertical)
            WriteEmitters(x, y, a1, -f1, 0, 0, a2, -f2, fiMin, fiMax);
        else
            WriteEmitters(x, y, a1, -f1, a2, -f2, 0, 0, fiMin, fiMax);
    }
}

void CFieldIntegrated::EmitFrequency()
{
    // Checked before the emitter file is opened, so a contour that is refused leaves an existing
    // file as it was.
    if (m_Status.IsError() || !CheckContour())
        return;
    StartEmitterFile();
    // With the border store the values come from the sums in memory, for the tone in m_nFreqIndex;
    // otherwise they are read from the .AMP and .FAZ files.
    if (m_bBorder)
        ComputeAmpPhase();
    else
        LoadAmpPhase();
    // Each side radiates into the half plane outside it: left, right, bottom, then top. The limits
    // stop 0.001 degree short of the half circle at either end.
    EmitSide(true, false, 90.001, 269.999);
    EmitSide(true, true, -90.001, 89.999);
    EmitSide(false, false, 180.001, 359.999);
    EmitSide(false, true, 0.001, 179.999);
}

void CFieldIntegrated::ExportDirectionalPattern()
{
    if (m_Status.IsError())
        return;
    // Must come before the contour defaults, which are computed from the grid. With the border
    // store the grid is already that of the current step.
    if (!m_bBorder)
        ReadDistributionHeaders();
    SetContourDefaults();
    if (m_nFreq <= 1) {
        EmitFrequency();
        return;
    }
    std::string base = m_sDatFile;
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot != 0)
        base.erase(dot);
    // Looks for the fewest decimals, in MHz, that give every tone a different text, since the text
    // goes into the file name. Tones of 2400 and 2400.2 MHz both read 2400 with none and differ
    // with one. Six is used when five do not separate them.
    int precision = 0;
    for (; precision < 6; ++precision) {
        bool distinct = true;
        for (int a = 0; a < m_nFreq && distinct; ++a)
            for (int b = a + 1; b < m_nFreq && distinct; ++b)
                distinct = FormatText("%.*lf", precision, m_pdFreq[a] / 1e6)
                           != FormatText("%.*lf", precision, m_pdFreq[b] / 1e6);
        if (distinct)
            break;
    }
    const double savedFreq = m_dFreq;
    for (int k = 0; k < m_nFreq && !m_Status.IsError(); ++k) {
        // Index, frequency and file name have to move together: the index selects the sums, the
        // frequency scales the derivative and goes into the file, and the name keeps the tones
        // apart. An error ends the loop, so later tones get no file.
        m_nFreqIndex = k;
        m_dFreq = m_pdFreq[k];
        m_sDatFile = EmitterFileName(base, precision, m_pdFreq[k]);
        EmitFrequency();
    }
    // The members served as arguments for EmitFrequency, so the request's own values are put back,
    // after a failure too.
    m_nFreqIndex = 0;
    m_dFreq = savedFreq;
    m_sDatFile = base + ".DAT";
}
