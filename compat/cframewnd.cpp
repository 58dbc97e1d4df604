/*
 * Default frame hooks, both answering with the MFC values that let window creation continue.
 */
#include "cframewnd.h"

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

int CFrameWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT &)
{
    return TRUE;
}
