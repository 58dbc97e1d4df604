/*
 * Moves a progress bar, reading the old value first so it can be returned.
 */
#include "cprogressctrl.h"

#include <QProgressBar>

int CProgressCtrl::SetPos(int nPos)
{
    auto *bar = qobject_cast<QProgressBar *>(m_pWidget.data());
    if (!bar)
        return 0;
    const int previous = bar->value();
    bar->setValue(nPos);
    return previous;
}
