// Enabled and checked states of QActions from the update handlers of a
// target's message map.
#pragma once

#include "mfctypes.h"

#include <QMap>

class CObject;
class QAction;

// Runs the update handler of one command for one action and applies what it
// set. False without an action, a target or a handler; the action then keeps
// its state.
bool UpdateCommandUi(UINT id, QAction *action, CObject *target);

// The same for every action of the table, in ascending id order, building
// the target's map once.
void UpdateAllCommandUi(const QMap<int, QAction *> &actions, CObject *target);
