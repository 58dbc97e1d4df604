/*
 * Records a handler's requests; the Set flags tell an explicit request from a default.
 */
#include "ccmdui.h"

CCmdUI::CCmdUI(UINT id, QAction *action)
    : m_nID(id), m_pAction(action)
{
}

void CCmdUI::Enable(BOOL bOn)
{
    m_bEnabled = bOn;
    m_bEnableSet = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    m_bCheckSet = TRUE;
}
