#include "cobject.h"

#include "cmemoryexception.h"

#include <new>

namespace {

// Every MFC-style class derives from CObject, so every such program links
// this file: from its start, running out of memory throws CMemoryException.
const bool newHandlerInstalled = (std::set_new_handler(AfxThrowMemoryException), true);

}  // namespace

CObject::~CObject()
{
    (void)newHandlerInstalled;
}

void CObject::UmxBuildMessageMap(MfcMessageMap &)
{
}
