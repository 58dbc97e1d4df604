/*
 * Supplies the out-of-line destructor and an empty default destruction notice.
 */
#include "mfcqthost.h"

MfcQtHost::~MfcQtHost() = default;

void MfcQtHost::windowDestroyed(CWnd *)
{
}
