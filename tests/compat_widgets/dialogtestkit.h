#pragma once

// Control names and layouts shared by the dialog tests, and a way to act on
// a modal dialog while DoModal runs.

#include "dialogregistry.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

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
    RegisterControlName(IDOK, "IDOK");
    RegisterControlName(IDCANCEL, "IDCANCEL");
    RegisterControlName(kIdEdit, "IDC_EDIT");
    RegisterControlName(kIdLabel, "IDC_LABEL");
    RegisterControlName(kIdCheck, "IDC_CHECK");
    RegisterControlName(kIdRadio, "IDC_RADIO1");
    RegisterControlName(kIdRadio + 1, "IDC_RADIO2");
    RegisterControlName(kIdRadio + 2, "IDC_RADIO3");
    RegisterControlName(kIdPlain, "IDC_PLAIN");
    RegisterControlName(kIdCombo, "IDC_COMBO");
    RegisterControlName(kIdApplyButton, "IDC_APPLY_NOW");
    RegisterControlName(kIdProgress, "IDC_PROGRESS");
    RegisterControlName(kIdSoloRadio, "IDC_SOLO1");
    RegisterControlName(kIdSoloRadio + 1, "IDC_SOLO2");
    RegisterControlName(kIdSoloRadio + 2, "IDC_SOLO3");
    RegisterControlName(kIdMissing, "IDC_NOT_IN_ANY_LAYOUT");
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

// Runs action on the modal dialog as soon as it is up; DoModal is then
// called by the test itself.
inline void whenModalShown(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}
