/*
 * Keeps a text as a linked chain over two parallel arrays, one of characters and one of successor
 * indices, so an edit relinks cells instead of shifting text. InitPreprocessorBuffer must succeed
 * before text is added, read or deleted, because those operations index the arrays unchecked.
 * Edits and reads start right after the cursor, so a caller places the cursor first. New cells
 * come from the list of returned cells before the untouched tail, and inOrder records whether
 * array order still equals chain order.
 */
#include "umxpreprocessorbuffer.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

namespace {

// The pointer only supplies the element type and may be null. Mapping and unmapping both size an
// array here, so their lengths agree.
template <typename T>
size_t CellBytes(const T *, int size)
{
    return sizeof(T) * static_cast<size_t>(size);
}

// Mapped, not allocated: only the pages a task uses are touched, and in large
// pages where the system allows them, since a task of tens of megabytes
// otherwise spends most of its loading in page faults.
void *MapCells(size_t bytes)
{
    void *cells = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (cells == MAP_FAILED)
        return nullptr;
    // Only a hint: its result is ignored, and the mapping works with ordinary pages too.
    madvise(cells, bytes, MADV_HUGEPAGE);
    return cells;
}

// Returned cells form a stack threaded through `next`: after cells 5 and 6 are deleted in that
// order, 6 is handed out first.
int TakeFreeCell(sPreprocessorBuffer &store)
{
    if (store.freeHead >= 0) {
        const int cell = store.freeHead;
        store.freeHead = store.next[cell];
        return cell;
    }
    if (store.untouched < store.size)
        return store.untouched++;
    return -1;
}

// Links one cell after the cursor and moves the cursor onto it.
bool LinkAfterCursor(sPreprocessorBuffer &store, char c)
{
    // Has to be read before TakeFreeCell changes the free list. Order survives only when an
    // untouched cell joins the end of the chain.
    const bool atEnd = store.freeHead < 0 && store.next[store.cursor] < 0;
    const int cell = TakeFreeCell(store);
    if (cell < 0)
        return false;
    store.inOrder = store.inOrder && atEnd;
    store.text[cell] = c;
    // The new cell takes over the old successor first; the other way round it would point to
    // itself and the rest of the chain would be lost.
    store.next[cell] = store.next[store.cursor];
    store.next[store.cursor] = cell;
    store.cursor = cell;
    return true;
}

}  // namespace

int InitPreprocessorBuffer(sPreprocessorBuffer &store, int size)
{
    FreePreprocessorBuffer(store);
    if (size < 1)
        return -11;
    // Set before mapping, since FreePreprocessorBuffer needs it to unmap one array when the other
    // fails.
    store.size = size;
    store.text = static_cast<char *>(MapCells(CellBytes(store.text, size)));
    store.next = static_cast<int *>(MapCells(CellBytes(store.next, size)));
    if (!store.text || !store.next) {
        FreePreprocessorBuffer(store);
        return -11;
    }
    store.text[0] = 0;
    store.next[0] = -1;
    store.cursor = 0;
    store.freeHead = -1;
    store.untouched = 1;
    return 0;
}

void FreePreprocessorBuffer(sPreprocessorBuffer &store)
{
    if (store.text)
        munmap(store.text, CellBytes(store.text, store.size));
    if (store.next)
        munmap(store.next, CellBytes(store.next, store.size));
    store = sPreprocessorBuffer();
}

bool HasFreeCell(const sPreprocessorBuffer &store)
{
    return store.freeHead >= 0 || store.untouched < store.size;
}

bool StoreMayHold(const sPreprocessorBuffer &store, const char *pattern)
{
    if (store.untouched <= 1)
        return false;
    const char *at = store.text + 1;
    const char *const end = store.text + store.untouched;
    // Out of order, neighbours in the array need not be neighbours in the chain. Deleted cells
    // keep their characters, so a hit may come from removed text.
    if (!store.inOrder)
        return std::memchr(at, pattern[0], static_cast<size_t>(end - at)) != nullptr;
    // The first character of a pattern is rare in a task: looked for first.
    const size_t length = std::strlen(pattern);
    while ((at = static_cast<const char *>(std::memchr(at, pattern[0], static_cast<size_t>(end - at))))) {
        if (static_cast<size_t>(end - at) >= length && std::memcmp(at, pattern, length) == 0)
            return true;
        ++at;
    }
    return false;
}

int AppendBufferText(const char *line, sPreprocessorBuffer &store)
{
    const size_t length = std::strlen(line);
    if (InsertBufferText(line, length, store) != 0)
        return -2;
    return LinkAfterCursor(store, 0) ? 0 : -2;
}

int InsertBufferText(const char *text, size_t length, sPreprocessorBuffer &store)
{
    // Cells given back are used first, one at a time, as they come.
    size_t i = 0;
    for (; i < length && store.freeHead >= 0; ++i)
        if (!LinkAfterCursor(store, text[i]))
            return -2;
    if (i == length)
        return 0;
    // The rest goes into untouched cells, which follow each other: copied and
    // chained in one go, as the cell-by-cell way would have left them.
    const size_t room = static_cast<size_t>(store.size - store.untouched);
    // With size 10, untouched 8 and 5 characters left, 2 are stored in cells 8 and 9 and the call
    // returns -2; they stay in the chain.
    const size_t count = std::min(length - i, room);
    if (count > 0) {
        store.inOrder = store.inOrder && store.next[store.cursor] < 0;
        const int first = store.untouched;
        std::memcpy(store.text + first, text + i, count);
        const int last = first + static_cast<int>(count) - 1;
        for (int cell = first; cell < last; ++cell)
            store.next[cell] = cell + 1;
        store.next[last] = store.next[store.cursor];
        store.next[store.cursor] = first;
        store.cursor = last;
        store.untouched = last + 1;
    }
    return count == length - i ? 0 : -2;
}

// End cells count like characters, and a chain that ends early stops the deletion without an
// error.
void DeleteBufferText(sPreprocessorBuffer &store, int count)
{
    for (int i = 0; i < count; ++i) {
        const int cell = store.next[store.cursor];
        if (cell < 0)
            return;
        store.inOrder = false;
        store.next[store.cursor] = store.next[cell];
        store.next[cell] = store.freeHead;
        store.freeHead = cell;
    }
}

int ReadBufferLine(sPreprocessorBuffer &store, std::string &line, int maximum)
{
    line.clear();
    int cell = store.cursor;
    for (;;) {
        const int next = store.next[cell];
        if (next < 0) {
            store.cursor = cell;
            return -1;
        }
        if (store.text[next] == 0) {
            store.cursor = next;
            return 0;
        }
        // Tested after the end cell, so a line of exactly `maximum` characters is accepted.
        if (static_cast<int>(line.size()) >= maximum) {
            store.cursor = next;
            return -2;
        }
        line.push_back(store.text[next]);
        cell = next;
    }
}

bool IsTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

int ReadBufferToken(sPreprocessorBuffer &store, std::string &token)
{
    token.clear();
    int cell = store.next[store.cursor];
    if (cell < 0)
        return -1;
    store.cursor = cell;
    token.push_back(store.text[cell]);
    if (!IsTokenChar(store.text[cell]))
        return 1;
    for (;;) {
        const int next = store.next[cell];
        if (next < 0)
            break;
        // Moves before the test, so the terminator is swallowed: "ab+c" gives "ab", then "c", and
        // '+' is not returned.
        store.cursor = next;
        if (!IsTokenChar(store.text[next]))
            break;
        token.push_back(store.text[next]);
        cell = next;
    }
    return static_cast<int>(token.size());
}

int ReadTextToken(const std::string &text, size_t &position, std::string &token)
{
    token.clear();
    if (position >= text.size())
        return -1;
    if (!IsTokenChar(text[position])) {
        token.push_back(text[position++]);
        return 1;
    }
    // Stops before the terminator, so the tokens of a text joined together give the text back.
    while (position < text.size() && IsTokenChar(text[position]))
        token.push_back(text[position++]);
    return static_cast<int>(token.size());
}
