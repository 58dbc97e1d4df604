#include "umxpreprocessor.h"

#include "filenocase.h"
#include "includename.h"
#include "umxliberror.h"
#include "umxpreprocessorstages.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char *const kCodeTexts[] = {
    "all right",
    "very small memory",
    "error in buffer",
    "error in bracket",
    "error in macro define",
    "error in fact parameters",
    "not separator or error in formal param",
    "error when open include file ",
    "not memory",
    "error in formal parameters",
    "redefine macros",
    "error not enought memory",
};

constexpr size_t kMaxMessage = kPreprocessorMessageSize - 1;
constexpr size_t kMaxPath = 511;

void CopyMessage(char *destination, const char *text)
{
    const size_t length = std::min(std::strlen(text), kMaxMessage);
    std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// Reads a file in pieces of at most kPieceSize - 1 characters (a line end
// ends a piece), cut at their first '!', into the store after the cursor.
// Returns 0; -1 when the store is full, with `fullBefore` set when it was full
// before a piece; -3 at a NUL byte, with the message stored (`name` null for
// the task itself, else the included file); the stop's code when stopped.
int LoadPieces(FILE *file, sPreprocessorBuffer &store, bool &fullBefore, const char *name)
{
    std::string text;
    fullBefore = false;
    char *read = nullptr;
    size_t room = 0;
    int lineNumber = 0;
    int rc = 0;
    ssize_t length;
    long long looks = 0;
    while (rc == 0 && (length = getline(&read, &room, file)) > 0) {
        ++lineNumber;
        if (PreprocessorStopDue(looks)) {
            rc = PreprocessorStopped();
            break;
        }
        // A NUL would end the piece early and silently run the next line into it.
        if (std::memchr(read, '\0', static_cast<size_t>(length))) {
            SetPreprocessorMessage(name ? FormatText("%s: line %d: NUL byte in the task text", name, lineNumber).c_str()
                                        : FormatText("line %d: NUL byte in the task text", lineNumber).c_str());
            rc = -3;
            break;
        }
        for (ssize_t at = 0; at < length; at += kPieceSize - 1) {
            if (!HasFreeCell(store)) {
                fullBefore = true;
                rc = -1;
                break;
            }
            text.assign(read + at, static_cast<size_t>(std::min<ssize_t>(length - at, kPieceSize - 1)));
            CutCommentInLine(text);
            if (AppendBufferText(text.c_str(), store) != 0) {
                rc = -1;
                break;
            }
        }
    }
    std::free(read);
    return rc;
}

bool IsFolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A text in memory read as a task file is read: in text mode.
FILE *OpenText(const std::string &text)
{
    FILE *stream = fmemopen(const_cast<char *>(text.data()), text.size(), "rb");
    return stream ? OpenTextModeStream(stream, "r") : nullptr;
}

// A file of the folder given in memory, found as on disk: by its name, else
// by a name that differs in letter case only.
FILE *OpenFolderText(const std::string &name)
{
    const std::map<std::string, std::string> &texts = *Preprocessor().folderTexts;
    auto found = texts.find(name);
    if (found == texts.end())
        found = std::find_if(texts.begin(), texts.end(), [&name](const auto &entry) {
            return strcasecmp(entry.first.c_str(), name.c_str()) == 0;
        });
    return found == texts.end() ? nullptr : OpenText(found->second);
}

// Runs on disk share the name of the define file they remove from the task
// folder. A run that waits for another one's end still stops on request.
std::mutex g_oneRunOnDiskAtATime;

}  // namespace

sPreprocessorState &Preprocessor()
{
    // Each thread its own: runs in memory go on side by side.
    static thread_local sPreprocessorState state;
    return state;
}

int PreprocessorStopped()
{
    SetPreprocessorMessage(kPreprocessorStoppedText);
    return kPreprocessorStopCode;
}

const char *PreprocessorMessage(int code)
{
    if (code <= 0 && code >= -11)
        return kCodeTexts[-code];
    return "";
}

const char *PreprocessorErrorText(int code)
{
    std::string &message = Preprocessor().message;
    if (code == 0 || !message.empty())
        return message.c_str();
    if (code >= -11 && code <= -1)
        message = FormatText("preprocessor error %d (%s)", code, PreprocessorMessage(code));
    else
        message = FormatText("preprocessor error %d", code);
    return message.c_str();
}

void SetPreprocessorMessage(const char *text)
{
    std::string &message = Preprocessor().message;
    message = text ? text : "";
    if (message.size() > kMaxMessage)
        message.resize(kMaxMessage);
}

void SetMacroMessage(const char *text, const char *macroName)
{
    std::string message = FormatText("%s (macro %.200s)", text ? text : "", macroName ? macroName : "");
    if (message.size() > 399)
        message.resize(399);
    SetPreprocessorMessage(message.c_str());
}

const char *PreprocessorTaskFolder()
{
    return Preprocessor().folder.c_str();
}

const char *DefineFileName()
{
    static const std::string name = FormatText("$$vr$$s%lu.prc", static_cast<unsigned long>(getpid()));
    return name.c_str();
}

void CutCommentInLine(std::string &piece)
{
    const size_t mark = piece.find('!');
    if (mark == std::string::npos)
        return;
    piece.resize(mark);
    piece += " \n";
}

void RemoveDefineFile()
{
    const std::string &folder = Preprocessor().folder;
    const char *name = DefineFileName();
    if (folder.size() + std::strlen(name) + 1 >= 512)
        return;
    std::remove((folder + "/" + name).c_str());
}

int JoinDefineLines()
{
    sPreprocessorBuffer &store = Preprocessor().store;
    if (!StoreMayHold(store, "\\\\"))
        return 0;
    std::string line;
    store.cursor = 0;
    long long looks = 0;
    while (store.next[store.cursor] >= 0) {
        if (PreprocessorStopDue(looks))
            return PreprocessorStopped();
        if (MatchBufferText(store, 2, "\\\\") != 0) {
            store.cursor = store.next[store.cursor];
            continue;
        }
        // The rest of the line and its end cell give way to a blank and a
        // line end, so the next line continues this one.
        const int at = store.cursor;
        if (ReadBufferLine(store, line, kLineMaximum) != 0)
            return -1;
        store.cursor = at;
        DeleteBufferText(store, static_cast<int>(line.size()) + 1);
        if (InsertBufferText(" \n", 2, store) != 0) {
            SetPreprocessorMessage("Small buffer");
            return -2;
        }
    }
    return 0;
}

int ExpandIncludes()
{
    sPreprocessorState &state = Preprocessor();
    sPreprocessorBuffer &store = state.store;
    int rc = JoinDefineLines();
    if (rc != 0 || !StoreMayHold(store, "#include"))
        return rc;

    std::vector<int> endMarkers;
    std::string line;
    store.cursor = 0;
    int previous = -1;  // the cell before the cursor, -1 when unknown
    long long looks = 0;
    for (;;) {
        const int current = store.next[store.cursor];
        if (current < 0)
            break;
        if (PreprocessorStopDue(looks))
            return PreprocessorStopped();
        if (!endMarkers.empty())
            endMarkers.erase(std::remove(endMarkers.begin(), endMarkers.end(), current), endMarkers.end());
        if (MatchBufferTextEither(store, 9, "#include ", "#include\t") != 0) {
            previous = store.cursor;
            store.cursor = current;
            continue;
        }

        const int at = store.cursor;
        if (ReadBufferLine(store, line, kLineMaximum) != 0) {
            SetPreprocessorMessage("#include: the line is longer than 500000 characters or the text ends inside it");
            return -1;
        }
        store.cursor = at;
        DeleteBufferText(store, static_cast<int>(line.size()));
        const int endMarker = store.next[at];
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        const std::string name = IncludeFileName(line.substr(8));

        const size_t total = state.folder.size() + name.size() + 1;
        if (total > kMaxIncludePath) {
            SetPreprocessorMessage(FormatText(
                "#include: the file name with the task folder is too long (%u characters, at most %d): %.200s%s",
                static_cast<unsigned>(total), static_cast<int>(kMaxIncludePath), name.c_str(),
                name.size() > 200 ? "..." : "").c_str());
            return -1;
        }
        if (!IsIncludeNameInsideFolder(name)) {
            SetPreprocessorMessage(FormatText("#include: the file must be in the task folder or in its subfolder "
                                              "('..' and drive names are not allowed): %s",
                                              name.c_str()).c_str());
            return -7;
        }
        if (static_cast<int>(endMarkers.size()) >= kMaxIncludeDepth) {
            SetPreprocessorMessage(FormatText("#include: more than %d nested files (does the file include itself?): %s",
                                              kMaxIncludeDepth, name.c_str()).c_str());
            return -7;
        }
        const std::string path = state.folder + "/" + name;
        bool special = false;
        FILE *file = state.folderTexts ? OpenFolderText(name)
                     : IsFolder(path)  ? nullptr
                                       : OpenInputFileNoCase(path.c_str(), "r", &special);
        if (!file) {
            SetPreprocessorMessage(special ? NotRegularFileText(path.c_str()).c_str()
                                           : FormatText("can't open include file %s", path.c_str()).c_str());
            return -7;
        }
        bool fullBefore = false;
        rc = LoadPieces(file, store, fullBefore, path.c_str());
        std::fclose(file);
        if (rc == kPreprocessorStopCode)
            return rc;
        if (rc == -3)
            return -1;
        if (rc != 0) {
            SetPreprocessorMessage(fullBefore ? "Buffer is small" : "Small buffer");
            return fullBefore ? -8 : -1;
        }
        endMarkers.push_back(endMarker);
        rc = JoinDefineLines();
        if (rc != 0)
            return rc;
        // Includes inside the included text are expanded in place. A lone
        // backslash before the #include, joined with one that starts the
        // file, takes the cell before the included text with it: the walk
        // goes on from the cell before that one, never from a freed cell.
        if (previous >= 0 && store.next[previous] != at) {
            store.cursor = previous;
            previous = -1;
        } else {
            store.cursor = at;
        }
    }
    return 0;
}

int CheckDefineLines()
{
    sPreprocessorState &state = Preprocessor();
    sPreprocessorBuffer &store = state.store;
    const size_t nameLength = std::strlen(DefineFileName());
    if (state.folder.size() + nameLength + 1 >= 512) {
        SetPreprocessorMessage(FormatText("the task folder name is too long (%u characters, at most %u): %.200s...",
                                          static_cast<unsigned>(state.folder.size()),
                                          static_cast<unsigned>(510 - nameLength), state.folder.c_str()).c_str());
        return -11;
    }
    // The "#define" lines are listed here for the two stages after this one,
    // which leave the store as it is; without the memory for the list they
    // look for the lines again themselves.
    state.defines.clear();
    state.definesFound = true;
    if (!StoreMayHold(store, "#define"))
        return 0;
    std::string line;
    store.cursor = 0;
    long long looks = 0;
    while (store.next[store.cursor] >= 0) {
        if (PreprocessorStopDue(looks))
            return PreprocessorStopped();
        const int at = store.cursor;
        if (MatchBufferTextEither(store, 8, "#define ", "#define\t") == 0) {
            try {
                if (state.definesFound)
                    state.defines.push_back(at);
            } catch (const std::bad_alloc &) {
                state.defines = std::vector<int>();
                state.definesFound = false;
            }
            if (MatchBufferText(store, 8, "#define ") == 0) {
                if (ReadBufferLine(store, line, kLineMaximum) != 0) {
                    SetPreprocessorMessage("#define: the line is longer than 500000 characters or the text ends "
                                           "inside it (a '\\\\' at the end of the file?)");
                    return -1;
                }
                store.cursor = at;
            }
        }
        store.cursor = store.next[at];
    }
    return 0;
}

const char *PreprocessFile(const char *outputPath, const char *taskPath)
{
    sPreprocessorState &state = Preprocessor();
    sPreprocessorBuffer &store = state.store;
    state.message.clear();
    if (!state.copy)
        std::remove(outputPath);

    bool special = false;
    FILE *task = state.taskText ? OpenText(*state.taskText) : OpenInputFileNoCase(taskPath, "r", &special);
    if (!task) {
        SetPreprocessorMessage(special ? NotRegularFileText(taskPath).c_str()
                                       : FormatText("file %s isn't open", taskPath).c_str());
        return state.message.c_str();
    }
    if (InitPreprocessorBuffer(store, kStoreCells) != 0) {
        std::fclose(task);
        SetPreprocessorMessage("preprocessor: not enough memory for the buffer");
        return state.message.c_str();
    }
    bool fullBefore = false;
    const int loaded = LoadPieces(task, store, fullBefore, nullptr);
    std::fclose(task);
    if (loaded == -3 || loaded == kPreprocessorStopCode)
        return state.message.c_str();
    if (loaded != 0) {
        SetPreprocessorMessage("Small buffer");
        return state.message.c_str();
    }

    for (int (*stage)() : {ExpandIncludes, CheckDefineLines, CollectDefines, ExpandAllDefines}) {
        store.cursor = 0;
        const int rc = stage();
        if (rc != 0)
            return PreprocessorErrorText(rc);
    }

    // End cells write nothing: a deleted line leaves no empty line behind.
    if (state.copy) {
        // Written as the text-mode stream writes a file, whole or not at all.
        std::string copy;
        try {
            copy.reserve(static_cast<size_t>(store.untouched));
            long long looks = 0;
            for (int cell = store.next[0]; cell >= 0; cell = store.next[cell]) {
                if (PreprocessorStopDue(looks)) {
                    PreprocessorStopped();
                    return state.message.c_str();
                }
                const char c = store.text[cell];
                if (c == '\n')
                    copy.push_back('\r');
                if (c != 0)
                    copy.push_back(c);
            }
        } catch (const std::bad_alloc &) {
            // As the stream in memory failed when it could not grow.
            SetPreprocessorMessage(
                FormatText("can't write file %s: %s", outputPath, SystemErrorText(ENOMEM).c_str()).c_str());
            return state.message.c_str();
        }
        state.copy->swap(copy);
        return state.message.c_str();
    }
    FILE *output = OpenFileNoCase(outputPath, "w");
    if (!output) {
        const int error = errno;
        const bool access = error == EACCES || error == EPERM || error == EROFS;
        SetPreprocessorMessage(FormatText("file %s isn't open: %s%s", outputPath, SystemErrorText(error).c_str(),
                                          access ? "; the task's folder must be writable" : "").c_str());
        return state.message.c_str();
    }
    int error = 0;
    const auto failed = [&error](bool ok) {
        if (!ok && error == 0)
            error = errno != 0 ? errno : EIO;
    };
    // Handed to the stream in pieces, not cell by cell.
    char piece[4096];
    size_t filled = 0;
    long long looks = 0;
    bool stopped = false;
    for (int cell = store.next[0]; cell >= 0 && error == 0; cell = store.next[cell]) {
        if (PreprocessorStopDue(looks)) {
            stopped = true;
            break;
        }
        if (store.text[cell] == 0)
            continue;
        piece[filled++] = store.text[cell];
        if (filled == sizeof piece) {
            failed(std::fwrite(piece, 1, filled, output) == filled);
            filled = 0;
        }
    }
    if (filled > 0 && error == 0 && !stopped)
        failed(std::fwrite(piece, 1, filled, output) == filled);
    failed(std::fflush(output) == 0);
    failed(std::fclose(output) == 0);
    // A copy cut short would be read as a task that lost its end.
    if (stopped) {
        std::remove(outputPath);
        PreprocessorStopped();
    } else if (error != 0) {
        std::remove(outputPath);
        SetPreprocessorMessage(
            FormatText("can't write file %s: %s", outputPath, SystemErrorText(error).c_str())
                .c_str());
    }
    return state.message.c_str();
}

namespace {

// One run, under the lock of its caller.
void RunPreprocessor(const char *outputPath, const char *taskPath, const char *taskFolder, char *message)
{
    if (!message)
        return;
    message[0] = '\0';
    outputPath = outputPath ? outputPath : "";
    taskPath = taskPath ? taskPath : "";
    taskFolder = taskFolder ? taskFolder : "";
    if (std::strlen(outputPath) > kMaxPath || std::strlen(taskPath) > kMaxPath
        || std::strlen(taskFolder) >= kPreprocessorMessageSize) {
        CopyMessage(message, FormatText("the task file name is too long (more than %d characters): %.200s...",
                                        static_cast<int>(kMaxPath), taskPath).c_str());
        return;
    }
    sPreprocessorState &state = Preprocessor();
    try {
        state.message.reserve(kPreprocessorMessageSize);
        state.folder = taskFolder;
        const char *result = PreprocessFile(outputPath, taskPath);
        CopyMessage(message, result);
    } catch (const std::bad_alloc &) {
        CopyMessage(message, "Memory allocation");
    }
    FreePreprocessorBuffer(state.store);
    if (!state.copy)
        RemoveDefineFile();
    state.message = std::string();
    state.folder = std::string();
    state.defines = std::vector<int>();
    state.definesFound = false;
}

}  // namespace

void TaskPreprocess(const char *outputPath, const char *taskPath, const char *taskFolder, char *message)
{
    // Asked again and again rather than waited for with a time limit, whose
    // clock-based lock the thread checker cannot see.
    std::unique_lock<std::mutex> lock(g_oneRunOnDiskAtATime, std::defer_lock);
    while (!lock.try_lock()) {
        if (umxsetup::StopRequested()) {
            if (message)
                CopyMessage(message, kPreprocessorStoppedText);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    RunPreprocessor(outputPath, taskPath, taskFolder, message);
}

void TaskPreprocessTexts(const std::string &taskText, const std::map<std::string, std::string> &folderTexts,
                         const char *taskFolder, std::string &copy, char *message)
{
    copy.clear();
    sPreprocessorState &state = Preprocessor();
    state.taskText = &taskText;
    state.folderTexts = &folderTexts;
    state.copy = &copy;
    RunPreprocessor("", "", taskFolder, message);
    state.taskText = nullptr;
    state.folderTexts = nullptr;
    state.copy = nullptr;
}
