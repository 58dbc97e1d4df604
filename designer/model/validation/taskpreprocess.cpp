#include "taskpreprocess.h"

#include "cp1251.h"
#include "sidebyside.h"
#include "stepsweeps.h"
#include "taskfiles.h"
#include "textfiles.h"
#include "umxpreprocessor.h"
#include "umxqzh_indan.h"
#include "umxsetupstop.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace tpl {

namespace {

// Whether the whole text surely fits the preprocessor's store, which it
// fills a line at a time: each piece of a line takes its characters, at
// most two for a cut comment, and its end.
bool fitsTheStore(size_t bytes, size_t lines)
{
    const size_t pieces = lines + bytes / 499999 + 1;
    return bytes + 2 * pieces + 1 < static_cast<size_t>(kPreprocessorStoreCells);
}

// Whether the preprocessor leaves every line of the piece to itself: no
// joint of two lines, no file taken in, no macro, no NUL (whose message
// counts the lines of the whole text).
bool keepsToItsLines(const std::string &piece)
{
    return piece.find('\0') == std::string::npos && piece.find("\\\\") == std::string::npos
        && piece.find("#include") == std::string::npos && piece.find("#define") == std::string::npos;
}

// One piece of the text as the preprocessor leaves it when it is left to
// itself.
struct Piece
{
    std::string bytes;
    std::string preprocessed;
    bool alone = false;  // preprocessed on its own, as within the whole
};

void preprocessAlone(Piece &piece, const char *folder)
{
    if (!keepsToItsLines(piece.bytes))
        return;
    static const std::map<std::string, std::string> noFiles;
    // Left unset: only its first characters are written when all is well.
    const std::unique_ptr<char[]> message(new char[kPreprocessorMessageSize]);
    TaskPreprocessTexts(piece.bytes, noFiles, folder, piece.preprocessed, message.get());
    piece.alone = message[0] == '\0';
}

// The pieces' preprocessed texts joined, or false when the whole text must
// be preprocessed at once.
bool joinAlone(const std::vector<Piece> &pieces, std::string &text)
{
    size_t bytes = 0;
    size_t lines = 0;
    size_t preprocessed = 0;
    for (const Piece &piece : pieces) {
        if (!piece.alone)
            return false;
        bytes += piece.bytes.size();
        lines += static_cast<size_t>(std::count(piece.bytes.cbegin(), piece.bytes.cend(), '\n'));
        preprocessed += piece.preprocessed.size();
    }
    if (!fitsTheStore(bytes, lines))
        return false;
    text.clear();
    text.reserve(preprocessed);
    for (const Piece &piece : pieces)
        text += piece.preprocessed;
    return true;
}

} // namespace

bool loadTaskFromMemory(CUmxQZH_Indan &reader, const std::string &taskPath, const TaskFile &task,
                        const WrittenOutSteps *steps)
{
    std::map<std::string, std::string> folder;
    if (!task.stepFileName.isEmpty())
        folder[toCp1251(task.stepFileName).toStdString()] = cp1251FileBytes(task.stepText).toStdString();
    if (!steps) {
        reader.LoadTaskText(taskPath.c_str(), cp1251FileBytes(task.taskText).toStdString(), folder);
        return !umxsetup::StopRequested();
    }
    // The folder the reader gives the preprocessor, or its refusal of the path.
    reader.LoadPreprocessedText(taskPath.c_str(), std::string());
    const std::string taskFolder = reader.GetTaskFolder();
    const bool folderRead = !reader.IsError();
    // Each piece ends with a line end, so it converts as it does inside the
    // whole text.
    const qsizetype count = steps->steps.size();
    std::vector<Piece> pieces(static_cast<size_t>(count) + 2);
    const auto write = [&](size_t k) {
        Piece &piece = pieces[k];
        const qsizetype step = static_cast<qsizetype>(k) - 1;
        piece.bytes = cp1251FileBytes(k == 0 ? steps->head : step < count ? steps->steps.at(step)() : steps->end)
                          .toStdString();
        if (folderRead)
            preprocessAlone(piece, taskFolder.c_str());
    };
    forEachSideBySide(pieces.size(), write, true);
    if (umxsetup::StopRequested())
        return false;
    std::string text;
    if (joinAlone(pieces, text)) {
        reader.LoadPreprocessedText(taskPath.c_str(), std::move(text));
        return true;
    }
    std::string whole;
    for (Piece &piece : pieces) {
        whole += piece.bytes;
        piece = Piece();
    }
    reader.LoadTaskText(taskPath.c_str(), whole, folder);
    return !umxsetup::StopRequested();
}

} // namespace tpl
