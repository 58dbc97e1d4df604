#pragma once

// The suite's about box: a fixed-size dark panel naming the program, with the
// suite version, the author, the website and the user manual.

#include <QString>
#include <QStringList>

class QWidget;

namespace umxabout {

struct ProgramInfo {
    QString name;
    QString description;
    QStringList extraLines; // shown in the monospace font under the description
};

// Modal about box for the current program; returns when it is closed.
void show(QWidget* parent, const QString& title, const QString& programLine, const QString& text);

// Turns a compatibility-layer dialog named "IDD_ABOUTBOX" into the about panel,
// once; any other widget is left alone.
void decorate(QWidget* widget);
void onDialogCreated(QWidget* dialog);
void installDialogHook();

ProgramInfo programInfo(const QString& title, const QString& programLine, const QString& text);

// Absolute path of the user manual near the executable, or an empty string.
QString userManualPath();
QString locateUserManual();

// The same information as one HTML text.
QString aboutText(const QString& programLine, const QString& text);

} // namespace umxabout
