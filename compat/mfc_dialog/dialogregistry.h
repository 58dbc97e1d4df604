// Dialog ids name layout builders, control ids name widgets: the two tables
// every MFC-style program fills at start-up in place of dialog resources.
#pragma once

#include "mfctypes.h"

class QObject;
class QWidget;

// Fills an empty dialog widget with its controls, placed by geometry.
typedef void (*UmxDialogLayoutBuilder)(QWidget *dialog);

// A later registration of the same id wins.
void RegisterDialogLayout(UINT nIDTemplate, UmxDialogLayoutBuilder builder);
// The name is copied; a null name keeps the earlier one.
void RegisterControlName(UINT nID, const char *name);

UmxDialogLayoutBuilder FindDialogLayout(UINT nIDTemplate);
const char *FindControlName(UINT nID);
// The first descendant carrying the id's registered object name, direct
// children before deeper ones; null when there is none.
QWidget *FindControlWidget(QObject *dialog, UINT nID);
