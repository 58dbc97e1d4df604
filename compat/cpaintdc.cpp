/*
 * Ignores the window it is given, so no painter is attached here.
 */
#include "cpaintdc.h"

CPaintDC::CPaintDC(CWnd *)
{
}

CPaintDC::~CPaintDC() = default;
