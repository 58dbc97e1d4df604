/*
 * A frame type that adds nothing to CFrameWnd and inherits its hooks unchanged.
 */
#pragma once

#include "cframewnd.h"

class CMDIFrameWnd : public CFrameWnd
{
};
