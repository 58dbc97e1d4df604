// What one command's update handler asks for its action.
#pragma once

#include "mfctypes.h"

class QAction;

class CCmdUI
{
public:
    CCmdUI(UINT id, QAction *action);

    void Enable(BOOL bOn = TRUE);
    void SetCheck(int nCheck = 1);

    UINT m_nID;
    QAction *m_pAction;
    BOOL m_bEnabled = TRUE;
    BOOL m_bEnableSet = FALSE;
    int m_nCheck = 0;
    BOOL m_bCheckSet = FALSE;
};
