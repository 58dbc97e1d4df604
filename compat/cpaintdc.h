// The context of a dialog's paint handler. Dialogs draw into their controls
// through the controls' own contexts, so this one has no painter: its drawing
// calls do nothing and its conversions are those of MM_TEXT.
#pragma once

#include "cdc.h"

class CWnd;

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd *pWnd);
    ~CPaintDC() override;
};
