// A window that draws a document. The host widget calls the drawing, mouse
// and timer operations; points are in scrolled device pixels.
#pragma once

#include "cwnd.h"

class CDC;
class CDocument;
struct CPrintInfo;

class CView : public CWnd
{
public:
    CView();
    ~CView() override;

    virtual void OnDraw(CDC *pDC) = 0;
    virtual void OnInitialUpdate();
    // The print information is always null here.
    virtual void OnPrepareDC(CDC *pDC, CPrintInfo *pInfo = nullptr);
    virtual BOOL OnPreparePrinting();
    virtual BOOL OnScrollBy();
    virtual void OnBeginPrinting();
    virtual void OnEndPrinting();
    virtual void OnLButtonDown(UINT nFlags, POINT point);
    virtual void OnLButtonUp(UINT nFlags, POINT point);
    virtual void OnLButtonDblClk(UINT nFlags, POINT point);
    virtual void OnRButtonDown(UINT nFlags, POINT point);
    virtual void OnMouseMove(UINT nFlags, POINT point);
    virtual void OnTimer(UINT nIDEvent);
    virtual void OnActivateView();
    virtual void OnUpdate();

    CDocument *m_pDocument = nullptr;
};
