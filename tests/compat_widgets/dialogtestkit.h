#pragma once

// Control names and layouts shared by the dialog tests.

#include "dialogregistry.h"
#include "modalwatch.h"

#include <QWidget>

// Control ids of the test layouts.
enum : UINT {
    kIdEdit = 1001,
    kIdLabel = 1002,
    kIdCheck = 1003,
    kIdRadio = 1004,  // 1004..1006 in a button group
    kIdPlain = 1010,
    kIdCombo = 1011,
    kIdApplyButton = 1012,
    kIdProgress = 1013,
    kIdSoloRadio = 1020,  // 1020..1022, no group
    kIdMissing = 1099,
};

inline void registerTestControlNames()
{
    const struct
    {
        UINT id;
        const char *name;
    } names[] = {
        {IDOK, "IDOK"},
        {IDCANCEL, "IDCANCEL"},
        {kIdEdit, "IDC_EDIT"},
        {kIdLabel, "IDC_LABEL"},
        {kIdCheck, "IDC_CHECK"},
        {kIdRadio, "IDC_RADIO1"},
        {kIdRadio + 1, "IDC_RADIO2"},
        {kIdRadio + 2, "IDC_RADIO3"},
        {kIdPlain, "IDC_PLAIN"},
        {kIdCombo, "IDC_COMBO"},
        {kIdApplyButton, "IDC_APPLY_NOW"},
        {kIdProgress, "IDC_PROGRESS"},
        {kIdSoloRadio, "IDC_SOLO1"},
        {kIdSoloRadio + 1, "IDC_SOLO2"},
        {kIdSoloRadio + 2, "IDC_SOLO3"},
        {kIdMissing, "IDC_NOT_IN_ANY_LAYOUT"},
    };
    for (const auto &entry : names)
        RegisterControlName(entry.id, entry.name);
}

// A control of a test layout at its place.
template <typename T>
T *place(QWidget *parent, const char *name, QRect geometry)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}
