// A main-frame member kept for its shape; it has no behaviour.
#pragma once

#include "cwnd.h"

class CToolBar : public CWnd
{
};
