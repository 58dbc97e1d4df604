// Handlers of one window class, looked up by command or message id. A map is
// built afresh for every lookup, so handlers may capture their object.
#pragma once

#include "mfctypes.h"

#include <functional>
#include <map>

class CCmdUI;
class CObject;

struct MfcMessageMap
{
    // Assigning an id again keeps the last handler.
    std::map<UINT, std::function<void()>> commands;
    std::map<UINT, std::function<void(CCmdUI *)>> updateHandlers;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> messages;
};

// Runs the command handler of id on target; false when there is none.
bool DispatchCommand(CObject *target, UINT id);
