// #define stages of the preprocessor: collecting the macro names, parsing
// heads and bodies, and expanding the calls.
#include "umxliberror.h"
#include "umxpreprocessor.h"
#include "umxpreprocessorstages.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// One piece of a macro body. With parameters a and b, the body "2*a+b" becomes {-1, "2*"}, {0,
// "+"}, {1, ""}; an expansion writes each piece's actual text, if it has one, and then its fixed
// text.
struct sMacroSegment
{
    int parameter;  // formal parameter that stands before the text, -1 for none
    std::string text;
};

struct sMacroWorkArea
{
    std::string name;
    std::vector<std::string> parameters;  // formal names, then one call's actual texts
    std::vector<sMacroSegment> segments;
};

// CollectDefines shows only the message and returns its own code, while ExpandAllDefines returns
// `code` to its caller.
struct sHeadError
{
    const char *message;
    int code;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A position past the string counts as a line end, so testing this first makes the indexing that
// follows valid. It also lets a head parse alike with its newline kept or already removed.
bool IsLineEnd(const std::string &line, size_t position)
{
    return position >= line.size() || line[position] == '\n';
}

// The line starts with "#define" and its blank. On success the body is what
// follows '@'.
bool ParseDefineHead(const std::string &line, sMacroWorkArea &macro, std::string &body, sHeadError &error)
{
    // Cleared at once because the work area is reused for successive definitions, and a failed
    // parse must not leave the previous macro's name for the error message.
    macro.name.clear();
    macro.parameters.clear();
    // Skips the 7 characters of "#define" and the one blank or tab that the search for definitions
    // has already matched.
    size_t p = 8;
    while (p < line.size() && IsBlank(line[p]))
        ++p;
    const size_t nameStart = p;
    while (!IsLineEnd(line, p) && !IsBlank(line[p]) && line[p] != '@')
        ++p;
    if (p == nameStart) {
        error = (p < line.size() && line[p] == '@') ? sHeadError{"Missing formal parameter's", -9}
                                                    : sHeadError{"Missing separator or mac name", -6};
        return false;
    }
    macro.name = line.substr(nameStart, p - nameStart);

    while (p < line.size() && IsBlank(line[p]))
        ++p;
    // Each formal parameter needs its own ';', the last one included. "#define SUM a;b;@a+b" gives
    // the name SUM, the parameters a and b and the body "a+b", while "#define SUM a;b@a+b" fails
    // with -9 because '@' stands where ';' is due.
    for (;;) {
        if (IsLineEnd(line, p)) {
            error = {"Missing separator", -6};
            return false;
        }
        if (line[p] == '@')
            break;
        // A ';' where a name should begin would be an empty parameter, as in "a;;@", and is
        // refused.
        if (line[p] == ';') {
            error = {"Missing formal parameter's", -9};
            return false;
        }
        const size_t start = p;
        while (!IsLineEnd(line, p) && !IsBlank(line[p]) && line[p] != ';' && line[p] != '@')
            ++p;
        const std::string parameter = line.substr(start, p - start);
        while (p < line.size() && IsBlank(line[p]))
            ++p;
        if (IsLineEnd(line, p)) {
            error = {"Missing separator", -6};
            return false;
        }
        if (line[p] != ';') {
            error = {"Missing formal parameter's", -9};
            return false;
        }
        if (static_cast<int>(macro.parameters.size()) >= kMaxFormalParameters) {
            error = {"Number of formal parameters > BUF_PAR_MAX", -1};
            return false;
        }
        macro.parameters.push_back(parameter);
        ++p;
        while (p < line.size() && IsBlank(line[p]))
            ++p;
    }
    // When '@' is the last character this yields an empty body, which is valid: calls of the macro
    // then simply vanish.
    body = line.substr(p + 1);
    return true;
}

// Splits the body at whole tokens, so a parameter a is replaced in "a+1" but not inside "max".
// Returns 0, or -9 with a stored message when the body needs more than kMaxBodySegments pieces.
int PrepareMacroBody(const std::string &body, sMacroWorkArea &macro)
{
    macro.segments.assign(1, sMacroSegment{-1, std::string()});
    size_t position = 0;
    std::string token;
    while (ReadTextToken(body, position, token) > 0) {
        const auto found = std::find(macro.parameters.begin(), macro.parameters.end(), token);
        if (found == macro.parameters.end()) {
            macro.segments.back().text += token;
            continue;
        }
        const int parameter = static_cast<int>(found - macro.parameters.begin());
        // A body that starts with a parameter uses the still empty first segment, so no blank
        // piece is spent in front of it.
        if (macro.segments.size() == 1 && macro.segments[0].parameter < 0 && macro.segments[0].text.empty()) {
            macro.segments[0].parameter = parameter;
            continue;
        }
        if (static_cast<int>(macro.segments.size()) >= kMaxBodySegments) {
            SetPreprocessorMessage("Maska num");
            return -9;
        }
        macro.segments.push_back(sMacroSegment{parameter, std::string()});
    }
    return 0;
}

// Reads the text up to the next ';' at bracket depth 0, the ';' consumed.
int ReadActualParameter(sPreprocessorBuffer &store, std::string &parameter)
{
    parameter.clear();
    int depth = 0;
    for (;;) {
        const int cell = store.next[store.cursor];
        if (cell < 0) {
            SetPreprocessorMessage("Small buffer");
            return -1;
        }
        const char c = store.text[cell];
        // An end cell closes the loaded line, so the parameters of a call cannot run on into the
        // next one.
        if (c == 0) {
            SetPreprocessorMessage("Fact parameter's");
            return -5;
        }
        if (parameter.empty() && c == '\n') {
            SetPreprocessorMessage("Fact parameters: a parameter or ';' is missing");
            return -5;
        }
        store.cursor = cell;
        // Semicolons inside brackets belong to the parameter: "f(a;b);" is read as the single text
        // "f(a;b)". A ';' met straight away gives an empty parameter, which is accepted.
        if (c == ';' && depth == 0)
            break;
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        parameter.push_back(c);
    }
    // Outer brackets turn into blanks rather than being removed: "(a+b)" becomes " a+b ", still 5
    // characters. ExpandOneCall adds up these sizes to know how many cells to delete, so the
    // length must not change here.
    if (parameter.size() >= 2 && parameter.front() == '(' && parameter.back() == ')') {
        parameter.front() = ' ';
        parameter.back() = ' ';
    }
    return 0;
}

// Adds the length of the expanded text (at least 1) to `work`.
int ExpandOneCall(sPreprocessorBuffer &store, int start, sMacroWorkArea &macro, long long &work)
{
    const int formalCount = static_cast<int>(macro.parameters.size());
    // Counts the cells the call occupies. For "SUM 1;2;" that is 3 for the name, 1 for the dropped
    // character and 2 for each parameter with its ';', 8 in all. A macro without parameters takes
    // up its name alone, and the character after it stays.
    int callLength = static_cast<int>(macro.name.size());
    std::vector<std::string> actual(formalCount);
    if (formalCount > 0) {
        // The character after the name is dropped.
        store.cursor = start;
        for (size_t i = 0; i < macro.name.size(); ++i)
            store.cursor = store.next[store.cursor];
        const int dropped = store.next[store.cursor];
        if (dropped < 0) {
            SetPreprocessorMessage("Small buffer");
            return -1;
        }
        if (store.text[dropped] == 0) {
            SetPreprocessorMessage("Fact parameter's");
            return -5;
        }
        store.cursor = dropped;
        ++callLength;
        for (int i = 0; i < formalCount; ++i) {
            const int rc = ReadActualParameter(store, actual[i]);
            if (rc != 0)
                return rc;
            callLength += static_cast<int>(actual[i].size()) + 1;
        }
    }
    std::string expansion;
    for (const sMacroSegment &segment : macro.segments) {
        if (segment.parameter >= 0)
            expansion += actual[segment.parameter];
        expansion += segment.text;
    }
    work += std::max<long long>(1, static_cast<long long>(expansion.size()));
    // Reading the parameters left the cursor at the end of the call, but deletion and insertion
    // both work after the cursor. Deleting first also hands the call's cells back for the
    // expansion to reuse.
    store.cursor = start;
    DeleteBufferText(store, callLength);
    if (InsertBufferText(expansion.data(), expansion.size(), store) != 0) {
        SetPreprocessorMessage("Small buffer");
        return -2;
    }
    // Scanning goes on with the first inserted character.
    store.cursor = start;
    return 0;
}

int ExpandMacroCalls(sPreprocessorBuffer &store, int position, sMacroWorkArea &macro)
{
    std::string token;
    store.cursor = position;
    // The calls of the text expand to fewer cells than the store holds; beyond
    // that the macro calls itself, and a body no longer than its call never
    // fills the store.
    long long work = 0;
    long long looks = 0;
    for (;;) {
        if (PreprocessorStopDue(looks))
            return PreprocessorStopped();
        // Kept because ReadBufferToken moves past the name and its terminator. This cell lies
        // before the name, so it survives the replacement and can anchor it.
        const int start = store.cursor;
        if (ReadBufferToken(store, token) < 0)
            return 0;
        if (token != macro.name)
            continue;
        // Checked before a call is expanded, so the one that crosses the limit still completes and
        // the next is refused.
        if (work > kStoreCells) {
            SetPreprocessorMessage("Small buffer");
            return -1;
        }
        const int rc = ExpandOneCall(store, start, macro, work);
        if (rc != 0)
            return rc;
    }
}

// Cursor positions (the cell before '#') of every "#define" with a blank or
// a tab, in text order: the list CheckDefineLines made, else (it had no
// memory for it) looked for again into `found`. Throws std::bad_alloc.
const std::vector<int> &DefinePositions(std::vector<int> &found)
{
    sPreprocessorState &state = Preprocessor();
    // The result refers either to the state's list or to the caller's `found`, so `found` has to
    // outlive its use.
    if (state.definesFound)
        return state.defines;
    sPreprocessorBuffer &store = state.store;
    store.cursor = 0;
    long long looks = 0;
    while (store.next[store.cursor] >= 0) {
        // Stopped: the stage after this walk sees the stop at once.
        if (PreprocessorStopDue(looks))
            break;
        if (MatchBufferTextEither(store, 8, "#define ", "#define\t") == 0)
            found.push_back(store.cursor);
        store.cursor = store.next[store.cursor];
    }
    return found;
}

}  // namespace

// Parses the head of each definition and refuses repeated names. It moves the cursor but leaves
// the chain as it was. Returns 0, -10 for a repeated name, the stop result, or -1 for other
// failures, each with a message stored here or by the stop.
int CollectDefines()
{
    sPreprocessorBuffer &store = Preprocessor().store;
    struct sNamed
    {
        std::string name;
        // Place in the text, which sorting by name would otherwise lose.
        int order;
    };
    std::vector<sNamed> names;
    std::vector<int> found;
    const std::vector<int> *positions = nullptr;
    try {
        positions = &DefinePositions(found);
    } catch (const std::bad_alloc &) {
        SetPreprocessorMessage("preprocessor: not enough memory (names of #define)");
        return -1;
    }

    std::string line;
    std::string body;
    sMacroWorkArea macro;
    if (umxsetup::StopRequested())
        return PreprocessorStopped();
    long long looks = 0;
    for (const int position : *positions) {
        if (PreprocessorStopDue(looks))
            return PreprocessorStopped();
        store.cursor = position;
        if (ReadBufferLine(store, line, kLineMaximum) != 0) {
            SetPreprocessorMessage("#define: the line is longer than 500000 characters or the text ends "
                                   "inside it (a '\\\\' at the end of the file?)");
            return -1;
        }
        sHeadError error{};
        if (!ParseDefineHead(line, macro, body, error)) {
            // A repeat of the very first name takes precedence over the faulty head: after A, B, A
            // the run reports "Redefined A" with -10. Other repeats are not looked for here, so
            // after A, B, B the head error is shown.
            if (names.size() >= 2) {
                for (size_t i = 1; i < names.size(); ++i) {
                    if (names[i].name == names[0].name) {
                        const std::string &name = names[0].name;
                        SetPreprocessorMessage(
                            FormatText("Redefined %.200s%s", name.c_str(), name.size() > 200 ? "..." : "").c_str());
                        return -10;
                    }
                }
            }
            // Quotes the line up to its newline, at most 159 characters; without a newline find
            // gives npos and the 159 applies.
            const std::string shown = line.substr(0, std::min(line.find('\n'), static_cast<size_t>(159)));
            SetPreprocessorMessage(FormatText("%s in: %s", error.message, shown.c_str()).c_str());
            return -1;
        }
        try {
            names.push_back(sNamed{macro.name, static_cast<int>(names.size())});
        } catch (const std::bad_alloc &) {
            SetPreprocessorMessage("preprocessor: not enough memory (names of #define)");
            return -1;
        }
    }

    std::sort(names.begin(), names.end(), [](const sNamed &a, const sNamed &b) {
        return a.name != b.name ? a.name < b.name : a.order < b.order;
    });
    // Among the repeated names, picks the one whose first definition stands earliest in the text.
    // For B, A, A, B the sorted orders are A1, A2, B0, B3: A1 is chosen first, then B0 replaces
    // it, so B is reported. The look at names[i - 2] passes over third and later copies.
    const sNamed *first = nullptr;
    for (size_t i = 1; i < names.size(); ++i) {
        // Sorted by order within a name, so names[i - 1] is the first
        // definition of a repeated name.
        if (names[i].name == names[i - 1].name && (!first || names[i - 1].order < first->order)
            && (i < 2 || names[i - 2].name != names[i - 1].name))
            first = &names[i - 1];
    }
    if (first) {
        SetPreprocessorMessage(
            FormatText("Redefined %.200s%s", first->name.c_str(), first->name.size() > 200 ? "..." : "").c_str());
        return -10;
    }
    return 0;
}

// Removes each definition and expands its calls in the text behind it. A body may therefore use
// macros defined earlier: with "#define A @1" and then "#define B @A+2", a later B becomes "A+2"
// and, in A's turn, "1+2".
int ExpandAllDefines()
{
    sPreprocessorBuffer &store = Preprocessor().store;
    std::vector<int> found;
    const std::vector<int> *positions = nullptr;
    try {
        positions = &DefinePositions(found);
    } catch (const std::bad_alloc &) {
        SetPreprocessorMessage("preprocessor: not enough memory (list of #define)");
        return -1;
    }

    // From the last definition to the first: a macro acts on the text after
    // its definition, where the later macros are already expanded.
    std::string line;
    std::string body;
    sMacroWorkArea macro;
    if (umxsetup::StopRequested())
        return PreprocessorStopped();
    // The positions are cell indices, and going backwards keeps them valid: a macro frees only
    // cells behind its own position, so those of earlier definitions are untouched.
    for (auto it = positions->rbegin(); it != positions->rend(); ++it) {
        // Each macro walks the text after it: a stop is looked at per macro
        // and in its walk.
        if (umxsetup::StopRequested())
            return PreprocessorStopped();
        const int position = *it;
        store.cursor = position;
        if (ReadBufferLine(store, line, kLineMaximum) != 0)
            return -1;
        // Taken before the newline is dropped, because the newline's cell has to be deleted with
        // the line. The newline must leave the body, or each expansion would insert a line break.
        // The end cell is not counted and stays.
        const int lineLength = static_cast<int>(line.size());
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        sHeadError error{};
        if (!ParseDefineHead(line, macro, body, error)) {
            SetMacroMessage(error.message, macro.name.c_str());
            return error.code;
        }
        int rc = PrepareMacroBody(body, macro);
        if (rc != 0) {
            SetMacroMessage(PreprocessorErrorText(rc), macro.name.c_str());
            return rc;
        }
        // ReadBufferLine left the cursor at the end of the line. The definition has to go before
        // the calls are expanded, or the walk would take the name in the definition for a call.
        store.cursor = position;
        DeleteBufferText(store, lineLength);
        rc = ExpandMacroCalls(store, position, macro);
        // Returned as it is, so the macro message below does not replace the text of the stop.
        if (rc == kPreprocessorStopCode)
            return rc;
        if (rc != 0) {
            SetMacroMessage(PreprocessorErrorText(rc), macro.name.c_str());
            return rc;
        }
    }
    return 0;
}
