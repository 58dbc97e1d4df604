/*
 * Keeps two process-wide tables, one from dialog ids to layout builders and one from control ids
 * to object names. A control is found in two steps: its id gives a name, and the name is searched
 * for below the given dialog. A control id therefore has one name for all dialogs.
 */
#include "dialogregistry.h"

#include <QString>
#include <QWidget>

#include <map>
#include <string>

namespace {

// Filled once at start-up before any dialog exists, only read afterwards.
std::map<UINT, UmxDialogLayoutBuilder> &layouts()
{
    // Created on first use, so registration works even from the initialisers of other static
    // objects.
    static std::map<UINT, UmxDialogLayoutBuilder> table;
    return table;
}

std::map<UINT, std::string> &controlNames()
{
    static std::map<UINT, std::string> table;
    return table;
}

}  // namespace

void RegisterDialogLayout(UINT nIDTemplate, UmxDialogLayoutBuilder builder)
{
    layouts()[nIDTemplate] = builder;
}

void RegisterControlName(UINT nID, const char *name)
{
    if (name)
        controlNames()[nID] = name;
}

unsigned CountControlNameRuns(const UmxControlNameRun *runs, unsigned runCount)
{
    unsigned rows = 0;
    for (unsigned r = 0; r < runCount; ++r)
        rows += runs[r].count;
    return rows;
}

unsigned RegisterControlNameRuns(const UmxControlNameRun *runs, unsigned runCount)
{
    for (unsigned r = 0; r < runCount; ++r) {
        const UmxControlNameRun &run = runs[r];
        for (UINT i = 0; i < run.count; ++i) {
            // A run {"edit", 3, 100, 3} registers 100 as "edit3", 101 as "edit4" and 102 as
            // "edit5".
            const std::string name = run.firstNumber == UmxPlainName
                                         ? std::string(run.name)
                                         : run.name + std::to_string(run.firstNumber + static_cast<int>(i));
            RegisterControlName(run.firstId + i, name.c_str());
        }
    }
    return CountControlNameRuns(runs, runCount);
}

UmxDialogLayoutBuilder FindDialogLayout(UINT nIDTemplate)
{
    const auto it = layouts().find(nIDTemplate);
    return it == layouts().end() ? nullptr : it->second;
}

// The pointer refers to the table's own string, so it must not be freed, and registering the same
// id again can invalidate it.
const char *FindControlName(UINT nID)
{
    const auto it = controlNames().find(nID);
    return it == controlNames().end() ? nullptr : it->second.c_str();
}

QWidget *FindControlWidget(QObject *dialog, UINT nID)
{
    const char *name = FindControlName(nID);
    if (!dialog || !name)
        return nullptr;
    return dialog->findChild<QWidget *>(QString::fromLatin1(name), Qt::FindChildrenRecursively);
}
