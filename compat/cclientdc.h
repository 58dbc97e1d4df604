// A context without painter that a view uses to convert between its device
// pixels and 0.01 mm with y up (the map mode field stays MM_TEXT). Without a
// view or host it is a plain CDC.
#pragma once

#include "cdc.h"

class CView;

class CClientDC : public CDC
{
public:
    explicit CClientDC(CView *pView);
    ~CClientDC() override;
};
