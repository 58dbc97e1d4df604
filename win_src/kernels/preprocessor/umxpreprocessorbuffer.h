// Character store of the preprocessor: the whole text as a chain of cells,
// so text can be inserted and removed anywhere without moving the rest.
// Cell 0 heads the chain and holds no text; every loaded line is followed by
// one end cell holding 0. Operations work at the cell after the cursor.
#pragma once

#include <string>

struct sPreprocessorBuffer
{
    char *text = nullptr;
    int *next = nullptr;  // -1: end of the chain
    int size = 0;
    int cursor = 0;
    int freeHead = -1;    // cells given back by deletions
    int untouched = 0;    // cells from here on were never used; they are free in order
    // The chain is cells 1 .. untouched - 1 in that order: text only ever
    // added at its end, nothing deleted.
    bool inOrder = true;
};

// 0, or -11 when the arrays cannot be allocated.
int InitPreprocessorBuffer(sPreprocessorBuffer &store, int size);
void FreePreprocessorBuffer(sPreprocessorBuffer &store);
bool HasFreeCell(const sPreprocessorBuffer &store);
// False only when no walk along the chain can meet `pattern`: a look over
// the cells ever used instead of a walk. While the chain is in order its
// cells are searched as one text; otherwise for the first character alone.
bool StoreMayHold(const sPreprocessorBuffer &store, const char *pattern);

// The line and one end cell after the cursor; the cursor ends on the end
// cell. -2 when the store is full.
int AppendBufferText(const char *line, sPreprocessorBuffer &store);
// The characters after the cursor, no end cell; the cursor ends on the last
// one. -2 when the store is full.
int InsertBufferText(const char *text, size_t length, sPreprocessorBuffer &store);
// Gives that many cells after the cursor back; the cursor stays.
void DeleteBufferText(sPreprocessorBuffer &store, int count);
// Copies the characters up to the next end cell, at most `maximum`:
// 0 with the cursor on the end cell; -2 (longer) with the cursor on the first
// character not copied; -1 (chain ended first) with the cursor on the last cell.
int ReadBufferLine(sPreprocessorBuffer &store, std::string &line, int maximum);
// 0 when `count` cells after the cursor spell the text (each cell may equal
// the character of either text at its place), else -1. The cursor stays.
// Inline: the stages ask it at every cell of the text.
inline int MatchBufferTextEither(const sPreprocessorBuffer &store, int count, const char *text,
                                 const char *other)
{
    int cell = store.cursor;
    for (int i = 0; i < count; ++i) {
        cell = store.next[cell];
        if (cell < 0)
            return -1;
        const char c = store.text[cell];
        if (c != text[i] && c != other[i])
            return -1;
    }
    return 0;
}

inline int MatchBufferText(const sPreprocessorBuffer &store, int count, const char *text)
{
    return MatchBufferTextEither(store, count, text, text);
}

bool IsTokenChar(char c);
// Next token after the cursor: a run of 0-9 A-Z a-z _, or one other
// character (an end cell gives the character 0). The cursor ends on the
// character that ended an identifier, which is thereby consumed, or on the
// single character. -1 at the end of the chain.
int ReadBufferToken(sPreprocessorBuffer &store, std::string &token);
// The same on a text from `position`, which moves past the token; the
// character after an identifier is not consumed.
int ReadTextToken(const std::string &text, size_t &position, std::string &token);
