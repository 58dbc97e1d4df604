/*
 * Brings QActions in line with a target's state. The target fills a message map, and the command
 * id picks an update handler from it. The handler records its wishes in a CCmdUI, from which only
 * the states it set are copied to the action.
 */
#include "commandui.h"

#include "ccmdui.h"
#include "cobject.h"
#include "mfcmessagemap.h"

#include <QAction>

namespace {

bool runUpdateHandler(const MfcMessageMap &map, UINT id, QAction *action)
{
    const auto it = map.updateHandlers.find(id);
    if (it == map.updateHandlers.end() || !it->second)
        return false;
    CCmdUI state(id, action);
    it->second(&state);
    if (state.m_bEnableSet)
        action->setEnabled(state.m_bEnabled != 0);
    if (state.m_bCheckSet) {
        if (!action->isCheckable())
            action->setCheckable(true);
        // A QAction knows two check states, so any nonzero m_nCheck, 2 as well as 1, shows as
        // checked.
        action->setChecked(state.m_nCheck != 0);
    }
    return true;
}

}  // namespace

bool UpdateCommandUi(UINT id, QAction *action, CObject *target)
{
    if (!action || !target)
        return false;
    MfcMessageMap map;
    target->UmxBuildMessageMap(map);
    return runUpdateHandler(map, id, action);
}

void UpdateAllCommandUi(const QMap<int, QAction *> &actions, CObject *target)
{
    if (!target || actions.isEmpty())
        return;
    MfcMessageMap map;
    target->UmxBuildMessageMap(map);
    if (map.updateHandlers.empty())
        return;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        if (it.value())
            runUpdateHandler(map, static_cast<UINT>(it.key()), it.value());
}
