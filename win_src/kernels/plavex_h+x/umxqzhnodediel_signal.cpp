// Incident signals of ports: the table of a .sig file named in brackets in
// the U field, and the U(t,f) and phase(t,f) expressions.
#include "umxqzhnodediel.h"

#include "filenocase.h"
#include "umxexpression.h"
#include "umxportgrid.h"
#include "umxqzh_indanparam.h"
#include "umxrunoptions.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSignalLine = 30000;

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// A phase given together with a file is ignored; a plain zero says nothing.
bool IsZeroOrEmpty(const char *text)
{
    while (IsBlankOrTab(*text))
        ++text;
    if (!*text)
        return true;
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || value != 0)
        return false;
    while (IsBlankOrTab(*end))
        ++end;
    return *end == '\0';
}

// True when the text, with the blanks the evaluator drops left out, holds
// only numbers, + - * / ^ and brackets: no variable, function, assignment
// or statement, so its value is the same at every time step. An e or E
// counts only between a mantissa and its digits, where the evaluator can
// never read it as the variable e.
bool IsConstantText(const std::string &text)
{
    std::string kept;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            kept += c;
    if (kept.empty())
        return false;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < kept.size(); ++i) {
        const char c = kept[i];
        switch (c) {
        case '.':
        case '+':
        case '-':
        case '*':
        case '/':
        case '^':
        case '(':
        case ')':
            continue;
        case 'e':
        case 'E': {
            size_t next = i + 1;
            if (next < kept.size() && (kept[next] == '+' || kept[next] == '-'))
                ++next;
            if (i > 0 && (isDigit(kept[i - 1]) || kept[i - 1] == '.') && next < kept.size() && isDigit(kept[next]))
                continue;
            return false;
        }
        default:
            if (isDigit(c))
                continue;
            return false;
        }
    }
    return true;
}

// The tone list of a "#FREQ" line into `tones`; false for any other line.
bool FrequencyLine(const char *text, std::string &tones)
{
    if (std::strncmp(text, "#FREQ", 5) != 0)
        return false;
    tones = text + 5;
    while (!tones.empty() && (tones.back() == '\n' || tones.back() == '\r'))
        tones.pop_back();
    return true;
}

// t and f of the port texts, in the task's units. They are set even where
// a constant text does not read them: later texts may.
void SetPortVariables(const CUmxQZH_IndanParam &param, double t, double *tau, double *frequency)
{
    *tau = t / param.GetTimeUnit();
    *frequency = param.GetFreq() / param.GetFreqUnit();
    SetVariable("t", *tau);
    SetVariable("f", *frequency);
}

}  // namespace

void CUmxQZHNodeDiel::LoadSignal(const CUmxQZH_IndanParam &param)
{
    (void)param;
    FreeSignal();
    if (m_Status.IsError() || m_sSignal.empty() || m_sSignal[0] != '[')
        return;
    std::string path;
    if (!SignalFilePath(m_sSignal, m_sTaskFolder, path)) {
        m_Status.SetError(FormatText("missing ] or bad [ in signal expression {%s} for block %d", m_sSignal.c_str(),
                                     m_nBlock));
        return;
    }
    ReadSignalFile(path.c_str());
}

bool CUmxQZHNodeDiel::SignalFilePath(const std::string &signal, const std::string &taskFolder, std::string &path)
{
    const size_t close = signal.find(']', 1);
    if (close == std::string::npos)
        return false;
    path = signal.substr(1, close - 1);
    if (path.find('.') == std::string::npos)
        path += ".sig";
    // A name from the root is taken as it is, like the names of eps maps.
    if (path[0] != '/' && path.find('\\') == std::string::npos && path.find(':') == std::string::npos
        && !taskFolder.empty())
        path = taskFolder + "/" + path;
    return true;
}

std::string CUmxQZHNodeDiel::SignalFileTones(const char *path, bool &read)
{
    std::string tones;
    bool special = false;
    FILE *file = OpenInputFileNoCase(path, "r", &special);
    read = file != nullptr;
    if (!file)
        return tones;
    std::vector<char> line(kMaxSignalLine + 2);
    // A stopped look reads no further; the set-up that asked ends as stopped.
    for (int64_t lines = 1; std::fgets(line.data(), static_cast<int>(line.size()), file); ++lines) {
        if (umxsetup::StopDue(lines))
            break;
        FrequencyLine(line.data(), tones);
    }
    std::fclose(file);
    return tones;
}

const CUmxLibError &CUmxQZHNodeDiel::ReadSignalFile(const char *path)
{
    FreeSignal();
    m_sSignalFileName = path ? path : "";
    const char *shown = m_sSignalFileName.c_str();
    bool special = false;
    FILE *file = OpenInputFileNoCase(shown, "r", &special);
    if (!file) {
        m_Status.SetError(special ? NotRegularFileText(shown)
                                  : FormatText("can not open signal file {%s} for block %d", shown, m_nBlock));
        return m_Status;
    }
    std::vector<char> line(kMaxSignalLine + 2);
    std::vector<int> lineNumbers;
    int lineNumber = 0;
    while (std::fgets(line.data(), static_cast<int>(line.size()), file)) {
        ++lineNumber;
        // A table of millions of rows takes seconds to read.
        if (umxsetup::StopDue(lineNumber)) {
            std::fclose(file);
            FreeSignal();
            SetCancelError();
            return m_Status;
        }
        const char *text = line.data();
        if (FrequencyLine(text, m_sSignalFrequencyList))
            continue;
        if (text[0] == '!' || text[0] == '#')
            continue;
        double time = 0;
        double value = 0;
        if (std::sscanf(text, "%lg %lg", &time, &value) != 2)
            continue;
        m_SignalTimes.push_back(time);
        m_SignalValues.push_back(value);
        lineNumbers.push_back(lineNumber);
    }
    std::fclose(file);
    if (m_SignalTimes.size() < 2) {
        const std::string name = m_sSignalFileName;
        FreeSignal();
        m_Status.SetError(FormatText("signal file {%s} for block %d has less than 2 points", name.c_str(), m_nBlock));
        return m_Status;
    }
    for (size_t i = 1; i < m_SignalTimes.size(); ++i) {
        if (m_SignalTimes[i] <= m_SignalTimes[i - 1]) {
            const std::string name = m_sSignalFileName;
            FreeSignal();
            m_Status.SetError(
                FormatText("time is not increasing in signal file {%s} at line %d", name.c_str(), lineNumbers[i]));
            return m_Status;
        }
    }
    m_nSignalPoints = static_cast<int>(m_SignalTimes.size());
    m_bSignalFromFile = 1;
    if (!IsZeroOrEmpty(m_sPhase.c_str())) {
        const std::string warning =
            FormatText("WARNING: block %d: the phase {%s} is not used, the signal comes from the file {%s}", m_nBlock,
                       m_sPhase.c_str(), shown);
        PutStatusMessage(warning.c_str());
        ConsoleLog("%s", warning.c_str());
    }
    return m_Status;
}

double CUmxQZHNodeDiel::SignalAt(const CUmxQZH_IndanParam &param, double t) const
{
    if (!m_bSignalFromFile || m_nSignalPoints < 2)
        return 0;
    const double tau = t / param.GetTimeUnit();
    const double *times = m_SignalTimes.data();
    const double *values = m_SignalValues.data();
    if (tau < times[0] || tau > times[m_nSignalPoints - 1])
        return 0;
    int lo = 0;
    int hi = m_nSignalPoints - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (tau < times[mid])
            hi = mid;
        else
            lo = mid;
    }
    if (times[hi] - times[lo] <= 0)
        return values[lo];
    return values[lo] + (tau - times[lo]) * (values[hi] - values[lo]) / (times[hi] - times[lo]);
}

double CUmxQZHNodeDiel::EvalPortExpression(const std::string &text, const CUmxQZH_IndanParam &param, double t)
{
    double tau, frequency;
    SetPortVariables(param, t, &tau, &frequency);
    // The evaluator writes into its text: work on a copy kept from call to
    // call, so a phase allocates nothing.
    if (m_Scratch.size() < text.size() + 1)
        m_Scratch.resize(text.size() + 1);
    std::memcpy(m_Scratch.data(), text.c_str(), text.size() + 1);
    double value = 0;
    if (EvaluateExpression(m_Scratch.data(), &value) != 0) {
        if (!m_Status.IsError())
            m_Status.SetError(
                FormatText("In{%s}%s; t=(%lg);f=(%lg);", text.c_str(), ExpressionErrorText(), tau, frequency));
        return 0;
    }
    return value;
}

bool CUmxQZHNodeDiel::EvalConstantText(const std::string &text, double *value)
{
    if (!IsConstantText(text))
        return false;
    // The same evaluator on the same text gives the value every phase would;
    // whatever error code it leaves is not this call's to report.
    const int heldError = GetExpressionError();
    if (m_Scratch.size() < text.size() + 1)
        m_Scratch.resize(text.size() + 1);
    std::memcpy(m_Scratch.data(), text.c_str(), text.size() + 1);
    const bool ok = EvaluateExpression(m_Scratch.data(), value) == 0;
    SetExpressionError(heldError);
    return ok;
}

void CUmxQZHNodeDiel::CacheConstantPortTexts()
{
    m_bSignalConstant = false;
    m_bPhaseConstant = false;
    if (m_bSignalFromFile)
        return;
    m_bSignalConstant = EvalConstantText(m_sSignal, &m_dSignalConstant);
    m_bPhaseConstant = EvalConstantText(m_sPhase, &m_dPhaseConstant);
}

double CUmxQZHNodeDiel::EvalPortAmplitude(const CUmxQZH_IndanParam &param, double t)
{
    if (m_sSignal.empty())
        return 1;
    if (m_bSignalConstant) {
        double tau, frequency;
        SetPortVariables(param, t, &tau, &frequency);
        return m_dSignalConstant;
    }
    return EvalPortExpression(m_sSignal, param, t);
}

double CUmxQZHNodeDiel::EvalPortPhase(const CUmxQZH_IndanParam &param, double t)
{
    if (m_sPhase.empty())
        return 0;
    if (m_bPhaseConstant) {
        double tau, frequency;
        SetPortVariables(param, t, &tau, &frequency);
        return umxport::PortPhase(m_dPhaseConstant, param.GetAngleUnit());
    }
    return umxport::PortPhase(EvalPortExpression(m_sPhase, param, t), param.GetAngleUnit());
}
