// Base of a program's main frame; the program overrides both hooks.
#pragma once

#include "cwnd.h"

class CFrameWnd : public CWnd
{
public:
    CFrameWnd();
    ~CFrameWnd() override;

    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual BOOL PreCreateWindow(CREATESTRUCT &cs);
};
