// A progress bar of a dialog.
#pragma once

#include "cwndctrl.h"

class CProgressCtrl : public CWndCtrl
{
public:
    using CWndCtrl::CWndCtrl;

    // The position before; 0, changing nothing, when the control is not a
    // progress bar.
    int SetPos(int nPos);
};
