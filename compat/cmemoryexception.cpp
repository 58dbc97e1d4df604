/*
 * Lets an out-of-memory exception be allocated while the heap is exhausted. operator new claims
 * one of eight static slots through an atomic flag and falls back to malloc. operator delete tells
 * the two apart by address and releases the slot or the heap block.
 */
#include "cmemoryexception.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr int kSpareCount = 8;

struct alignas(std::max_align_t) SpareSlot
{
    unsigned char bytes[64];
};

SpareSlot spares[kSpareCount];
std::atomic<bool> spareInUse[kSpareCount];

}  // namespace

CMemoryException::~CMemoryException() = default;

const char *CMemoryException::GetErrorText() const
{
    return "Not enough memory";
}

void *CMemoryException::operator new(std::size_t size)
{
    if (size <= sizeof(SpareSlot)) {
        for (int i = 0; i < kSpareCount; ++i) {
            bool expected = false;
            // The exchange lets one thread win a slot; a failed one writes true into expected,
            // hence the fresh false on each pass.
            if (spareInUse[i].compare_exchange_strong(expected, true))
                return spares[i].bytes;
        }
    }
    // malloc, unlike ::operator new, never re-enters the new-handler.
    if (void *p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void CMemoryException::operator delete(void *p) noexcept
{
    for (int i = 0; i < kSpareCount; ++i) {
        if (p == spares[i].bytes) {
            spareInUse[i].store(false);
            return;
        }
    }
    std::free(p);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
