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

// A run of consecutive control ids whose names end in consecutive numbers
// from firstNumber; a run with firstNumber UmxPlainName names one id.
struct UmxControlNameRun
{
    const char *name;
    int firstNumber;
    UINT firstId;
    UINT count;
};
constexpr int UmxPlainName = -1;
// Registers every row of the runs in order; returns the number of rows.
unsigned RegisterControlNameRuns(const UmxControlNameRun *runs, unsigned runCount);
unsigned CountControlNameRuns(const UmxControlNameRun *runs, unsigned runCount);

UmxDialogLayoutBuilder FindDialogLayout(UINT nIDTemplate);
const char *FindControlName(UINT nID);
// The first descendant carrying the id's registered object name, direct
// children before deeper ones; null when there is none.
QWidget *FindControlWidget(QObject *dialog, UINT nID);
