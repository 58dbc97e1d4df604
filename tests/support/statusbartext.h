#pragma once

// The message a main window shows in its status bar: the text of the bar's
// first label, once the queued texts have arrived.

#include "qstringprint.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QStatusBar>
#include <QString>

inline QString StatusMessage(QMainWindow &window)
{
    QCoreApplication::processEvents();
    const QList<QLabel *> labels = window.statusBar()->findChildren<QLabel *>();
    return labels.isEmpty() ? QString() : labels.front()->text();
}
