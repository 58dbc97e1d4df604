#include "umxpreprocessorbuffer.h"

#include <new>

namespace {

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
    const int cell = TakeFreeCell(store);
    if (cell < 0)
        return false;
    store.text[cell] = c;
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
    // Left uninitialised on purpose: only the cells a task uses are touched.
    store.text = new (std::nothrow) char[size];
    store.next = new (std::nothrow) int[size];
    if (!store.text || !store.next) {
        FreePreprocessorBuffer(store);
        return -11;
    }
    store.size = size;
    store.text[0] = 0;
    store.next[0] = -1;
    store.cursor = 0;
    store.freeHead = -1;
    store.untouched = 1;
    return 0;
}

void FreePreprocessorBuffer(sPreprocessorBuffer &store)
{
    delete[] store.text;
    delete[] store.next;
    store = sPreprocessorBuffer();
}

bool HasFreeCell(const sPreprocessorBuffer &store)
{
    return store.freeHead >= 0 || store.untouched < store.size;
}

int AppendBufferText(const char *line, sPreprocessorBuffer &store)
{
    for (const char *p = line; *p; ++p)
        if (!LinkAfterCursor(store, *p))
            return -2;
    return LinkAfterCursor(store, 0) ? 0 : -2;
}

int InsertBufferText(const char *text, size_t length, sPreprocessorBuffer &store)
{
    for (size_t i = 0; i < length; ++i)
        if (!LinkAfterCursor(store, text[i]))
            return -2;
    return 0;
}

void DeleteBufferText(sPreprocessorBuffer &store, int count)
{
    for (int i = 0; i < count; ++i) {
        const int cell = store.next[store.cursor];
        if (cell < 0)
            return;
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
        if (static_cast<int>(line.size()) >= maximum) {
            store.cursor = next;
            return -2;
        }
        line.push_back(store.text[next]);
        cell = next;
    }
}

int MatchBufferTextEither(const sPreprocessorBuffer &store, int count, const char *text,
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

int MatchBufferText(const sPreprocessorBuffer &store, int count, const char *text)
{
    return MatchBufferTextEither(store, count, text, text);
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
    while (position < text.size() && IsTokenChar(text[position]))
        token.push_back(text[position++]);
    return static_cast<int>(token.size());
}
