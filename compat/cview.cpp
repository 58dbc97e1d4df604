/*
 * Default view hooks: the two that return a value answer TRUE and the rest do nothing, so a
 * concrete view has to supply only OnDraw.
 */
#include "cview.h"

CView::CView() = default;

CView::~CView() = default;

void CView::OnInitialUpdate()
{
}

void CView::OnPrepareDC(CDC *, CPrintInfo *)
{
}

BOOL CView::OnPreparePrinting()
{
    return TRUE;
}

BOOL CView::OnScrollBy()
{
    return TRUE;
}

void CView::OnBeginPrinting()
{
}

void CView::OnEndPrinting()
{
}

void CView::OnLButtonDown(UINT, POINT)
{
}

void CView::OnLButtonUp(UINT, POINT)
{
}

void CView::OnLButtonDblClk(UINT, POINT)
{
}

void CView::OnRButtonDown(UINT, POINT)
{
}

void CView::OnMouseMove(UINT, POINT)
{
}

void CView::OnTimer(UINT)
{
}

void CView::OnActivateView()
{
}

void CView::OnUpdate()
{
}
