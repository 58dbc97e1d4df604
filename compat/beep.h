// The Win32 beep: the application's system beep; tone and duration are
// ignored. Any thread may call it.
#pragma once

#include "mfctypes.h"

BOOL Beep(DWORD dwFreq, DWORD dwDuration);
