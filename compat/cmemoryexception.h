// Thrown (as a pointer) by the new-handler when memory runs out.
#pragma once

#include "cexception.h"

#include <cstddef>

class CMemoryException : public CException
{
public:
    ~CMemoryException() override;
    const char *GetErrorText() const override;

    // Objects come from a few slots reserved at start-up, so the new-handler
    // can throw one without asking the exhausted heap; the heap serves only
    // when every slot is in flight.
    static void *operator new(std::size_t size);
    static void operator delete(void *p) noexcept;
};

// The process's new-handler, installed when the program starts.
[[noreturn]] void AfxThrowMemoryException();
