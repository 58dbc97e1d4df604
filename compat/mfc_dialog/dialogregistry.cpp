#include "dialogregistry.h"

#include <QString>
#include <QWidget>

#include <map>
#include <string>

namespace {

// Filled once at start-up before any dialog exists, only read afterwards.
std::map<UINT, UmxDialogLayoutBuilder> &layouts()
{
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

UmxDialogLayoutBuilder FindDialogLayout(UINT nIDTemplate)
{
    const auto it = layouts().find(nIDTemplate);
    return it == layouts().end() ? nullptr : it->second;
}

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
