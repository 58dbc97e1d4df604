// Base of the kernel documents: an MFC-style document with nothing added,
// the seam between the layer's CDocument and the kernel's own document.
#pragma once

#include "cdocument.h"

class UmxPlavoDocument : public CDocument
{
};
