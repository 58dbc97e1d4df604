// A main-frame member kept for its shape: only its host matters.
#pragma once

#include "cwnd.h"

class CStatusBar : public CWnd
{
};
