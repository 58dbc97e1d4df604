/*
 * Has the target fill a fresh map, then runs the command handler found for the id.
 */
#include "mfcmessagemap.h"

#include "cobject.h"

bool DispatchCommand(CObject *target, UINT id)
{
    if (!target)
        return false;
    MfcMessageMap map;
    target->UmxBuildMessageMap(map);
    const auto it = map.commands.find(id);
    if (it == map.commands.end() || !it->second)
        return false;
    it->second();
    return true;
}
