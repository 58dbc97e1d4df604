/*
 * Runs a task through the preprocessor and reads parameters, blocks, link lines and outputs of a
 * chosen step from the resulting copy, which lies on disk or in memory. Lines come from ReadLine,
 * which opens the copy on demand; FindStep starts again from the top, FindSectionNamed moves to a
 * section and ReadSectionLine hands out its lines. m_Error is shared, and once it is set the
 * reading methods do nothing until a new load or UnLoad resets it. After SetStep the order is
 * ReadParm, ReadTopology, ReadLinkList, ReadOutput, since the later ones use what the earlier ones
 * stored.
 */
#include "umxqzh_indan.h"

#include "filenocase.h"
#include "umxfullpath.h"
#include "umxpreprocessor.h"
#include "umxsetupstop.h"
#include "umxstatustext.h"
#include "umxtaskfield.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>
#include <vector>

namespace {

// Room for one line with its line break and the closing null, which leaves 19998 characters of
// text.
constexpr int kLineBuffer = 20000;
constexpr size_t kMaxFolderPath = 30000;
constexpr size_t kMaxPreprocessorPath = 511;
constexpr size_t kMaxSMatrixFrequencies = 99;

// A line shorter than the keyword does not match, while an empty keyword matches every line.
bool StartsWith(const std::string &line, const char *keyword)
{
    return line.compare(0, std::strlen(keyword), keyword) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// An optional sign, digits with at most one point, an optional exponent.
bool IsPlainNumber(const std::string &text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // A lone sign or point is not a number, whereas -.5 is.
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const size_t first = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == first)
            return false;
    }
    // Anything left over, as in 2*3, makes the text an expression and not a plain number.
    return i == text.size();
}

// The number after the keyword of a block text ("BLOCK n;") or link line
// ("T n; ..."); 0 when there is none.
int NumberAfterKeyword(const std::string &text, size_t keywordLength)
{
    if (text.size() <= keywordLength)
        return 0;
    // strtol stops at the ';', so "BLOCK 12;" with a keyword length of 6 gives 12. Zero, negative
    // and too large values all come back as 0, meaning no usable block number.
    const long number = std::strtol(text.c_str() + keywordLength, nullptr, 10);
    return number > 0 && number <= INT_MAX ? static_cast<int>(number) : 0;
}

// Takes a length because a field ends at its ';' and not at a null. Dropping blanks makes
// differently spaced spellings of a name or expression equal.
std::string DropSMatrixBlanks(const char *text, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            out.push_back(text[i]);
    return out;
}

// Adds the frequency of an SMATRIX line (the text after the keyword) to the
// set of its file; a line without "name; freq;" adds nothing.
void CollectSMatrixFrequency(const char *text, std::map<std::string, std::set<std::string>> &files)
{
    size_t nameLength = 0;
    if (!FindTaskField(text, nameLength))
        return;
    const char *frequencyText = text + nameLength + 1;
    size_t frequencyLength = 0;
    if (!FindTaskField(frequencyText, frequencyLength))
        return;
    std::string name = DropSMatrixBlanks(text, nameLength);
    std::string frequency = DropSMatrixBlanks(frequencyText, frequencyLength);
    // Plain numbers are brought to one spelling, so 10, 10.0 and 1e1 count as one frequency.
    // Expressions are compared as text.
    if (IsPlainNumber(frequency))
        frequency = FormatText("%.12g", std::strtod(frequency.c_str(), nullptr));
    // The names out and out.s thus collect their frequencies in the same set.
    if (name.find('.') == std::string::npos)
        name += ".s";
    files[name].insert(frequency);
}

}  // namespace

CUmxQZH_Indan::CUmxQZH_Indan() = default;

CUmxQZH_Indan::~CUmxQZH_Indan()
{
    UnLoad();
}

// Brings the object back to its unloaded state; each loader starts with it and the destructor ends
// with it. The block chain is not touched here, ReadTopology clears it.
void CUmxQZH_Indan::UnLoad()
{
    m_Output.Clear();
    m_Param.Reset();
    m_nStep = 0;
    m_nRefusedBlock = 0;
    m_nLinesRead = 0;
    m_bStopped = false;
    m_Error.Reset();
    // The stream has to be closed before m_sPreprText is cleared below, because a stream on a copy
    // in memory reads that string.
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    // Only a copy on disk has a path. For texts in memory it is empty and nothing is removed.
    if (!m_sPreprPath.empty()) {
        std::remove(m_sPreprPath.c_str());
        ForgetPreprocessedCopy(m_nPreprPlace);
        m_nPreprPlace = -1;
    }
    m_sTaskPath.clear();
    m_sPreprPath.clear();
    m_sPreprText.clear();
    m_bPreprInMemory = false;
    m_sTaskFolder.clear();
    ShowStatusMessage("UnLoad prepr.");
}

void CUmxQZH_Indan::LoadTask(const char *taskPath)
{
    // This clears m_sTaskPath before taskPath is used, so the argument must not point into that
    // string.
    UnLoad();
    taskPath = taskPath ? taskPath : "";
    bool special = false;
    // Opened only to find out whether the task can be read. The stream is closed at once, and the
    // preprocessor gets the path instead.
    FILE *task = OpenInputFileNoCase(taskPath, "r", &special);
    if (!task) {
        m_Error.SetError(special ? NotRegularFileText(taskPath) : FormatText("can't open file %s", taskPath));
        return;
    }
    std::fclose(task);
    m_sTaskPath = taskPath;
    SetTaskFolder();
    // The process id keeps apart the copies of two processes that load the same task: for a.txt
    // and id 1234 the name is a.txt~$Prepr$~1234.
    m_sPreprPath = FormatText("%s%s%lu", taskPath, "~$Prepr$~", static_cast<unsigned long>(getpid()));
    m_nPreprPlace = RememberPreprocessedCopy(m_sPreprPath.c_str());
    if (m_Error.IsError())
        return;
    ShowStatusMessage("Load prepr.");
    RunTaskPreprocessor(m_sPreprPath.c_str(), m_sTaskPath.c_str(), m_sTaskFolder.c_str(), m_Error);
    ShowStatusMessage("UnLoad prepr.");
}

void CUmxQZH_Indan::LoadTaskText(const char *taskPath, const std::string &taskText,
                                 const std::map<std::string, std::string> &folderTexts)
{
    UnLoad();
    m_sTaskPath = taskPath ? taskPath : "";
    SetTaskFolder();
    m_bPreprInMemory = true;
    if (m_Error.IsError())
        return;
    // The vector starts zeroed, so message[0] stays null unless the preprocessor writes an error
    // text.
    std::vector<char> message(kPreprocessorMessageSize);
    TaskPreprocessTexts(taskText, folderTexts, m_sTaskFolder.c_str(), m_sPreprText, message.data());
    if (message[0] != '\0')
        m_Error.SetErrorText(message.data());
}

// Skips the preprocessor, so the text must already be its output, such as the result of
// TakePreprocessedText.
void CUmxQZH_Indan::LoadPreprocessedText(const char *taskPath, std::string text)
{
    UnLoad();
    m_sTaskPath = taskPath ? taskPath : "";
    SetTaskFolder();
    m_bPreprInMemory = true;
    m_sPreprText = std::move(text);
}

std::string CUmxQZH_Indan::TakePreprocessedText()
{
    // The stream reads the text in place.
    ClosePrepr();
    // A task loaded from disk gives an empty string here, since its copy is never held in
    // m_sPreprText. Afterwards the object needs a new load before it can read again.
    return std::move(m_sPreprText);
}

void CUmxQZH_Indan::LoadTaskFormatted(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string path = FormatTextV(format, args);
    va_end(args);
    // The path is complete before LoadTask resets the object, so the format arguments may point
    // into the object's own strings.
    LoadTask(path.c_str());
}

int CUmxQZH_Indan::LoadTaskAndCountSteps(const char *taskPath)
{
    LoadTask(taskPath);
    return RecountSteps();
}

// Counts from the top when no stream is open, as after LoadTask, and closes the stream in the end.
// Any error gives 0, so 0 alone does not tell an empty task from a failed one; m_Error does.
int CUmxQZH_Indan::RecountSteps()
{
    if (!m_Error.IsError() && !m_pFile)
        OpenPrepr();
    const int steps = CountSteps();
    ClosePrepr();
    return m_Error.IsError() ? 0 : steps;
}

// Makes the copy on disk again from the same task path without UnLoad, so the step number,
// parameters and outputs stay as they are.
void CUmxQZH_Indan::Preprocess()
{
    // A copy made from texts in memory has nothing on disk to be made again from.
    if (m_Error.IsError() || m_bPreprInMemory)
        return;
    ShowStatusMessage("Load prepr.");
    RunTaskPreprocessor(m_sPreprPath.c_str(), m_sTaskPath.c_str(), m_sTaskFolder.c_str(), m_Error);
    ShowStatusMessage("UnLoad prepr.");
}

void CUmxQZH_Indan::RunTaskPreprocessor(const char *preprocessedPath, const char *taskPath, const char *taskFolder,
                                        CUmxLibError &status)
{
    if (status.IsError())
        return;
    // The copy's path is the task path plus a suffix, so it reaches the limit first: a task path
    // of 500 characters with a four-digit process id gives 513 and is refused.
    if (std::strlen(taskPath) > kMaxPreprocessorPath || std::strlen(preprocessedPath) > kMaxPreprocessorPath
        || std::strlen(taskFolder) >= static_cast<size_t>(kPreprocessorMessageSize)) {
        status.SetErrorText("The path of the task is too long for the preprocessor (more than 511 characters): "
                            "move the task to a shorter folder");
        return;
    }
    std::vector<char> message(kPreprocessorMessageSize);
    // Cleared first: a path of the preprocessor that writes no message
    // must not report what the buffer held before.
    message[0] = '\0';
    TaskPreprocess(preprocessedPath, taskPath, taskFolder, message.data());
    if (message[0] != '\0')
        status.SetErrorText(message.data());
}

void CUmxQZH_Indan::SetTaskFolder()
{
    if (m_Error.IsError())
        return;
    if (m_sTaskPath.size() > kMaxFolderPath) {
        m_Error.SetError(FormatText("very long file name %s", m_sTaskPath.c_str()));
        return;
    }
    std::vector<char> buffer(kMaxFolderPath);
    const unsigned long length = GetFullPathName(m_sTaskPath.c_str(), kMaxFolderPath, buffer.data(), nullptr);
    // A length of 0 means the call failed, and one that reaches the buffer size means the result
    // did not fit. In both cases the path is used as given.
    const std::string full =
        (length == 0 || length >= kMaxFolderPath) ? m_sTaskPath : std::string(buffer.data(), length);
    m_sTaskFolder.clear();
    // Searches backwards for the last separator, down to index 2. For /home/a.txt the folder is
    // /home. For /a.txt it stays empty, and joining it with "/name" later still gives a path under
    // the root.
    for (size_t i = full.size(); i-- > 2;) {
        if (full[i] == '/' || full[i] == '\\') {
            m_sTaskFolder = full.substr(0, i);
            break;
        }
    }
}

void CUmxQZH_Indan::OpenPrepr()
{
    // An open stream is left alone, so the current place in the copy is kept.
    if (m_Error.IsError() || m_pFile)
        return;
    ShowStatusMessage("Load prepr.");
    if (m_bPreprInMemory) {
        // The stream works on the string's own buffer, so m_sPreprText must not be changed or
        // moved until ClosePrepr.
        FILE *memory = fmemopen(m_sPreprText.data(), m_sPreprText.size(), "rb");
        m_pFile = memory ? OpenTextModeStream(memory, "r") : nullptr;
        if (!m_pFile)
            m_Error.SetError(FormatText("Can't open prepr text: %s", SystemErrorText(errno).c_str()));
        return;
    }
    if (m_sPreprPath.empty()) {
        m_Error.SetErrorText("You foget set tpl file name");
        return;
    }
    m_pFile = OpenFileNoCase(m_sPreprPath.c_str(), "r");
    if (!m_pFile)
        m_Error.SetError(FormatText("Can't open prepr file %s", m_sPreprPath.c_str()));
}

// May be called with no stream open, which happens when ReadLine has already closed it after an
// error. The next ReadLine after this opens the copy again and starts from its first line.
void CUmxQZH_Indan::ClosePrepr()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    ShowStatusMessage("UnLoad prepr.");
}

bool CUmxQZH_Indan::AtEndOfFile()
{
    // Peeks one character and puts it back. feof would not do, as it becomes true only after a
    // read has hit the end.
    const int c = std::getc(m_pFile);
    if (c == EOF)
        return true;
    std::ungetc(c, m_pFile);
    return false;
}

void CUmxQZH_Indan::DropRestOfLine()
{
    // An int, so that EOF stays distinct from a byte with the value 255.
    int c;
    while ((c = std::getc(m_pFile)) != EOF && c != '\n') {
    }
}

void CUmxQZH_Indan::CompressBlanks(std::string &text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool firstRun = true;
    while (i < text.size()) {
        if (!IsBlank(text[i])) {
            out.push_back(text[i++]);
            continue;
        }
        const char first = text[i];
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        // The first run becomes a space even if it was tabs, so keywords that end in a blank, such
        // as "BLOCK ", match. Later runs keep their first character: "BLOCK\t\t5; a\t b" becomes
        // "BLOCK 5; a\tb".
        out.push_back(firstRun ? ' ' : first);
        firstRun = false;
    }
    text.swap(out);
}

// Returns 0 with the next line that is neither blank nor a comment, its line break included. An
// #EOF line is the regular end and gives -1 without an error; a failed read, a stop or an overlong
// line gives -1 with m_Error set, which is how callers tell them apart.
int CUmxQZH_Indan::ReadLine(std::string &line)
{
    if (!m_pFile)
        OpenPrepr();
    if (m_Error.IsError())
        return -1;
    char buffer[kLineBuffer];
    for (;;) {
        // A step count or a search for a step or section walks the whole
        // copy, again for every section of every step.
        if (umxsetup::StopDue(++m_nLinesRead)) {
            // FindStep looks at this flag so that it does not replace the stop message with one
            // about the step number.
            m_bStopped = true;
            m_Error.SetErrorText(kReadingStoppedText);
            ClosePrepr();
            return -1;
        }
        if (!std::fgets(buffer, kLineBuffer, m_pFile)) {
            m_Error.SetError(FormatText("Missing %s", "#EOF"));
            ClosePrepr();
            return -1;
        }
        const size_t length = std::strlen(buffer);
        // A full buffer without a line break means a cut line, unless the copy ends exactly there:
        // the last line may lack its line break.
        if (length == kLineBuffer - 1 && buffer[length - 1] != '\n' && !AtEndOfFile()) {
            const char *first = buffer;
            while (IsBlank(*first))
                ++first;
            // Comments may have any length. Their rest has to be dropped here, or the next fgets
            // would return it as a line of the task.
            if (*first == '!') {
                DropRestOfLine();
                continue;
            }
            m_Error.SetError(
                FormatText("A line of the task is longer than %d characters: {%.60s...}", kLineBuffer - 2, buffer));
            ClosePrepr();
            return -1;
        }
        std::string text(buffer, length);
        CompressBlanks(text);
        // A line of blanks alone has shrunk to its line break by now.
        if (text.empty() || text[0] == '!' || text == "\n")
            continue;
        line.swap(text);
        return StartsWith(line, "#EOF") ? -1 : 0;
    }
}

void CUmxQZH_Indan::SetStep(int step)
{
    if (!m_Error.IsError())
        m_nStep = step;
}

void CUmxQZH_Indan::FindStep(int step)
{
    if (m_Error.IsError())
        return;
    // Closing and opening again is the way back to the first line, so the search does not depend
    // on where the previous read stopped.
    ClosePrepr();
    OpenPrepr();
    std::string line;
    int count = 0;
    for (;;) {
        if (ReadLine(line) != 0) {
            if (!m_bStopped)
                m_Error.SetError(FormatText("very big step number %d", step));
            ClosePrepr();
            return;
        }
        // Steps count from 1, and the stream is left just behind the #STEP line. Step 0, the value
        // after UnLoad, never matches and ends in the error above.
        if (StartsWith(line, "#STEP") && ++count == step)
            return;
    }
}

int CUmxQZH_Indan::FindSection()
{
    // With an error already set the result is 0, as for a section that was found. The callers'
    // read loops then end at once because they test m_Error.
    if (m_Error.IsError())
        return 0;
    std::string line;
    for (;;) {
        // Stopping at #END_STEP keeps a section of the next step from being taken for one missing
        // in this step.
        if (ReadLine(line) != 0 || StartsWith(line, "#END_STEP")) {
            ClosePrepr();
            return -1;
        }
        if (StartsWith(line, m_sSectionStart.c_str()))
            return 0;
    }
}

// Both keywords are kept, because ReadSectionLine needs the end keyword for each line it reads
// afterwards.
int CUmxQZH_Indan::FindSectionNamed(const char *startKeyword, const char *endKeyword)
{
    m_sSectionStart = startKeyword ? startKeyword : "";
    m_sSectionEnd = endKeyword ? endKeyword : "";
    return FindSection();
}

int CUmxQZH_Indan::ReadSectionLine(std::string &line)
{
    if (m_Error.IsError())
        return -1;
    std::string text;
    const int rc = ReadLine(text);
    if (m_Error.IsError())
        return -1;
    // The regular end of the section: -1 with m_Error clear. Callers loop until -1 and then look
    // at m_Error.
    if (StartsWith(text, m_sSectionEnd.c_str()))
        return -1;
    // Reaching the end of the step or of the copy before the end keyword means that the section
    // was not closed.
    if (rc != 0 || StartsWith(text, "#END_STEP")) {
        m_Error.SetError(FormatText("Missing  %s", m_sSectionEnd.c_str()));
        ClosePrepr();
        return -1;
    }
    line.swap(text);
    return 0;
}

void CUmxQZH_Indan::ReadParmOfStep(int step)
{
    if (m_Error.IsError())
        return;
    // Only step 1 resets the parameters, so a later step is parsed over the values the earlier
    // steps left.
    if (step == 1)
        m_Param.Reset();
    FindStep(step);
    if (FindSectionNamed("#PARM", "#END_PARM") != 0) {
        if (!m_Error.IsError()) {
            if (step == 1)
                m_Error.SetError(FormatText("Missing section %s in %d step", "#PARM", 1));
            else
                m_Error.SetError(FormatText("Missing section %s in %d step. Every step is an independent task: "
                                            "write X_MIN, X_MAX, Y_MIN, Y_MAX, DELTA, TIME, FREQ in the section "
                                            "%s of every step",
                                            "#PARM", step, "#PARM"));
        }
    } else {
        m_Param.ClearKeysRead();
        std::string line;
        while (!m_Error.IsError() && ReadSectionLine(line) == 0)
            m_Param.ParseLine(line.c_str(), m_Error);
        if (!m_Error.IsError())
            m_Param.Check(m_Error);
    }
    ClosePrepr();
}

void CUmxQZH_Indan::ReadParm()
{
    // For step 3 the sections of steps 1, 2 and 3 are read in that order, each checked by itself,
    // and the first error ends the loop.
    for (int step = 1; step <= m_nStep && !m_Error.IsError(); ++step)
        ReadParmOfStep(step);
}

// Collects one block from its BLOCK line up to the line before END_B. The line breaks stay in the
// text, because AddBlock finds the end of the header line by them. The end of the section gives -1
// without an error.
int CUmxQZH_Indan::ReadBlockText(std::string &text)
{
    text.clear();
    std::string line;
    if (ReadSectionLine(line) != 0)
        return -1;
    if (!StartsWith(line, "BLOCK ")) {
        m_Error.SetError(FormatText("{%s} must {%s} in %s section", line.c_str(), "BLOCK ", "#TOPOLOGY"));
        ClosePrepr();
        return -1;
    }
    text = line;
    for (;;) {
        // A new BLOCK line or the end of the section shows that END_B was left out. An error that
        // ReadSectionLine has already set is kept.
        if (ReadSectionLine(line) != 0 || StartsWith(line, "BLOCK ")) {
            if (!m_Error.IsError())
                m_Error.SetError(FormatText("Missing  %s", "END_B"));
            ClosePrepr();
            return -1;
        }
        if (StartsWith(line, "END_B"))
            return 0;
        text += line;
    }
}

void CUmxQZH_Indan::ReadTopology()
{
    if (m_Error.IsError())
        return;
    m_nRefusedBlock = 0;
    m_Topology.Clear();
    // The blocks are parsed with these parameters, so ReadParm has to come before this method.
    m_Topology.SetParam(&m_Param);
    FindStep(m_nStep);
    if (FindSectionNamed("#TOPOLOGY", "#END_TOPOLOGY") != 0) {
        if (!m_Error.IsError())
            m_Error.SetError(FormatText("Missing section %s in %d step", "#TOPOLOGY", m_nStep));
    } else {
        std::string text;
        while (ReadBlockText(text) == 0) {
            m_Topology.AddBlock(text.c_str(), m_Error);
            if (m_Error.IsError()) {
                // Keeps the number of the block that failed, or 0 if its header has no usable
                // number; 6 is the length of "BLOCK ".
                m_nRefusedBlock = NumberAfterKeyword(text, 6);
                break;
            }
        }
        if (!m_Error.IsError()) {
            m_Topology.CheckDublicated(m_Error);
            ClosePrepr();
            // File names in the blocks are taken relative to the folder of the task, not to the
            // current directory.
            m_Topology.ResolveFilePaths(m_sTaskFolder.c_str());
            return;
        }
    }
    ClosePrepr();
}

// Works on the chain that ReadTopology built for the same step and does not clear it, so that
// method has to run first.
void CUmxQZH_Indan::ReadLinkList()
{
    if (m_Error.IsError())
        return;
    m_nRefusedBlock = 0;
    m_Topology.SetParam(&m_Param);
    FindStep(m_nStep);
    if (FindSectionNamed("#LINK_LIST", "#END_LINK") != 0) {
        if (!m_Error.IsError())
            m_Error.SetError(FormatText("Missing section %s in %d step", "#LINK_LIST", m_nStep));
    } else {
        std::string line;
        while (!m_Error.IsError() && ReadSectionLine(line) == 0) {
            m_Topology.ReadLinkLine(line.c_str(), m_Error);
            // Here 2 is the length of the link keyword with its blank, so "T 7; ..." gives 7.
            if (m_Error.IsError())
                m_nRefusedBlock = NumberAfterKeyword(line, 2);
        }
        // Only after the last link line can it be told which blocks have none.
        if (!m_Error.IsError())
            m_Topology.CheckLinked(m_Error);
    }
    ClosePrepr();
}

void CUmxQZH_Indan::ReadOutput()
{
    if (m_Error.IsError())
        return;
    m_Output.Clear();
    // The units must be known before the first line is parsed, and they come from the parameters
    // that ReadParm stored.
    m_Output.SetUnits(m_Param.GetFreqUnit(), m_Param.GetTimeUnit());
    FindStep(m_nStep);
    if (FindSectionNamed("#OUTPUT", "#END_OUTPUT") != 0) {
        if (!m_Error.IsError())
            m_Error.SetError(FormatText("Missing section %s in %d step", "#OUTPUT", m_nStep));
    } else {
        std::string line;
        while (!m_Error.IsError() && ReadSectionLine(line) == 0)
            m_Output.ParseLine(line.c_str(), m_Error);
        if (!m_Error.IsError()) {
            m_Output.CheckFileName(m_Error);
            m_Output.MakeAbsolute(m_sTaskFolder.c_str());
            // This check looks at the signals of the blocks, so the topology of the same step must
            // have been read before the outputs.
            CheckSMatrixRequest();
        }
    }
    ClosePrepr();
}

void CUmxQZH_Indan::CheckSMatrixRequest()
{
    if (m_Error.IsError() || !m_Output.IsSMatrix())
        return;
    bool signalFile = false;
    // A signal text that starts with '[' marks a port fed from a signal file; one such block is
    // enough.
    for (const CUmxQZH_BlockList *r = m_Topology.GetBlockList(); r && r->GetNumber() != 0; r = r->GetNext())
        if (r->GetSignal()[0] == '[')
            signalFile = true;
    const double frequency = m_Output.GetSMatrixFrequency();
    // Frequencies are held in base units and divided by this only for messages: 3e9 with a unit of
    // 1e9 is shown as 3.
    const double frequencyUnit = m_Param.GetFreqUnit();
    if (m_Output.IsSMatrixWindowMissing()) {
        // Ports fed from signal files carry their own tones: the whole run is the window.
        if (signalFile) {
            m_Output.SetSMatrixWindow(0, m_Param.GetTmax());
            return;
        }
        m_Error.SetError(FormatText("%s: with one frequency the window is required - %s name; %lg; Tmin; Tmax; with "
                                    "Tmin in the steady state",
                                    "SMATRIX", "SMATRIX", frequency / frequencyUnit));
        return;
    }
    if (signalFile)
        return;
    const double freq = m_Param.GetFreq();
    // The tolerance is relative, so that rounding does not count as a difference: at a FREQ of
    // 1e10 a deviation of up to 10 passes.
    if (std::fabs(frequency - freq) > std::fabs(freq) * 1e-9) {
        const char *unit = m_Param.GetFreqUnitName();
        m_Error.SetError(FormatText("%s: the frequency %lg %s differs from FREQ %lg %s of step %d. With one frequency "
                                    "the S-matrix is calculated at FREQ - set the frequency in %s equal to FREQ (%s "
                                    "name; %lg; Tmin; Tmax;)",
                                    "SMATRIX", frequency / frequencyUnit, unit, freq / frequencyUnit, unit, m_nStep,
                                    "SMATRIX", "SMATRIX", freq / frequencyUnit));
    }
}

// Reads on from the current place to the #EOF line and checks that #STEP and #END_STEP alternate.
// A step counts when its #END_STEP is reached. The stream is left for RecountSteps to close.
int CUmxQZH_Indan::CountSteps()
{
    if (m_Error.IsError())
        return 0;
    bool inStep = false;
    bool inOutput = false;
    int steps = 0;
    // Maps each S-matrix file name to its distinct frequencies over all steps, since several steps
    // may name the same file.
    std::map<std::string, std::set<std::string>> frequencies;
    std::string line;
    while (ReadLine(line) == 0) {
        if (StartsWith(line, "#END_OUTPUT"))
            inOutput = false;
        else if (StartsWith(line, "#OUTPUT"))
            inOutput = true;
        else if (inOutput && StartsWith(line, "SMATRIX"))
            CollectSMatrixFrequency(line.c_str() + 7, frequencies);

        if (StartsWith(line, "#STEP")) {
            if (inStep) {
                m_Error.SetError(FormatText("Missing %s", "#END_STEP"));
                return 0;
            }
            inStep = true;
        } else if (StartsWith(line, "#END_STEP")) {
            if (!inStep) {
                m_Error.SetError(FormatText("Missing %s", "#STEP"));
                return 0;
            }
            inStep = false;
            ++steps;
        }
    }
    // ReadLine ends the loop in the same way for #EOF and for a failure, so the error is tested
    // before the count is trusted.
    if (m_Error.IsError())
        return 0;
    if (inStep) {
        m_Error.SetError(FormatText("Missing %s", "#END_STEP"));
        return 0;
    }
    for (const auto &file : frequencies) {
        // Only different frequencies count: 120 steps that share 40 frequencies in one file pass.
        if (file.second.size() > kMaxSMatrixFrequencies) {
            m_Error.SetError(FormatText("%s %s: %d different frequencies in the task, at most 99 fit in one "
                                        "S-matrix file - split the sweep into several %s files",
                                        "SMATRIX", file.first.c_str(), static_cast<int>(file.second.size()),
                                        "SMATRIX"));
            return 0;
        }
    }
    return steps;
}

// Gives the values of the step that was parsed last, or what m_Param.Reset leaves when no
// parameters have been read since UnLoad.
void CUmxQZH_Indan::GetBox(double &xMin, double &xMax, double &yMin, double &yMax) const
{
    m_Param.GetBox(xMin, xMax, yMin, yMax);
}

void CUmxQZH_Indan::GetGridSize(int &nX, int &nY) const
{
    nX = m_Param.GetnX();
    nY = m_Param.GetnY();
}
