/*
 * Turns the text lines of one #PARM section into values in base units, checks them as a whole and
 * fits the node grid that the rest of the step is addressed by. ParseLine hands each line to
 * Dispatch, which converts values with the units in force at that moment and records in
 * m_nKeysRead what was written. Check must follow the last line: it uses those bits to find gaps
 * and, if nothing is wrong, fixes the node counts and moves the maxima onto the last node. The
 * first error stays in m_Status and stops further parsing. The node functions then translate
 * between points and row-by-row node numbers.
 */
#include "umxqzh_indanparam.h"

#include "umxexpression.h"
#include "umxportgrid.h"
#include "umxtaskfield.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char kSection[] = "#PARM";
const double kLightSpeed = 299792458.0;
const double kSmallestDelta = 1.1754943508222875e-38;
const double kGradus = 0.01745329251993889;

// Compares only the length of the keyword. The keywords passed in end with a blank, so "DELTA "
// does not match a DELTA_T_MECHANICAL line.
bool StartsWith(const char *line, const char *keyword)
{
    return std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

std::string JoinNames(const char *const *names, int count)
{
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i)
            joined += ", ";
        joined += names[i];
    }
    return joined;
}

}  // namespace

CUmxQZH_IndanParam::CUmxQZH_IndanParam()
{
    SetDefaults();
    SetAngleUnit(1);
}

// The delegated constructor leaves m_nKeysRead at 0 and the assignment keeps it there, so a copy
// carries all values but Check reports the required keys as missing until they are set on the copy
// itself.
CUmxQZH_IndanParam::CUmxQZH_IndanParam(const CUmxQZH_IndanParam &other) : CUmxQZH_IndanParam()
{
    *this = other;
}

CUmxQZH_IndanParam::~CUmxQZH_IndanParam()
{
    SetDefaults();
    SetAngleUnit(1);
}

CUmxQZH_IndanParam &CUmxQZH_IndanParam::operator=(const CUmxQZH_IndanParam &other)
{
    if (this == &other)
        return *this;
    // The target keeps its own record of keys, because copied values do not count as written in
    // its section.
    const int keysRead = m_nKeysRead;
    m_Status.CopyError(other.m_Status);
    m_sFreqUnit = other.m_sFreqUnit;
    m_dFreqUnit = other.m_dFreqUnit;
    m_sLongUnit = other.m_sLongUnit;
    m_dLongUnit = other.m_dLongUnit;
    m_sTimeUnit = other.m_sTimeUnit;
    m_dTimeUnit = other.m_dTimeUnit;
    m_sAngleUnit = other.m_sAngleUnit;
    m_dAngleUnit = other.m_dAngleUnit;
    m_sBUnit = other.m_sBUnit;
    m_dBUnit = other.m_dBUnit;
    m_sNUnit = other.m_sNUnit;
    m_dNUnit = other.m_dNUnit;
    m_dDelta = other.m_dDelta;
    m_dFreq = other.m_dFreq;
    m_dHeight = other.m_dHeight;
    m_dDeltaT = other.m_dDeltaT;
    m_dXmin = other.m_dXmin;
    m_dXmax = other.m_dXmax;
    m_dYmin = other.m_dYmin;
    m_dYmax = other.m_dYmax;
    m_dTmin = other.m_dTmin;
    m_dTmax = other.m_dTmax;
    // The node counts belong with the maxima copied above: a positive count tells Check that the
    // maximum is already fitted, so copying one without the other would leave a grid that does not
    // match its box.
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_dGivenXmax = other.m_dGivenXmax;
    m_dGivenYmax = other.m_dGivenYmax;
    m_dDeltaTMechanical = other.m_dDeltaTMechanical;
    m_nKeysRead = keysRead;
    return *this;
}

// Does not touch the angle mode of the expression evaluator, which lives outside this object;
// callers therefore follow it with SetAngleUnit(1) to match the "radian" set here.
void CUmxQZH_IndanParam::SetDefaults()
{
    m_Status.Reset();
    m_sFreqUnit = "GHz";
    m_dFreqUnit = 1e9;
    m_sLongUnit = "mm";
    m_dLongUnit = 0.001;
    m_sTimeUnit = "s";
    m_dTimeUnit = 1;
    m_sAngleUnit = "radian";
    m_dAngleUnit = 1;
    m_sBUnit = "Tl";
    m_dBUnit = 1;
    m_sNUnit = "m3";
    m_dNUnit = 1;
    m_dDelta = m_dFreq = m_dHeight = m_dDeltaT = 0;
    m_dXmin = m_dXmax = m_dYmin = m_dYmax = 0;
    m_dTmin = m_dTmax = 0;
    m_nX = m_nY = 0;
    m_dGivenXmax = m_dGivenYmax = 0;
    m_nKeysRead = 0;
    m_dDeltaTMechanical = 3.4028234663852886e38;
}

void CUmxQZH_IndanParam::Reset()
{
    SetDefaults();
    SetAngleUnit(1);
}

// The same bits serve the required-key test and the unit order test, so clearing them also lets
// the next section write its unit lines again. An error in m_Status is not cleared here; lines
// stay ignored until Reset.
void CUmxQZH_IndanParam::ClearKeysRead()
{
    m_nKeysRead = 0;
}

// After a first error no further line is dispatched, but the stored error is still handed to each
// caller whose status is clean. A null line is treated as empty and ends as an unknown keyword.
void CUmxQZH_IndanParam::ParseLine(const char *line, CUmxLibError &status)
{
    if (status.IsError())
        return;
    if (!m_Status.IsError())
        Dispatch(line ? line : "");
    status.CopyError(m_Status);
}

// Evaluates one ';'-terminated field as an expression and scales it by factor. On failure value
// and fieldEnd are left untouched and m_Status holds the reason. The full line is passed only for
// the messages; text is where the field starts.
bool CUmxQZH_IndanParam::ReadValue(const char *line, const char *text, double factor, double &value,
                                   size_t *fieldEnd)
{
    size_t length = 0;
    if (!FindTaskField(text, length)) {
        m_Status.SetError(FormatText("Missing separator ';' in {%s}", line));
        return false;
    }
    // The evaluator works on a separate zero-terminated buffer, so the caller's line is never
    // written to.
    const std::string field = RemoveFieldBlanks(std::string(text, length));
    std::vector<char> buffer(field.begin(), field.end());
    buffer.push_back('\0');
    double result = 0;
    if (EvaluateExpression(buffer.data(), &result) != 0) {
        m_Status.SetError(FormatText("In{%s}{%s}%s", line, buffer.data(), ExpressionErrorText()));
        return false;
    }
    // The factor is applied once, here. With LONG_UNIT mm a field "5" is stored as 5 * 0.001 =
    // 0.005, and a later change of unit does not reach it.
    value = result * factor;
    if (fieldEnd)
        *fieldEnd = length;
    return true;
}

// The keyword's length includes its trailing blank, so the name starts right behind it. Blanks are
// dropped wherever they stand in the field: " mm ;" gives "mm".
bool CUmxQZH_IndanParam::ReadUnitName(const char *line, const char *keyword, std::string &name)
{
    const char *text = line + std::strlen(keyword);
    size_t length = 0;
    if (!FindTaskField(text, length)) {
        m_Status.SetError(FormatText("Missing separator ';' in {%s}", line));
        return false;
    }
    name.clear();
    for (size_t i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            name.push_back(text[i]);
    return true;
}

// Values are converted as they are read, so a unit written later would leave them in the old one.
// For example X_MIN 5; read in mm is already 0.005 m, and a following LONG_UNIT cm; is refused
// instead of silently not applying to it.
bool CUmxQZH_IndanParam::CheckUnitOrder(const char *line, int keys, const char *keyNames)
{
    if (!(m_nKeysRead & keys))
        return true;
    m_Status.SetError(FormatText("{%s}: the unit is written after its value (%s) in the section %s. A unit acts "
                                 "only on the lines below it - move the line of the unit above the values",
                                 line, keyNames, kSection));
    return false;
}

// Looks the name up in names, whose entries pair by index with factors; both arrays need count
// entries. Unit name and factor change together or not at all. An orderKeys of 0 means the unit
// may stand anywhere in the section.
void CUmxQZH_IndanParam::SetUnit(const char *line, const char *keyword, int orderKeys, const char *keyNames,
                                 const char *const *names, const double *factors, int count,
                                 std::string &unitName, double &unitFactor)
{
    std::string name;
    if (!ReadUnitName(line, keyword, name))
        return;
    for (int i = 0; i < count; ++i) {
        if (name != names[i])
            continue;
        // Tested after the name has matched, so a misspelt unit gets the list of valid names
        // rather than a complaint about its position.
        if (orderKeys && !CheckUnitOrder(line, orderKeys, keyNames))
            return;
        unitName = names[i];
        unitFactor = factors[i];
        return;
    }
    m_Status.SetError(
        FormatText("{%s}use following %s: %s", line, keyword, JoinNames(names, count).c_str()));
}

// For quantities accepted in a single unit, whose factor is therefore 1. The two other names are
// recognised just to give a clearer error than the general list. onlyMessage must contain exactly
// three %s, filled with the line, the unit and the unit again.
void CUmxQZH_IndanParam::SetOnlyUnit(const char *line, const char *keyword, const char *only, const char *other1,
                                     const char *other2, const char *onlyMessage, std::string &unitName,
                                     double &unitFactor)
{
    std::string name;
    if (!ReadUnitName(line, keyword, name))
        return;
    if (name == only) {
        unitName = only;
        unitFactor = 1;
    } else if (name == other1 || name == other2) {
        m_Status.SetError(FormatText(onlyMessage, line, only, only));
    } else {
        const char *const names[] = {only, other1, other2};
        m_Status.SetError(FormatText("{%s}use following %s: %s", line, keyword, JoinNames(names, 3).c_str()));
    }
}

// The number added to line in each value branch is the length of the keyword with its blank, for
// example 6 for "DELTA " and 19 for "DELTA_T_MECHANICAL "; change both together. A key's bit is
// set only after its value was read without error.
void CUmxQZH_IndanParam::Dispatch(const char *line)
{
    if (StartsWith(line, "LONG_UNIT ")) {
        static const char *const names[] = {"m", "cm", "mm"};
        static const double factors[] = {1, 0.01, 0.001};
        SetUnit(line, "LONG_UNIT ",
                KEY_X_MIN | KEY_X_MAX | KEY_Y_MIN | KEY_Y_MAX | KEY_DELTA | KEY_HEIGHT,
                "X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, HEIGHT", names, factors, 3, m_sLongUnit, m_dLongUnit);
    } else if (StartsWith(line, "TIME_UNIT ")) {
        static const char *const names[] = {"s", "ms", "mks", "ns", "ps"};
        static const double factors[] = {1, 0.001, 1e-6, 1e-9, 1e-12};
        SetUnit(line, "TIME_UNIT ", KEY_TIME | KEY_DELTA_T_MECHANICAL, "TIME, DELTA_T", names, factors, 5,
                m_sTimeUnit, m_dTimeUnit);
    } else if (StartsWith(line, "ANGLE_UNIT ")) {
        static const char *const names[] = {"radian", "gradus"};
        static const double factors[] = {1, kGradus};
        // No stored value is multiplied by the angle factor, so there is no order to enforce. The
        // unit acts through the evaluator instead, on expressions evaluated from here on.
        SetUnit(line, "ANGLE_UNIT ", 0, "", names, factors, 2, m_sAngleUnit, m_dAngleUnit);
        // After a failed SetUnit m_sAngleUnit still holds the old name, so the evaluator is
        // switched only on success.
        if (!m_Status.IsError())
            SetAngleUnit(m_sAngleUnit == "radian" ? 1 : 0);
    } else if (StartsWith(line, "FREQ_UNIT ")) {
        static const char *const names[] = {"GHz", "MHz", "kHz", "Hz"};
        static const double factors[] = {1e9, 1e6, 1e3, 1};
        SetUnit(line, "FREQ_UNIT ", KEY_FREQ, "FREQ ", names, factors, 4, m_sFreqUnit, m_dFreqUnit);
    } else if (StartsWith(line, "DELTA ")) {
        double delta = 0;
        if (ReadValue(line, line + 6, m_dLongUnit, delta))
            SetDelta(delta);
    } else if (StartsWith(line, "FREQ ")) {
        if (ReadValue(line, line + 5, m_dFreqUnit, m_dFreq))
            m_nKeysRead |= KEY_FREQ;
    } else if (StartsWith(line, "TIME ")) {
        // firstEnd is the offset of the first ';' from the start of the first field. For "TIME 0;
        // 5;" it is 1, so the second field starts at 5 + 1 + 1 = 7, just behind the separator.
        // KEY_TIME needs both fields.
        size_t firstEnd = 0;
        if (ReadValue(line, line + 5, m_dTimeUnit, m_dTmin, &firstEnd)
            && ReadValue(line, line + 5 + firstEnd + 1, m_dTimeUnit, m_dTmax))
            m_nKeysRead |= KEY_TIME;
    } else if (StartsWith(line, "X_MIN ")) {
        double value = 0;
        if (ReadValue(line, line + 6, m_dLongUnit, value))
            SetSide(KEY_X_MIN, value);
    } else if (StartsWith(line, "X_MAX ")) {
        double value = 0;
        if (ReadValue(line, line + 6, m_dLongUnit, value))
            SetSide(KEY_X_MAX, value);
    } else if (StartsWith(line, "Y_MIN ")) {
        double value = 0;
        if (ReadValue(line, line + 6, m_dLongUnit, value))
            SetSide(KEY_Y_MIN, value);
    } else if (StartsWith(line, "Y_MAX ")) {
        double value = 0;
        if (ReadValue(line, line + 6, m_dLongUnit, value))
            SetSide(KEY_Y_MAX, value);
    } else if (StartsWith(line, "HEIGHT ")) {
        if (ReadValue(line, line + 7, m_dLongUnit, m_dHeight))
            m_nKeysRead |= KEY_HEIGHT;
    } else if (StartsWith(line, "DELTA_T_MECHANICAL ")) {
        if (ReadValue(line, line + 19, m_dTimeUnit, m_dDeltaTMechanical))
            m_nKeysRead |= KEY_DELTA_T_MECHANICAL;
    } else if (StartsWith(line, "B_UNIT ")) {
        SetOnlyUnit(line, "B_UNIT ", "Tl", "mTl", "mkTl",
                    "{%s}: the kernel calculates B only in Tl (B_UNIT %s;) - write B in Tl and B_UNIT %s;",
                    m_sBUnit, m_dBUnit);
    } else if (StartsWith(line, "N_UNIT ")) {
        SetOnlyUnit(line, "N_UNIT ", "m3", "cm3", "mm3",
                    "{%s}: the kernel calculates N only in m^-3 (N_UNIT %s;) - write N in m^-3 and N_UNIT %s;",
                    m_sNUnit, m_dNUnit);
    } else {
        m_Status.SetError(FormatText("Unknown keyword {%s}", line));
    }
}

// The time step has no line of its own and is derived here, so the grid step must not be changed
// without this method. A step of 0.001 m gives about 2.36e-12 s. Zeroing both node counts makes
// the next Check fit the grid anew.
void CUmxQZH_IndanParam::SetDelta(double delta)
{
    m_dDelta = delta;
    m_dDeltaT = m_dDelta * kTimeStepPerDelta;
    m_nX = m_nY = 0;
    m_nKeysRead |= KEY_DELTA;
}

// The maxima are stored twice: m_dGivenXmax and m_dGivenYmax keep what was written, while m_dXmax
// and m_dYmax may later be moved by Check. Only the count of the changed axis is dropped. Any
// other key is ignored and sets no bit.
void CUmxQZH_IndanParam::SetSide(int key, double value)
{
    switch (key) {
    case KEY_X_MIN:
        m_dXmin = value;
        m_nX = 0;
        break;
    case KEY_X_MAX:
        m_dXmax = m_dGivenXmax = value;
        m_nX = 0;
        break;
    case KEY_Y_MIN:
        m_dYmin = value;
        m_nY = 0;
        break;
    case KEY_Y_MAX:
        m_dYmax = m_dGivenYmax = value;
        m_nY = 0;
        break;
    default:
        return;
    }
    m_nKeysRead |= key;
}

// Takes values already in base units, so no unit factor is applied. It sets the bits of all seven
// keys Check requires, but leaves m_Status alone: an earlier error still makes Check fail.
void CUmxQZH_IndanParam::SetStepValues(double delta, double freq, double tMin, double tMax, double xMin, double xMax,
                                       double yMin, double yMax)
{
    SetDelta(delta);
    m_dFreq = freq;
    m_dTmin = tMin;
    m_dTmax = tMax;
    m_nKeysRead |= KEY_FREQ | KEY_TIME;
    SetSide(KEY_X_MIN, xMin);
    SetSide(KEY_X_MAX, xMax);
    SetSide(KEY_Y_MIN, yMin);
    SetSide(KEY_Y_MAX, yMax);
}

// Reports the first problem found and fits the grid only when there is none. A repeated call keeps
// a fitted grid, since SetDelta and SetSide are what reset the counts.
void CUmxQZH_IndanParam::Check(CUmxLibError &status)
{
    if (!m_Status.IsError()) {
        static const struct
        {
            int key;
            const char *name;
        } required[] = {{KEY_X_MIN, "X_MIN"}, {KEY_X_MAX, "X_MAX"}, {KEY_Y_MIN, "Y_MIN"}, {KEY_Y_MAX, "Y_MAX"},
                        {KEY_DELTA, "DELTA"}, {KEY_TIME, "TIME"},   {KEY_FREQ, "FREQ"}};
        // Missing keys are reported ahead of the numeric tests because values carry over from an
        // earlier step and could pass those tests unnoticed. HEIGHT and DELTA_T_MECHANICAL are
        // optional.
        std::string missing;
        for (const auto &r : required) {
            if (m_nKeysRead & r.key)
                continue;
            if (!missing.empty())
                missing += ", ";
            missing += r.name;
        }
        // The grid step may be at most a fifth of the wavelength. At 10 GHz the limit is 299792458
        // / 5e10, about 0.005996 m, shown in the message as 5.99585 mm. The result is first used
        // after the frequency has been found positive.
        const double limit = kLightSpeed / (5 * m_dFreq);
        if (!missing.empty()) {
            m_Status.SetError(FormatText(
                "Section %s: missing %s. Every step is an independent task: write X_MIN, X_MAX, Y_MIN, Y_MAX, "
                "DELTA, TIME, FREQ in the section %s of every step (they are not taken from the previous step)",
                kSection, missing.c_str(), kSection));
        } else if (m_dYmin >= m_dYmax) {
            m_Status.SetError(FormatText("Section %s Ymin(%lg) >= Ymax(%lg)", kSection, m_dYmin, m_dYmax));
        } else if (m_dXmin >= m_dXmax) {
            m_Status.SetError(FormatText("Section %s Xmin(%lg) >= Xmax(%lg)", kSection, m_dXmin, m_dXmax));
        } else if (m_dTmin >= m_dTmax) {
            m_Status.SetError(FormatText("Section %s Tmin(%lg) >= Tmax(%lg)", kSection, m_dTmin, m_dTmax));
        } else if (m_dDelta <= 0) {
            m_Status.SetError(FormatText("Section %s Delta(%lg) <= 0", kSection, m_dDelta));
        } else if (m_dFreq <= 0) {
            m_Status.SetError(FormatText("Section %s Freq(%lg) <= 0", kSection, m_dFreq));
        } else if (m_dDelta > limit) {
            m_Status.SetError(FormatText(
                "Section %s Delta(%lg) > WaveLenght(%lg)/5; make please parameter %s less than %lg %s", kSection,
                m_dDelta, kLightSpeed / m_dFreq, "DELTA ", limit / m_dLongUnit, m_sLongUnit.c_str()));
        } else {
            // The last node lies on or up to one step beyond the written maximum.
            if (m_nX <= 0) {
                // Both calls start from the written maximum. Starting from m_dXmax would build on
                // a value that an earlier fit had already moved, and the box could grow when the
                // step changes.
                m_nX = TruncateToInt(umxport::GridSteps(m_dXmin, m_dGivenXmax, m_dDelta) + 2);
                m_dXmax = umxport::GridMaximum(m_dXmin, m_dGivenXmax, m_dDelta);
            }
            if (m_nY <= 0) {
                m_nY = TruncateToInt(umxport::GridSteps(m_dYmin, m_dGivenYmax, m_dDelta) + 2);
                m_dYmax = umxport::GridMaximum(m_dYmin, m_dGivenYmax, m_dDelta);
            }
        }
    }
    // The caller's status is touched only on an error, so a good section does not wipe what it
    // already holds.
    if (m_Status.IsError())
        status.CopyError(m_Status);
}

// Whole time steps in the window, the fraction cut off: 1e-9 s with a grid step of 0.001 m gives
// 423.97, so 423. The negated test also catches NaN, so a window or time step of 0/0, a negative
// count and one too large for int all return 0.
int CUmxQZH_IndanParam::GetnTmax() const
{
    const double steps = (m_dTmax - m_dTmin) / m_dDeltaT;
    if (!(steps >= 0 && steps <= 2147483647.0))
        return 0;
    return static_cast<int>(steps);
}

// After a successful Check the maxima are those of the last node, which can lie beyond the written
// ones.
void CUmxQZH_IndanParam::GetBox(double &xMin, double &xMax, double &yMin, double &yMax) const
{
    xMin = m_dXmin;
    xMax = m_dXmax;
    yMin = m_dYmin;
    yMax = m_dYmax;
}

// Returns the fitted count once Check has set it. Before that it estimates from the current box: a
// width of 10.5 steps gives 10 + 1 = 11 nodes. A grid step too close to zero to divide by gives 0,
// which callers must allow for.
int CUmxQZH_IndanParam::GetnX() const
{
    if (m_nX > 0)
        return m_nX;
    if (std::fabs(m_dDelta) < kSmallestDelta)
        return 0;
    return TruncateToInt((m_dXmax - m_dXmin) / m_dDelta) + 1;
}

int CUmxQZH_IndanParam::GetnY() const
{
    if (m_nY > 0)
        return m_nY;
    if (std::fabs(m_dDelta) < kSmallestDelta)
        return 0;
    return TruncateToInt((m_dYmax - m_dYmin) / m_dDelta) + 1;
}

// Nodes are numbered along x first. With 11 columns node 25 is column 25 % 11 = 3 in row 25 / 11 =
// 2. A column count of 0 falls back to the minimum instead of dividing by zero.
double CUmxQZH_IndanParam::NodeX(long n) const
{
    const int nX = GetnX();
    return nX > 0 ? m_dXmin + static_cast<double>(n % nX) * m_dDelta : m_dXmin;
}

double CUmxQZH_IndanParam::NodeY(long n) const
{
    const int nX = GetnX();
    return nX > 0 ? m_dYmin + static_cast<double>(n / nX) * m_dDelta : m_dYmin;
}

// Number of the first node in the row that y falls in; adding a column index gives a node. nX must
// be the count used for that column.
long CUmxQZH_IndanParam::RowStart(double y, int nX) const
{
    return static_cast<long>(TruncateToInt(umxport::RowPosition(y, m_dYmin, m_dYmax, m_dDelta))) * nX;
}

long CUmxQZH_IndanParam::NodeAt(double x, double y) const
{
    const int nX = GetnX();
    return RowStart(y, nX) + TruncateToInt(umxport::ColumnPosition(x, m_dXmin, m_dXmax, m_dDelta, nX - 1));
}

// Like NodeAt, but keeps the column off the left and right edges; the row is not restricted. It
// needs at least three columns. With Xmin 0, Xmax 10, step 1 and 11 columns, x = 9.2 gives column
// 9, x = 0.3 gives column 1, and x = 3.6 rounds to 4.
long CUmxQZH_IndanParam::InnerNodeAt(double x, double y) const
{
    const int nX = GetnX();
    const long row = RowStart(y, nX);
    x = std::fmin(std::fmax(x, m_dXmin), m_dXmax);
    if (x >= m_dXmax - 1.5 * m_dDelta)
        return row + nX - 2;
    if (x < m_dXmin + 1.5 * m_dDelta)
        return row + 1;
    return row + TruncateToInt((x - m_dXmin) / m_dDelta + 0.5);
}

// The product is formed in 64 bits, as two int counts can exceed int: 50000 * 50000 is 2.5e9.
bool CUmxQZH_IndanParam::IsNodeInGrid(long n) const
{
    return n >= 0 && static_cast<long long>(n) < static_cast<long long>(GetnX()) * GetnY();
}

// The coordinates are tested before the node number, because the number alone cannot show a column
// overrun: with 11 columns, column 12 of row 0 would be node 12, a valid node in row 1.
bool CUmxQZH_IndanParam::IsPointInGrid(double x, double y) const
{
    if (umxport::IsBeyondHalfStep(x, m_dXmin, m_dXmax, m_dDelta)
        || umxport::IsBeyondHalfStep(y, m_dYmin, m_dYmax, m_dDelta))
        return false;
    return IsNodeInGrid(NodeAt(x, y));
}
