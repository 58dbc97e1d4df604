/*
 * Turns the lines of a step's output section into result file names, switches and S-matrix or
 * field-distribution requests. ParseLine hands each line to Dispatch, which picks a parser by
 * keyword; the parsers cut the line into fields ending in ';' through ReadField and ReadNumber.
 * The first error is held in m_Status, where it stops further parsing until Clear or an assignment
 * replaces it. SetUnits has to come before the lines, since numbers are scaled as they are read.
 * CheckFileName and MakeAbsolute work on the names the lines have left.
 */
#include "umxqzh_indanoutput.h"

#include "umxexpression.h"
#include "umxstatustext.h"
#include "umxtaskfield.h"

#include <cstring>
#include <vector>

namespace {

// Matches a prefix only, so "FIELDS" also accepts a longer word. A line shorter than the keyword
// is no problem, because strncmp stops at its terminator.
bool StartsWith(const char *line, const char *keyword)
{
    return std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

// A ':' anywhere counts as absolute, which covers drive paths such as "C:/run/a". An empty name is
// not relative, so a name that was not set never turns into the folder itself.
bool IsRelativeName(const std::string &name)
{
    return !name.empty() && name[0] != '/' && name[0] != '\\' && name.find(':') == std::string::npos;
}

bool OnlyBlanks(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

}  // namespace

CUmxQZH_IndanOutput::CUmxQZH_IndanOutput() = default;

CUmxQZH_IndanOutput::~CUmxQZH_IndanOutput()
{
    Clear();
}

CUmxQZH_IndanOutput &CUmxQZH_IndanOutput::operator=(const CUmxQZH_IndanOutput &other)
{
    // Without this test a self-assignment would lose everything, as Clear empties the source too.
    if (this == &other)
        return *this;
    Clear();
    m_dTmin = other.m_dTmin;
    m_dTmax = other.m_dTmax;
    m_dSMatrixFreq = other.m_dSMatrixFreq;
    m_dFrequencyFactor = other.m_dFrequencyFactor;
    m_dTimeFactor = other.m_dTimeFactor;
    m_bSMatrix = other.m_bSMatrix;
    // Atomics cannot be copied from one another, so each switch is loaded and stored separately;
    // together they are not one snapshot.
    m_bField = other.m_bField.load();
    m_bTopology = other.m_bTopology.load();
    m_bSynchronization = other.m_bSynchronization.load();
    m_sSignal = other.m_sSignal;
    for (int i = 0; i < FIELD_NAME_COUNT; ++i)
        m_sField[i] = other.m_sField[i];
    m_sTopology = other.m_sTopology;
    m_sSMatrix = other.m_sSMatrix;
    m_sQ = other.m_sQ;
    m_sIx = other.m_sIx;
    m_sIy = other.m_sIy;
    m_bSound = other.m_bSound.load();
    m_FieldIntegrated.Copy(other.m_FieldIntegrated);
    m_Status.CopyError(other.m_Status);
    return *this;
}

// Also drops the held error and the unit factors, so SetUnits must be called again before the next
// lines are parsed.
void CUmxQZH_IndanOutput::Clear()
{
    m_Status.Reset();
    m_FieldIntegrated.Clear();
    // The topology name stays: the computation object may still write it.
    m_sSignal.clear();
    for (std::string &name : m_sField)
        name.clear();
    m_sSMatrix.clear();
    m_sQ.clear();
    m_sIx.clear();
    m_sIy.clear();
    m_dTmin = m_dTmax = m_dSMatrixFreq = 0;
    m_dFrequencyFactor = m_dTimeFactor = 0;
    m_bSMatrix = m_bField = m_bTopology = 0;
}

// Plain multipliers for the numbers read later. With a frequency factor of 1000 a field of 5 is
// stored as 5000; with the factor still 0 it becomes 0 and is refused as not positive.
void CUmxQZH_IndanOutput::SetUnits(double frequencyFactor, double timeFactor)
{
    m_dFrequencyFactor = frequencyFactor;
    m_dTimeFactor = timeFactor;
}

// Stores the times as given: no time factor is applied and their order is not checked.
void CUmxQZH_IndanOutput::SetSMatrixWindow(double tMin, double tMax)
{
    m_dTmin = tMin;
    m_dTmax = tMax;
}

// Does nothing when the caller already holds an error. After a failed line the later ones are not
// parsed, and each call reports that first error again. A null line is treated as empty, which
// ends as an unknown keyword.
void CUmxQZH_IndanOutput::ParseLine(const char *line, CUmxLibError &status)
{
    if (status.IsError())
        return;
    if (!m_Status.IsError())
        Dispatch(line ? line : "");
    status.CopyError(m_Status);
}

// The blank at the end of "FIELD_DISTRIBUTION " keeps it from matching "FIELD_DISTRIBUTION_M ", so
// the order of those two tests does not matter.
void CUmxQZH_IndanOutput::Dispatch(const char *line)
{
    if (StartsWith(line, "FILE "))
        ParseFile(line);
    else if (StartsWith(line, "TOPOLOGY"))
        m_bTopology = 1;
    else if (StartsWith(line, "FIELDS"))
        m_bField = 1;
    else if (StartsWith(line, "SMATRIX"))
        ParseSMatrix(line);
    else if (StartsWith(line, "FIELD_DISTRIBUTION "))
        ParseFieldDistribution(line, std::strlen("FIELD_DISTRIBUTION "), false);
    else if (StartsWith(line, "FIELD_DISTRIBUTION_M "))
        ParseFieldDistribution(line, std::strlen("FIELD_DISTRIBUTION_M "), true);
    else
        m_Status.SetError(FormatText("Unknown keyword {%s}, use {%s} {%s} {%s} {%s} {%s}", line, "FILE ",
                                     "TOPOLOGY", "FIELDS", "SMATRIX", "FIELD_DISTRIBUTION "));
}

// The length returned is that of the raw field, before blanks are removed. Callers need it to step
// over the field and its separator with length + 1.
bool CUmxQZH_IndanOutput::ReadField(const char *line, const char *text, std::string &field, size_t &fieldLength)
{
    if (!FindTaskField(text, fieldLength)) {
        m_Status.SetError(FormatText("Missing separator ';' in {%s}", line));
        return false;
    }
    field = RemoveFieldBlanks(std::string(text, fieldLength));
    return true;
}

// The field may be an expression, not just a literal. The value is written only on success,
// already multiplied by the factor.
bool CUmxQZH_IndanOutput::ReadNumber(const char *line, const char *text, double factor, double &value,
                                     size_t &fieldLength)
{
    std::string field;
    if (!ReadField(line, text, field, fieldLength))
        return false;
    std::vector<char> buffer(field.begin(), field.end());
    buffer.push_back('\0');
    double result = 0;
    if (EvaluateExpression(buffer.data(), &result) != 0) {
        m_Status.SetError(FormatText("In{%s}{%s}%s", line, buffer.data(), ExpressionErrorText()));
        return false;
    }
    value = result * factor;
    return true;
}

void CUmxQZH_IndanOutput::ParseFile(const char *line)
{
    std::string name;
    size_t length = 0;
    if (!ReadField(line, line + 5, name, length))
        return;
    if (name.empty()) {
        m_Status.SetError(FormatText("Missing file name in {%s}", line));
        return;
    }
    // Only the part after the last slash must be free of dots, since the extensions are added to
    // it. In "../run/a" the last slash is at 6, so the search starts at 7 and the name passes,
    // while "run/a.b" is refused.
    const size_t slash = name.find_last_of("/\\");
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos) {
        m_Status.SetError(FormatText("Unresolved simbol '.' in filename {%s}", line));
        return;
    }
    const char *base = name.c_str();
    m_sSignal = FormatText("%s.t", base);
    m_sField[FIELD_EX] = FormatText("%s.ex", base);
    m_sField[FIELD_EY] = FormatText("%s.ey", base);
    m_sField[FIELD_HZ] = FormatText("%s.hz", base);
    m_sField[FIELD_EM] = FormatText("%s.em", base);
    m_sField[FIELD_EF] = FormatText("%s.ef", base);
    m_sTopology = FormatText("%s.tt", base);
    // An SMATRIX line above FILE has named the S-matrix file already.
    if (!m_bSMatrix)
        m_sSMatrix = FormatText("%s.s", base);
    m_sQ = FormatText("%s.q", base);
    m_sIx = FormatText("%s.ix", base);
    m_sIy = FormatText("%s.iy", base);
}

// Fields are gathered in locals and stored together at the end, so a refused line leaves the
// earlier request unchanged. For "SMATRIX out; 5;" the name field is " out" with length 4, the
// name becomes "out.s", and the next field starts 5 characters on.
void CUmxQZH_IndanOutput::ParseSMatrix(const char *line)
{
    const char *text = line + 7;
    std::string name;
    size_t length = 0;
    if (!ReadField(line, text, name, length))
        return;
    // A name of blanks only would make a hidden ".s" file in the task folder.
    if (length == 0 || name.empty()) {
        m_Status.SetError(FormatText("Missing S matrix file name in {%s}", line));
        return;
    }
    if (name.find('.') == std::string::npos)
        name += ".s";
    text += length + 1;
    double frequency = 0;
    if (!ReadNumber(line, text, m_dFrequencyFactor, frequency, length))
        return;
    // Written as a negation so that NaN is refused too; the window test below relies on the same
    // form.
    if (!(frequency > 0)) {
        m_Status.SetError(FormatText("In{%s} the frequency must be > 0", line));
        return;
    }
    text += length + 1;
    // These defaults are what IsSMatrixWindowMissing looks for. A window read from the line cannot
    // equal them, because 0 and -1 would fail the Tmin < Tmax test.
    double tMin = 0, tMax = -1;
    // The line end may still follow the last separator, so a rest of blanks means no window was
    // given. Anything else must hold both times.
    if (!OnlyBlanks(text)) {
        if (!ReadNumber(line, text, m_dTimeFactor, tMin, length))
            return;
        text += length + 1;
        if (!ReadNumber(line, text, m_dTimeFactor, tMax, length))
            return;
        if (!(tMin < tMax)) {
            m_Status.SetError(FormatText("In{%s} Tmin must be less than Tmax", line));
            return;
        }
    }
    m_sSMatrix = name;
    m_dSMatrixFreq = frequency;
    m_dTmin = tMin;
    m_dTmax = tMax;
    m_bSMatrix = 1;
}

// Here the window is required, and each value is passed to m_FieldIntegrated as soon as it is
// accepted, so after an error the earlier ones stay set there.
void CUmxQZH_IndanOutput::ParseFieldDistribution(const char *line, size_t keywordLength, bool multiFrequency)
{
    const char *text = line + keywordLength;
    std::string name;
    size_t length = 0;
    if (!ReadField(line, text, name, length))
        return;
    if (length == 0 || name.empty()) {
        m_Status.SetError(FormatText("Missing fiels distribution file name in {%s}", line));
        return;
    }
    m_FieldIntegrated.SetFileName(name.c_str());
    text += length + 1;
    double frequency = 0;
    if (!ReadNumber(line, text, m_dFrequencyFactor, frequency, length))
        return;
    if (!(frequency > 0)) {
        m_Status.SetError(FormatText("In{%s} the frequency must be > 0", line));
        return;
    }
    m_FieldIntegrated.SetFrequency(frequency);
    text += length + 1;
    double tMin = 0, tMax = 0;
    if (!ReadNumber(line, text, m_dTimeFactor, tMin, length))
        return;
    m_FieldIntegrated.SetTmin(tMin);
    text += length + 1;
    if (!ReadNumber(line, text, m_dTimeFactor, tMax, length))
        return;
    if (!(tMin < tMax)) {
        m_Status.SetError(FormatText("In{%s} Tmin must be less than Tmax", line));
        return;
    }
    // The end handed on is derived from the window and the frequency, so both must have passed
    // their tests before this call.
    m_FieldIntegrated.SetTmax(CFieldIntegrated::WholePeriodsEnd(tMin, tMax, frequency));
    if (multiFrequency)
        m_FieldIntegrated.SetMultiFrequency();
}

void CUmxQZH_IndanOutput::CheckFileName(CUmxLibError &status)
{
    if (status.IsError())
        return;
    // Among the lines only FILE sets the signal name, so an empty one shows that no such line was
    // accepted.
    if (!m_Status.IsError() && m_sSignal.empty())
        m_Status.SetError(FormatText("Section %s output file name is absent", "#OUTPUT"));
    status.CopyError(m_Status);
}

// With the folder "C:/run", "a.t" becomes "C:/run/a.t"; a second call leaves it alone because it
// now holds a ':'.
void CUmxQZH_IndanOutput::MakeAbsolute(const char *taskFolder)
{
    const char *folder = taskFolder ? taskFolder : "";
    std::string *const names[] = {&m_sSignal,         &m_sField[FIELD_EX], &m_sField[FIELD_EY], &m_sField[FIELD_EM],
                                  &m_sField[FIELD_EF], &m_sField[FIELD_HZ], &m_sTopology,        &m_sSMatrix,
                                  &m_sQ,               &m_sIx,              &m_sIy};
    for (std::string *name : names)
        if (IsRelativeName(*name))
            *name = FormatText("%s/%s", folder, name->c_str());
    // Without a distribution request its names stay empty, not the bare folder.
    if (m_FieldIntegrated.IsActive())
        m_FieldIntegrated.SetFolder(folder);
}

void CUmxQZH_IndanOutput::ToggleField()
{
    m_bField = !m_bField.load();
    PutStatusOutput(m_bTopology, m_bField, m_bSynchronization);
}

void CUmxQZH_IndanOutput::ToggleSynchronization()
{
    m_bSynchronization = !m_bSynchronization.load();
    PutStatusOutput(m_bTopology, m_bField, m_bSynchronization);
}

void CUmxQZH_IndanOutput::ToggleSound()
{
    // The text is chosen before the flip, so it names the state being entered: with sound on it
    // says "Sound off".
    ShowStatusData(m_bSound ? "Sound off" : "Sound on");
    m_bSound = !m_bSound.load();
}
